/**
 * Undo: up to ten steps of the active board, for the run of the planner screen.
 * Pure updates of the planner state, kept in the core store because the one
 * edit entry point records them; the key that runs `undo` is an action of the
 * history feature, and steps are recorded by the one edit entry point
 * (store/edit.ts), never by hand.
 *
 *   recordUndoStep(state: PlannerState): PlannerState
 *
 * Captures the active board's per-slot and per-stack lists, sticky notes,
 * story markers, act markers and chapter orders, the project's story questions, plants and
 * knowledge items, and the saved track order (the order is keyed by the track
 * names the lists hold, so the two come back together); the eleventh step
 * pushes out the oldest. Records are immutable, so a step keeps references,
 * not copies. With no project open it returns the state unchanged.
 *
 *   undo(state: PlannerState): PlannerState
 *
 * Takes the newest step back: every captured value returns at once, as one
 * edit (so the working copy saves it like any other). A step belongs to its
 * board: when another board is active, the step's own board gets the values
 * and is shown; a board that no longer exists drops the step.
 */
import { activeBoard, replaceBoard } from '../model/project';
import { SLOT_LISTS, STACK_LISTS, type ArcRecord, type Board, type Project } from '../model/types';
import { activateBoard, editProject, type PlannerState } from './plannerStore';

export const UNDO_LIMIT = 10;

export const UNDO_BOARD_FIELDS = [
  ...SLOT_LISTS,
  ...STACK_LISTS,
  'stickyNotes',
  'chapterSlotOrder',
  'chapterBeatOrder',
  'chapterOrder',
  'chapterColorMap',
  'storyMarkers',
  // Acts: a dragged marker is an undo step, and an insert or a removal moves the markers with the slots.
  'actMarkers',
  'actLabels',
] as const satisfies readonly (keyof Board)[];

export type UndoBoardField = (typeof UNDO_BOARD_FIELDS)[number];

export interface UndoStep {
  boardId: string;
  board: Pick<Board, UndoBoardField>;
  storyQuestions: ArcRecord[];
  plantPayoffs: ArcRecord[];
  knowledgeItems: ArcRecord[];
  /** The saved track order, keyed by the names the board's labels had. */
  trackOrder: string[];
  /** Set by edits that replace more than one board's lists ("Start fresh", title casing): the whole project comes back. */
  project?: Project;
}

function captureBoard(board: Board): Pick<Board, UndoBoardField> {
  const captured: Record<string, unknown> = {};
  for (const key of UNDO_BOARD_FIELDS) captured[key] = board[key];
  return captured as Pick<Board, UndoBoardField>;
}

export function recordUndoStep(state: PlannerState): PlannerState {
  const project = state.project;
  if (!project) return state;
  const board = activeBoard(project);
  const step: UndoStep = {
    boardId: board.id,
    board: captureBoard(board),
    storyQuestions: project.records.storyQuestions,
    plantPayoffs: project.records.plantPayoffs,
    knowledgeItems: project.records.knowledgeItems,
    trackOrder: project.records.trackOrder,
  };
  return { ...state, undo: [...state.undo, step].slice(-UNDO_LIMIT) };
}

/** An undo step that brings back the whole project, for edits that reach beyond the active board's lists. */
export function recordProjectUndoStep(state: PlannerState): PlannerState {
  const project = state.project;
  const recorded = recordUndoStep(state);
  if (!project || recorded === state) return state;
  const steps = recorded.undo;
  const last = steps[steps.length - 1] as UndoStep;
  return { ...recorded, undo: [...steps.slice(0, -1), { ...last, project }] };
}

export function canUndo(state: PlannerState): boolean {
  return state.project !== null && state.undo.length > 0;
}

export function undo(state: PlannerState): PlannerState {
  const steps = state.undo;
  const step = steps[steps.length - 1];
  if (!step || !state.project) return state;
  const remaining = { ...state, undo: steps.slice(0, -1) };
  if (step.project) {
    const whole = step.project;
    return { ...editProject(remaining, () => whole), selected: null };
  }
  const board = state.project.planners.find((b) => b.id === step.boardId);
  if (!board) return remaining;

  const restored: Board = { ...board, ...step.board };
  let next = editProject(remaining, (project) => {
    const withBoard = replaceBoard(project, restored);
    return {
      ...withBoard,
      records: {
        ...withBoard.records,
        storyQuestions: step.storyQuestions,
        plantPayoffs: step.plantPayoffs,
        knowledgeItems: step.knowledgeItems,
        trackOrder: step.trackOrder,
      },
    };
  });
  if (next.project && next.project.activeId !== board.id) next = activateBoard(next, board.id);
  const slots = restored.slotIds.length;
  if (next.selected !== null && next.selected >= slots) next = { ...next, selected: null };
  return next;
}
