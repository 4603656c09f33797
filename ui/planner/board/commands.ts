// The board's commands as pure updates of the planner state. Structural and
// bulk edits record their undo step in the same update; every edit ends with
// the empty-cell rule and the saved track order brought up to date.
import { addBoard, deleteBoard, renameBoard, reorderBoards } from '../model/boards';
import { remapFor, type StructuralEdit } from '../model/edits';
import { setChapterTag } from '../model/chapters';
import { nextStatus } from '../model/labels';
import { activeBoard, moveSlotToBoard, replaceBoard } from '../model/project';
import type { Board, CardId, Project, SlotListKey, StickyNote, StoryMarker } from '../model/types';
import { edit as editProject, editStructure, type EditOptions } from '../store/edit';
import { activateBoard, viewsFollowEdit, viewsFollowRemaps, type PlannerState } from '../store/plannerStore';
import { drop, type DragSource, type DropResult, type DropTarget } from './drops';
import { newId } from '../model/ids';
import {
  addOrphanSlot,
  addToStack,
  addTrack,
  applyEdits,
  BLANK_CARD,
  clearTrack,
  deleteEmptyCell,
  duplicateScene,
  freshProject,
  insertScene,
  keepEmptyCellsWithInserts,
  orphanLane,
  placeCard,
  removeCard,
  removeTrackLabel,
  renameTrack,
  trackEnd,
  trackNameProblem,
  withSlotValues,
} from './operations';
import { displayGroups, trackMoveTarget } from './boardKeys';
import { moveWithinSlot } from './stackOrder';
import { cardsInSlot, duplicateStackEntry, removeStackEntry, withEntryExcluded, withEntryResearch, withEntryValue, type EntryField } from './stackEntries';
import { recaseBoard, type TitleRule } from './titleCase';
import { keyOfLabel, labelOfKey } from './trackKeys';
import { groupOf, isOccupied, layoutTracks, reorderTracks, syncTrackOrder, trackGroups } from './tracks';
import { boardView, setView, type Density, type PlannerMode, type TrackKey } from './viewState';

export { setView };

/** The empty-cell rule and the saved track order, after any change. Not an edit of the writer's. */
export function settleBoard(state: PlannerState): PlannerState {
  const project = state.project;
  if (!project) return state;
  const id = activeBoard(project).id;
  const kept = keepEmptyCellsWithInserts(project, id);
  let next = kept.project;
  const order = syncTrackOrder(next.records.trackOrder, trackGroups(activeBoard(next)));
  if (order !== next.records.trackOrder) next = { ...next, records: { ...next.records, trackOrder: [...order] } };
  if (next === project) return state;
  // The cells the rule inserted move the views' slot references like any other insert.
  return kept.inserted.reduce<PlannerState>((s, at) => viewsFollowEdit(s, id, { kind: 'insert', at }), { ...state, project: next });
}

type Change = (project: Project, board: Board) => Project;

/**
 * One edit of the active board through the edit entry point; `undo` says what
 * its step brings back. `inserted` names the slots the change inserted (read
 * after it ran, for changes that decide where they insert).
 */
function edit(state: PlannerState, change: Change, undo: EditOptions['undo'] = 'board', inserted?: StructuralEdit | (() => readonly StructuralEdit[])): PlannerState {
  if (!state.project) return state;
  const id = activeBoard(state.project).id;
  const next = editProject(state, (project) => change(project, activeBoard(project)), { undo });
  if (next === state) return settleBoard(next);
  const moves = typeof inserted === 'function' ? inserted() : inserted ? [inserted] : [];
  // A slot the change inserted moves the views before the empty-cell rule's own inserts do.
  return settleBoard(moves.reduce((s, e) => viewsFollowEdit(s, id, e), next));
}

const remapSlots = (slots: readonly number[], e: StructuralEdit): number[] => {
  const remap = remapFor(e);
  return slots.map((s) => remap.slot(s)).filter((s): s is number => s !== null);
};

/** A single structural edit, the inline stacks following it. */
function structural(state: PlannerState, e: StructuralEdit): PlannerState {
  const next = editStructure(state, e);
  if (next.project === state.project) return state;
  return settleBoard(setView(next, { expanded: remapSlots(boardView(state).expanded, e) }));
}

const activeLabel = (state: PlannerState, board: Board): number | null => labelOfKey(board, boardView(state).activeTrack);

// ---- view ----

export const setMode = (state: PlannerState, mode: PlannerMode): PlannerState => setView(state, { mode });

const DENSITY_CYCLE: Record<Density, Density> = { full: 'mini', mini: 'compact', compact: 'full' };
export const cycleDensity = (state: PlannerState): PlannerState => setView(state, { density: DENSITY_CYCLE[boardView(state).density] });
/** The menu's compact view: full becomes compact, anything else full. */
export const toggleCompact = (state: PlannerState): PlannerState => setView(state, { density: boardView(state).density === 'full' ? 'compact' : 'full' });
export const toggleStarterBeats = (state: PlannerState): PlannerState => setView(state, { starterBeats: !boardView(state).starterBeats });
export const toggleWaveform = (state: PlannerState): PlannerState => setView(state, { waveform: !boardView(state).waveform });
export const setHovered = (state: PlannerState, hovered: number | null): PlannerState => setView(state, { hovered });
export const setActiveTrack = (state: PlannerState, key: TrackKey | null): PlannerState => setView(state, { activeTrack: key });

export function toggleCollapsed(state: PlannerState, key: TrackKey): PlannerState {
  const c = boardView(state).collapsed;
  return setView(state, { collapsed: c.includes(key) ? c.filter((k) => k !== key) : [...c, key] });
}

export function toggleExpanded(state: PlannerState, slot: number): PlannerState {
  const e = boardView(state).expanded;
  return setView(state, { expanded: e.includes(slot) ? e.filter((s) => s !== slot) : [...e, slot] });
}

/** Slots that have stack entries. */
export function stackedSlots(board: Board): number[] {
  const out: number[] = [];
  board.slotStacks.forEach((s, i) => s && s.length > 0 && out.push(i));
  return out;
}

export function allExpanded(state: PlannerState): boolean {
  if (!state.project) return false;
  const stacked = stackedSlots(activeBoard(state.project));
  return stacked.length > 0 && stacked.every((s) => boardView(state).expanded.includes(s));
}

/** "Expand All" / "Collapse All": every stack inline (full density turns compact), or none. */
export function toggleExpandAll(state: PlannerState): PlannerState {
  if (!state.project) return state;
  if (allExpanded(state)) return setView(state, { expanded: [] });
  const expanded = stackedSlots(activeBoard(state.project));
  return setView(state, { expanded, density: boardView(state).density === 'full' ? 'compact' : boardView(state).density });
}

// ---- tracks ----

/** Add track. Refused in Chapter Mode; with no project, the track waits for the next one. */
export function addTrackCommand(state: PlannerState): PlannerState {
  if (boardView(state).mode === 'chapter') return state;
  if (!state.project) return setView(state, { trackPending: true });
  let labelSlot = -1;
  const next = edit(
    state,
    (project, board) => {
      const result = addTrack(project, board.id);
      labelSlot = result.labelSlot;
      return result.project;
    },
    'none',
  );
  if (!next.project || labelSlot < 0) return next;
  return setView(next, { activeTrack: keyOfLabel(activeBoard(next.project), labelSlot), trackPending: false });
}

/** "Add Blank Scene Card" / "Add Empty Cell" at the end of a group; a labelled track becomes active. */
export function addAtTrackEnd(state: PlannerState, labelSlot: number, card: CardId | null): PlannerState {
  if (!state.project) return state;
  const board = activeBoard(state.project);
  const key = keyOfLabel(board, labelSlot);
  const group = trackGroups(board).find((g) => g.labelSlot === labelSlot);
  if (!group) return state;
  const next = insertSceneCommand(state, board.id, trackEnd(group), card);
  return labelSlot >= 0 ? setView(next, { activeTrack: key }) : next;
}

export function removeTrack(state: PlannerState, labelSlot: number): PlannerState {
  if (!state.project) return state;
  const board = activeBoard(state.project);
  const key = keyOfLabel(board, labelSlot);
  const next = edit(state, (project) => removeTrackLabel(project, board.id, labelSlot), 'none');
  return key !== null && boardView(state).activeTrack === key ? setView(next, { activeTrack: null }) : next;
}

/** Why the rename would be refused (shown to the writer), or null. */
export function renameTrackProblem(state: PlannerState, labelSlot: number, name: string): string | null {
  return state.project ? trackNameProblem(activeBoard(state.project), labelSlot, name) : null;
}

/**
 * What Clear Track would clear: the active track, or, with no track active,
 * every scene of the board (which is asked about first); nothing on an empty board.
 */
export function clearTrackScope(state: PlannerState): 'track' | 'board' | 'nothing' {
  if (!state.project) return 'nothing';
  const board = activeBoard(state.project);
  if (activeLabel(state, board) !== null) return 'track';
  return board.slotIds.some((_, i) => isOccupied(board, i) || (board.slotStacks[i]?.length ?? 0) > 0) ? 'board' : 'nothing';
}

export function renameTrackCommand(state: PlannerState, labelSlot: number, name: string): PlannerState {
  if (!state.project) return state;
  const board = activeBoard(state.project);
  const wasActive = boardView(state).activeTrack !== null && boardView(state).activeTrack === keyOfLabel(board, labelSlot);
  const next = edit(state, (project, b) => renameTrack(project, b.id, labelSlot, name), 'none');
  return wasActive && next.project ? setView(next, { activeTrack: keyOfLabel(activeBoard(next.project), labelSlot) }) : next;
}

/** Moves the track at display position `from` to `to`; slots never move. */
export function moveTrack(state: PlannerState, from: number, to: number): PlannerState {
  const project = state.project;
  if (!project) return state;
  const layout = layoutTracks(trackGroups(activeBoard(project)), project.records.trackOrder);
  const trackOrder = reorderTracks(layout, from, to);
  return editProject(state, (p) => ({ ...p, records: { ...p.records, trackOrder } }), { undo: 'none' });
}

export function clearTrackCommand(state: PlannerState): PlannerState {
  if (!state.project) return state;
  const label = activeLabel(state, activeBoard(state.project));
  const next = edit(state, (project, board) => clearTrack(project, board.id, label));
  return next === state ? state : setView(next, { expanded: [] });
}

export function startFresh(state: PlannerState): PlannerState {
  const next = edit(state, (project) => freshProject(project), 'project');
  return next === state ? state : setView({ ...next, selected: null }, { activeTrack: null, expanded: [], collapsed: [], hovered: null });
}

export const recaseTitles = (state: PlannerState, rule: TitleRule): PlannerState =>
  edit(state, (project, board) => recaseBoard(project, board.id, rule), 'project');

/** The orphan lane's toggle: makes the lane when there is none, else collapses or expands it. */
export function toggleOrphanLane(state: PlannerState): PlannerState {
  if (!state.project) return state;
  const lane = orphanLane(activeBoard(state.project));
  if (lane) return toggleCollapsed(state, keyOfLabel(activeBoard(state.project), lane.labelSlot) ?? '');
  let inserted: readonly StructuralEdit[] = [];
  return edit(
    state,
    (project, board) => {
      const added = addOrphanSlot(project, board.id, null);
      inserted = added.edits;
      return added.project;
    },
    'none',
    () => inserted,
  );
}

// ---- slots ----

/**
 * The slot a menu command acts on: the one under the pointer, else the focused
 * (selected) card, so the menu does what it says for a keyboard user.
 */
function targetSlot(state: PlannerState): number | null {
  if (!state.project) return null;
  const n = activeBoard(state.project).slotIds.length;
  const h = boardView(state).hovered;
  if (h !== null && h < n) return h;
  const s = state.selected;
  return s !== null && s < n ? s : null;
}

/** Add beat before / after the hovered or focused slot, else near the active track, else at the end. */
export function addBeat(state: PlannerState, where: 'before' | 'after'): PlannerState {
  if (!state.project) return state;
  const board = activeBoard(state.project);
  const h = targetSlot(state);
  if (h !== null && h < board.slotIds.length) return insertSceneCommand(state, board.id, where === 'before' ? h : h + 1, BLANK_CARD, where === 'before');
  const label = activeLabel(state, board);
  const group = label === null ? null : trackGroups(board).find((g) => g.labelSlot === label) ?? null;
  if (where === 'before' && group) return insertSceneCommand(state, board.id, group.labelSlot + 1, BLANK_CARD);
  return insertSceneCommand(state, board.id, group ? trackEnd(group) : board.slotIds.length, BLANK_CARD);
}

/** A scene inserted at `at`, the views' slot references moving with the slots after it. */
function insertSceneCommand(state: PlannerState, boardId: string, at: number, card: CardId | null, joinTrack = false): PlannerState {
  return edit(state, (project) => insertScene(project, boardId, at, card, joinTrack), 'board', { kind: 'insert', at });
}

export function addBeatToStack(state: PlannerState): PlannerState {
  const h = targetSlot(state);
  if (!state.project || h === null) return state;
  const next = edit(state, (project, board) => addToStack(project, board.id, h));
  return next === state || boardView(next).expanded.includes(h) ? next : setView(next, { expanded: [...boardView(next).expanded, h] });
}

export function duplicate(state: PlannerState, i: number): PlannerState {
  const next = edit(state, (project, board) => duplicateScene(project, board.id, i), 'board', { kind: 'insert', at: i + 1 });
  return next === state ? state : setView(next, { expanded: remapSlots(boardView(state).expanded, { kind: 'insert', at: i + 1 }) });
}

function collapseLane(state: PlannerState): PlannerState {
  if (!state.project) return state;
  const board = activeBoard(state.project);
  const lane = orphanLane(board);
  const key = lane ? keyOfLabel(board, lane.labelSlot) : null;
  return key === null || boardView(state).collapsed.includes(key) ? state : setView(state, { collapsed: [...boardView(state).collapsed, key] });
}

/** "Delete from track": the card leaves, the slot stays. */
export function removeCardCommand(state: PlannerState, i: number): PlannerState {
  let lane = false;
  const next = edit(state, (project, board) => {
    const result = removeCard(project, board.id, i);
    lane = result.collapseLane;
    return result.project;
  });
  const expanded = next === state ? next : setView(next, { expanded: boardView(next).expanded.filter((s) => s !== i) });
  return lane ? collapseLane(expanded) : expanded;
}

/** "Remove this beat" on an empty slot. */
export function deleteEmptyCellCommand(state: PlannerState, i: number): PlannerState {
  if (!state.project) return state;
  const board = activeBoard(state.project);
  const result = deleteEmptyCell(state.project, board.id, i);
  if (result.collapseLane) return collapseLane(state);
  if (result.project === state.project) return state;
  return structural(state, { kind: 'remove', at: i });
}

/**
 * Moves the card of slot `i` to the end of the track shown above (-1) or below
 * (1) it, the orphan lane included: one undo step. A card carrying its track's
 * label hands the label to the next card first, so the track stays where it
 * is; the only card of a track stays (the track would go with it). Returns the
 * slot the card now holds, or null when it did not move.
 */
export function moveToTrack(state: PlannerState, i: number, direction: -1 | 1): { state: PlannerState; slot: number | null } {
  if (!state.project) return { state, slot: null };
  const board = activeBoard(state.project);
  const groups = trackGroups(board);
  const target = trackMoveTarget(displayGroups(layoutTracks(groups, state.project.records.trackOrder)), i, direction);
  const own = groupOf(groups, i);
  if (!target || !own) return { state, slot: null };
  const label = board.chapterTitles?.[i] ?? null;
  if (label !== null && own.slots.length === 1) return { state, slot: null };
  const move: StructuralEdit = { kind: 'move', from: i, to: target.to };
  const next = edit(
    state,
    (project, b) => {
      const relabelled = label === null ? project : replaceBoard(project, withSlotValues(withSlotValues(b, i + 1, { chapterTitles: label }), i, { chapterTitles: null }));
      return applyEdits(relabelled, b.id, [move]);
    },
    'board',
    move,
  );
  if (next === state) return { state, slot: null };
  const after = activeBoard(next.project as Project);
  const landed = groupOf(trackGroups(after), target.to);
  const key = landed ? keyOfLabel(after, landed.labelSlot) : null;
  // The card is shown where it went: a collapsed target track opens.
  const opened = key !== null && boardView(next).collapsed.includes(key) ? setView(next, { collapsed: boardView(next).collapsed.filter((k) => k !== key) }) : next;
  return { state: { ...opened, selected: opened.selected === null ? null : target.to }, slot: target.to };
}

/** Moves a scene one place along the board (it trades places with its neighbour). */
export function moveSlotBy(state: PlannerState, i: number, delta: -1 | 1): PlannerState {
  if (!state.project) return state;
  const j = i + delta;
  if (j < 0 || j >= activeBoard(state.project).slotIds.length) return state;
  const next = structural(state, { kind: 'swap', a: i, b: j });
  return next.selected === null || next === state ? next : { ...next, selected: j };
}

export function moveInSlot(state: PlannerState, i: number, from: number, to: number): PlannerState {
  return edit(state, (project, board) => moveWithinSlot(project, board.id, i, from, to));
}

// ---- the stack panel and the card's fields ----

export function openStackPanel(state: PlannerState, i: number): PlannerState {
  if (!state.project) return state;
  const board = activeBoard(state.project);
  return (board.slotStacks[i]?.length ?? 0) > 0 ? setView(state, { stackPanel: i }) : state;
}

export const closeStackPanel = (state: PlannerState): PlannerState => setView(state, { stackPanel: null });

/** The panel closes when the slot has no entries left. */
function panelFollows(state: PlannerState): PlannerState {
  const i = boardView(state).stackPanel;
  if (i === null || !state.project) return state;
  return (activeBoard(state.project).slotStacks[i]?.length ?? 0) > 0 ? state : closeStackPanel(state);
}

/** "↖" / "↗" under an inline stack card: a blank card into the stack of slot `i` at `at`, tagged like Add to stack. */
export const insertEntryCommand = (state: PlannerState, i: number, at: number): PlannerState => edit(state, (project, board) => addToStack(project, board.id, i, at));

/** Removes stack entry `j` of slot `i`: one undo step. */
export function removeEntryCommand(state: PlannerState, i: number, j: number): PlannerState {
  const next = edit(state, (project, board) => removeStackEntry(project, board.id, i, j));
  const shrunk = next === state || !next.project || (activeBoard(next.project).slotStacks[i]?.length ?? 0) > 0 ? next : setView(next, { expanded: boardView(next).expanded.filter((s) => s !== i) });
  return panelFollows(shrunk);
}

/** Duplicate card: position `p` of slot `i` (0 the slot's card) copied just after it. */
export const duplicateEntryCommand = (state: PlannerState, i: number, p: number): PlannerState => edit(state, (project, board) => duplicateStackEntry(project, board.id, i, p));

/** One field of one card of slot `i` (position 0 the slot's card): one undo step. */
export function setEntryField(state: PlannerState, i: number, p: number, field: EntryField, value: unknown): PlannerState {
  if (!state.project) return state;
  const board = activeBoard(state.project);
  if (i < 0 || i >= board.slotIds.length || p < 0 || p >= cardsInSlot(board, i)) return state;
  return editProject(state, (project) => replaceBoard(project, withEntryValue(activeBoard(project), i, p, field, value)));
}

/** The chapter of position `p` of slot `i`: registered when new, the slot untagged when cleared. The act map is project-wide, so the step holds the project. */
export function setChapter(state: PlannerState, i: number, p: number, name: string | null): PlannerState {
  if (!state.project) return state;
  const board = activeBoard(state.project);
  if (i < 0 || i >= board.slotIds.length || p < 0 || p >= cardsInSlot(board, i)) return state;
  return editProject(state, (project) => setChapterTag(project, board.id, { slot: i, stack: p - 1 }, name), { undo: 'project' });
}

/** A per-slot value of slot `i` (synopsis, purpose, colour, speed/weight/tension): one undo step. */
export function setSlotField(state: PlannerState, i: number, key: SlotListKey, value: unknown): PlannerState {
  if (!state.project) return state;
  const board = activeBoard(state.project);
  if (i < 0 || i >= board.slotIds.length || Object.is(board[key]?.[i] ?? null, value)) return state;
  return editProject(state, (project) => replaceBoard(project, withSlotValues(activeBoard(project), i, { [key]: value })));
}

/** A per-entry list of stack entry `j` that has no slot counterpart (the chapter exclusion). */
export function setEntryExcluded(state: PlannerState, i: number, j: number, excluded: boolean, withMode: boolean): PlannerState {
  if (!state.project) return state;
  return editProject(state, (project) => {
    const board = activeBoard(project);
    return replaceBoard(project, withMode ? withEntryResearch(board, i, j, excluded) : withEntryExcluded(board, i, j, excluded));
  });
}

/** Project-level lists a card adds to (a location typed on a card, an act added to the zones). */
export function addActZone(state: PlannerState, name: string): PlannerState {
  if (!state.project) return state;
  const board = activeBoard(state.project);
  if (board.actZones.includes(name)) return state;
  return editProject(state, (project) => replaceBoard(project, { ...activeBoard(project), actZones: [...board.actZones, name] }));
}

/** "Note" on a card: a new yellow sticky note pinned to the card (position 0 the slot's card). */
export function addPinnedNote(state: PlannerState, i: number, p: number, id: string, now: number): PlannerState {
  if (!state.project) return state;
  const note: StickyNote = { id, text: '', color: 'yellow', category: null, chars: [], done: false, createdAt: now, slotIndex: i, ...(p > 0 ? { stackPos: p - 1 } : {}) };
  return editProject(state, (project) => {
    const board = activeBoard(project);
    return replaceBoard(project, { ...board, stickyNotes: [...(board.stickyNotes ?? []), note] });
  });
}

/** A character tagged on a scene for the first time joins the project's cast through the scene itself. */

// ---- go to slot ----

export const openGoTo = (state: PlannerState): PlannerState => setView(state, { goToOpen: true });
export const closeGoTo = (state: PlannerState): PlannerState => setView(state, { goToOpen: false });

/** "Go to slot" typed by the writer: a card number as shown ("03b") or a slot number; null when none matches. */
export function slotOfNumber(numbers: readonly string[], typed: string): number | null {
  const t = typed.trim().toLowerCase();
  if (t === '') return null;
  const shown = numbers.findIndex((n) => n.toLowerCase() === t || n.toLowerCase() === t.padStart(2, '0'));
  if (shown >= 0) return shown;
  const n = /^\d+$/.test(t) ? Number(t) - 1 : -1;
  return n >= 0 && n < numbers.length ? n : null;
}

export function cycleStatus(state: PlannerState, i: number): PlannerState {
  if (!state.project) return state;
  const board = activeBoard(state.project);
  if (i < 0 || i >= board.slotIds.length) return state;
  return editProject(state, (p) => replaceBoard(p, withSlotValues(board, i, { statuses: nextStatus(board.statuses[i] ?? null) })), { undo: 'none' });
}

/** A starter card: into the active track, else the first empty slot, else a new one. */
export function placeCardCommand(state: PlannerState, card: CardId): PlannerState {
  if (!state.project) return state;
  const label = activeLabel(state, activeBoard(state.project));
  let inserted: readonly StructuralEdit[] = [];
  return edit(
    state,
    (project, board) => {
      const placed = placeCard(project, board.id, card, label);
      inserted = placed.edits;
      return placed.project;
    },
    'board',
    () => inserted,
  );
}

/** The group of slot `i` becomes the active track (the orphan lane and the unlabelled group do not). */
export function activateTrackOf(state: PlannerState, i: number): PlannerState {
  if (!state.project) return state;
  const board = activeBoard(state.project);
  const g = groupOf(trackGroups(board), i);
  if (!g || g.title === null) return state;
  return setActiveTrack(state, keyOfLabel(board, g.labelSlot));
}

// ---- boards ----

function boardSwitched(state: PlannerState): PlannerState {
  return setView(state, { activeTrack: null, hovered: null, collapsed: [], expanded: [], movingSlot: null });
}

export function newBoardCommand(state: PlannerState): PlannerState {
  const next = editProject(state, (p) => addBoard(p), { undo: 'none' });
  return next === state ? state : settleBoard(boardSwitched({ ...next, selected: null }));
}

export const renameBoardCommand = (state: PlannerState, id: string, name: string): PlannerState => editProject(state, (p) => renameBoard(p, id, name), { undo: 'none' });

export function deleteBoardCommand(state: PlannerState, id: string): PlannerState {
  const wasActive = state.project?.activeId === id;
  const next = editProject(state, (p) => deleteBoard(p, id), { undo: 'none' });
  return next === state || !wasActive ? next : settleBoard(boardSwitched({ ...next, selected: null }));
}

export const reorderBoardsCommand = (state: PlannerState, from: number, to: number): PlannerState => editProject(state, (p) => reorderBoards(p, from, to), { undo: 'none' });

/** Brings the card of slot `i` into view; `focus` also puts the keyboard on it. */
export function revealSlot(state: PlannerState, slot: number, focus: boolean): PlannerState {
  return setView(state, { reveal: { slot, focus, seq: (boardView(state).reveal?.seq ?? 0) + 1 } });
}

/** The row has brought the card into view: the request is done. */
export const revealDone = (state: PlannerState, seq: number): PlannerState => (boardView(state).reveal?.seq === seq ? setView(state, { reveal: null }) : state);

/** Go to slot: shows a scene for another part of the planner, switching boards first when needed. */
export function goToSlot(state: PlannerState, boardId: string, slot: number): PlannerState {
  const there = state.project?.activeId === boardId ? state : switchBoard(state, boardId);
  if (there.project?.activeId !== boardId) return state;
  return revealSlot(there, slot, false);
}

export function switchBoard(state: PlannerState, id: string): PlannerState {
  const next = activateBoard(state, id);
  return next === state ? state : settleBoard(boardSwitched(next));
}

// ---- moving a scene to another board ----

/** Opens "Move card to board" for the card in slot `i`; only when there is another board to move to. */
export function openMoveToBoard(state: PlannerState, i: number): PlannerState {
  const project = state.project;
  if (!project || project.planners.length < 2) return state;
  const board = activeBoard(project);
  if (i < 0 || i >= board.slotIds.length || board.slotIds[i] == null) return state;
  return setView(state, { movingSlot: i });
}

export const closeMoveToBoard = (state: PlannerState): PlannerState => setView(state, { movingSlot: null });

/**
 * Moves the dialog's scene to board `targetId` (one undo step: both boards and
 * the re-created story records come back together) and closes the dialog.
 */
export function moveToBoardCommand(state: PlannerState, targetId: string): PlannerState {
  const i = boardView(state).movingSlot;
  if (i === null || !state.project) return state;
  const next = edit(state, (project, board) => moveSlotToBoard(project, board.id, i, targetId), 'project');
  return setView(next, { movingSlot: null, expanded: boardView(next).expanded.filter((s) => s !== i) });
}

// ---- drag and drop ----

/**
 * A drop on the board: one undo step, the project marked unsaved, the views'
 * slot references (expanded stacks, ticked scenes) moved with every step of it,
 * and the dropped scene selected where it landed. A drop that changes nothing
 * records nothing.
 */
export function dropCommand(state: PlannerState, source: DragSource, target: DropTarget): PlannerState {
  if (!state.project) return state;
  const id = activeBoard(state.project).id;
  const view = boardView(state);
  let result: DropResult | null = null;
  const ctx = { markerColour: view.markerColour, newMarkerId: () => newId('marker') };
  const next = editProject(state, (project) => (result = drop(project, id, source, target, ctx)).project);
  const done = result as DropResult | null;
  if (next === state || done === null) return state;
  const remapped = done.remaps.reduce((slots, remap) => slots.map((s) => remap.slot(s)).filter((s): s is number => s !== null), [...view.expanded]);
  let out = setView(viewsFollowRemaps(next, id, done.remaps), { expanded: remapped, markerEditing: done.newMarker ?? view.markerEditing });
  if (done.landing !== null) out = { ...out, selected: done.landing };
  // A scene dragged out of the stack panel leaves the panel's slot changed under it: the panel closes.
  if (view.stackPanel !== null) out = closeStackPanel(out);
  return settleBoard(done.collapseLane ? collapseLane(out) : out);
}

// ---- story markers ----

function editMarkers(state: PlannerState, change: (markers: readonly StoryMarker[], board: Board) => StoryMarker[] | null): PlannerState {
  if (!state.project) return state;
  return editProject(state, (project) => {
    const board = activeBoard(project);
    const markers = change(board.storyMarkers, board);
    return markers === null ? project : replaceBoard(project, { ...board, storyMarkers: markers });
  });
}

/** The "Marker" tile clicked: a new marker at the end of the board, open for editing. */
export function addMarkerAtEnd(state: PlannerState): PlannerState {
  const id = newId('marker');
  const view = boardView(state);
  const next = editMarkers(state, (markers, board) => [...markers, { id, label: 'Day 1', color: view.markerColour, position: board.slotIds.length }]);
  return next === state ? state : setView(next, { markerEditing: id });
}

/** A marker's label, as typed (blank is allowed: the strip shows "·"). */
export function setMarkerLabel(state: PlannerState, id: string, label: string): PlannerState {
  const next = editMarkers(state, (markers) => {
    const at = markers.findIndex((m) => m.id === id);
    if (at < 0 || markers[at]?.label === label) return null;
    return markers.map((m) => (m.id === id ? { ...m, label } : m));
  });
  return setView(next, { markerEditing: null });
}

export const removeMarker = (state: PlannerState, id: string): PlannerState =>
  editMarkers(state, (markers) => (markers.some((m) => m.id === id) ? markers.filter((m) => m.id !== id) : null));

export const editMarker = (state: PlannerState, id: string | null): PlannerState => setView(state, { markerEditing: id });
