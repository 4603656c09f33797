import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setHostTransport } from '../frame/host';
import { CLOSE_REQUESTED_EVENT } from '../frame/windowClose';
import { deferred, installFakeHost, settle, type FakeHost } from '../frame/testing/fakeHost';
import { createPlannerStore, initialPlannerState, setUnsaved, type PlannerStore } from './store/plannerStore';
import { openDeliveredDocument, startPlannerSession } from './session';

let host: FakeHost;
let store: PlannerStore;
let stop: () => void;

beforeEach(() => {
  host = installFakeHost({
    opened_documents_take: () => [],
    fs_read_text: () => '{"version":1}',
  });
  store = createPlannerStore();
  stop = () => undefined;
});

afterEach(() => {
  stop();
  setHostTransport(null);
});

describe('planner session', () => {
  it('on entry widens the window, activates the project menu items and takes over closing', async () => {
    stop = startPlannerSession(store);
    await settle();
    expect(host.argsOf('enforce_min_width')).toEqual([{ width: 900 }]);
    expect(host.argsOf('set_planner_menu_active')).toEqual([{ active: true }]);
    expect(host.argsOf('window_intercept_close')).toEqual([{ enabled: true }]);
  });

  it('keeps the project menu items off until the features that answer them are installed', async () => {
    const features = deferred<void>();
    stop = startPlannerSession(store, { featuresReady: features.promise });
    await settle();
    expect(host.argsOf('set_planner_menu_active')).toEqual([]);
    features.resolve();
    await settle();
    expect(host.argsOf('set_planner_menu_active')).toEqual([{ active: true }]);
  });

  it('on leaving the page deactivates the menu items and gives the close button back', async () => {
    stop = startPlannerSession(store);
    await settle();
    window.dispatchEvent(new Event('pagehide'));
    await settle();
    expect(host.argsOf('set_planner_menu_active')).toEqual([{ active: true }, { active: false }]);
    expect(host.argsOf('window_intercept_close')).toEqual([{ enabled: true }, { enabled: false }]);
  });

  it.each([
    [false, true],
    [true, false],
  ])('with unsaved=%s, a close request destroys the window: %s', async (unsaved, destroyed) => {
    store.update((state) => setUnsaved(state, unsaved));
    stop = startPlannerSession(store);
    window.dispatchEvent(new Event(CLOSE_REQUESTED_EVENT));
    await settle();
    expect(host.commands().includes('window_destroy')).toBe(destroyed);
  });

  it('opens the document the system delivered at start, as Open does', async () => {
    host.on('opened_documents_take', () => ['file:///home/ann/The%20Salt%20Road.vlpf']);
    const opened: string[] = [];
    stop = startPlannerSession(store, { openDocument: async (path) => void opened.push(path) });
    await settle();
    expect(opened).toEqual(['/home/ann/The Salt Road.vlpf']);
  });

  it('asks the given guard before the window closes', async () => {
    store.update((state) => setUnsaved(state, true));
    let asked = 0;
    stop = startPlannerSession(store, { mayCloseWindow: async () => ++asked > 0 });
    window.dispatchEvent(new Event(CLOSE_REQUESTED_EVENT));
    await settle();
    expect(asked).toBe(1);
    expect(host.commands().includes('window_destroy')).toBe(true);
  });

  it('while the working copy loads, tells the shell nothing and decides a close only once it is back', async () => {
    const loaded = deferred<void>();
    stop = startPlannerSession(store, { ready: loaded.promise });
    window.dispatchEvent(new Event(CLOSE_REQUESTED_EVENT));
    await settle();
    // The store still holds the empty start state: answering now would close over work left unsaved.
    expect(host.commands()).not.toContain('window_destroy');
    expect(host.commands()).not.toContain('window_report_unsaved');

    store.update((state) => setUnsaved(state, true)); // the working copy comes back unsaved
    loaded.resolve();
    await settle();
    expect(host.commands()).not.toContain('window_destroy');
    expect(host.argsOf('window_report_unsaved')).toEqual([{ unsaved: true }]);

    store.update((state) => setUnsaved(state, false));
    await settle();
    expect(host.argsOf('window_report_unsaved')).toEqual([{ unsaved: true }, { unsaved: false }]);
  });
});

describe('openDeliveredDocument', () => {
  it('logs a file that cannot be opened and changes nothing', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);

    await openDeliveredDocument(async () => {
      throw new Error('Permission denied');
    }, '/home/ann/Locked.vlpf');

    expect(error).toHaveBeenCalledWith('Deep-link file open error:', new Error('Permission denied'));
    expect(store.getState()).toBe(initialPlannerState);
  });
});
