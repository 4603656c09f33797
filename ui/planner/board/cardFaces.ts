// What a scene card shows, as pure functions: which parts each card kind draws
// at each density, the three value bars, the read-only preview of a scene text,
// and the small rules of the card's fields. The components only draw these.
import { BUILT_IN } from '../model/cards';
import { NOTE_LIST_TYPES, type NoteList, type NoteListType } from '../model/encodings';
import type { CardDescriptor, CardId, Load, Pacing, SlotSwt } from '../model/types';
import type { Density } from './viewState';

export type CardFace = 'chapterHeader' | 'timeCraft' | 'noteList' | 'photo' | 'scene';

export function faceOf(card: CardId): CardFace {
  switch (card) {
    case BUILT_IN.chapterHeader:
      return 'chapterHeader';
    case BUILT_IN.timeCraft:
      return 'timeCraft';
    case BUILT_IN.noteList:
      return 'noteList';
    case BUILT_IN.photo:
      return 'photo';
    default:
      return 'scene';
  }
}

export type CardPart =
  | 'statusChip'
  | 'duplicate'
  | 'moveToBoard'
  | 'title'
  | 'text'
  | 'chapterLabel'
  | 'timeCraftFields'
  | 'timeCraftSubtype'
  | 'noteListEditor'
  | 'noteListSummary'
  | 'photo'
  | 'chapterActRow'
  | 'characters'
  | 'location'
  | 'arcLinks'
  | 'footer'
  | 'wordTargetShort'
  | 'identity'
  | 'stackIndicators'
  | 'ghosts';

/** The body of each kind at full size: what it writes into. */
const BODY: Record<CardFace, readonly CardPart[]> = {
  chapterHeader: ['title', 'chapterLabel'],
  timeCraft: ['title', 'timeCraftFields'],
  noteList: ['noteListEditor'],
  photo: ['title', 'photo', 'text'],
  scene: ['title', 'text'],
};

/** Mini keeps the title and the field a kind writes into; the photo and the dates stay on the full card. */
const MINI_BODY: Record<CardFace, readonly CardPart[]> = {
  chapterHeader: ['title'],
  timeCraft: ['title', 'timeCraftSubtype'],
  noteList: ['noteListEditor'],
  photo: ['title', 'text'],
  scene: ['title', 'text'],
};

/** Header controls a kind has at all. */
function headerParts(face: CardFace): CardPart[] {
  const structural = face === 'chapterHeader' || face === 'timeCraft' || face === 'photo';
  const out: CardPart[] = [];
  if (!structural) out.push('statusChip', 'duplicate');
  if (face !== 'chapterHeader') out.push('moveToBoard');
  return out;
}

/**
 * Exactly the parts a card draws. The frame, the slot label, the colour dot and
 * "Delete from track" are on every card; the orphan lane draws compact cards and
 * never the card identity.
 */
export function partsShown(face: CardFace, density: Density, orphan = false): ReadonlySet<CardPart> {
  const d: Density = orphan ? 'compact' : density;
  const parts = new Set<CardPart>(headerParts(face));
  parts.add('stackIndicators');
  if (d === 'compact') {
    parts.add('title');
    parts.add('wordTargetShort');
    if (face === 'noteList') parts.add('noteListSummary');
    if (face === 'timeCraft') parts.add('timeCraftSubtype');
    // The chip and the copy button are the hover controls of the larger cards.
    parts.delete('statusChip');
    parts.delete('duplicate');
    return parts;
  }
  parts.add('ghosts');
  const body = d === 'mini' ? MINI_BODY[face] : BODY[face];
  for (const p of body) parts.add(p);
  if (face !== 'chapterHeader') parts.add('characters');
  parts.add('footer');
  if (!orphan) parts.add('identity');
  if (d === 'full') {
    if (face !== 'chapterHeader') parts.add('chapterActRow');
    if (face !== 'chapterHeader') parts.add('location');
    parts.add('arcLinks');
  }
  return parts;
}

// ---- bars ----

export interface Bars {
  speed: number;
  demand: number;
  tension: number;
}

const SPEED_SEGMENTS: Record<Pacing, number> = { Acceleration: 3, Static: 2, Deceleration: 1 };
const DEMAND_SEGMENTS: Record<Load, number> = { High: 3, Medium: 2, Low: 1 };

export function tensionSegments(t: number | null | undefined): number {
  if (typeof t !== 'number' || !Number.isFinite(t) || t < 1) return 0;
  return t <= 2 ? 1 : t <= 3 ? 2 : 3;
}

export function barsOf(d: Pick<CardDescriptor, 'pacingDelta' | 'cognitiveLoad' | 'powerSuspense'> | null | undefined): Bars {
  return {
    speed: d?.pacingDelta ? SPEED_SEGMENTS[d.pacingDelta] : 0,
    demand: d?.cognitiveLoad ? DEMAND_SEGMENTS[d.cognitiveLoad] : 0,
    tension: tensionSegments(d?.powerSuspense),
  };
}

export const BAR_COLOURS = { speed: '#0ea5e9', demand: '#f59e0b', tension: '#ef4444' } as const;
export type BarRow = keyof Bars;

const SPEED_OF: readonly (Pacing | undefined)[] = [undefined, 'Deceleration', 'Static', 'Acceleration'];
const DEMAND_OF: readonly (Load | undefined)[] = [undefined, 'Low', 'Medium', 'High'];
const TENSION_OF: readonly (number | undefined)[] = [undefined, 2, 3, 5];

/** The slot's override after clicking dot `n` (1..3) of a row: the lit top dot again clears the row. */
export function swtAfterDot(current: Bars, row: BarRow, n: 1 | 2 | 3): SlotSwt {
  const next: Bars = { ...current, [row]: current[row] === n ? 0 : n };
  const out: SlotSwt = {};
  const s = SPEED_OF[next.speed];
  const w = DEMAND_OF[next.demand];
  const t = TENSION_OF[next.tension];
  if (s) out.s = s;
  if (w) out.w = w;
  if (t !== undefined) out.t = t;
  return out;
}

/** The stack panel's click on a bar: none → first → second → third → none. */
export function cycledSwt(current: SlotSwt | null, row: 'speed' | 'weight' | 'tension'): SlotSwt {
  const out: SlotSwt = { ...(current ?? {}) };
  if (row === 'speed') {
    const order: (Pacing | undefined)[] = [undefined, 'Acceleration', 'Static', 'Deceleration'];
    const next = order[(order.indexOf(out.s) + 1) % order.length];
    if (next) out.s = next;
    else delete out.s;
  } else if (row === 'weight') {
    const order: (Load | undefined)[] = [undefined, 'High', 'Medium', 'Low'];
    const next = order[(order.indexOf(out.w) + 1) % order.length];
    if (next) out.w = next;
    else delete out.w;
  } else {
    const order: (number | undefined)[] = [undefined, 2, 3, 5];
    const at = order.indexOf(out.t);
    // A tension the cycle does not know (4, 1) goes to none.
    const next = at < 0 ? undefined : order[(at + 1) % order.length];
    if (next !== undefined) out.t = next;
    else delete out.t;
  }
  return out;
}

// ---- texts ----

/**
 * The scene text as plain words, for a read-only preview. The markup is parsed
 * by an inert document (no scripts run, nothing loads), never put in the page.
 */
const previews = new Map<string, string>();
const PREVIEWS_KEPT = 2000;

export function plainPreview(html: string | null | undefined, max = 100): string {
  if (!html) return '';
  // A board draws the same texts again and again: each is parsed once.
  const key = `${max}\u0000${html}`;
  const known = previews.get(key);
  if (known !== undefined) return known;
  const made = parsePreview(html, max);
  if (previews.size >= PREVIEWS_KEPT) previews.delete(previews.keys().next().value as string);
  previews.set(key, made);
  return made;
}

function parsePreview(html: string, max: number): string {
  let text: string;
  if (typeof DOMParser !== 'undefined') {
    const doc = new DOMParser().parseFromString(html, 'text/html');
    for (const el of Array.from(doc.querySelectorAll('script, style, template, noscript'))) el.remove();
    // Block ends become spaces so paragraphs do not run into each other.
    for (const el of Array.from(doc.body.querySelectorAll('p, div, br, li, h1, h2, h3, h4, h5, h6'))) el.append(' ');
    text = doc.body.textContent ?? '';
  } else {
    text = html.replace(/<[^>]*>/g, ' ');
  }
  const flat = text.replace(/\s+/g, ' ').trim();
  return flat.length > max ? flat.slice(0, max) : flat;
}

const PHOTO_URL = /^data:image\/(jpeg|png|webp);base64,[A-Za-z0-9+/]+={0,2}$/;

/** A stored photo value the card may show, or null: only inline JPEG, PNG or WebP. */
export function safePhotoUrl(value: string | null | undefined): string | null {
  return typeof value === 'string' && PHOTO_URL.test(value) ? value : null;
}

/** A title has one line. */
export const oneLine = (text: string): string => text.replace(/[\r\n]+/g, '');

/** A word target: a positive whole number, else none. */
export function wordTargetOf(text: string): number | null {
  const t = text.trim();
  if (!/^\d+$/.test(t)) return null;
  const n = Number(t);
  return Number.isSafeInteger(n) && n > 0 ? n : null;
}

/** The characters after adding `raw` (trimmed, trailing commas dropped); the same list when nothing is added. */
export function withCharacter(list: readonly string[], raw: string): readonly string[] {
  const name = raw.replace(/,+\s*$/, '').trim();
  if (name === '' || list.includes(name)) return list;
  return [...list, name];
}

/** Names containing `typed` (ignoring case) that the scene does not have yet. */
export function matchingNames(all: readonly string[], typed: string, taken: readonly string[]): string[] {
  const t = typed.trim().toLowerCase();
  if (t === '') return [];
  return all.filter((n) => n.toLowerCase().includes(t) && !taken.includes(n));
}

export const stackCountText = (stackSize: number): string => `×${stackSize + 1} cards`;
export const questionText = (n: number): string => (n === 0 ? '+ Question' : `${n} Question${n > 1 ? 's' : ''}`);
export const noteText = (n: number): string => (n === 0 ? 'Note' : `${n} Note${n > 1 ? 's' : ''}`);

const LIST_TYPE_NAMES: Record<string, string> = {
  note: 'Note',
  bullet: 'Bullets',
  check: 'Checkboxes',
  num: 'Numbered',
  scene: 'Scene Req.',
  research: 'Research',
  cont: 'Continuity',
};
const TICKED_TYPES = new Set(['check', 'scene', 'research', 'cont']);

/** The compact card's line for a Note/List: "2 / 5" for the ticked kinds, else "3 items", and the type's short name. */
export function noteListSummary(list: NoteList): { count: string; type: string } {
  const type = (NOTE_LIST_TYPES as readonly string[]).includes(list.t) ? list.t : 'note';
  const n = list.i.length;
  const count = TICKED_TYPES.has(type) ? `${list.i.filter((i) => i.c).length} / ${n}` : `${n} ${n === 1 ? 'item' : 'items'}`;
  return { count, type: LIST_TYPE_NAMES[type] ?? 'Note' };
}

export const LIST_TYPE_LABELS = LIST_TYPE_NAMES;

/** "Select list type": each type's name and what it is for. */
export const LIST_TYPE_CHOICES: readonly { type: NoteListType; label: string; description: string }[] = [
  { type: 'note', label: 'Note', description: 'Free-form text' },
  { type: 'bullet', label: 'Bullet points', description: 'Free-form list' },
  { type: 'check', label: 'Checkboxes', description: 'Track completion' },
  { type: 'num', label: 'Numbered', description: 'Ordered sequence' },
  { type: 'scene', label: 'Scene Requirements', description: 'Pre-built checklist' },
  { type: 'research', label: 'Research', description: 'Items to look up' },
  { type: 'cont', label: 'Continuity', description: 'Things to verify' },
];

/** The strong colours, then the pastel ones, of the colour label picker. */
export const STRONG_COLOURS = ['#dc2626', '#f97316', '#eab308', '#22c55e', '#06b6d4', '#3b82f6', '#6366f1', '#a855f7', '#ec4899', '#64748b', '#0f172a', '#f1f5f9'] as const;
export const PASTEL_COLOURS = ['#fce7f3', '#ffedd5', '#fef9c3', '#d1fae5', '#cffafe', '#dbeafe'] as const;

/** The Time Craft card's strip of five arrows: back for looking back, outwards for jumps and frames, else forward. */
export function chevronsOf(subtype: string): readonly ('back' | 'forward')[] {
  if (subtype === 'Flashback' || subtype === 'Retrospective Framing') return ['back', 'back', 'back', 'back', 'back'];
  if (subtype === 'Time Jump' || subtype === 'Timeframe') return ['back', 'forward', 'back', 'forward', 'back'];
  return ['forward', 'forward', 'forward', 'forward', 'forward'];
}
