// Scan for mentions: scenes and stack entries whose title or text name a
// character (its first word, as written or in capitals, as a whole word) that
// is not tagged on them. Names are matched literally ("C++", "Dr.") and word
// edges are Unicode letters, marks and digits ("Zoë").
import type { Board } from '../model/types';
import { plainText } from '../model/words';

export interface MentionPlace {
  slot: number;
  /** The stack entry, or null for the slot's own card. */
  stack: number | null;
}

export interface Mention {
  name: string;
  places: MentionPlace[];
}

const escapeRegExp = (text: string): string => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const WORD = '[\\p{L}\\p{M}\\p{N}_]';

/** The pattern of a name's first word; null for a blank name. */
export function mentionPattern(name: string): RegExp | null {
  const first = name.trim().split(/\s+/)[0] ?? '';
  if (first === '') return null;
  const forms = [...new Set([first, first.toUpperCase()])].map(escapeRegExp).join('|');
  return new RegExp(`(?<!${WORD})(?:${forms})(?!${WORD})`, 'u');
}

interface Place extends MentionPlace {
  /** The title and the text without markup, read one after the other. */
  parts: [string, string];
  chars: readonly string[];
}

const ONLY_WORD = /^[\p{L}\p{M}\p{N}_]+$/u;
const WORD_CHAR = /[\p{L}\p{M}\p{N}_]/u;

// Whether a UTF-16 code unit belongs to a word: ASCII answered directly, the
// rest asked of the Unicode classes once per code unit (surrogates count as
// letters, so a name never ends inside an astral character).
const wordCodes = new Uint8Array(65536);
function isWordCode(c: number): boolean {
  if (c < 128) return (c >= 48 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122) || c === 95;
  let known = wordCodes[c] as number;
  if (known === 0) {
    known = (c >= 0xd800 && c <= 0xdfff) || WORD_CHAR.test(String.fromCharCode(c)) ? 1 : 2;
    wordCodes[c] = known;
  }
  return known === 1;
}

function placesOf(board: Board): Place[] {
  const out: Place[] = [];
  for (let s = 0; s < board.slotIds.length; s++) {
    const title = board.titles[s] ?? '';
    const text = board.notes[s] ?? '';
    if (title !== '' || text !== '') out.push({ slot: s, stack: null, parts: [title, plainText(text)], chars: board.sceneChars?.[s] ?? [] });
    const stack = board.slotStacks[s] ?? [];
    for (let j = 0; j < stack.length; j++) {
      const t = board.stackTitles?.[s]?.[j] ?? '';
      const n = board.stackNotes?.[s]?.[j] ?? '';
      out.push({ slot: s, stack: j, parts: [t, plainText(n)], chars: board.stackChars?.[s]?.[j] ?? [] });
    }
  }
  return out;
}

/**
 * The names each place mentions. Names whose first word is made of word
 * characters are found in one pass over the words of each text; the others
 * (with punctuation: "C++", "Dr.") by their own pattern.
 */
function mentionsByPlace(places: readonly Place[], names: readonly string[]): Set<number>[] {
  // Words are looked up by a hash computed while reading them, so no word of
  // the text is copied unless its hash is a name's.
  const byHash = new Map<number, { form: string; names: number[] }[]>();
  const patterned: [number, RegExp][] = [];
  const hashOf = (word: string): number => {
    let h = 0;
    for (let i = 0; i < word.length; i++) h = (Math.imul(h, 31) + word.charCodeAt(i)) | 0;
    return h;
  };
  names.forEach((name, k) => {
    const first = name.trim().split(/\s+/)[0] ?? '';
    if (first === '') return;
    if (!ONLY_WORD.test(first)) {
      patterned.push([k, mentionPattern(name) as RegExp]);
      return;
    }
    for (const form of new Set([first, first.toUpperCase()])) {
      const bucket = byHash.get(hashOf(form)) ?? [];
      const held = bucket.find((b) => b.form === form);
      if (held) held.names.push(k);
      else bucket.push({ form, names: [k] });
      byHash.set(hashOf(form), bucket);
    }
  });
  // A text joined from pieces is read through its pieces on every access:
  // each part is read as it is, never joined with another.
  const scan = (text: string, found: Set<number>): void => {
    let start = -1;
    let h = 0;
    for (let i = 0; i <= text.length; i++) {
      const c = i < text.length ? text.charCodeAt(i) : 32;
      if (isWordCode(c)) {
        if (start < 0) {
          start = i;
          h = 0;
        }
        h = (Math.imul(h, 31) + c) | 0;
        continue;
      }
      if (start < 0) continue;
      const bucket = byHash.get(h);
      if (bucket) {
        for (const b of bucket) if (b.form.length === i - start && text.startsWith(b.form, start)) for (const k of b.names) found.add(k);
      }
      start = -1;
    }
  };
  return places.map(({ parts }) => {
    const found = new Set<number>();
    for (const part of parts) scan(part, found);
    if (patterned.length > 0) {
      const text = parts.join(' ');
      for (const [k, pattern] of patterned) if (pattern.test(text)) found.add(k);
    }
    return found;
  });
}

/** Names with at least one untagged match, most matches first. */
export function scanMentions(board: Board, names: readonly string[]): Mention[] {
  const places = placesOf(board);
  const found = mentionsByPlace(places, names);
  const hits: MentionPlace[][] = names.map(() => []);
  places.forEach((p, i) => {
    for (const k of found[i] as Set<number>) {
      const name = names[k] as string;
      if (!p.chars.includes(name)) (hits[k] as MentionPlace[]).push({ slot: p.slot, stack: p.stack });
    }
  });
  return names
    .map((name, k) => ({ name, places: hits[k] as MentionPlace[] }))
    .filter((m) => m.places.length > 0)
    .sort((a, b) => b.places.length - a.places.length);
}

/** Tags each ticked name on the places where it was found. */
export function applyMentions(board: Board, mentions: readonly Mention[]): Board {
  if (mentions.length === 0) return board;
  const sceneChars = (board.sceneChars ?? board.slotIds.map(() => null)).slice();
  const stackChars = (board.stackChars ?? board.slotIds.map(() => null)).slice();
  for (const { name, places } of mentions) {
    for (const { slot, stack } of places) {
      if (stack === null) {
        const list = sceneChars[slot] ?? [];
        if (!list.includes(name)) sceneChars[slot] = [...list, name];
      } else {
        const length = board.slotStacks[slot]?.length ?? 0;
        const entries = (stackChars[slot] ?? Array.from({ length }, () => null)).slice();
        const list = entries[stack] ?? [];
        if (!list.includes(name)) entries[stack] = [...list, name];
        stackChars[slot] = entries;
      }
    }
  }
  return { ...board, sceneChars, stackChars };
}
