// The file state of the open project: the file it was opened from or
// saved to, whether Save must ask for a location, and what a collaboration file
// brought with it. The unsaved-changes flag lives in the planner store.
import { createStore, type Store } from '../../frame/store';
import { fileNameOf } from '../store/plannerStore';

export interface FileState {
  /** Shown in the window title; null while the project has no file. */
  name: string | null;
  /** Where Save writes. */
  path: string | null;
  /** Save asks for a location even when a path is known (a demo project). */
  askForLocation: boolean;
  /** From an opened collaboration file. */
  collaborator: unknown;
  baseSnapshot: unknown;
}

export type FileStateStore = Store<FileState>;

export const noFile: FileState = { name: null, path: null, askForLocation: false, collaborator: null, baseSnapshot: null };

export function createFileStateStore(initial: FileState = noFile): FileStateStore {
  return createStore(initial);
}

export function fileChosen(state: FileState, path: string): FileState {
  return { ...state, name: fileNameOf(path), path, askForLocation: false };
}

/** The window title: the file name followed by " — Vorlith" while one is known. */
export function windowTitle(state: Pick<FileState, 'name'>): string {
  return state.name ? `${state.name} — Vorlith` : 'Vorlith';
}

/** Keeps the document's title (which the shell shows as the window's) in step with the file. */
export function syncWindowTitle(files: FileStateStore, doc: Pick<Document, 'title'> = document): () => void {
  const apply = (): void => {
    const title = windowTitle(files.getState());
    if (doc.title !== title) doc.title = title;
  };
  apply();
  return files.subscribe(apply);
}

/** Kept for the run of the application, so that re-entering the planner keeps the file. */
export const FILE_STATE_KEY = 'vl-planner-file';

/** The file state survives the planner being left and entered again (as the working copy does). */
export function persistFileState(files: FileStateStore, run: Pick<Storage, 'getItem' | 'setItem'>): () => void {
  try {
    const stored: unknown = JSON.parse(run.getItem(FILE_STATE_KEY) ?? 'null');
    if (typeof stored === 'object' && stored !== null) {
      const { name, path, askForLocation, collaborator, baseSnapshot } = stored as Record<string, unknown>;
      files.update((state) => ({
        ...state,
        name: typeof name === 'string' ? name : null,
        path: typeof path === 'string' ? path : null,
        askForLocation: askForLocation === true,
        // What an opened collaboration file brought: the next copy keeps its base.
        collaborator: collaborator ?? null,
        baseSnapshot: baseSnapshot ?? null,
      }));
    }
  } catch {
    // Nothing usable stored: no file.
  }
  return files.subscribe(() => {
    const { name, path, askForLocation, collaborator, baseSnapshot } = files.getState();
    run.setItem(FILE_STATE_KEY, JSON.stringify({ name, path, askForLocation, collaborator, baseSnapshot }));
  });
}
