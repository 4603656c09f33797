// Project-wide operations: a structural edit of one board with every project
// record that points into it, moving a slot to another board, and the board list.
import { newBoard } from './board';
import { remapFor, type Remap, type StructuralEdit } from './edits';
import { newId, type Random } from './ids';
import { belongsToBoard, ENTRY_BOOKS, linkBoardOf, PROJECT_REFERENCES, remapRecords, SCENE_LINK_REFS } from './references';
import { editBoard, isValidEdit } from './structure';
import { SLOT_LISTS, STACK_LISTS, type ArcRecord, type Board, type Project, type ProjectRecords, type StickyNote } from './types';

export function emptyRecords(): ProjectRecords {
  return {
    charProfiles: {},
    charNotes: {},
    charBios: {},
    charFacts: {},
    charBackstory: {},
    charPhotos: {},
    charColors: {},
    extraChars: [],
    locationProfiles: {},
    extraLocations: [],
    storyQuestions: [],
    plantPayoffs: [],
    knowledgeItems: [],
    cmmState: { groups: [], links: [] },
    charRelTree: { relationships: [], charTitles: {}, nodePositions: {}, clusters: [] },
    storyDateZones: [],
    chapterActMap: {},
    customTemplates: [],
    snapshots: [],
    trackOrder: [],
    charOrder: { mode: 'alpha', zones: { main: [], secondary: [], extras: [] } },
    charPillOrder: [],
  };
}

export function newProject(board: Board = newBoard(), records: ProjectRecords = emptyRecords()): Project {
  return { planners: [board], activeId: board.id, projectId: board.id, records };
}

export function activeBoard(project: Project): Board {
  return project.planners.find((b) => b.id === project.activeId) ?? (project.planners[0] as Board);
}

export function replaceBoard(project: Project, board: Board): Project {
  const index = project.planners.findIndex((b) => b.id === board.id);
  if (index < 0 || project.planners[index] === board) return project;
  const planners = project.planners.slice();
  planners[index] = board;
  return { ...project, planners };
}

/** Project records with the references that belong to `boardId` moved by `remap`. */
export function remapProjectRecords(records: ProjectRecords, boardId: string, remap: Remap, applies: (record: ArcRecord) => boolean = (r) => belongsToBoard(r, boardId)): ProjectRecords {
  let next: ProjectRecords | null = null;
  for (const [key, refs] of Object.entries(PROJECT_REFERENCES) as [keyof typeof PROJECT_REFERENCES, (typeof PROJECT_REFERENCES)[keyof typeof PROJECT_REFERENCES]][]) {
    const list = records[key];
    const moved = remapRecords(list, refs, remap, applies);
    if (moved !== list) {
      next ??= { ...records };
      next[key] = moved;
    }
  }
  return next ?? records;
}

type NameMap = Record<string, unknown>;

/** One name's entry list moved; the same value when no entry changed. */
function remapEntryList(value: unknown, path: string | null, follows: (entry: object) => boolean, remap: Remap): unknown {
  const holder = path === null ? null : typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as NameMap) : null;
  const list = path === null ? value : holder?.[path];
  if (!Array.isArray(list)) return value;
  const entries = list.filter((e): e is object => typeof e === 'object' && e !== null);
  if (entries.length !== list.length) return value;
  const moved = remapRecords(entries, SCENE_LINK_REFS, remap, follows);
  if (moved === entries) return value;
  return path === null ? moved : { ...holder, [path]: moved };
}

/**
 * The scene links of character and location entries that point into board
 * `boardId`, moved by `remap` (the records are keyed by names: built without
 * a prototype, so any name is an ordinary key).
 */
export function remapEntryBooks(records: ProjectRecords, boardId: string, homeBoardId: string, remap: Remap): ProjectRecords {
  const follows = (entry: object): boolean => linkBoardOf(entry, homeBoardId) === boardId;
  let next: ProjectRecords | null = null;
  for (const { record, path } of ENTRY_BOOKS) {
    const book = records[record] as NameMap;
    let out: NameMap | null = null;
    for (const name of Object.keys(book)) {
      const value = book[name];
      const moved = remapEntryList(value, path, follows, remap);
      if (moved === value) continue;
      out ??= Object.assign(Object.create(null) as NameMap, book);
      out[name] = moved;
    }
    if (out) {
      next ??= { ...records };
      (next as unknown as Record<string, unknown>)[record] = out;
    }
  }
  return next ?? records;
}

export interface EditResult {
  project: Project;
  /** The selected slot after the edit (null when it went away). */
  selected: number | null;
}

/**
 * One structural edit of a board, applied to its lists and to every reference
 * into it; `remap` says where references go when the edit carries scenes
 * elsewhere (a merge, an entry taken out of its stack).
 */
export function applyEdit(project: Project, boardId: string, edit: StructuralEdit, selected: number | null = null, remap: Remap = remapFor(edit)): EditResult {
  const board = project.planners.find((b) => b.id === boardId);
  if (!board || !isValidEdit(board, edit)) return { project, selected };
  const records = remapEntryBooks(remapProjectRecords(project.records, boardId, remap), boardId, project.projectId, remap);
  const next = replaceBoard(project, editBoard(board, edit, remap));
  return {
    project: records === project.records ? next : { ...next, records },
    selected: selected === null ? null : remap.slot(selected),
  };
}

const ORPHAN_LANE = 'Orphan Scenes';

/** Where a slot moved in from another board lands: at the end of the "Orphan Scenes" lane. */
function orphanLaneEnd(board: Board): { at: number; label: boolean } {
  const labels = board.chapterTitles ?? [];
  const lane = labels.indexOf(ORPHAN_LANE);
  if (lane < 0) return { at: board.slotIds.length, label: true };
  const next = labels.findIndex((label, i) => i > lane && label != null);
  return { at: next < 0 ? board.slotIds.length : next, label: false };
}

/** Chapters and act zones are the source board's own: a moved scene leaves their tags behind. */
const LEFT_BEHIND: ReadonlySet<string> = new Set(['slotChapterTags', 'slotActTags', 'stackChapterTags', 'stackChapterExclude', 'stackActTags']);

type ArcKind = 'storyQuestions' | 'plantPayoffs';
const MOVED_ARC_KINDS: [ArcKind, 'storyQuestion' | 'plant'][] = [
  ['storyQuestions', 'storyQuestion'],
  ['plantPayoffs', 'plant'],
];

/**
 * Moves slot `index` of board `fromId` to board `toId`: its values (but its
 * chapter and act tags) land at the end of the target's "Orphan Scenes" lane, its pinned notes are copied, the
 * story questions and plants that pointed at it are re-created on the target
 * (the source keeps each arc whole unless the moved slot was all it named),
 * and the source slot is cleared.
 */
export function moveSlotToBoard(
  project: Project,
  fromId: string,
  index: number,
  toId: string,
  now: number = Date.now(),
  random: Random = Math.random,
): Project {
  const source = project.planners.find((b) => b.id === fromId);
  const target = project.planners.find((b) => b.id === toId);
  if (!source || !target || fromId === toId || !Number.isInteger(index) || index < 0 || index >= source.slotIds.length) {
    return project;
  }
  const { at, label } = orphanLaneEnd(target);
  // The target is not the board on screen: only records tied to it by name
  // follow the insert; records shown on every board point at the source's slots.
  const insert: StructuralEdit = { kind: 'insert', at };
  const remap = remapFor(insert);
  const tiedToTarget = (r: ArcRecord): boolean => Array.isArray(r['plannerIds']) && (r['plannerIds'] as unknown[]).includes(toId);
  const shifted = remapEntryBooks(remapProjectRecords(project.records, toId, remap, tiedToTarget), toId, project.projectId, remap);
  let next: Project = { ...replaceBoard(project, editBoard(target, insert, remap)), records: shifted };
  const inserted = next.planners.find((b) => b.id === toId) as Board;
  const landed: Record<string, unknown> = { ...inserted };
  for (const key of [...SLOT_LISTS, ...STACK_LISTS]) {
    const value = (source[key] as unknown[] | null)?.[index];
    if (key === 'chapterTitles' || LEFT_BEHIND.has(key)) continue;
    if (value === undefined || value === null) continue;
    const list = ((landed[key] as unknown[] | null) ?? Array.from({ length: inserted.slotIds.length }, () => null)).slice();
    list[at] = value;
    landed[key] = list;
  }
  if (label) {
    const labels = (inserted.chapterTitles ?? Array.from({ length: inserted.slotIds.length }, () => null)).slice();
    labels[at] = ORPHAN_LANE;
    landed['chapterTitles'] = labels;
  }
  const pinned = (source.stickyNotes ?? []).filter((note) => note.slotIndex === index);
  if (pinned.length > 0) {
    const copies: StickyNote[] = pinned.map((note) => ({ ...note, id: newId('stickyCopy', now, random), slotIndex: at }));
    landed['stickyNotes'] = [...(inserted.stickyNotes ?? []), ...copies];
  }
  next = replaceBoard(next, landed as unknown as Board);

  let records = next.records;
  for (const [kind, idKind] of MOVED_ARC_KINDS) {
    const refs = PROJECT_REFERENCES[kind];
    const keep: ArcRecord[] = [];
    const created: ArcRecord[] = [];
    for (const record of records[kind]) {
      if (!belongsToBoard(record, fromId) || !pointsAt(record, refs, index)) {
        keep.push(record);
        continue;
      }
      created.push(recreateOnTarget(record, refs, index, at, toId, newId(idKind, now, random)));
      // The arc stays whole on the source (the clear below drops only its
      // references to the moved slot); it goes only when that slot was all it named.
      if (!onlyPointsAt(record, refs, index)) keep.push(record);
    }
    if (created.length > 0) records = { ...records, [kind]: [...keep, ...created] };
  }
  next = records === next.records ? next : { ...next, records };
  return applyEdit(next, fromId, { kind: 'clear', at: index }).project;
}

type RecordRefs = (typeof PROJECT_REFERENCES)[keyof typeof PROJECT_REFERENCES];

function pointsAt(record: ArcRecord, refs: RecordRefs, index: number): boolean {
  return (
    refs.scenes.some((key) => record[key] === index) ||
    refs.sceneLists.some((key) => Array.isArray(record[key]) && (record[key] as unknown[]).includes(index))
  );
}

function onlyPointsAt(record: ArcRecord, refs: RecordRefs, index: number): boolean {
  const named = [...refs.scenes.map((key) => record[key]), ...refs.sceneLists.flatMap((key) => (Array.isArray(record[key]) ? (record[key] as unknown[]) : []))];
  return named.every((r) => r === index || r === null || r === undefined);
}

/** A copy that keeps only the references to the moved slot, pointing at its new place. */
function recreateOnTarget(record: ArcRecord, refs: RecordRefs, from: number, to: number, boardId: string, id: string): ArcRecord {
  const copy: Record<string, unknown> = { ...record, id, plannerIds: [boardId], stackIdx: null };
  for (const key of refs.scenes) copy[key] = record[key] === from ? to : null;
  for (const key of refs.sceneLists) {
    const list = record[key];
    copy[key] = Array.isArray(list) ? list.filter((r) => r === from).map(() => to) : [];
  }
  const notes = record[refs.keyedBy] as Record<string, unknown> | undefined;
  const note = notes?.[String(from)];
  if (note === undefined) delete copy[refs.keyedBy];
  else copy[refs.keyedBy] = { [String(to)]: note };
  return copy as ArcRecord;
}
