import { ignoreFailure } from './host';
import { hostWindow } from './platform';

export const CLOSE_REQUESTED_EVENT = 'vorlith-close-requested';

/**
 * Takes over the window's close button. The shell cancels the close and sends
 * "vorlith-close-requested"; the handler decides, and only an explicit true
 * destroys the window. A handler that throws keeps the window open: losing a
 * close is harmless, losing unsaved work is not.
 *
 * Returns a function that gives the close button back to the shell.
 */
export function interceptWindowClose(handler: () => Promise<boolean> | boolean): () => void {
  let deciding = false;

  const onCloseRequested = async (): Promise<void> => {
    // A second click while the first is still being decided (an unsaved-changes
    // dialog is open) must not ask twice.
    if (deciding) return;
    deciding = true;
    try {
      if ((await handler()) === true) await hostWindow.destroy();
    } catch (err) {
      console.error('Window close failed:', err);
    } finally {
      deciding = false;
    }
  };
  const listener = (): void => void onCloseRequested();

  window.addEventListener(CLOSE_REQUESTED_EVENT, listener);
  ignoreFailure(hostWindow.interceptClose(true));

  return () => {
    window.removeEventListener(CLOSE_REQUESTED_EVENT, listener);
    ignoreFailure(hostWindow.interceptClose(false));
  };
}
