import { describe, expect, it } from 'vitest';
import { normaliseBoard } from '../model/board';
import { activeBoard, newProject } from '../model/project';
import type { ArcRecord } from '../model/types';
import { canUndo, undo } from './undo';
import { edit, editBoard, editStructure } from './edit';
import { initialPlannerState, projectLoaded, type PlannerState } from './plannerStore';

const loaded = (): PlannerState => projectLoaded(initialPlannerState, newProject(normaliseBoard({ id: 'b1', slotIds: [1, 2], titles: ['One', 'Two'] })));
const question = { id: 'q1', text: 'Who?' } as unknown as ArcRecord;

describe('the edit entry point', () => {
  it.each([
    ['a board field', (s: PlannerState) => editBoard(s, 'b1', (b) => ({ ...b, titles: ['Uno', 'Two'] }))],
    ['a structural edit', (s: PlannerState) => editStructure(s, { kind: 'insert', at: 1 })],
    ['a project-level record', (s: PlannerState) => edit(s, (p) => ({ ...p, records: { ...p.records, storyQuestions: [question] } }))],
  ])('%s records one undo step and marks the project unsaved; undo brings back the state before it', (_, change) => {
    const before = loaded();
    const after = change(before);
    expect(after.unsaved).toBe(true);
    expect(after.undo).toHaveLength(1);
    const undone = undo(after);
    expect(activeBoard(undone.project!)).toEqual(activeBoard(before.project!));
    expect(undone.project?.records).toEqual(before.project?.records);
  });

  it('does what the caller says otherwise, and nothing at all for a change that changes nothing', () => {
    const before = loaded();
    const quiet = editBoard(before, 'b1', (b) => ({ ...b, titles: ['Uno', 'Two'] }), { undo: 'none', unsaved: false });
    expect(quiet.unsaved).toBe(false);
    expect(canUndo(quiet)).toBe(false);
    expect(edit(before, (p) => p)).toBe(before);
    expect(editBoard(before, 'b1', (b) => b)).toBe(before);
    expect(editBoard(before, 'no-such-board', (b) => ({ ...b, name: 'x' }))).toBe(before);
    expect(edit(initialPlannerState, (p) => ({ ...p, activeId: 'x' }))).toBe(initialPlannerState);
  });
});
