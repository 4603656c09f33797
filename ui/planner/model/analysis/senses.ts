// Sensory language: which of the five senses a text speaks to, and how often.
// Shared by the pacing waveform (densities per scene) and the manuscript
// editor (the sense chips of the scene being written). Pure: no DOM, no store.
import { BLOCK_TAGS } from '../words';
import { VOCABULARIES } from './vocabularies';

export const SENSES = ['sight', 'sound', 'smell', 'taste', 'touch'] as const;
export type Sense = (typeof SENSES)[number];

export interface SenseStyle {
  key: Sense;
  /** The sense's emoji, for plain text; the interface draws the line icon of analysis/SenseIcon.tsx. */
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

// One trie over all five vocabularies, on the letters a..z, kept in flat typed
// arrays (node k's child for letter c at NEXT[k * 26 + c], 0 for none; node 0
// is the root). A node carries the senses of the terms that end there: `prefix`
// for terms matched as a word's beginning, `whole` for short terms matched only
// as the whole word. The masks are bit sets of sense indices, so a term listed
// twice, or a word matched by two terms of one sense, still counts once for it.
interface Trie {
  next: Int32Array;
  prefix: Uint8Array;
  whole: Uint8Array;
}

function buildTrie(): Trie {
  const children: number[] = [];
  const prefix: number[] = [0];
  const whole: number[] = [0];
  for (let c = 0; c < 26; c++) children.push(0);
  SENSES.forEach((sense, bit) => {
    for (const term of VOCABULARIES[sense]) {
      let node = 0;
      for (let k = 0; k < term.length; k++) {
        const c = term.charCodeAt(k) - 97;
        if (c < 0 || c > 25) throw new Error(`sense term “${term}” holds a letter outside a..z`);
        let child = children[node * 26 + c] as number;
        if (child === 0) {
          child = prefix.length;
          prefix.push(0);
          whole.push(0);
          for (let x = 0; x < 26; x++) children.push(0);
          children[node * 26 + c] = child;
        }
        node = child;
      }
      if (term.length >= PREFIX_LENGTH) prefix[node] = (prefix[node] as number) | (1 << bit);
      else whole[node] = (whole[node] as number) | (1 << bit);
    }
  });
  return { next: Int32Array.from(children), prefix: Uint8Array.from(prefix), whole: Uint8Array.from(whole) };
}

let trie: Trie | null = null;

const DOTTED_CAPITAL_I = 0x130;
const KELVIN_SIGN = 0x212a;

/**
 * The letter 0..25 that the character becomes when the text is lower-cased,
 * or -1. Besides A..Z only two characters lower-case into a..z: the Kelvin
 * sign ("k") and the dotted capital I ("i" and a combining dot).
 */
function lowerLetter(c: number): number {
  if (c >= 97 && c <= 122) return c - 97;
  if (c >= 65 && c <= 90) return c - 65;
  if (c === KELVIN_SIGN) return 10;
  if (c === DOTTED_CAPITAL_I) return 8;
  return -1;
}

/** Word characters that are not letters: a run touching one has no word boundary there. */
const isDigitOrUnderscore = (c: number): boolean => (c >= 48 && c <= 57) || c === 95;

/** The sense counts of a text, in the order of `SENSES`. */
export type SenseCounts = readonly [number, number, number, number, number];

export const NO_SENSES: SenseCounts = [0, 0, 0, 0, 0];

const BLOCKS = new Set<string>(BLOCK_TAGS);
const LESS_THAN = 60;
const SLASH = 47;
const SPACE = 32;
const COMBINING_DOT = 0x307;

/** Whether the tag between `from` (after "<") and `end` (its ">") ends a block: it then parts words like a space. */
function isBlockTag(text: string, from: number, end: number): boolean {
  let k = from < end && text.charCodeAt(from) === SLASH ? from + 1 : from;
  let name = '';
  for (; k < end; k++) {
    const c = text.charCodeAt(k);
    const letterOrDigit = (c >= 48 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122);
    if (!letterOrDigit) break;
    name += String.fromCharCode(c | (c >= 65 && c <= 90 ? 32 : 0));
  }
  return BLOCKS.has(name) && !(k < end && text.charCodeAt(k) === 95);
}

/**
 * How many words of the text speak to each sense: the text is lower-cased,
 * every run of the letters a..z between word boundaries is a word, and a word
 * counts for a sense when a term of that sense matches it. The text is read
 * in place, lower-cased letter by letter, with the same result. With `markup`,
 * the text's tags are read as the markup stripping of ../words.ts leaves them:
 * a block tag parts words, any other tag vanishes ("wo<b>rd</b>" is one word).
 */
export function countSenses(text: string, markup = false): SenseCounts {
  if (text === '') return NO_SENSES;
  const { next, prefix, whole } = (trie ??= buildTrie());
  let sight = 0;
  let sound = 0;
  let smell = 0;
  let taste = 0;
  let touch = 0;
  const n = text.length;
  // The visible character before the current one, for the boundary at a word's start.
  let before = SPACE;
  let inWord = false;
  let startsBounded = false;
  // -1 once the word has left the trie: no term can match it any more.
  let node = 0;
  let mask = 0;
  let i = 0;
  while (i <= n) {
    let visible: number;
    if (i === n) {
      visible = SPACE;
      i++;
    } else {
      visible = text.charCodeAt(i);
      if (markup && visible === LESS_THAN) {
        const end = text.indexOf('>', i + 1);
        if (end !== -1) {
          const block = isBlockTag(text, i + 1, end);
          i = end + 1;
          if (!block) continue;
          visible = SPACE;
        } else {
          i++;
        }
      } else {
        i++;
      }
    }
    const c = lowerLetter(visible);
    if (c >= 0) {
      if (!inWord) {
        inWord = true;
        startsBounded = !isDigitOrUnderscore(before);
        node = 0;
        mask = 0;
      }
      if (node >= 0) {
        node = (next[node * 26 + c] as number) || -1;
        if (node > 0) mask |= prefix[node] as number;
      }
      // Lower-cased, "İ" is "i" and a combining dot: the dot ends the word.
      if (visible !== DOTTED_CAPITAL_I) {
        before = visible;
        continue;
      }
      visible = COMBINING_DOT;
    }
    if (inWord) {
      inWord = false;
      if (node > 0) mask |= whole[node] as number;
      if (mask !== 0 && startsBounded && !isDigitOrUnderscore(visible)) {
        sight += mask & 1;
        sound += (mask >> 1) & 1;
        smell += (mask >> 2) & 1;
        taste += (mask >> 3) & 1;
        touch += (mask >> 4) & 1;
      }
    }
    before = visible;
  }
  return sight + sound + smell + taste + touch === 0 ? NO_SENSES : [sight, sound, smell, taste, touch];
}

/** The number of words of the text that speak to one sense. */
export function countSense(text: string, sense: Sense): number {
  return countSenses(text)[SENSES.indexOf(sense)] as number;
}

/** Whether the text speaks to the sense at all. */
export function sensePresent(text: string, sense: Sense): boolean {
  return countSense(text, sense) > 0;
}
