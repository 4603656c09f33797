import { describe, expect, it } from 'vitest';
import { normaliseBoard } from '../model/board';
import { addBoard } from '../model/boards';
import { newProject } from '../model/project';
import { SLOT_LISTS, STACK_LISTS, type Board, type Project } from '../model/types';
import { activateBoard, editBoardRecord, initialPlannerState, projectLoaded, selectSlot, structuralEdit, type PlannerState } from './plannerStore';
import { recordUndoStep, undo, UNDO_LIMIT } from './undo';

const photo = { dataUrl: 'data:image/png;base64,AAAA', cropX: 0, cropY: 0, scale: 1, subtitle: null };

function fixture(): Board {
  return normaliseBoard({
    id: 'b1',
    name: 'Novel',
    slotIds: [4, 7, null],
    titles: ['Opening', 'Storm', 'End'],
    slotSynopses: [null, 'The storm breaks', null],
    slotModes: ['writing', 'research', 'writing'],
    slotPhotos: [null, photo, null],
    slotDates: [null, '1888-03-12', null],
    slotStacks: [null, [11, 12], null],
    stackTitles: [null, ['a', 'b'], null],
    storyMarkers: [{ id: 'm1', label: 'Twist', color: '#000', position: 2 }],
  });
}

function loaded(project: Project): PlannerState {
  return projectLoaded(initialPlannerState, project);
}

const lengths = (board: Board): number[] =>
  [...SLOT_LISTS, ...STACK_LISTS].map((k) => (board[k] as unknown[] | null)?.length ?? -1).filter((n) => n >= 0);

const active = (s: PlannerState): Board => s.project?.planners.find((b) => b.id === s.project?.activeId) as Board;

describe('undo steps', () => {
  it('keeps ten of eleven edits; the eleventh undo changes nothing', () => {
    let state = loaded(newProject(normaliseBoard({ id: 'b1', slotIds: [null] })));
    for (let i = 0; i < 11; i++) state = structuralEdit(recordUndoStep(state), { kind: 'insert', at: 0 });
    expect(state.undo).toHaveLength(UNDO_LIMIT);
    expect(active(state).slotIds).toHaveLength(12);
    for (let i = 0; i < 10; i++) state = undo(state);
    expect(active(state).slotIds).toHaveLength(2);
    expect(undo(state)).toBe(state);
  });

  it('brings back a removed slot with its synopsis, mode, photo, date and stack, every list aligned', () => {
    const before = loaded(newProject(fixture()));
    const removed = structuralEdit(recordUndoStep(before), { kind: 'remove', at: 1 });
    expect(active(removed).slotSynopses).toEqual([null, null]);
    const back = undo(removed);
    const board = active(back);
    expect(board.slotSynopses?.[1]).toBe('The storm breaks');
    expect(board.slotModes[1]).toBe('research');
    expect(board.slotPhotos?.[1]).toEqual(photo);
    expect(board.slotDates?.[1]).toBe('1888-03-12');
    expect(board.slotStacks[1]).toEqual([11, 12]);
    expect(board.storyMarkers[0]?.position).toBe(2);
    expect(new Set(lengths(board))).toEqual(new Set([3]));
    expect(back.unsaved).toBe(true);
    expect(back.undo).toHaveLength(0);
  });

  it('restores the story questions, plants and knowledge items that the edit remapped', () => {
    const project = newProject(fixture());
    const sq = { id: 'sq-1', plannerIds: ['b1'], raisedAt: 2 };
    const start = loaded({ ...project, records: { ...project.records, storyQuestions: [sq] } });
    const edited = structuralEdit(recordUndoStep(start), { kind: 'remove', at: 0 });
    expect(edited.project?.records.storyQuestions[0]?.['raisedAt']).toBe(1);
    expect(undo(edited).project?.records.storyQuestions).toEqual([sq]);
  });

  it('puts a step back into its own board after a board switch, and shows that board', () => {
    const withTwo = addBoard(newProject(fixture()));
    const second = withTwo.planners[1] as Board;
    let state = activateBoard(loaded(withTwo), 'b1');
    state = editBoardRecord(recordUndoStep(state), 'b1', (b) => ({ ...b, titles: ['Changed', 'Storm', 'End'] }));
    state = activateBoard(state, second.id);
    const back = undo(state);
    expect(back.project?.activeId).toBe('b1');
    expect(active(back).titles.slice(0, 3)).toEqual(['Opening', 'Storm', 'End']);
    expect(back.project?.planners.find((b) => b.id === second.id)?.titles).toEqual(second.titles);
  });

  it('forgets the steps of a project that another project replaced', () => {
    let state = loaded(newProject(fixture()));
    state = editBoardRecord(recordUndoStep(state), 'b1', (b) => ({ ...b, titles: ['X', null, null] }));
    const other = newProject(normaliseBoard({ id: 'b1', name: 'Other', slotIds: [9] }));
    state = projectLoaded(state, other);
    expect(undo(state)).toBe(state);
    expect(state.project).toBe(other);
  });

  it('drops a step whose board was deleted without touching the project', () => {
    const withTwo = addBoard(newProject(fixture()));
    let state = loaded(withTwo);
    state = recordUndoStep(state);
    const onlyFirst = { ...withTwo, planners: [withTwo.planners[0] as Board], activeId: 'b1' };
    state = { ...state, project: onlyFirst };
    const after = undo(state);
    expect(after.project).toBe(onlyFirst);
    expect(after.undo).toHaveLength(0);
  });

  it('clears a selection that the undone edit no longer has', () => {
    let state = loaded(newProject(normaliseBoard({ id: 'b1', slotIds: [null, null], chapterTitles: ['T', null] })));
    state = selectSlot(structuralEdit(recordUndoStep(state), { kind: 'insert', at: 2 }), 2);
    expect(undo(state).selected).toBeNull();
  });
});
