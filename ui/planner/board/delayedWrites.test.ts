import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { newBoard } from '../model/board';
import { activeBoard, newProject } from '../model/project';
import { createPlannerStore, initialPlannerState, projectLoaded, type PlannerState } from '../store/plannerStore';
import { undo } from '../store/undo';
import * as cmd from './commands';
import { installBoard } from './install';
import { DelayedWrites, type PendingWrite, type SceneBinding } from './delayedWrites';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('delayed writes', () => {
  const scene: SceneBinding = { boardId: 'b', slot: 2, position: 0, card: -1 };

  it('writes 400 ms after the last keystroke, once, with the last value', () => {
    const writes: PendingWrite[] = [];
    const w = new DelayedWrites({ cardAt: () => -1, write: (p) => writes.push(p) });
    w.schedule(scene, 'title', 'A');
    vi.advanceTimersByTime(300);
    w.schedule(scene, 'title', 'Ab');
    vi.advanceTimersByTime(399);
    expect(writes).toEqual([]);
    expect(w.waiting(scene, 'title')).toEqual({ value: 'Ab' });
    vi.advanceTimersByTime(1);
    expect(writes.map((p) => p.value)).toEqual(['Ab']);
    expect(w.size).toBe(0);
  });

  it('drops a write whose place now holds another card instead of giving it the wrong scene', () => {
    const writes: PendingWrite[] = [];
    let card: number | null = -1;
    const w = new DelayedWrites({ cardAt: () => card, write: (p) => writes.push(p) });
    w.schedule(scene, 'title', 'typed');
    card = 7;
    w.flush();
    expect(writes).toEqual([]);
  });

  function loaded(): PlannerState {
    const b = { ...newBoard({ id: 'b1', slots: 4 }), slotIds: [-1, 5, null, -1], titles: ['one', 'two', null, null], chapterTitles: ['Track 1', null, null, 'Orphan Scenes'] };
    return cmd.settleBoard(projectLoaded(initialPlannerState, newProject(b)));
  }

  it.each([
    ['a move', (s: PlannerState) => cmd.moveSlotBy(s, 0, 1), 1],
    ['an insert before it', (s: PlannerState) => cmd.addBeat(cmd.setHovered(s, 0), 'before'), 1],
    ['a removal of the card', (s: PlannerState) => cmd.removeCardCommand(s, 0), -1],
  ])('a title typed and then %s: the title is written first, to the scene it was typed for, as its own undo step', (_name, change, at) => {
    const store = createPlannerStore(loaded());
    const services = installBoard(store, { storage: { getItem: () => null, setItem: () => undefined } });
    services.writes.schedule({ boardId: 'b1', slot: 0, position: 0, card: -1 }, 'title', 'Typed title');
    services.change(change);
    const b = activeBoard(store.getState().project!);
    if (at >= 0) expect(b.titles[at]).toBe('Typed title');
    else expect(b.titles).not.toContain('Typed title');
    expect(b.titles.filter((t) => t === 'Typed title').length).toBeLessThanOrEqual(1);
    expect(activeBoard(undo(store.getState()).project!).titles).toContain('Typed title');
    expect(services.writes.size).toBe(0);
    services.stop();
  });

  it('a drag starting anywhere writes what was typed', () => {
    const store = createPlannerStore(loaded());
    const services = installBoard(store, { storage: { getItem: () => null, setItem: () => undefined } });
    services.writes.schedule({ boardId: 'b1', slot: 1, position: 0, card: 5 }, 'title', 'Dragged');
    window.dispatchEvent(new Event('dragstart'));
    expect(activeBoard(store.getState().project!).titles[1]).toBe('Dragged');
    services.stop();
  });
});
