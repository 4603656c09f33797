// The question list's operations as updates of the planner state. Every one
// goes through the edit entry point: an undo step and the unsaved flag.
import { activeBoard } from '../model/project';
import type { ArcRecord } from '../model/types';
import { edit, editMovingViews } from '../store/edit';
import type { PlannerState } from '../store/plannerStore';
import { appendElement, buildStep, cycleStatus, mergeChanges, removeElement, toggleEnd, toggleStackStart, toggleStep, updateElement } from '../arcs/elements';
import type { ArcRole } from '../arcs/kinds';
import { KIND, newQuestion, type NewQuestion, type Origin } from './model';

export function addQuestion(state: PlannerState, origin: Origin, input: Omit<NewQuestion, 'boardId'> = {}): { state: PlannerState; id: string | null } {
  if (!state.project) return { state, id: null };
  const q = newQuestion(origin, { ...input, boardId: activeBoard(state.project).id });
  return { state: edit(state, (p) => appendElement(p, KIND, q)), id: q.id };
}

const change = (state: PlannerState, id: string, f: (q: ArcRecord) => ArcRecord): PlannerState => edit(state, (p) => updateElement(p, KIND, id, f));

export const updateQuestion = (state: PlannerState, id: string, changes: Partial<ArcRecord>): PlannerState => change(state, id, (q) => mergeChanges(KIND, q, changes));
export const removeQuestion = (state: PlannerState, id: string): PlannerState => edit(state, (p) => removeElement(p, KIND, id));
export const toggleRaised = (state: PlannerState, id: string, s: number): PlannerState => change(state, id, (q) => toggleEnd(KIND, q, 'start', s));
export const toggleAnswered = (state: PlannerState, id: string, s: number): PlannerState => change(state, id, (q) => toggleEnd(KIND, q, 'close', s));
export const toggleRaisedAtEntry = (state: PlannerState, id: string, s: number, j: number): PlannerState => change(state, id, (q) => toggleStackStart(KIND, q, s, j));
export const toggleStage = (state: PlannerState, id: string, s: number): PlannerState => change(state, id, (q) => toggleStep(KIND, q, s));
export const cycleQuestionStatus = (state: PlannerState, id: string): PlannerState => change(state, id, (q) => cycleStatus(KIND, q));

/** "+ scene": a placeholder scene on the board on screen, linked in `role`. Nothing happens for a question placed on other boards only. */
export function buildQuestionStep(state: PlannerState, id: string, role: ArcRole): PlannerState {
  if (!state.project) return state;
  const boardId = activeBoard(state.project).id;
  return editMovingViews(state, boardId, (p) => buildStep(p, boardId, KIND, id, role));
}
