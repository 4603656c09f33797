import { describe, expect, it, vi } from 'vitest';
import {
  clearNotice,
  createPlannerStore,
  documentOpened,
  fileNameOf,
  initialPlannerState,
  mayCloseWithoutAsking,
  setUnsaved,
  showNotice,
} from './plannerStore';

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

  it('lets the window close without asking only when nothing is unsaved', () => {
    expect(mayCloseWithoutAsking(initialPlannerState)).toBe(true);
    const dirty = setUnsaved(initialPlannerState, true);
    expect(mayCloseWithoutAsking(dirty)).toBe(false);
    expect(mayCloseWithoutAsking(setUnsaved(dirty, false))).toBe(true);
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
