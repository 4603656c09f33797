// Identifiers of every record kind. Boards and beat markers get UUIDs; the rest
// a prefix, the time and random base-36 digits, so ids also sort by creation.

export type Random = () => number;

/** The digits after the point of a random fraction, in base 36. */
function randomDigits(random: Random): string {
  const digits = random().toString(36).split('.')[1] ?? '';
  return digits === '' ? '0' : digits;
}

export function uuid(random: Random = Math.random): string {
  if (random === Math.random && typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') {
    return crypto.randomUUID();
  }
  const hex = Array.from({ length: 32 }, () => Math.floor(random() * 16).toString(16));
  hex[12] = '4';
  hex[16] = ((Number.parseInt(hex[16] ?? '0', 16) & 0x3) | 0x8).toString(16);
  const h = hex.join('');
  return `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}`;
}

export type IdKind =
  | 'sticky'
  | 'stickyCopy'
  | 'storyQuestion'
  | 'plant'
  | 'knowledge'
  | 'quickAdd'
  | 'marker'
  | 'snapshot'
  | 'customTemplate'
  | 'templateBoard'
  | 'bookmark'
  | 'cluster'
  | 'matrixGroup'
  | 'dateZone'
  | 'entry';

// prefix, and how many random digits follow (null: all, 0: none).
const ID_FORMS: Record<IdKind, [string, number | null]> = {
  sticky: ['pn-', 4],
  stickyCopy: ['sn-', null],
  storyQuestion: ['sq-', null],
  plant: ['pp-', null],
  knowledge: ['kn-', null],
  quickAdd: ['qa-', null],
  marker: ['m-', null],
  snapshot: ['snap-', 4],
  customTemplate: ['ct-', 4],
  templateBoard: ['planner-', 4],
  bookmark: ['bm-', 4],
  cluster: ['cl-', 0],
  matrixGroup: ['grp-', 0],
  dateZone: ['zone-', 0],
  entry: ['', null],
};

export function newId(kind: IdKind, now: number = Date.now(), random: Random = Math.random): string {
  const [prefix, length] = ID_FORMS[kind];
  if (length === 0) return `${prefix}${now}`;
  const digits = randomDigits(random);
  return `${prefix}${now}-${length === null ? digits : digits.slice(0, length)}`;
}

/** A beat marker id: a UUID, or the "b-" form where no UUID source exists. */
export function newBeatId(now: number = Date.now(), random: Random = Math.random): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `b-${now}-${randomDigits(random).padEnd(8, '0').slice(0, 8)}`;
}

const SAFE_FILE_ID = /^[A-Za-z0-9_-]+$/;

/**
 * Ids that come from files or the store end up inside file names. Only letters,
 * digits, "-" and "_" may: anything else (a slash, "..", a NUL) could reach
 * another file, so such an id is refused before it is ever used.
 */
export function isSafeFileId(id: unknown): id is string {
  return typeof id === 'string' && id.length > 0 && id.length <= 200 && SAFE_FILE_ID.test(id);
}
