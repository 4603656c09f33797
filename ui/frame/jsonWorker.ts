// Parses a large answer from the shell off the page's main thread and hands the
// value back in pieces (see jsonText.ts), each small enough to take between two
// frames. Messages in: { part } for each part of the text, then { end: true }.
// Messages out: { piece } for each piece, then { done: true }, or { error }.
import { PIECE_BUDGET, parseIntoPieces, type WorkerMessage } from './largeAnswer';

// The worker's own global (the page's types describe a window).
const scope = self as unknown as {
  postMessage(message: WorkerMessage): void;
  addEventListener(type: 'message', listener: (event: MessageEvent<{ part?: string; end?: boolean }>) => void): void;
};
const parts: string[] = [];

scope.addEventListener('message', (event) => {
  if (typeof event.data.part === 'string') {
    parts.push(event.data.part);
    return;
  }
  const text = parts.join('');
  parts.length = 0;
  parseIntoPieces(text, PIECE_BUDGET, (message) => scope.postMessage(message));
});
