// Pure updates of the history panels and the revision restore.
import { activeBoard } from '../model/project';
import { editBoard } from '../store/edit';
import type { PlannerState } from '../store/plannerStore';
import { historyView, setHistoryView, type HistoryPanel } from './historyState';
import { restoreEntry } from './revisions';
import type { SnapshotEntry } from './snapshots';

/** The menu's command opens its panel, or closes it when it is already open. */
export function togglePanel(state: PlannerState, panel: HistoryPanel): PlannerState {
  return setHistoryView(state, { panel: historyView(state).panel === panel ? null : panel, message: null });
}

export function closePanel(state: PlannerState): PlannerState {
  return historyView(state).panel === null ? state : setHistoryView(state, { panel: null, message: null });
}

export function setPanelMessage(state: PlannerState, message: string | null): PlannerState {
  return setHistoryView(state, { message });
}

export function snapshotsListed(state: PlannerState, snapshots: readonly SnapshotEntry[]): PlannerState {
  return setHistoryView(state, { snapshots });
}

/**
 * Puts a revision back into the active board and closes the panel. The
 * restore is an edit like any other: it can be undone, it is saved, and it is
 * recorded in the history a moment later.
 */
export function restoreRevision(state: PlannerState, ts: number): PlannerState {
  const project = state.project;
  const revisions = historyView(state).revisions;
  if (!project || !revisions || revisions.boardId !== project.activeId) return state;
  const entry = revisions.entries.find((e) => e.ts === ts);
  if (!entry) return state;
  const board = activeBoard(project);
  const restored = editBoard(state, board.id, (b) => restoreEntry(b, entry));
  const slots = restored.project ? activeBoard(restored.project).slotIds.length : 0;
  // A selection past the restored board's slots would point at nothing.
  const selected = restored.selected !== null && restored.selected >= slots ? null : restored.selected;
  return closePanel(selected === restored.selected ? restored : { ...restored, selected });
}
