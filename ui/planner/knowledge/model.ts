// Knowledge items: the record, its defaults by origin, what the cards show, the
// panel's sections and the correction links. Pure functions of the project.
import { newId, uuid, type Random } from '../model/ids';
import type { ArcRecord } from '../model/types';
import { KNOWLEDGE_ITEM, namesSlot, titleOf, typeOf } from '../arcs/kinds';
import { NO_ARC_FILTER, passesFilter, type ArcPanelFilter } from '../arcs/panelModel';
import { slotChoices, type SlotChoice } from '../arcs/slotChoices';
import type { Board } from '../model/types';

export const KIND = KNOWLEDGE_ITEM;
export const KNOWLEDGE_TYPES = KIND.types;
export type KnowledgeStatus = 'open' | 'resolved' | 'dropped';
export const KNOWLEDGE_STATUSES: readonly KnowledgeStatus[] = ['open', 'resolved', 'dropped'];
export const STATUS_LABEL: Record<KnowledgeStatus, string> = { open: '◌ Open', resolved: '✓ Resolved', dropped: '– Dropped' };
export const SECTION_TITLE: Record<KnowledgeStatus, string> = { open: 'Open', resolved: 'Resolved', dropped: 'Dropped' };
export const RESOLVED_GREEN = '#4ade80';

export type Origin = 'panel' | 'quick-add' | 'selection';

export function statusOf(k: ArcRecord): KnowledgeStatus {
  const s = k['status'];
  return s === 'resolved' || s === 'dropped' ? s : 'open';
}

const cutName = (text: string): string => (text.length > 60 ? `${text.slice(0, 60)}…` : text);

/** A new item with the defaults of its origin. */
export function newKnowledge(origin: Origin, input: { name?: string; type?: string; slot?: number | null; stack?: number | null; boardId?: string | null }, now: number = Date.now(), random: Random = Math.random): ArcRecord {
  if (origin === 'selection') {
    const text = (input.name ?? '').trim();
    const slot = input.slot ?? null;
    return { id: newId('knowledge', now, random), name: cutName(text), type: input.type ?? 'reveal', status: 'open', raisedAt: slot, stages: slot === null ? [] : [slot], resolvedAt: null, notes: text, stackIdx: input.stack ?? null };
  }
  const quick = origin === 'quick-add';
  const k: ArcRecord = { id: quick ? newId('quickAdd', now, random) : uuid(random), name: quick ? (input.name ?? '') : '', type: 'reveal', status: 'open', raisedAt: null, stages: [], resolvedAt: null, notes: '' };
  if (quick) {
    k['stackIdx'] = null;
    k['charNames'] = null;
  } else if (input.boardId) k['plannerIds'] = [input.boardId];
  return k;
}

/** The role word of a chip on the card of slot `s`. */
export function roleOn(k: ArcRecord, s: number): 'Introduced' | 'Resolved' | 'Active' {
  if (k['raisedAt'] === s) return 'Introduced';
  if (k['resolvedAt'] === s) return 'Resolved';
  return 'Active';
}

/** A scene card's items: not anchored to a stack entry, naming the slot; list order, no character matching. */
export const sceneKnowledge = (visible: readonly ArcRecord[], s: number): ArcRecord[] => visible.filter((k) => k['stackIdx'] == null && namesSlot(KIND, k, s));

/** A stack card's items: introduced at exactly this stack entry. */
export const stackKnowledge = (visible: readonly ArcRecord[], s: number, j: number): ArcRecord[] => visible.filter((k) => k['raisedAt'] === s && k['stackIdx'] === j);

export type StatusFilter = 'all' | KnowledgeStatus;
export type PanelFilter = ArcPanelFilter<KnowledgeStatus>;
export const NO_FILTER: PanelFilter = NO_ARC_FILTER;

export const passes = (k: ArcRecord, f: PanelFilter): boolean => passesFilter(k, statusOf(k), f);

/** The panel's sections (only those not empty), items in list order. */
export function panelSections(list: readonly ArcRecord[], f: PanelFilter): { status: KnowledgeStatus; items: ArcRecord[] }[] {
  const shown = list.filter((k) => passes(k, f));
  return KNOWLEDGE_STATUSES.map((status) => ({ status, items: shown.filter((k) => statusOf(k) === status) })).filter((s) => s.items.length > 0);
}

/** The badge: open items among those that pass the filters. */
export const badgeCount = (list: readonly ArcRecord[], f: PanelFilter): number => list.filter((k) => passes(k, f) && statusOf(k) === 'open').length;

/** The misdirections a correction may undo: every one but the item itself. */
export function misdirections(list: readonly ArcRecord[], self: ArcRecord): { id: string; label: string }[] {
  return list.filter((k) => k['type'] === 'misdirection' && k.id !== self.id).map((k) => ({ id: k.id, label: titleOf(KIND, k).trim() || 'Untitled misdirection' }));
}

/** The selector's value: the linked misdirection, or "" when the link names none that still is one. */
export function correctsValue(list: readonly ArcRecord[], self: ArcRecord): string {
  const id = self['corrects'];
  return typeof id === 'string' && misdirections(list, self).some((m) => m.id === id) ? id : '';
}

/**
 * The "Active in" picker: every listed slot not yet a step. The item's own
 * start and close slots are offered too, so a slot may be both start and step.
 */
export function stepChoices(board: Board, k: ArcRecord): SlotChoice[] {
  const steps = new Set(Array.isArray(k['stages']) ? (k['stages'] as number[]) : []);
  return slotChoices(board, steps);
}

export interface Marker {
  id: string;
  label: string;
  color: string;
  subtype: unknown;
}

export const markerOf = (k: ArcRecord): Marker => ({ id: k.id, label: titleOf(KIND, k), color: typeOf(KIND, k).color, subtype: k['type'] });
