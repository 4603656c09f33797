// Edits of one arc element, the same for the three kinds. Each is a pure
// function of the project; the features run them through the edit entry point.
import type { StructuralEdit } from '../model/edits';
import type { ArcRecord, Project } from '../model/types';
import { namesOf, shownTitle, slotOf, stepsOf, typeOf, type ArcKind, type ArcRole } from './kinds';
import { createPlaceholderScene } from './placeholder';
import { placedOnBoard } from './visibility';

/** The project with element `id` of the kind's list changed; the same project when nothing changed. */
export function updateElement(project: Project, kind: ArcKind, id: string, change: (element: ArcRecord) => ArcRecord): Project {
  const list = project.records[kind.list];
  const index = list.findIndex((e) => e.id === id);
  if (index < 0) return project;
  const element = list[index] as ArcRecord;
  const next = change(element);
  if (next === element) return project;
  const out = list.slice();
  out[index] = next;
  return { ...project, records: { ...project.records, [kind.list]: out } };
}

export function appendElement(project: Project, kind: ArcKind, element: ArcRecord): Project {
  return { ...project, records: { ...project.records, [kind.list]: [...project.records[kind.list], element] } };
}

export function removeElement(project: Project, kind: ArcKind, id: string): Project {
  const list = project.records[kind.list];
  const out = list.filter((e) => e.id !== id);
  return out.length === list.length ? project : { ...project, records: { ...project.records, [kind.list]: out } };
}

/** Merges changes; a start changed here is a slot's own card, so its stack anchor goes. */
export function mergeChanges(kind: ArcKind, element: ArcRecord, changes: Partial<ArcRecord>): ArcRecord {
  const all: Partial<ArcRecord> = kind.startField in changes && !('stackIdx' in changes) ? { ...changes, stackIdx: null } : changes;
  if (Object.keys(all).every((k) => Object.is(element[k], all[k]))) return element;
  return { ...element, ...all } as ArcRecord;
}

/** Sets the start or close to slot `s`, or clears it when it already was `s` (the card pickers' toggle). */
export function toggleEnd(kind: ArcKind, element: ArcRecord, role: 'start' | 'close', s: number): ArcRecord {
  const field = role === 'start' ? kind.startField : kind.closeField;
  const value = element[field] === s && (role === 'close' || element['stackIdx'] == null) ? null : s;
  return mergeChanges(kind, element, { [field]: value });
}

/** The stack card's toggle: the start moves to stack entry `j` of slot `s`, or both are cleared. */
export function toggleStackStart(kind: ArcKind, element: ArcRecord, s: number, j: number): ArcRecord {
  const here = element[kind.startField] === s && element['stackIdx'] === j;
  return mergeChanges(kind, element, { [kind.startField]: here ? null : s, stackIdx: here ? null : j });
}

export function withStep(kind: ArcKind, steps: readonly number[], s: number): number[] {
  if (steps.includes(s)) return [...steps];
  const out = [...steps, s];
  return kind.sortedSteps ? out.sort((a, b) => a - b) : out;
}

export function toggleStep(kind: ArcKind, element: ArcRecord, s: number): ArcRecord {
  const steps = stepsOf(kind, element);
  const next = steps.includes(s) ? steps.filter((x) => x !== s) : withStep(kind, steps, s);
  return { ...element, [kind.stepsField]: next };
}

/** open → closed → dropped → open; an unknown status starts the cycle again. */
export function cycleStatus(kind: ArcKind, element: ArcRecord): ArcRecord {
  const at = kind.statuses.indexOf(element['status'] as string);
  return { ...element, status: kind.statuses[(at + 1) % kind.statuses.length] };
}

/** Whether "+ scene" may add a placeholder for this element on the board on screen. */
export const canBuildStep = (element: ArcRecord, boardId: string): boolean => placedOnBoard(element, boardId);

/**
 * "+ scene" / "Build a step": a new scene in the board's "Orphan Scenes" track,
 * linked to the element in `role`. Refused (null) for an element whose slot
 * indices belong to other boards.
 */
export function buildStep(project: Project, boardId: string, kind: ArcKind, id: string, role: ArcRole): { project: Project; edits: readonly StructuralEdit[] } | null {
  const element = project.records[kind.list].find((e) => e.id === id);
  if (!element || !canBuildStep(element, boardId)) return null;
  const title = shownTitle(kind, element);
  const names = namesOf(element);
  const made = createPlaceholderScene(project, boardId, {
    title: `${kind.roleWords[role]}: ${title}`,
    premise: typeof element['notes'] === 'string' ? element['notes'] : '',
    characters: element['charNames'] == null ? null : names,
    noteTag: kind.noteTag(title),
    color: typeOf(kind, element).color,
  });
  if (!made) return null;
  const { slot } = made;
  // The insertion may have moved the element's own references: link the moved record.
  const linked = updateElement(made.project, kind, id, (e) => {
    if (role === 'step') return { ...e, [kind.stepsField]: withStep(kind, stepsOf(kind, e), slot) };
    return mergeChanges(kind, e, { [role === 'start' ? kind.startField : kind.closeField]: slot });
  });
  // The room made for the scene, so views keyed by slot can follow it.
  return { project: linked, edits: made.edits };
}

/** The element's boards after the chip for `boardId` is flipped; never empty (no boards left means every board). */
export function toggleBoard(element: ArcRecord, boardId: string, allBoards: readonly string[]): string[] {
  const ids = element['plannerIds'];
  const current = Array.isArray(ids) && ids.length > 0 ? (ids as string[]) : [...allBoards];
  const next = current.includes(boardId) ? current.filter((b) => b !== boardId) : [...current, boardId];
  return next.length === 0 ? [...allBoards] : next;
}

/** Whether the element shows on board `boardId` (no list means every board). */
export function boardChipOn(element: ArcRecord, boardId: string): boolean {
  const ids = element['plannerIds'];
  return !Array.isArray(ids) || ids.length === 0 || ids.includes(boardId);
}

/** The element's character names with `name` added or taken away. */
export function toggleName(element: ArcRecord, name: string): string[] {
  const names = namesOf(element);
  return names.includes(name) ? names.filter((n) => n !== name) : [...names, name];
}

export { slotOf };

export interface EditorSlots {
  start: number | null;
  close: number | null;
  /** The steps in board order. */
  steps: number[];
  /** The slots the step picker leaves out. */
  used: Set<number>;
}

/** What an element's editor shows in its start, step and close rows, read through the kind's field names. */
export function editorSlots(kind: ArcKind, element: ArcRecord): EditorSlots {
  const start = slotOf(element[kind.startField]);
  const close = slotOf(element[kind.closeField]);
  const steps = [...stepsOf(kind, element)].sort((a, b) => a - b);
  const ends = kind.stepsMayRepeatEnds ? [] : [start, close].filter((s): s is number => s !== null);
  return { start, close, steps, used: new Set([...ends, ...steps]) };
}
