// Keeps the active board's revision history: read when a board becomes active
// (moving a legacy store key into its file), and recorded 1.5 s after the last
// change of its arc, unless the arc is the one recorded last.
import { activeBoard } from '../model/project';
import type { Board, Project } from '../model/types';
import type { AppDataFiles } from '../store/appData';
import { boardKeys, files } from '../store/keys';
import { readJson, type KeyValueStore } from '../store/kv';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { historyView, setHistoryView } from './historyState';
import { appendEntry, HISTORY_DELAY_MS, historyData, isHistoryChange, parseHistory, type HistoryEntry } from './revisions';

export interface HistoryPorts {
  store: KeyValueStore;
  files: AppDataFiles;
}

/** The board's history: its file, else the legacy key, which then moves into the file. */
export async function readBoardHistory(ports: HistoryPorts, projectId: string, boardId: string): Promise<HistoryEntry[]> {
  const name = files.history(projectId, boardId);
  if (!name) return [];
  const fromFile = await ports.files.read(name);
  if (fromFile !== undefined) return parseHistory(fromFile);
  const legacyKey = boardKeys.legacyHistory(projectId, boardId);
  const legacy = parseHistory(readJson(ports.store, legacyKey));
  if (legacy.length > 0) await ports.files.write(name, JSON.stringify(legacy));
  ports.store.remove(legacyKey);
  return legacy;
}

export interface RecorderOptions {
  now?: () => number;
}

interface Watched {
  projectId: string;
  boardId: string;
}

/** Starts recording; returns the function that stops it. */
export function startRevisionRecorder(store: PlannerStore, ports: HistoryPorts, options: RecorderOptions = {}): () => void {
  const now = options.now ?? Date.now;
  let watched: Watched | null = null;
  let reading: Watched | null = null;
  let lastBoard: Board | null = null;
  let lastJson: string | null = null;
  let timer: ReturnType<typeof setTimeout> | null = null;
  let writes: Promise<unknown> = Promise.resolve();

  const cancel = (): void => {
    if (timer) clearTimeout(timer);
    timer = null;
  };

  const setEntries = (target: Watched, entries: readonly HistoryEntry[]): void => {
    store.update((state) => {
      const project = state.project;
      if (!project || project.projectId !== target.projectId || project.activeId !== target.boardId) return state;
      return setHistoryView(state, { revisions: { ...target, entries } });
    });
  };

  const boardBecameActive = (project: Project): void => {
    cancel();
    const target = { projectId: project.projectId, boardId: project.activeId };
    watched = target;
    reading = target;
    lastJson = null;
    void readBoardHistory(ports, target.projectId, target.boardId).then((entries) => {
      if (reading === target) reading = null;
      if (watched === target) setEntries(target, entries);
    });
  };

  const record = (): void => {
    timer = null;
    const state = store.getState();
    const project = state.project;
    const target = watched;
    if (!project || !target || project.activeId !== target.boardId) return;
    if (reading !== null) {
      // Appending before the stored entries arrive would write over them.
      timer = setTimeout(record, HISTORY_DELAY_MS);
      return;
    }
    const data = historyData(activeBoard(project));
    const json = JSON.stringify(data);
    if (json === lastJson) return;
    lastJson = json;
    const current = historyView(state).revisions;
    const entries = current && current.boardId === target.boardId ? current.entries : [];
    const next = appendEntry(entries, data, now());
    setEntries(target, next);
    const name = files.history(target.projectId, target.boardId);
    if (name) writes = Promise.all([writes, ports.files.write(name, JSON.stringify(next))]);
  };

  const onChange = (): void => {
    const state: PlannerState = store.getState();
    const project = state.project;
    if (!project) {
      cancel();
      watched = null;
      lastBoard = null;
      return;
    }
    const board = activeBoard(project);
    if (watched && watched.boardId === project.activeId && watched.projectId !== project.projectId && lastBoard !== null) {
      // The first board changed: the same board's history now lives under the new project id.
      watched = { projectId: project.projectId, boardId: project.activeId };
      const moved = historyView(state).revisions;
      if (moved && moved.boardId === watched.boardId) setEntries(watched, moved.entries);
    } else if (
      !watched ||
      watched.projectId !== project.projectId ||
      watched.boardId !== project.activeId ||
      // A project that replaced the open one forgets its history; read it again.
      (historyView(state).revisions === null && reading === null)
    ) {
      boardBecameActive(project);
      lastBoard = board;
      return;
    }
    const before = lastBoard;
    lastBoard = board;
    // Loading and settling the state is not the writer's change.
    if (state.loading || !state.unsaved || !before || !isHistoryChange(before, board)) return;
    cancel();
    timer = setTimeout(record, HISTORY_DELAY_MS);
  };

  const unsubscribe = store.subscribe(onChange);
  onChange();
  return () => {
    unsubscribe();
    cancel();
  };
}
