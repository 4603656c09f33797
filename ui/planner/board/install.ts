// The board's services and actions: the menu's board commands, the questions
// asked before destructive commands, the remembered mode, and the rule every
// project change ends with (the empty cells), applied inside the change.
import { confirmAsync } from '../../frame/dialogs';
import { toggleTheme } from '../../frame/theme';
import { menuAction, type PlannerAction } from '../actions';
import { defaultNavigation } from './NavigationMenu';
import { CHAPTER_VIEW_KEY } from '../store/keys';
import type { PlannerStore } from '../store/plannerStore';
import * as cmd from './commands';
import { CARD_KEYS } from './cardKeys';
import { DelayedWrites, type PendingWrite } from './delayedWrites';
import type { EntryField } from './stackEntries';
import { activeBoard } from '../model/project';
import type { PlannerState } from '../store/plannerStore';
import { BOARD_VIEW, boardView } from './viewState';
import { BOARD_TEXT, CLEAR_BOARD_QUESTION, deleteBoardQuestion, removeTrackQuestion, START_FRESH_MESSAGE } from './texts';

export interface BoardServices {
  /** Asks before a track label goes; resolves when answered. */
  removeTrack(labelSlot: number, title: string): Promise<void>;
  deleteBoard(id: string, name: string): Promise<void>;
  startFresh(): Promise<void>;
  /** Clear Track: the active track at once; with none active, the whole board after asking. */
  clearTrack(): Promise<void>;
  /** Starts a new project (the board and Track buttons with no project open). */
  newProject(): void;
  /** The card's edit buffers (title, text, synopsis): written 400 ms after the last key. */
  writes: DelayedWrites;
  /** Opens the manuscript editor on a slot (stack −1) or a stack entry. */
  openScene(slot: number, stack: number): void;
  /** Runs another feature's action. */
  run(id: string, detail?: string): void;
  /** Whether another feature owns an action (a control for an unbuilt one is not offered). */
  has(id: string): boolean;
  /** A change that may move scenes: what was typed on a card is written first. */
  change(update: (state: PlannerState) => PlannerState): void;
  /** The board's commands, for the page's action registry. */
  actions: readonly PlannerAction[];
  stop(): void;
}

export interface BoardOptions {
  /** Runs another feature's action by id (New Project belongs to the files). */
  run?: (id: string, detail?: string) => void;
  has?: (id: string) => boolean;
  confirm?: (message: string, options: { title: string; okLabel: string; cancelLabel?: string }) => Promise<boolean>;
  storage?: Pick<Storage, 'getItem' | 'setItem'>;
  /** After Start fresh: the blank project belongs to no file, so Save asks where. */
  startedFresh?: () => void;
}

interface StoreLike {
  getState(): PlannerState;
  update(change: (state: PlannerState) => PlannerState): void;
}

/** The delayed writes of a store's board: each written as one edit of the scene it was typed for. */
export function boardWrites(store: StoreLike): DelayedWrites {
  return new DelayedWrites({
    cardAt(scene) {
      const project = store.getState().project;
      if (!project || project.activeId !== scene.boardId) return undefined;
      const board = activeBoard(project);
      if (scene.slot >= board.slotIds.length) return undefined;
      return scene.position === 0 ? (board.slotIds[scene.slot] ?? null) : board.slotStacks[scene.slot]?.[scene.position - 1];
    },
    write({ scene, field, value }: PendingWrite) {
      store.update((s) => (field === 'synopsis' ? cmd.setSlotField(s, scene.slot, 'slotSynopses', value) : cmd.setEntryField(s, scene.slot, scene.position, field as EntryField, value)));
    },
  });
}

export function installBoard(store: PlannerStore, options: BoardOptions = {}): BoardServices {
  const confirm = options.confirm ?? confirmAsync;
  const storage = options.storage ?? window.localStorage;
  let asking = false;
  const dropView = store.addView(BOARD_VIEW);
  const writes = boardWrites(store);
  const change = (update: (state: PlannerState) => PlannerState): void => {
    writes.flush();
    store.update(update);
  };

  if (storage.getItem(CHAPTER_VIEW_KEY) === '1') store.update((s) => cmd.setMode(s, 'chapter'));

  const services: BoardServices = {
    async removeTrack(labelSlot, title) {
      const q = removeTrackQuestion(title);
      if (await confirm(q.message, { title: q.title, okLabel: q.ok, cancelLabel: 'Cancel' })) store.update((s) => cmd.removeTrack(s, labelSlot));
    },
    async deleteBoard(id, name) {
      const q = deleteBoardQuestion(name);
      if (await confirm(q.message, { title: q.title, okLabel: q.ok, cancelLabel: 'Cancel' })) store.update((s) => cmd.deleteBoardCommand(s, id));
    },
    async startFresh() {
      if (asking || !store.getState().project) return;
      asking = true;
      try {
        const yes = await confirm(START_FRESH_MESSAGE, { title: BOARD_TEXT.startFreshTitle, okLabel: BOARD_TEXT.startFreshOk, cancelLabel: 'Cancel' });
        if (yes) {
          store.update(cmd.startFresh);
          options.startedFresh?.();
        }
      } finally {
        asking = false;
      }
    },
    async clearTrack() {
      const scope = cmd.clearTrackScope(store.getState());
      if (scope === 'nothing' || asking) return;
      if (scope === 'board') {
        asking = true;
        try {
          const q = CLEAR_BOARD_QUESTION;
          if (!(await confirm(q.message, { title: q.title, okLabel: q.ok, cancelLabel: 'Cancel' }))) return;
          // A track chosen meanwhile, or a board emptied, changes what the answer was about.
          if (cmd.clearTrackScope(store.getState()) !== 'board') return;
        } finally {
          asking = false;
        }
      }
      change(cmd.clearTrackCommand);
    },
    newProject() {
      options.run?.('file-new');
    },
    writes,
    change,
    run: (id, detail) => options.run?.(id, detail),
    has: (id) => options.has?.(id) ?? false,
    openScene(slot, stack) {
      writes.flush();
      options.run?.('editor-open', `${slot}:${stack}`);
    },
    actions: [
      menuAction('host-add-track', () => change(cmd.addTrackCommand)),
      menuAction('host-add-beat-before', () => change((s) => cmd.addBeat(s, 'before'))),
      menuAction('host-add-beat-after', () => change((s) => cmd.addBeat(s, 'after'))),
      menuAction('host-add-beat-to-stack', () => change(cmd.addBeatToStack)),
      menuAction('host-clear-track', () => (writes.flush(), services.clearTrack())),
      menuAction('host-clear-all', () => services.startFresh()),
      menuAction('host-titles-strip', () => change((s) => cmd.recaseTitles(s, 'strip'))),
      menuAction('host-titles-sentence', () => change((s) => cmd.recaseTitles(s, 'sentence'))),
      menuAction('host-titles-title', () => change((s) => cmd.recaseTitles(s, 'title'))),
      menuAction('host-titles-upper', () => change((s) => cmd.recaseTitles(s, 'upper'))),
      menuAction('host-view-compact', () => store.update(cmd.toggleCompact)),
      menuAction('host-view-starter-beats', () => store.update(cmd.toggleStarterBeats)),
      menuAction('host-view-waveform', () => store.update(cmd.toggleWaveform)),
      menuAction('host-toggle-dark-mode', () => toggleTheme()),
      menuAction('host-sign-out', () => defaultNavigation.signOut()),
      { id: 'board-go-to-slot', keys: [CARD_KEYS.goToSlot], perform: () => change(cmd.openGoTo) },
    ],
    stop() {
      writes.flush();
      for (const stop of stops) stop();
      dropView();
    },
  };

  let lastMode = boardView(store.getState()).mode;
  // Whatever can move a scene or take the writer elsewhere writes the buffers first:
  // a drag starting anywhere, the page going away, the window losing focus, undo.
  const flush = (): void => writes.flush();
  const onKey = (e: KeyboardEvent): void => {
    if ((e.ctrlKey || e.metaKey) && (e.key === 'z' || e.key === 'Z' || e.key === 'y' || e.key === 'Y')) flush();
  };
  const listeners: [string, EventListener][] = [['dragstart', flush], ['pagehide', flush], ['blur', flush], ['keydown', onKey as EventListener], ['host-undo', flush], ['host-redo', flush]];
  for (const [event, listener] of listeners) window.addEventListener(event, listener, true);
  const stops = [
    () => {
      for (const [event, listener] of listeners) window.removeEventListener(event, listener, true);
    },
    // After any change of the project (a load, an undo, another feature's edit)
    // every group keeps an empty slot, and a track asked for with no project
    // open is added: inside the same change, never as a second edit.
    store.addRepair((s) => (boardView(s).trackPending ? cmd.addTrackCommand(s) : cmd.settleBoard(s))),
    store.subscribe(() => {
      const state = store.getState();
      if (boardView(state).mode !== lastMode) {
        lastMode = boardView(state).mode;
        try {
          storage.setItem(CHAPTER_VIEW_KEY, lastMode === 'chapter' ? '1' : '0');
        } catch {
          // A full store keeps the mode for this run only.
        }
      }
      if (state.project && performance.getEntriesByName('vorlith-project-loaded').length === 0) performance.mark('vorlith-project-loaded');
    }),
  ];
  store.update(cmd.settleBoard);
  return services;
}
