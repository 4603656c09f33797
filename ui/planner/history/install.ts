// The four ways back in time as the planner page has them: the menu's panel
// commands, the undo key, the revision recorder, and the snapshot actions the
// panels call.
import { confirmAsync } from '../../frame/dialogs';
import { menuAction, type PlannerAction } from '../actions';
import type { PlannerStore } from '../store/plannerStore';
import { ENTERED_KEY } from '../store/workingCopySession';
import { setPanelMessage, snapshotsListed, togglePanel } from './panelState';
import { startRevisionRecorder, type HistoryPorts } from './revisionRecorder';
import {
  captureSnapshot,
  convertInlineSnapshots,
  deleteSnapshot,
  readSnapshotData,
  readSnapshotList,
  RESTORE_MISSING,
  restoreQuestion,
  writeSnapshotBack,
  type SnapshotEntry,
} from './snapshots';
import { canUndo, undo } from './undo';

/** What the snapshot restore must silence: the page's own working-copy writes. */
export interface WorkingCopyWriter {
  stop(): void;
  workingCopy: { debouncer: { flush(): void; drop(): void }; idle(): Promise<void> };
}

export interface HistoryOptions {
  ports: HistoryPorts;
  /** The working copy session of the page, when one runs. */
  session?: WorkingCopyWriter;
  /** Lives for the run of the application (the window's session storage). */
  run?: Pick<Storage, 'setItem'>;
  confirm?: (message: string) => Promise<boolean>;
  reload?: () => void;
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
  const reload = options.reload ?? (() => window.location.reload());
  const now = options.now ?? Date.now;
  let restoring = false;

  const listSnapshots = (): void => store.update((s) => snapshotsListed(s, readSnapshotList(ports.store)));
  const actions: PlannerAction[] = [
    menuAction('host-history', () => store.update((s) => togglePanel(s, 'history'))),
    menuAction('host-snapshots', () => {
      store.update((s) => togglePanel(s, 'snapshots'));
      listSnapshots();
    }),
    // The key is the board's even when there is nothing left to undo (the registry keeps it from the page).
    { id: 'undo', keys: ['CmdOrCtrl+Z'], enabled: canUndo, perform: () => store.update(undo) },
  ];
  const stops = [startRevisionRecorder(store, ports, { now })];

  // Older lists carry each snapshot's data inline; they move into files once a project is loaded.
  let converted = false;
  const convert = (): void => {
    if (converted || !store.getState().project) return;
    converted = true;
    void convertInlineSnapshots(ports).then((list) => store.update((s) => snapshotsListed(s, list)));
  };
  stops.push(store.subscribe(convert));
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
      store.update((s) => setPanelMessage(result.ok ? snapshotsListed(s, result.list) : s, result.ok ? null : result.message));
    },

    async restoreSnapshot(entry) {
      if (restoring) return;
      restoring = true;
      try {
        if (!(await confirm(restoreQuestion(entry)))) return;
        if (!(await readSnapshotData(ports, entry.id))) {
          store.update((s) => setPanelMessage(s, RESTORE_MISSING));
          return;
        }
        // From here on the page must not write the arc being replaced: its
        // pending and leave-time writes would land over the restored values.
        if (session) {
          session.stop();
          session.workingCopy.debouncer.drop();
          await session.workingCopy.idle();
        }
        const result = await writeSnapshotBack(ports, entry);
        if (!result.ok) {
          store.update((s) => setPanelMessage(s, result.message));
          return;
        }
        // The reload opens the restored working copy, not the first-start screen.
        options.run?.setItem(ENTERED_KEY, '1');
        reload();
      } finally {
        restoring = false;
      }
    },

    async deleteSnapshot(id) {
      const list = await deleteSnapshot(ports, id);
      store.update((s) => snapshotsListed(s, list));
    },

    stop() {
      for (const stop of stops) stop();
    },
  };
}
