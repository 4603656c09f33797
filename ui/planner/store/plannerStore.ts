import { createStore, type Store } from '../../frame/store';
import { activeBoard, applyEdit, replaceBoard } from '../model/project';
import type { Remap, StructuralEdit } from '../model/edits';
import type { Board, Project } from '../model/types';
import { padToShown } from '../model/board';
import { completeChapterColours } from '../model/labels';
import type { UndoStep } from './undo';
import { installView, viewsAfterProjectReplaced, viewsAfterRemap, viewsAfterStructuralEdit, withoutView, type ViewKey, type Views } from './views';

export interface OpenedDocument {
  /** The file name shown to the writer. */
  name: string;
  path: string;
}

export interface PlannerState {
  /** The open project, or null on the no-project screen. */
  project: Project | null;
  /** The selected slot of the active board. */
  selected: number | null;
  /** The working copy or the card descriptors are still being read. */
  loading: boolean;
  /** The store is full: the red notice is shown. */
  storageFull: boolean;
  /** A file of the data folder that could not be written, until the writer closes the notice. */
  writeFailure: string | null;
  /** Bumped when card descriptors arrive, so cards showing ids render again. */
  descriptorsVersion: number;
  /** Changes not yet written to the project file. */
  unsaved: boolean;
  /** A short message shown inline on the page. */
  notice: string | null;
  /** The last document the system asked us to open. */
  openedDocument: OpenedDocument | null;
  /** The steps undo takes back, oldest first (at most ten), for the run of the planner screen. */
  undo: readonly UndoStep[];
  /** The installed features' view state (store/views.ts). */
  views: Views;
}

/**
 * A rule the project keeps after every change (a load, an undo, any feature's
 * edit), applied inside the change itself: listeners only ever see the project
 * with its rules kept, and no rule edits a second time.
 */
export type Repair = (state: PlannerState) => PlannerState;

export interface PlannerStore extends Store<PlannerState> {
  /** Puts a feature's view in place (its initial value); returns the function that drops it. */
  addView(key: ViewKey<unknown>): () => void;
  /** Adds a rule; returns the function that removes it. */
  addRepair(repair: Repair): () => void;
  /**
   * Puts stored or opened data in place exactly as it was stored, rules not yet
   * kept; `repairNow` then keeps them as a change of its own, so what they add
   * is written back like any change.
   */
  putInPlace(change: (state: PlannerState) => PlannerState): void;
  repairNow(): void;
  /**
   * Adds a writer of pending text (an open editor's prose not yet in the
   * project), run before any other change so that no edit, board switch or
   * load can overtake typed words. Returns the function that removes it.
   */
  addFlush(flush: () => void): () => void;
  /** Runs every pending writer now (before a save reads the project). */
  flushPending(): void;
}

export const initialPlannerState: PlannerState = {
  project: null,
  selected: null,
  loading: false,
  storageFull: false,
  writeFailure: null,
  descriptorsVersion: 0,
  unsaved: false,
  notice: null,
  openedDocument: null,
  undo: [],
  views: {},
};

export function createPlannerStore(initial: PlannerState = initialPlannerState): PlannerStore {
  const store = createStore(initial);
  const repairs = new Set<Repair>();
  const flushes = new Set<() => void>();
  let flushing = false;
  const flushPending = (): void => {
    if (flushing) return;
    flushing = true;
    try {
      for (const flush of flushes) flush();
    } finally {
      flushing = false;
    }
  };
  const repaired = (state: PlannerState): PlannerState => {
    let next = state;
    for (const repair of repairs) next = repair(next);
    return next;
  };
  return {
    getState: store.getState,
    subscribe: store.subscribe,
    update(change) {
      flushPending();
      store.update((state) => {
        const next = change(state);
        return next.project === state.project || next.project === null ? next : repaired(next);
      });
    },
    putInPlace: store.update,
    repairNow() {
      store.update((state) => (state.project ? repaired(state) : state));
    },
    addView(key) {
      store.update((state) => installView(state, key));
      return () => store.update((state) => withoutView(state, key));
    },
    addRepair(repair) {
      repairs.add(repair);
      return () => void repairs.delete(repair);
    },
    addFlush(flush) {
      flushes.add(flush);
      return () => void flushes.delete(flush);
    },
    flushPending,
  };
}

/** The last component of a path, ignoring a trailing separator. */
export function fileNameOf(path: string): string {
  const parts = path.split('/').filter((part) => part !== '');
  return parts[parts.length - 1] ?? path;
}

// Each update returns the state it was given when nothing changes, so the store
// notifies (and React re-renders) only on a real change.

export function documentOpened(state: PlannerState, path: string): PlannerState {
  const name = fileNameOf(path);
  if (state.openedDocument?.path === path && state.openedDocument.name === name) return state;
  return { ...state, openedDocument: { name, path } };
}

export function setUnsaved(state: PlannerState, unsaved: boolean): PlannerState {
  return state.unsaved === unsaved ? state : { ...state, unsaved };
}

export function showNotice(state: PlannerState, notice: string): PlannerState {
  return state.notice === notice ? state : { ...state, notice };
}

export function clearNotice(state: PlannerState): PlannerState {
  return state.notice === null ? state : { ...state, notice: null };
}

/** Whether the window may close straight away; otherwise the writer must be asked first. */
export function mayCloseWithoutAsking(state: PlannerState): boolean {
  return !state.unsaved;
}

// The project. These are the parts the edit entry point (store/edit.ts) and undo
// are made of: features edit through the entry point, which records the undo
// step first. Each marks the project unsaved, and the working copy sees each
// change as a new value.

/** A project that was loaded, opened or created: nothing is unsaved about it yet. */
export function projectLoaded(state: PlannerState, project: Project | null): PlannerState {
  // The undo steps belonged to the old project: undoing one would write its lists into the new one.
  return { ...state, project, selected: null, loading: false, undo: [], views: viewsAfterProjectReplaced(state.views) };
}

/** Applies an edit of the open project; the project becomes unsaved when it changed. */
export function editProject(state: PlannerState, change: (project: Project) => Project): PlannerState {
  if (!state.project) return state;
  const project = change(state.project);
  if (project === state.project) return state;
  return { ...state, project, unsaved: true };
}

/** Replaces one board of the project whole. */
export function editBoardRecord(state: PlannerState, boardId: string, change: (board: Board) => Board): PlannerState {
  return editProject(state, (project) => {
    const board = project.planners.find((b) => b.id === boardId);
    return board ? replaceBoard(project, change(board)) : project;
  });
}

/** A structural edit of the active board, with every slot reference and the selection moved. */
export function structuralEdit(state: PlannerState, edit: StructuralEdit): PlannerState {
  if (!state.project) return state;
  const boardId = activeBoard(state.project).id;
  const result = applyEdit(state.project, boardId, edit, state.selected);
  if (result.project === state.project) return state;
  return { ...state, project: result.project, selected: result.selected, unsaved: true, views: viewsAfterStructuralEdit(state.views, boardId, edit) };
}

/**
 * The views moved with a structural edit that a change of the project made
 * inside itself (an insert among other changes): the caller names the edit.
 */
export function viewsFollowEdit(state: PlannerState, boardId: string, edit: StructuralEdit): PlannerState {
  const views = viewsAfterStructuralEdit(state.views, boardId, edit);
  return views === state.views ? state : { ...state, views };
}

/** The views moved by the remaps of a change made of several structural steps, in order. */
export function viewsFollowRemaps(state: PlannerState, boardId: string, remaps: readonly Remap[]): PlannerState {
  const views = remaps.reduce((v, remap) => viewsAfterRemap(v, boardId, () => remap), state.views);
  return views === state.views ? state : { ...state, views };
}

export function selectSlot(state: PlannerState, selected: number | null): PlannerState {
  return state.selected === selected ? state : { ...state, selected };
}

/** Switches the board on screen (not an edit of the project's content, but persisted). */
export function activateBoard(state: PlannerState, boardId: string): PlannerState {
  const project = state.project;
  if (!project || project.activeId === boardId || !project.planners.some((b) => b.id === boardId)) return state;
  const board = project.planners.find((b) => b.id === boardId) as Board;
  const shown = padToShown(board);
  const colours = completeChapterColours(shown.chapterOrder, shown.slotChapterTags, shown.chapterColorMap);
  const ready = colours === shown.chapterColorMap ? shown : { ...shown, chapterColorMap: colours };
  const planners = ready === board ? project.planners : replaceBoard(project, ready).planners;
  return { ...state, project: { ...project, planners, activeId: boardId }, selected: null };
}

export function setLoading(state: PlannerState, loading: boolean): PlannerState {
  return state.loading === loading ? state : { ...state, loading };
}

export function setStorageFull(state: PlannerState, storageFull: boolean): PlannerState {
  return state.storageFull === storageFull ? state : { ...state, storageFull };
}

export function setWriteFailure(state: PlannerState, file: string | null): PlannerState {
  return state.writeFailure === file ? state : { ...state, writeFailure: file };
}

export function descriptorsArrived(state: PlannerState): PlannerState {
  return { ...state, descriptorsVersion: state.descriptorsVersion + 1 };
}
