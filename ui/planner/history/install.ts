// The four ways back in time as the planner page has them: the menu's panel
// commands, the undo key, the revision recorder, and the snapshot actions the
// panels call.
import { announce } from '../../frame/announcer';
import { confirmAsync } from '../../frame/dialogs';
import { announcement } from '../board/announcements';
import { menuAction, type PlannerAction } from '../actions';
import type { PlannerStore } from '../store/plannerStore';
import { HISTORY_VIEW } from './historyState';
import { closePanel, setPanelMessage, snapshotsListed, togglePanel } from './panelState';
import { startRevisionRecorder, type HistoryPorts } from './revisionRecorder';
import type { Project } from '../model/types';
import { setUnsaved } from '../store/plannerStore';
import {
  captureSnapshot,
  convertInlineSnapshots,
  deleteSnapshot,
  projectFromSnapshot,
  projectSnapshotList,
  readSnapshotData,
  RESTORE_MISSING,
  restoreQuestion,
  type SnapshotEntry,
} from './snapshots';
import { canUndo, undo } from '../store/undo';
import { migrateLegacyVersions } from './sceneVersions';

/** The working copy's pending writes, flushed before a capture reads the store. */
export interface WorkingCopyWriter {
  workingCopy: { debouncer: { flush(): void } };
}

/**
 * Puts another project in place of the open one the way the file commands do
 * (the unsaved-changes question first, then the working copy rewritten whole),
 * keeping the open file. False when the writer cancelled.
 */
export type ReplaceKeepingFile = (next: Project) => Promise<boolean>;

export interface HistoryOptions {
  ports: HistoryPorts;
  /** The working copy session of the page, when one runs. */
  session?: WorkingCopyWriter;
  /** How a restore puts the snapshot's project in place; without it nothing can be restored. */
  replace?: ReplaceKeepingFile;
  confirm?: (message: string) => Promise<boolean>;
  now?: () => number;
}

export interface HistoryServices {
  capture(name: string): Promise<void>;
  restoreSnapshot(entry: SnapshotEntry): Promise<void>;
  deleteSnapshot(id: string): Promise<void>;
  /** The panels' menu commands and the undo key, for the page's action registry. */
  actions: readonly PlannerAction[];
  stop(): void;
}

export function installHistory(store: PlannerStore, options: HistoryOptions): HistoryServices {
  const { ports, session } = options;
  const confirm = options.confirm ?? ((message: string) => confirmAsync(message, { title: 'Arc Snapshots', okLabel: 'Restore' }));
  const now = options.now ?? Date.now;
  let restoring = false;
  const dropView = store.addView(HISTORY_VIEW);

  /** Only the open project's snapshots are offered: restoring another project's arc would replace this one. */
  const listSnapshots = (): void => {
    const project = store.getState().project;
    store.update((s) => snapshotsListed(s, project ? projectSnapshotList(ports.store, project.projectId) : []));
  };
  let listedFor: string | null = store.getState().project?.projectId ?? null;
  const actions: PlannerAction[] = [
    menuAction('host-history', () => store.update((s) => togglePanel(s, 'history'))),
    menuAction('host-snapshots', () => {
      store.update((s) => togglePanel(s, 'snapshots'));
      listSnapshots();
    }),
    // The key is the board's even when there is nothing left to undo (the registry keeps it from the page).
    {
      id: 'undo',
      keys: ['CmdOrCtrl+Z'],
      enabled: canUndo,
      perform: () => {
        const before = store.getState().project;
        store.update(undo);
        announce(announcement({ kind: 'undo', changed: store.getState().project !== before }, null, null));
      },
    },
  ];
  const stops = [startRevisionRecorder(store, ports, { now })];

  // Scene versions under the old per-beat keys move into their files once.
  void migrateLegacyVersions(ports).catch((error: unknown) => console.error('Scene versions:', error));

  // Older lists carry each snapshot's data inline; they move into files once a project is loaded.
  let converted = false;
  const convert = (): void => {
    if (converted || !store.getState().project) return;
    converted = true;
    void convertInlineSnapshots(ports).then(listSnapshots);
  };
  stops.push(store.subscribe(convert));
  // Another project, or the same one under a new id: its own snapshots are listed.
  stops.push(
    store.subscribe(() => {
      const id = store.getState().project?.projectId ?? null;
      if (id === listedFor) return;
      listedFor = id;
      listSnapshots();
    }),
  );
  convert();
  listSnapshots();

  return {
    actions,
    async capture(name) {
      const project = store.getState().project;
      if (!project) return;
      // Values still waiting for their debounced write belong in the snapshot.
      session?.workingCopy.debouncer.flush();
      const result = await captureSnapshot(ports, project, name, now());
      if (result.ok) listSnapshots();
      store.update((s) => setPanelMessage(s, result.ok ? null : result.message));
    },

    async restoreSnapshot(entry) {
      if (restoring) return;
      restoring = true;
      try {
        if (!(await confirm(restoreQuestion(entry)))) return;
        const data = await readSnapshotData(ports, entry.id);
        const current = store.getState().project;
        const next = data && current && current.projectId === entry.namespace ? projectFromSnapshot(data, current) : null;
        if (!next || !options.replace) {
          store.update((s) => setPanelMessage(s, RESTORE_MISSING));
          return;
        }
        if (!(await options.replace(next))) return;
        // The restored arc is not what any saved project file holds.
        store.update((s) => closePanel(setUnsaved(s, true)));
      } finally {
        restoring = false;
      }
    },

    async deleteSnapshot(id) {
      await deleteSnapshot(ports, id);
      listSnapshots();
    },

    stop() {
      for (const stop of stops) stop();
      dropView();
    },
  };
}
