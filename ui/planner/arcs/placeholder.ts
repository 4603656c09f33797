// The placeholder step: a new scene in the board's "Orphan Scenes" track that an
// arc element (or a character, location or matrix entry) is then linked to.
// Every insertion goes through applyEdit, so every slot reference of the
// project follows it.
import { BUILT_IN } from '../model/cards';
import { remapFor, type StructuralEdit } from '../model/edits';
import { applyEdit, replaceBoard } from '../model/project';
import { PROJECT_REFERENCES, belongsToBoard, remapRecords } from '../model/references';
import type { Board, Project } from '../model/types';
import { isHtml } from '../model/words';
import { boardById, withSlotValues } from '../board/operations';
import { ORPHAN_TRACK, trackGroups } from '../board/tracks';

export interface PlaceholderInput {
  title: string;
  premise: string;
  characters: readonly string[] | null;
  /** Ends the scene text; callers without one get "[CMM — <link type>]". */
  noteTag?: string;
  color?: string;
  /** The matrix's link type, for the default tag and colour. */
  linkType?: string;
  date?: string;
}

const LINK_COLORS: Record<string, string> = { clash: '#ef4444', complement: '#22c55e', mirror: '#8b5cf6', trigger: '#f59e0b' };
const DEFAULT_COLOR = '#6366f1';
const BEAT_LIMIT = 200;

const escapeHtml = (text: string): string => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

/**
 * The scene text. Plain text that the scene text classifier would take for
 * markup ("</", a leading "<") is stored as escaped paragraphs instead, so the
 * writer's words show as typed and never become tags.
 */
export function placeholderText(premise: string, tag: string): string {
  const text = `${premise}\n\n${tag}`;
  if (!isHtml(text)) return text;
  return text.split('\n').map((line) => (line === '' ? '<p><br></p>' : `<p>${escapeHtml(line)}</p>`)).join('');
}

export function beatLine(premise: string): string {
  return premise.replace(/[\r\n]+/g, ' ').trim().slice(0, BEAT_LIMIT);
}

/** Whether anything of the project (an arc on this board, a pinned note, a chapter order) still names slot `s`. */
export function slotReferenced(project: Project, board: Board, s: number): boolean {
  const clear = remapFor({ kind: 'clear', at: s });
  for (const [key, refs] of Object.entries(PROJECT_REFERENCES) as [keyof typeof PROJECT_REFERENCES, (typeof PROJECT_REFERENCES)[keyof typeof PROJECT_REFERENCES]][]) {
    const list = project.records[key];
    if (remapRecords(list, refs, clear, (r) => belongsToBoard(r, board.id)) !== list) return true;
  }
  if ((board.stickyNotes ?? []).some((n) => n.slotIndex === s)) return true;
  return Object.values(board.chapterSlotOrder).some((slots) => slots.includes(s));
}

interface Place {
  project: Project;
  slot: number;
  /** The structural edit that made room: the slot inserted, or the free slot cleared. */
  edits: StructuralEdit[];
}

function insertAt(project: Project, boardId: string, at: number, label: string | null): Place {
  let next = applyEdit(project, boardId, { kind: 'insert', at }).project;
  if (label !== null) next = replaceBoard(next, withSlotValues(boardById(next, boardId) as Board, at, { chapterTitles: label }));
  return { project: next, slot: at, edits: [{ kind: 'insert', at }] };
}

/** Where the new scene goes, the board already grown by the slot when one was inserted. */
function placeFor(project: Project, board: Board): Place {
  const labels = board.chapterTitles ?? [];
  const lane = trackGroups(board).find((g) => g.title === ORPHAN_TRACK);
  if (!lane) {
    // A lane at slot 0 would swallow the unlabelled scenes before the first
    // track; it goes there only when slot 0 already starts a track.
    const first = labels.length > 0 && labels[0] != null;
    return insertAt(project, board.id, first ? 0 : board.slotIds.length, ORPHAN_TRACK);
  }
  const free = lane.slots.find((s) => board.slotIds[s] == null && !slotReferenced(project, board, s));
  if (free !== undefined) {
    // A reused slot starts from nothing: whatever an earlier scene left in it goes.
    const cleared = applyEdit(project, board.id, { kind: 'clear', at: free }).project;
    const b = boardById(cleared, board.id) as Board;
    return { project: replaceBoard(cleared, withSlotValues(b, free, { slotCharMotivations: null, slotSwt: null })), slot: free, edits: [{ kind: 'clear', at: free }] };
  }
  return insertAt(project, board.id, (lane.slots[lane.slots.length - 1] as number) + 1, null);
}

/** Adds the placeholder scene to board `boardId`; the caller links the returned slot. */
export function createPlaceholderScene(project: Project, boardId: string, input: PlaceholderInput): Place | null {
  const board = boardById(project, boardId);
  if (!board) return null;
  const placed = placeFor(project, board);
  const tag = input.noteTag ?? `[CMM — ${input.linkType || 'scene'}]`;
  const color = input.color ?? (input.linkType ? LINK_COLORS[input.linkType] : undefined) ?? DEFAULT_COLOR;
  const target = boardById(placed.project, boardId) as Board;
  const filled = withSlotValues(target, placed.slot, {
    slotIds: BUILT_IN.blank,
    titles: input.title,
    notes: placeholderText(input.premise, tag),
    sceneChars: input.characters ? [...input.characters] : null,
    statuses: 'draft',
    beatDescs: beatLine(input.premise),
    sceneColors: color,
    ...(input.date ? { slotDateValues: input.date } : {}),
  });
  return { project: replaceBoard(placed.project, filled), slot: placed.slot, edits: placed.edits };
}
