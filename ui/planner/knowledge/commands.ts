// The knowledge list's operations as updates of the planner state. Every one
// goes through the edit entry point: an undo step and the unsaved flag.
import { activeBoard } from '../model/project';
import type { ArcRecord } from '../model/types';
import { edit, editMovingViews } from '../store/edit';
import type { PlannerState } from '../store/plannerStore';
import { appendElement, buildStep, mergeChanges, removeElement, toggleStep, updateElement } from '../arcs/elements';
import type { ArcRole } from '../arcs/kinds';
import { KIND, newKnowledge, type Origin } from './model';

export function addKnowledge(state: PlannerState, origin: Origin, input: { name?: string; type?: string; slot?: number | null; stack?: number | null } = {}): { state: PlannerState; id: string | null } {
  if (!state.project) return { state, id: null };
  if (origin === 'selection' && (input.name ?? '').trim() === '') return { state, id: null };
  const k = newKnowledge(origin, { ...input, boardId: activeBoard(state.project).id });
  return { state: edit(state, (p) => appendElement(p, KIND, k)), id: k.id };
}

const change = (state: PlannerState, id: string, f: (k: ArcRecord) => ArcRecord): PlannerState => edit(state, (p) => updateElement(p, KIND, id, f));

export const updateKnowledge = (state: PlannerState, id: string, changes: Partial<ArcRecord>): PlannerState => change(state, id, (k) => mergeChanges(KIND, k, changes));
/** "Remove": no question asked; the undo step brings it back. */
export const removeKnowledge = (state: PlannerState, id: string): PlannerState => edit(state, (p) => removeElement(p, KIND, id));
/** Removes the step when present, else adds it; steps stay sorted. */
export const toggleKnowledgeStep = (state: PlannerState, id: string, s: number): PlannerState => change(state, id, (k) => toggleStep(KIND, k, s));

export function buildKnowledgeStep(state: PlannerState, id: string, role: ArcRole): PlannerState {
  if (!state.project) return state;
  const boardId = activeBoard(state.project).id;
  return editMovingViews(state, boardId, (p) => buildStep(p, boardId, KIND, id, role));
}
