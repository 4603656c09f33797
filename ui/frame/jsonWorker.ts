// Parses a large answer from the shell off the page's main thread and hands the
// value back in pieces (see jsonText.ts), each small enough to take between two
// frames, one batch each time the page asks, so the page is never flooded.
// Messages in: { part } for each part of the text, then { next: true } for each batch.
// Messages out: a WorkerBatch for each { next }.
import { PIECE_BUDGET, PieceSource, type WorkerRequest, type WorkerBatch } from './largeAnswer';

// The worker's own global (the page's types describe a window).
const scope = self as unknown as {
  postMessage(message: WorkerBatch): void;
  addEventListener(type: 'message', listener: (event: MessageEvent<WorkerRequest>) => void): void;
};
const parts: string[] = [];
let source: PieceSource | null = null;

scope.addEventListener('message', (event) => {
  if ('part' in event.data) {
    parts.push(event.data.part);
    return;
  }
  if (!source) {
    source = new PieceSource(parts.join(''), PIECE_BUDGET);
    parts.length = 0;
  }
  scope.postMessage(source.next());
});
