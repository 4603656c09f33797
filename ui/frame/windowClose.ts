import { ignoreFailure } from './host';
import { hostWindow } from './platform';

export const CLOSE_REQUESTED_EVENT = 'vorlith-close-requested';

type CloseHandler = () => Promise<boolean> | boolean;

// The handlers that want to decide a close, newest last: only the newest one is
// asked, and the page's default only when there is none. The frame sets the
// default on every page; a page that holds unsaved work puts its own question
// on top while it is shown, whichever of the two starts first.
const handlers: CloseHandler[] = [];
let pageDefault: CloseHandler | null = null;
let deciding = false;

const intercepting = (): boolean => handlers.length > 0 || pageDefault !== null;

async function onCloseRequested(): Promise<void> {
  const handler = handlers.at(-1) ?? pageDefault;
  // A second click while the first is still being decided (an unsaved-changes
  // dialog is open) must not ask twice.
  if (!handler || deciding) return;
  deciding = true;
  try {
    if ((await handler()) === true) await hostWindow.destroy();
  } catch (err) {
    console.error('Window close failed:', err);
  } finally {
    deciding = false;
  }
}

const listener = (): void => void onCloseRequested();

/**
 * Takes over the window's close button. The shell cancels the close and sends
 * "vorlith-close-requested"; the handler decides, and only an explicit true
 * destroys the window. A handler that throws keeps the window open: losing a
 * close is harmless, losing unsaved work is not.
 *
 * Returns a function that gives the close button back (to the handler beneath,
 * or to the shell when there is none).
 */
export function interceptWindowClose(handler: CloseHandler): () => void {
  const own = (): Promise<boolean> | boolean => handler();
  if (!intercepting()) window.addEventListener(CLOSE_REQUESTED_EVENT, listener);
  handlers.push(own);
  ignoreFailure(hostWindow.interceptClose(true));

  return () => {
    const at = handlers.indexOf(own);
    if (at < 0) return;
    handlers.splice(at, 1);
    if (intercepting()) return;
    window.removeEventListener(CLOSE_REQUESTED_EVENT, listener);
    ignoreFailure(hostWindow.interceptClose(false));
  };
}

/**
 * The page's own answer when no handler of interceptWindowClose is in place. Set
 * once per page by the frame; it keeps the close button taken over for the
 * page's whole life.
 */
export function setPageCloseDefault(handler: CloseHandler): void {
  if (!intercepting()) window.addEventListener(CLOSE_REQUESTED_EVENT, listener);
  pageDefault = handler;
  ignoreFailure(hostWindow.interceptClose(true));
}

/**
 * The frame's answer on a page that holds no project itself: the shell knows
 * what the planner last reported as unsaved and asks natively before closing.
 */
export async function closeThroughShell(): Promise<boolean> {
  await hostWindow.closeAfterAsking();
  return false;
}

/**
 * Keeps the shell told whether the open project has unsaved changes, so a close
 * the page cannot answer (it is loading, or gone) still asks. Reports the value
 * at once and then each change; returns the function that stops watching.
 */
export function reportUnsavedChanges(unsaved: () => boolean, subscribe: (listener: () => void) => () => void): () => void {
  let last: boolean | null = null;
  const report = (): void => {
    const now = unsaved();
    if (now === last) return;
    last = now;
    ignoreFailure(hostWindow.reportUnsaved(now));
  };
  report();
  return subscribe(report);
}
