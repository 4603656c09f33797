// The pacing waveform as numbers: which slots it draws, where each stands, the
// height of every value and the curves through them. Pure, so the drawing is
// tested by its points; WaveformPanel.tsx only turns these into SVG.
import { withSlotOverrides } from '../model/cards';
import { actNames } from '../model/labels';
import type { Board, CardDescriptor, CardId, Load, Pacing, SlotSwt } from '../model/types';
import { SENSES, type Sense } from '../model/analysis/senses';
import type { Densities } from '../model/analysis/analyser';
import { isOccupied, slotsShown, type TrackGroup } from '../board/tracks';

export const WAVE_HEIGHT = 140;
export const SLOT_WIDTH = 200;
export const MARKER_WIDTH = 28;
export const MID_Y = 56;
const TOP = 16;
const SPAN = 80;

export interface Point {
  x: number;
  y: number;
}

const SPEED_Y: Record<Pacing, number> = { Acceleration: 16, Static: 56, Deceleration: 96 };
const WEIGHT_Y: Record<Load, number> = { High: 16, Medium: 56, Low: 96 };
const SENSE_SHIFT: Record<Sense, number> = { sight: 0, sound: 3, smell: -3, taste: 6, touch: -6 };

/** Speed sits 3 px above the shared heights, so it does not hide the weight line. */
export const speedY = (p: Pacing): number => SPEED_Y[p] - 3;
export const weightY = (w: Load): number => WEIGHT_Y[w];
/** Tension 1–2 low, 3 middle, 4–5 high, drawn 3 px below the shared heights. */
export function tensionY(t: number): number {
  const base = t >= 1 && t <= 2 ? 96 : t >= 4 && t <= 5 ? 16 : 56;
  return base + 3;
}
export const senseY = (v: number, sense: Sense): number => TOP + (1 - v) * SPAN + SENSE_SHIFT[sense];
export const pressureY = (p: number): number => TOP + (1 - p) * SPAN - 6;
export const guideY = (g: number): number => TOP + SPAN * g;

/** A smooth curve through the points: control points 0.45 of the gap to the right of one and to the left of the next. */
export function smoothPath(points: readonly Point[]): string {
  if (points.length === 0) return '';
  const [first] = points as [Point];
  let d = `M${first.x} ${first.y}`;
  for (let k = 1; k < points.length; k++) {
    const a = points[k - 1] as Point;
    const b = points[k] as Point;
    const pull = 0.45 * (b.x - a.x);
    d += ` C${a.x + pull} ${a.y} ${b.x - pull} ${b.y} ${b.x} ${b.y}`;
  }
  return d;
}

/** One column of the wave: a slot or an inline stack entry. */
export interface Column {
  x: number;
  slot: number;
  /** The stack entry of `slot` for an inline entry, else null. */
  stack: number | null;
  occupied: boolean;
  /** The card's lens colour for the bar on top, or null. */
  lens: string | null;
  card: CardDescriptor | null;
}

export interface WaveInput {
  board: Board;
  /** The track groups of the board, in slot order. */
  groups: readonly TrackGroup[];
  /** The active track's group, or null. */
  active: TrackGroup | null;
  expanded: ReadonlySet<number>;
  densities: Densities;
  pressure: readonly number[];
  describe: (id: CardId) => CardDescriptor | undefined;
}

export interface ActLine {
  x: number;
  /** Index into `actMarkers`. */
  marker: number;
}

export interface WaveModel {
  width: number;
  columns: Column[];
  speed: Point[];
  weight: Point[];
  tension: Point[];
  pressure: Point[];
  guide: Point[];
  senses: Record<Sense, Point[]>;
  /** Empty slots: a small grey dot on the speed line. */
  empty: Point[];
  acts: ActLine[];
  actNames: { x: number; name: string }[];
  /** The other tracks as pale lines, from the left edge. */
  others: { speed: Point[]; weight: Point[]; tension: Point[] }[];
  /** The first slot drawn (act markers are stored against the whole board). */
  firstSlot: number;
  lastSlot: number;
}

function descriptorOf(input: WaveInput, id: CardId | null | undefined, swt: SlotSwt | null): CardDescriptor | null {
  if (id === null || id === undefined) return null;
  const d = input.describe(id);
  return d ? withSlotOverrides(d, swt) : null;
}

/** The slots the wave draws: the active track's; every shown slot without tracks; none with tracks but no active one. */
function drawnSlots(input: WaveInput): number[] {
  const hasTracks = input.groups.some((g) => g.title !== null);
  if (!hasTracks) return Array.from({ length: slotsShown(input.board) }, (_, i) => i);
  return input.active ? [...input.active.slots] : [];
}

export function waveModel(input: WaveInput): WaveModel {
  const { board } = input;
  const slots = drawnSlots(input);
  const firstSlot = slots[0] ?? 0;
  const markers = board.storyMarkers.filter((m) => m.stackPos === undefined || m.stackPos === null);
  const columns: Column[] = [];
  const slotX = new Map<number, number>();
  let offset = 0;
  for (const i of slots) {
    offset += MARKER_WIDTH * markers.filter((m) => m.position === i).length;
    const x = SLOT_WIDTH * columns.length + SLOT_WIDTH / 2 + offset;
    slotX.set(i, x);
    const card = descriptorOf(input, board.slotIds[i], board.slotSwt?.[i] ?? null);
    columns.push({ x, slot: i, stack: null, occupied: isOccupied(board, i), lens: card?.lensColor ?? null, card });
    const entries = board.slotStacks[i] ?? [];
    if (input.expanded.has(i) && entries.length > 0) {
      entries.forEach((id, j) => {
        const entry = descriptorOf(input, id, null);
        columns.push({ x: SLOT_WIDTH * columns.length + SLOT_WIDTH / 2 + offset, slot: i, stack: j, occupied: true, lens: entry?.lensColor ?? null, card: entry });
      });
      offset += 16 + 4 * entries.length;
    }
  }
  const hasTracks = input.groups.some((g) => g.title !== null);
  const longest = Math.max(0, ...input.groups.map((g) => g.slots.length));
  const width = hasTracks && !input.active ? longest * SLOT_WIDTH : SLOT_WIDTH * columns.length + offset;

  const speed: Point[] = [];
  const weight: Point[] = [];
  const tension: Point[] = [];
  const pressure: Point[] = [];
  const guide: Point[] = [];
  const empty: Point[] = [];
  const senses = Object.fromEntries(SENSES.map((s) => [s, [] as Point[]])) as Record<Sense, Point[]>;
  for (const c of columns) {
    if (!c.occupied) {
      empty.push({ x: c.x, y: MID_Y - 3 });
      continue;
    }
    if (c.card?.pacingDelta) speed.push({ x: c.x, y: speedY(c.card.pacingDelta) });
    if (c.card?.cognitiveLoad) weight.push({ x: c.x, y: weightY(c.card.cognitiveLoad) });
    if (c.card?.powerSuspense !== null && c.card?.powerSuspense !== undefined) tension.push({ x: c.x, y: tensionY(c.card.powerSuspense) });
    if (c.stack !== null) continue;
    const p = input.pressure[c.slot];
    if (p !== undefined && p > 0) pressure.push({ x: c.x, y: pressureY(p) });
    const g = board.guideCurve?.[c.slot];
    if (typeof g === 'number') guide.push({ x: c.x, y: guideY(g) });
    for (const s of SENSES) {
      const v = input.densities[s][c.slot];
      if (v !== null && v !== undefined) senses[s].push({ x: c.x, y: senseY(v, s) });
    }
  }

  // Acts: a marker at slot m stands on the left edge of m's column.
  const acts: ActLine[] = [];
  board.actMarkers.forEach((m, k) => {
    const x = slotX.get(m);
    if (x !== undefined && m > firstSlot) acts.push({ x: x - SLOT_WIDTH / 2, marker: k });
  });
  const names = actNames(board.actMarkers, board.actLabels);
  const actOf = (slot: number): number => board.actMarkers.filter((m) => m <= slot).length;
  const starts = [firstSlot, ...acts.map((a) => board.actMarkers[a.marker] as number)];
  const edges = [0, ...acts.map((a) => a.x), width];
  const actNamesDrawn = columns.length === 0
    ? []
    : starts.map((slot, k) => ({ x: ((edges[k] as number) + (edges[k + 1] as number)) / 2, name: names[actOf(slot)] ?? `Part ${actOf(slot) + 1}` }));

  const others = hasTracks && input.active
    ? input.groups.filter((g) => g !== input.active && g.title !== null).map((g) => otherTrack(input, g))
    : [];
  return { width, columns, speed, weight, tension, pressure, guide, senses, empty, acts, actNames: actNamesDrawn, others, firstSlot, lastSlot: slots[slots.length - 1] ?? 0 };
}

function otherTrack(input: WaveInput, group: TrackGroup): { speed: Point[]; weight: Point[]; tension: Point[] } {
  const line = { speed: [] as Point[], weight: [] as Point[], tension: [] as Point[] };
  group.slots.forEach((i, k) => {
    const card = descriptorOf(input, input.board.slotIds[i], input.board.slotSwt?.[i] ?? null);
    if (!card) return;
    const x = SLOT_WIDTH * k + SLOT_WIDTH / 2;
    if (card.pacingDelta) line.speed.push({ x, y: speedY(card.pacingDelta) });
    if (card.cognitiveLoad) line.weight.push({ x, y: weightY(card.cognitiveLoad) });
    if (card.powerSuspense !== null) line.tension.push({ x, y: tensionY(card.powerSuspense) });
  });
  return { speed: line.speed.length >= 2 ? line.speed : [], weight: line.weight.length >= 2 ? line.weight : [], tension: line.tension.length >= 2 ? line.tension : [] };
}

/** Heat-map values of a column: 0..1 per channel, 'none' for a card without the value, 'empty' for an empty slot. */
export type HeatValue = number | 'none' | 'empty';

export function heatOf(column: Column): { s: HeatValue; w: HeatValue; t: HeatValue } {
  if (!column.occupied) return { s: 'empty', w: 'empty', t: 'empty' };
  const card = column.card;
  const s = card?.pacingDelta ? { Acceleration: 1, Static: 0.5, Deceleration: 0 }[card.pacingDelta] : 'none';
  const w = card?.cognitiveLoad ? { High: 1, Medium: 0.5, Low: 0 }[card.cognitiveLoad] : 'none';
  const t = card?.powerSuspense !== null && card?.powerSuspense !== undefined ? Math.min(1, Math.max(0, (card.powerSuspense - 1) / 4)) : 'none';
  return { s, w, t };
}

/** Where a dragged act marker lands: the nearest slot boundary, or null when that is not allowed. */
export function dropActMarker(model: Pick<WaveModel, 'columns' | 'firstSlot' | 'lastSlot'>, markers: readonly number[], index: number, x: number): number[] | null {
  const slotColumns = model.columns.filter((c) => c.stack === null);
  if (slotColumns.length === 0) return null;
  let best = slotColumns[0] as Column;
  for (const c of slotColumns) if (Math.abs(c.x - SLOT_WIDTH / 2 - x) < Math.abs(best.x - SLOT_WIDTH / 2 - x)) best = c;
  return placeActMarker(model, markers, index, best.slot);
}

/** The markers with marker `index` at `slot`: never 0, never past the last slot, never onto another; null when it cannot go there. */
function placeActMarker(model: Pick<WaveModel, 'lastSlot'>, markers: readonly number[], index: number, slot: number): number[] | null {
  if (slot <= 0 || slot > model.lastSlot || markers.some((m, k) => k !== index && m === slot)) return null;
  if (markers[index] === slot) return null;
  return markers.map((m, k) => (k === index ? slot : m)).sort((a, b) => a - b);
}

/** Marker `index` moved one slot back or on (the handle's arrow keys), only onto a slot the wave draws. */
export function stepActMarker(model: Pick<WaveModel, 'columns' | 'lastSlot'>, markers: readonly number[], index: number, step: 1 | -1): number[] | null {
  const from = markers[index];
  if (from === undefined) return null;
  const slot = from + step;
  if (!model.columns.some((c) => c.stack === null && c.slot === slot)) return null;
  return placeActMarker(model, markers, index, slot);
}
