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

export type WorkerMessage = { piece: Piece } | { done: true } | { error: string };

/** The worker's work, also run here where there is no worker (tests, tools). */
export function parseIntoPieces(text: string, budget: number, post: (message: WorkerMessage) => void): void {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch (error) {
    post({ error: `The shell's answer is not JSON: ${String(error)}` });
    return;
  }
  for (const piece of pieces(value, budget)) post({ piece });
  post({ done: true });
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

/** Takes a kept answer's parts, parses them off the main thread, and puts the value together. */
async function takeAnswer(handler: BridgeHandler, kept: KeptAnswer): Promise<unknown> {
  const holder: Holder = {};
  const worker = startWorker();
  let finished!: Promise<unknown>;
  let deliver: (message: WorkerMessage) => void;
  {
    let resolve!: (value: unknown) => void;
    let reject!: (reason: Error) => void;
    finished = new Promise((ok, fail) => {
      resolve = ok;
      reject = fail;
    });
    deliver = (message) => {
      if ('piece' in message) applyPiece(holder, message.piece);
      else if ('done' in message) resolve(holder.value);
      else reject(new Error(message.error));
    };
  }
  const texts: string[] = [];
  try {
    if (worker) {
      worker.addEventListener('message', (event: MessageEvent<WorkerMessage>) => deliver(event.data));
      worker.addEventListener('error', (event) => deliver({ error: event.message || 'The answer could not be read.' }));
    }
    for (let i = 0; i < kept.parts; i++) {
      const part = await post(handler, { take: kept.transfer });
      if (typeof part !== 'string') throw new Error('The shell answered a part with something other than text.');
      if (worker) worker.postMessage({ part });
      else texts.push(part);
    }
    if (worker) worker.postMessage({ end: true });
    else parseIntoPieces(texts.join(''), PIECE_BUDGET, deliver);
    return await finished;
  } finally {
    worker?.terminate();
  }
}

/** One call over the bridge, large values in parts both ways. */
export async function callAsText(handler: BridgeHandler, message: unknown): Promise<unknown> {
  const answer = await sendAsText(handler, message);
  if (typeof answer === 'string') return JSON.parse(answer) as unknown;
  if (isKeptAnswer(answer)) return takeAnswer(handler, answer);
  return answer;
}
