import { describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import { newProject, activeBoard } from '../model/project';
import { SLOT_LISTS, STACK_LISTS, type Board, type Project } from '../model/types';
import { addToStack, addTrack, clearTrack, deleteEmptyCell, duplicateScene, freshProject, insertScene, keepEmptyCells, removeCard } from './operations';
import { moveWithinSlot } from './stackOrder';
import { recaseBoard, sentenceCase, stripNumbering, titleCase } from './titleCase';
import { layoutTracks, slotNumbers, syncTrackOrder, trackGroups } from './tracks';

function board(labels: (string | null)[], cards: (number | null)[] = labels.map(() => null), extra: Partial<Board> = {}): Board {
  const b = newBoard({ id: 'b1', slots: labels.length });
  return { ...b, chapterTitles: labels, slotIds: cards, ...extra };
}
const project = (b: Board): Project => newProject(b);
const only = (p: Project): Board => activeBoard(p);

/** Every per-slot list as long as the slots; every stack list parallel to the stacks. */
function expectAligned(b: Board): void {
  const n = b.slotIds.length;
  for (const key of [...SLOT_LISTS, ...STACK_LISTS]) {
    const list = b[key] as unknown[] | null;
    if (list !== null) expect(list, key).toHaveLength(n);
  }
  for (const key of STACK_LISTS) {
    const outer = b[key] as (unknown[] | null)[] | null;
    outer?.forEach((inner, i) => inner === null || expect(inner, `${key}[${i}]`).toHaveLength(b.slotStacks[i]?.length ?? 0));
  }
}

describe('add track', () => {
  it('labels slot 0 first on a board without labels and gives the new track as many slots', () => {
    const p = addTrack(project(board([null, null, null, null, null])), 'b1').project;
    expect(only(p).chapterTitles).toEqual(['Track 1', null, null, null, null, 'Track 2', null, null, null, null]);
    expectAligned(only(p));
  });
  it('sizes the new track by the last one and numbers it after the existing labels', () => {
    const labels: (string | null)[] = Array.from({ length: 14 }, () => null);
    labels[0] = 'A';
    labels[4] = 'B';
    labels[10] = 'C';
    const b = only(addTrack(project(board(labels)), 'b1').project);
    expect(b.slotIds).toHaveLength(18);
    expect(b.chapterTitles?.[14]).toBe('Track 4');
  });
  it('neither counts nor sizes by the orphan lane, and never reuses a name', () => {
    const b = only(addTrack(project(board(['Track 1', null, null, 'Orphan Scenes', 'Track 2'], [null, null, null, -1, null])), 'b1').project);
    // Two labelled tracks, "Track 3" is free; the last real track has one slot.
    expect(b.chapterTitles?.slice(5)).toEqual(['Track 3']);
    const taken = only(addTrack(project(board(['Track 1', 'Track 2', 'Orphan Scenes'])), 'b1').project);
    expect(taken.chapterTitles?.[3]).toBe('Track 3');
    const clash = only(addTrack(project(board(['Track 3', null])), 'b1').project);
    expect(clash.chapterTitles?.[2]).toBe('Track 2');
  });
});

describe('slots', () => {
  it('duplicates a scene with a fresh beat id, the kept values, the stack and the references', () => {
    const marker = '<span data-beat-id="old-id" style="display:none"></span><p>Rain.</p>';
    const b = board(['Track 1', null, null], [-1, 5, null], {
      titles: ['Opening', 'Storm', null],
      notes: [null, marker, null],
      statuses: [null, 'done', null],
      slotModes: ['writing', 'research', 'writing'],
      slotStacks: [null, [-1], null],
      stackTitles: [null, ['Aside'], null],
      stackNotes: [null, [marker], null],
      stackModes: [null, ['research'], null],
      actMarkers: [1, 2],
    });
    const p = { ...project(b), records: { ...project(b).records, storyQuestions: [{ id: 'q', stages: [1] }], plantPayoffs: [{ id: 'p', plantedAt: 1, appearances: [] }] } };
    const next = duplicateScene(p, 'b1', 1, () => 'new-id');
    const d = only(next);
    expectAligned(d);
    expect(d.slotIds).toEqual([-1, 5, 5, null]);
    expect(d.titles[2]).toBe('Storm (copy)');
    expect(d.statuses[2]).toBeNull();
    expect(d.notes[2]).toContain('data-beat-id="new-id"');
    expect(d.notes[1]).toContain('data-beat-id="old-id"');
    expect(d.stackNotes?.[2]?.[0]).toContain('new-id');
    expect(d.slotModes[2]).toBe('research');
    expect(d.stackModes?.[2]).toEqual(['research']);
    expect(d.chapterTitles).toEqual(['Track 1', null, null, null]);
    expect(d.actMarkers).toEqual([1, 3]);
    expect(next.records.storyQuestions[0]?.['stages']).toEqual([1, 2]);
    expect(next.records.plantPayoffs[0]?.['appearances']).toEqual([2]);
  });

  it('removes a card but keeps its slot and label; collapses an orphan lane it empties', () => {
    const b = board(['Track 1', null, 'Orphan Scenes', null], [-1, null, -1, null]);
    const first = removeCard(project(b), 'b1', 0);
    expect(only(first.project).slotIds).toEqual([null, null, -1, null]);
    expect(only(first.project).chapterTitles?.[0]).toBe('Track 1');
    expect(first.collapseLane).toBe(false);
    expect(removeCard(project(b), 'b1', 2).collapseLane).toBe(true);
  });

  it.each([
    ['the last slot of a labelled track stays', ['Track 1', 'Track 2', null], 0, 3, false],
    ['the only slot of the orphan lane collapses the lane', ['Track 1', null, 'Orphan Scenes'], 2, 3, true],
    ['an empty slot inside a track goes', ['Track 1', null, null], 1, 2, false],
  ] as const)('delete empty cell: %s', (_name, labels, at, length, lane) => {
    const result = deleteEmptyCell(project(board([...labels])), 'b1', at);
    expect(only(result.project).slotIds).toHaveLength(length);
    expect(result.collapseLane).toBe(lane);
  });

  it('inserting before a track\'s first slot keeps the new slot in that track when asked', () => {
    const b = board(['Track 1', null, 'Track 2', null], [-1, null, 7, null]);
    expect(only(insertScene(project(b), 'b1', 2, -1, true)).chapterTitles).toEqual(['Track 1', null, 'Track 2', null, null]);
    expect(only(insertScene(project(b), 'b1', 2, -1)).chapterTitles).toEqual(['Track 1', null, null, 'Track 2', null]);
  });

  it('adds to a stack with the track label as chapter tag, lists aligned', () => {
    const b = only(addToStack(project(board(['Track 1', null], [-1, -1])), 'b1', 1));
    expect(b.slotStacks[1]).toEqual([-1]);
    expect(b.stackChapterTags?.[1]).toEqual(['Track 1']);
    expectAligned(b);
  });

  it('keeps an empty slot in every group, the orphan lane included', () => {
    const b = only(keepEmptyCells(project(board(['Track 1', null, 'Orphan Scenes'], [-1, 3, -1])), 'b1'));
    expect(b.chapterTitles).toEqual(['Track 1', null, null, 'Orphan Scenes', null]);
    expect(b.slotIds).toEqual([-1, 3, null, -1, null]);
    expectAligned(b);
  });
});

describe('reordering inside a slot', () => {
  it('moves every value of an entry, research mode and chapter included', () => {
    const b = board(['Track 1'], [-1], {
      titles: ['Card'],
      slotModes: ['writing'],
      slotStacks: [[-3, -5]],
      stackTitles: [['Skip', 'Back']],
      stackModes: [[null, 'research']],
      stackChapterTags: [[null, 'Ch 2']],
      stackColors: [[null, '#dc2626']],
      stackDateValues: [[null, '1920']],
      slotChapterTags: ['Ch 1'],
    });
    const m = only(moveWithinSlot(project(b), 'b1', 0, 2, 0));
    expect(m.slotIds).toEqual([-5]);
    expect(m.titles).toEqual(['Back']);
    expect(m.slotModes).toEqual(['research']);
    expect(m.slotChapterTags).toEqual(['Ch 2']);
    expect(m.sceneColors).toEqual(['#dc2626']);
    expect(m.slotDateValues).toEqual(['1920']);
    expect(m.slotStacks).toEqual([[-1, -3]]);
    expect(m.stackTitles).toEqual([['Card', 'Skip']]);
    expect(m.stackModes).toEqual([[null, null]]);
    expect(m.stackChapterTags).toEqual([['Ch 1', null]]);
    expectAligned(m);
  });

  it('takes along what points at each scene: pinned notes, arc starts, beat order, markers before an entry', () => {
    const note = (id: string, stackPos?: number) => ({ id, text: id, color: 'yellow', category: null, chars: [], done: false, createdAt: 0, slotIndex: 1, ...(stackPos === undefined ? {} : { stackPos }) });
    // Slot 1 holds its card and the entries A (0), B (1), C (2); C moves to the front of the slot.
    const b = board(['Track 1', null], [-1, -1], {
      slotStacks: [null, [-3, -4, -5]],
      stackTitles: [null, ['A', 'B', 'C']],
      stickyNotes: [note('on-card'), note('on-a', 0), note('on-c', 2), { ...note('other-slot', 2), slotIndex: 0 }],
      storyMarkers: [{ id: 'm-b', label: 'Day 2', color: '#6366f1', position: 1, stackPos: 1 }, { id: 'm-slot', label: 'Day 1', color: '#6366f1', position: 1 }],
      chapterBeatOrder: { Ch: [{ slotIdx: 1, stackIdx: 2 }, { slotIdx: 1, stackIdx: 0 }, { slotIdx: 0, stackIdx: 2 }] },
    });
    const p: Project = {
      ...project(b),
      records: {
        ...project(b).records,
        storyQuestions: [
          { id: 'sq-c', raisedAt: 1, stackIdx: 2, answeredAt: 0 },
          { id: 'sq-card', raisedAt: 1, stackIdx: null },
          { id: 'sq-elsewhere', raisedAt: 1, stackIdx: 2, plannerIds: ['another-board'] },
        ],
        plantPayoffs: [{ id: 'pp-b', plantedAt: 1, stackIdx: 1 }],
        knowledgeItems: [{ id: 'kn-a', raisedAt: 1, stackIdx: 0 }],
      },
    };
    const moved = moveWithinSlot(p, 'b1', 1, 3, 0);
    const m = only(moved);
    // Order now: C (the slot's card), the old card, A, B.
    expect(m.titles[1]).toBe('C');
    expect(m.stackTitles?.[1]).toEqual([null, 'A', 'B']);
    const pos = Object.fromEntries((m.stickyNotes ?? []).map((n) => [n.id, n.stackPos ?? 'card']));
    expect(pos).toEqual({ 'on-card': 0, 'on-a': 1, 'on-c': 'card', 'other-slot': 2 });
    expect(m.storyMarkers.map((k) => [k.id, k.stackPos ?? 'slot'])).toEqual([['m-b', 2], ['m-slot', 'slot']]);
    // C became the slot's card and leaves the beat order; A moved one place on; other slots stay.
    expect(m.chapterBeatOrder).toEqual({ Ch: [{ slotIdx: 1, stackIdx: 1 }, { slotIdx: 0, stackIdx: 2 }] });
    const arcs = (list: readonly Record<string, unknown>[]) => list.map((r) => [r['id'], r['stackIdx']]);
    expect(arcs(moved.records.storyQuestions)).toEqual([['sq-c', null], ['sq-card', 0], ['sq-elsewhere', 2]]);
    expect(moved.records.storyQuestions[0]?.['answeredAt']).toBe(0);
    expect(arcs(moved.records.plantPayoffs)).toEqual([['pp-b', 2]]);
    expect(arcs(moved.records.knowledgeItems)).toEqual([['kn-a', 1]]);
    expectAligned(m);
  });
});

describe('clear track', () => {
  it('clears the label slot, removes the rest and drops only the chapters it alone used', () => {
    const b = board(['Track 1', null, 'Track 2', null], [-1, 4, 5, 6], {
      slotChapterTags: ['Ch A', 'Ch B', 'Ch B', null],
      chapterOrder: ['Ch A', 'Ch B', 'Unused'],
      chapterSlotOrder: { 'Ch A': [0], 'Ch B': [1, 2] },
    });
    const c = only(clearTrack(project(b), 'b1', 0));
    expect(c.slotIds).toEqual([null, 5, 6]);
    expect(c.chapterTitles).toEqual(['Track 1', 'Track 2', null]);
    expect(c.chapterOrder).toEqual(['Ch B', 'Unused']);
    expect(c.chapterSlotOrder).toEqual({ 'Ch B': [1] });
    expect(only(clearTrack(project(b), 'b1', null)).slotIds).toEqual([]);
  });
});

describe('start fresh', () => {
  it('leaves one new board with its track and orphan lane and keeps the snapshots', () => {
    const before = { ...project(board(['Track 1'], [-1])), records: { ...project(board(['X'])).records, snapshots: ['s'], storyQuestions: [{ id: 'q' }] } };
    const fresh = freshProject(before);
    const b = only(fresh);
    expect(fresh.planners).toHaveLength(1);
    expect(b.id).not.toBe('b1');
    expect(b.name).toBe('Board');
    expect(b.chapterTitles).toEqual(['Track 1', null, null, 'Orphan Scenes']);
    expect(b.slotIds).toEqual([null, null, null, -1]);
    expect(b.actMarkers).toEqual([1, 2]);
    expect(fresh.records.storyQuestions).toEqual([]);
    expect(fresh.records.snapshots).toEqual(['s']);
  });
});

describe('title casing', () => {
  it.each([
    [stripNumbering, 'Chapter 3: The Fall', 'The Fall'],
    [stripNumbering, '(3) The Fall', 'The Fall'],
    [stripNumbering, '3 Musketeers', '3 Musketeers'],
    [stripNumbering, 'Ch. 12 - Night', 'Night'],
    [stripNumbering, '12', '12'],
    [stripNumbering, 'Scene 4 Harbour', 'Harbour'],
    [titleCase, 'the lord of the rings', 'The Lord of the Rings'],
    [titleCase, 'what it is for', 'What It Is For'],
    [sentenceCase, 'HELLO. i AM here', 'Hello. I am here'],
  ])('%o(%s) is %s', (rule, input, output) => {
    expect(rule(input)).toBe(output);
  });

  it('renames chapters everywhere they are keys, the act map included', () => {
    const b = board(['Track 1', null], [-1, -1], {
      titles: ['ch 1: the fall', null],
      slotChapterTags: ['chapter one', 'Chapter One'],
      chapterOrder: ['chapter one', 'Chapter One'],
      chapterColorMap: { 'chapter one': '#111111', 'Chapter One': '#222222' },
      chapterSlotOrder: { 'chapter one': [0], 'Chapter One': [1] },
    });
    const p = { ...project(b), records: { ...project(b).records, chapterActMap: { 'chapter one': 'Act 1', Other: 'Act 2' } } };
    const next = recaseBoard(p, 'b1', 'title');
    const r = only(next);
    expect(r.titles).toEqual(['Ch 1: the Fall', null]);
    expect(r.chapterOrder).toEqual(['Chapter One']);
    expect(r.chapterColorMap).toEqual({ 'Chapter One': '#111111' });
    expect(r.chapterSlotOrder).toEqual({ 'Chapter One': [0, 1] });
    expect(next.records.chapterActMap).toEqual({ 'Chapter One': 'Act 1', Other: 'Act 2' });
  });
});

describe('track layout and numbering', () => {
  const b = board([null, 'A', null, 'Orphan Scenes', 'B', null, null]);
  const groups = trackGroups(b);
  it('draws saved order first, then new labels, and numbers cards by track', () => {
    const layout = layoutTracks(groups, ['B']);
    expect(layout.tracks.map((g) => g.title)).toEqual(['B', 'A']);
    expect(layout.orphan?.slots).toEqual([3]);
    expect(slotNumbers(b.slotIds.length, groups, layout)).toEqual(['01', '01b', '02b', '01', '01', '02', '03']);
  });
  it('keeps saved names that still exist and appends new ones', () => {
    expect(syncTrackOrder(['Gone', 'B'], groups)).toEqual(['B', 'A']);
    const same = ['A', 'B'];
    expect(syncTrackOrder(same, groups)).toBe(same);
  });
});
