/**
 * Undo: up to ten steps of the active board, for the run of the planner screen.
 *
 *   recordUndoStep(state: PlannerState): PlannerState
 *
 * The one way to make an edit undoable. Call it immediately before every
 * structural edit, every board operation (drops, clears, "Start fresh", title
 * casing) and every bulk edit that changes scene data, in the same update:
 *
 *   store.update((s) => structuralEdit(recordUndoStep(s), edit));
 *
 * It captures the active board's per-slot and per-stack lists, sticky notes,
 * story markers and chapter orders, and the project's story questions, plants
 * and knowledge items; the eleventh step pushes out the oldest. Records are
 * immutable, so a step keeps references, not copies. With no project open it
 * returns the state unchanged.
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
import { activateBoard, editProject, type PlannerState } from '../store/plannerStore';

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
] as const satisfies readonly (keyof Board)[];

export type UndoBoardField = (typeof UNDO_BOARD_FIELDS)[number];

export interface UndoStep {
  boardId: string;
  board: Pick<Board, UndoBoardField>;
  storyQuestions: ArcRecord[];
  plantPayoffs: ArcRecord[];
  knowledgeItems: ArcRecord[];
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
  };
  const undo = [...state.history.undo, step].slice(-UNDO_LIMIT);
  return { ...state, history: { ...state.history, undo } };
}

/** An undo step that brings back the whole project, for edits that reach beyond the active board's lists. */
export function recordProjectUndoStep(state: PlannerState): PlannerState {
  const project = state.project;
  const recorded = recordUndoStep(state);
  if (!project || recorded === state) return state;
  const steps = recorded.history.undo;
  const last = steps[steps.length - 1] as UndoStep;
  return { ...recorded, history: { ...recorded.history, undo: [...steps.slice(0, -1), { ...last, project }] } };
}

export function canUndo(state: PlannerState): boolean {
  return state.project !== null && state.history.undo.length > 0;
}

export function undo(state: PlannerState): PlannerState {
  const steps = state.history.undo;
  const step = steps[steps.length - 1];
  if (!step || !state.project) return state;
  const remaining = { ...state, history: { ...state.history, undo: steps.slice(0, -1) } };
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
      },
    };
  });
  if (next.project && next.project.activeId !== board.id) next = activateBoard(next, board.id);
  const slots = restored.slotIds.length;
  if (next.selected !== null && next.selected >= slots) next = { ...next, selected: null };
  return next;
}

const TEXT_INPUT_TYPES = new Set(['', 'text', 'search', 'email', 'url', 'tel', 'password', 'number', 'date', 'datetime-local', 'month', 'time', 'week']);

/** Whether a key press there belongs to the text being typed rather than to the board. */
export function isTextEditingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable || target.closest('[contenteditable]:not([contenteditable="false"])')) return true;
  if (target instanceof HTMLTextAreaElement) return true;
  if (target instanceof HTMLInputElement) return TEXT_INPUT_TYPES.has(target.type.toLowerCase());
  return false;
}

/** Ctrl+Z (Cmd+Z on a Mac) without Shift, outside text: the board's undo. */
export function isUndoKey(event: KeyboardEvent): boolean {
  return (event.ctrlKey || event.metaKey) && !event.shiftKey && !event.altKey && event.key.toLowerCase() === 'z';
}

/** Listens for the undo key on the window; returns the function that stops listening. */
export function installUndoKey(store: { update(change: (state: PlannerState) => PlannerState): void; getState(): PlannerState }, target: Window = window): () => void {
  const onKeyDown = (event: KeyboardEvent): void => {
    if (!isUndoKey(event) || isTextEditingTarget(event.target)) return;
    // The key is the board's even when there is nothing left to undo.
    event.preventDefault();
    if (canUndo(store.getState())) store.update(undo);
  };
  target.addEventListener('keydown', onKeyDown);
  return () => target.removeEventListener('keydown', onKeyDown);
}
