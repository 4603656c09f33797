import { describe, expect, it } from 'vitest';
import { newBoard, normaliseBoard } from '../model/board';
import { moveSlotToBoard, newProject } from '../model/project';
import { SLOT_LISTS, STACK_LISTS, type Board, type Project } from '../model/types';
import { undo } from '../store/undo';
import { initialPlannerState, projectLoaded } from '../store/plannerStore';
import * as cmd from './commands';
import { boardView } from './viewState';
import { moveSummary, sceneTitle } from './moveToBoard';

function expectAligned(b: Board): void {
  const n = b.slotIds.length;
  for (const key of [...SLOT_LISTS, ...STACK_LISTS]) {
    const list = b[key] as unknown[] | null;
    if (list !== null) expect(list, `${b.id}.${key}`).toHaveLength(n);
  }
  for (const key of STACK_LISTS) {
    const outer = b[key] as (unknown[] | null)[] | null;
    outer?.forEach((inner, i) => inner === null || expect(inner, `${b.id}.${key}[${i}]`).toHaveLength(b.slotStacks[i]?.length ?? 0));
  }
}

const pinned = (id: string, slotIndex: number) => ({ id, text: id, color: 'yellow', category: null, chars: [], done: false, createdAt: 0, slotIndex });

/** A source board whose slot 1 carries a bit of everything, and a target with its own lane. */
function fixture(): Project {
  const source = normaliseBoard({
    id: 'src',
    name: 'Main plot',
    slotIds: [-1, 42, -1],
    titles: ['Before', 'The heist', 'After'],
    statuses: [null, 'draft', null],
    sceneColors: [null, 'fill:#fce7f3', null],
    sceneChars: [null, ['Ana'], null],
    slotLocations: [null, 'Bank', null],
    slotPhotos: [null, { dataUrl: 'data:image/jpeg;base64,AA', cropX: 0, cropY: 0, scale: 1, subtitle: null }, null],
    slotDateValues: [null, '1921-03-04', null],
    slotChapterTags: [null, 'Ch 2', null],
    slotActTags: [null, 'Act 2', null],
    slotStacks: [null, [-3, -9], null],
    stackTitles: [null, ['Lookout', 'List'], null],
    stackChapterTags: [null, ['Ch 2', null], null],
    chapterTitles: ['Track 1', null, null],
    stickyNotes: [pinned('pn-a', 1), pinned('pn-b', 1), pinned('pn-c', 0)],
  });
  const target = normaliseBoard({ id: 'dst', name: 'Subplot', slotIds: [-1, null, -1], titles: ['x', null, 'z'], chapterTitles: ['T', 'Orphan Scenes', 'Later'] });
  const base = newProject(source);
  return {
    ...base,
    planners: [source, target],
    records: {
      ...base.records,
      storyQuestions: [
        { id: 'sq-raised', raisedAt: 1, answeredAt: 2, stages: [], stackIdx: null },
        { id: 'sq-staged', raisedAt: 0, answeredAt: null, stages: [1], stackIdx: null },
        { id: 'sq-away', raisedAt: 1, answeredAt: null, stages: [], stackIdx: null, plannerIds: ['dst'] },
      ],
      plantPayoffs: [{ id: 'pp-1', plantedAt: 0, payoffAt: 1, appearances: [], stackIdx: null }],
      knowledgeItems: [{ id: 'kn-1', raisedAt: 2, resolvedAt: null, stages: [2], stackIdx: null }],
    },
  };
}

describe('moving a scene to another board', () => {
  it('drops the source arc only when the moved slot was all it named', () => {
    const p = fixture();
    const only = { ...p, records: { ...p.records, storyQuestions: [{ id: 'sq-only', raisedAt: 1, answeredAt: 1, stages: [1], stackIdx: null }] } };
    const next = moveSlotToBoard(only, 'src', 1, 'dst', 1000, () => 0.25);
    expect(next.records.storyQuestions.map((q) => [q.id, q['raisedAt'], q['answeredAt'], q['stages']])).toEqual([['sq-1000-9', 2, 2, [2]]]);
  });

  it('lands the scene with its stack in the target lane, leaves chapter and act behind, and re-indexes what pointed at it', () => {
    const p = fixture();
    const next = moveSlotToBoard(p, 'src', 1, 'dst', 1000, () => 0.25);
    const [src, dst] = next.planners as [Board, Board];
    expectAligned(src);
    expectAligned(dst);
    // Inserted at the end of the lane, before "Later".
    expect(dst.titles).toEqual(['x', null, 'The heist', 'z']);
    expect(dst.chapterTitles).toEqual(['T', 'Orphan Scenes', null, 'Later']);
    expect(dst.slotIds[2]).toBe(42);
    expect(dst.sceneColors?.[2]).toBe('fill:#fce7f3');
    expect(dst.slotStacks[2]).toEqual([-3, -9]);
    expect(dst.stackTitles?.[2]).toEqual(['Lookout', 'List']);
    expect(dst.slotDateValues?.[2]).toBe('1921-03-04');
    expect(dst.slotChapterTags?.[2] ?? null).toBeNull();
    expect(dst.slotActTags?.[2] ?? null).toBeNull();
    expect(dst.stackChapterTags?.[2] ?? null).toBeNull();
    expect(dst.stickyNotes?.map((n) => [n.id.slice(0, 3), n.slotIndex])).toEqual([['sn-', 2], ['sn-', 2]]);
    // The source slot is cleared, its neighbours untouched.
    expect(src.slotIds).toEqual([-1, null, -1]);
    expect(src.titles).toEqual(['Before', null, 'After']);
    expect(src.slotStacks[1]).toBeNull();
    // Questions and plants that named the slot start again on the target, pointing at the new place;
    // on the source each arc stays whole but for its reference to the moved slot.
    const questions = next.records.storyQuestions;
    expect(questions.map((q) => q.id)).toEqual(['sq-raised', 'sq-staged', 'sq-away', 'sq-1000-9', 'sq-1000-9']);
    expect(questions.map((q) => [q['raisedAt'], q['answeredAt'], q['stages'], q['plannerIds']])).toEqual([
      [null, 2, [], undefined],
      [0, null, [], undefined],
      [1, null, [], ['dst']],
      [2, null, [], ['dst']],
      [null, null, [2], ['dst']],
    ]);
    expect(next.records.plantPayoffs.map((q) => [q['plantedAt'], q['payoffAt'], q['plannerIds']])).toEqual([
      [0, null, undefined],
      [null, 2, ['dst']],
    ]);
    // Knowledge shown on every board stays with the source's slots: the insert on the target does not shift it.
    expect(next.records.knowledgeItems).toEqual(p.records.knowledgeItems);
  });

  it('tells the writer what transfers and what stays', () => {
    const p = fixture();
    const [src] = p.planners as [Board];
    const summary = moveSummary(p, src, 1, 'Subplot');
    expect(summary.question).toBe('Move to “Subplot”?');
    expect(summary.message).toBe('“The heist” will be copied to the Orphan Scenes track on that board, then removed from here.');
    expect(summary.transfers).toEqual([
      'Card content, title, note, status, colour',
      'Characters, location, synopsis, word count',
      '2 stacked cards',
      'Scene photo',
      'Timeline date “1921-03-04”',
      '2 story questions (copied with new slot index)',
      '1 plant/payoff (copied with new slot index)',
      '2 sticky notes pinned to this beat',
    ]);
    expect(summary.leftBehind).toEqual(['Chapter assignment “Ch 2”', 'Act zone tag “Act 2”']);
    // A bare scene lists only the two lines every move carries.
    const bare = moveSummary({ ...p, records: newProject().records }, src, 2, 'Subplot');
    expect(bare.transfers).toHaveLength(2);
    expect(bare.leftBehind).toEqual([]);
    expect(sceneTitle({ ...src, titles: [null, null, null] }, 0)).toBe('Blank Scene Card');
    expect(sceneTitle({ ...src, titles: [null, null, null], slotIds: [123456, null, null] }, 0)).toBe('Untitled');
  });

  it('is one undo step that brings both boards and the story records back', () => {
    const start = projectLoaded(initialPlannerState, fixture());
    const open = cmd.openMoveToBoard(start, 1);
    expect(boardView(open).movingSlot).toBe(1);
    const moved = cmd.moveToBoardCommand(open, 'dst');
    expect(boardView(moved).movingSlot).toBeNull();
    expect(moved.unsaved).toBe(true);
    expect(moved.project?.planners[1]?.titles).toContain('The heist');
    const back = undo(moved);
    expect(back.project?.planners.map((b) => b.titles)).toEqual(start.project?.planners.map((b) => b.titles));
    expect(back.project?.records.storyQuestions).toEqual(start.project?.records.storyQuestions);
  });

  it('is offered only for a card when another board exists', () => {
    const single = projectLoaded(initialPlannerState, newProject(newBoard({ id: 'only', slots: 2 })));
    expect(cmd.openMoveToBoard(single, 0)).toBe(single);
    const two = projectLoaded(initialPlannerState, fixture());
    const emptied = { ...two, project: moveSlotToBoard(two.project as Project, 'src', 1, 'dst') };
    expect(cmd.openMoveToBoard(emptied, 1)).toBe(emptied);
  });
});
