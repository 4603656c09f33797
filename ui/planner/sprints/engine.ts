// The writing-sprint engine: a pure state machine. Time comes in from outside
// as a reading of a monotonic clock (milliseconds), so the countdown is always
// computed from when the current interval began running, never by counting
// ticks: a late or skipped tick cannot make it drift, a paused interval or the
// check-in does not count as writing time, and a test drives it with a fake
// clock. What should be heard or seen comes back as effects.

export type SprintPhase = 'idle' | 'work' | 'checkin' | 'break';
export type PresetKey = 'blitz' | 'standard' | 'deep' | 'flow' | 'custom';
export type SprintEffect = 'start' | 'end' | 'goal';

export const PRESETS: readonly { key: PresetKey; label: string; work: number; break: number }[] = [
  { key: 'blitz', label: 'Blitz', work: 10, break: 3 },
  { key: 'standard', label: 'Standard', work: 25, break: 5 },
  { key: 'deep', label: 'Deep Work', work: 50, break: 10 },
  { key: 'flow', label: 'Flow', work: 90, break: 20 },
  { key: 'custom', label: 'Custom', work: 25, break: 5 },
];

export const WORK_MINUTES = { min: 1, max: 180 } as const;
export const BREAK_MINUTES = { min: 1, max: 60 } as const;
export const CHAIN = { min: 1, max: 12 } as const;

export interface SprintLogEntry {
  num: number;
  mode: string;
  workSec: number;
  words: number | null;
  wpm: number | null;
}

export interface SprintState {
  open: boolean;
  phase: SprintPhase;
  paused: boolean;
  mode: PresetKey;
  workMinutes: number;
  breakMinutes: number;
  secondsLeft: number;
  totalSeconds: number;
  locked: boolean;
  goalWords: number | null;
  chainTotal: number;
  chainDone: number;
  streak: number;
  wordsToday: number;
  log: readonly SprintLogEntry[];
  quote: number;
  checkinWords: string;
  /** Board word total when the current work interval began; null while idle. */
  baseline: number | null;
  sprintNumber: number;
  /** Running time of the current interval before its last resume (ms). */
  runMs: number;
  /** Clock reading when the current interval last started running; null while paused, idle or at check-in. */
  runningSince: number | null;
  /** Running time of the work interval that just ended, for the check-in (seconds). */
  workSec: number;
  /** The goal chime has sounded in this work interval. */
  goalMet: boolean;
}

export function initialSprintState(quote = 0): SprintState {
  return {
    open: false,
    phase: 'idle',
    paused: false,
    mode: 'standard',
    workMinutes: 25,
    breakMinutes: 5,
    secondsLeft: 1500,
    totalSeconds: 1500,
    locked: false,
    goalWords: null,
    chainTotal: 1,
    chainDone: 0,
    streak: 0,
    wordsToday: 0,
    log: [],
    quote,
    checkinWords: '',
    baseline: null,
    sprintNumber: 0,
    runMs: 0,
    runningSince: null,
    workSec: 0,
    goalMet: false,
  };
}

export interface Step {
  state: SprintState;
  effects: SprintEffect[];
}

const clamp = (n: number, { min, max }: { min: number; max: number }): number => Math.min(max, Math.max(min, Math.round(n)));
const presetOf = (key: PresetKey) => PRESETS.find((p) => p.key === key)!;
const running = (s: SprintState): boolean => s.phase === 'work' || s.phase === 'break';

/** Idle with the countdown set to the work length. */
function toIdle(s: SprintState): SprintState {
  const total = 60 * s.workMinutes;
  return { ...s, phase: 'idle', paused: false, chainDone: 0, secondsLeft: total, totalSeconds: total, baseline: null, runMs: 0, runningSince: null, goalMet: false };
}

function beginWork(s: SprintState, now: number, words: number): SprintState {
  const total = 60 * s.workMinutes;
  return { ...s, phase: 'work', paused: false, sprintNumber: s.sprintNumber + 1, secondsLeft: total, totalSeconds: total, baseline: words, runMs: 0, runningSince: now, goalMet: false };
}

/** Milliseconds the current interval has run by `now`. */
export function runningMs(s: SprintState, now: number): number {
  return s.runMs + (s.runningSince === null ? 0 : Math.max(0, now - s.runningSince));
}

export function wordsInSprint(s: SprintState, boardWords: number): number {
  return s.phase !== 'idle' && s.baseline !== null ? Math.max(0, boardWords - s.baseline) : 0;
}

export function averageWpm(log: readonly SprintLogEntry[]): number | null {
  const values = log.flatMap((e) => (e.wpm === null ? [] : [e.wpm]));
  return values.length === 0 ? null : Math.round(values.reduce((a, b) => a + b, 0) / values.length);
}

export function setMode(s: SprintState, key: PresetKey): SprintState {
  if (s.phase !== 'idle') return s;
  const preset = presetOf(key);
  const next = key === 'custom' ? { ...s, mode: key } : { ...s, mode: key, workMinutes: preset.work, breakMinutes: preset.break };
  return toIdle(next);
}

export function setWorkMinutes(s: SprintState, minutes: number): SprintState {
  if (!Number.isFinite(minutes)) return s;
  const next = { ...s, workMinutes: clamp(minutes, WORK_MINUTES) };
  return s.phase === 'idle' ? toIdle(next) : next;
}

export function setBreakMinutes(s: SprintState, minutes: number): SprintState {
  return Number.isFinite(minutes) ? { ...s, breakMinutes: clamp(minutes, BREAK_MINUTES) } : s;
}

export function setGoal(s: SprintState, goal: number | null): SprintState {
  return { ...s, goalWords: goal !== null && Number.isInteger(goal) && goal > 0 ? goal : null };
}

export function setChainTotal(s: SprintState, total: number): SprintState {
  return Number.isFinite(total) ? { ...s, chainTotal: clamp(total, CHAIN) } : s;
}

export const setLocked = (s: SprintState, locked: boolean): SprintState => ({ ...s, locked });

/** Shows or hides the bar; a running timer keeps running while it is hidden (the bar's own × is offered only while idle). */
export const setOpen = (s: SprintState, open: boolean): SprintState => (s.open === open ? s : { ...s, open });

export function start(s: SprintState, now: number, words: number): Step {
  if (s.phase !== 'idle') return { state: s, effects: [] };
  return { state: beginWork(s, now, words), effects: ['start'] };
}

export function togglePause(s: SprintState, now: number): SprintState {
  if (!running(s)) return s;
  return s.paused ? { ...s, paused: false, runningSince: now } : { ...s, paused: true, runMs: runningMs(s, now), runningSince: null };
}

export const stop = (s: SprintState): SprintState => (s.phase === 'idle' ? s : toIdle(s));

/** Abandon gives up the work interval and the streak; refused in lock mode. */
export function abandon(s: SprintState): SprintState {
  if (s.phase !== 'work' || s.locked) return s;
  return toIdle({ ...s, streak: 0 });
}

/** The editor's "Stop sprint": during work it is Abandon (so lock mode holds there too), otherwise End. */
export function stopFromEditor(s: SprintState): SprintState {
  return s.phase === 'work' ? abandon(s) : stop(s);
}

/** Whether the editor offers "Stop sprint": never while a locked work interval runs. */
export const editorCanStop = (s: SprintState): boolean => s.phase !== 'idle' && !(s.phase === 'work' && s.locked);

export const setCheckinWords = (s: SprintState, text: string): SprintState => ({ ...s, checkinWords: text });

/** A check-in value that is not a non-negative integer counts as no words. */
export function parseCheckin(text: string): number | null {
  const t = text.trim();
  return /^\d+$/.test(t) ? Number(t) : null;
}

/** Logs the sprint (words may be null: skipped) and starts the break. `quote` is the break's quotation, picked by the caller. */
export function checkIn(s: SprintState, words: number | null, now: number, quote: number): SprintState {
  if (s.phase !== 'checkin') return s;
  const t = s.workSec;
  const wpm = words !== null && t > 0 ? Math.round((words / t) * 60) : null;
  const entry: SprintLogEntry = { num: s.sprintNumber, mode: presetOf(s.mode).label, workSec: Math.round(t), words, wpm };
  const total = 60 * s.breakMinutes;
  return {
    ...s,
    log: [...s.log, entry],
    wordsToday: s.wordsToday + (words ?? 0),
    streak: s.streak + 1,
    chainDone: s.chainDone + 1,
    quote,
    phase: 'break',
    paused: false,
    secondsLeft: total,
    totalSeconds: total,
    runMs: 0,
    runningSince: now,
  };
}

/**
 * Brings the state up to `now` with the board's current word total: the
 * countdown, the end of work, the end of a break (the next sprint of a chain
 * starts when the break ended, not when this reading came), and the goal.
 */
export function advance(s: SprintState, now: number, words: number): Step {
  const effects: SprintEffect[] = [];
  let state = s;
  for (;;) {
    if (!running(state) || state.paused) break;
    const elapsed = runningMs(state, now);
    const left = state.totalSeconds - Math.floor(elapsed / 1000);
    if (left > 0) {
      if (left !== state.secondsLeft) state = { ...state, secondsLeft: left };
      break;
    }
    const endedAt = now - (elapsed - state.totalSeconds * 1000);
    if (state.phase === 'work') {
      state = { ...state, phase: 'checkin', checkinWords: '', secondsLeft: 0, workSec: state.totalSeconds, runMs: state.totalSeconds * 1000, runningSince: null };
      effects.push('end');
      break;
    }
    if (state.chainDone < state.chainTotal) {
      state = beginWork(state, endedAt, words);
      effects.push('start');
    } else {
      state = toIdle(state);
      break;
    }
  }
  if (state.phase === 'work' && !state.goalMet && state.goalWords !== null && wordsInSprint(state, words) >= state.goalWords) {
    state = { ...state, goalMet: true };
    effects.push('goal');
  }
  return { state, effects };
}

/** "mm:ss" of a number of seconds. */
export function clockText(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  return `${String(Math.floor(s / 60)).padStart(2, '0')}:${String(s % 60).padStart(2, '0')}`;
}
