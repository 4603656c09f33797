import { describe, expect, it, vi } from 'vitest';
import {
  clearNotice,
  createPlannerStore,
  documentOpened,
  fileNameOf,
  initialPlannerState,
  setUnsaved,
  projectLoaded,
  editProject,
  editBoardRecord,
  structuralEdit,
  activateBoard,
  showNotice,
  type PlannerState,
} from './plannerStore';
import { viewKey, viewOf, withView } from './views';
import { normaliseBoard } from '../model/board';
import { addBoard } from '../model/boards';
import { newProject } from '../model/project';

describe('planner state updates', () => {
  it.each([
    ['/home/ann/Novel.vlpf', 'Novel.vlpf'],
    ['/home/ann/My Novel.vlpf', 'My Novel.vlpf'],
    ['/home/ann/Outline/', 'Outline'],
    ['Novel.vlpf', 'Novel.vlpf'],
  ])('names the document opened from %s "%s"', (path, name) => {
    expect(fileNameOf(path)).toBe(name);
    expect(documentOpened(initialPlannerState, path).openedDocument).toEqual({ name, path });
  });

  it('replaces the opened document and leaves everything else alone', () => {
    const before = { ...initialPlannerState, unsaved: true, notice: 'Saved.' };
    const after = documentOpened(documentOpened(before, '/a/One.vlpf'), '/b/Two.vlpf');
    expect(after).toEqual({ ...before, openedDocument: { name: 'Two.vlpf', path: '/b/Two.vlpf' } });
    expect(before.openedDocument).toBeNull();
  });

  it('returns the same state when an update changes nothing', () => {
    const opened = documentOpened(initialPlannerState, '/a/One.vlpf');
    expect(documentOpened(opened, '/a/One.vlpf')).toBe(opened);
    expect(setUnsaved(initialPlannerState, false)).toBe(initialPlannerState);
    expect(clearNotice(initialPlannerState)).toBe(initialPlannerState);
    const noticed = showNotice(initialPlannerState, 'Saved.');
    expect(showNotice(noticed, 'Saved.')).toBe(noticed);
    expect(clearNotice(noticed).notice).toBeNull();
  });

});

describe('the edit entry point', () => {
  const board = () => normaliseBoard({ id: 'b1', name: 'Main', slotIds: [1, 2, 3], titles: ['A', 'B', 'C'] });
  const loaded = () => projectLoaded({ ...initialPlannerState, unsaved: true }, newProject(board()));

  it('a loaded project starts saved with nothing selected and no undo steps of the one before', () => {
    const before = { ...initialPlannerState, selected: 2, undo: [{ kind: 'board', boardId: 'x', lists: {} }] as never };
    const state = projectLoaded(before, newProject(board()));
    expect([state.selected, state.undo]).toEqual([null, []]);
  });

  it('an edit that changes the project marks it unsaved; one that changes nothing is no edit', () => {
    const state = { ...loaded(), unsaved: false };
    expect(editProject(state, (p) => p)).toBe(state);
    const edited = editBoardRecord(state, 'b1', (b) => ({ ...b, name: 'Renamed' }));
    expect([edited.unsaved, edited.project?.planners[0]?.name]).toEqual([true, 'Renamed']);
    expect(editBoardRecord(state, 'no-such-board', (b) => ({ ...b, name: 'x' }))).toBe(state);
  });

  it('a structural edit moves the selection with the scene and marks the project unsaved', () => {
    const state = { ...loaded(), unsaved: false, selected: 2 };
    const edited = structuralEdit(state, { kind: 'remove', at: 0 });
    expect([edited.selected, edited.unsaved, edited.project?.planners[0]?.titles]).toEqual([1, true, ['B', 'C']]);
  });

  it('switching boards is no edit of the writer\'s, and an unknown board changes nothing', () => {
    const two = { ...loaded(), unsaved: false, project: addBoard(newProject(board())) };
    const second = two.project.planners[1]!.id;
    const switched = activateBoard(two, second);
    expect([switched.project?.activeId, switched.unsaved]).toEqual([second, false]);
    expect(activateBoard(two, 'nope')).toBe(two);
  });
});

describe('planner store', () => {
  it('notifies subscribers of real changes only, until they unsubscribe', () => {
    const store = createPlannerStore();
    const listener = vi.fn();
    const unsubscribe = store.subscribe(listener);

    store.update((state) => setUnsaved(state, false));
    expect(listener).not.toHaveBeenCalled();
    store.update((state) => setUnsaved(state, true));
    expect(listener).toHaveBeenCalledTimes(1);
    expect(store.getState().unsaved).toBe(true);

    unsubscribe();
    store.update((state) => setUnsaved(state, false));
    expect(listener).toHaveBeenCalledTimes(1);
  });
});

describe('the store’s repairs', () => {
  // A rule that every project keeps: its first board is named.
  const named = (s: PlannerState): PlannerState =>
    s.project && s.project.planners[0]?.name === '' ? editBoardRecord(s, s.project.planners[0].id, (b) => ({ ...b, name: 'Untitled' })) : s;
  const unnamed = () => newProject(normaliseBoard({ id: 'b1', name: '', slotIds: [1] }));

  it('run inside the change that needs them, so listeners see the kept rule once; a rule removed runs no more', () => {
    const store = createPlannerStore();
    const remove = store.addRepair(named);
    const seen: string[] = [];
    store.subscribe(() => seen.push(store.getState().project?.planners[0]?.name ?? '-'));
    store.update((s) => projectLoaded(s, unnamed()));
    expect(seen).toEqual(['Untitled']);
    remove();
    store.update((s) => projectLoaded(s, unnamed()));
    expect(seen).toEqual(['Untitled', '']);
  });

  it('wait, for data put in place as stored, until repairNow keeps them as a change of its own', () => {
    const store = createPlannerStore();
    store.addRepair(named);
    store.putInPlace((s) => ({ ...projectLoaded(s, unnamed()), unsaved: false }));
    expect(store.getState().project?.planners[0]?.name).toBe('');
    store.repairNow();
    expect([store.getState().project?.planners[0]?.name, store.getState().unsaved]).toEqual(['Untitled', true]);
  });
});

describe('feature views', () => {
  const TALLY = viewKey('tally', { count: 0, file: 'a' }, (v) => (v.file === '' ? v : { ...v, file: '' }));
  const other = viewKey('tally', { count: 0, file: 'a' });

  it('read their initial value until changed, and return the same state for a change that changes nothing', () => {
    const state = initialPlannerState;
    expect(viewOf(state, TALLY)).toBe(TALLY.initial);
    expect(withView(state, TALLY, TALLY.initial)).toBe(state);
    const counted = withView(state, TALLY, { count: 1, file: 'a' });
    expect(viewOf(counted, TALLY).count).toBe(1);
    expect(withView(counted, TALLY, viewOf(counted, TALLY))).toBe(counted);
  });

  it('keep what outlives a replaced project and drop the rest; other state of the view stays', () => {
    const counted = withView(initialPlannerState, TALLY, { count: 3, file: 'a' });
    const replaced = projectLoaded(counted, newProject(normaliseBoard({ id: 'b1', slotIds: [1] })));
    expect(viewOf(replaced, TALLY)).toEqual({ count: 3, file: '' });
  });

  it('are put in place by the feature that owns them and dropped when it stops; two features may not share a name', () => {
    const store = createPlannerStore();
    const drop = store.addView(TALLY);
    expect(Object.keys(store.getState().views)).toEqual(['tally']);
    expect(() => store.addView(other)).toThrow(/tally/);
    expect(() => withView(store.getState(), other, { count: 1, file: '' })).toThrow(/tally/);
    drop();
    expect(store.getState().views).toEqual({});
  });
});
