import type { Board } from '../model/types';
import { trackGroups, type TrackGroup } from './tracks';
import type { TrackKey } from './viewState';

/** The key of every group of the board, by label slot. */
export function trackKeys(groups: readonly TrackGroup[]): Map<number, TrackKey> {
  const seen = new Map<string, number>();
  const keys = new Map<number, TrackKey>();
  for (const g of groups) {
    if (g.title === null) {
      keys.set(g.labelSlot, '');
      continue;
    }
    const k = seen.get(g.title) ?? 0;
    seen.set(g.title, k + 1);
    keys.set(g.labelSlot, `${g.title}\u0000${k}`);
  }
  return keys;
}

export function keyOfLabel(board: Board, labelSlot: number): TrackKey | null {
  return trackKeys(trackGroups(board)).get(labelSlot) ?? null;
}

/** The label slot of the track with this key, or null when no such track exists. */
export function labelOfKey(board: Board, key: TrackKey | null): number | null {
  if (key === null) return null;
  for (const [slot, k] of trackKeys(trackGroups(board))) if (k === key) return slot;
  return null;
}
