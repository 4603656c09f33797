// The board's chapters as cards and the manuscript editor see them: the chapter
// list, the names in use, and the two operations a card's chapter picker runs
// (registering a chapter, untagging a slot). Pure functions of the board.
import { CHAPTER_PALETTE } from './labels';
import { replaceBoard } from './project';
import type { Board, Project } from './types';

/** A slot (stack −1) or a stack entry. */
export interface ChapterPlace {
  slot: number;
  stack: number;
}

/** `chapterOrder` first, then the slot tags it lacks in slot order; names only stack entries carry are left out. */
export function chapterList(board: Board): string[] {
  const names = [...board.chapterOrder];
  const seen = new Set(names);
  for (const tag of board.slotChapterTags ?? []) {
    if (tag && !seen.has(tag)) {
      seen.add(tag);
      names.push(tag);
    }
  }
  return names;
}

/** The chapter colour: the stored one, else the palette by position in the list. */
export function chapterColour(board: Board, name: string): string {
  const stored = board.chapterColorMap[name];
  if (stored) return stored;
  const at = Math.max(0, chapterList(board).indexOf(name));
  return CHAPTER_PALETTE[at % CHAPTER_PALETTE.length] ?? CHAPTER_PALETTE[0];
}

export function chapterTagAt(board: Board, place: ChapterPlace): string | null {
  if (place.stack < 0) return board.slotChapterTags?.[place.slot] ?? null;
  return board.stackChapterTags?.[place.slot]?.[place.stack] ?? null;
}

/** True when a slot or stack entry other than `place` carries the name. */
export function chapterUsedElsewhere(board: Board, name: string, place: ChapterPlace): boolean {
  for (let i = 0; i < board.slotIds.length; i++) {
    if (board.slotChapterTags?.[i] === name && !(place.slot === i && place.stack < 0)) return true;
    const entries = board.stackChapterTags?.[i] ?? [];
    for (let j = 0; j < entries.length; j++) if (entries[j] === name && !(place.slot === i && place.stack === j)) return true;
  }
  return false;
}

/** Picker entries: chapter names containing the text (ignoring case), and whether the trimmed text would be a new chapter. */
export function chapterMatches(board: Board, typed: string): { names: string[]; create: string | null } {
  const list = chapterList(board);
  const needle = typed.trim().toLowerCase();
  const names = needle === '' ? list : list.filter((n) => n.toLowerCase().includes(needle));
  const trimmed = typed.trim();
  return { names, create: trimmed !== '' && !list.includes(trimmed) ? trimmed : null };
}

function firstTaggedSlot(board: Board, name: string): number {
  const at = (board.slotChapterTags ?? []).indexOf(name);
  return at < 0 ? Number.POSITIVE_INFINITY : at;
}

/** Puts a chapter into `chapterOrder` before the first chapter that starts after slot `slot`, and gives it a colour. */
export function registerChapter(board: Board, name: string, slot: number): Board {
  let next = board;
  if (!board.chapterOrder.includes(name)) {
    const at = board.chapterOrder.findIndex((c) => firstTaggedSlot(board, c) > slot);
    const chapterOrder = board.chapterOrder.slice();
    chapterOrder.splice(at < 0 ? chapterOrder.length : at, 0, name);
    next = { ...next, chapterOrder };
  }
  if (!next.chapterColorMap[name]) {
    const colours = Object.values(next.chapterColorMap);
    const used = new Set(colours);
    const colour = CHAPTER_PALETTE.find((c) => !used.has(c)) ?? CHAPTER_PALETTE[colours.length % CHAPTER_PALETTE.length] ?? CHAPTER_PALETTE[0];
    next = { ...next, chapterColorMap: { ...next.chapterColorMap, [name]: colour } };
  }
  return next;
}

function withTag(board: Board, place: ChapterPlace, tag: string | null): Board {
  if (chapterTagAt(board, place) === tag) return board;
  if (place.stack < 0) {
    const tags = (board.slotChapterTags ?? board.slotIds.map(() => null)).slice();
    tags[place.slot] = tag;
    return { ...board, slotChapterTags: tags };
  }
  const size = board.slotStacks[place.slot]?.length ?? 0;
  if (place.stack >= size) return board;
  const outer = (board.stackChapterTags ?? board.slotIds.map(() => null)).slice();
  const inner = (outer[place.slot] ?? Array.from({ length: size }, () => null)).slice();
  while (inner.length < size) inner.push(null);
  inner[place.stack] = tag;
  outer[place.slot] = inner;
  return { ...board, stackChapterTags: outer };
}

/**
 * Clears a slot's chapter: its stack entries tagged with the same chapter lose
 * the tag, and the chapter leaves the order and the act map when nothing else
 * carries it.
 */
export function untagSlot(project: Project, boardId: string, slot: number): Project {
  const board = project.planners.find((b) => b.id === boardId);
  const tag = board?.slotChapterTags?.[slot] ?? null;
  if (!board || tag === null) return project;
  let next = board;
  const entries = board.stackChapterTags?.[slot];
  if (entries?.includes(tag)) {
    const outer = (board.stackChapterTags ?? []).slice();
    outer[slot] = entries.map((t) => (t === tag ? null : t));
    next = { ...next, stackChapterTags: outer };
  }
  next = withTag(next, { slot, stack: -1 }, null);
  const stillUsed = (next.slotChapterTags ?? []).includes(tag) || (next.stackChapterTags ?? []).some((list) => list?.includes(tag));
  if (stillUsed) return replaceBoard(project, next);
  const chapterActMap = { ...project.records.chapterActMap };
  delete chapterActMap[tag];
  const records = tag in project.records.chapterActMap ? { ...project.records, chapterActMap } : project.records;
  return { ...replaceBoard(project, { ...next, chapterOrder: next.chapterOrder.filter((c) => c !== tag) }), records };
}

/**
 * Sets or clears the chapter of a slot or stack entry. A name is registered
 * (order and colour); removing a slot's tag untags the slot, removing an
 * entry's tag only clears it. The same project when nothing changes.
 */
export function setChapterTag(project: Project, boardId: string, place: ChapterPlace, name: string | null): Project {
  const board = project.planners.find((b) => b.id === boardId);
  if (!board) return project;
  const tag = name?.trim() ? name.trim() : null;
  if (tag === null) return place.stack < 0 ? untagSlot(project, boardId, place.slot) : replaceIfChanged(project, board, withTag(board, place, null));
  if (chapterTagAt(board, place) === tag) return project;
  return replaceIfChanged(project, board, registerChapter(withTag(board, place, tag), tag, place.slot));
}

function replaceIfChanged(project: Project, before: Board, after: Board): Project {
  return after === before ? project : replaceBoard(project, after);
}

/** A chapter name typed in the conflict dialog: no markup, no angle brackets, quotes or ampersand, at most 100 characters. */
export function cleanChapterName(text: string): string {
  return text
    .replace(/<[^>]*>/g, '')
    .replace(/[<>'"&]/g, '')
    .slice(0, 100);
}
