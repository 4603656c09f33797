import { describe, expect, it } from 'vitest';
import {
  abandon, advance, averageWpm, checkIn, clockText, editorCanStop, initialSprintState, parseCheckin, setChainTotal, setGoal, setLocked, setMode,
  setWorkMinutes, start, stop, stopFromEditor, togglePause, type SprintEffect, type SprintState,
} from './engine';

/** Drives the engine as the page does: a fake monotonic clock, the board's word total, the effects heard. */
function driver(initial: SprintState = initialSprintState()) {
  let state = initial;
  let now = 1_000_000;
  let words = 0;
  const heard: SprintEffect[] = [];
  const step = (r: { state: SprintState; effects: SprintEffect[] }) => ((state = r.state), heard.push(...r.effects));
  return {
    get state() {
      return state;
    },
    heard,
    do(change: (s: SprintState, now: number, words: number) => SprintState) {
      state = change(state, now, words);
      step(advance(state, now, words));
    },
    start: () => step(start(state, now, words)),
    /** Moves the clock on, ticking every `tickMs` as a throttled timer might. */
    wait(ms: number, tickMs = 1000) {
      const end = now + ms;
      while (now < end) {
        now = Math.min(end, now + tickMs);
        step(advance(state, now, words));
      }
    },
    type(n: number) {
      words += n;
      step(advance(state, now, words));
    },
    get now() {
      return now;
    },
  };
}

describe('the sprint engine', () => {
  it('a 2-sprint Blitz chain: work, check-in, break, work, check-in, break, idle', () => {
    const d = driver(setChainTotal(setMode(initialSprintState(), 'blitz'), 2));
    expect(d.state).toMatchObject({ workMinutes: 10, breakMinutes: 3, secondsLeft: 600 });
    d.start();
    expect(d.state).toMatchObject({ phase: 'work', sprintNumber: 1, secondsLeft: 600 });
    d.wait(599_000);
    expect(d.state).toMatchObject({ phase: 'work', secondsLeft: 1 });
    d.wait(1000);
    expect(d.state).toMatchObject({ phase: 'checkin', secondsLeft: 0 });
    // Time at the check-in counts for nothing.
    d.wait(120_000);
    d.do((s, now) => checkIn(s, 300, now, 7));
    expect(d.state).toMatchObject({ phase: 'break', secondsLeft: 180, quote: 7, chainDone: 1, streak: 1, wordsToday: 300 });
    expect(d.state.log).toEqual([{ num: 1, mode: 'Blitz', workSec: 600, words: 300, wpm: 30 }]);
    d.wait(180_000);
    expect(d.state).toMatchObject({ phase: 'work', sprintNumber: 2, secondsLeft: 600 });
    d.wait(600_000);
    d.do((s, now) => checkIn(s, null, now, 3));
    expect(d.state.log[1]).toEqual({ num: 2, mode: 'Blitz', workSec: 600, words: null, wpm: null });
    d.wait(180_000);
    expect(d.state).toMatchObject({ phase: 'idle', chainDone: 0, secondsLeft: 600, baseline: null });
    expect(d.heard).toEqual(['start', 'end', 'start', 'end']);
  });

  it('never drifts: a tick that comes late or irregularly still ends the interval on time', () => {
    const d = driver(setWorkMinutes(initialSprintState(), 1));
    d.start();
    d.wait(59_999, 1370);
    expect(d.state.phase).toBe('work');
    expect(d.state.secondsLeft).toBe(1);
    d.wait(1);
    expect(d.state.phase).toBe('checkin');
  });

  it('one late reading after a long sleep lands in the right phase: the next chained sprint starts when the break ended', () => {
    const d = driver(setChainTotal(setMode(initialSprintState(), 'blitz'), 2));
    d.start();
    d.wait(600_000);
    d.do((s, now) => checkIn(s, 10, now, 0));
    d.wait(180_000 + 125_000, 305_000);
    expect(d.state).toMatchObject({ phase: 'work', sprintNumber: 2, secondsLeft: 600 - 125 });
  });

  it('pausing holds the countdown; paused time is not work time', () => {
    const d = driver(setWorkMinutes(initialSprintState(), 1));
    d.start();
    d.wait(20_000);
    d.do((s, now) => togglePause(s, now));
    expect(d.state).toMatchObject({ paused: true, secondsLeft: 40 });
    d.wait(300_000);
    expect(d.state).toMatchObject({ phase: 'work', secondsLeft: 40 });
    d.do((s, now) => togglePause(s, now));
    d.wait(40_000);
    expect(d.state.phase).toBe('checkin');
    d.do((s, now) => checkIn(s, 60, now, 0));
    expect(d.state.log[0]).toMatchObject({ workSec: 60, wpm: 60 });
    // Not offered at check-in or when idle.
    const idle = initialSprintState();
    expect(togglePause(idle, 5)).toBe(idle);
  });

  it('abandon resets the streak; End during a break keeps it; lock mode refuses abandon but not End', () => {
    const d = driver(setWorkMinutes(initialSprintState(), 1));
    d.start();
    d.wait(60_000);
    d.do((s, now) => checkIn(s, 5, now, 0));
    expect(d.state.streak).toBe(1);
    d.do(stop);
    expect(d.state).toMatchObject({ phase: 'idle', streak: 1, secondsLeft: 60 });
    d.start();
    d.do(abandon);
    expect(d.state).toMatchObject({ phase: 'idle', streak: 0 });

    d.do((s) => setLocked(s, true));
    d.start();
    const locked = d.state;
    expect(abandon(locked)).toBe(locked);
    expect(stopFromEditor(locked)).toBe(locked);
    expect(editorCanStop(locked)).toBe(false);
    d.wait(60_000);
    d.do((s, now) => checkIn(s, null, now, 0));
    expect(editorCanStop(d.state)).toBe(true);
    expect(stopFromEditor(d.state).phase).toBe('idle');
  });

  it('the editor’s Stop sprint during unlocked work is Abandon', () => {
    const d = driver();
    d.start();
    expect(stopFromEditor({ ...d.state, streak: 4 })).toMatchObject({ phase: 'idle', streak: 0 });
  });

  it('the goal chimes once per work interval, even when the count dips and rises again; words in sprint never go negative', () => {
    const d = driver(setGoal(setWorkMinutes(initialSprintState(), 5), 50));
    d.type(1000);
    d.start();
    expect(d.state.baseline).toBe(1000);
    d.type(49);
    expect(d.heard).toEqual(['start']);
    d.type(1);
    d.type(-30);
    d.type(40);
    expect(d.heard).toEqual(['start', 'goal']);
    d.type(-2000);
    d.wait(300_000);
    expect(d.state.phase).toBe('checkin');
    d.do((s, now) => checkIn(s, 1, now, 0));
    d.wait(300_000);
    expect(d.state.phase).toBe('idle');
  });

  it('presets apply only while idle; the lengths and counts stay in range', () => {
    let s = setMode(initialSprintState(), 'deep');
    expect(s).toMatchObject({ workMinutes: 50, breakMinutes: 10, secondsLeft: 3000, totalSeconds: 3000 });
    s = setMode(s, 'custom');
    expect(s).toMatchObject({ mode: 'custom', workMinutes: 50 });
    expect(setWorkMinutes(s, 999).workMinutes).toBe(180);
    expect(setWorkMinutes(s, 0).secondsLeft).toBe(60);
    expect(setChainTotal(s, 40).chainTotal).toBe(12);
    expect(setGoal(s, -5).goalWords).toBeNull();
    const run = start(s, 0, 0).state;
    expect(setMode(run, 'blitz')).toBe(run);
  });

  it.each([
    ['312', 312],
    [' 0 ', 0],
    ['', null],
    ['-4', null],
    ['12.5', null],
    ['lots', null],
  ])('check-in text %j counts as %j', (text, words) => expect(parseCheckin(text)).toBe(words));

  it('averages the wpm of the sprints that have one', () => {
    expect(averageWpm([])).toBeNull();
    expect(averageWpm([{ num: 1, mode: 'x', workSec: 1, words: null, wpm: null }, { num: 2, mode: 'x', workSec: 1, words: 1, wpm: 31 }, { num: 3, mode: 'x', workSec: 1, words: 1, wpm: 40 }])).toBe(36);
    expect(clockText(1500)).toBe('25:00');
    expect(clockText(61)).toBe('01:01');
  });
});
