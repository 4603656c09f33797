import { createStore, type Store } from '../../frame/store';

export interface OpenedDocument {
  /** The file name shown to the writer. */
  name: string;
  path: string;
}

export interface PlannerState {
  /** The open project; the project model takes this slot over. */
  project: null;
  /** Changes not yet written to the project file. */
  unsaved: boolean;
  /** A short message shown inline on the page. */
  notice: string | null;
  /** The last document the system asked us to open. */
  openedDocument: OpenedDocument | null;
}

export type PlannerStore = Store<PlannerState>;

export const initialPlannerState: PlannerState = {
  project: null,
  unsaved: false,
  notice: null,
  openedDocument: null,
};

export function createPlannerStore(initial: PlannerState = initialPlannerState): PlannerStore {
  return createStore(initial);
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
