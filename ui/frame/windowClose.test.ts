import { afterEach, describe, expect, it, vi } from 'vitest';
import { setHostTransport } from './host';
import { CLOSE_REQUESTED_EVENT, interceptWindowClose } from './windowClose';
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
