// Two built-in card kinds keep structured data in the scene text instead of prose.

export const TIME_CRAFT_SUBTYPES = ['Flashback', 'Flash Forward', 'Time Jump', 'Retrospective Framing', 'Timeframe'] as const;
export type TimeCraftSubtype = (typeof TIME_CRAFT_SUBTYPES)[number];

export interface TimeCraft {
  subtype: string;
  from: string;
  to: string;
  notes: string;
}

const UNIT_SEPARATOR = '\u001f';

export function parseTimeCraft(text: string | null): TimeCraft {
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
    return EMPTY_NOTE;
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

export function newNoteList(type: NoteListType): NoteList {
  return type === 'scene' ? { t: type, i: SCENE_REQUIREMENTS.map((x) => ({ x, c: false })) } : { t: type, i: [] };
}
