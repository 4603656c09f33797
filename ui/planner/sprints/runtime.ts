// The planner screen's one sprint engine: its state, the 1-second tick, the
// board's word total it counts against, and the effects it asks for (sounds,
// the goal's fireworks). The editor's footer and the control bar both drive it
// through `sprints`, which holds the running engine while the feature is
// installed (and null otherwise).
import { createStore, type Store } from '../../frame/store';
import { activeBoard } from '../model/project';
import { totalWords } from '../model/words';
import type { PlannerStore } from '../store/plannerStore';
import type { Clock } from './clock';
import * as engine from './engine';
import type { SprintEffect, SprintState } from './engine';

export const TICK_MS = 1000;

export interface SprintRuntime {
  state: Store<SprintState>;
  /** Counts goal celebrations: the fireworks start whenever it changes. */
  celebrations: Store<number>;
  /** The board's word total now. */
  boardWords(): number;
  change(update: (s: SprintState) => SprintState): void;
  start(): void;
  togglePause(): void;
  stop(): void;
  abandon(): void;
  stopFromEditor(): void;
  submitCheckin(): void;
  skipCheckin(): void;
  toggleOpen(): void;
  dispose(): void;
}

export interface RuntimeOptions {
  clock: Clock;
  quoteCount: number;
  random?: () => number;
  sound?: (effect: SprintEffect) => void;
  /** Starts a repeating timer; returns its cancel. */
  every?: (ms: number, task: () => void) => () => void;
}

const defaultEvery = (ms: number, task: () => void): (() => void) => {
  const id = setInterval(task, ms);
  return () => clearInterval(id);
};

/** The running engine of this page, for the parts of other features that show or drive it. */
export const sprints: Store<SprintRuntime | null> = createStore<SprintRuntime | null>(null);

export function createSprintRuntime(planner: PlannerStore, options: RuntimeOptions): SprintRuntime {
  const random = options.random ?? Math.random;
  const pickQuote = (): number => Math.floor(random() * options.quoteCount) % Math.max(1, options.quoteCount);
  const state = createStore<SprintState>(engine.initialSprintState(pickQuote()));
  const celebrations = createStore(0);
  const every = options.every ?? defaultEvery;
  let cancelTick: (() => void) | null = null;
  let lastBoard: unknown = null;
  let lastWords = 0;

  const boardWords = (): number => {
    const project = planner.getState().project;
    if (!project) return 0;
    const board = activeBoard(project);
    if (board !== lastBoard) {
      lastBoard = board;
      lastWords = totalWords(board);
    }
    return lastWords;
  };

  const apply = (step: engine.Step): void => {
    state.update(() => step.state);
    for (const effect of step.effects) {
      options.sound?.(effect);
      if (effect === 'goal') celebrations.update((n) => n + 1);
    }
    follow();
  };
  const advance = (): void => apply(engine.advance(state.getState(), options.clock(), boardWords()));

  /** The tick runs only while a countdown runs; it reads the clock, so a throttled or late tick is only late on screen. */
  function follow(): void {
    const s = state.getState();
    const wanted = (s.phase === 'work' || s.phase === 'break') && !s.paused;
    if (wanted && !cancelTick) cancelTick = every(TICK_MS, advance);
    else if (!wanted && cancelTick) {
      cancelTick();
      cancelTick = null;
    }
  }

  const change = (update: (s: SprintState) => SprintState): void => {
    state.update(update);
    advance();
  };
  // The writer's typing counts toward the goal at once, not at the next tick.
  const stopWatching = planner.subscribe(() => {
    if (state.getState().phase === 'work') advance();
  });

  const runtime: SprintRuntime = {
    state,
    celebrations,
    boardWords,
    change,
    start: () => apply(engine.start(state.getState(), options.clock(), boardWords())),
    togglePause: () => change((s) => engine.togglePause(s, options.clock())),
    stop: () => change(engine.stop),
    abandon: () => change(engine.abandon),
    stopFromEditor: () => change(engine.stopFromEditor),
    submitCheckin: () => change((s) => engine.checkIn(s, engine.parseCheckin(s.checkinWords), options.clock(), pickQuote())),
    skipCheckin: () => change((s) => engine.checkIn(s, null, options.clock(), pickQuote())),
    toggleOpen: () => change((s) => engine.setOpen(s, !s.open)),
    dispose() {
      stopWatching();
      cancelTick?.();
      cancelTick = null;
    },
  };
  return runtime;
}
