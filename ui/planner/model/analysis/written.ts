// Words written against the targets. Every count is the product's one word
// count (../words.ts); research scenes add nothing: neither their words nor
// their targets, a research slot's whole stack included.
import { countWords } from '../words';
import type { Board } from '../types';

const isResearch = (mode: string | null | undefined): boolean => mode === 'research';

/** The written words of slot i: null when there are none or the slot is research. */
export function slotWritten(board: Board, i: number): number | null {
  if (isResearch(board.slotModes[i])) return null;
  return countWords(board.notes[i]) || null;
}

/** The written words of stack entry (i, j): null when none, or when the entry or its slot is research. */
export function stackWritten(board: Board, i: number, j: number): number | null {
  if (isResearch(board.slotModes[i]) || isResearch(board.stackModes?.[i]?.[j])) return null;
  return countWords(board.stackNotes?.[i]?.[j]) || null;
}

/** How many stack entries slot i has. */
export const stackSize = (board: Board, i: number): number => board.slotStacks[i]?.length ?? 0;

const positive = (value: number | null | undefined): number => (typeof value === 'number' && Number.isInteger(value) && value > 0 ? value : 0);

/** The scene targets of slot i and its stack entries that count: none of a research slot or entry. */
export function slotTargets(board: Board, i: number): number {
  if (isResearch(board.slotModes[i])) return 0;
  let sum = positive(board.slotWordCounts?.[i]);
  const targets = board.stackWordCounts?.[i];
  const modes = board.stackModes?.[i];
  for (let j = 0; j < stackSize(board, i); j++) if (!isResearch(modes?.[j])) sum += positive(targets?.[j]);
  return sum;
}

/** Slot i's written words with its stack entries'. */
export function slotWrittenWithStack(board: Board, i: number): number {
  let sum = slotWritten(board, i) ?? 0;
  for (let j = 0; j < stackSize(board, i); j++) sum += stackWritten(board, i, j) ?? 0;
  return sum;
}

/** The sum of every scene target of the board that counts. */
export function boardTargets(board: Board): number {
  let sum = 0;
  for (let i = 0; i < board.slotIds.length; i++) sum += slotTargets(board, i);
  return sum;
}

/** Slots holding a card. */
export function occupiedSlots(board: Board): number {
  return board.slotIds.reduce<number>((n, id) => (id !== null ? n + 1 : n), 0);
}
