import { describe, expect, it } from 'vitest';
import type { KeyPress } from '../../frame/keys';
import { newBoard } from '../model/board';
import { activeBoard, newProject } from '../model/project';
import { initialPlannerState, projectLoaded, type PlannerState } from '../store/plannerStore';
import { undo } from '../store/undo';
import { announcement } from './announcements';
import { cardKeyCommand, displayGroups, slotInNeighbourTrack, trackMoveTarget } from './boardKeys';
import * as cmd from './commands';
import { layoutTracks, trackGroups, type TrackGroup } from './tracks';

const press = (key: string, mods: Partial<KeyPress> = {}): KeyPress => ({ key, altKey: false, ctrlKey: false, metaKey: false, shiftKey: false, ...mods });

// Drawn order: the orphan lane (slots 7–8) first, then A (0–3), then B (4–6).
const labels = ['A', null, null, null, 'B', null, null, 'Orphan Scenes', null];
const tracks: TrackGroup[] = displayGroups(layoutTracks(trackGroups({ chapterTitles: labels, slotIds: labels.map(() => null) }), []));

describe('roving focus between the cards', () => {
  it('draws the orphan lane above the tracks', () => {
    expect(tracks.map((t) => t.title)).toEqual(['Orphan Scenes', 'A', 'B']);
  });

  it.each([
    ['ArrowRight', 1, 2],
    ['ArrowLeft', 1, 0],
    ['Home', 2, 0],
    ['End', 1, 3],
    ['ArrowDown', 2, 6], // B has three cards: the same place, clamped to its last
    ['ArrowUp', 1, 8], // from A up into the orphan lane
    ['ArrowDown', 8, 1],
  ])('%s from slot %i focuses slot %i', (key, slot, target) => {
    expect(cardKeyCommand(press(key), { slot, hasCard: true, tracks })).toEqual({ kind: 'focus', slot: target });
  });

  it.each([
    ['ArrowLeft', 0],
    ['ArrowRight', 3],
    ['ArrowUp', 7],
    ['ArrowDown', 4],
    ['Home', 0],
  ])('%s at the edge from slot %i does nothing (the key is left to the page)', (key, slot) => {
    expect(cardKeyCommand(press(key), { slot, hasCard: true, tracks })).toBeNull();
  });

  it('reads the commands of the action keys, and offers no duplicate on an empty cell', () => {
    const on = (key: string, mods: Partial<KeyPress> = {}, hasCard = true) => cardKeyCommand(press(key, mods), { slot: 1, hasCard, tracks });
    expect(on('ArrowLeft', { altKey: true })).toEqual({ kind: 'move', delta: -1 });
    expect(on('ArrowDown', { altKey: true })).toEqual({ kind: 'moveToTrack', direction: 1 });
    expect(on('D', { ctrlKey: true, shiftKey: true })).toEqual({ kind: 'duplicate' });
    expect(on('D', { ctrlKey: true, shiftKey: true }, false)).toBeNull();
    expect(on('D', { ctrlKey: true })).toBeNull();
    expect(on('F10', { shiftKey: true })).toEqual({ kind: 'actions' });
    expect(on('ContextMenu')).toEqual({ kind: 'actions' });
    expect(on('Enter')).toEqual({ kind: 'open' });
    expect(on('Enter', {}, false)).toEqual({ kind: 'edit' });
    expect(on('Delete')).toEqual({ kind: 'remove' });
    expect(on('a')).toBeNull();
  });

  it('finds no neighbour for a slot in no shown track', () => {
    expect(slotInNeighbourTrack(tracks.slice(1), 8, 1)).toBeNull();
  });
});

describe('moving a card to another track', () => {
  it.each([
    [1, 1, 6], // A down to the end of B: the slots after it shift back
    [5, -1, 4], // B up to the end of A
    [1, -1, 8], // A up into the orphan lane, the last of the board
  ] as const)('slot %i moved %i lands at slot %i', (slot, direction, to) => {
    expect(trackMoveTarget(tracks, slot, direction)?.to).toBe(to);
  });

  function loaded(): PlannerState {
    const board = { ...newBoard({ id: 'b1', slots: labels.length }), slotIds: [-1, -1, -1, -1, -1, -1, -1, -1, -1], titles: ['a0', 'a1', 'a2', 'a3', 'b0', 'b1', 'b2', 'o0', 'o1'], chapterTitles: labels };
    return projectLoaded(initialPlannerState, newProject(board));
  }
  const shown = (s: PlannerState) => {
    const b = activeBoard(s.project!);
    return trackGroups(b).map((g) => `${g.title}: ${g.slots.map((i) => b.titles[i]).filter(Boolean).join(' ')}`);
  };

  it('moves the card to the end of the track below in one undo step, the tracks keeping their labels', () => {
    const before = loaded();
    const moved = cmd.moveToTrack(before, 1, 1);
    expect(moved.slot).toBe(6);
    expect(shown(moved.state)).toEqual(['A: a0 a2 a3', 'B: b0 b1 b2 a1', 'Orphan Scenes: o0 o1']);
    expect(shown(undo(moved.state))).toEqual(shown(before));
  });

  it('a card carrying its track’s label hands the label on; a track’s only card stays', () => {
    const moved = cmd.moveToTrack(loaded(), 4, -1);
    expect(shown(moved.state)).toEqual(['A: a0 a1 a2 a3 b0', 'B: b1 b2', 'Orphan Scenes: o0 o1']);
    const lone = { ...newBoard({ id: 'b1', slots: 2 }), slotIds: [-1, -1], titles: ['x', 'y'], chapterTitles: ['A', 'B'] };
    const state = projectLoaded(initialPlannerState, newProject(lone));
    expect(cmd.moveToTrack(state, 1, -1)).toEqual({ state, slot: null });
  });
});

describe('what the live region says', () => {
  const before = activeBoard(loaded2().project!);
  function loaded2(): PlannerState {
    const board = { ...newBoard({ id: 'b1', slots: 4 }), slotIds: [-1, -1, null, -1], titles: ['Opening', null, null, 'Finale'], chapterTitles: ['Act One', null, 'Act Two', null] };
    return projectLoaded(initialPlannerState, newProject(board));
  }
  const swapped = { ...before, titles: [null, 'Opening', null, 'Finale'] };
  it.each([
    ['a move along a track', { kind: 'move', from: 0, to: 1 } as const, swapped, 'Moved “Opening” to position 2 of 2 in Act One'],
    ['a move to another track', { kind: 'move', from: 1, to: 3 } as const, { ...before, titles: ['Opening', null, null, 'Untitled'] }, 'Moved from Act One “Untitled” to position 2 of 2 in Act Two'],
    ['a delete', { kind: 'remove', slot: 3 } as const, { ...before, titles: ['Opening', null, null, null] }, 'Deleted “Finale” from Act Two'],
    ['a duplicate', { kind: 'duplicate', slot: 0 } as const, { ...before, slotIds: [-1, -1, -1, null, -1], titles: ['Opening', 'Opening', null, null, 'Finale'], chapterTitles: ['Act One', null, null, 'Act Two', null] }, 'Duplicated “Opening”; the copy is at position 2 of 3 in Act One'],
  ])('%s', (_, change, after, said) => {
    expect(announcement(change, before, after)).toBe(said);
  });

  it('says nothing when the command changed nothing, and says whether an undo did anything', () => {
    expect(announcement({ kind: 'move', from: 0, to: 1 }, before, before)).toBe('');
    expect(announcement({ kind: 'undo', changed: true }, null, null)).toBe('Undone');
    expect(announcement({ kind: 'undo', changed: false }, null, null)).toBe('Nothing to undo');
  });
});
