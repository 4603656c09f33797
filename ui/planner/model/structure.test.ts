import { describe, expect, it } from 'vitest';
import { newBoard, normaliseBoard } from './board';
import { addBoard, deleteBoard, renameBoard, reorderBoards } from './boards';
import { applyEdit, moveSlotToBoard, newProject } from './project';
import { editBoard } from './structure';
import type { ArcRecord, Board, Project } from './types';

function board(titles: (string | null)[], extra: Record<string, unknown> = {}): Board {
  return normaliseBoard({ id: 'b1', slotIds: titles.map((t) => (t ? -1 : null)), titles, ...extra });
}

function projectWith(b: Board, records: Partial<Project['records']> = {}): Project {
  const p = newProject(b);
  return { ...p, records: { ...p.records, ...records } };
}

describe('structural edits of the lists', () => {
  it('moves the label of a removed slot to the next slot only when that slot has none', () => {
    const b = board(['a', 'b', 'c', 'd'], { chapterTitles: ['One', 'Two', null, 'Three'] });
    expect(editBoard(b, { kind: 'remove', at: 1 }).chapterTitles).toEqual(['One', 'Two', 'Three']);
    expect(editBoard(b, { kind: 'remove', at: 0 }).chapterTitles).toEqual(['Two', null, 'Three']);
  });

  it('keeps a track label in place on swap and on move, the moved slot arriving without one', () => {
    const b = board(['a', 'b', 'c', 'd'], { chapterTitles: ['T1', null, 'T2', null] });
    const swapped = editBoard(b, { kind: 'swap', a: 0, b: 3 });
    expect(swapped.titles).toEqual(['d', 'b', 'c', 'a']);
    expect(swapped.chapterTitles).toEqual(['T1', null, 'T2', null]);
    const moved = editBoard(b, { kind: 'move', from: 0, to: 3 });
    expect(moved.titles).toEqual(['b', 'c', 'd', 'a']);
    expect(moved.chapterTitles).toEqual(['T1', 'T2', null, null]);
  });

  it('clears a slot and its stack but keeps its label, motivations and speed overrides', () => {
    const b = board(['a', 'b'], {
      chapterTitles: ['T1', null],
      slotCharMotivations: [{ Anna: [] }, null],
      slotSwt: [{ t: 4 }, null],
      sceneColors: ['#ff0000', null],
      slotStacks: [[7, 8], null],
      stackTitles: [['x', 'y'], null],
      stackChapterExclude: [[true, null], null],
    });
    const cleared = editBoard(b, { kind: 'clear', at: 0 });
    expect(cleared.slotIds).toEqual([null, -1]);
    expect(cleared.titles).toEqual([null, 'b']);
    expect(cleared.sceneColors).toEqual([null, null]);
    expect(cleared.chapterTitles).toEqual(['T1', null]);
    expect(cleared.slotCharMotivations?.[0]).toEqual({ Anna: [] });
    expect(cleared.slotSwt?.[0]).toEqual({ t: 4 });
    expect(cleared.slotStacks[0]).toBeNull();
    expect(cleared.stackTitles?.[0]).toBeNull();
    expect(cleared.stackChapterExclude?.[0]).toBeNull();
  });

  it('inserts and removes stack entries in every stack list, an emptied stack becoming null', () => {
    const b = board(['a'], { slotStacks: [[7]], stackTitles: [['x']], stackModes: [['research']] });
    const grown = editBoard(b, { kind: 'insertStack', slot: 0, at: 0, card: 9 });
    expect(grown.slotStacks[0]).toEqual([9, 7]);
    expect(grown.stackTitles?.[0]).toEqual([null, 'x']);
    expect(grown.stackModes?.[0]).toEqual([null, 'research']);
    const emptied = editBoard(editBoard(grown, { kind: 'removeStack', slot: 0, at: 0 }), { kind: 'removeStack', slot: 0, at: 0 });
    expect(emptied.slotStacks[0]).toBeNull();
    expect(emptied.stackTitles?.[0]).toBeNull();
  });

  it('ignores an edit naming a slot the board does not have', () => {
    const b = board(['a', 'b']);
    for (const edit of [
      { kind: 'remove', at: 2 },
      { kind: 'insert', at: -1 },
      { kind: 'move', from: 0, to: 5 },
      { kind: 'removeStack', slot: 0, at: 0 },
    ] as const) {
      expect(editBoard(b, edit)).toBe(b);
    }
  });
});

describe('slot references', () => {
  const question = (id: string, raisedAt: number | null, extra: Record<string, unknown> = {}): ArcRecord => ({
    id,
    text: id,
    raisedAt,
    answeredAt: null,
    stages: [],
    ...extra,
  });

  it('follow a move of slot 2 to 5: raised at 3 becomes 2, raised at 2 becomes 5', () => {
    const p = projectWith(board(['a', 'b', 'c', 'd', 'e', 'f', 'g']), {
      storyQuestions: [question('q3', 3), question('q2', 2, { stages: [2, 6], arcNotes: { '2': { note: 'n' }, '4': { note: 'm' } } })],
    });
    const { project, selected } = applyEdit(p, 'b1', { kind: 'move', from: 2, to: 5 }, 2);
    const [q3, q2] = project.records.storyQuestions;
    expect(q3?.['raisedAt']).toBe(2);
    expect(q2?.['raisedAt']).toBe(5);
    expect(q2?.['stages']).toEqual([5, 6]);
    expect(q2?.['arcNotes']).toEqual({ '5': { note: 'n' }, '3': { note: 'm' } });
    expect(selected).toBe(5);
  });

  it.each([
    ['remove', { kind: 'remove', at: 1 } as const, null, [2], undefined],
    ['clear', { kind: 'clear', at: 1 } as const, null, [3], undefined],
    ['insert', { kind: 'insert', at: 1 } as const, 2, [2, 4], { '2': 'x' }],
  ])('on %s drop or shift scene references and their arc notes', (_name, edit, raisedAt, stages, notes) => {
    const p = projectWith(board(['a', 'b', 'c', 'd']), {
      plantPayoffs: [{ id: 'p', plantedAt: 1, payoffAt: null, appearances: [1, 3], arcNotes: { '1': 'x' } }],
    });
    const plant = applyEdit(p, 'b1', edit).project.records.plantPayoffs[0];
    expect(plant?.['plantedAt']).toBe(raisedAt);
    expect(plant?.['appearances']).toEqual(stages);
    expect(plant?.['arcNotes']).toEqual(notes);
  });

  it('leaves records that belong only to other boards alone', () => {
    const own = question('own', 2, { plannerIds: ['b1'] });
    const other = question('other', 2, { plannerIds: ['b2'] });
    const all = question('all', 2, { plannerIds: [] });
    const p = projectWith(board(['a', 'b', 'c']), { knowledgeItems: [own, other, all].map((q) => ({ ...q, resolvedAt: null })) });
    const items = applyEdit(p, 'b1', { kind: 'insert', at: 0 }).project.records.knowledgeItems;
    expect(items.map((k) => k['raisedAt'])).toEqual([3, 2, 3]);
    expect(items[1]).toBe(p.records.knowledgeItems[1]);
  });

  it('move sticky notes, story markers and chapter orders with the board', () => {
    const b = board(['a', 'b', 'c'], {
      slotStacks: [null, [5, 6], null],
      stickyNotes: [
        { id: 'n1', text: '', color: 'yellow', category: null, chars: [], done: false, createdAt: 0, slotIndex: 2 },
        { id: 'n2', text: '', color: 'yellow', category: null, chars: [], done: false, createdAt: 0, slotIndex: 1, stackPos: 1 },
        { id: 'n3', text: '', color: 'yellow', category: null, chars: [], done: false, createdAt: 0 },
      ],
      storyMarkers: [
        { id: 'm1', label: 'Day 1', color: '#6366f1', position: 1 },
        { id: 'm2', label: 'Day 2', color: '#6366f1', position: 3 },
      ],
      chapterSlotOrder: { One: [2, 0, 1] },
      chapterBeatOrder: { One: [{ slotIdx: 1, stackIdx: 1 }, { slotIdx: 1, stackIdx: 0 }] },
    });
    const removed = editBoard(b, { kind: 'remove', at: 0 });
    expect(removed.stickyNotes?.map((n) => [n.slotIndex, n.stackPos])).toEqual([[1, undefined], [0, 1], [undefined, undefined]]);
    expect(removed.storyMarkers.map((m) => m.position)).toEqual([0, 2]);
    expect(removed.chapterSlotOrder).toEqual({ One: [1, 0] });
    expect(removed.chapterBeatOrder).toEqual({ One: [{ slotIdx: 0, stackIdx: 1 }, { slotIdx: 0, stackIdx: 0 }] });

    const unstacked = editBoard(b, { kind: 'removeStack', slot: 1, at: 0 });
    expect(unstacked.stickyNotes?.[1]?.stackPos).toBe(0);
    expect(unstacked.chapterBeatOrder).toEqual({ One: [{ slotIdx: 1, stackIdx: 0 }] });

    // Clearing keeps a note pinned to the slot, but one pinned to its stack loses its place.
    const cleared = editBoard(b, { kind: 'clear', at: 1 });
    expect(cleared.stickyNotes?.map((n) => n.slotIndex)).toEqual([2, undefined, undefined]);
    expect(cleared.chapterSlotOrder).toEqual({ One: [2, 0, 1] });
    expect(cleared.chapterBeatOrder).toEqual({ One: [] });
  });
});

describe('moving a slot to another board', () => {
  it('lands at the end of the Orphan Scenes lane, copies pinned notes and re-creates arcs', () => {
    const source = normaliseBoard({
      id: 'src',
      slotIds: [11, 12],
      titles: ['Heist', 'Escape'],
      notes: ['<p>Text</p>', null],
      stickyNotes: [{ id: 'pn-1', text: 'hi', color: 'yellow', category: null, chars: [], done: false, createdAt: 0, slotIndex: 0 }],
    });
    const target = normaliseBoard({ id: 'dst', slotIds: [1, null, 2], titles: ['x', null, 'z'], chapterTitles: ['T', 'Orphan Scenes', 'Later'] });
    let p = projectWith(source, {
      storyQuestions: [{ id: 'sq-1', raisedAt: 0, answeredAt: 1, stages: [0, 1], stackIdx: 2, arcNotes: { '0': 'n', '1': 'm' } }],
      plantPayoffs: [{ id: 'pp-keep', plantedAt: 1, payoffAt: null, appearances: [] }],
    });
    p = { ...p, planners: [source, target] };
    const next = moveSlotToBoard(p, 'src', 0, 'dst', 1000, () => 0.5);
    const [src, dst] = next.planners as [Board, Board];
    expect(dst.titles).toEqual(['x', null, 'Heist', 'z']);
    expect(dst.notes[2]).toBe('<p>Text</p>');
    expect(dst.chapterTitles).toEqual(['T', 'Orphan Scenes', null, 'Later']);
    expect(dst.stickyNotes).toEqual([expect.objectContaining({ id: 'sn-1000-i', slotIndex: 2, text: 'hi' })]);
    expect(src.slotIds).toEqual([null, 12]);
    expect(src.titles).toEqual([null, 'Escape']);
    // The source keeps the arc whole but for the moved slot; the copy on the target names only that slot.
    expect(next.records.storyQuestions).toEqual([
      { id: 'sq-1', raisedAt: null, answeredAt: 1, stages: [1], stackIdx: null, arcNotes: { '1': 'm' } },
      { id: 'sq-1000-i', raisedAt: 2, answeredAt: null, stages: [2], stackIdx: null, plannerIds: ['dst'], arcNotes: { '2': 'n' } },
    ]);
    expect(next.records.plantPayoffs).toEqual(p.records.plantPayoffs);
  });

  it('gives the Orphan Scenes label to a slot landing on a board without that lane', () => {
    const source = normaliseBoard({ id: 'src', slotIds: [11], titles: ['Heist'] });
    const target = newBoard({ id: 'dst', slots: 1 });
    const p = { ...newProject(source), planners: [source, target] };
    const dst = moveSlotToBoard(p, 'src', 0, 'dst').planners[1] as Board;
    expect(dst.chapterTitles).toEqual(['Track 1', 'Orphan Scenes']);
    expect(dst.slotIds).toEqual([null, 11]);
  });
});

describe('the board list', () => {
  const a = newBoard({ id: 'a', name: 'Main' });
  const b = newBoard({ id: 'b', name: 'Side' });
  const p: Project = { ...newProject(a), planners: [a, b], activeId: 'b' };

  it('adds "Thread N" with three slots and makes it active', () => {
    const next = addBoard(p);
    const added = next.planners[2] as Board;
    expect(added.name).toBe('Thread 3');
    expect(added.slotIds).toHaveLength(3);
    expect(added.actMarkers).toEqual([1, 2]);
    expect(added.chapterTitles?.[0]).toBe('Track 1');
    expect(next.activeId).toBe(added.id);
    expect(next.projectId).toBe('a');
  });

  it('renames with a trimmed name, and an empty name cancels', () => {
    expect(renameBoard(p, 'a', '  Plot ').planners[0]?.name).toBe('Plot');
    expect(renameBoard(p, 'a', '   ')).toBe(p);
  });

  it('keeps the project id on the first board when boards are reordered or deleted', () => {
    expect(reorderBoards(p, 1, 0).projectId).toBe('b');
    const deleted = deleteBoard(p, 'a');
    expect(deleted.projectId).toBe('b');
    expect(deleted.activeId).toBe('b');
    expect(deleteBoard({ ...p, activeId: 'a' }, 'a').activeId).toBe('b');
  });

  it('replaces the last board deleted by "Thread 1" with twelve slots', () => {
    const last = deleteBoard(newProject(a), 'a');
    expect(last.planners).toHaveLength(1);
    expect(last.planners[0]).toMatchObject({ name: 'Thread 1', actMarkers: [4, 8] });
    expect(last.planners[0]?.slotIds).toHaveLength(12);
    expect(last.projectId).toBe(last.planners[0]?.id);
  });
});
