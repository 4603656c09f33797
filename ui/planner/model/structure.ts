// Structural edits of one board: the same change applied to every parallel list
// at once, and the board's own slot references (sticky notes, story markers,
// chapter orders) moved with it.
import { slotDefault } from './board';
import { remapFor, type Remap, type StructuralEdit } from './edits';
import { CHAPTER_BEAT_REFS, remapRecords, STICKY_NOTE_REFS, STORY_MARKER_REFS } from './references';
import { SLOT_LISTS, STACK_LISTS, type Board, type CardId, type SlotListKey, type StackListKey } from './types';

type List = unknown[];

/** Clearing a slot keeps its track label and these values. */
const KEPT_ON_CLEAR: ReadonlySet<SlotListKey> = new Set(['chapterTitles', 'slotCharMotivations', 'slotSwt']);

function spliced(list: List, at: number, remove: number, ...insert: unknown[]): List {
  const out = list.slice();
  out.splice(at, remove, ...insert);
  return out;
}

function swapped(list: List, a: number, b: number): List {
  const out = list.slice();
  const x = out[a];
  out[a] = out[b];
  out[b] = x;
  return out;
}

function moved(list: List, from: number, to: number): List {
  const out = list.slice();
  const [item] = out.splice(from, 1);
  out.splice(to, 0, item);
  return out;
}

function removeLabels(labels: List, at: number): List {
  const out = labels.slice();
  // The track survives the loss of its first slot when the next slot can carry the label.
  if (out[at] != null && at + 1 < out.length && out[at + 1] == null) out[at + 1] = out[at];
  out.splice(at, 1);
  return out;
}

function moveLabels(labels: List, from: number, to: number): List {
  const label = labels[from];
  const out = labels.slice();
  out.splice(from, 1);
  out.splice(to, 0, null);
  if (label != null && out[from] == null) out[from] = label;
  return out;
}

function editSlotList(key: SlotListKey, list: List, edit: StructuralEdit): List {
  switch (edit.kind) {
    case 'insert':
      return spliced(list, edit.at, 0, slotDefault(key));
    case 'remove':
      return key === 'chapterTitles' ? removeLabels(list, edit.at) : spliced(list, edit.at, 1);
    case 'clear':
      if (KEPT_ON_CLEAR.has(key) || list[edit.at] === slotDefault(key)) return list;
      return spliced(list, edit.at, 1, slotDefault(key));
    case 'swap':
      return key === 'chapterTitles' ? list : swapped(list, edit.a, edit.b);
    case 'move':
      return key === 'chapterTitles' ? moveLabels(list, edit.from, edit.to) : moved(list, edit.from, edit.to);
    case 'insertStack':
    case 'removeStack':
      return list;
  }
}

function editStackList(key: StackListKey, list: List, edit: StructuralEdit, stacks: readonly (CardId[] | null)[]): List {
  switch (edit.kind) {
    case 'insert':
      return spliced(list, edit.at, 0, null);
    case 'remove':
      return spliced(list, edit.at, 1);
    case 'clear':
      // The slot's whole stack goes with its card; a kept value without its
      // entries would break the lists' alignment.
      return list[edit.at] === null ? list : spliced(list, edit.at, 1, null);
    case 'swap':
      return swapped(list, edit.a, edit.b);
    case 'move':
      return moved(list, edit.from, edit.to);
    case 'insertStack': {
      const inner = list[edit.slot] as List | null | undefined;
      if (key === 'slotStacks') return spliced(list, edit.slot, 1, spliced(inner ?? [], edit.at, 0, edit.card ?? -1));
      if (!inner) return list;
      return spliced(list, edit.slot, 1, spliced(inner, edit.at, 0, null));
    }
    case 'removeStack': {
      const inner = list[edit.slot] as List | null | undefined;
      if (!inner) return list;
      // An emptied stack is stored as null, and with it every list beside it.
      const emptied = (stacks[edit.slot]?.length ?? 0) <= 1;
      return spliced(list, edit.slot, 1, emptied ? null : spliced(inner, edit.at, 1));
    }
  }
}

/** Whether the edit names places that exist on the board. */
export function isValidEdit(board: Board, edit: StructuralEdit): boolean {
  const n = board.slotIds.length;
  const inSlots = (i: number): boolean => Number.isInteger(i) && i >= 0 && i < n;
  switch (edit.kind) {
    case 'insert':
      return Number.isInteger(edit.at) && edit.at >= 0 && edit.at <= n;
    case 'remove':
    case 'clear':
      return inSlots(edit.at);
    case 'swap':
      return inSlots(edit.a) && inSlots(edit.b);
    case 'move':
      return inSlots(edit.from) && inSlots(edit.to);
    case 'insertStack': {
      const size = board.slotStacks[edit.slot]?.length ?? 0;
      return inSlots(edit.slot) && Number.isInteger(edit.at) && edit.at >= 0 && edit.at <= size;
    }
    case 'removeStack': {
      const size = board.slotStacks[edit.slot]?.length ?? 0;
      return inSlots(edit.slot) && Number.isInteger(edit.at) && edit.at >= 0 && edit.at < size;
    }
  }
}

function remapChapterOrders(board: Board, remap: Remap): Pick<Board, 'chapterSlotOrder' | 'chapterBeatOrder'> {
  let slotOrder = board.chapterSlotOrder;
  for (const [chapter, slots] of Object.entries(board.chapterSlotOrder)) {
    const next: number[] = [];
    for (const r of slots) {
      const m = remap.slot(r);
      if (m !== null) next.push(m);
    }
    if (next.length !== slots.length || next.some((r, i) => r !== slots[i])) {
      if (slotOrder === board.chapterSlotOrder) slotOrder = { ...slotOrder };
      slotOrder[chapter] = next;
    }
  }
  let beatOrder = board.chapterBeatOrder;
  for (const [chapter, beats] of Object.entries(board.chapterBeatOrder)) {
    // The beat order lists stack entries only: one that became a slot's own card leaves it.
    const next = remapRecords(beats, CHAPTER_BEAT_REFS, remap).filter((b) => b.slotIdx !== undefined && b.stackIdx !== undefined);
    if (next !== beats) {
      if (beatOrder === board.chapterBeatOrder) beatOrder = { ...beatOrder };
      beatOrder[chapter] = next;
    }
  }
  return { chapterSlotOrder: slotOrder, chapterBeatOrder: beatOrder };
}

/**
 * The board after one structural edit, with its own references moved. An edit
 * naming a place the board does not have changes nothing.
 */
export function editBoard(board: Board, edit: StructuralEdit, remap: Remap = remapFor(edit)): Board {
  if (!isValidEdit(board, edit)) return board;
  const next: Record<string, unknown> = { ...board };
  for (const key of SLOT_LISTS) {
    const list = board[key] as List | null;
    if (list !== null) next[key] = editSlotList(key, list, edit);
  }
  for (const key of STACK_LISTS) {
    const list = board[key] as List | null;
    if (list !== null) next[key] = editStackList(key, list, edit, board.slotStacks);
  }
  if (board.stickyNotes) next['stickyNotes'] = remapRecords(board.stickyNotes, STICKY_NOTE_REFS, remap);
  next['storyMarkers'] = remapRecords(board.storyMarkers, STORY_MARKER_REFS, remap);
  Object.assign(next, remapChapterOrders(board, remap));
  return next as unknown as Board;
}
