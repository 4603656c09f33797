// Story questions: the record, its defaults by origin, and what the cards, the
// pickers, the panel and the scene editor show of the list. Pure functions of
// the project; the feature runs the edits through the edit entry point.
import { newId, type Random } from '../model/ids';
import type { ArcRecord, Board } from '../model/types';
import { namesOf, namesSlot, STORY_QUESTION, stepsOf, titleOf, typeOf, typeRank } from '../arcs/kinds';
import { cut, NO_ARC_FILTER, passesFilter, statusBoxes, UNASSIGNED, type ArcPanelFilter, type StatusBox } from '../arcs/panelModel';

export const KIND = STORY_QUESTION;
export const QUESTION_TYPES = KIND.types;
export type QuestionStatus = 'open' | 'answered' | 'dropped';
export const QUESTION_STATUSES: readonly QuestionStatus[] = ['open', 'answered', 'dropped'];
export const STATUS_GLYPH: Record<QuestionStatus, string> = { open: '◌', answered: '✓', dropped: '–' };
export const STATUS_LABEL: Record<QuestionStatus, string> = { open: '◌ Open', answered: '✓ Answered', dropped: '– Dropped' };
export const ANSWERED_GREEN = '#22c55e';

export type Origin = 'panel' | 'scene-card' | 'stack-card' | 'quick-add' | 'scene-editor' | 'document';

export interface NewQuestion {
  text?: string;
  type?: string;
  slot?: number | null;
  stack?: number | null;
  /** The board on screen. */
  boardId: string;
}

export function statusOf(q: ArcRecord): QuestionStatus {
  const s = q['status'];
  return s === 'answered' || s === 'dropped' ? s : 'open';
}

/** A new question with the defaults of its origin. */
export function newQuestion(origin: Origin, input: NewQuestion, now: number = Date.now(), random: Random = Math.random): ArcRecord {
  const quick = origin === 'quick-add';
  const onCard = origin === 'scene-card' || origin === 'stack-card' || origin === 'scene-editor';
  const q: ArcRecord = {
    id: newId(quick ? 'quickAdd' : 'storyQuestion', now, random),
    text: origin === 'panel' ? '' : (input.text ?? ''),
    type: origin === 'panel' || quick ? 'central' : (input.type ?? 'central'),
    status: 'open',
    raisedAt: onCard ? (input.slot ?? null) : null,
    answeredAt: null,
    stages: [],
    notes: '',
  };
  if (origin !== 'panel') q['stackIdx'] = origin === 'stack-card' ? (input.stack ?? null) : null;
  if (quick) q['charNames'] = null;
  else q['plannerIds'] = [input.boardId];
  return q;
}

/** Stable sort by type order; ties keep list order. */
export function byType(list: readonly ArcRecord[]): ArcRecord[] {
  return list.map((q, i) => ({ q, i, r: typeRank(KIND, q) })).sort((a, b) => a.r - b.r || a.i - b.i).map((x) => x.q);
}

export { cut };

/** What ties a card to a question through characters: its title and its point-of-view character. */
export function cardNames(board: Board, s: number): string[] {
  return [board.titles[s], board.slotPovChars?.[s]].filter((n): n is string => typeof n === 'string' && n !== '');
}

const mentions = (q: ArcRecord, names: readonly string[]): boolean => names.length > 0 && namesOf(q).some((n) => names.includes(n));

/** Linked to the scene of slot `s`: names it as start, step or close, or concerns its title or point-of-view character. */
export function linkedTo(q: ArcRecord, board: Board, s: number): boolean {
  return namesSlot(KIND, q, s) || mentions(q, cardNames(board, s));
}

/** The "Questions" section of a scene card: visible questions on the card itself (not on a stack entry), in type order. */
export function sceneCardQuestions(visible: readonly ArcRecord[], board: Board, s: number): ArcRecord[] {
  return byType(visible.filter((q) => q['stackIdx'] == null && linkedTo(q, board, s)));
}

/**
 * The visible questions by the slots they name and the names they concern,
 * built once per change of the list or the board, so that each card finds its
 * own questions without reading the whole list.
 */
export interface QuestionIndex {
  bySlot: ReadonlyMap<number, readonly ArcRecord[]>;
  byName: ReadonlyMap<string, readonly ArcRecord[]>;
  order: ReadonlyMap<ArcRecord, number>;
}

export function indexQuestions(visible: readonly ArcRecord[]): QuestionIndex {
  const bySlot = new Map<number, ArcRecord[]>();
  const byName = new Map<string, ArcRecord[]>();
  const order = new Map<ArcRecord, number>();
  const put = <K>(map: Map<K, ArcRecord[]>, key: K, item: ArcRecord): void => {
    const list = map.get(key);
    if (!list) map.set(key, [item]);
    else if (list[list.length - 1] !== item) list.push(item);
  };
  visible.forEach((item, i) => {
    order.set(item, i);
    const slots = new Set<number>();
    for (const key of [KIND.startField, KIND.closeField]) if (typeof item[key] === 'number') slots.add(item[key] as number);
    for (const step of stepsOf(KIND, item)) slots.add(step);
    for (const slot of slots) put(bySlot, slot, item);
    for (const name of new Set(namesOf(item))) put(byName, name, item);
  });
  return { bySlot, byName, order };
}

/** The scene card's questions and footer count, from the index (the same as sceneCardQuestions and sceneCardCount). */
export function cardQuestions(index: QuestionIndex, board: Board, s: number): { shown: ArcRecord[]; count: number } {
  const named = index.bySlot.get(s) ?? [];
  const linked = new Set(named);
  for (const name of cardNames(board, s)) for (const item of index.byName.get(name) ?? []) linked.add(item);
  const inOrder = [...linked].filter((item) => item['stackIdx'] == null).sort((a, b) => (index.order.get(a) ?? 0) - (index.order.get(b) ?? 0));
  return { shown: byType(inOrder), count: named.length };
}

/** The footer count of a scene card: questions whose start, steps or close name the slot. */
export function sceneCardCount(visible: readonly ArcRecord[], s: number): number {
  return visible.reduce((n, q) => n + (namesSlot(KIND, q, s) ? 1 : 0), 0);
}

export function countLabel(n: number): string {
  return n === 0 ? '+ Question' : `${n} ${n === 1 ? 'Question' : 'Questions'}`;
}

/** The questions raised at stack entry `j` of slot `s`, in type order. */
export function raisedAtEntry(visible: readonly ArcRecord[], s: number, j: number): ArcRecord[] {
  return byType(visible.filter((q) => q['raisedAt'] === s && q['stackIdx'] === j));
}

/** What a scene's characters and place suggest: 10 a character, 5 the location, 1 a long word of the title. */
export function suggestionScore(q: ArcRecord, characters: readonly string[], location: string | null, title: string | null): number {
  const text = titleOf(KIND, q).toLowerCase();
  let score = 0;
  for (const c of characters) if (c !== '' && text.includes(c.toLowerCase())) score += 10;
  const place = (location ?? '').toLowerCase();
  if (place !== '' && text.includes(place)) score += 5;
  for (const word of (title ?? '').split(/\s+/)) if (word.length > 3 && text.includes(word.toLowerCase())) score += 1;
  return score;
}

export interface PickerSections {
  linked: ArcRecord[];
  suggested: ArcRecord[];
  groups: { type: (typeof QUESTION_TYPES)[number]; questions: ArcRecord[] }[];
  /** Nothing in any section. */
  empty: boolean;
}

const matchesFilter = (q: ArcRecord, filter: string): boolean => filter === '' || titleOf(KIND, q).toLowerCase().includes(filter.toLowerCase());

/** The sections of a scene card's picker for slot `s`. */
export function pickerSections(visible: readonly ArcRecord[], board: Board, s: number, filter: string): PickerSections {
  const linked = visible.filter((q) => linkedTo(q, board, s));
  const linkedSet = new Set(linked);
  const open = visible.filter((q) => statusOf(q) === 'open' && !linkedSet.has(q));
  let suggested: ArcRecord[] = [];
  if (filter === '') {
    const chars = board.sceneChars?.[s] ?? [];
    const scored = open.map((q, i) => ({ q, i, score: suggestionScore(q, chars, board.slotLocations?.[s] ?? null, board.titles[s] ?? null) }));
    suggested = scored.filter((x) => x.score > 0).sort((a, b) => b.score - a.score || a.i - b.i).map((x) => x.q);
  }
  const suggestedSet = new Set(suggested);
  const groups = QUESTION_TYPES.map((type) => ({
    type,
    questions: open.filter((q) => !suggestedSet.has(q) && typeOf(KIND, q) === type && matchesFilter(q, filter)),
  }));
  const shownLinked = linked.filter((q) => matchesFilter(q, filter));
  return { linked: shownLinked, suggested, groups, empty: shownLinked.length === 0 && suggested.length === 0 && groups.every((g) => g.questions.length === 0) };
}

/** More than three open questions on the board: the picker shows the filter field. */
export const needsFilter = (visible: readonly ArcRecord[]): boolean => visible.filter((q) => statusOf(q) === 'open').length > 3;

export interface Marker {
  id: string;
  label: string;
  color: string;
  subtype: unknown;
}

/** The scene editor's markers for slot `s`: every question not dropped that names it, of any board. */
export function markersForSlot(list: readonly ArcRecord[], s: number): Marker[] {
  return list
    .filter((q) => statusOf(q) !== 'dropped' && namesSlot(KIND, q, s))
    .map((q) => ({ id: q.id, label: cut(titleOf(KIND, q), 70), color: typeOf(KIND, q).color, subtype: q['type'] }));
}

// ---- The panel ----

export type StatusFilter = 'all' | QuestionStatus;
export type PanelFilter = ArcPanelFilter<QuestionStatus>;
export const NO_FILTER: PanelFilter = NO_ARC_FILTER;

export const passes = (q: ArcRecord, f: PanelFilter): boolean => passesFilter(q, statusOf(q), f);

export { UNASSIGNED };

export type PanelSection = StatusBox<QuestionStatus>;

export const panelSections = (list: readonly ArcRecord[], f: PanelFilter): PanelSection[] => statusBoxes(list, QUESTION_STATUSES, statusOf, f);

export const openCount = (list: readonly ArcRecord[]): number => list.filter((q) => statusOf(q) === 'open').length;

/** Toggling a board chip: from the explicit list (all boards when empty); an emptied list becomes all boards. */
// The element's board and character choices are the same for every kind.
export { boardChipOn, toggleBoard, toggleName } from '../arcs/elements';
