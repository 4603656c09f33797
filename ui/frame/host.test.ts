import { afterEach, describe, expect, it, vi } from 'vitest';
import { HostUnavailableError, invoke, NOT_IN_VORLITH, onHostEvent, setHostTransport } from './host';

function installBridge(postMessage: (message: unknown) => Promise<unknown>): void {
  window.webkit = { messageHandlers: { host: { postMessage } } };
}

afterEach(() => {
  delete window.webkit;
  setHostTransport(null);
});

describe('invoke over the WebKit bridge', () => {
  it('posts {cmd, args} as JSON text to the host handler and resolves with its reply', async () => {
    const postMessage = vi.fn(async () => JSON.stringify({ name: 'Vorlith', version: '1.6.4' }));
    installBridge(postMessage);

    await expect(invoke('app_info')).resolves.toEqual({ name: 'Vorlith', version: '1.6.4' });
    await invoke('fs_exists', { path: '/tmp/a' });

    expect(postMessage.mock.calls).toEqual([
      [JSON.stringify({ cmd: 'app_info', args: {} })],
      [JSON.stringify({ cmd: 'fs_exists', args: { path: '/tmp/a' } })],
    ]);
  });

  it.each([
    ['a plain message text', 'Missing argument "path" for fs_read_text'],
    ['an Error', new Error('Missing argument "path" for fs_read_text')],
    ['an error-like object', { message: 'Missing argument "path" for fs_read_text' }],
  ])('turns a rejection carrying %s into an Error with that message', async (_kind, reason) => {
    installBridge(() => Promise.reject(reason));

    const failure = await invoke('fs_read_text').catch((err: unknown) => err);

    expect(failure).toBeInstanceOf(Error);
    expect((failure as Error).message).toBe('Missing argument "path" for fs_read_text');
  });

  it('rejects clearly when the page is not hosted by the shell', async () => {
    const failure = await invoke('app_info').catch((err: unknown) => err);
    expect(failure).toBeInstanceOf(HostUnavailableError);
    expect((failure as Error).message).toBe(NOT_IN_VORLITH);

    window.webkit = { messageHandlers: {} };
    await expect(invoke('app_info')).rejects.toThrow(NOT_IN_VORLITH);
  });

  it('prefers a replaced transport over the bridge until it is reset', async () => {
    const postMessage = vi.fn(async () => '"bridge"');
    installBridge(postMessage);
    setHostTransport(async () => 'fake');

    await expect(invoke('app_info')).resolves.toBe('fake');
    setHostTransport(null);
    await expect(invoke('app_info')).resolves.toBe('bridge');
  });
});

describe('onHostEvent', () => {
  it('hands over a text detail, nothing else, until unsubscribed', () => {
    const seen: (string | undefined)[] = [];
    const stop = onHostEvent('host-navigate', (detail) => seen.push(detail));

    window.dispatchEvent(new CustomEvent('host-navigate', { detail: '/help' }));
    window.dispatchEvent(new CustomEvent('host-navigate', { detail: 42 }));
    window.dispatchEvent(new CustomEvent('host-navigate'));
    stop();
    window.dispatchEvent(new CustomEvent('host-navigate', { detail: '/late' }));

    expect(seen).toEqual(['/help', undefined, undefined]);
  });
});
