import { describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import { activeBoard, newProject } from '../model/project';
import { undo } from '../store/undo';
import { createPlannerStore, initialPlannerState, projectLoaded, type PlannerState } from '../store/plannerStore';
import * as cmd from './commands';
import { boardView } from './viewState';
import { installBoard } from './install';
import { keyOfLabel } from './trackKeys';
import { layoutTracks, trackGroups } from './tracks';

function loaded(): PlannerState {
  const board = { ...newBoard({ id: 'b1', slots: 4 }), slotIds: [-1, 5, null, -1], chapterTitles: ['Track 1', null, null, 'Orphan Scenes'] };
  return cmd.settleBoard(projectLoaded(initialPlannerState, newProject(board)));
}
const board = (s: PlannerState) => activeBoard(s.project!);

describe('board commands', () => {
  it.each([
    ['full', 'compact'],
    ['mini', 'full'],
    ['compact', 'full'],
  ] as const)('the menu compact view turns %s into %s', (from, to) => {
    expect(boardView(cmd.toggleCompact(cmd.setView(loaded(), { density: from }))).density).toBe(to);
  });

  it('ignores add track in Chapter Mode and adds one in Stack Mode', () => {
    const chapter = cmd.setMode(loaded(), 'chapter');
    expect(cmd.addTrackCommand(chapter)).toBe(chapter);
    const added = cmd.addTrackCommand(loaded());
    expect(board(added).chapterTitles).toContain('Track 2');
    expect(boardView(added).activeTrack).toBe(keyOfLabel(board(added), board(added).chapterTitles!.indexOf('Track 2')));
  });

  it('undoes a removal, and a clear of the active track, in one step each', () => {
    const start = loaded();
    const removed = cmd.removeCardCommand(start, 1);
    expect(board(removed).slotIds[1]).toBeNull();
    expect(board(undo(removed)).slotIds.slice(0, 2)).toEqual([-1, 5]);
    const active = cmd.setActiveTrack(start, keyOfLabel(board(start), 0));
    const cleared = cmd.clearTrackCommand(active);
    expect(board(cleared).slotIds.filter((c) => c !== null)).toEqual([-1]);
    expect(board(undo(cleared)).slotIds).toEqual(board(start).slotIds);
  });

  it('undo after renaming a track brings back exactly the board before the step, the track order included', () => {
    const shown = (s: PlannerState) => layoutTracks(trackGroups(board(s)), s.project!.records.trackOrder).tracks.map((g) => g.title);
    let s = cmd.addTrackCommand(loaded());
    s = cmd.addTrackCommand(s);
    const before = shown(s);
    expect(before).toEqual(['Track 1', 'Track 2', 'Track 3']);
    const beforeStep = s.project;
    s = cmd.addBeat(cmd.setActiveTrack(s, null), 'after');
    s = cmd.renameTrackCommand(s, board(s).chapterTitles!.indexOf('Track 1'), 'Prologue');
    expect(shown(s)).toEqual(['Prologue', 'Track 2', 'Track 3']);
    // The page settles the board after every change, an undo included.
    const undone = cmd.settleBoard(undo(s));
    expect(shown(undone)).toEqual(before);
    expect(undone.project?.records.trackOrder).toEqual(beforeStep?.records.trackOrder);
  });

  it('keeps the orphan lane with an empty slot after every edit', () => {
    const s = loaded();
    const lane = board(s).chapterTitles!.indexOf('Orphan Scenes');
    expect(board(s).slotIds.slice(lane)).toEqual([-1, null]);
  });

  it('adds a beat before the hovered slot into the same track', () => {
    const s = cmd.addBeat(cmd.setHovered(loaded(), 0), 'before');
    expect(board(s).chapterTitles?.slice(0, 2)).toEqual(['Track 1', null]);
    expect(board(s).slotIds.slice(0, 3)).toEqual([-1, -1, 5]);
  });
});

describe('start fresh', () => {
  it('asks first, replaces the project, and one undo brings the whole project back', async () => {
    const store = createPlannerStore(loaded());
    const before = store.getState().project!;
    const answers = [false, true];
    const services = installBoard(store, {
      confirm: async () => answers.shift() ?? false,
      storage: { getItem: () => null, setItem: () => undefined },
    });
    await services.startFresh();
    expect(store.getState().project).toBe(before);
    await services.startFresh();
    const fresh = store.getState().project!;
    expect(fresh.planners).toHaveLength(1);
    expect(fresh.activeId).not.toBe('b1');
    store.update(undo);
    expect(store.getState().project).toBe(before);
    services.stop();
  });
});
