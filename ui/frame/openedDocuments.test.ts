import { afterEach, describe, expect, it, vi } from 'vitest';
import { setHostTransport } from './host';
import { fileUrlToPath, OPENED_DOCUMENTS_EVENT, watchOpenedDocuments } from './openedDocuments';
import { deferred, installFakeHost, settle } from './testing/fakeHost';

afterEach(() => setHostTransport(null));

describe('fileUrlToPath', () => {
  it.each([
    ['file:///home/ann/Novel.vlpf', '/home/ann/Novel.vlpf'],
    ['file:///home/ann/My%20Novel.vlpf', '/home/ann/My Novel.vlpf'],
    ['file:///home/ann/Caf%C3%A9%20Noir.vlpf', '/home/ann/Café Noir.vlpf'],
    ['file:///tmp/%23draft%3F%25.vlpf', '/tmp/#draft?%.vlpf'],
    ['file:///tmp/100%25%20done.vlpf', '/tmp/100% done.vlpf'],
    ['file:///tmp/100% done.vlpf', '/tmp/100% done.vlpf'],
    ['file:///tmp/a+b.vlpf', '/tmp/a+b.vlpf'],
    ['file:///tmp/bad%E9.vlpf', '/tmp/bad%E9.vlpf'],
    ['file://localhost/home/ann/Novel.vlpf', '/home/ann/Novel.vlpf'],
    ['/home/ann/Novel.vlpf', '/home/ann/Novel.vlpf'],
  ])('%s → %s', (url, path) => {
    expect(fileUrlToPath(url)).toBe(path);
  });
});

describe('watchOpenedDocuments', () => {
  it('opens the first file of the batch queued at start and of each announced batch', async () => {
    const batches = [
      ['file:///a/First%20One.vlpf', 'file:///a/ignored.vlpf'],
      [],
      ['file:///b/Second.vlpf'],
    ];
    const host = installFakeHost({ opened_documents_take: () => batches.shift() ?? [] });
    const opened: string[] = [];

    const stop = watchOpenedDocuments((path) => void opened.push(path));
    await settle();
    expect(opened).toEqual(['/a/First One.vlpf']);

    window.dispatchEvent(new Event(OPENED_DOCUMENTS_EVENT));
    await settle();
    window.dispatchEvent(new Event(OPENED_DOCUMENTS_EVENT));
    await settle();
    expect(opened).toEqual(['/a/First One.vlpf', '/b/Second.vlpf']);

    stop();
    window.dispatchEvent(new Event(OPENED_DOCUMENTS_EVENT));
    await settle();
    expect(host.commands()).toEqual(['opened_documents_take', 'opened_documents_take', 'opened_documents_take']);
  });

  it('hands over a later batch only after the earlier one has been handled', async () => {
    const batches = [['file:///first.vlpf'], ['file:///second.vlpf']];
    installFakeHost({ opened_documents_take: () => batches.shift() ?? [] });
    const firstOpen = deferred<void>();
    const events: string[] = [];

    watchOpenedDocuments(async (path) => {
      events.push(`start ${path}`);
      if (path === '/first.vlpf') await firstOpen.promise;
      events.push(`done ${path}`);
    });
    await settle();
    window.dispatchEvent(new Event(OPENED_DOCUMENTS_EVENT));
    await settle();
    expect(events).toEqual(['start /first.vlpf']);

    firstOpen.resolve();
    await settle();
    expect(events).toEqual(['start /first.vlpf', 'done /first.vlpf', 'start /second.vlpf', 'done /second.vlpf']);
  });

  it('reports a failed take, but not the absence of the shell', async () => {
    const onError = vi.fn();
    watchOpenedDocuments(() => undefined, { onError })();
    await settle();
    expect(onError).not.toHaveBeenCalled();

    installFakeHost({
      opened_documents_take: () => {
        throw new Error('queue unavailable');
      },
    });
    const stop = watchOpenedDocuments(() => undefined, { onError });
    await settle();
    stop();
    expect(onError).toHaveBeenCalledWith(new Error('queue unavailable'));
  });
});
