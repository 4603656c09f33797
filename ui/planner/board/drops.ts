// What a drop does to the board: a card, an empty cell, a stack entry, a
// palette tile, a sticky note or a story marker dropped onto a slot or into the
// gap before one. Pure functions of the project. Every structural step goes
// through the model's edits with the remap saying where references go, so the
// parallel lists stay aligned and whatever pointed at a moved scene follows it;
// the remaps are returned in order for the views to follow as well.
import { remapFor, type Remap, type StructuralEdit } from '../model/edits';
import { applyEdit, replaceBoard } from '../model/project';
import type { Board, CardId, Project, SlotSwt, StackListKey, StoryMarker } from '../model/types';
import { BLANK_CARD, boardById, orphanLane, withSlotValues } from './operations';
import { withStackValue } from './stackEntries';
import { moveWithinSlot, SCENE_LIST_PAIRS } from './stackOrder';

export type DragSource =
  /** A card or an empty cell of the board. */
  | { kind: 'slot'; slot: number }
  /** Stack entry `entry` of slot `slot`. */
  | { kind: 'stack'; slot: number; entry: number }
  /** A palette tile (favourite) or a card search result; `swt` the card's own speed, weight and tension. */
  | { kind: 'favourite' | 'search'; card: CardId; swt?: SlotSwt | null }
  | { kind: 'note'; noteId: string }
  /** A story marker strip, or (id null) the "Marker" tile making a new one. */
  | { kind: 'marker'; markerId: string | null };

export type DropTarget =
  /** A card or empty cell; `stackPos` the hovered place among its stack entries (before entry `stackPos`). */
  | { kind: 'slot'; slot: number; stackPos?: number | null }
  /**
   * The gap before slot `at`. `end`: the gap after the last card of a row,
   * which adds to that row's track; any other gap before a track's first card
   * keeps the dropped card in that track.
   */
  | { kind: 'gap'; at: number; end?: boolean };

export interface DropContext {
  /** The last marker colour, for a new marker. */
  markerColour: string;
  newMarkerId(): string;
}

export interface DropResult {
  project: Project;
  /** The remap of every structural step, in order. */
  remaps: readonly Remap[];
  /** The slot the dropped scene landed in, or null. */
  landing: number | null;
  /** The drop emptied the "Orphan Scenes" lane's label slot: the lane collapses. */
  collapseLane: boolean;
  /** A new marker to open for editing. */
  newMarker: string | null;
}

/** The values of one scene of a slot, one per per-stack list (the card included). */
type SceneValues = Map<StackListKey, unknown>;

const stackOf = (board: Board, i: number): readonly CardId[] => board.slotStacks[i] ?? [];
const labelOf = (board: Board, i: number): string | null => board.chapterTitles?.[i] ?? null;
const isEmpty = (board: Board, i: number): boolean => board.slotIds[i] == null;

/** Scene `stack` of slot `i` (null: the slot's own card), read from every list a scene carries. */
function sceneValues(board: Board, i: number, stack: number | null): SceneValues {
  const out: SceneValues = new Map();
  for (const [stackKey, slotKey] of SCENE_LIST_PAIRS) {
    const value =
      stack === null
        ? slotKey
          ? (board[slotKey] as unknown[] | null)?.[i]
          : null
        : ((board[stackKey] as (unknown[] | null)[] | null)?.[i] ?? null)?.[stack];
    // A writing slot's mode is its default; kept as a value it would look chosen.
    out.set(stackKey, stackKey === 'stackModes' && value === 'writing' && stack === null ? null : (value ?? null));
  }
  return out;
}

/** The board with stack entry `j` of slot `t` holding these values (the card is already in place). */
function writeEntry(board: Board, t: number, j: number, scene: SceneValues): Board {
  let out = board;
  for (const [key, value] of scene) {
    if (key === 'slotStacks') continue;
    if (value === null && out[key] === null) continue;
    out = withStackValue(out, t, j, key, value);
  }
  return out;
}

/** The board with slot `t` holding the scene as its own card: every value a stack entry has a slot counterpart for. */
function writeSlot(board: Board, t: number, scene: SceneValues): Board {
  const values: Record<string, unknown> = {};
  for (const [stackKey, slotKey] of SCENE_LIST_PAIRS) {
    if (!slotKey) continue;
    const value = scene.get(stackKey) ?? null;
    if (slotKey === 'slotModes') values[slotKey] = value === 'research' ? 'research' : 'writing';
    else if (value !== null || board[slotKey] !== null) values[slotKey] = value;
  }
  return withSlotValues(board, t, values);
}

function start(project: Project): DropResult {
  return { project, remaps: [], landing: null, collapseLane: false, newMarker: null };
}

/** One structural step; `remap` when the step carries scenes somewhere other than the edit alone says. */
function step(r: DropResult, boardId: string, edit: StructuralEdit, remap: Remap = remapFor(edit)): DropResult {
  const project = applyEdit(r.project, boardId, edit, null, remap).project;
  return project === r.project ? r : { ...r, project, remaps: [...r.remaps, remap] };
}

function change(r: DropResult, boardId: string, update: (board: Board) => Board): DropResult {
  const board = boardById(r.project, boardId);
  return board ? { ...r, project: replaceBoard(r.project, update(board)) } : r;
}

/** Removing stack entry `j` of slot `i`, whose scene goes on as `to`: references to it follow. */
function takeOut(i: number, j: number, to: { slot: number; stack: number | null }): { edit: StructuralEdit; remap: Remap } {
  const edit: StructuralEdit = { kind: 'removeStack', slot: i, at: j };
  const base = remapFor(edit);
  return { edit, remap: { ...base, entry: (ref) => (ref.slot === i && ref.stack === j ? to : base.entry(ref)) } };
}

/** A slot inserted at `at` holding `card`; a label at `at` stays there unless the gap ends a row. */
function insertSlot(r: DropResult, boardId: string, at: number, card: CardId, endOfRow: boolean): DropResult {
  const labelled = labelOf(boardById(r.project, boardId) as Board, at);
  let out = step(r, boardId, { kind: 'insert', at });
  out = change(out, boardId, (b) => withSlotValues(b, at, { slotIds: card }));
  if (labelled !== null && !endOfRow) out = change(out, boardId, (b) => withSlotValues(withSlotValues(b, at + 1, { chapterTitles: null }), at, { chapterTitles: labelled }));
  return { ...out, landing: at };
}

/** Slot `s`'s card joins the stack of slot `t` (its own stack after it); `s` is emptied. */
function merge(r: DropResult, boardId: string, board: Board, s: number, t: number): DropResult {
  const oldLength = stackOf(board, t).length;
  const cards: CardId[] = [board.slotIds[s] as CardId, ...stackOf(board, s)];
  const scenes = cards.map((_, k) => sceneValues(board, s, k === 0 ? null : k - 1));
  let out = r;
  cards.forEach((card, k) => {
    out = step(out, boardId, { kind: 'insertStack', slot: t, at: oldLength + k, card });
    out = change(out, boardId, (b) => writeEntry(b, t, oldLength + k, scenes[k] as SceneValues));
  });
  // What starts at one of the moved scenes goes with it; every other reference to s stays on s.
  const relink: Remap = {
    scene: (x) => x,
    slot: (x) => x,
    gap: (p) => p,
    stackGap: (_slot, p) => p,
    entry: (ref) => (ref.slot === s ? { slot: t, stack: oldLength + 1 + ref.stack } : ref),
    card: (slot) => (slot === s ? { slot: t, stack: oldLength } : null),
  };
  out = step(out, boardId, { kind: 'clear', at: s }, relink);
  out = { ...out, landing: t };
  const lane = orphanLane(board);
  if (lane && lane.slots.includes(s) && lane.slots.length > 1) out = { ...step(out, boardId, { kind: 'remove', at: s }), landing: t > s ? t - 1 : t };
  return out;
}

/**
 * After a slot moved to `t` through the gap before `g`, where `g` opened a
 * track: the card becomes that track's first (a move shifts the label past it,
 * or leaves the card at the end of the track before).
 */
function joinTrackAt(r: DropResult, boardId: string, label: string, g: number, t: number): DropResult {
  const board = boardById(r.project, boardId) as Board;
  if (labelOf(board, t) === label) return r;
  const from = t < g ? g : g + 1;
  if (labelOf(board, from) !== label || labelOf(board, t) !== null) return r;
  return change(r, boardId, (b) => withSlotValues(withSlotValues(b, from, { chapterTitles: null }), t, { chapterTitles: label }));
}

/** Slot `s` moved or swapped to slot `t` (the slot rules shared by slot and gap drops). */
function moveSlot(r: DropResult, boardId: string, board: Board, s: number, t: number): DropResult {
  if (isEmpty(board, t) && labelOf(board, s) === null) return { ...step(r, boardId, { kind: 'swap', a: s, b: t }), landing: t };
  const lane = orphanLane(board);
  if (isEmpty(board, t) && lane?.labelSlot === s) return { ...step(r, boardId, { kind: 'swap', a: s, b: t }), landing: t, collapseLane: true };
  return { ...step(r, boardId, { kind: 'move', from: s, to: t }), landing: t };
}

function placeMarker(r: DropResult, boardId: string, markerId: string | null, position: number, stackPos: number | null, ctx: DropContext): DropResult {
  const id = markerId ?? ctx.newMarkerId();
  const out = change(r, boardId, (b) => {
    const placed = (m: StoryMarker): StoryMarker => {
      const { stackPos: _old, ...rest } = m;
      return stackPos === null ? { ...rest, position } : { ...rest, position, stackPos };
    };
    if (markerId === null) return { ...b, storyMarkers: [...b.storyMarkers, placed({ id, label: 'Day 1', color: ctx.markerColour, position })] };
    if (!b.storyMarkers.some((m) => m.id === markerId)) return b;
    return { ...b, storyMarkers: b.storyMarkers.map((m) => (m.id === markerId ? placed(m) : m)) };
  });
  return { ...out, newMarker: markerId === null ? id : null };
}

/** A new card from a tile or a note: its card, the note's text as its title (the note goes). */
function newCard(board: Board, source: DragSource): { card: CardId; title: string | null; swt: SlotSwt | null } | null {
  if (source.kind === 'favourite' || source.kind === 'search') return { card: source.card, title: null, swt: source.swt ?? null };
  if (source.kind !== 'note') return null;
  const note = board.stickyNotes?.find((n) => n.id === source.noteId);
  return note ? { card: BLANK_CARD, title: note.text.trim() === '' ? null : note.text, swt: null } : null;
}

function withoutNote(r: DropResult, boardId: string, source: DragSource): DropResult {
  if (source.kind !== 'note') return r;
  return change(r, boardId, (b) => ({ ...b, stickyNotes: (b.stickyNotes ?? []).filter((n) => n.id !== source.noteId) }));
}

const validSlot = (board: Board, i: number): boolean => Number.isInteger(i) && i >= 0 && i < board.slotIds.length;
const validEntry = (board: Board, i: number, j: number): boolean => validSlot(board, i) && Number.isInteger(j) && j >= 0 && j < stackOf(board, i).length;

/** The drop of `source` onto slot `target.slot`. */
export function dropOnSlot(project: Project, boardId: string, source: DragSource, target: { slot: number; stackPos?: number | null }, ctx: DropContext): DropResult {
  const board = boardById(project, boardId);
  const r = start(project);
  const t = target.slot;
  if (!board || !validSlot(board, t)) return r;
  switch (source.kind) {
    case 'marker':
      return placeMarker(r, boardId, source.markerId, t, target.stackPos ?? null, ctx);
    case 'slot': {
      const s = source.slot;
      if (!validSlot(board, s) || s === t) return r;
      if (!isEmpty(board, s) && !isEmpty(board, t)) return merge(r, boardId, board, s, t);
      return moveSlot(r, boardId, board, s, t);
    }
    case 'stack': {
      const { slot: i, entry: j } = source;
      if (!validEntry(board, i, j)) return r;
      const card = stackOf(board, i)[j] as CardId;
      const scene = sceneValues(board, i, j);
      if (isEmpty(board, t)) {
        // The entry becomes t's card, its text still its text (the inverse of a merge).
        const { edit, remap } = takeOut(i, j, { slot: t, stack: null });
        const out = step(r, boardId, edit, remap);
        return { ...change(out, boardId, (b) => writeSlot(withSlotValues(b, t, { slotIds: card }), t, scene)), landing: t };
      }
      const size = stackOf(board, t).length;
      const p = target.stackPos === null || target.stackPos === undefined ? null : Math.max(0, Math.min(size, target.stackPos));
      if (t === i) {
        if (p === null || p === j || p === j + 1) return r;
        const to = p > j + 1 ? p - 1 : p;
        return { ...r, project: moveWithinSlot(project, boardId, i, j + 1, to + 1), landing: t };
      }
      const at = p ?? size;
      let out = step(r, boardId, { kind: 'insertStack', slot: t, at, card });
      out = change(out, boardId, (b) => writeEntry(b, t, at, scene));
      const { edit, remap } = takeOut(i, j, { slot: t, stack: at });
      return { ...step(out, boardId, edit, remap), landing: t };
    }
    case 'favourite':
    case 'search':
    case 'note': {
      const made = newCard(board, source);
      if (!made) return r;
      let out: DropResult;
      if (isEmpty(board, t)) {
        out = change(r, boardId, (b) => {
          let next = withSlotValues(b, t, made.title === null ? { slotIds: made.card } : { slotIds: made.card, titles: made.title });
          const desc = b.beatDescs?.[t] ?? null;
          if (desc && !b.notes[t]) next = withSlotValues(next, t, { notes: desc, beatDescs: null });
          return made.swt ? withSlotValues(next, t, { slotSwt: made.swt }) : next;
        });
      } else {
        const at = stackOf(board, t).length;
        out = step(r, boardId, { kind: 'insertStack', slot: t, at, card: made.card });
        if (made.title !== null) out = change(out, boardId, (b) => withStackValue(b, t, at, 'stackTitles', made.title));
      }
      return { ...withoutNote(out, boardId, source), landing: t };
    }
  }
}

/** The drop of `source` into the gap before slot `target.at`. */
export function dropInGap(project: Project, boardId: string, source: DragSource, target: { at: number; end?: boolean }, ctx: DropContext): DropResult {
  const board = boardById(project, boardId);
  const r = start(project);
  const g = target.at;
  const endOfRow = target.end === true;
  if (!board || !Number.isInteger(g) || g < 0 || g > board.slotIds.length) return r;
  switch (source.kind) {
    case 'marker':
      return placeMarker(r, boardId, source.markerId, g, null, ctx);
    case 'favourite':
    case 'search':
    case 'note': {
      const made = newCard(board, source);
      if (!made) return r;
      let out = insertSlot(r, boardId, g, made.card, endOfRow);
      if (made.title !== null) out = change(out, boardId, (b) => withSlotValues(b, g, { titles: made.title }));
      if (made.swt) out = change(out, boardId, (b) => withSlotValues(b, g, { slotSwt: made.swt }));
      return withoutNote(out, boardId, source);
    }
    case 'stack': {
      const { slot, entry: j } = source;
      if (!validEntry(board, slot, j)) return r;
      const card = stackOf(board, slot)[j] as CardId;
      const scene = sceneValues(board, slot, j);
      let out = insertSlot(r, boardId, g, card, endOfRow);
      const i = slot >= g ? slot + 1 : slot;
      const { edit, remap } = takeOut(i, j, { slot: g, stack: null });
      out = step(out, boardId, edit, remap);
      return change(out, boardId, (b) => writeSlot(b, g, scene));
    }
    case 'slot': {
      const s = source.slot;
      if (!validSlot(board, s) || g === s || g === s + 1) return r;
      const t = s < g ? g - 1 : g;
      const label = endOfRow || g >= board.slotIds.length ? null : labelOf(board, g);
      const moved = moveSlot(r, boardId, board, s, t);
      return label === null || labelOf(board, s) !== null ? moved : joinTrackAt(moved, boardId, label, g, t);
    }
  }
}

export function drop(project: Project, boardId: string, source: DragSource, target: DropTarget, ctx: DropContext): DropResult {
  return target.kind === 'slot' ? dropOnSlot(project, boardId, source, target, ctx) : dropInGap(project, boardId, source, target, ctx);
}
