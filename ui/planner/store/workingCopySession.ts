// The planner page's working copy while the page is shown: load on entry,
// persist every change, the full-store notice, the daily word history, and
// the last writes when the page is left.
import { boardCardIds, resolveDescriptors } from '../../service/descriptors';
import { activeBoard } from '../model/project';
import type { Project } from '../model/types';
import { recordWordHistory, totalWords } from '../model/words';
import { boardKeys, files, QUOTA_EVENT, UNSAVED_KEY } from './keys';
import { readJson } from './kv';
import { applyProjectFiles, loadWorkingCopy, readProjectFiles, type WorkingCopyPorts } from './load';
import { descriptorsArrived, projectLoaded, setLoading, setStorageFull, setUnsaved, type PlannerState, type PlannerStore } from './plannerStore';
import { windowNotify, type Notify } from './projectList';
import { WorkingCopy } from './workingCopy';

/** Marks that the planner screen has opened in this run of the application. */
export const ENTERED_KEY = 'vl-planner-entered';

export const SETTLE_MS = 600;
export const QUOTA_NOTICE_MS = 8000;
export const WORD_HISTORY_MS = 4000;

export interface WorkingCopySessionOptions {
  ports: WorkingCopyPorts;
  /** Lives for the run of the application (the window's session storage). */
  run: Pick<Storage, 'getItem' | 'setItem'>;
  notify?: Notify;
  resolve?: (ids: number[]) => Promise<number>;
  now?: () => number;
  /**
   * Writes a change once the frame showing it is on screen instead of during the
   * edit, so a large board answers at once. Quick edits in a row are written
   * together; anything that needs the stored data current (leaving, replacing,
   * a snapshot) flushes the write first.
   */
  persistAfterPaint?: boolean;
}

const PERSIST_KEY = 'working-copy-change';

export interface WorkingCopySession {
  workingCopy: WorkingCopy;
  /** Settles once the working copy is loaded and its files are read. */
  ready: Promise<void>;
  /** Applies a change that puts stored or opened data in place: not an edit, not written back. */
  restore(change: (state: PlannerState) => PlannerState): void;
  /** The project now on screen is the working copy's: every later change is persisted. */
  adopt(): void;
  /** No project: nothing is written until another one is adopted. */
  release(): void;
  /** Resolves the card descriptors of the project's active board. */
  loadActiveBoard(project: Project): Promise<void>;
  stop(): void;
}

export function startWorkingCopy(store: PlannerStore, options: WorkingCopySessionOptions): WorkingCopySession {
  const { ports, run } = options;
  const notify = options.notify ?? windowNotify;
  const resolve = options.resolve ?? ((ids: number[]) => resolveDescriptors(ids));
  const now = options.now ?? Date.now;
  const workingCopy = new WorkingCopy(ports, notify);
  const timers = new Set<ReturnType<typeof setTimeout>>();
  const later = (ms: number, fn: () => void): ReturnType<typeof setTimeout> => {
    const timer = setTimeout(() => {
      timers.delete(timer);
      fn();
    }, ms);
    timers.add(timer);
    return timer;
  };

  let last: Project | null = store.getState().project;
  let quiet = false;
  /** The project as last written, while a change waits for its write. */
  let pendingFrom: Project | null = null;
  const persistChange = (prev: Project, next: Project): void => {
    if (!options.persistAfterPaint) {
      workingCopy.persist(prev, next);
      return;
    }
    if (!workingCopy.debouncer.has(PERSIST_KEY)) pendingFrom = prev;
    const from = pendingFrom ?? prev;
    workingCopy.debouncer.scheduleAfterPaint(PERSIST_KEY, () => {
      pendingFrom = null;
      workingCopy.persist(from, next);
    });
  };
  let loaded = false;
  /** Bumped whenever another project takes the place of the loaded one. */
  let generation = 0;
  /** Applies a change that restores stored data: it is not an edit and is not written back. */
  const restore = (change: (state: PlannerState) => PlannerState): void => {
    // A waiting write must not take restored values along as if they were edits.
    workingCopy.debouncer.run(PERSIST_KEY);
    quiet = true;
    try {
      store.putInPlace(change);
    } finally {
      quiet = false;
      last = store.getState().project;
    }
    // The board's rules (its empty cells) are kept as a change of their own, written like any other.
    store.repairNow();
  };

  let wordTimer: ReturnType<typeof setTimeout> | null = null;
  const scheduleWordHistory = (): void => {
    if (wordTimer) clearTimeout(wordTimer);
    wordTimer = later(WORD_HISTORY_MS, () => {
      wordTimer = null;
      const project = store.getState().project;
      if (!project) return;
      const board = activeBoard(project);
      const history = recordWordHistory(board.wordHistory, totalWords(board), now());
      if (history === board.wordHistory) return;
      // The running total is bookkeeping, not an edit of the writer's.
      const planners = project.planners.map((b) => (b === board ? { ...b, wordHistory: history } : b));
      store.update((state) => (state.project === project ? { ...state, project: { ...project, planners } } : state));
    });
  };

  let unsavedStored: boolean | null = null;
  const onChange = (): void => {
    const state = store.getState();
    if (state.unsaved !== unsavedStored) {
      unsavedStored = state.unsaved;
      if (state.unsaved) ports.store.set(UNSAVED_KEY, '1');
      else ports.store.remove(UNSAVED_KEY);
    }
    const next = state.project;
    const prev = last;
    last = next;
    if (quiet || !loaded || !prev || !next || prev === next) return;
    persistChange(prev, next);
    if (prev.activeId !== next.activeId) void boardBecameActive(next);
    const before = prev.planners.find((b) => b.id === next.activeId);
    const after = activeBoard(next);
    if (before && (before.notes !== after.notes || before.stackNotes !== after.stackNotes || before.slotModes !== after.slotModes)) {
      if (totalWords(before) !== totalWords(after)) scheduleWordHistory();
    }
  };
  const unsubscribe = store.subscribe(onChange);

  const resolveBoard = async (project: Project): Promise<void> => {
    const added = await resolve(boardCardIds(activeBoard(project)));
    store.update((state) => setLoading(added > 0 ? descriptorsArrived(state) : state, false));
  };

  const boardBecameActive = async (project: Project): Promise<void> => {
    const id = project.activeId;
    const stored = readJson(ports.store, boardKeys.trackOrder(id));
    const name = files.board('trackOrder', id);
    const fromFile = name ? await ports.files.read(name) : undefined;
    const order = Array.isArray(fromFile) ? fromFile : Array.isArray(stored) ? stored : [];
    restore((state) =>
      state.project?.activeId === id
        ? { ...state, project: { ...state.project, records: { ...state.project.records, trackOrder: order.filter((t): t is string => typeof t === 'string') } } }
        : state,
    );
    await resolveBoard(project);
  };

  let quotaTimer: ReturnType<typeof setTimeout> | null = null;
  const onQuota = (): void => {
    store.update((state) => setStorageFull(state, true));
    if (quotaTimer) clearTimeout(quotaTimer);
    quotaTimer = later(QUOTA_NOTICE_MS, () => store.update((state) => setStorageFull(state, false)));
  };
  window.addEventListener(QUOTA_EVENT, onQuota);

  const onLeave = (): void => {
    const project = store.getState().project;
    if (project && loaded) workingCopy.leave(project);
  };
  window.addEventListener('pagehide', onLeave);

  const ready = (async () => {
    // The first opening in a run shows the no-project screen; later ones (the
    // writer coming back from another page) continue with the working copy.
    if (run.getItem(ENTERED_KEY) !== '1') {
      run.setItem(ENTERED_KEY, '1');
      return;
    }
    const wasUnsaved = ports.store.get(UNSAVED_KEY) === '1';
    restore((state) => setLoading(state, true));
    const copy = await loadWorkingCopy(ports);
    if (!copy) {
      restore((state) => setLoading(state, false));
      return;
    }
    restore((state) => setLoading({ ...projectLoaded(state, copy.project), unsaved: wasUnsaved }, true));
    loaded = true;
    const descriptors = resolveBoard(copy.project);
    const fileData = await readProjectFiles(ports, copy.project);
    const storeHadLocations = Object.keys(copy.project.records.locationProfiles).length > 0;
    restore((state) => (state.project ? { ...state, project: applyProjectFiles(state.project, fileData, storeHadLocations) } : state));
    if (copy.legacyPhotoKeys.length > 0) {
      // Photos that only the old keys held move into their files before the keys go.
      const project = store.getState().project;
      if (project) {
        workingCopy.writeBoardFiles(activeBoard(project));
        workingCopy.persist({ ...project, records: { ...project.records, charPhotos: {} } }, project);
        await workingCopy.idle();
      }
      for (const key of copy.legacyPhotoKeys) ports.store.remove(key);
    }
    // Settling the state is no edit; but a project left unsaved stays unsaved.
    const loadedGeneration = generation;
    later(SETTLE_MS, () => {
      if (generation === loadedGeneration) store.update((state) => setUnsaved(state, wasUnsaved));
    });
    await descriptors;
  })();

  return {
    workingCopy,
    ready,
    restore,
    adopt() {
      generation++;
      loaded = true;
      last = store.getState().project;
      // What changed between the write of the project and now (the empty cells
      // the board keeps) is written too, without making the project unsaved.
      const written = workingCopy.lastWritten;
      if (last && written && written !== last && written.projectId === last.projectId) persistChange(written, last);
    },
    release() {
      generation++;
      loaded = false;
      workingCopy.debouncer.cancel(PERSIST_KEY);
      last = store.getState().project;
    },
    loadActiveBoard: resolveBoard,
    stop() {
      workingCopy.debouncer.cancel(PERSIST_KEY);
      unsubscribe();
      window.removeEventListener(QUOTA_EVENT, onQuota);
      window.removeEventListener('pagehide', onLeave);
      for (const timer of timers) clearTimeout(timer);
      timers.clear();
    },
  };
}
