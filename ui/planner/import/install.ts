// Wires the imports into the planner page: the menu's "host-file-import", the
// in-page Scrivener event, the native dialogs and the engine's import commands.
import { invoke } from '../../frame/host';
import { dialog } from '../../frame/platform';
import type { FileCommands } from '../files/commands';
import { alertMessage } from '../files/install';
import type { PlannerCommandRegistry } from '../hostEvents';
import type { KeyValueStore } from '../store/kv';
import { createImportCommands, OUTLINE_FILTER, SCRIVENER_FILTER, type ImportCommands, type ImportHost, type OutlineImportReply } from './commands';
import { IMPORT_SCRIVENER_EVENT } from './events';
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
  stop(): void;
}

export function installImports(options: { registry: PlannerCommandRegistry; files: FileCommands; kv: KeyValueStore; host?: ImportHost }): ImportsUi {
  const commands = createImportCommands({ host: options.host ?? platformImportHost, kv: options.kv, replaceWith: options.files.replaceWith });
  const onScrivener = (): void => void commands.importScrivener();
  const stopOutline = options.registry.register('host-file-import', () => void commands.importOutline());
  window.addEventListener(IMPORT_SCRIVENER_EVENT, onScrivener);
  return {
    commands,
    stop() {
      stopOutline();
      window.removeEventListener(IMPORT_SCRIVENER_EVENT, onScrivener);
    },
  };
}
