// Which arc elements a board shows on its cards and in their pickers. Names are
// compared exactly (a character "Ann" is not "ann"); loose matching belongs to
// suggestions and filters only.
import { belongsToBoard } from '../model/references';
import type { ArcRecord, Board } from '../model/types';
import { namesOf } from './kinds';

/** The slot titles and point-of-view characters of a board: the names that tie an element to it. */
export function boardNames(board: Pick<Board, 'titles' | 'slotPovChars'>): ReadonlySet<string> {
  const names = new Set<string>();
  for (const t of board.titles) if (t) names.add(t);
  for (const p of board.slotPovChars ?? []) if (p) names.add(p);
  return names;
}

/** Shown on this board: assigned to every board or to it, or concerning a character named on it. */
export function visibleOnBoard(element: ArcRecord, boardId: string, names: ReadonlySet<string>): boolean {
  return belongsToBoard(element, boardId) || namesOf(element).some((n) => names.has(n));
}

/** The visible elements of a list, in list order. */
export function visibleElements(list: readonly ArcRecord[], board: Board): ArcRecord[] {
  const names = boardNames(board);
  return list.filter((e) => visibleOnBoard(e, board.id, names));
}

/**
 * Whether the element's slot indices are read against this board, so that it
 * may be linked to a new scene of it. An element shown only by a character
 * name holds indices of other boards.
 */
export const placedOnBoard = (element: ArcRecord, boardId: string): boolean => belongsToBoard(element, boardId);
