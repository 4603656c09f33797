// The history feature's view: the active board's revision history, the
// snapshot list and which panel is open. The undo steps are the core store's
// (the edit entry point records them).
import { viewKey, viewOf, withView } from '../store/views';
import type { PlannerState } from '../store/plannerStore';
import type { HistoryEntry } from './revisions';
import type { SnapshotEntry } from './snapshots';

export type HistoryPanel = 'history' | 'snapshots';

export interface HistoryView {
  /** The revision history of one board, oldest first; null until it has been read. */
  revisions: { projectId: string; boardId: string; entries: readonly HistoryEntry[] } | null;
  /** The open project's arc snapshots, newest first. */
  snapshots: readonly SnapshotEntry[];
  panel: HistoryPanel | null;
  /** A message the open panel shows (a refused restore, a failed capture). */
  message: string | null;
}

export const initialHistoryView: HistoryView = {
  revisions: null,
  snapshots: [],
  panel: null,
  message: null,
};

/**
 * Installed by the history feature. When another project takes the open one's
 * place its revisions are forgotten, so the recorder reads them again.
 */
export const HISTORY_VIEW = viewKey<HistoryView>('history', initialHistoryView, (view) =>
  view.revisions === null ? view : { ...view, revisions: null },
);

export const historyView = (state: PlannerState): HistoryView => viewOf(state, HISTORY_VIEW);

/** The state with the history view changed by `patch`; the same state when nothing changed. */
export function setHistoryView(state: PlannerState, patch: Partial<HistoryView>): PlannerState {
  const view = historyView(state);
  const changed = (Object.keys(patch) as (keyof HistoryView)[]).some((k) => !Object.is(view[k], patch[k]));
  return changed ? withView(state, HISTORY_VIEW, { ...view, ...patch }) : state;
}
