// A planner with its working copy and file commands over memory stores, and a
// file host that answers from queues: for the flows that end in the files
// layer (imports, merges) without a window.
import { vi } from 'vitest';
import { createFileCommands, type FileCommands, type FileHost } from '../files/commands';
import { createFileStateStore, type FileStateStore } from '../files/fileState';
import type { Answer, QuestionKind } from '../files/questions';
import { memoryAppData, type AppDataFiles } from '../store/appData';
import { memoryStore } from '../store/kv';
import { newPhotoCache } from '../store/photoCache';
import { createPlannerStore, type PlannerStore } from '../store/plannerStore';
import { startWorkingCopy, type WorkingCopySession } from '../store/workingCopySession';

export interface QueuedFileHost extends FileHost {
  asked: QuestionKind[];
  /** Answers to the unsaved-changes question, in order; "cancel" when none is left. */
  answers: Answer[];
  alerts: string[];
}

export interface PlannerHarness {
  planner: PlannerStore;
  session: WorkingCopySession;
  files: FileStateStore;
  kv: ReturnType<typeof memoryStore>;
  appData: AppDataFiles;
  host: QueuedFileHost;
  commands: FileCommands;
  stop(): void;
}

export function plannerHarness(): PlannerHarness {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  const planner = createPlannerStore();
  const kv = memoryStore();
  const appData = memoryAppData();
  const session = startWorkingCopy(planner, {
    ports: { store: kv, files: appData, photos: newPhotoCache() },
    run: { getItem: () => null, setItem: () => undefined },
    notify: { now: () => undefined, later: () => undefined },
    resolve: async () => 0,
  });
  const files = createFileStateStore();
  const host: QueuedFileHost = {
    asked: [],
    answers: [],
    alerts: [],
    async ask(kind) {
      host.asked.push(kind);
      return host.answers.shift() ?? 'cancel';
    },
    chooseStarter: async () => null,
    chooseOpenPath: async () => null,
    chooseSavePath: async () => null,
    readProject: async () => {
      throw new Error('Failed to open file. It may be corrupted or from an incompatible version.');
    },
    writeProject: async () => ({ savedAt: '2026-01-01T00:00:00.000Z' }),
    alert(message) {
      host.alerts.push(message);
    },
  };
  const commands = createFileCommands({ planner, session, files, kv, appData, host });
  return {
    planner,
    session,
    files,
    kv,
    appData,
    host,
    commands,
    stop() {
      session.stop();
      vi.restoreAllMocks();
    },
  };
}
