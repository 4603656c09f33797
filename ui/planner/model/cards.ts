// Card ids and card descriptors. Only the id is ever stored; the descriptor is
// looked up in one cache shared by the whole page and filled from the service.
import type { CardDescriptor, CardId, Load, Pacing, SlotSwt } from './types';

export const PSYCH_OFFSET = 100000;

export const BUILT_IN = {
  blank: -1,
  chapterHeader: -2,
  timeSkip: -3,
  povShift: -4,
  flashback: -5,
  monologue: -6,
  dialogue: -7,
  timeCraft: -8,
  noteList: -9,
  photo: -10,
} as const;

const BUILT_IN_TABLE: [CardId, string, string, string | null][] = [
  [-1, 'Blank Scene Card', 'MANUAL', '#94a3b8'],
  [-2, 'Chapter Header', 'STRUCTURAL', null],
  [-3, 'Time Skip', 'STRUCTURAL', '#06b6d4'],
  [-4, 'POV Shift', 'STRUCTURAL', '#22c55e'],
  [-5, 'Flashback', 'STRUCTURAL', '#f59e0b'],
  [-6, 'Monologue', 'STRUCTURAL', '#f97316'],
  [-7, 'Dialogue', 'STRUCTURAL', '#06b6d4'],
  [-8, 'Time Craft', 'STRUCTURAL', '#64748b'],
  [-9, 'Note/List', 'STRUCTURAL', '#64748b'],
  [-10, 'Photo Card', 'STRUCTURAL', '#64748b'],
];

export const BUILT_IN_DESCRIPTORS: readonly CardDescriptor[] = BUILT_IN_TABLE.map(([id, name, categoryName, lensColor]) => ({
  id,
  name,
  techniqueNumber: '—',
  categoryName,
  lensColor,
  pacingDelta: null,
  cognitiveLoad: null,
  powerSuspense: null,
  definition: '',
}));

export type CardKind = 'technique' | 'psych' | 'builtIn' | 'unknown';

export function cardKind(id: CardId): CardKind {
  if (!Number.isInteger(id)) return 'unknown';
  if (id > 0) return 'technique';
  if (id < -PSYCH_OFFSET) return 'psych';
  if (id >= -10 && id <= -1) return 'builtIn';
  return 'unknown';
}

export const psychServiceId = (id: CardId): number => -(id + PSYCH_OFFSET);
export const psychCardId = (serviceId: number): CardId => -(serviceId + PSYCH_OFFSET);

/** The descriptors of the page, by card id; lives as long as the page. */
export class DescriptorCache {
  private readonly byId = new Map<CardId, CardDescriptor>();
  constructor() {
    for (const descriptor of BUILT_IN_DESCRIPTORS) this.byId.set(descriptor.id, descriptor);
  }
  get(id: CardId): CardDescriptor | undefined {
    return this.byId.get(id);
  }
  has(id: CardId): boolean {
    return this.byId.has(id);
  }
  put(descriptor: CardDescriptor): void {
    this.byId.set(descriptor.id, descriptor);
  }
}

export const descriptorCache = new DescriptorCache();

const PACING: readonly Pacing[] = ['Acceleration', 'Static', 'Deceleration'];
const LOAD: readonly Load[] = ['Low', 'Medium', 'High'];

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const numberOrNull = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);
const pacingOf = (value: unknown): Pacing | null => (PACING.includes(value as Pacing) ? (value as Pacing) : null);
const loadOf = (value: unknown): Load | null => (LOAD.includes(value as Load) ? (value as Load) : null);
const colourOf = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : null);

type Json = Record<string, unknown>;

/** A technique record of the service, reduced to what a card shows. Null when it has no usable id. */
export function techniqueToDescriptor(record: Json): CardDescriptor | null {
  const id = record['id'];
  if (typeof id !== 'number' || !Number.isInteger(id) || id <= 0) return null;
  return {
    id,
    name: text(record['name']),
    techniqueNumber: text(record['techniqueNumber']),
    categoryName: text(record['categoryName']),
    lensColor: colourOf(record['lensColor']),
    pacingDelta: pacingOf(record['pacingDelta']),
    cognitiveLoad: loadOf(record['cognitiveLoad']),
    powerSuspense: numberOrNull(record['powerSuspense']),
    definition: text(record['definition']),
  };
}

function scaleOf<T>(value: unknown, [low, mid, high]: readonly [T, T, T]): T | null {
  const n = numberOrNull(value);
  if (n === null) return null;
  return n <= 3 ? low : n <= 6 ? mid : high;
}

/** A psych card of the service as a board card (its id moved below -100000). */
export function psychToDescriptor(record: Json): CardDescriptor | null {
  const serviceId = record['id'];
  if (typeof serviceId !== 'number' || !Number.isInteger(serviceId) || serviceId <= 0) return null;
  return {
    id: psychCardId(serviceId),
    name: text(record['title']),
    techniqueNumber: text(record['cardNum']),
    categoryName: text(record['lensName']),
    lensColor: colourOf(record['lensColor']),
    pacingDelta: scaleOf<Pacing>(record['powerLogic'], ['Deceleration', 'Static', 'Acceleration']),
    cognitiveLoad: scaleOf<Load>(record['powerEmpathy'], ['Low', 'Medium', 'High']),
    powerSuspense: numberOrNull(record['powerSuspense']),
    definition: text(record['definition']),
  };
}

/** What a slot shows: the descriptor with the slot's own speed, weight and tension over it. */
export function withSlotOverrides(descriptor: CardDescriptor, swt: SlotSwt | null | undefined): CardDescriptor {
  if (!swt) return descriptor;
  const pacing = pacingOf(swt.s);
  const load = loadOf(swt.w);
  const tension = numberOrNull(swt.t);
  if (pacing === null && load === null && tension === null) return descriptor;
  return {
    ...descriptor,
    pacingDelta: pacing ?? descriptor.pacingDelta,
    cognitiveLoad: load ?? descriptor.cognitiveLoad,
    powerSuspense: tension ?? descriptor.powerSuspense,
  };
}
