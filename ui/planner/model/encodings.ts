// Two built-in card kinds keep structured data in the scene text instead of prose.
import { plainText } from './words';

export const TIME_CRAFT_SUBTYPES = ['Flashback', 'Flash Forward', 'Time Jump', 'Retrospective Framing', 'Timeframe'] as const;
export type TimeCraftSubtype = (typeof TIME_CRAFT_SUBTYPES)[number];

export interface TimeCraft {
  subtype: string;
  from: string;
  to: string;
  notes: string;
}

const UNIT_SEPARATOR = '\u001f';

/**
 * A scene's text that was never written by this card (prose from before the
 * card became a Time Craft) is kept whole as the notes, never split up as fields.
 */
export function parseTimeCraft(text: string | null): TimeCraft {
  if (text && !text.includes(UNIT_SEPARATOR) && !(TIME_CRAFT_SUBTYPES as readonly string[]).includes(text)) return { subtype: '', from: '', to: '', notes: plainText(text).trim() };
  const [subtype = '', from = '', to = '', ...rest] = (text ?? '').split(UNIT_SEPARATOR);
  // Notes are the last field; a separator typed into them must not lose the rest.
  return { subtype, from, to, notes: rest.join(UNIT_SEPARATOR) };
}

export function encodeTimeCraft(value: TimeCraft): string {
  return [value.subtype, value.from, value.to, value.notes].join(UNIT_SEPARATOR);
}

/** Another sub-type makes the old dates meaningless. */
export function changeTimeCraftSubtype(value: TimeCraft, subtype: string): TimeCraft {
  return subtype === value.subtype ? value : { ...value, subtype, from: '', to: '' };
}

export const NOTE_LIST_TYPES = ['note', 'bullet', 'check', 'num', 'scene', 'research', 'cont'] as const;
export type NoteListType = (typeof NOTE_LIST_TYPES)[number];

export interface NoteListItem {
  x: string;
  c: boolean;
}

export interface NoteList {
  t: string;
  i: NoteListItem[];
}

export const SCENE_REQUIREMENTS = [
  'Goal established',
  'Conflict introduced',
  'Stakes clear',
  'Setting grounded',
  'Character voice distinct',
  'Scene advances plot or character',
] as const;

const EMPTY_NOTE: NoteList = { t: 'note', i: [] };

export function parseNoteList(text: string | null): NoteList {
  if (!text) return EMPTY_NOTE;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    // Prose from before the card became a Note/List: it stays, as the note's text.
    const prose = plainText(text).trim();
    return prose ? { t: 'note', i: [{ x: prose, c: false }] } : EMPTY_NOTE;
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return EMPTY_NOTE;
  const { t, i } = value as { t?: unknown; i?: unknown };
  if (typeof t !== 'string' || !Array.isArray(i)) return EMPTY_NOTE;
  const items = i.map((item: unknown) => {
    const entry = (typeof item === 'object' && item !== null ? item : {}) as { x?: unknown; c?: unknown };
    return { x: typeof entry.x === 'string' ? entry.x : '', c: entry.c === true };
  });
  return { t, i: items };
}

export function encodeNoteList(value: NoteList): string {
  return JSON.stringify({ t: value.t, i: value.i.map(({ x, c }) => ({ x, c })) });
}

const EMPTY_ITEM: NoteListItem = { x: '', c: false };

/**
 * The list after the writer chooses another type: "Note" starts again from one
 * empty item (`asks`: items written so far would go, so the writer is asked
 * first); "Scene Requirements" on a list without items brings its checklist;
 * any other type keeps the items, or starts with one empty item.
 */
export function changeListType(list: NoteList, type: NoteListType): { list: NoteList; asks: boolean } {
  if (type === list.t) return { list, asks: false };
  if (type === 'note') return { list: { t: type, i: [EMPTY_ITEM] }, asks: list.i.some((item) => item.x.trim() !== '') };
  if (list.i.length === 0 && type === 'scene') return { list: newNoteList('scene'), asks: false };
  return { list: { t: type, i: list.i.length > 0 ? list.i : [EMPTY_ITEM] }, asks: false };
}

export function newNoteList(type: NoteListType): NoteList {
  return type === 'scene' ? { t: type, i: SCENE_REQUIREMENTS.map((x) => ({ x, c: false })) } : { t: type, i: [] };
}
