// The chains of the arc elements and the rows of the Arcs overlay, and the arc
// notes by scene. Pure functions of the project; the feature runs the edits
// through the edit entry point.
import type { ArcRecord, Board, Project } from '../model/types';
import { cardKind, descriptorCache, withSlotOverrides } from '../model/cards';
import { characterColour, parseColourLabel, textOnFillIsDark } from '../model/labels';
import { barsOf, type Bars } from '../board/cardFaces';
import { readableTextOn } from '../../frame/contrast';
import { isEmptyKeyedNote } from '../model/references';
import { updateElement } from '../arcs/elements';
import { KNOWLEDGE_ITEM, namesOf, PLANT, shownTitle, slotOf, stepsOf, STORY_QUESTION, typeOf, type ArcKind, type ArcListKey, type ArcRole } from '../arcs/kinds';

export const KINDS: Record<ArcListKey, ArcKind> = { storyQuestions: STORY_QUESTION, plantPayoffs: PLANT, knowledgeItems: KNOWLEDGE_ITEM };
/** The overlay lists questions, then plants, then knowledge. */
export const KIND_ORDER: readonly ArcListKey[] = ['storyQuestions', 'plantPayoffs', 'knowledgeItems'];
export const CLOSE_GREEN = '#22c55e';
export const NOTE_COLORS = ['#dc2626', '#f97316', '#eab308', '#22c55e', '#06b6d4', '#3b82f6'] as const;

export interface KindText {
  toggle: string;
  start: string;
  close: string;
  words: Record<ArcRole, string>;
  empty: string;
}

export const KIND_TEXT: Record<ArcListKey, KindText> = {
  storyQuestions: { toggle: 'Story Questions', start: 'Raised', close: 'Answered', words: { start: 'RAISED', step: 'DEVELOPS', close: 'ANSWERED' }, empty: 'No scenes associated yet. Link this question in the Story Questions panel.' },
  plantPayoffs: { toggle: 'Plants & Payoffs', start: 'Planted', close: 'Paid Off', words: { start: 'PLANTED', step: 'APPEARS', close: 'PAID OFF' }, empty: 'No scenes associated yet. Link this item in the Plant & Payoff panel.' },
  knowledgeItems: { toggle: 'Knowledge', start: 'Introduced', close: 'Resolved', words: { start: 'INTRODUCED', step: 'ACTIVE', close: 'RESOLVED' }, empty: 'No scenes associated yet. Link this item in the Knowledge panel.' },
};

export interface ChainEntry {
  slot: number;
  role: ArcRole;
}

function gathered(kind: ArcKind, element: ArcRecord): ChainEntry[] {
  const start = slotOf(element[kind.startField]);
  const close = slotOf(element[kind.closeField]);
  const out: ChainEntry[] = [];
  if (start !== null) out.push({ slot: start, role: 'start' });
  for (const s of [...stepsOf(kind, element)].sort((a, b) => a - b)) if (s !== start && s !== close) out.push({ slot: s, role: 'step' });
  if (close !== null) out.push({ slot: close, role: 'close' });
  return out;
}

const onePerSlot = (entries: readonly ChainEntry[]): ChainEntry[] => {
  const seen = new Set<number>();
  return entries.filter((e) => !seen.has(e.slot) && (seen.add(e.slot), true));
};

/**
 * The chain of an arc view. A question keeps its story order (raised, stages,
 * answered; one raised and answered in the same slot gives two entries); plants
 * and knowledge are sorted by slot, one entry per slot, the earlier role winning.
 */
export function chainOf(kind: ArcKind, element: ArcRecord): ChainEntry[] {
  const entries = gathered(kind, element);
  if (kind.list === 'storyQuestions') return entries;
  return onePerSlot([...entries].sort((a, b) => a.slot - b.slot));
}

export interface ArcCell {
  slot: number;
  role: ArcRole;
  /** The start label in the type colour, the close label in green; steps carry none. */
  label: { text: string; color: string } | null;
}

/** The overlay's cells of one element: one per slot (the first role gathered wins), by slot. */
export function cellsOf(kind: ArcKind, element: ArcRecord): ArcCell[] {
  const text = KIND_TEXT[kind.list];
  const color = typeOf(kind, element).color;
  const raw = gathered(kind, element);
  // Gathered in start, steps, close order so that a shared slot keeps the earlier role.
  const cells = onePerSlot([...raw.filter((e) => e.role === 'start'), ...raw.filter((e) => e.role === 'step'), ...raw.filter((e) => e.role === 'close')]);
  return cells
    .sort((a, b) => a.slot - b.slot)
    .map((e) => ({ ...e, label: e.role === 'start' ? { text: text.start, color } : e.role === 'close' ? { text: text.close, color: CLOSE_GREEN } : null }));
}

/** Which "Build a step" buttons a row offers: none when the element has both ends. */
export function missingSteps(kind: ArcKind, element: ArcRecord): ArcRole[] {
  const start = slotOf(element[kind.startField]) !== null;
  const close = slotOf(element[kind.closeField]) !== null;
  if (start && close) return [];
  return [...(start ? [] : (['start'] as const)), 'step', ...(close ? [] : (['close'] as const))];
}

export type StatusChoice = 'all' | 'open' | 'closed';

export interface OverlayFilter {
  search: string;
  kinds: ReadonlySet<ArcListKey>;
  status: StatusChoice;
  characters: readonly string[];
}

export const freshFilter = (): OverlayFilter => ({ search: '', kinds: new Set(KIND_ORDER), status: 'all', characters: [] });
/** Whether the filter shows everything, as at opening. */
export const isFresh = (f: OverlayFilter): boolean => f.search === '' && f.status === 'all' && f.characters.length === 0 && f.kinds.size === KIND_ORDER.length;

const CLOSED = new Set(['answered', 'paid-off', 'resolved', 'dropped']);
export const isClosed = (element: ArcRecord): boolean => CLOSED.has(element['status'] as string);

export interface OverlayRow {
  kind: ArcKind;
  element: ArcRecord;
}

/** Every element of the project (not only the board on screen) that passes the filters, by kind then list order. */
export function overlayRows(project: Project, f: OverlayFilter): OverlayRow[] {
  const search = f.search.trim().toLowerCase();
  const rows: OverlayRow[] = [];
  for (const list of KIND_ORDER) {
    if (!f.kinds.has(list)) continue;
    const kind = KINDS[list];
    for (const element of project.records[list]) {
      if (search !== '' && !shownTitle(kind, element).toLowerCase().includes(search)) continue;
      if (f.status === 'open' && isClosed(element)) continue;
      if (f.status === 'closed' && !isClosed(element)) continue;
      if (f.characters.length > 0 && !namesOf(element).some((n) => f.characters.includes(n))) continue;
      rows.push({ kind, element });
    }
  }
  return rows;
}

export interface ArcNote {
  note: string;
  color: string | null;
}

export function arcNoteAt(element: ArcRecord, slot: number): ArcNote {
  const notes = element['arcNotes'];
  const value = typeof notes === 'object' && notes !== null && !Array.isArray(notes) ? (notes as Record<string, unknown>)[String(slot)] : undefined;
  if (typeof value !== 'object' || value === null) return { note: '', color: null };
  const { note, color } = value as Record<string, unknown>;
  return { note: typeof note === 'string' ? note : '', color: typeof color === 'string' ? color : null };
}

/** The element with its note at `slot` set, or removed when it says nothing; an emptied object goes. */
export function withArcNote(element: ArcRecord, slot: number, value: ArcNote | null): ArcRecord {
  const current = element['arcNotes'];
  const notes: Record<string, unknown> = typeof current === 'object' && current !== null && !Array.isArray(current) ? { ...(current as Record<string, unknown>) } : {};
  const key = String(slot);
  if (value === null || isEmptyKeyedNote(value)) {
    if (!(key in notes) && current !== undefined) return element;
    delete notes[key];
  } else notes[key] = { note: value.note, color: value.color };
  const out: ArcRecord = { ...element };
  if (Object.keys(notes).length === 0) delete out['arcNotes'];
  else out['arcNotes'] = notes;
  return out;
}

/** Writes by (kind, id, slot) into the live list, so a view opened on an older copy never writes that copy back. */
export function setArcNote(project: Project, kind: ArcKind, id: string, slot: number, value: ArcNote | null): Project {
  return updateElement(project, kind, id, (e) => withArcNote(e, slot, value));
}

/** The scene's text without markup, read by an inert parser: nothing in it runs or loads. */
export function sceneText(html: string | null | undefined): string {
  if (!html) return '';
  let text: string;
  if (typeof DOMParser !== 'undefined') {
    const body = new DOMParser().parseFromString(html, 'text/html').body;
    // Code and styles are not the scene's words.
    for (const node of body.querySelectorAll('script, style, template, noscript')) node.remove();
    for (const block of body.querySelectorAll('p, div, br, li, h1, h2, h3, h4, h5, h6, blockquote, tr')) block.append(' ');
    text = body.textContent ?? '';
  } else text = html.replace(/<[^>]*>/g, ' ');
  return text.replace(/\s+/g, ' ').trim();
}

/** The point of entry `i` on the curve strip: the board's guide curve at its slot, or the middle line. */
export function curvePoint(board: Pick<Board, 'guideCurve'>, slot: number, i: number): { x: number; y: number } {
  const g = board.guideCurve?.[slot];
  return { x: 212 * i + 100, y: typeof g === 'number' && Number.isFinite(g) ? 56 - 46 * Math.max(0, Math.min(1, g)) - 5 : 28 };
}

export const two = (n: number): string => String(n).padStart(2, '0');

export interface ArcCardScene {
  title: string;
  /** The scene's words without markup. */
  text: string;
  /** Up to four distinct characters of the scene, each in its colour with a readable text colour on it. */
  characters: { name: string; colour: string; text: string }[];
  /** The technique card in the slot, with the meters the board shows for it. */
  technique: { name: string; category: string | null; bars: Bars } | null;
  /** The scene's fill colour when its colour label is a fill; `dark` asks for light text. */
  fill: { colour: string; dark: boolean } | null;
}

/** What an arc-view card shows of the scene in `slot`. */
export function arcCardScene(board: Board, slot: number, charColors: Record<string, string>): ArcCardScene {
  const names = [...new Set(board.sceneChars?.[slot] ?? [])].filter((n) => typeof n === 'string' && n !== '').slice(0, 4);
  const characters = names.map((name) => {
    const colour = characterColour(name, charColors);
    return { name, colour, text: readableTextOn(colour) };
  });
  const card = board.slotIds[slot];
  const d = card != null && cardKind(card) === 'technique' ? descriptorCache.get(card) : undefined;
  const technique = d ? { name: d.name, category: d.categoryName || null, bars: barsOf(withSlotOverrides(d, board.slotSwt?.[slot])) } : null;
  const label = parseColourLabel(board.sceneColors?.[slot] ?? null);
  const fill = label?.kind === 'fill' ? { colour: label.colour, dark: !textOnFillIsDark(label.colour) } : null;
  return { title: board.titles[slot] || `Scene ${slot + 1}`, text: sceneText(board.notes[slot]), characters, technique, fill };
}

/** The boards an element names, by name, for the arc view's header: only questions and plants, only in a project of several boards. */
export function namedBoards(kind: ArcKind, element: ArcRecord, boards: readonly Pick<Board, 'id' | 'name'>[]): string[] {
  if (kind.list === 'knowledgeItems' || boards.length <= 1) return [];
  const ids = element['plannerIds'];
  if (!Array.isArray(ids)) return [];
  return boards.filter((b) => ids.includes(b.id)).map((b) => b.name);
}
