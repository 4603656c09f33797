// Everything the text of a board says, derived on demand and never stored:
// the written words of each scene, the board total and the sense densities.
// Facts of a text are kept per text value, so after a keystroke only the one
// changed text is read again; the rest is a pass of look-ups over the slots.
import { countWords, isHtml } from '../words';
import type { Board } from '../types';
import { countSenses, NO_SENSES, SENSES, type Sense, type SenseCounts } from './senses';
import { slotWritten, stackSize, stackWritten } from './written';

/** A scene with fewer words than this has no sense values. */
export const MIN_SENSE_WORDS = 25;

export interface SlotFacts {
  /** Written words of the slot (null: none, or research). */
  written: number | null;
  /** Written words of each stack entry. */
  stack: readonly (number | null)[];
  /** Words of the text read for the senses: the slot's text (else its synopsis) and its stack's texts. */
  senseWords: number;
  senses: SenseCounts;
}

export type Densities = Readonly<Record<Sense, readonly (number | null)[]>>;

export interface BoardAnalysis {
  boardId: string;
  slots: readonly SlotFacts[];
  /** The board total: every non-null written count of slots and stack entries. */
  total: number;
  /** Per sense and slot, 0..1 relative to the board's densest scene, or null. */
  densities: Densities;
}

interface TextFacts {
  words: number;
  senses: SenseCounts;
}

const NO_TEXT: TextFacts = { words: 0, senses: NO_SENSES };

function addInto(sum: number[], counts: SenseCounts): void {
  for (let k = 0; k < 5; k++) sum[k] = (sum[k] as number) + (counts[k] as number);
}

/** Sense densities normalised across the board: each sense divided by its largest density. */
export function normaliseDensities(slots: readonly Pick<SlotFacts, 'senseWords' | 'senses'>[]): Densities {
  const result = {} as Record<Sense, (number | null)[]>;
  SENSES.forEach((sense, k) => {
    let largest = 0;
    const raw = slots.map((slot) => {
      if (slot.senseWords < MIN_SENSE_WORDS) return null;
      const density = (slot.senses[k] as number) / slot.senseWords;
      if (density > largest) largest = density;
      return density;
    });
    result[sense] = raw.map((d) => (d === null || largest === 0 ? null : d / largest));
  });
  return result;
}

export interface BoardAnalyser {
  analyse(board: Board): BoardAnalysis;
}

/** An analyser that remembers what it read, for a page that analyses the same board again and again. */
export function createBoardAnalyser(): BoardAnalyser {
  // The facts of the texts of the board last analysed, and only those: a scene
  // typed into makes a new text at every pause, and the old ones must not pile up.
  let texts = new Map<string, TextFacts>();
  let last: { board: Board; analysis: BoardAnalysis } | null = null;

  const factsOf = (text: string | null | undefined): TextFacts => {
    if (!text) return NO_TEXT;
    const known = texts.get(text);
    if (known) return known;
    const words = countWords(text);
    const facts = words === 0 ? NO_TEXT : { words, senses: countSenses(text, isHtml(text)) };
    texts.set(text, facts);
    return facts;
  };

  const slotFacts = (board: Board, i: number): SlotFacts => {
    const own = factsOf(board.notes[i]);
    const lead = own.words > 0 ? own : factsOf(board.slotSynopses?.[i]);
    const senses = [...lead.senses];
    let senseWords = lead.words;
    const stack: (number | null)[] = [];
    for (let j = 0; j < stackSize(board, i); j++) {
      const entry = factsOf(board.stackNotes?.[i]?.[j]);
      senseWords += entry.words;
      addInto(senses, entry.senses);
      stack.push(stackWritten(board, i, j));
    }
    return { written: slotWritten(board, i), stack, senseWords, senses: senses as unknown as SenseCounts };
  };

  // What each slot's facts were made from, so an unchanged slot keeps its facts object.
  let inputs: SlotInputs[] = [];
  let facts: SlotFacts[] = [];

  return {
    analyse(board) {
      if (last?.board === board) return last.analysis;
      const nextInputs = board.slotIds.map((_, i) => inputsOf(board, i));
      const slots = nextInputs.map((input, i) => {
        const before = inputs[i];
        return before && sameInputs(before, input) ? (facts[i] as SlotFacts) : slotFacts(board, i);
      });
      inputs = nextInputs;
      facts = slots;
      texts = textsOf(board, texts);
      let total = 0;
      for (const slot of slots) {
        total += slot.written ?? 0;
        for (const words of slot.stack) total += words ?? 0;
      }
      const analysis: BoardAnalysis = { boardId: board.id, slots, total, densities: normaliseDensities(slots) };
      last = { board, analysis };
      return analysis;
    },
  };
}

/** The facts of the board's own texts, from those known. */
function textsOf(board: Board, known: ReadonlyMap<string, TextFacts>): Map<string, TextFacts> {
  const kept = new Map<string, TextFacts>();
  const keep = (text: string | null | undefined): void => {
    const facts = text ? known.get(text) : undefined;
    if (facts) kept.set(text as string, facts);
  };
  board.slotIds.forEach((_, i) => {
    keep(board.notes[i]);
    keep(board.slotSynopses?.[i]);
    for (const text of board.stackNotes?.[i] ?? []) keep(text);
  });
  return kept;
}

/** Everything a slot's facts are made from, compared by identity. */
type SlotInputs = readonly unknown[];

const inputsOf = (board: Board, i: number): SlotInputs => [
  board.notes[i],
  board.slotSynopses?.[i],
  board.slotModes[i],
  board.slotStacks[i],
  board.stackNotes?.[i],
  board.stackModes?.[i],
];

function sameInputs(a: SlotInputs, b: SlotInputs): boolean {
  for (let k = 0; k < a.length; k++) if (a[k] !== b[k]) return false;
  return true;
}
