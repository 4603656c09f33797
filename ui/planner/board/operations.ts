// Board operations built on the model's structural edits: every insert, removal
// and clear goes through applyEdit, so the parallel lists and every stored slot
// reference move together. Pure functions of the project; the store wraps them.
import { newBoard } from '../model/board';
import { BUILT_IN } from '../model/cards';
import type { StructuralEdit } from '../model/edits';
import { newBeatId } from '../model/ids';
import { activeBoard, applyEdit, emptyRecords, newProject, replaceBoard } from '../model/project';
import { belongsToBoard } from '../model/references';
import { STACK_LISTS, type ArcRecord, type Board, type CardId, type Project, type SlotListKey, type StackListKey } from '../model/types';
import { groupOf, isOrphan, labelledTracks, ORPHAN_TRACK, trackGroups, type TrackGroup } from './tracks';

export const BLANK_CARD: CardId = BUILT_IN.blank;

export function boardById(project: Project, boardId: string): Board | null {
  return project.planners.find((b) => b.id === boardId) ?? null;
}

/** Applies edits in turn to one board, each with every reference into the board. */
export function applyEdits(project: Project, boardId: string, edits: readonly StructuralEdit[]): Project {
  let next = project;
  for (const edit of edits) next = applyEdit(next, boardId, edit).project;
  return next;
}

type Lists = Partial<Record<SlotListKey, unknown>>;

/** The board with position `i` of the named per-slot lists set (a list stored as null is created). */
export function withSlotValues(board: Board, i: number, values: Lists): Board {
  const n = board.slotIds.length;
  const next: Record<string, unknown> = { ...board };
  for (const [key, value] of Object.entries(values)) {
    const list = ((board[key as SlotListKey] as unknown[] | null) ?? Array.from({ length: n }, () => null)).slice();
    list[i] = value;
    next[key] = list;
  }
  return next as unknown as Board;
}

function updateBoard(project: Project, boardId: string, change: (board: Board) => Board): Project {
  const board = boardById(project, boardId);
  return board ? replaceBoard(project, change(board)) : project;
}

/** Inserts one slot at `at` holding `card` (or empty). `joinTrack`: a label at `at` moves to the new slot, keeping it in that track. */
export function insertScene(project: Project, boardId: string, at: number, card: CardId | null, joinTrack = false): Project {
  const before = boardById(project, boardId);
  if (!before || at < 0 || at > before.slotIds.length) return project;
  const label = joinTrack ? (before.chapterTitles?.[at] ?? null) : null;
  const next = applyEdit(project, boardId, { kind: 'insert', at }).project;
  return updateBoard(next, boardId, (b) => {
    let out = card === null ? b : withSlotValues(b, at, { slotIds: card });
    if (label !== null) out = withSlotValues(withSlotValues(out, at + 1, { chapterTitles: null }), at, { chapterTitles: label });
    return out;
  });
}

/** Appends `count` default slots at the end of every list (nothing stored points past the end). */
function appendSlots(board: Board, count: number, firstLabel: string | null): Board {
  const n = board.slotIds.length;
  const next: Record<string, unknown> = { ...board };
  const lists: (SlotListKey | StackListKey)[] = ['slotIds', 'notes', 'titles', 'statuses', 'slotModes', 'chapterTitles', ...STACK_LISTS];
  for (const key of [...new Set([...lists, ...(Object.keys(board) as (keyof Board)[])])]) {
    if (!isParallel(key)) continue;
    const list = board[key] as unknown[] | null;
    if (list === null && key !== 'chapterTitles') continue;
    const base = list ?? Array.from({ length: n }, () => null);
    next[key] = [...base, ...Array.from({ length: count }, () => (key === 'slotModes' ? 'writing' : null))];
  }
  if (count > 0) (next['chapterTitles'] as (string | null)[])[n] = firstLabel;
  return next as unknown as Board;
}

const PARALLEL = new Set<string>([
  'slotIds', 'notes', 'titles', 'statuses', 'beatDescs', 'sceneColors', 'scenePurposes', 'sceneChars', 'chapterTitles',
  'slotLocations', 'slotCharMotivations', 'slotPovChars', 'slotChapterTags', 'slotWordCounts', 'slotPhotos', 'slotSynopses',
  'slotModes', 'slotActTags', 'slotSwt', 'slotDates', 'slotDateValues', ...STACK_LISTS,
]);
const isParallel = (key: string): key is SlotListKey | StackListKey => PARALLEL.has(key);

/**
 * Add track. The orphan lane is no track here: it neither sizes the new track
 * nor counts towards its number, and the new name is one no track has yet.
 */
export function addTrack(project: Project, boardId: string): { project: Project; labelSlot: number } {
  const board = boardById(project, boardId);
  if (!board) return { project, labelSlot: -1 };
  const labels = (board.chapterTitles ?? board.slotIds.map(() => null)).slice();
  const n = board.slotIds.length;
  if (n > 0 && !labels.some((l) => l !== null)) labels[0] = 'Track 1';
  const groups = trackGroups({ ...board, chapterTitles: labels });
  const tracks = labelledTracks(groups);
  const last = tracks[tracks.length - 1];
  const count = Math.max(1, last ? last.slots.length : n);
  const used = new Set(labels.filter((l): l is string => l !== null));
  let k = tracks.length + 1;
  while (used.has(`Track ${k}`)) k++;
  const labelled = { ...board, chapterTitles: labels };
  const next = appendSlots(labelled, count, `Track ${k}`);
  return { project: replaceBoard(project, next), labelSlot: n };
}

/** Where the end-of-track tiles insert: right after the group's last slot. */
export function trackEnd(group: TrackGroup): number {
  return (group.slots[group.slots.length - 1] as number) + 1;
}

/** The nearest label at or before slot `i`, or null. */
export function labelAt(board: Board, i: number): string | null {
  const labels = board.chapterTitles ?? [];
  for (let k = Math.min(i, labels.length - 1); k >= 0; k--) if (labels[k] != null) return labels[k] as string;
  return null;
}

/** Appends a blank card to the stack of slot `h`, tagged with the chapter of its track. */
export function addToStack(project: Project, boardId: string, h: number, place?: number): Project {
  const board = boardById(project, boardId);
  if (!board || h < 0 || h >= board.slotIds.length) return project;
  const size = board.slotStacks[h]?.length ?? 0;
  const at = place === undefined ? size : Math.max(0, Math.min(size, place));
  const tag = labelAt(board, h);
  const next = applyEdit(project, boardId, { kind: 'insertStack', slot: h, at, card: BLANK_CARD }).project;
  if (tag === null) return next;
  return updateBoard(next, boardId, (b) => {
    const size = b.slotStacks[h]?.length ?? 0;
    const outer = (b.stackChapterTags ?? b.slotIds.map(() => null)).slice();
    const inner = (outer[h] ?? Array.from({ length: size }, () => null)).slice();
    while (inner.length < size) inner.push(null);
    inner[at] = tag;
    outer[h] = inner;
    return { ...b, stackChapterTags: outer };
  });
}

const BEAT_MARKER = /^(\s*<span\b[^>]*\bdata-beat-id\s*=\s*["'])([^"']*)(["'])/i;

/** A copied scene text gets its own beat id, so the copy keeps its own version history. */
export function withNewBeatId(text: string | null, beatId: () => string): string | null {
  if (text === null || !BEAT_MARKER.test(text)) return text;
  return text.replace(BEAT_MARKER, (_m, open: string, _id: string, close: string) => `${open}${beatId()}${close}`);
}

const KEPT_SLOT: SlotListKey[] = ['slotIds', 'notes', 'sceneColors', 'scenePurposes', 'sceneChars', 'slotPovChars', 'slotLocations', 'slotSynopses', 'slotModes', 'slotActTags'];
// A research entry copied as a writing one would join the word totals: the mode travels too.
const KEPT_STACK: StackListKey[] = ['slotStacks', 'stackTitles', 'stackNotes', 'stackChars', 'stackColors', 'stackLocations', 'stackActTags', 'stackModes'];

function withIndex(list: unknown, index: number): number[] {
  const numbers = Array.isArray(list) ? list.filter((r): r is number => typeof r === 'number') : [];
  return numbers.includes(index) ? numbers : [...numbers, index].sort((a, b) => a - b);
}

/** Duplicate scene: a copy of slot `i` at `i + 1`. */
export function duplicateScene(project: Project, boardId: string, i: number, beatId: () => string = () => newBeatId()): Project {
  const source = boardById(project, boardId);
  if (!source || i < 0 || i >= source.slotIds.length) return project;
  let next = applyEdit(project, boardId, { kind: 'insert', at: i + 1 }).project;
  next = updateBoard(next, boardId, (b) => {
    const out: Record<string, unknown> = { ...b };
    const put = (key: SlotListKey | StackListKey, value: unknown): void => {
      if (value === null || value === undefined) return;
      const list = ((out[key] as unknown[] | null) ?? b.slotIds.map(() => null)).slice();
      list[i + 1] = value;
      out[key] = list;
    };
    for (const key of KEPT_SLOT) put(key, key === 'notes' ? withNewBeatId(source.notes[i] ?? null, beatId) : source[key]?.[i]);
    const title = source.titles[i];
    put('titles', title ? `${title} (copy)` : null);
    for (const key of KEPT_STACK) {
      const inner = source[key]?.[i] as unknown[] | null | undefined;
      if (!inner) continue;
      put(key, key === 'stackNotes' ? inner.map((t) => withNewBeatId(t as string | null, beatId)) : inner.slice());
    }
    out['actMarkers'] = b.actMarkers.map((m) => (m >= i + 1 ? m + 1 : m));
    return out as unknown as Board;
  });
  const records = next.records;
  const questions = records.storyQuestions.map((q): ArcRecord => {
    if (!belongsToBoard(q, boardId) || !Array.isArray(q['stages']) || !q['stages'].includes(i)) return q;
    return { ...q, stages: withIndex(q['stages'], i + 1) };
  });
  const plants = records.plantPayoffs.map((p): ArcRecord => {
    if (!belongsToBoard(p, boardId)) return p;
    const touches = p['plantedAt'] === i || p['payoffAt'] === i || (Array.isArray(p['appearances']) && p['appearances'].includes(i));
    return touches ? { ...p, appearances: withIndex(p['appearances'], i + 1) } : p;
  });
  return { ...next, records: { ...records, storyQuestions: questions, plantPayoffs: plants } };
}

/** The orphan lane of a board, or null. */
export function orphanLane(board: Board): TrackGroup | null {
  return trackGroups(board).find(isOrphan) ?? null;
}

/** Remove card: the slot is cleared; `collapseLane` when it emptied the orphan lane. */
export function removeCard(project: Project, boardId: string, i: number): { project: Project; collapseLane: boolean } {
  const board = boardById(project, boardId);
  if (!board || i < 0 || i >= board.slotIds.length) return { project, collapseLane: false };
  const lane = orphanLane(board);
  const inLane = lane !== null && lane.slots.includes(i);
  const onlyOccupied = inLane && lane.slots.filter((s) => board.slotIds[s] != null).length === 1 && board.slotIds[i] != null;
  return { project: applyEdit(project, boardId, { kind: 'clear', at: i }).project, collapseLane: onlyOccupied };
}

/**
 * Delete empty cell. The last slot of a labelled track stays (the track would
 * vanish); the only slot of the orphan lane collapses the lane instead.
 */
export function deleteEmptyCell(project: Project, boardId: string, i: number): { project: Project; collapseLane: boolean } {
  const board = boardById(project, boardId);
  if (!board || i < 0 || i >= board.slotIds.length) return { project, collapseLane: false };
  const group = groupOf(trackGroups(board), i);
  if (group && group.slots.length === 1) {
    if (isOrphan(group)) return { project, collapseLane: true };
    if (group.title !== null) return { project, collapseLane: false };
  }
  return { project: applyEdit(project, boardId, { kind: 'remove', at: i }).project, collapseLane: false };
}

/** Removes a track's label: its slots join the track before it. */
export function removeTrackLabel(project: Project, boardId: string, labelSlot: number): Project {
  const board = boardById(project, boardId);
  if (!board || board.chapterTitles?.[labelSlot] == null) return project;
  return replaceBoard(project, withSlotValues(board, labelSlot, { chapterTitles: null }));
}

/** Renames a track; an empty name becomes "New Track". The saved order follows the name. */
/** The name a rename gives: trimmed, "New Track" for an empty one. */
export const trackNameOf = (name: string): string => (name.trim() === '' ? 'New Track' : name.trim());

/**
 * Why a track of the board may not take this name, or null when it may. The
 * orphan lane's name would turn the track into the lane (its cards hidden with
 * it), and two tracks of one name cannot be told apart: titles show in capitals,
 * so the comparison ignores case.
 */
export function trackNameProblem(board: Board, labelSlot: number, name: string): string | null {
  const title = trackNameOf(name);
  const folded = title.toLocaleUpperCase();
  if (folded === ORPHAN_TRACK.toLocaleUpperCase()) return `“${ORPHAN_TRACK}” is kept for the lane of scenes without a track. Choose another name.`;
  const labels = board.chapterTitles ?? [];
  const taken = labels.some((label, i) => i !== labelSlot && label !== null && label.toLocaleUpperCase() === folded);
  return taken ? `This board already has a track called “${title}”. Choose another name.` : null;
}

export function renameTrack(project: Project, boardId: string, labelSlot: number, name: string): Project {
  const board = boardById(project, boardId);
  const old = board?.chapterTitles?.[labelSlot];
  if (!board || old == null || old === ORPHAN_TRACK || trackNameProblem(board, labelSlot, name) !== null) return project;
  const title = trackNameOf(name);
  if (title === old) return project;
  const next = replaceBoard(project, withSlotValues(board, labelSlot, { chapterTitles: title }));
  const order = project.records.trackOrder;
  const at = order.indexOf(old);
  if (at < 0 || project.activeId !== boardId) return next;
  const trackOrder = order.slice();
  trackOrder[at] = title;
  return { ...next, records: { ...next.records, trackOrder } };
}

function chapterNamesUsed(board: Board, skip: (i: number) => boolean): Set<string> {
  const used = new Set<string>();
  board.slotIds.forEach((_c, i) => {
    if (skip(i)) return;
    const tag = board.slotChapterTags?.[i];
    if (tag) used.add(tag);
    for (const t of board.stackChapterTags?.[i] ?? []) if (t) used.add(t);
  });
  return used;
}

/**
 * Clear track: the label slot is cleared and keeps its label, the rest of the
 * track goes. Without a track, every slot goes. Chapters only the cleared scenes
 * used leave the chapter records; chapters that had no scene there stay.
 */
export function clearTrack(project: Project, boardId: string, labelSlot: number | null): Project {
  const board = boardById(project, boardId);
  if (!board) return project;
  const n = board.slotIds.length;
  const labels = board.chapterTitles ?? [];
  let a = 0;
  let b = n;
  if (labelSlot !== null) {
    if (labels[labelSlot] == null) return project;
    a = labelSlot;
    b = labels.findIndex((l, k) => k > a && l != null);
    if (b < 0) b = n;
  }
  const inRange = (i: number): boolean => i >= a && i < b;
  const inside = chapterNamesUsed(board, (i) => !inRange(i));
  const outside = chapterNamesUsed(board, inRange);
  const gone = new Set([...inside].filter((c) => !outside.has(c)));

  // Chapter orders lose the cleared slots before the edits renumber the rest.
  const slotOrder: Record<string, number[]> = {};
  for (const [chapter, list] of Object.entries(board.chapterSlotOrder)) {
    const kept = list.filter((i) => !inRange(i));
    if (kept.length > 0 && !gone.has(chapter)) slotOrder[chapter] = kept;
  }
  const beatOrder: Record<string, { slotIdx: number; stackIdx: number }[]> = {};
  for (const [chapter, list] of Object.entries(board.chapterBeatOrder)) {
    const kept = list.filter((e) => !inRange(e.slotIdx));
    if (kept.length > 0 && !gone.has(chapter)) beatOrder[chapter] = kept;
  }
  let next = replaceBoard(project, {
    ...board,
    chapterOrder: board.chapterOrder.filter((c) => !gone.has(c)),
    chapterSlotOrder: slotOrder,
    chapterBeatOrder: beatOrder,
  });
  const edits: StructuralEdit[] = [];
  for (let i = b - 1; i > a; i--) edits.push({ kind: 'remove', at: i });
  if (labelSlot !== null) edits.push({ kind: 'clear', at: a });
  else if (n > 0) edits.push({ kind: 'remove', at: 0 });
  next = applyEdits(next, boardId, edits);
  return next;
}

/**
 * Adds one slot to the orphan lane: at its end, or as a new labelled lane (at
 * slot 0 when the board has other labels, else at the end).
 */
export function addOrphanSlot(project: Project, boardId: string, card: CardId | null): { project: Project; slot: number; edits: StructuralEdit[] } {
  const board = boardById(project, boardId);
  if (!board) return { project, slot: -1, edits: [] };
  const lane = orphanLane(board);
  if (lane) {
    const at = trackEnd(lane);
    return { project: insertScene(project, boardId, at, card), slot: at, edits: [{ kind: 'insert', at }] };
  }
  const hasLabels = (board.chapterTitles ?? []).some((l) => l !== null);
  const at = hasLabels ? 0 : board.slotIds.length;
  let next = applyEdit(project, boardId, { kind: 'insert', at }).project;
  next = updateBoard(next, boardId, (b) => withSlotValues(b, at, card === null ? { chapterTitles: ORPHAN_TRACK } : { chapterTitles: ORPHAN_TRACK, slotIds: card }));
  return { project: next, slot: at, edits: [{ kind: 'insert', at }] };
}

/**
 * The empty-cell rule, one pass: the first group without an empty slot gets
 * one. Returns the same project when every group has one.
 */
export function emptyCellPass(project: Project, boardId: string): Project {
  const board = boardById(project, boardId);
  const g = board ? groupWithoutEmptyCell(board) : null;
  if (!g) return project;
  // The orphan lane's own insert lands at its end too.
  if (g.title !== null && isOrphan(g)) return addOrphanSlot(project, boardId, null).project;
  return insertScene(project, boardId, trackEnd(g), null);
}

const groupWithoutEmptyCell = (board: Board): TrackGroup | null => trackGroups(board).find((g) => !g.slots.some((s) => board.slotIds[s] == null)) ?? null;

/** Runs the empty-cell rule until every group keeps an empty slot. */
export function keepEmptyCells(project: Project, boardId: string): Project {
  return keepEmptyCellsWithInserts(project, boardId).project;
}

/** The empty-cell rule, with the slots it inserted in order, so views can follow them. */
export function keepEmptyCellsWithInserts(project: Project, boardId: string): { project: Project; inserted: number[] } {
  let current = project;
  const inserted: number[] = [];
  for (let pass = 0; pass < 1000; pass++) {
    const board = boardById(current, boardId);
    const g = board ? groupWithoutEmptyCell(board) : null;
    const next = emptyCellPass(current, boardId);
    if (next === current || !g) break;
    inserted.push(trackEnd(g));
    current = next;
  }
  return { project: current, inserted };
}

/**
 * A palette click: the card goes into the first empty slot of the active track
 * (not its label slot), else the first empty slot of the board, else a new slot.
 */
export function placeCard(project: Project, boardId: string, card: CardId, activeLabel: number | null): { project: Project; slot: number; edits: StructuralEdit[] } {
  const board = boardById(project, boardId);
  if (!board) return { project, slot: -1, edits: [] };
  const group = activeLabel === null ? null : trackGroups(board).find((g) => g.labelSlot === activeLabel) ?? null;
  let slot = group ? group.slots.find((s) => s !== group.labelSlot && board.slotIds[s] == null) : undefined;
  if (slot === undefined) slot = board.slotIds.findIndex((c) => c == null);
  if (slot < 0) {
    const at = board.slotIds.length;
    return { project: insertScene(project, boardId, at, card), slot: at, edits: [{ kind: 'insert', at }] };
  }
  return { project: replaceBoard(project, withSlotValues(board, slot, { slotIds: card })), slot, edits: [] };
}

/**
 * Start fresh: one new board "Board" (three empty slots under "Track 1" and a
 * blank card in the "Orphan Scenes" lane). Every story record is emptied; the
 * snapshots and saved templates are the writer's way back and stay.
 */
export function freshProject(project: Project): Project {
  const base = newBoard({ slots: 4, actMarkers: [1, 2] });
  const board: Board = { ...base, slotIds: [null, null, null, BLANK_CARD], chapterTitles: ['Track 1', null, null, ORPHAN_TRACK] };
  const records = { ...emptyRecords(), snapshots: project.records.snapshots, customTemplates: project.records.customTemplates };
  return newProject(board, records);
}

export { activeBoard };
