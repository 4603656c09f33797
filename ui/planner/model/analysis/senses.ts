// Sensory language: which of the five senses a text speaks to, and how often.
// Shared by the pacing waveform (densities per scene) and the manuscript
// editor (the sense chips of the scene being written). Pure: no DOM, no store.
import { VOCABULARIES } from './vocabularies';

export const SENSES = ['sight', 'sound', 'smell', 'taste', 'touch'] as const;
export type Sense = (typeof SENSES)[number];

export interface SenseStyle {
  key: Sense;
  icon: string;
  label: string;
  /** The colour's red, green and blue; each use picks its own opacity (see `senseColour`). */
  rgb: readonly [number, number, number];
}

/** The senses in display order. */
export const SENSE_STYLES: readonly SenseStyle[] = [
  { key: 'sight', icon: '👁', label: 'Sight', rgb: [56, 189, 248] },
  { key: 'sound', icon: '👂', label: 'Sound', rgb: [167, 139, 250] },
  { key: 'smell', icon: '👃', label: 'Smell', rgb: [52, 211, 153] },
  { key: 'taste', icon: '👅', label: 'Taste', rgb: [251, 113, 133] },
  { key: 'touch', icon: '✋', label: 'Touch', rgb: [251, 191, 36] },
];

/** The opacity of a sense colour in each of its uses. */
export const SENSE_OPACITY = { chip: 0.22, activeChip: 0.48, outline: 0.75, wave: 0.85 } as const;

export function senseColour(sense: Sense, use: keyof typeof SENSE_OPACITY): string {
  const style = SENSE_STYLES[SENSES.indexOf(sense)] as SenseStyle;
  return `rgba(${style.rgb.join(', ')}, ${SENSE_OPACITY[use]})`;
}

/** Terms this long or longer match every word that begins with them. */
export const PREFIX_LENGTH = 4;

// One trie over all five vocabularies, on the letters a..z. A node carries the
// senses of the terms that end there: `prefix` for terms matched as a word's
// beginning, `whole` for short terms matched only as the whole word. The masks
// are bit sets of sense indices, so a term listed twice, or a word matched by
// two terms of one sense, still counts once for that sense.
interface Node {
  next: (Node | undefined)[];
  prefix: number;
  whole: number;
}

const newNode = (): Node => ({ next: new Array<Node | undefined>(26), prefix: 0, whole: 0 });

function buildTrie(): Node {
  const root = newNode();
  SENSES.forEach((sense, bit) => {
    for (const term of VOCABULARIES[sense]) {
      let node = root;
      for (let k = 0; k < term.length; k++) {
        const c = term.charCodeAt(k) - 97;
        if (c < 0 || c > 25) throw new Error(`sense term “${term}” holds a letter outside a..z`);
        node = node.next[c] ??= newNode();
      }
      if (term.length >= PREFIX_LENGTH) node.prefix |= 1 << bit;
      else node.whole |= 1 << bit;
    }
  });
  return root;
}

let trie: Node | null = null;

const isLetter = (c: number): boolean => c >= 97 && c <= 122;
/** Word characters that are not letters: a run touching one has no word boundary there. */
const isDigitOrUnderscore = (c: number): boolean => (c >= 48 && c <= 57) || c === 95;

/** The sense counts of a text, in the order of `SENSES`. */
export type SenseCounts = readonly [number, number, number, number, number];

export const NO_SENSES: SenseCounts = [0, 0, 0, 0, 0];

/**
 * How many words of the text speak to each sense: the text is lower-cased,
 * every run of the letters a..z between word boundaries is a word, and a word
 * counts for a sense when a term of that sense matches it.
 */
export function countSenses(text: string): SenseCounts {
  if (text === '') return NO_SENSES;
  const root = (trie ??= buildTrie());
  const lower = text.toLowerCase();
  const counts = [0, 0, 0, 0, 0];
  let found = false;
  const n = lower.length;
  let i = 0;
  while (i < n) {
    if (!isLetter(lower.charCodeAt(i))) {
      i++;
      continue;
    }
    const start = i;
    let node: Node | undefined = root;
    let mask = 0;
    while (i < n) {
      const c = lower.charCodeAt(i);
      if (!isLetter(c)) break;
      if (node) {
        node = node.next[c - 97];
        if (node) mask |= node.prefix;
      }
      i++;
    }
    if (node) mask |= node.whole;
    if (mask === 0) continue;
    const bounded = (start === 0 || !isDigitOrUnderscore(lower.charCodeAt(start - 1))) && (i === n || !isDigitOrUnderscore(lower.charCodeAt(i)));
    if (!bounded) continue;
    for (let bit = 0; bit < 5; bit++) if (mask & (1 << bit)) counts[bit] = (counts[bit] as number) + 1;
    found = true;
  }
  return found ? (counts as unknown as SenseCounts) : NO_SENSES;
}

/** The number of words of the text that speak to one sense. */
export function countSense(text: string, sense: Sense): number {
  return countSenses(text)[SENSES.indexOf(sense)] as number;
}

/** Whether the text speaks to the sense at all. */
export function sensePresent(text: string, sense: Sense): boolean {
  return countSense(text, sense) > 0;
}
