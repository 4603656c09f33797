// What a key does on a focused card of the board, decided without the page: the
// board is one Tab stop, the arrow keys move the focus between cards (the drawn
// part of a row follows), and the move, duplicate, delete and action keys act on
// the focused card. Each answer is data the board carries out.
import { CARD_KEYS } from './cardKeys';
import { pressMatches, type KeyPress } from '../../frame/keys';
import type { TrackGroup, TrackLayout } from './tracks';

export type CardKeyCommand =
  | { kind: 'focus'; slot: number }
  | { kind: 'move'; delta: -1 | 1 }
  | { kind: 'moveToTrack'; direction: -1 | 1 }
  | { kind: 'remove' }
  | { kind: 'duplicate' }
  | { kind: 'open' }
  | { kind: 'select' }
  | { kind: 'actions' }
  | { kind: 'edit' };

/** The tracks in the order the board draws them: the orphan lane, the unlabelled scenes, then the tracks. */
export function displayGroups(layout: TrackLayout): TrackGroup[] {
  return [layout.orphan, layout.unlabelled, ...layout.tracks].filter((g): g is TrackGroup => g !== null && g.slots.length > 0);
}

const indexOfTrack = (tracks: readonly TrackGroup[], slot: number): number => tracks.findIndex((g) => g.slots.includes(slot));

/**
 * The card the focus goes to from `slot` in the next shown track above (-1) or
 * below (1): the one at the same place along the row, or that track's last.
 * Null at the top or bottom of the board.
 */
export function slotInNeighbourTrack(tracks: readonly TrackGroup[], slot: number, direction: -1 | 1): number | null {
  const from = indexOfTrack(tracks, slot);
  if (from < 0) return null;
  const target = tracks[from + direction];
  const own = tracks[from] as TrackGroup;
  if (!target) return null;
  const place = own.slots.indexOf(slot);
  return target.slots[Math.min(place, target.slots.length - 1)] ?? null;
}

export interface CardKeyContext {
  slot: number;
  /** Whether the slot holds a card (an empty cell has no face to open or copy). */
  hasCard: boolean;
  /** The shown tracks in display order (collapsed ones left out). */
  tracks: readonly TrackGroup[];
}

/** The command for a key pressed on the card itself (not in one of its fields); null leaves the key to the page. */
export function cardKeyCommand(e: KeyPress, c: CardKeyContext): CardKeyCommand | null {
  const plain = !e.altKey && !e.ctrlKey && !e.metaKey && !e.shiftKey;
  const own = c.tracks[indexOfTrack(c.tracks, c.slot)];
  if (pressMatches(e, CARD_KEYS.moveLeft)) return { kind: 'move', delta: -1 };
  if (pressMatches(e, CARD_KEYS.moveRight)) return { kind: 'move', delta: 1 };
  if (pressMatches(e, CARD_KEYS.moveTrackUp)) return { kind: 'moveToTrack', direction: -1 };
  if (pressMatches(e, CARD_KEYS.moveTrackDown)) return { kind: 'moveToTrack', direction: 1 };
  if (pressMatches(e, CARD_KEYS.duplicate)) return c.hasCard ? { kind: 'duplicate' } : null;
  if (pressMatches(e, CARD_KEYS.actions) || (e.key === 'ContextMenu' && !e.ctrlKey && !e.altKey)) return { kind: 'actions' };
  if (!plain) return null;
  const along = (slot: number | undefined): CardKeyCommand | null => (slot === undefined || slot === c.slot ? null : { kind: 'focus', slot });
  switch (e.key) {
    case 'ArrowLeft':
      return own ? along(own.slots[own.slots.indexOf(c.slot) - 1]) : null;
    case 'ArrowRight':
      return own ? along(own.slots[own.slots.indexOf(c.slot) + 1]) : null;
    case 'Home':
      return own ? along(own.slots[0]) : null;
    case 'End':
      return own ? along(own.slots[own.slots.length - 1]) : null;
    case 'ArrowUp':
    case 'ArrowDown':
      return along(slotInNeighbourTrack(c.tracks, c.slot, e.key === 'ArrowUp' ? -1 : 1) ?? undefined);
    case 'Delete':
    case 'Backspace':
      return { kind: 'remove' };
    case 'Enter':
      return c.hasCard ? { kind: 'open' } : { kind: 'edit' };
    case 'F2':
      return { kind: 'edit' };
    default:
      return null;
  }
}

/**
 * Where "move to the track above/below" puts the card of `slot`: the end of the
 * next track in display order. `to` is the slot index the card takes (a move
 * edit's target); null when there is no track that way.
 */
export function trackMoveTarget(tracks: readonly TrackGroup[], slot: number, direction: -1 | 1): { to: number; track: TrackGroup } | null {
  const from = indexOfTrack(tracks, slot);
  const track = from < 0 ? undefined : tracks[from + direction];
  if (!track) return null;
  // The place after the target's last slot; the card leaving from before it shifts it back by one.
  const end = (track.slots[track.slots.length - 1] as number) + 1;
  return { to: slot < end ? end - 1 : end, track };
}
