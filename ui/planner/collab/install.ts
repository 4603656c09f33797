// Wires Save for Collaboration and Merge Story into the planner page: the
// menu's window events, the native dialogs and the engine's merge commands.
import { invoke } from '../../frame/host';
import { dialog } from '../../frame/platform';
import type { FilesUi } from '../files/install';
import type { PlannerCommandRegistry } from '../hostEvents';
import type { AppDataFiles } from '../store/appData';
import type { KeyValueStore } from '../store/kv';
import type { PlannerStore } from '../store/plannerStore';
import type { WorkingCopySession } from '../store/workingCopySession';
import { createCollabCommands, PROJECT_FILTER, type CollabCommands, type CollabHost } from './commands';
import type { ChangeItem } from './mergeView';

export const platformCollabHost: CollabHost = {
  chooseSavePath: (defaultName) => dialog.save({ title: 'Save for Collaboration', defaultName, filters: [PROJECT_FILTER] }),
  chooseMergeFile: () => dialog.open({ title: 'Merge Story', filters: [PROJECT_FILTER] }),
  saveCollaboration: (path, project, name, notes) =>
    invoke('merge_save_collaboration', notes === undefined ? { path, project, name } : { path, project, name, notes }),
  compare: (path, project) => invoke<{ collaborator: unknown; items: ChangeItem[] }>('merge_compare', { path, project }),
  apply: (path, project, ids) => invoke<{ project: unknown }>('merge_apply', { path, project, ids }),
};

export interface CollabUi {
  commands: CollabCommands;
  stop(): void;
}

export interface CollabInstallOptions {
  planner: PlannerStore;
  session: WorkingCopySession;
  files: FilesUi;
  kv: KeyValueStore;
  appData: AppDataFiles;
  registry: PlannerCommandRegistry;
  host?: CollabHost;
}

export function installCollaboration(options: CollabInstallOptions): CollabUi {
  const { planner, session, files, kv, appData, registry } = options;
  const commands = createCollabCommands({ planner, session, files: files.files, kv, appData, host: options.host ?? platformCollabHost });
  const stops = [registry.register('host-file-save-collab', commands.openSave), registry.register('host-file-merge', commands.openMerge)];
  return {
    commands,
    stop() {
      for (const stop of stops) stop();
    },
  };
}
