import { HostUnavailableError } from './host';
import { app } from './platform';

export const OPENED_DOCUMENTS_EVENT = 'vorlith-opened-documents';

function decodeEscapes(text: string): string {
  // Decode each run of escapes on its own: a literal "%" in a file name, or bytes
  // that are not UTF-8, stay as written instead of failing the whole path.
  return text.replace(/(?:%[0-9A-Fa-f]{2})+/g, (run) => {
    try {
      return decodeURIComponent(run);
    } catch {
      return run;
    }
  });
}

/** The local path of a file URL the system handed over ("file:///a%20b" → "/a b"). */
export function fileUrlToPath(url: string): string {
  let rest = url;
  if (rest.startsWith('file://')) {
    rest = rest.slice('file://'.length);
    // "file://localhost/x" names the same file as "file:///x".
    if (rest.startsWith('localhost/')) rest = rest.slice('localhost'.length);
  }
  return decodeEscapes(rest);
}

export interface WatchOptions {
  /** Failures of taking the queue; not being hosted by the shell is not one. */
  onError?: (err: unknown) => void;
}

/**
 * Hands the page each document the system asks the app to open: those queued
 * before the page loaded, then each new batch as the shell announces it. Only the
 * first file of a batch is opened (one project at a time). Batches are handled
 * one after another, so when two arrive close together the later one is opened
 * last and wins.
 *
 * Returns the unsubscribe function.
 */
export function watchOpenedDocuments(
  handler: (path: string) => void | Promise<void>,
  options: WatchOptions = {},
): () => void {
  let stopped = false;
  let queue: Promise<void> = Promise.resolve();

  const takeBatch = async (): Promise<void> => {
    if (stopped) return;
    let urls: unknown;
    try {
      urls = await app.takeOpenedDocuments();
    } catch (err) {
      if (!(err instanceof HostUnavailableError)) options.onError?.(err);
      return;
    }
    if (stopped || !Array.isArray(urls)) return;
    const first: unknown = urls[0];
    if (typeof first !== 'string' || first === '') return;
    await handler(fileUrlToPath(first));
  };

  const schedule = (): void => {
    queue = queue.then(takeBatch).catch((err: unknown) => options.onError?.(err));
  };

  // Listen before the first take, so a batch announced in between is not missed.
  window.addEventListener(OPENED_DOCUMENTS_EVENT, schedule);
  schedule();

  return () => {
    stopped = true;
    window.removeEventListener(OPENED_DOCUMENTS_EVENT, schedule);
  };
}
