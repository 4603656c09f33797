// Reordering inside one slot: the slot's card and its stack entries form one
// list, slot card first. Every value a scene carries moves with it, so an entry
// keeps its mode, chapter, colour, location, point of view, target, act and date;
// and whatever points at one of those scenes (a pinned note, an arc's start, its
// place in a chapter's beat order, a marker standing before it) follows it.
import { replaceBoard } from '../model/project';
import { belongsToBoard, PROJECT_REFERENCES } from '../model/references';
import type { ArcRecord, Board, ChapterBeat, Project, ProjectRecords, SlotListKey, StackListKey, StickyNote, StoryMarker } from '../model/types';

/** Each per-stack list and the per-slot list holding the same value for the slot's card. */
export const SCENE_LIST_PAIRS: [StackListKey, SlotListKey | null][] = [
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
  for (const [stackKey, slotKey] of SCENE_LIST_PAIRS) {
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
  const place = positionAfterMove(from, to);
  const moved = withEntryReferencesMoved(next as unknown as Board, i, place, size);
  return { ...replaceBoard(project, moved), records: withArcStartsMoved(project.records, boardId, i, place) };
}

const isIndex = (v: unknown): v is number => typeof v === 'number' && Number.isInteger(v) && v >= 0;

/** Where the element at position p (0 = the slot's card, j + 1 = entry j) stands after the move. */
function positionAfterMove(from: number, to: number): (p: number) => number {
  return (p) => {
    if (p === from) return to;
    if (from < to && p > from && p <= to) return p - 1;
    if (from > to && p >= to && p < from) return p + 1;
    return p;
  };
}

/** Position of a stack index, or of the slot's card when there is none. */
const positionOf = (stack: unknown): number => (isIndex(stack) ? stack + 1 : 0);

function withEntryReferencesMoved(board: Board, i: number, place: (p: number) => number, size: number): Board {
  // A note without a stack position is pinned to the slot's card, and follows that card too.
  const notes = board.stickyNotes?.map((note): StickyNote => {
    if (note.slotIndex !== i) return note;
    const p = place(positionOf(note.stackPos));
    if (p === positionOf(note.stackPos)) return note;
    const { stackPos: _old, ...rest } = note;
    return p === 0 ? rest : { ...rest, stackPos: p - 1 };
  });
  // A marker before the slot stands before the whole slot; one before an entry goes with that entry.
  const markers = board.storyMarkers.map((m): StoryMarker => {
    if (m.position !== i || !isIndex(m.stackPos) || m.stackPos >= size - 1) return m;
    const p = place(m.stackPos + 1);
    const { stackPos: _old, ...rest } = m;
    return p === 0 ? rest : { ...rest, stackPos: p - 1 };
  });
  // The beat order lists stack entries only: an entry that became the slot's card leaves it.
  const beatOrder: Record<string, ChapterBeat[]> = {};
  for (const [chapter, beats] of Object.entries(board.chapterBeatOrder)) {
    beatOrder[chapter] = beats.flatMap((b) => {
      if (b.slotIdx !== i || !isIndex(b.stackIdx)) return [b];
      const p = place(b.stackIdx + 1);
      return p === 0 ? [] : [{ ...b, stackIdx: p - 1 }];
    });
  }
  return { ...board, stickyNotes: notes ?? null, storyMarkers: markers, chapterBeatOrder: beatOrder };
}

/** An arc that starts in one of the slot's scenes keeps starting in that scene. */
function withArcStartsMoved(records: ProjectRecords, boardId: string, i: number, place: (p: number) => number): ProjectRecords {
  let next = records;
  for (const kind of Object.keys(PROJECT_REFERENCES) as (keyof typeof PROJECT_REFERENCES)[]) {
    const anchor = PROJECT_REFERENCES[kind].entry;
    if (!anchor) continue;
    const list = next[kind];
    let changed = false;
    const moved = list.map((record): ArcRecord => {
      if (record[anchor.slot] !== i || !belongsToBoard(record, boardId)) return record;
      const before = positionOf(record[anchor.stack]);
      const p = place(before);
      if (p === before) return record;
      changed = true;
      return { ...record, [anchor.stack]: p === 0 ? null : p - 1 };
    });
    if (changed) next = { ...next, [kind]: moved };
  }
  return next;
}
