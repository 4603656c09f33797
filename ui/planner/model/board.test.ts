import { describe, expect, it } from 'vitest';
import { newBoard, normaliseBoard, padToShown, shownSlotCount } from './board';
import { SLOT_LISTS, STACK_LISTS, type Board } from './types';

function listLengths(board: Board): Record<string, number | null> {
  return Object.fromEntries(
    [...SLOT_LISTS, ...STACK_LISTS].map((key) => [key, (board[key] as unknown[] | null)?.length ?? null]),
  );
}

describe('a new board', () => {
  it('has three empty slots, the first track label and acts at thirds', () => {
    const board = newBoard();
    expect(board.name).toBe('Board');
    expect(board.slotIds).toEqual([null, null, null]);
    expect(board.chapterTitles).toEqual(['Track 1', null, null]);
    expect(board.slotModes).toEqual(['writing', 'writing', 'writing']);
    expect(board.actMarkers).toEqual([1, 2]);
    expect(board.stickyNotes).toBeNull();
    expect(board.id).toMatch(/^[0-9a-f-]{36}$/);
  });

  it.each([
    [0, [0, 0], []],
    [12, [4, 8], ['Track 1', ...Array<null>(11).fill(null)]],
    [5, [2, 3], ['Track 1', null, null, null, null]],
  ])('with %i slots has act markers %j', (slots, markers, labels) => {
    const board = newBoard({ slots });
    expect(board.actMarkers).toEqual(markers);
    expect(board.chapterTitles).toEqual(labels);
  });
});

describe('a stored board', () => {
  it('is padded so every list is as long as its slots, and shows twelve without a track label', () => {
    const board = normaliseBoard({
      id: 'b1',
      name: 'Draft',
      slotIds: [5, null, 7, -1, 9],
      titles: ['One', 'Two'],
      sceneColors: ['#ff0000'],
      slotStacks: [[3, 4], null, []],
      stackTitles: [['a']],
    });
    expect(board.slotIds).toHaveLength(5);
    expect(board.titles).toEqual(['One', 'Two', null, null, null]);
    expect(board.sceneColors).toEqual(['#ff0000', null, null, null, null]);
    expect(board.beatDescs).toBeNull();
    expect(board.slotStacks).toEqual([[3, 4], null, null, null, null]);
    expect(board.stackTitles?.[0]).toEqual(['a', null]);
    expect(board.stackNotes?.[0]).toBeNull();
    expect(board.actMarkers).toEqual([2, 3]);

    const shown = padToShown(board);
    expect(shownSlotCount(board)).toBe(12);
    expect(shown.slotIds.slice(5)).toEqual(Array(7).fill(null));
    expect(shown.slotModes).toHaveLength(12);
    for (const [key, length] of Object.entries(listLengths(shown))) {
      if (length !== null) expect(length, key).toBe(12);
    }
  });

  it('with a track label shows exactly its slots', () => {
    const board = normaliseBoard({ slotIds: [1, 2], chapterTitles: ['Act', null] });
    expect(shownSlotCount(board)).toBe(2);
    expect(padToShown(board)).toBe(board);
  });

  it.each([
    ['My Story', 'Board'],
    [undefined, 'Board'],
    [42, 'Board'],
    ['The Salt Road', 'The Salt Road'],
  ])('named %j reads as %j', (name, expected) => {
    expect(normaliseBoard({ name, slotIds: [] }).name).toBe(expected);
  });

  it('reads every mode other than "research" as "writing", and unusable values as null', () => {
    const board = normaliseBoard({
      slotIds: [1, 2, 3, 4],
      slotModes: ['research', 'draft', null, 7],
      statuses: ['done', 'finished', null, 3],
      slotWordCounts: [500, -3, 2.5, '800'],
      titles: ['a', 5, null, { x: 1 }],
    });
    expect(board.slotModes).toEqual(['research', 'writing', 'writing', 'writing']);
    expect(board.statuses).toEqual(['done', null, null, null]);
    expect(board.slotWordCounts).toEqual([500, null, null, null]);
    expect(board.titles).toEqual(['a', null, null, null]);
  });

  it('never takes the slot count from date lists or photos, which are cut to it', () => {
    const board = normaliseBoard({ slotIds: [1, 2], slotDates: ['z', 'z', 'z', 'z'], slotPhotos: [null, null, null] });
    expect(board.slotIds).toHaveLength(2);
    expect(board.slotDates).toEqual(['z', 'z']);
    expect(board.slotPhotos).toEqual([null, null]);
  });

  it('gets a fresh id when its stored id could not be part of a file name', () => {
    for (const id of ['../../etc', 'a/b', '', 'x y', 7]) {
      const board = normaliseBoard({ id, slotIds: [] });
      expect(board.id).not.toBe(id);
      expect(board.id).toMatch(/^[0-9a-f-]{36}$/);
    }
    expect(normaliseBoard({ id: 'demo-heist_2', slotIds: [] }).id).toBe('demo-heist_2');
  });

  it('survives anything that is not a board', () => {
    for (const input of [null, 'x', [], 3]) expect(normaliseBoard(input).slotIds).toEqual([]);
  });
});
