// The plant list's operations as updates of the planner state. Every one goes
// through the edit entry point: an undo step and the unsaved flag.
import { activeBoard } from '../model/project';
import type { ArcRecord } from '../model/types';
import { edit, editMovingViews } from '../store/edit';
import type { PlannerState } from '../store/plannerStore';
import { appendElement, buildStep, mergeChanges, removeElement, toggleEnd, toggleStackStart, toggleStep, updateElement } from '../arcs/elements';
import type { ArcRole } from '../arcs/kinds';
import { KIND, newPlant, photoPlantInput, type NewPlant, type Origin, type PhotoPlant } from './model';

export function addPlant(state: PlannerState, origin: Origin, input: Omit<NewPlant, 'boardId'> = {}): { state: PlannerState; id: string | null } {
  if (!state.project) return { state, id: null };
  const p = newPlant(origin, { ...input, boardId: activeBoard(state.project).id });
  return { state: edit(state, (project) => appendElement(project, KIND, p)), id: p.id };
}

/** A photo card typed "Object" or "Symbol" and named plants in its slot; anything else changes nothing. */
export function plantFromPhoto(state: PlannerState, photo: PhotoPlant): { state: PlannerState; id: string | null } {
  if (!state.project) return { state, id: null };
  const input = photoPlantInput(activeBoard(state.project), photo);
  return input ? addPlant(state, 'photo-card', input) : { state, id: null };
}

const change = (state: PlannerState, id: string, f: (p: ArcRecord) => ArcRecord): PlannerState => edit(state, (project) => updateElement(project, KIND, id, f));

export const updatePlant = (state: PlannerState, id: string, changes: Partial<ArcRecord>): PlannerState => change(state, id, (p) => mergeChanges(KIND, p, changes));
/** "Remove": no question asked; the undo step brings it back. */
export const removePlant = (state: PlannerState, id: string): PlannerState => edit(state, (project) => removeElement(project, KIND, id));
export const togglePlanted = (state: PlannerState, id: string, s: number): PlannerState => change(state, id, (p) => toggleEnd(KIND, p, 'start', s));
export const togglePaidOff = (state: PlannerState, id: string, s: number): PlannerState => change(state, id, (p) => toggleEnd(KIND, p, 'close', s));
export const togglePlantedAtEntry = (state: PlannerState, id: string, s: number, j: number): PlannerState => change(state, id, (p) => toggleStackStart(KIND, p, s, j));
export const toggleAppearance = (state: PlannerState, id: string, s: number): PlannerState => change(state, id, (p) => toggleStep(KIND, p, s));

export function buildPlantStep(state: PlannerState, id: string, role: ArcRole): PlannerState {
  if (!state.project) return state;
  const boardId = activeBoard(state.project).id;
  return editMovingViews(state, boardId, (p) => buildStep(p, boardId, KIND, id, role));
}
