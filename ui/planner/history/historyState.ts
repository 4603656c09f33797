// The part of the planner store that the four ways back in time keep: the undo
// steps, the active board's revision history, the snapshot list and which panel
// is open. Kept free of imports from the store so the store can include it.
import type { UndoStep } from './undo';
import type { HistoryEntry } from './revisions';
import type { SnapshotEntry } from './snapshots';

export type HistoryPanel = 'history' | 'snapshots';

export interface HistoryState {
  /** Oldest first, at most ten. */
  undo: readonly UndoStep[];
  /** The revision history of one board, oldest first; null until it has been read. */
  revisions: { projectId: string; boardId: string; entries: readonly HistoryEntry[] } | null;
  /** The open project's arc snapshots, newest first. */
  snapshots: readonly SnapshotEntry[];
  panel: HistoryPanel | null;
  /** A message the open panel shows (a refused restore, a failed capture). */
  message: string | null;
}

export const initialHistoryState: HistoryState = {
  undo: [],
  revisions: null,
  snapshots: [],
  panel: null,
  message: null,
};

/**
 * Another project took the open one's place. Its undo steps belonged to the
 * old project: undoing one would write that project's lists into the new one.
 */
export function projectReplaced(history: HistoryState): HistoryState {
  return history.undo.length === 0 && history.revisions === null ? history : { ...history, undo: [], revisions: null };
}
