import { describe, expect, it } from 'vitest';
import { newBoard } from './board';
import { chapterList, chapterMatches, chapterUsedElsewhere, cleanChapterName, setChapterTag } from './chapters';
import { CHAPTER_PALETTE } from './labels';
import { emptyRecords, newProject } from './project';
import type { Board, Project } from './types';

/** Four slots; slot 1 has a two-entry stack. */
function fixture(change: Partial<Board> = {}, actMap: Record<string, string> = {}): Project {
  const base = newBoard({ slots: 4, id: 'b' });
  const board: Board = { ...base, slotIds: [1, 1, 1, null], slotStacks: [null, [1, 1], null, null], ...change };
  return newProject(board, { ...emptyRecords(), chapterActMap: actMap });
}
const board = (p: Project): Board => p.planners[0]!;

describe('chapter list and matches', () => {
  it('puts chapterOrder first, then slot tags in slot order, and leaves out names only stack entries carry', () => {
    const b = board(fixture({ chapterOrder: ['Two'], slotChapterTags: ['One', 'Two', null, 'Three'], stackChapterTags: [null, ['Hidden', null], null, null] }));
    expect(chapterList(b)).toEqual(['Two', 'One', 'Three']);
    expect(chapterMatches(b, ' t')).toEqual({ names: ['Two', 'Three'], create: 't' });
    expect(chapterMatches(b, 'two ')).toEqual({ names: ['Two'], create: 'two' });
    expect(chapterMatches(b, 'Two')).toEqual({ names: ['Two'], create: null });
    expect(chapterMatches(b, '  ').create).toBeNull();
  });

  it.each([
    ['the only slot that carries it', { slot: 2, stack: -1 }, false],
    ['a card while a stack entry also carries it', { slot: 0, stack: -1 }, true],
    ['the stack entry while the slot also carries it', { slot: 1, stack: 1 }, true],
  ])('a name is used elsewhere from %s', (_case, place, used) => {
    const b = board(fixture({ slotChapterTags: [null, null, 'Dawn', null], stackChapterTags: [null, [null, 'Dawn'], null, null] }));
    const only = place.slot === 2 ? board(fixture({ slotChapterTags: [null, null, 'Dawn', null] })) : b;
    expect(chapterUsedElsewhere(only, 'Dawn', place)).toBe(used);
  });
});

describe('setting and clearing a chapter', () => {
  it('registers a new chapter before the first chapter that starts later, with the first unused colour', () => {
    const p = fixture({ chapterOrder: ['Late'], slotChapterTags: [null, null, 'Late', null], chapterColorMap: { Late: CHAPTER_PALETTE[0] } });
    const next = board(setChapterTag(p, 'b', { slot: 0, stack: -1 }, '  Early '));
    expect(next.slotChapterTags?.[0]).toBe('Early');
    expect(next.chapterOrder).toEqual(['Early', 'Late']);
    expect(next.chapterColorMap['Early']).toBe(CHAPTER_PALETTE[1]);
  });

  it('tags a stack entry with the inner list made as long as the stack', () => {
    const next = board(setChapterTag(fixture(), 'b', { slot: 1, stack: 1 }, 'Dusk'));
    expect(next.stackChapterTags?.[1]).toEqual([null, 'Dusk']);
    expect(next.chapterOrder).toEqual(['Dusk']);
  });

  it('untags a slot: its entries with that chapter lose it, and the chapter leaves the order and the act map when unused', () => {
    const p = fixture({ chapterOrder: ['Dawn'], slotChapterTags: [null, 'Dawn', null, null], stackChapterTags: [null, ['Dawn', 'Other'], null, null] }, { Dawn: 'Act 1' });
    const next = setChapterTag(p, 'b', { slot: 1, stack: -1 }, null);
    expect(board(next).slotChapterTags?.[1]).toBeNull();
    expect(board(next).stackChapterTags?.[1]).toEqual([null, 'Other']);
    expect(board(next).chapterOrder).toEqual([]);
    expect(next.records.chapterActMap).toEqual({});
  });

  it('keeps the chapter in the order when another slot still carries it', () => {
    const p = fixture({ chapterOrder: ['Dawn'], slotChapterTags: ['Dawn', 'Dawn', null, null] }, { Dawn: 'Act 1' });
    const next = setChapterTag(p, 'b', { slot: 1, stack: -1 }, null);
    expect(board(next).chapterOrder).toEqual(['Dawn']);
    expect(next.records.chapterActMap).toEqual({ Dawn: 'Act 1' });
  });

  it('removing an entry tag only clears it; an unchanged tag returns the same project', () => {
    const p = fixture({ chapterOrder: ['Dawn'], stackChapterTags: [null, ['Dawn', null], null, null] });
    expect(board(setChapterTag(p, 'b', { slot: 1, stack: 0 }, null)).chapterOrder).toEqual(['Dawn']);
    const tagged = setChapterTag(p, 'b', { slot: 0, stack: -1 }, 'Dawn');
    expect(setChapterTag(tagged, 'b', { slot: 0, stack: -1 }, 'Dawn')).toBe(tagged);
  });
});

describe('chapter names typed in the conflict dialog', () => {
  it.each([
    ['<b>Night</b> & "day"', 'Night  day'],
    ["It's <script>x</script>", 'Its x'],
    ['a'.repeat(120), 'a'.repeat(100)],
  ])('%s → %s', (typed, clean) => expect(cleanChapterName(typed)).toBe(clean));
});
