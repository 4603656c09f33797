import { describe, expect, it } from 'vitest';
import { setView } from '../board/commands';
import * as cmd from '../board/commands';
import { newBoard } from '../model/board';
import { activateBoard, createPlannerStore, initialPlannerState, projectLoaded, type PlannerStore } from '../store/plannerStore';
import { newProject } from '../model/project';
import type { Board } from '../model/types';
import { undo } from '../store/undo';
import { SceneBinding } from './binding';
import { navigationSequence, neighbour, stripBeatMarker, type SceneRef } from './scenes';

const MARKED = '<span data-beat-id="beat-a" style="display:none"></span><p>Old words.</p>';

function setup(notes: (string | null)[] = [MARKED, '<p>Other.</p>', null]) {
  const board: Board = { ...newBoard({ slots: 3, id: 'b1' }), slotIds: [-1, -1, -1], notes };
  const second: Board = { ...newBoard({ slots: 3, id: 'b2' }), slotIds: [-1, -1, -1], notes: ['<p>Board two.</p>', null, null] };
  const project = { ...newProject(board), planners: [board, second] };
  const store = createPlannerStore();
  store.update((s) => projectLoaded(s, project));
  let text = stripBeatMarker(notes[0] ?? '');
  const timers: (() => void)[] = [];
  const ref: SceneRef = { boardId: 'b1', beatId: 'beat-a', slot: 0, stack: -1, field: 'prose' };
  const binding = new SceneBinding({
    store,
    ref,
    opening: text,
    openedWithMarker: notes[0]?.includes('data-beat-id') ?? false,
    read: () => text,
    setTimer: (fn) => timers.push(fn),
    clearTimer: () => undefined,
  });
  const type = (html: string): void => {
    text = html;
    binding.input();
  };
  const board1 = (s: PlannerStore = store) => s.getState().project!.planners.find((b) => b.id === 'b1')!;
  return { store, binding, type, board1, timers };
}

describe('the editor’s text and its scene', () => {
  it('the first input writes at once: the unsaved flag, one undo step, the marker', () => {
    const { store, type, board1 } = setup();
    expect(store.getState().unsaved).toBe(false);
    type('<p>Old words. New</p>');
    expect(store.getState().unsaved).toBe(true);
    expect(board1().notes[0]).toBe('<span data-beat-id="beat-a" style="display:none"></span><p>Old words. New</p>');
    const steps = store.getState().undo.length;
    type('<p>Old words. New words</p>');
    store.flushPending();
    expect(store.getState().undo.length).toBe(steps);
  });

  it('a slot inserted before the scene while typing: the words land in the scene they were typed for', () => {
    const { store, type, board1, binding } = setup();
    type('<p>First.</p>');
    type('<p>First. Second.</p>');
    // Hovering slot 0 and adding a card before it moves the scene to slot 1.
    store.update((s) => cmd.addBeat(setView(s, { hovered: 0 }), 'before'));
    type('<p>First. Second. Third.</p>');
    binding.close();
    const notes = board1().notes;
    expect(notes[0]).toBeNull();
    expect(notes[1]).toContain('<p>First. Second. Third.</p>');
    expect(notes[2]).toBe('<p>Other.</p>');
  });

  it('pending words are written before the structural edit that follows them', () => {
    const { store, type, board1 } = setup();
    type('<p>One.</p>');
    type('<p>One. Two.</p>'); // waiting for the pause
    store.update((s) => cmd.addBeat(setView(s, { hovered: 0 }), 'before'));
    expect(board1().notes[1]).toContain('One. Two.');
    // Undoing the insert keeps the words typed before it.
    store.update(undo);
    expect(board1().notes[0]).toContain('One. Two.');
  });

  it('a board switch does not send the words to the same slot of the other board', () => {
    const { store, type, board1, binding } = setup();
    type('<p>Typed on board one.</p>');
    store.update((s) => activateBoard(s, 'b2'));
    type('<p>Typed on board one, more.</p>');
    binding.close();
    expect(board1().notes[0]).toContain('more.');
    expect(store.getState().project!.planners[1]!.notes[0]).toBe('<p>Board two.</p>');
  });

  it('opening and closing without typing writes nothing and leaves the flag', () => {
    const { store, binding, board1 } = setup();
    const before = board1();
    expect(binding.close()).toBe(false);
    expect(board1()).toBe(before);
    expect(store.getState().unsaved).toBe(false);
  });

  it('a scene that opened with its marker keeps it when emptied; a new one written empty gets none', () => {
    const kept = setup();
    kept.type('');
    kept.binding.close();
    expect(kept.board1().notes[0]).toBe('<span data-beat-id="beat-a" style="display:none"></span>');

    const fresh = setup([null, null, null]);
    fresh.type('<p>x</p>');
    expect(fresh.board1().notes[0]).toContain('data-beat-id');
    fresh.type('');
    fresh.binding.close();
    expect(fresh.board1().notes[0]).toBe('');
  });

  it('a scene deleted meanwhile is reported lost, nothing written elsewhere', () => {
    const store = createPlannerStore(initialPlannerState);
    const board: Board = { ...newBoard({ slots: 2, id: 'b1' }), slotIds: [-1, -1], notes: [MARKED, '<p>Keep.</p>'] };
    store.update((s) => projectLoaded(s, newProject(board)));
    let lost = false;
    let text = '<p>x</p>';
    const binding = new SceneBinding({ store, ref: { boardId: 'b1', beatId: 'beat-a', slot: 0, stack: -1, field: 'prose' }, opening: 'y', openedWithMarker: true, read: () => text, lost: () => (lost = true) });
    store.update((s) => cmd.removeCardCommand(s, 0));
    text = '<p>typed</p>';
    binding.input();
    expect(lost).toBe(true);
    expect(JSON.stringify(store.getState().project)).not.toContain('typed');
  });
});

describe('previous and next', () => {
  const board: Board = {
    ...newBoard({ slots: 5, id: 'nav' }),
    slotIds: [-1, -2, -8, -9, -1],
    titles: ['One', 'Chapter', 'Crossing', 'List', null],
    slotStacks: [[-1, -9], null, null, null, null],
    stackTitles: [['Entry', null], null, null, null, null],
  };
  it('runs through slots and their stack entries, leaving out headers, lists and Time Craft cards', () => {
    expect(navigationSequence(board).map((s) => [s.slot, s.stack, s.title])).toEqual([
      [0, -1, 'One'],
      [0, 0, 'Entry'],
      [4, -1, 'Scene 5'],
    ]);
  });
  it('from a Time Craft card’s notes, the neighbours are found by position', () => {
    const stops = navigationSequence(board);
    expect(neighbour(stops, { slot: 2, stack: -1 }, 1)).toMatchObject({ slot: 4 });
    expect(neighbour(stops, { slot: 2, stack: -1 }, -1)).toMatchObject({ slot: 0, stack: 0 });
    expect(neighbour(stops, { slot: 4, stack: -1 }, 1)).toBeNull();
  });
});
