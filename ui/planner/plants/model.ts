// Plants and payoffs: the record, its defaults by origin, and what the cards,
// the pickers and the panel show of the list. Pure functions of the project;
// the feature runs the edits through the edit entry point.
import { newId, uuid, type Random } from '../model/ids';
import type { ArcRecord, Board } from '../model/types';
import { BUILT_IN } from '../model/cards';
import { namesOf, namesSlot, PLANT, titleOf, typeOf, typeRank } from '../arcs/kinds';
import { cut, NO_ARC_FILTER, passesFilter, statusBoxes, UNASSIGNED, type ArcPanelFilter, type StatusBox } from '../arcs/panelModel';

export const KIND = PLANT;
export const PLANT_TYPES = KIND.types;
export type PlantStatus = 'open' | 'paid-off' | 'dropped';
export const PLANT_STATUSES: readonly PlantStatus[] = ['open', 'paid-off', 'dropped'];
export const STATUS_LABEL: Record<PlantStatus, string> = { open: '◌ Open', 'paid-off': '✓ Paid Off', dropped: '– Dropped' };
export const SECTION_TITLE: Record<PlantStatus, string> = { open: 'Open', 'paid-off': 'Paid Off', dropped: 'Dropped' };
export const PAID_GREEN = '#22c55e';
export const PLANT_TEAL = '#0d9488';

export type Origin = 'panel' | 'scene-card' | 'stack-card' | 'photo-card' | 'quick-add' | 'scene-editor' | 'document';

export interface NewPlant {
  name?: string;
  type?: string;
  slot?: number | null;
  stack?: number | null;
  /** The board on screen. */
  boardId: string;
}

export function statusOf(p: ArcRecord): PlantStatus {
  const s = p['status'];
  return s === 'paid-off' || s === 'dropped' ? s : 'open';
}

/** A new plant with the defaults of its origin (every one starts open, unpaid, without appearances). */
export function newPlant(origin: Origin, input: NewPlant, now: number = Date.now(), random: Random = Math.random): ArcRecord {
  const quick = origin === 'quick-add';
  const placed = origin === 'scene-card' || origin === 'stack-card' || origin === 'photo-card' || origin === 'scene-editor';
  const id = origin === 'panel' ? uuid(random) : newId(quick ? 'quickAdd' : 'plant', now, random);
  const p: ArcRecord = {
    id,
    name: origin === 'panel' ? '' : (input.name ?? ''),
    type: origin === 'panel' || quick ? 'object' : (input.type ?? 'object'),
    status: 'open',
    plantedAt: placed ? (input.slot ?? null) : null,
    appearances: [],
    payoffAt: null,
    notes: '',
  };
  if (origin !== 'panel') p['stackIdx'] = origin === 'stack-card' || origin === 'photo-card' ? (input.stack ?? null) : null;
  if (quick) p['charNames'] = null;
  else p['plannerIds'] = [input.boardId];
  return p;
}

/** Stable sort by type order; ties keep list order. */
export function byType(list: readonly ArcRecord[]): ArcRecord[] {
  return list.map((p, i) => ({ p, i, r: typeRank(KIND, p) })).sort((a, b) => a.r - b.r || a.i - b.i).map((x) => x.p);
}

export { cut };

/** What ties a card to a plant through characters: its title and its point-of-view character. */
export function cardNames(board: Pick<Board, 'titles' | 'slotPovChars'>, s: number): string[] {
  return [board.titles[s], board.slotPovChars?.[s]].filter((n): n is string => typeof n === 'string' && n !== '');
}

export function linkedTo(p: ArcRecord, board: Pick<Board, 'titles' | 'slotPovChars'>, s: number): boolean {
  const names = cardNames(board, s);
  return namesSlot(KIND, p, s) || (names.length > 0 && namesOf(p).some((n) => names.includes(n)));
}

/** The role word of a chip on the card of slot `s`. */
export function roleOn(p: ArcRecord, s: number): 'Planted' | 'Paid Off' | 'Appears' {
  if (p[KIND.startField] === s) return 'Planted';
  if (p[KIND.closeField] === s) return 'Paid Off';
  return 'Appears';
}

/** The scene card of slot `s`: its plants (not anchored to a stack entry) and its footer count. */
export function scenePlants(visible: readonly ArcRecord[], board: Pick<Board, 'titles' | 'slotPovChars'>, s: number): { shown: ArcRecord[]; count: number } {
  const own = visible.filter((p) => p['stackIdx'] == null);
  return { shown: byType(own.filter((p) => linkedTo(p, board, s))), count: own.filter((p) => namesSlot(KIND, p, s)).length };
}

/**
 * The stack card of entry `j` of slot `s`: the plants planted there. Its footer
 * counts exactly these; a plant anchored to entry `j` of another slot is not
 * this card's.
 */
export function stackPlants(visible: readonly ArcRecord[], s: number, j: number): ArcRecord[] {
  return byType(visible.filter((p) => p[KIND.startField] === s && p['stackIdx'] === j));
}

export function countLabel(n: number): string {
  return n === 0 ? '+ Plant' : `${n} ${n === 1 ? 'Plant' : 'Plants'}`;
}

const matches = (p: ArcRecord, filter: string): boolean => filter === '' || titleOf(KIND, p).toLowerCase().includes(filter.toLowerCase());

/** The scene card picker's two lists for slot `s`. */
export function pickerSections(visible: readonly ArcRecord[], board: Pick<Board, 'titles' | 'slotPovChars'>, s: number, filter: string): { linked: ArcRecord[]; others: ArcRecord[] } {
  const linked = scenePlants(visible, board, s).shown;
  const set = new Set(linked);
  return { linked: linked.filter((p) => matches(p, filter)), others: visible.filter((p) => !set.has(p) && statusOf(p) !== 'dropped' && matches(p, filter)) };
}

/** More than three plants (any status) on the board: the scene picker shows the filter field. */
export const needsFilter = (visible: readonly ArcRecord[]): boolean => visible.length > 3;

export interface Marker {
  id: string;
  label: string;
  color: string;
  subtype: unknown;
}

/** The scene editor's markers for slot `s`: every plant not dropped that names it. */
export function markersForSlot(list: readonly ArcRecord[], s: number): Marker[] {
  return list.filter((p) => statusOf(p) !== 'dropped' && namesSlot(KIND, p, s)).map((p) => ({ id: p.id, label: titleOf(KIND, p), color: typeOf(KIND, p).color, subtype: p['type'] }));
}

// ---- The panel ----

export type StatusFilter = 'all' | PlantStatus;
export type PanelFilter = ArcPanelFilter<PlantStatus>;
export const NO_FILTER: PanelFilter = NO_ARC_FILTER;

export const passes = (p: ArcRecord, f: PanelFilter): boolean => passesFilter(p, statusOf(p), f);

export { UNASSIGNED };

export type PanelBox = StatusBox<PlantStatus>;

/** The panel's boxes by status (only those not empty), each with its plants grouped as the panel shows them. */
export const panelBoxes = (list: readonly ArcRecord[], f: PanelFilter): PanelBox[] => statusBoxes(list, PLANT_STATUSES, statusOf, f);

export const openCount = (list: readonly ArcRecord[]): number => list.filter((p) => statusOf(p) === 'open').length;

// ---- Photo cards ----

export interface PhotoPlant {
  slot: number;
  /** The stack entry holding the photo card; null for the slot's own card. */
  stack: number | null;
  /** The photo's type as chosen on the card. */
  subtitle: string | null;
  /** The name confirmed for the new plant (the card's title at first). */
  name: string;
}

const PHOTO_PLANT_TYPES: Readonly<Record<string, string>> = { Object: 'object', Symbol: 'symbol' };

/**
 * The new plant's input for a photo card typed "Object" or "Symbol" and named,
 * or null: other types plant nothing, nor does a blank name or a place that
 * holds no photo card.
 */
export function photoPlantInput(board: Pick<Board, 'slotIds' | 'slotStacks'>, photo: PhotoPlant): { name: string; type: string; slot: number; stack: number | null } | null {
  const type = photo.subtitle !== null && Object.hasOwn(PHOTO_PLANT_TYPES, photo.subtitle) ? PHOTO_PLANT_TYPES[photo.subtitle] : undefined;
  const name = photo.name.trim();
  if (type === undefined || name === '') return null;
  const card = photo.stack === null ? board.slotIds[photo.slot] : board.slotStacks[photo.slot]?.[photo.stack];
  if (card !== BUILT_IN.photo) return null;
  return { name, type, slot: photo.slot, stack: photo.stack };
}

/** Reads a photo card's request as the card sends it (JSON text); null for anything malformed. */
export function parsePhotoPlant(detail: string | undefined): PhotoPlant | null {
  if (!detail) return null;
  let value: unknown;
  try {
    value = JSON.parse(detail);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null) return null;
  const { slot, stack, subtitle, name } = value as Record<string, unknown>;
  const index = (n: unknown): n is number => typeof n === 'number' && Number.isInteger(n) && n >= 0;
  if (!index(slot) || !(stack === null || stack === undefined || index(stack)) || !(subtitle === null || typeof subtitle === 'string') || typeof name !== 'string') return null;
  return { slot, stack: stack ?? null, subtitle, name };
}
