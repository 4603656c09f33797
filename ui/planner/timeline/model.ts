// The story timeline: the project's date zones and the board's scenes ordered
// by when they happen in the story. Pure functions of the project; the panel
// draws what `collectTimeline` returns and writes through the edits below.
import { BUILT_IN } from '../model/cards';
import { parseTimeCraft } from '../model/encodings';
import type { Board, Project } from '../model/types';
import { longDate } from '../model/calendar';

export interface DateZone {
  id: string;
  name: string;
  color: string;
  sortKey: number;
}

export const ZONE_PALETTE = ['#6366f1', '#3b82f6', '#0ea5e9', '#06b6d4', '#10b981', '#22c55e', '#f59e0b', '#f97316', '#ef4444', '#ec4899', '#8b5cf6', '#64748b'] as const;

const COLOUR = /^#[0-9a-fA-F]{6}$/;

/** The project's zones as stored; an entry that is not a zone (a damaged file) is left out rather than drawn wrongly. */
export function zonesOf(project: Project): DateZone[] {
  return project.records.storyDateZones.flatMap((raw) => {
    if (typeof raw !== 'object' || raw === null) return [];
    const z = raw as Record<string, unknown>;
    if (typeof z.id !== 'string' || typeof z.name !== 'string') return [];
    const color = typeof z.color === 'string' && COLOUR.test(z.color) ? z.color : ZONE_PALETTE[0];
    const sortKey = typeof z.sortKey === 'number' && Number.isFinite(z.sortKey) ? z.sortKey : 0;
    return [{ id: z.id, name: z.name, color, sortKey }];
  });
}

export interface TimelineItem {
  slot: number;
  /** -1 for the slot itself. */
  stack: number;
  label: string;
  title: string;
  /** ISO date or null. */
  date: string | null;
  /** What the row shows as the date: the long date, a Time Craft card's span, or nothing. */
  when: string;
}

export interface TimelineZone {
  zone: DateZone;
  items: TimelineItem[];
  keyDate: string | null;
}

export interface Timeline {
  zones: TimelineZone[];
  unassigned: TimelineItem[];
  /** Slots (not stack entries) in the unassigned list. */
  unassignedSlots: number;
}

const two = (n: number): string => String(n).padStart(2, '0');

function timeCraftSpan(board: Board, slot: number): string {
  if (board.slotIds[slot] !== BUILT_IN.timeCraft) return '';
  const { from, to } = parseTimeCraft(board.notes[slot] ?? null);
  return [from.trim(), to.trim()].filter(Boolean).join(' → ');
}

function slotItem(board: Board, i: number): TimelineItem {
  const date = board.slotDateValues?.[i] || null;
  return {
    slot: i,
    stack: -1,
    label: `#${two(i + 1)}`,
    title: board.titles[i]?.trim() || `Scene ${i + 1}`,
    date,
    when: date ? longDate(date) : timeCraftSpan(board, i),
  };
}

function stackItems(board: Board, i: number): TimelineItem[] {
  const stack = board.slotStacks[i] ?? [];
  return stack.flatMap((card, j) => {
    const date = board.stackDateValues?.[i]?.[j] || null;
    if (card === null || card === undefined || !date) return [];
    return [{ slot: i, stack: j, label: `#${two(i + 1)}.${j + 1}`, title: board.stackTitles?.[i]?.[j]?.trim() || `Scene ${i + 1}.${j + 1}`, date, when: longDate(date) }];
  });
}

/** Dated items first by date (ISO text compares in date order), then undated in slot order; `newestFirst` reverses only the dated. */
export function orderItems(items: readonly TimelineItem[], newestFirst: boolean): TimelineItem[] {
  const dated = items.filter((i) => i.date !== null);
  const undated = items.filter((i) => i.date === null);
  // Array sort is stable: two scenes on one date keep their board order.
  dated.sort((a, b) => (a.date! < b.date! ? -1 : a.date! > b.date! ? 1 : 0) * (newestFirst ? -1 : 1));
  return [...dated, ...undated];
}

/** Zones with a key date first in key-date order, the others by `sortKey`; `newestFirst` reverses the whole list. */
export function orderZones(zones: readonly TimelineZone[], newestFirst: boolean): TimelineZone[] {
  const dated = zones.filter((z) => z.keyDate !== null).sort((a, b) => (a.keyDate! < b.keyDate! ? -1 : a.keyDate! > b.keyDate! ? 1 : a.zone.sortKey - b.zone.sortKey));
  const undated = zones.filter((z) => z.keyDate === null).sort((a, b) => a.zone.sortKey - b.zone.sortKey);
  const all = [...dated, ...undated];
  return newestFirst ? all.reverse() : all;
}

export function collectTimeline(board: Board, zones: readonly DateZone[], newestFirst: boolean): Timeline {
  const byZone = new Map<string, TimelineItem[]>(zones.map((z) => [z.id, []]));
  const unassigned: TimelineItem[] = [];
  let unassignedSlots = 0;
  board.slotIds.forEach((card, i) => {
    if (card === null || card === BUILT_IN.chapterHeader) return;
    const zoneId = board.slotDates?.[i] ?? null;
    const list = (zoneId !== null && byZone.get(zoneId)) || null;
    const target = list ?? unassigned;
    if (!list) unassignedSlots++;
    target.push(slotItem(board, i), ...stackItems(board, i));
  });
  const collected = zones.map((zone) => {
    const items = byZone.get(zone.id)!;
    const dates = items.flatMap((i) => (i.date ? [i.date] : [])).sort();
    return { zone, items: orderItems(items, newestFirst), keyDate: dates[0] ?? null };
  });
  return { zones: orderZones(collected, newestFirst), unassigned: orderItems(unassigned, newestFirst), unassignedSlots };
}

/** A new zone for `name`, or null when the trimmed name is empty. */
export function newZone(zones: readonly DateZone[], name: string, nowMs: number): DateZone | null {
  const trimmed = name.trim();
  if (!trimmed) return null;
  const used = new Set(zones.map((z) => z.color.toLowerCase()));
  const color = ZONE_PALETTE.find((c) => !used.has(c)) ?? ZONE_PALETTE[zones.length % ZONE_PALETTE.length]!;
  const sortKey = zones.length === 0 ? 10 : Math.max(...zones.map((z) => z.sortKey)) + 10;
  // Two zones added within one millisecond must not share an id.
  let stamp = nowMs;
  while (zones.some((z) => z.id === `zone-${stamp}`)) stamp++;
  return { id: `zone-${stamp}`, name: trimmed, color, sortKey };
}

/** The palette colour after `color`, wrapping; a colour outside the palette moves to the first. */
export function nextColour(color: string): string {
  const at = ZONE_PALETTE.indexOf(color.toLowerCase() as (typeof ZONE_PALETTE)[number]);
  return ZONE_PALETTE[at < 0 ? 0 : (at + 1) % ZONE_PALETTE.length]!;
}

const withZones = (project: Project, zones: readonly DateZone[]): Project => ({ ...project, records: { ...project.records, storyDateZones: [...zones] } });

export function addZone(project: Project, name: string, nowMs: number): Project {
  const zones = zonesOf(project);
  const zone = newZone(zones, name, nowMs);
  return zone ? withZones(project, [...zones, zone]) : project;
}

/** Renames a zone; an empty name keeps the old one. */
export function renameZone(project: Project, id: string, name: string): Project {
  const trimmed = name.trim();
  const zones = zonesOf(project);
  if (!trimmed || !zones.some((z) => z.id === id && z.name !== trimmed)) return project;
  return withZones(project, zones.map((z) => (z.id === id ? { ...z, name: trimmed } : z)));
}

export function recolourZone(project: Project, id: string): Project {
  const zones = zonesOf(project);
  if (!zones.some((z) => z.id === id)) return project;
  return withZones(project, zones.map((z) => (z.id === id ? { ...z, color: nextColour(z.color) } : z)));
}

/** Removes a zone and every board's assignment to it: those slots become unassigned, and stay so if a zone of the same name comes back. */
export function removeZone(project: Project, id: string): Project {
  const zones = zonesOf(project);
  if (!zones.some((z) => z.id === id)) return project;
  const planners = project.planners.map((b) => (b.slotDates?.includes(id) ? { ...b, slotDates: b.slotDates.map((d) => (d === id ? null : d)) } : b));
  return { ...withZones(project, zones.filter((z) => z.id !== id)), planners };
}

/** Puts slot `slot` into zone `zoneId` (null: unassigned), extending the list with nulls as needed. */
export function assignSlot(board: Board, slot: number, zoneId: string | null): Board {
  if ((board.slotDates?.[slot] ?? null) === zoneId) return board;
  const slotDates = (board.slotDates ?? []).slice();
  while (slotDates.length < board.slotIds.length) slotDates.push(null);
  slotDates[slot] = zoneId;
  return { ...board, slotDates };
}
