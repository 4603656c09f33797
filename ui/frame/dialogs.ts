import { ignoreFailure } from './host';
import { dialog, type ConfirmOptions } from './platform';

/**
 * Asks the user through the native confirmation box. Resolves only once the user
 * has answered, and only an explicit yes counts: a failed or odd reply is a no,
 * so a question that could not be asked never destroys anything.
 */
export async function confirmAsync(message: string, options: ConfirmOptions = {}): Promise<boolean> {
  try {
    return (await dialog.confirm(message, options)) === true;
  } catch {
    return false;
  }
}

/** Shows the native message box without waiting for it to be closed. */
export function nativeAlert(message?: unknown): void {
  ignoreFailure(dialog.message(message === undefined ? '' : String(message)));
}

/**
 * Stands in for window.confirm. The native box answers asynchronously, so a
 * synchronous caller cannot have the answer yet; reporting false makes such code
 * take its safe branch instead of reading a pending answer as yes.
 */
export function refusingConfirm(_message?: string): boolean {
  console.warn('window.confirm cannot wait for the native dialog; use confirmAsync() instead.');
  return false;
}
