// What a feature shows beside the project and does not save with it: how the
// board is drawn, which history panel is open. Each feature owns its view state
// under a key of its own, installed into the store by the feature; the store
// keeps every view opaque, so it names no feature, and one change can still move
// the project and a view together (a structural edit moves the board's expanded
// stacks with their slots) without a listener seeing one without the other.
import { remapFor, type Remap, type StructuralEdit } from '../model/edits';

export interface ViewKey<T> {
  /** The feature's id; two views may not share one. */
  readonly id: string;
  readonly initial: T;
  /** What is left of the view when another project takes the open one's place (unchanged when absent). */
  projectReplaced?(view: T): T;
  /** The view with its slot references moved by a structural edit of board `boardId` (unchanged when absent). */
  structuralEdit?(view: T, boardId: string, remap: Remap): T;
}

/** How a view follows the project: another project in place, a structural edit of a board. */
export interface ViewFollows<T> {
  projectReplaced?(view: T): T;
  structuralEdit?(view: T, boardId: string, remap: Remap): T;
}

interface ViewEntry {
  key: ViewKey<unknown>;
  value: unknown;
}

/** The installed features' views, by feature id. */
export type Views = Readonly<Record<string, ViewEntry>>;

export function viewKey<T>(id: string, initial: T, follows: ViewFollows<T> | ((view: T) => T) = {}): ViewKey<T> {
  return typeof follows === 'function' ? { id, initial, projectReplaced: follows } : { id, initial, ...follows };
}

interface WithViews {
  views: Views;
}

/** The feature's view; its initial value until the feature first changes it. */
export function viewOf<T>(state: WithViews, key: ViewKey<T>): T {
  const entry = state.views[key.id];
  return entry ? (entry.value as T) : key.initial;
}

/** The state with the feature's view replaced; the same state when nothing changed. */
export function withView<S extends WithViews, T>(state: S, key: ViewKey<T>, value: T): S {
  const entry = state.views[key.id];
  if (entry && entry.key !== key) throw new Error(`Two views are named "${key.id}".`);
  if (entry ? entry.value === value : value === key.initial) return state;
  return { ...state, views: { ...state.views, [key.id]: { key, value } } };
}

/** The feature's view in its initial state, unless it is already there. */
export function installView<S extends WithViews>(state: S, key: ViewKey<unknown>): S {
  const entry = state.views[key.id];
  if (entry && entry.key !== key) throw new Error(`Two views are named "${key.id}".`);
  return entry ? state : { ...state, views: { ...state.views, [key.id]: { key, value: key.initial } } };
}

/** The view of a feature that is no longer installed is dropped. */
export function withoutView<S extends WithViews>(state: S, key: ViewKey<unknown>): S {
  if (state.views[key.id]?.key !== key) return state;
  const { [key.id]: _dropped, ...rest } = state.views;
  return { ...state, views: rest };
}

/** Every view as it is once another project has replaced the open one. */
export function viewsAfterProjectReplaced(views: Views): Views {
  let next: Record<string, ViewEntry> | null = null;
  for (const [id, entry] of Object.entries(views)) {
    const value = entry.key.projectReplaced ? entry.key.projectReplaced(entry.value) : entry.value;
    if (value === entry.value) continue;
    next ??= { ...views };
    next[id] = { key: entry.key, value };
  }
  return next ?? views;
}

/** Every view with its slot references moved by one structural edit of board `boardId`. */
export function viewsAfterStructuralEdit(views: Views, boardId: string, edit: StructuralEdit): Views {
  return viewsAfterRemap(views, boardId, () => remapFor(edit));
}

/** Every view with its slot references moved as `remap` says (made only when a view follows edits). */
export function viewsAfterRemap(views: Views, boardId: string, remapOf: () => Remap): Views {
  let next: Record<string, ViewEntry> | null = null;
  let remap: Remap | null = null;
  for (const [id, entry] of Object.entries(views)) {
    if (!entry.key.structuralEdit) continue;
    remap ??= remapOf();
    const value = entry.key.structuralEdit(entry.value, boardId, remap);
    if (value === entry.value) continue;
    next ??= { ...views };
    next[id] = { key: entry.key, value };
  }
  return next ?? views;
}
