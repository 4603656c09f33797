// The stack panel's edits of one slot's cards, as pure functions of the project.
// Position 0 is the slot's own card, position j + 1 its stack entry j; every
// insert and removal goes through the model's structural edits, so each
// per-entry list stays as long as the stack and references follow.
import { newBeatId } from '../model/ids';
import { applyEdit, replaceBoard } from '../model/project';
import type { Board, Project, SlotListKey, StackListKey } from '../model/types';
import { boardById, withNewBeatId, withSlotValues } from './operations';

/** The per-slot value of the slot's card that matches each per-entry list. */
export const ENTRY_FIELDS = {
  title: ['titles', 'stackTitles'],
  text: ['notes', 'stackNotes'],
  status: ['statuses', 'stackStatuses'],
  chars: ['sceneChars', 'stackChars'],
  colour: ['sceneColors', 'stackColors'],
  photo: ['slotPhotos', 'stackPhotos'],
  location: ['slotLocations', 'stackLocations'],
  pov: ['slotPovChars', 'stackPovChars'],
  wordTarget: ['slotWordCounts', 'stackWordCounts'],
  mode: ['slotModes', 'stackModes'],
  act: ['slotActTags', 'stackActTags'],
  chapter: ['slotChapterTags', 'stackChapterTags'],
} as const satisfies Record<string, readonly [SlotListKey, StackListKey]>;

export type EntryField = keyof typeof ENTRY_FIELDS;

/** Number of cards in slot `i`: its card and its stack. */
export const cardsInSlot = (board: Board, i: number): number => 1 + (board.slotStacks[i]?.length ?? 0);

/** The value of `field` for position `p` of slot `i`. */
export function entryValue(board: Board, i: number, p: number, field: EntryField): unknown {
  const [slotKey, stackKey] = ENTRY_FIELDS[field];
  if (p === 0) return (board[slotKey] as unknown[] | null)?.[i] ?? null;
  return ((board[stackKey] as (unknown[] | null)[] | null)?.[i] ?? null)?.[p - 1] ?? null;
}

/** The board with a per-entry list's value set at stack entry `j` of slot `i` (the inner list made as long as the stack). */
export function withStackValue(board: Board, i: number, j: number, key: StackListKey, value: unknown): Board {
  const size = board.slotStacks[i]?.length ?? 0;
  if (j < 0 || j >= size) return board;
  const outer = ((board[key] as (unknown[] | null)[] | null) ?? board.slotIds.map(() => null)).slice();
  const inner = (outer[i] ?? Array.from({ length: size }, () => null)).slice();
  while (inner.length < size) inner.push(null);
  if (Object.is(inner[j], value)) return board;
  inner[j] = value;
  outer[i] = inner;
  return { ...board, [key]: outer };
}

/** Sets `field` of position `p` of slot `i` (0 the slot's card). */
export function withEntryValue(board: Board, i: number, p: number, field: EntryField, value: unknown): Board {
  const [slotKey, stackKey] = ENTRY_FIELDS[field];
  if (p === 0) {
    if (Object.is(entryValue(board, i, 0, field), value)) return board;
    return withSlotValues(board, i, { [slotKey]: field === 'mode' ? (value === 'research' ? 'research' : 'writing') : value });
  }
  return withStackValue(board, i, p - 1, stackKey, value);
}

/** Removes stack entry `j` of slot `i` with every value it carries. */
export function removeStackEntry(project: Project, boardId: string, i: number, j: number): Project {
  return applyEdit(project, boardId, { kind: 'removeStack', slot: i, at: j }).project;
}

/**
 * Duplicate card: the card at position `p` (0 the slot's card) is copied into
 * the stack just after it, with its title + " (copy)", its text (with a beat id
 * of its own), characters, colour and photo, and no status.
 */
export function duplicateStackEntry(project: Project, boardId: string, i: number, p: number, beatId: () => string = () => newBeatId()): Project {
  const board = boardById(project, boardId);
  if (!board || i < 0 || i >= board.slotIds.length || p < 0 || p >= cardsInSlot(board, i)) return project;
  const card = p === 0 ? board.slotIds[i] : board.slotStacks[i]?.[p - 1];
  if (card === null || card === undefined) return project;
  const at = p; // entry index just after position p
  const inserted = applyEdit(project, boardId, { kind: 'insertStack', slot: i, at, card }).project;
  const fresh = boardById(inserted, boardId) as Board;
  const title = entryValue(board, i, p, 'title') as string | null;
  const text = entryValue(board, i, p, 'text') as string | null;
  const copied: [StackListKey, unknown][] = [
    ['stackTitles', title ? `${title} (copy)` : null],
    ['stackNotes', withNewBeatId(text, beatId)],
    ['stackChars', (entryValue(board, i, p, 'chars') as string[] | null)?.slice() ?? null],
    ['stackColors', entryValue(board, i, p, 'colour')],
    ['stackPhotos', entryValue(board, i, p, 'photo')],
  ];
  let next = fresh;
  for (const [key, value] of copied) if (value !== null) next = withStackValue(next, i, at, key, value);
  return replaceBoard(inserted, next);
}

/** Sets (true) or clears (null) the exclusion of stack entry `j` from the chapter view. */
export function withEntryExcluded(board: Board, i: number, j: number, excluded: boolean): Board {
  return withStackValue(board, i, j, 'stackChapterExclude', excluded ? true : null);
}

/** The board's mode toggle on an inline stack card: the mode and the exclusion move together. */
export function withEntryResearch(board: Board, i: number, j: number, research: boolean): Board {
  const moded = withStackValue(board, i, j, 'stackModes', research ? 'research' : 'writing');
  return withEntryExcluded(moded, i, j, research);
}
