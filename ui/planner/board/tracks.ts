// How a board's slots fall into tracks, the order the tracks are drawn in and
// the number each card carries. Tracks are derived from the track labels every
// time: nothing about them is stored beside the labels except the display order.
import { isHtml } from '../model/words';
import type { Board } from '../model/types';

export const ORPHAN_TRACK = 'Orphan Scenes';
export const MIN_SHOWN = 12;

export interface TrackGroup {
  /** The slot carrying the label; -1 for the slots before the first label. */
  labelSlot: number;
  /** The label; null for the unlabelled group. */
  title: string | null;
  slots: number[];
}

export const isOrphan = (group: TrackGroup | null | undefined): boolean => group?.title === ORPHAN_TRACK;

/** The groups in slot order; groups without slots are left out. */
export function trackGroups(board: Pick<Board, 'chapterTitles' | 'slotIds'>): TrackGroup[] {
  return groupsOfLabels(board.chapterTitles, board.slotIds.length);
}

/** The groups of `n` slots carrying these labels: all tracks depend on, so an edit of anything else keeps them. */
export function groupsOfLabels(labels: readonly (string | null)[] | null, n: number): TrackGroup[] {
  const groups: TrackGroup[] = [];
  let current: TrackGroup = { labelSlot: -1, title: null, slots: [] };
  for (let i = 0; i < n; i++) {
    const label = labels?.[i] ?? null;
    if (label !== null) {
      if (current.slots.length > 0) groups.push(current);
      current = { labelSlot: i, title: label, slots: [] };
    }
    current.slots.push(i);
  }
  if (current.slots.length > 0) groups.push(current);
  return groups;
}

/** The group holding slot `i`. */
export function groupOf(groups: readonly TrackGroup[], i: number): TrackGroup | null {
  for (const g of groups) if (g.slots.length > 0 && i >= (g.slots[0] as number) && i <= (g.slots[g.slots.length - 1] as number)) return g;
  return null;
}

/** The label slots of the labelled tracks, the orphan lane excluded. */
export function labelledTracks(groups: readonly TrackGroup[]): TrackGroup[] {
  return groups.filter((g) => g.title !== null && !isOrphan(g));
}

export interface TrackLayout {
  unlabelled: TrackGroup | null;
  orphan: TrackGroup | null;
  /** Labelled tracks in display order. */
  tracks: TrackGroup[];
}

/**
 * Display order: the unlabelled group and the orphan lane first, then the
 * labelled tracks in the saved order, then those it does not name in slot
 * order. Two tracks may share a label; each name in the order takes the first
 * track of that name not yet placed.
 */
export function layoutTracks(groups: readonly TrackGroup[], order: readonly string[]): TrackLayout {
  const unlabelled = groups.find((g) => g.title === null) ?? null;
  const orphan = groups.find(isOrphan) ?? null;
  const rest = labelledTracks(groups);
  const placed = new Set<TrackGroup>();
  const tracks: TrackGroup[] = [];
  for (const name of order) {
    const g = rest.find((t) => t.title === name && !placed.has(t));
    if (g) {
      placed.add(g);
      tracks.push(g);
    }
  }
  for (const g of rest) if (!placed.has(g)) tracks.push(g);
  return { unlabelled, orphan, tracks };
}

/**
 * The saved order after the set of labels changed: labels that went are
 * dropped, new ones appended. The same array when nothing changed.
 */
export function syncTrackOrder(order: readonly string[], groups: readonly TrackGroup[]): readonly string[] {
  const remaining = labelledTracks(groups).map((g) => g.title as string);
  const kept: string[] = [];
  const pool = remaining.slice();
  for (const name of order) {
    const at = pool.indexOf(name);
    if (at >= 0) {
      kept.push(name);
      pool.splice(at, 1);
    }
  }
  const next = [...kept, ...pool];
  return next.length === order.length && next.every((name, i) => name === order[i]) ? order : next;
}

/** Moves the track at display position `from` to position `to`; returns the new saved order. */
export function reorderTracks(layout: TrackLayout, from: number, to: number): string[] {
  const names = layout.tracks.map((g) => g.title as string);
  if (from < 0 || to < 0 || from >= names.length || to >= names.length) return names;
  const [name] = names.splice(from, 1);
  names.splice(to, 0, name as string);
  return names;
}

const two = (n: number): string => String(n).padStart(2, '0');

/** The letter of the k-th labelled track (1-based) in display order. */
export function trackLetter(ordinal: number): string {
  if (ordinal <= 1) return '';
  if (ordinal <= 8) return 'bcdefgh'[ordinal - 2] as string;
  return String(ordinal);
}

/** The number label of every slot, by slot index. */
export function slotNumbers(n: number, groups: readonly TrackGroup[], layout: TrackLayout): string[] {
  const out = new Array<string>(n);
  const tracked = groups.length > 1 || (groups[0]?.title ?? null) !== null;
  if (!tracked) {
    for (let i = 0; i < n; i++) out[i] = two(i + 1);
    return out;
  }
  const label = (g: TrackGroup, letter: string): void => g.slots.forEach((slot, p) => (out[slot] = two(p + 1) + letter));
  if (layout.unlabelled) label(layout.unlabelled, '');
  if (layout.orphan) label(layout.orphan, '');
  layout.tracks.forEach((g, k) => label(g, trackLetter(k + 1)));
  return out;
}

/** Whether slot `i` holds a scene: a card or a title. */
export function isOccupied(board: Board, i: number): boolean {
  return board.slotIds[i] != null || (board.titles[i] ?? '') !== '';
}

/**
 * How many slots the board draws. With track labels exactly its slots; without,
 * at least twelve and two more than the scenes, and of a long list no more than
 * two past the last scene.
 */
export function slotsShown(board: Board): number {
  const n = board.slotIds.length;
  if ((board.chapterTitles ?? []).some((l) => l !== null)) return n;
  let occupied = 0;
  let last = -1;
  for (let i = 0; i < n; i++) {
    if (isOccupied(board, i)) {
      occupied++;
      last = i;
    }
  }
  const least = Math.max(MIN_SHOWN, occupied + 2);
  if (n <= least) return least;
  return Math.max(least, Math.min(n, Math.max(MIN_SHOWN, last + 2)));
}

/** The text of a scene without markup, for a card's one-line preview. */
export function plainPreview(text: string | null | undefined, limit = 160): string {
  if (!text) return '';
  const plain = isHtml(text) ? text.replace(/<[^>]*>/g, ' ') : text;
  const flat = plain.replace(/\s+/g, ' ').trim();
  return flat.length > limit ? `${flat.slice(0, limit - 1)}…` : flat;
}
