// The two imports: an outline (MultiMarkdown or OPML) and a Scrivener package.
// The engine reads and builds; the page asks before replacing the open project
// and writes the first scene versions only once the writer agreed.
import { createStore, type Store } from '../../frame/store';
import type { Project } from '../model/types';
import type { ReplaceOptions } from '../files/replace';
import { allowedBeatSnapshots, BEAT_SNAPSHOT_PREFIX, projectFromFile } from '../files/projectFile';
import type { KeyValueStore } from '../store/kv';
import { initialRouting, routingForEngine, type RoutingState } from './routing';
import type { EngineRouting, ScrivenerRead } from './scrivener';

export const OUTLINE_FILTER = { name: 'Scrivener Export', extensions: ['opml', 'xml', 'md', 'markdown'] };
export const SCRIVENER_FILTER = { name: 'Scrivener Project', extensions: ['scriv'] };
export const SCRIVENER_UNREADABLE = 'Could not read that Scrivener project.';

/** The Scrivener import's own messages; any other failure is the one general message. */
const SCRIVENER_MESSAGES = [
  "That doesn't look like a Scrivener project — no .scrivx file found inside.",
  'Could not parse the Scrivener .scrivx file.',
  'No <Binder> found in the .scrivx file.',
  SCRIVENER_UNREADABLE,
];

export function scrivenerFailureMessage(error: unknown): string {
  const text = error instanceof Error ? error.message : String(error);
  return SCRIVENER_MESSAGES.includes(text) ? text : SCRIVENER_UNREADABLE;
}

export interface OutlineImportReply {
  projectName: string;
  chapters: number;
  /** The normalised project, its first "Imported" scene versions under `beatSnapshots`. */
  project: unknown;
}

/** Everything the imports need from outside the planner; tests give a fake. */
export interface ImportHost {
  chooseOutlineFile(): Promise<string | null>;
  chooseScrivenerPackage(): Promise<string | null>;
  importOutline(path: string): Promise<OutlineImportReply>;
  readScrivener(path: string): Promise<ScrivenerRead>;
  buildScrivener(path: string, routing: EngineRouting): Promise<{ project: unknown }>;
  alert(message: string): Promise<void> | void;
}

export type ScrivenerImportState =
  | { phase: 'idle' }
  | { phase: 'reading' }
  | { phase: 'routing'; path: string; routing: RoutingState }
  | { phase: 'building'; path: string; routing: RoutingState };

export interface ImportDeps {
  host: ImportHost;
  kv: KeyValueStore;
  /** The files layer's replacement: asks the unsaved-changes question first; false when the writer cancelled. */
  replaceWith(next: Project, options?: Partial<ReplaceOptions>): Promise<boolean>;
  log?: (message: string, error: unknown) => void;
}

export interface ImportCommands {
  scrivener: Store<ScrivenerImportState>;
  importOutline(): Promise<void>;
  importScrivener(): Promise<void>;
  /** The routing dialog's changes, while it is shown. */
  route(change: (routing: RoutingState) => RoutingState): void;
  /** "Import": builds the project and replaces the open one. */
  build(): Promise<void>;
  cancel(): void;
}

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

/** The versions a file brings take the place of every position-keyed version in the store. */
export function replaceBeatSnapshots(kv: KeyValueStore, versions: Record<string, unknown[]>): void {
  for (const key of kv.keys()) if (key.startsWith(BEAT_SNAPSHOT_PREFIX)) kv.remove(key);
  for (const [key, list] of Object.entries(versions)) kv.set(key, JSON.stringify(list));
}

export function createImportCommands({ host, kv, replaceWith, log = (m, e) => console.error(m, e) }: ImportDeps): ImportCommands {
  const scrivener = createStore<ScrivenerImportState>({ phase: 'idle' });
  let outlineBusy = false;

  const fail = async (message: string, error: unknown): Promise<void> => {
    log('Import failed:', error);
    await host.alert(message);
  };

  return {
    scrivener,

    async importOutline() {
      if (outlineBusy) return;
      outlineBusy = true;
      try {
        const path = await host.chooseOutlineFile();
        if (!path) return;
        let project: Project;
        let versions: Record<string, unknown[]>;
        try {
          const reply = await host.importOutline(path);
          const opened = projectFromFile(reply.project);
          project = opened.project;
          versions = allowedBeatSnapshots((reply.project as Record<string, unknown>)['beatSnapshots']);
        } catch (error) {
          await fail(messageOf(error), error);
          return;
        }
        // Written only after the writer agreed to replace the project: a cancelled
        // question leaves the open project's versions untouched.
        await replaceWith(project, { storeSideRecords: async () => replaceBeatSnapshots(kv, versions) });
      } catch (error) {
        log('Import failed:', error);
      } finally {
        outlineBusy = false;
      }
    },

    async importScrivener() {
      if (scrivener.getState().phase !== 'idle') return;
      let path: string | null;
      try {
        path = await host.chooseScrivenerPackage();
      } catch (error) {
        log('Import failed:', error);
        return;
      }
      if (!path || scrivener.getState().phase !== 'idle') return;
      scrivener.update(() => ({ phase: 'reading' }));
      let read: ScrivenerRead;
      try {
        read = await host.readScrivener(path);
      } catch (error) {
        scrivener.update(() => ({ phase: 'idle' }));
        await fail(scrivenerFailureMessage(error), error);
        return;
      }
      const chosen = path;
      scrivener.update(() => ({ phase: 'routing', path: chosen, routing: initialRouting(read) }));
    },

    route(change) {
      scrivener.update((state) => {
        if (state.phase !== 'routing') return state;
        const routing = change(state.routing);
        return routing === state.routing ? state : { ...state, routing };
      });
    },

    async build() {
      const state = scrivener.getState();
      if (state.phase !== 'routing') return;
      scrivener.update(() => ({ ...state, phase: 'building' }));
      let project: Project;
      try {
        const reply = await host.buildScrivener(state.path, routingForEngine(state.routing));
        project = projectFromFile(reply.project).project;
      } catch (error) {
        // The routing stays as the writer left it.
        scrivener.update(() => ({ ...state, phase: 'routing' }));
        await fail(scrivenerFailureMessage(error), error);
        return;
      }
      scrivener.update(() => ({ phase: 'idle' }));
      try {
        // Versions kept by position belong to the project being replaced: left
        // behind, they would turn up as versions of the new project's scenes.
        await replaceWith(project, { storeSideRecords: async () => replaceBeatSnapshots(kv, {}) });
      } catch (error) {
        log('Import failed:', error);
      }
    },

    cancel() {
      scrivener.update((state) => (state.phase === 'routing' ? { phase: 'idle' } : state));
    },
  };
}
