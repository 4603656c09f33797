import { afterEach, describe, expect, it, vi } from 'vitest';
import { registryWith } from '../testing/actions';
import { newBoard, normaliseBoard } from '../model/board';
import { activeBoard, newProject } from '../model/project';
import type { Board } from '../model/types';
import { createPlannerStore, initialPlannerState, projectLoaded } from '../store/plannerStore';
import * as cmd from './commands';
import { installBoard } from './install';
import { CLEAR_BOARD_QUESTION } from './texts';
import { keyOfLabel } from './trackKeys';

const twoTracks = (): Board => ({
  ...newBoard({ id: 'b1', name: 'Main', slots: 4 }),
  slotIds: [-1, -1, -1, -1],
  titles: ['One', 'Two', 'Three', 'Four'],
  chapterTitles: ['Act One', null, 'Act Two', null],
});

let stop: () => void = () => undefined;
afterEach(() => stop());

function setup(answer: boolean) {
  const store = createPlannerStore(projectLoaded(initialPlannerState, newProject(twoTracks())));
  const confirm = vi.fn(async () => answer);
  const startedFresh = vi.fn();
  const storage = { getItem: () => null, setItem: () => undefined };
  const services = installBoard(store, { confirm, storage, startedFresh });
  const commands = registryWith(services.actions, store.getState);
  stop = services.stop;
  const titles = () => activeBoard(store.getState().project!).titles.filter((t) => t !== null);
  return { store, commands, confirm, startedFresh, titles };
}

describe('Clear Track from the menu', () => {
  it('with no track active asks before clearing the whole board, and "Cancel" keeps every scene', async () => {
    const t = setup(false);
    t.commands.runHostEvent('host-clear-track');
    await vi.waitFor(() => expect(t.confirm).toHaveBeenCalledOnce());
    expect(t.confirm.mock.calls[0]).toEqual([CLEAR_BOARD_QUESTION.message, { title: CLEAR_BOARD_QUESTION.title, okLabel: CLEAR_BOARD_QUESTION.ok, cancelLabel: 'Cancel' }]);
    await Promise.resolve();
    expect(t.titles()).toEqual(['One', 'Two', 'Three', 'Four']);
  });

  it('with no track active clears the board once the writer agrees', async () => {
    const t = setup(true);
    t.commands.runHostEvent('host-clear-track');
    await vi.waitFor(() => expect(t.titles()).toEqual([]));
  });

  it('with a track active clears that track without a question', async () => {
    const t = setup(true);
    t.store.update((s) => cmd.setActiveTrack(s, keyOfLabel(activeBoard(s.project!), activeBoard(s.project!).chapterTitles!.indexOf('Act Two'))));
    t.commands.runHostEvent('host-clear-track');
    await vi.waitFor(() => expect(t.titles()).toEqual(['One', 'Two']));
    expect(t.confirm).not.toHaveBeenCalled();
  });
});

describe('Start fresh', () => {
  it('after the question, leaves a blank board that belongs to no file', async () => {
    const t = setup(true);
    t.commands.runHostEvent('host-clear-all');
    await vi.waitFor(() => expect(t.startedFresh).toHaveBeenCalledOnce());
    expect(t.titles()).toEqual([]);
  });
});

describe('the board’s repair of every project change', () => {
  it('keep the empty-cell rule inside the change: listeners see the settled board once, and no second edit follows', () => {
    const store = createPlannerStore(projectLoaded(initialPlannerState, newProject(normaliseBoard({ id: 'b1', slotIds: [1, 2], titles: ['One', 'Two'] }))));
    const board = installBoard(store, { storage: { getItem: () => null, setItem: () => undefined } });
    const seen: (number | null)[][] = [];
    store.subscribe(() => seen.push([...activeBoard(store.getState().project!).slotIds]));
    // A load puts in a board whose track has no empty slot.
    store.update((s) => projectLoaded(s, newProject(normaliseBoard({ id: 'b2', slotIds: [7], chapterTitles: ['Act'] }))));
    expect(seen).toHaveLength(1);
    expect(seen[0]).toContain(null);
    expect(store.getState().unsaved).toBe(false);
    board.stop();
  });
});
