// What the live region says after a board command, worked out from the board
// before and after it, so the words always describe what really happened (a
// move refused at the end of a track says nothing).
import type { Board } from '../model/types';
import { groupOf, trackGroups } from './tracks';

export type BoardChange =
  | { kind: 'move'; from: number; to: number }
  | { kind: 'duplicate'; slot: number }
  | { kind: 'remove'; slot: number }
  | { kind: 'undo'; changed: boolean };

const nameOf = (board: Board, i: number): string => {
  const title = board.titles[i];
  if (title) return `“${title}”`;
  return board.slotIds[i] === null || board.slotIds[i] === undefined ? 'Empty cell' : 'Untitled scene';
};

const trackName = (title: string | null): string => title ?? 'Unplaced scenes';

/** Where slot `i` stands: "position 3 of 8 in Act One". */
function placeOf(board: Board, i: number): string {
  const group = groupOf(trackGroups(board), i);
  if (!group) return `position ${i + 1}`;
  return `position ${group.slots.indexOf(i) + 1} of ${group.slots.length} in ${trackName(group.title)}`;
}

/** The sentence for a change; '' when nothing changed, so nothing is said. */
export function announcement(change: BoardChange, before: Board | null, after: Board | null): string {
  if (change.kind === 'undo') return change.changed ? 'Undone' : 'Nothing to undo';
  if (!before || !after || before === after) return '';
  switch (change.kind) {
    case 'move': {
      const fromTrack = groupOf(trackGroups(before), change.from)?.title ?? null;
      const toTrack = groupOf(trackGroups(after), change.to)?.title ?? null;
      const verb = fromTrack === toTrack ? 'Moved' : `Moved from ${trackName(fromTrack)}`;
      return `${verb} ${nameOf(after, change.to)} to ${placeOf(after, change.to)}`;
    }
    case 'duplicate':
      return `Duplicated ${nameOf(before, change.slot)}; the copy is at ${placeOf(after, change.slot + 1)}`;
    case 'remove': {
      const track = groupOf(trackGroups(before), change.slot)?.title ?? null;
      return `Deleted ${nameOf(before, change.slot)} from ${trackName(track)}`;
    }
  }
}
