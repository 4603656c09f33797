// The one wrapper of the native bridge. Everything else in the interface talks to
// the shell through invoke(); unit tests swap the transport for a fake.

import { callAsText } from './largeAnswer';

export interface HostMessage {
  cmd: string;
  args: Record<string, unknown>;
}

/** Sends one message to the shell; resolves with its JSON reply or rejects with its message. */
export type HostTransport = (message: HostMessage) => Promise<unknown>;

interface ScriptMessageHandler {
  postMessage(message: unknown): Promise<unknown> | undefined;
}

declare global {
  interface Window {
    webkit?: {
      messageHandlers?: Record<string, ScriptMessageHandler | undefined>;
    };
  }
}

export const NOT_IN_VORLITH = 'Not running inside Vorlith';

/**
 * The page is not hosted by the shell (the dev server in a normal browser, or a
 * unit test without a fake). Callers that merely probe the host may ignore it.
 */
export class HostUnavailableError extends Error {
  constructor() {
    super(NOT_IN_VORLITH);
    this.name = 'HostUnavailableError';
  }
}

let transportOverride: HostTransport | null = null;

/** Replaces the bridge (unit tests, tools); pass null to go back to the real one. */
export function setHostTransport(transport: HostTransport | null): void {
  transportOverride = transport;
}

function bridgeTransport(): HostTransport | null {
  if (typeof window === 'undefined') return null;
  const handler = window.webkit?.messageHandlers?.host;
  if (!handler || typeof handler.postMessage !== 'function') return null;
  // As JSON text, large values in parts: the shell's side converts no large value
  // on the window's thread, and this side converts none in one go.
  return async (message) => callAsText(handler, message);
}

export function isInsideVorlith(): boolean {
  return transportOverride !== null || bridgeTransport() !== null;
}

/**
 * The shell rejects with plain message text, but depending on the WebKit version
 * that text arrives as a string, an Error or an error-like object. Callers only
 * ever see an Error whose message is that text.
 */
export function toError(reason: unknown): Error {
  if (reason instanceof Error) return reason;
  if (typeof reason === 'string') return new Error(reason);
  if (typeof reason === 'object' && reason !== null && 'message' in reason) {
    const { message } = reason as { message: unknown };
    if (typeof message === 'string') return new Error(message);
  }
  return new Error(String(reason));
}

export async function invoke<T>(cmd: string, args?: Record<string, unknown>): Promise<T> {
  const transport = transportOverride ?? bridgeTransport();
  if (!transport) throw new HostUnavailableError();
  try {
    return (await transport({ cmd, args: args ?? {} })) as T;
  } catch (reason) {
    throw toError(reason);
  }
}

declare global {
  interface Window {
    vorlithInvoke?: typeof invoke;
  }
}
// Tools that drive a page (the frame-gap benchmark) call the shell the way the
// page does; a page's script can reach the bridge anyway, so this opens nothing.
if (typeof window !== 'undefined') window.vorlithInvoke = invoke;

/**
 * Listens for a window event sent by the shell (menu choices arrive as "host-…"
 * events; only some carry a text detail). Returns the unsubscribe function.
 */
export function onHostEvent(name: string, handler: (detail: string | undefined) => void): () => void {
  const listener = (event: Event): void => {
    const detail = (event as CustomEvent<unknown>).detail;
    handler(typeof detail === 'string' ? detail : undefined);
  };
  window.addEventListener(name, listener);
  return () => window.removeEventListener(name, listener);
}

/** For calls whose outcome the page does not act on (window chrome, menu state). */
export function ignoreFailure(call: Promise<unknown>): void {
  call.catch(() => undefined);
}
