import { describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import { BUILT_IN } from '../model/cards';
import { newProject } from '../model/project';
import { editBoard } from '../store/edit';
import { createPlannerStore, projectLoaded } from '../store/plannerStore';
import { createSprintRuntime } from './runtime';
import { setGoal, setWorkMinutes, type SprintEffect } from './engine';

function setup() {
  const planner = createPlannerStore();
  const board = { ...newBoard({ slots: 1 }), slotIds: [BUILT_IN.blank], notes: ['one two'] };
  planner.update((s) => projectLoaded(s, newProject(board)));
  let now = 0;
  const ticks = new Set<() => void>();
  const heard: SprintEffect[] = [];
  const runtime = createSprintRuntime(planner, {
    clock: () => now,
    quoteCount: 101,
    random: () => 0.5,
    sound: (e) => heard.push(e),
    every: (_ms, task) => (ticks.add(task), () => ticks.delete(task)),
  });
  const write = (text: string) => planner.update((s) => editBoard(s, board.id, (b) => ({ ...b, notes: [text] })));
  const tick = (ms: number) => {
    now += ms;
    for (const t of [...ticks]) t();
  };
  return { runtime, heard, ticks, write, tick };
}

describe('the page’s sprint runtime', () => {
  it('ticks only while a countdown runs, counts the board’s words from the start, and celebrates a goal once', () => {
    const { runtime, heard, ticks, write, tick } = setup();
    runtime.change((s) => setGoal(setWorkMinutes(s, 1), 3));
    expect(ticks.size).toBe(0);
    runtime.start();
    expect(ticks.size).toBe(1);
    expect(runtime.state.getState().baseline).toBe(2);
    write('one two three four');
    expect(runtime.celebrations.getState()).toBe(0);
    write('one two three four five');
    expect(runtime.celebrations.getState()).toBe(1);
    runtime.togglePause();
    expect(ticks.size).toBe(0);
    runtime.togglePause();
    tick(60_000);
    expect(runtime.state.getState().phase).toBe('checkin');
    expect(ticks.size).toBe(0);
    runtime.change((s) => ({ ...s, checkinWords: '3' }));
    runtime.submitCheckin();
    expect(runtime.state.getState()).toMatchObject({ phase: 'break', quote: 50, wordsToday: 3 });
    expect(ticks.size).toBe(1);
    runtime.stopFromEditor();
    expect(ticks.size).toBe(0);
    expect(heard).toEqual(['start', 'goal', 'end']);
    runtime.dispose();
  });
});
