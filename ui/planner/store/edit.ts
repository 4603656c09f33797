// The one way to change the open project. Every edit of the writer's (a board
// field, a structural edit, a project-level record such as story questions,
// plants or characters) goes through `edit`, `editBoard` or `editStructure`:
// each records the undo step and marks the project unsaved unless the caller
// says otherwise, so no edit can forget either. The store's repairs (the
// empty-cell rule) then run inside the same change.
import type { StructuralEdit } from '../model/edits';
import type { Board, Project } from '../model/types';
import { recordProjectUndoStep, recordUndoStep } from './undo';
import { editBoardRecord, editProject, structuralEdit, viewsFollowEdit, type PlannerState } from './plannerStore';

export interface EditOptions {
  /**
   * What one undo brings back: 'board' (the default) the active board's lists
   * and the arc records; 'project' the whole project, for edits that reach
   * beyond the active board; 'none' for edits that are not undo steps.
   */
  undo?: 'board' | 'project' | 'none';
  /** False for bookkeeping that is not the writer's change: the unsaved flag stays as it was. */
  unsaved?: boolean;
}

function recorded(state: PlannerState, options: EditOptions): PlannerState {
  const undo = options.undo ?? 'board';
  return undo === 'board' ? recordUndoStep(state) : undo === 'project' ? recordProjectUndoStep(state) : state;
}

function finish(before: PlannerState, after: PlannerState, options: EditOptions): PlannerState {
  if (after.project === before.project) return before;
  return options.unsaved === false ? { ...after, unsaved: before.unsaved } : after;
}

/** Changes the open project; nothing happens (no step, no flag) when the change returns the project as it was. */
export function edit(state: PlannerState, change: (project: Project) => Project, options: EditOptions = {}): PlannerState {
  if (!state.project) return state;
  const next = change(state.project);
  if (next === state.project) return state;
  return finish(state, editProject(recorded(state, options), () => next), options);
}

/** Changes one board of the project, by id. */
export function editBoard(state: PlannerState, boardId: string, change: (board: Board) => Board, options: EditOptions = {}): PlannerState {
  const board = state.project?.planners.find((b) => b.id === boardId);
  if (!board) return state;
  const next = change(board);
  if (next === board) return state;
  return finish(state, editBoardRecord(recorded(state, options), boardId, () => next), options);
}

/** A structural edit of the active board, every slot reference and the selection moved with it. */
export function editStructure(state: PlannerState, e: StructuralEdit, options: EditOptions = {}): PlannerState {
  const next = structuralEdit(recorded(state, options), e);
  return finish(state, next.project === state.project ? state : next, options);
}

/** What a change made, with the structural edits (inserts, clears) it made on the way, in order. */
export interface WithStructuralEdits {
  project: Project;
  edits: readonly StructuralEdit[];
}

/**
 * A change of the project that made structural edits of board `boardId` among
 * its other changes (a placeholder scene in a new or reused slot): recorded
 * like any edit, and every view's slot references follow each structural edit,
 * as they do for `editStructure`. Null from the change means nothing changed.
 */
export function editMovingViews(state: PlannerState, boardId: string, change: (project: Project) => WithStructuralEdits | null, options: EditOptions = {}): PlannerState {
  let edits: readonly StructuralEdit[] = [];
  const next = edit(
    state,
    (project) => {
      const made = change(project);
      edits = made?.edits ?? [];
      return made?.project ?? project;
    },
    options,
  );
  return next === state ? state : edits.reduce((s, e) => viewsFollowEdit(s, boardId, e), next);
}
