import { afterEach, describe, expect, it, vi } from 'vitest';
import { setHostTransport } from './host';
import { CLOSE_REQUESTED_EVENT, closeThroughShell, interceptWindowClose, reportUnsavedChanges, setPageCloseDefault } from './windowClose';
import { deferred, installFakeHost, settle } from './testing/fakeHost';

afterEach(() => setHostTransport(null));

function requestClose(): void {
  window.dispatchEvent(new Event(CLOSE_REQUESTED_EVENT));
}

describe('interceptWindowClose', () => {
  it.each([
    ['allows', () => true, true],
    ['allows asynchronously', async () => true, true],
    ['refuses', () => false, false],
    ['fails', () => Promise.reject(new Error('dialog failed')), false],
  ])('destroys the window only when the handler %s', async (_case, handler, destroyed) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const host = installFakeHost();
    const release = interceptWindowClose(handler);
    requestClose();
    await settle();
    release();

    expect(host.commands().includes('window_destroy')).toBe(destroyed);
  });

  it('takes the close button over and gives it back', async () => {
    const host = installFakeHost();
    const handler = vi.fn(() => false);
    const release = interceptWindowClose(handler);
    release();
    requestClose();
    await settle();

    expect(host.argsOf('window_intercept_close')).toEqual([{ enabled: true }, { enabled: false }]);
    expect(handler).not.toHaveBeenCalled();
  });

  it('asks once while a decision is pending, and again after it', async () => {
    installFakeHost();
    const answer = deferred<boolean>();
    const handler = vi.fn(() => answer.promise);
    const release = interceptWindowClose(handler);

    requestClose();
    requestClose();
    await settle();
    expect(handler).toHaveBeenCalledTimes(1);

    answer.resolve(false);
    await settle();
    requestClose();
    await settle();
    expect(handler).toHaveBeenCalledTimes(2);
    release();
  });
});

describe('the close button on every page', () => {
  it("asks the newest page handler, the page's default only when none is left", async () => {
    const host = installFakeHost();
    const planner = vi.fn(() => false);
    setPageCloseDefault(closeThroughShell);
    const release = interceptWindowClose(planner);

    requestClose();
    await settle();
    expect(planner).toHaveBeenCalledTimes(1);
    expect(host.commands()).not.toContain('window_close_after_asking');

    release();
    requestClose();
    await settle();
    expect(planner).toHaveBeenCalledTimes(1);
    expect(host.commands()).toContain('window_close_after_asking');
    expect(host.commands()).not.toContain('window_destroy');
    // The default keeps the close button taken over after the page's own handler went.
    expect(host.argsOf('window_intercept_close').at(-1)).toEqual({ enabled: true });
  });
});

describe('reportUnsavedChanges', () => {
  it('tells the shell the state at once and then each change, never the same value twice', async () => {
    const host = installFakeHost();
    let unsaved = false;
    const listeners = new Set<() => void>();
    const changed = (value: boolean): void => {
      unsaved = value;
      listeners.forEach((l) => l());
    };
    const stop = reportUnsavedChanges(
      () => unsaved,
      (listener) => {
        listeners.add(listener);
        return () => listeners.delete(listener);
      },
    );
    changed(false);
    changed(true);
    changed(true);
    changed(false);
    stop();
    changed(true);
    await settle();
    expect(host.argsOf('window_report_unsaved')).toEqual([{ unsaved: false }, { unsaved: true }, { unsaved: false }]);
  });
});
