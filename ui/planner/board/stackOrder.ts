// Reordering inside one slot: the slot's card and its stack entries form one
// list, slot card first. Every value a scene carries moves with it, so an entry
// keeps its mode, chapter, colour, location, point of view, target, act and date.
import { replaceBoard } from '../model/project';
import type { Board, Project, SlotListKey, StackListKey } from '../model/types';

/** Each per-stack list and the per-slot list holding the same value for the slot's card. */
const PAIRS: [StackListKey, SlotListKey | null][] = [
  ['slotStacks', 'slotIds'],
  ['stackTitles', 'titles'],
  ['stackNotes', 'notes'],
  ['stackStatuses', 'statuses'],
  ['stackChars', 'sceneChars'],
  ['stackColors', 'sceneColors'],
  ['stackPhotos', 'slotPhotos'],
  ['stackLocations', 'slotLocations'],
  ['stackPovChars', 'slotPovChars'],
  ['stackWordCounts', 'slotWordCounts'],
  ['stackModes', 'slotModes'],
  ['stackActTags', 'slotActTags'],
  ['stackChapterTags', 'slotChapterTags'],
  ['stackChapterExclude', null],
  ['stackDateValues', 'slotDateValues'],
];

/** Moves element `from` of slot `i` (0 = the slot's card) to position `to`. */
export function moveWithinSlot(project: Project, boardId: string, i: number, from: number, to: number): Project {
  const board = project.planners.find((b) => b.id === boardId);
  const size = (board?.slotStacks[i]?.length ?? 0) + 1;
  if (!board || size < 2 || from === to || from < 0 || to < 0 || from >= size || to >= size) return project;
  const next: Record<string, unknown> = { ...board };
  const n = board.slotIds.length;
  for (const [stackKey, slotKey] of PAIRS) {
    const outer = board[stackKey] as (unknown[] | null)[] | null;
    const slotList = slotKey ? (board[slotKey] as unknown[] | null) : null;
    const head = slotList?.[i] ?? null;
    const tail = outer?.[i] ?? Array.from({ length: size - 1 }, () => null);
    if (outer === null && slotList === null) continue;
    if (outer === null && head === null && slotKey !== 'slotModes') continue;
    const all = [stackKey === 'stackModes' && head === 'writing' ? null : head, ...tail];
    const [item] = all.splice(from, 1);
    all.splice(to, 0, item);
    const [first, ...rest] = all;
    if (slotKey) {
      const list = (slotList ?? Array.from({ length: n }, () => null)).slice();
      list[i] = slotKey === 'slotModes' ? (first === 'research' ? 'research' : 'writing') : (first ?? null);
      next[slotKey] = list;
    }
    const newOuter = (outer ?? Array.from({ length: n }, () => null)).slice();
    newOuter[i] = stackKey === 'slotStacks' ? rest.map((c) => (c ?? -1)) : rest.every((v) => v === null) && outer === null ? null : rest;
    next[stackKey] = newOuter;
  }
  return replaceBoard(project, next as unknown as Board);
}
