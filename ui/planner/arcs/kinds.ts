// The three arc elements (story questions, knowledge items, plants) share one
// shape under different field names. Each kind is described once here; every
// shared piece (visibility, placeholders, pickers, panels) reads the fields
// through its kind, which callers always pass explicitly: an element's kind is
// never guessed from its id, since quick-added ones share the "qa-" prefix.
import type { IdKind } from '../model/ids';
import { KNOWLEDGE_REFS, PLANT_REFS, STORY_QUESTION_REFS, type ArcReferenceSpec } from '../model/references';
import type { ArcRecord, ProjectRecords } from '../model/types';

export type ArcListKey = 'storyQuestions' | 'knowledgeItems' | 'plantPayoffs';
export type ArcRole = 'start' | 'step' | 'close';

export interface ArcType {
  value: string;
  label: string;
  short: string;
  color: string;
}

export interface ArcKind {
  list: ArcListKey;
  idKind: IdKind;
  refs: ArcReferenceSpec;
  titleField: string;
  startField: string;
  stepsField: string;
  closeField: string;
  statuses: readonly [open: string, closed: string, dropped: string];
  labels: Record<ArcRole, string>;
  roleWords: Record<ArcRole, string>;
  untitled: string;
  noteTag: (title: string) => string;
  accent: string;
  /** In display order; the first one stands in for a type that is none of them. */
  types: readonly ArcType[];
  /** Knowledge items keep their steps sorted; the others keep the order they were added. */
  sortedSteps: boolean;
  /** Whether the step picker offers the element's own start and close (a knowledge item's slot may be both). */
  stepsMayRepeatEnds: boolean;
}

const fields = (refs: ArcReferenceSpec) => ({ startField: refs.scenes[0], closeField: refs.scenes[1], stepsField: refs.sceneLists[0] });

export const STORY_QUESTION: ArcKind = {
  list: 'storyQuestions',
  idKind: 'storyQuestion',
  refs: STORY_QUESTION_REFS,
  titleField: 'text',
  ...fields(STORY_QUESTION_REFS),
  statuses: ['open', 'answered', 'dropped'],
  labels: { start: 'Raised in', step: 'Developed', close: 'Answered in' },
  roleWords: { start: 'RAISED', step: 'DEVELOPS', close: 'ANSWERED' },
  untitled: 'Untitled question',
  noteTag: (title) => `[Story Question: ${title}]`,
  accent: '#365690',
  types: [
    { value: 'central', label: 'Central', short: 'Cn', color: '#f59e0b' },
    { value: 'theme', label: 'Theme', short: 'Th', color: '#fb7185' },
    { value: 'subplot', label: 'Sub Plot', short: 'SP', color: '#a78bfa' },
    { value: 'character', label: 'Character', short: 'Ca', color: '#3b82f6' },
  ],
  sortedSteps: false,
  stepsMayRepeatEnds: false,
};

export const KNOWLEDGE_ITEM: ArcKind = {
  list: 'knowledgeItems',
  idKind: 'knowledge',
  refs: KNOWLEDGE_REFS,
  titleField: 'name',
  ...fields(KNOWLEDGE_REFS),
  statuses: ['open', 'resolved', 'dropped'],
  labels: { start: 'Introduced in', step: 'Active in', close: 'Resolved in' },
  roleWords: { start: 'INTRODUCED', step: 'ACTIVE', close: 'RESOLVED' },
  untitled: 'Untitled knowledge',
  noteTag: (title) => `[Knowledge: ${title}]`,
  accent: '#604195',
  types: [
    { value: 'reveal', label: 'Reveal', short: 'Rv', color: '#3b82f6' },
    { value: 'confession', label: 'Confession', short: 'Cf', color: '#ec4899' },
    { value: 'realisation', label: 'Realisation', short: 'Rl', color: '#f59e0b' },
    { value: 'misdirection', label: 'Misdirection', short: 'Md', color: '#ef4444' },
    { value: 'correction', label: 'Correction', short: 'Co', color: '#22c55e' },
    { value: 'reframe', label: 'Reframe', short: 'Rf', color: '#a78bfa' },
    { value: 'foreshadowing', label: 'Foreshadowing', short: 'Fs', color: '#fb923c' },
    { value: 'unreliable-narrator', label: 'Unreliable Narrator', short: 'UN', color: '#64748b' },
  ],
  sortedSteps: true,
  stepsMayRepeatEnds: true,
};

export const PLANT: ArcKind = {
  list: 'plantPayoffs',
  idKind: 'plant',
  refs: PLANT_REFS,
  titleField: 'name',
  ...fields(PLANT_REFS),
  statuses: ['open', 'paid-off', 'dropped'],
  labels: { start: 'Planted in', step: 'Appears in', close: 'Paid off in' },
  roleWords: { start: 'PLANT', step: 'APPEARS', close: 'PAYOFF' },
  untitled: 'Untitled plant',
  noteTag: (title) => `[Plant & Payoff: ${title}]`,
  accent: '#0d736a',
  types: [
    { value: 'object', label: 'Object', short: 'Ob', color: '#0d9488' },
    { value: 'phrase', label: 'Phrase', short: 'Ph', color: '#ea580c' },
    { value: 'information', label: 'Information', short: 'In', color: '#3b82f6' },
    { value: 'character', label: 'Character', short: 'Ch', color: '#8b5cf6' },
    { value: 'symbol', label: 'Symbol', short: 'Sy', color: '#f43f5e' },
    { value: 'event', label: 'Event', short: 'Ev', color: '#ef4444' },
    { value: 'location', label: 'Location', short: 'Lo', color: '#10b981' },
  ],
  sortedSteps: false,
  stepsMayRepeatEnds: false,
};

/** The type of an element, or the kind's first type when its own is unknown. */
export function typeOf(kind: ArcKind, element: ArcRecord): ArcType {
  return kind.types.find((t) => t.value === element['type']) ?? (kind.types[0] as ArcType);
}

/** Display order of an element's type (unknown types sort with the first). */
export function typeRank(kind: ArcKind, element: ArcRecord): number {
  return Math.max(0, kind.types.findIndex((t) => t.value === element['type']));
}

export function titleOf(kind: ArcKind, element: ArcRecord): string {
  const title = element[kind.titleField];
  return typeof title === 'string' ? title : '';
}

/** The trimmed title, or the kind's fallback for an untitled element. */
export function shownTitle(kind: ArcKind, element: ArcRecord): string {
  return titleOf(kind, element).trim() || kind.untitled;
}

export const slotOf = (value: unknown): number | null => (typeof value === 'number' && Number.isInteger(value) && value >= 0 ? value : null);

export function stepsOf(kind: ArcKind, element: ArcRecord): number[] {
  const steps = element[kind.stepsField];
  return Array.isArray(steps) ? steps.filter((s): s is number => slotOf(s) !== null) : [];
}

export function namesOf(element: ArcRecord): string[] {
  const names = element['charNames'];
  return Array.isArray(names) ? names.filter((n): n is string => typeof n === 'string') : [];
}

/** Whether the element's start, a step or its close names slot `s`. */
export function namesSlot(kind: ArcKind, element: ArcRecord, s: number): boolean {
  return element[kind.startField] === s || element[kind.closeField] === s || stepsOf(kind, element).includes(s);
}

export const listOf = (records: ProjectRecords, kind: ArcKind): ArcRecord[] => records[kind.list];
