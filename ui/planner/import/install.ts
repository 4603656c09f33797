// The imports as the planner page has them: the menu's "host-file-import", the
// page's own "Import Scrivener Project…", the native dialogs and the engine's
// import commands.
import { invoke } from '../../frame/host';
import { dialog } from '../../frame/platform';
import type { FileCommands } from '../files/commands';
import { alertMessage } from '../files/install';
import { menuAction, type PlannerAction } from '../actions';
import type { KeyValueStore } from '../store/kv';
import { createImportCommands, OUTLINE_FILTER, SCRIVENER_FILTER, type ImportCommands, type ImportHost, type OutlineImportReply } from './commands';
import type { EngineRouting, ScrivenerRead } from './scrivener';

export const platformImportHost: ImportHost = {
  chooseOutlineFile: () => dialog.open({ title: 'Import MultiMarkdown / OPML', filters: [OUTLINE_FILTER] }),
  // A package is a folder on this system: the folder picker chooses it.
  chooseScrivenerPackage: () => dialog.open({ title: 'Import Scrivener Project', directory: true, filters: [SCRIVENER_FILTER] }),
  importOutline: (path) => invoke<OutlineImportReply>('import_outline', { path }),
  readScrivener: (path) => invoke<ScrivenerRead>('import_scrivener_read', { path }),
  buildScrivener: (path, routing: EngineRouting) => invoke<{ project: unknown }>('import_scrivener_build', { path, routing }),
  alert: alertMessage,
};

export interface ImportsUi {
  commands: ImportCommands;
  actions: readonly PlannerAction[];
}

export function installImports(options: { files: FileCommands; kv: KeyValueStore; host?: ImportHost }): ImportsUi {
  const commands = createImportCommands({ host: options.host ?? platformImportHost, kv: options.kv, replaceWith: options.files.replaceWith });
  return {
    commands,
    actions: [
      menuAction('host-file-import', () => commands.importOutline()),
      // The native menu has no item for it: the File menu and the welcome screen run it by id.
      { id: 'import-scrivener', perform: () => commands.importScrivener() },
    ],
  };
}
