// The board's services and actions: the menu's board commands, the questions
// asked before destructive commands, the remembered mode, and the rule every
// project change ends with (the empty cells), applied inside the change.
import { confirmAsync } from '../../frame/dialogs';
import { toggleTheme } from '../../frame/theme';
import { menuAction, type PlannerAction } from '../actions';
import { CHAPTER_VIEW_KEY } from '../store/keys';
import type { PlannerStore } from '../store/plannerStore';
import * as cmd from './commands';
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
  /** Opens the manuscript editor on a slot (stack −1) or a stack entry. */
  openScene(slot: number, stack: number): void;
  /** The board's commands, for the page's action registry. */
  actions: readonly PlannerAction[];
  stop(): void;
}

export interface BoardOptions {
  /** Runs another feature's action by id (New Project belongs to the files). */
  run?: (id: string, detail?: string) => void;
  confirm?: (message: string, options: { title: string; okLabel: string; cancelLabel?: string }) => Promise<boolean>;
  storage?: Pick<Storage, 'getItem' | 'setItem'>;
  /** After Start fresh: the blank project belongs to no file, so Save asks where. */
  startedFresh?: () => void;
}

export function installBoard(store: PlannerStore, options: BoardOptions = {}): BoardServices {
  const confirm = options.confirm ?? confirmAsync;
  const storage = options.storage ?? window.localStorage;
  let asking = false;
  const dropView = store.addView(BOARD_VIEW);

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
      store.update(cmd.clearTrackCommand);
    },
    newProject() {
      options.run?.('file-new');
    },
    openScene(slot, stack) {
      options.run?.('editor-open', `${slot}:${stack}`);
    },
    actions: [
      menuAction('host-add-track', () => store.update(cmd.addTrackCommand)),
      menuAction('host-add-beat-before', () => store.update((s) => cmd.addBeat(s, 'before'))),
      menuAction('host-add-beat-after', () => store.update((s) => cmd.addBeat(s, 'after'))),
      menuAction('host-add-beat-to-stack', () => store.update(cmd.addBeatToStack)),
      menuAction('host-clear-track', () => services.clearTrack()),
      menuAction('host-clear-all', () => services.startFresh()),
      menuAction('host-titles-strip', () => store.update((s) => cmd.recaseTitles(s, 'strip'))),
      menuAction('host-titles-sentence', () => store.update((s) => cmd.recaseTitles(s, 'sentence'))),
      menuAction('host-titles-title', () => store.update((s) => cmd.recaseTitles(s, 'title'))),
      menuAction('host-titles-upper', () => store.update((s) => cmd.recaseTitles(s, 'upper'))),
      menuAction('host-view-compact', () => store.update(cmd.toggleCompact)),
      menuAction('host-view-starter-beats', () => store.update(cmd.toggleStarterBeats)),
      menuAction('host-view-waveform', () => store.update(cmd.toggleWaveform)),
      menuAction('host-toggle-dark-mode', () => toggleTheme()),
    ],
    stop() {
      for (const stop of stops) stop();
      dropView();
    },
  };

  let lastMode = boardView(store.getState()).mode;
  const stops = [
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
