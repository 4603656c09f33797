// The page's side of large messages over the bridge (the shell's side is
// shell/bridge/transfers.h). A message is sent as JSON text, in parts when it is
// long, written a fragment at a time so the main thread keeps drawing frames; a
// long answer is taken in parts, parsed in a worker and put back together here a
// piece at a time.
import { applyPiece, type Holder, jsonFragments, type Piece, pieces, textParts } from './jsonText';

/** The longest text sent or taken in one message, in UTF-16 units. */
export const PART_LENGTH = 512 * 1024;
/** About how much JSON text one piece of a parsed answer stands for. */
export const PIECE_BUDGET = 128 * 1024;
/** How long the main thread writes text before it lets a frame through. */
const SLICE_MS = 6;

export interface BridgeHandler {
  postMessage(message: unknown): Promise<unknown> | undefined;
}

/** What the shell answers for a large answer: take it in `parts` parts. */
interface KeptAnswer {
  transfer: number;
  parts: number;
}

export type WorkerRequest = { part: string } | { next: true };
/** Pieces to apply in order; `done` with the last of them. */
export type WorkerBatch = { pieces: Piece[]; done: boolean } | { error: string };

/** Pieces handed over at a time: a batch takes the main thread about a millisecond. */
const PIECES_PER_BATCH = 2;

/**
 * The worker's work, also done here where there is no worker (tests, tools):
 * parses the text, then gives its value a batch of pieces at a time.
 */
export class PieceSource {
  private readonly pending: Generator<Piece, void, undefined> | null;
  private readonly failure: string | null = null;

  constructor(text: string, budget: number) {
    let value: unknown;
    try {
      value = JSON.parse(text);
    } catch (error) {
      this.failure = `The shell's answer is not JSON: ${String(error)}`;
      this.pending = null;
      return;
    }
    this.pending = pieces(value, budget);
  }

  next(): WorkerBatch {
    if (this.failure !== null || !this.pending) return { error: this.failure ?? 'No answer.' };
    const batch: Piece[] = [];
    while (batch.length < PIECES_PER_BATCH) {
      const step = this.pending.next();
      if (step.done) return { pieces: batch, done: true };
      batch.push(step.value);
    }
    return { pieces: batch, done: false };
  }
}

const nextTask = (): Promise<void> => new Promise((resolve) => setTimeout(resolve, 0));

async function post(handler: BridgeHandler, message: unknown): Promise<unknown> {
  return handler.postMessage(message);
}

let nextTransfer = 1;

/** Sends a message as JSON text, in parts when it is long; resolves with the shell's raw answer. */
async function sendAsText(handler: BridgeHandler, message: unknown): Promise<unknown> {
  const transfer = nextTransfer++;
  let buffered: string[] = [];
  let length = 0;
  let sentParts = false;
  let sliceStart = performance.now();
  for (const fragment of jsonFragments(message)) {
    buffered.push(fragment);
    length += fragment.length;
    if (length >= PART_LENGTH) {
      for (const part of textParts(buffered.join(''), PART_LENGTH)) {
        await post(handler, { transfer, part, last: false });
      }
      sentParts = true;
      buffered = [];
      length = 0;
      sliceStart = performance.now();
    } else if (performance.now() - sliceStart > SLICE_MS) {
      await nextTask();
      sliceStart = performance.now();
    }
  }
  const rest = buffered.join('');
  return sentParts ? post(handler, { transfer, part: rest, last: true }) : post(handler, rest);
}

function isKeptAnswer(answer: unknown): answer is KeptAnswer {
  if (typeof answer !== 'object' || answer === null) return false;
  const { transfer, parts } = answer as Partial<KeptAnswer>;
  return typeof transfer === 'number' && typeof parts === 'number';
}

function startWorker(): Worker | null {
  if (typeof Worker === 'undefined') return null;
  try {
    return new Worker(new URL('./jsonWorker.ts', import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
}

/** Where a kept answer is parsed: a worker, or here when there is none. */
interface Parser {
  add(part: string): void;
  next(): Promise<WorkerBatch>;
  close(): void;
}

function workerParser(worker: Worker): Parser {
  return {
    add: (part) => worker.postMessage({ part } satisfies WorkerRequest),
    next: () =>
      new Promise((resolve) => {
        const answered = (event: MessageEvent<WorkerBatch>): void => {
          worker.removeEventListener('message', answered);
          worker.removeEventListener('error', failed);
          resolve(event.data);
        };
        const failed = (event: ErrorEvent): void => {
          worker.removeEventListener('message', answered);
          worker.removeEventListener('error', failed);
          resolve({ error: event.message || 'The answer could not be read.' });
        };
        worker.addEventListener('message', answered);
        worker.addEventListener('error', failed);
        worker.postMessage({ next: true } satisfies WorkerRequest);
      }),
    close: () => worker.terminate(),
  };
}

function localParser(): Parser {
  const parts: string[] = [];
  let source: PieceSource | null = null;
  return {
    add: (part) => parts.push(part),
    next: async () => {
      source ??= new PieceSource(parts.join(''), PIECE_BUDGET);
      return source.next();
    },
    close: () => undefined,
  };
}

/**
 * Takes a kept answer's parts, has them parsed off the main thread, and puts the
 * value together a batch at a time, letting a frame through whenever a slice of
 * main-thread time is used up.
 */
async function takeAnswer(handler: BridgeHandler, kept: KeptAnswer): Promise<unknown> {
  const worker = startWorker();
  const parser = worker ? workerParser(worker) : localParser();
  try {
    for (let i = 0; i < kept.parts; i++) {
      const part = await post(handler, { take: kept.transfer });
      if (typeof part !== 'string') throw new Error('The shell answered a part with something other than text.');
      parser.add(part);
    }
    const holder: Holder = {};
    let sliceStart = performance.now();
    for (;;) {
      const batch = await parser.next();
      if ('error' in batch) throw new Error(batch.error);
      for (const piece of batch.pieces) applyPiece(holder, piece);
      if (batch.done) return holder.value;
      if (performance.now() - sliceStart > SLICE_MS) {
        await nextTask();
        sliceStart = performance.now();
      }
    }
  } finally {
    parser.close();
  }
}

/** One call over the bridge, large values in parts both ways. */
export async function callAsText(handler: BridgeHandler, message: unknown): Promise<unknown> {
  const answer = await sendAsText(handler, message);
  if (typeof answer === 'string') return JSON.parse(answer) as unknown;
  if (isKeptAnswer(answer)) return takeAnswer(handler, answer);
  return answer;
}
