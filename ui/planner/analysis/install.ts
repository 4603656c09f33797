// The analysis feature's services: its view store, the menu commands, and the
// analysis kept up to date behind the writer's typing. A change of the board
// is analysed a moment later, never inside the keystroke that made it, and only
// while the panel or the waveform is on screen.
import { menuAction, type PlannerAction } from '../actions';
import { createBoardAnalyser } from '../model/analysis/analyser';
import { activeBoard } from '../model/project';
import type { Board } from '../model/types';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { boardView } from '../board/viewState';
import { closePanel, openPanel, sidePanels } from '../arcs/sidePanels';
import { analysed, ANALYSIS_VIEW, analysisView, togglePanel, updateAnalysisView } from './analysisState';

/** The Word Count panel's place among the side panels. */
export const WORD_COUNT_PANEL = 'word-count';

/** How long after a change the analysis follows it: typing never waits for it. */
export const ANALYSIS_DELAY_MS = 120;

export interface AnalysisServices {
  actions: readonly PlannerAction[];
  stop(): void;
}

export interface AnalysisOptions {
  /** Runs `task` later, off the current event; returns a cancel. */
  later?: (task: () => void) => () => void;
}

const boardOf = (s: PlannerState): Board | null => (s.project ? activeBoard(s.project) : null);
/** The waveform is drawn in Stack Mode when the writer has shown it. */
export const waveformShown = (s: PlannerState): boolean => s.project !== null && boardView(s).waveform && boardView(s).mode === 'stack';

const defaultLater = (task: () => void): (() => void) => {
  const timer = setTimeout(task, ANALYSIS_DELAY_MS);
  return () => clearTimeout(timer);
};

export function installAnalysis(store: PlannerStore, options: AnalysisOptions = {}): AnalysisServices {
  const later = options.later ?? defaultLater;
  const dropView = store.addView(ANALYSIS_VIEW);
  const analyser = createBoardAnalyser();
  let cancel: (() => void) | null = null;

  const wanted = (): boolean => analysisView(store.getState()).panelOpen || waveformShown(store.getState());
  const analyseNow = (): void => {
    cancel?.();
    cancel = null;
    const board = boardOf(store.getState());
    store.update((s) => updateAnalysisView(s, (v) => analysed(v, board ? analyser.analyse(board) : null)));
  };
  let lastBoard: Board | null = null;
  let shown = wanted();

  const follow = (): void => {
    const nowShown = wanted();
    const board = boardOf(store.getState());
    const changed = board !== lastBoard;
    lastBoard = board;
    if (!nowShown) {
      shown = false;
      return;
    }
    // Coming into view (or another board): analysed at once; a change of the text while shown: a moment later.
    if (!shown || analysisView(store.getState()).analysis?.boardId !== board?.id) {
      shown = true;
      analyseNow();
    } else if (changed && cancel === null) {
      cancel = later(analyseNow);
    }
  };

  const actions: PlannerAction[] = [menuAction('host-view-wc', () => store.update((s) => updateAnalysisView(s, togglePanel)))];
  // The panel is one of the side panels: it takes its place in their order, and
  // leaves the view's flag when another panel pushes it out or it is closed there.
  const followOrder = (): void => {
    const open = analysisView(store.getState()).panelOpen;
    const listed = sidePanels.getState().includes(WORD_COUNT_PANEL);
    if (open && !listed) sidePanels.update((o) => openPanel(o, WORD_COUNT_PANEL));
    else if (!open && listed) sidePanels.update((o) => closePanel(o, WORD_COUNT_PANEL));
  };
  let wasListed = sidePanels.getState().includes(WORD_COUNT_PANEL);
  const followPanels = (): void => {
    const listed = sidePanels.getState().includes(WORD_COUNT_PANEL);
    if (wasListed && !listed && analysisView(store.getState()).panelOpen) store.update((s) => updateAnalysisView(s, (v) => ({ ...v, panelOpen: false })));
    wasListed = listed;
  };
  const stops = [store.subscribe(follow), store.subscribe(followOrder), sidePanels.subscribe(followPanels), dropView, () => sidePanels.update((o) => closePanel(o, WORD_COUNT_PANEL))];
  followOrder();
  follow();
  return {
    actions,
    stop() {
      cancel?.();
      for (const stop of stops) stop();
    },
  };
}
