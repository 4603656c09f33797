// The project-file commands as the planner page has them: their state, the
// window title, and the real host (native file dialogs, the engine's codec, the
// page's own questions). The files feature turns them into actions.
import { dialog } from '../../frame/platform';
import type { AppDataFiles } from '../store/appData';
import type { KeyValueStore } from '../store/kv';
import { activateBoard, type PlannerStore } from '../store/plannerStore';
import { readRecents } from '../store/projectList';
import type { WorkingCopySession } from '../store/workingCopySession';
import { createFileCommands, type FileCommands, type FileHost } from './commands';
import { createFileDialogs, type FileDialogs } from './dialogs';
import { createFileStateStore, persistFileState, syncWindowTitle, type FileStateStore } from './fileState';
import { readProjectFile, writeProjectFile } from './projectFile';
import { PROJECT_FILTER } from './questions';

/** The modal message box every file command shows its failures in. */
export async function alertMessage(message: string): Promise<void> {
  try {
    await dialog.message(message, { title: 'Vorlith', kind: 'error' });
  } catch {
    console.error(message);
  }
}

export function platformFileHost(dialogs: FileDialogs): FileHost {
  return {
    ask: dialogs.ask,
    chooseStarter: dialogs.chooseStarter,
    chooseOpenPath: () => dialog.open({ title: 'Open Project', filters: [PROJECT_FILTER] }),
    chooseSavePath: (defaultName) => dialog.save({ title: 'Save Project', defaultName, filters: [PROJECT_FILTER] }),
    readProject: readProjectFile,
    writeProject: writeProjectFile,
    alert: alertMessage,
  };
}

export interface FilesUi {
  commands: FileCommands;
  dialogs: FileDialogs;
  files: FileStateStore;
  recents(): string[];
  switchBoard(boardId: string): void;
  stop(): void;
}

export interface InstallOptions {
  planner: PlannerStore;
  session: WorkingCopySession;
  kv: KeyValueStore;
  appData: AppDataFiles;
  /** Lives for the run of the application (the window's session storage). */
  run?: Pick<Storage, 'getItem' | 'setItem'>;
  host?: FileHost;
}

export function installProjectFiles(options: InstallOptions): FilesUi {
  const { planner, session, kv, appData } = options;
  const files = createFileStateStore();
  const stopPersisting = options.run ? persistFileState(files, options.run) : () => undefined;
  const dialogs = createFileDialogs();
  const commands = createFileCommands({ planner, session, files, kv, appData, host: options.host ?? platformFileHost(dialogs) });
  const stops = [stopPersisting, syncWindowTitle(files)];
  return {
    commands,
    dialogs,
    files,
    recents: () => readRecents(kv),
    switchBoard: (boardId) => planner.update((state) => activateBoard(state, boardId)),
    stop() {
      for (const stop of stops) stop();
    },
  };
}
