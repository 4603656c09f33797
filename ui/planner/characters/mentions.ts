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
  text: string;
  chars: readonly string[];
  /** The text's whole words, for names made only of word characters. */
  words: Set<string>;
}

const SPLIT = /[^\p{L}\p{M}\p{N}_]+/u;
const ONLY_WORD = /^[\p{L}\p{M}\p{N}_]+$/u;

function place(slot: number, stack: number | null, title: string, text: string, chars: readonly string[]): Place {
  const all = `${title} ${plainText(text)}`;
  return { slot, stack, text: all, chars, words: new Set(all.split(SPLIT)) };
}

/** Whether the place names `first` (as written or in capitals) as a whole word. */
function matcher(name: string): ((p: Place) => boolean) | null {
  const first = name.trim().split(/\s+/)[0] ?? '';
  if (first === '') return null;
  if (ONLY_WORD.test(first)) {
    const upper = first.toUpperCase();
    return (p) => p.words.has(first) || p.words.has(upper);
  }
  const pattern = mentionPattern(name) as RegExp;
  return (p) => pattern.test(p.text);
}

function placesOf(board: Board): Place[] {
  const out: Place[] = [];
  for (let s = 0; s < board.slotIds.length; s++) {
    const title = board.titles[s] ?? '';
    const text = board.notes[s] ?? '';
    if (title !== '' || text !== '') out.push(place(s, null, title, text, board.sceneChars?.[s] ?? []));
    const stack = board.slotStacks[s] ?? [];
    for (let j = 0; j < stack.length; j++) {
      const t = board.stackTitles?.[s]?.[j] ?? '';
      const n = board.stackNotes?.[s]?.[j] ?? '';
      out.push(place(s, j, t, n, board.stackChars?.[s]?.[j] ?? []));
    }
  }
  return out;
}

/** Names with at least one untagged match, most matches first. */
export function scanMentions(board: Board, names: readonly string[]): Mention[] {
  const places = placesOf(board);
  const found: Mention[] = [];
  for (const name of names) {
    const matches = matcher(name);
    if (!matches) continue;
    const hits = places.filter((p) => !p.chars.includes(name) && matches(p)).map(({ slot, stack }) => ({ slot, stack }));
    if (hits.length > 0) found.push({ name, places: hits });
  }
  return found.sort((a, b) => b.places.length - a.places.length);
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
