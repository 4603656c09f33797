// The pacing warning: runs of three or more consecutive static scenes. An empty
// slot or a card of any other speed ends a run.
import { descriptorCache, withSlotOverrides } from '../model/cards';
import type { Board, Pacing } from '../model/types';

export const MIN_STATIC_RUN = 3;

/** The speed a slot's card shows: the card's own, or the slot's override of it. */
export function slotSpeed(board: Board, s: number): Pacing | null {
  const card = board.slotIds[s];
  if (card == null) return null;
  const d = descriptorCache.get(card);
  const swt = board.slotSwt?.[s];
  if (!d) return swt?.s ?? null;
  return withSlotOverrides(d, swt).pacingDelta;
}

export function pacingWarnings(board: Board, speedOf: (s: number) => Pacing | null = (s) => slotSpeed(board, s)): string[] {
  const lines: string[] = [];
  let start = -1;
  const close = (end: number): void => {
    const count = end - start;
    if (start >= 0 && count >= MIN_STATIC_RUN) lines.push(`Scenes ${start + 1}–${end}: ${count} consecutive static scenes — consider varying the pace`);
    start = -1;
  };
  for (let s = 0; s < board.slotIds.length; s++) {
    if (speedOf(s) === 'Static') {
      if (start < 0) start = s;
    } else close(s);
  }
  close(board.slotIds.length);
  return lines;
}
