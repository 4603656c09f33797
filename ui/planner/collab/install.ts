// Save for Collaboration and Merge Story as the planner page has them: the
// menu's commands, the native dialogs and the engine's merge commands.
import { invoke } from '../../frame/host';
import { dialog } from '../../frame/platform';
import type { FilesUi } from '../files/install';
import { menuAction, type PlannerAction } from '../actions';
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
  actions: readonly PlannerAction[];
}

export interface CollabInstallOptions {
  planner: PlannerStore;
  session: WorkingCopySession;
  files: FilesUi;
  kv: KeyValueStore;
  appData: AppDataFiles;
  host?: CollabHost;
}

export function installCollaboration(options: CollabInstallOptions): CollabUi {
  const { planner, session, files, kv, appData } = options;
  const commands = createCollabCommands({ planner, session, files: files.files, kv, appData, host: options.host ?? platformCollabHost });
  return {
    commands,
    actions: [menuAction('host-file-save-collab', () => commands.openSave()), menuAction('host-file-merge', () => commands.openMerge())],
  };
}
