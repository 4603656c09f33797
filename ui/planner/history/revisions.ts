// Revision history of one board: a slot-level summary of the arc recorded a
// moment after the writer stops changing it, labelled by what changed, and
// restorable into the board.
import { normaliseBoard, padToShown, slotDefault } from '../model/board';
import { SLOT_LISTS, STACK_LISTS, type Board } from '../model/types';

export const HISTORY_LIMIT = 20;
export const HISTORY_DELAY_MS = 1500;

export interface HistoryData {
  slotIds: unknown[];
  titles: unknown[];
  notes: unknown[];
  statuses: unknown[];
  slotColors: unknown[] | null;
  slotChars: unknown[] | null;
  slotLocations: unknown[] | null;
  slotChapterTags: unknown[] | null;
  actMarkers: number[];
  guideCurve: number[] | null;
  chapterOrder: string[];
}

export interface HistoryEntry extends HistoryData {
  ts: number;
  label: string;
}

/** The board fields whose change is worth a history entry. */
const WATCHED: readonly (keyof Board)[] = [
  'slotIds',
  'titles',
  'notes',
  'statuses',
  'sceneColors',
  'sceneChars',
  'slotLocations',
  'slotChapterTags',
  'actMarkers',
  'chapterOrder',
];

export function isHistoryChange(before: Board, after: Board): boolean {
  return before.id !== after.id || WATCHED.some((key) => before[key] !== after[key]);
}

export function historyData(board: Board): HistoryData {
  return {
    slotIds: board.slotIds,
    titles: board.titles,
    notes: board.notes,
    statuses: board.statuses,
    slotColors: board.sceneColors,
    slotChars: board.sceneChars,
    slotLocations: board.slotLocations,
    slotChapterTags: board.slotChapterTags,
    actMarkers: board.actMarkers,
    guideCurve: board.guideCurve,
    chapterOrder: board.chapterOrder,
  };
}

const same = (a: unknown, b: unknown): boolean => JSON.stringify(a ?? null) === JSON.stringify(b ?? null);

/** The label of a new entry, from the first difference with the last one. */
export function labelFor(last: HistoryData | undefined, data: HistoryData): string {
  if (!last) return 'Initial snapshot';
  const before = last.slotIds?.length ?? 0;
  const after = data.slotIds.length;
  if (after > before) return 'Added stack';
  if (after < before) return 'Removed stack';
  if (!same(last.slotIds, data.slotIds)) return 'Moved stack';
  if (!same(last.actMarkers, data.actMarkers)) return 'Changed act structure';
  if (!same(last.slotChars, data.slotChars)) return 'Updated characters';
  if (!same(last.slotColors, data.slotColors)) return 'Changed colour';
  if (!same(last.slotLocations, data.slotLocations)) return 'Updated location';
  if (!same(last.slotChapterTags, data.slotChapterTags)) return 'Updated chapters';
  if (!same(last.titles, data.titles)) return 'Edited title';
  if (!same(last.notes, data.notes)) return 'Edited notes';
  return 'Updated arc';
}

/** The list with a new entry at its end, the oldest dropped beyond twenty. */
export function appendEntry(entries: readonly HistoryEntry[], data: HistoryData, now: number): HistoryEntry[] {
  const entry: HistoryEntry = { ts: now, label: labelFor(entries[entries.length - 1], data), ...data };
  return [...entries, entry].slice(-HISTORY_LIMIT);
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const listOr = <T>(v: unknown, fallback: T): unknown[] | T => (Array.isArray(v) ? v : fallback);

/** A stored history; entries that are not usable are left out, anything else gives an empty list. */
export function parseHistory(value: unknown): HistoryEntry[] {
  if (!Array.isArray(value)) return [];
  const entries: HistoryEntry[] = [];
  for (const item of value) {
    if (!isObject(item) || typeof item['ts'] !== 'number' || !Array.isArray(item['slotIds'])) continue;
    const slotIds = item['slotIds'];
    entries.push({
      ts: item['ts'],
      label: typeof item['label'] === 'string' ? item['label'] : 'Updated arc',
      slotIds,
      titles: listOr(item['titles'], []),
      notes: listOr(item['notes'], []),
      statuses: listOr(item['statuses'], []),
      slotColors: listOr(item['slotColors'], null),
      slotChars: listOr(item['slotChars'], null),
      slotLocations: listOr(item['slotLocations'], null),
      slotChapterTags: listOr(item['slotChapterTags'], null),
      actMarkers: (listOr(item['actMarkers'], []) as unknown[]).filter((m): m is number => typeof m === 'number'),
      guideCurve: Array.isArray(item['guideCurve']) ? item['guideCurve'].filter((v): v is number => typeof v === 'number') : null,
      chapterOrder: (listOr(item['chapterOrder'], []) as unknown[]).filter((c): c is string => typeof c === 'string'),
    });
  }
  return entries;
}

function fitted(list: unknown[] | null, n: number, fill: unknown): unknown[] | null {
  if (list === null) return null;
  if (list.length === n) return list;
  return list.length > n ? list.slice(0, n) : [...list, ...Array.from({ length: n - list.length }, () => fill)];
}

/**
 * The board with the entry's arc put back. Every other per-slot and per-stack
 * list is cut or padded to the entry's slot count, so all lists keep one length.
 */
export function restoreEntry(board: Board, entry: HistoryEntry): Board {
  const n = entry.slotIds.length;
  const stored: Record<string, unknown> = { ...board };
  for (const key of SLOT_LISTS) stored[key] = fitted(board[key] as unknown[] | null, n, slotDefault(key));
  for (const key of STACK_LISTS) stored[key] = fitted(board[key] as unknown[] | null, n, null);
  Object.assign(stored, {
    slotIds: entry.slotIds,
    notes: entry.notes,
    titles: entry.titles,
    statuses: entry.statuses,
    actMarkers: entry.actMarkers,
    sceneColors: entry.slotColors,
    sceneChars: entry.slotChars,
    slotLocations: entry.slotLocations,
    slotChapterTags: entry.slotChapterTags,
    chapterOrder: entry.chapterOrder,
  });
  if (entry.guideCurve) stored['guideCurve'] = entry.guideCurve;
  const restored = normaliseBoard(stored, n);
  // The stored form drops what it cannot read; these are the board's own and stay.
  return padToShown({ ...restored, id: board.id, name: board.name });
}

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
export const shortMonth = (date: Date): string => MONTHS[date.getMonth()] ?? '';

/** "Just now", "5m ago", "3h ago", else the short month and day. */
export function formatAge(ts: number, now: number): string {
  const age = Math.max(0, now - ts);
  if (age < 60_000) return 'Just now';
  if (age < 3_600_000) return `${Math.floor(age / 60_000)}m ago`;
  if (age < 86_400_000) return `${Math.floor(age / 3_600_000)}h ago`;
  const date = new Date(ts);
  return `${shortMonth(date)} ${date.getDate()}`;
}
