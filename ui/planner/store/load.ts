// Loading the working copy when the planner screen opens.
import { normaliseBoard, padToShown } from '../model/board';
import { completeChapterColours } from '../model/labels';
import { emptyRecords } from '../model/project';
import type { Board, Project, ProjectRecords } from '../model/types';
import type { AppDataFiles } from './appData';
import { cleanLegacyHistory, cleanOrphans, cleanPhotoKeys } from './cleanup';
import {
  boardKeys,
  CHAPTER_VIEW_KEY,
  charPhotosKey,
  CUSTOM_TEMPLATES_KEY,
  FAV_ORDER_KEY,
  files,
  LEGACY_BOARD_KEY,
  PROJECT_CLOSED_KEY,
  PROJECT_KEYS,
  PROJECT_LIST_FILE,
  PROJECT_LIST_KEY,
  SNAPSHOTS_KEY,
} from './keys';
import { isObject, readJson, type KeyValueStore } from './kv';
import type { PhotoCache } from './photoCache';

export interface WorkingCopyPorts {
  store: KeyValueStore;
  files: AppDataFiles;
  photos: PhotoCache;
}

export interface LoadedWorkingCopy {
  project: Project;
  favOrder: number[];
  chapterView: boolean;
  /** Legacy photo keys read now and removed once their files have been read. */
  legacyPhotoKeys: string[];
}


/** The boards of a stored project list, or null when it holds none. */
export function boardsOf(value: unknown): { planners: Board[]; activeId: string } | null {
  if (!isObject(value) || !Array.isArray(value['planners']) || value['planners'].length === 0) return null;
  const planners: Board[] = [];
  const seen = new Set<string>();
  const renamed = new Map<unknown, string>();
  for (const stored of value['planners']) {
    let board = normaliseBoard(stored);
    // Two boards with one id would share their files; the second gets its own.
    if (seen.has(board.id)) board = { ...board, id: normaliseBoard({}).id };
    const storedId = isObject(stored) ? stored['id'] : undefined;
    if (storedId !== board.id) renamed.set(storedId, board.id);
    seen.add(board.id);
    planners.push(board);
  }
  const active = value['activeId'];
  const activeId = planners.some((b) => b.id === active) ? (active as string) : renamed.get(active) ?? (planners[0] as Board).id;
  return { planners, activeId };
}

function legacyBoards(store: KeyValueStore): { planners: Board[]; activeId: string } | null {
  const ids = readJson(store, LEGACY_BOARD_KEY);
  if (!Array.isArray(ids)) return null;
  const board = normaliseBoard({ name: 'Board', slotIds: ids });
  return { planners: [board], activeId: board.id };
}

/** Reads the per-project records; missing or unreadable values give their defaults. */
export function readProjectRecords(store: KeyValueStore, projectId: string): ProjectRecords {
  const records = emptyRecords();
  const target = records as unknown as Record<string, unknown>;
  for (const { prefix, record } of PROJECT_KEYS) {
    const value = readJson(store, prefix + projectId);
    const fallback = target[record];
    if (Array.isArray(fallback) ? Array.isArray(value) : isObject(value)) target[record] = value;
  }
  const templates = readJson(store, CUSTOM_TEMPLATES_KEY);
  if (Array.isArray(templates)) records.customTemplates = templates;
  const snapshots = readJson(store, SNAPSHOTS_KEY);
  if (Array.isArray(snapshots)) records.snapshots = snapshots.filter((e) => isObject(e) && e['namespace'] === projectId);
  return records;
}

/** Step 6: the active board ready for editing, with its photos from the cache or the store. */
function prepareActive(board: Board, ports: WorkingCopyPorts, legacyKeys: string[]): Board {
  let next = padToShown(board);
  const chapterColorMap = completeChapterColours(next.chapterOrder, next.slotChapterTags, next.chapterColorMap);
  if (chapterColorMap !== next.chapterColorMap) next = { ...next, chapterColorMap };
  const cachedSlot = ports.photos.slot.get(board.id);
  const cachedStack = ports.photos.stack.get(board.id);
  const storedSlot = cachedSlot ?? readJson(ports.store, boardKeys.slotPhotos(board.id));
  const storedStack = cachedStack ?? readJson(ports.store, boardKeys.stackPhotos(board.id));
  if (cachedSlot === undefined && storedSlot !== undefined) legacyKeys.push(boardKeys.slotPhotos(board.id));
  if (cachedStack === undefined && storedStack !== undefined) legacyKeys.push(boardKeys.stackPhotos(board.id));
  if (Array.isArray(storedSlot) || Array.isArray(storedStack)) {
    next = fillFromFiles(next, { slotPhotos: storedSlot, stackPhotos: storedStack });
  }
  return next;
}

export type BoardFileData = Partial<Record<'notes' | 'stackNotes' | 'slotPhotos' | 'stackPhotos', unknown>>;

/**
 * The board with what its files hold, in the positions still empty in memory:
 * a file that arrives late never overwrites what was typed meanwhile, and one
 * that does not hold a list changes nothing.
 */
export function fillFromFiles(board: Board, data: BoardFileData): Board {
  const filled = normaliseBoard({ ...board, ...Object.fromEntries(Object.entries(data).filter(([, v]) => Array.isArray(v))) }, board.slotIds.length);
  let next: Board | null = null;
  for (const key of ['notes', 'stackNotes', 'slotPhotos', 'stackPhotos'] as const) {
    if (!Array.isArray(data[key])) continue;
    const current = board[key] as unknown[] | null;
    const incoming = filled[key] as unknown[] | null;
    if (!incoming) continue;
    let changed = false;
    const merged = incoming.map((value, i) => {
      const mine = current?.[i];
      if (mine !== null && mine !== undefined) return mine;
      if (value !== null) changed = true;
      return value;
    });
    if (changed) {
      next ??= { ...board };
      (next as unknown as Record<string, unknown>)[key] = merged;
    }
  }
  return next ?? board;
}

/**
 * Steps 1 to 6 of opening the planner on the working copy: the project list
 * (store, else its file, else the legacy single board, else a new board), the
 * clean-ups once that project is known, its records and the active board.
 * Null when the last project was closed.
 */
export async function loadWorkingCopy(ports: WorkingCopyPorts): Promise<LoadedWorkingCopy | null> {
  const { store } = ports;
  if (store.get(PROJECT_CLOSED_KEY) === '1') return null;

  // The file is written with every store write; when the store lost its copy
  // (a full store drops the stale value) the file is the newest one.
  const found =
    boardsOf(readJson(store, PROJECT_LIST_KEY)) ??
    boardsOf(await ports.files.read(PROJECT_LIST_FILE)) ??
    legacyBoards(store) ?? { planners: [normaliseBoard({ slotIds: [null, null, null], chapterTitles: ['Track 1', null, null] })], activeId: '' };
  const planners = found.planners;
  const activeId = planners.some((b) => b.id === found.activeId) ? found.activeId : (planners[0] as Board).id;
  const projectId = (planners[0] as Board).id;
  const boardIds = planners.map((b) => b.id);

  // Only now that the project is known: nothing of it can be taken for an orphan.
  cleanOrphans(store, projectId, boardIds);
  cleanPhotoKeys(store, boardIds);
  cleanLegacyHistory(store, boardIds);

  const favValue = readJson(store, FAV_ORDER_KEY);
  const favOrder = Array.isArray(favValue) ? favValue.filter((id): id is number => typeof id === 'number') : [];
  const chapterView = store.get(CHAPTER_VIEW_KEY) === '1';
  const records = readProjectRecords(store, projectId);
  const trackOrder = readJson(store, boardKeys.trackOrder(activeId));
  if (Array.isArray(trackOrder)) records.trackOrder = trackOrder.filter((t): t is string => typeof t === 'string');

  const legacyPhotoKeys: string[] = [];
  const portraits = ports.photos.portraits.get(projectId) ?? readJson(store, charPhotosKey(projectId));
  if (!ports.photos.portraits.has(projectId) && portraits !== undefined) legacyPhotoKeys.push(charPhotosKey(projectId));
  if (isObject(portraits)) records.charPhotos = portraits as Record<string, string>;

  const withActive = planners.map((b) => (b.id === activeId ? prepareActive(b, ports, legacyPhotoKeys) : b));
  return { project: { planners: withActive, activeId, projectId, records }, favOrder, chapterView, legacyPhotoKeys };
}

export interface ProjectFileData {
  boards: Map<string, BoardFileData & { trackOrder?: unknown }>;
  charPhotos?: unknown;
  locationProfiles?: unknown;
}

/** Step 8: what the app-data files hold for every board and the project. */
export async function readProjectFiles(ports: WorkingCopyPorts, project: Project): Promise<ProjectFileData> {
  const boards = new Map<string, BoardFileData & { trackOrder?: unknown }>();
  const read = (name: string | null): Promise<unknown> => (name ? ports.files.read(name) : Promise.resolve(undefined));
  await Promise.all(
    project.planners.map(async (b) => {
      const [notes, stackNotes, slotPhotos, stackPhotos, trackOrder] = await Promise.all([
        read(files.board('notes', b.id)),
        read(files.board('stackNotes', b.id)),
        ports.photos.slot.has(b.id) ? undefined : read(files.board('slotPhotos', b.id)),
        ports.photos.stack.has(b.id) ? undefined : read(files.board('stackPhotos', b.id)),
        read(files.board('trackOrder', b.id)),
      ]);
      boards.set(b.id, { notes, stackNotes, slotPhotos, stackPhotos, trackOrder });
    }),
  );
  const [charPhotos, locationProfiles] = await Promise.all([
    ports.photos.portraits.has(project.projectId) ? undefined : read(files.charPhotos(project.projectId)),
    read(files.locProfiles(project.projectId)),
  ]);
  return { boards, charPhotos, locationProfiles };
}

/** The project completed with its files (a pure step, applied to whatever the project is by then). */
export function applyProjectFiles(project: Project, data: ProjectFileData, storeHadLocations: boolean): Project {
  let changed = false;
  const planners = project.planners.map((b) => {
    const fileData = data.boards.get(b.id);
    if (!fileData) return b;
    const next = fillFromFiles(b, fileData);
    if (next !== b) changed = true;
    return next;
  });
  let records = project.records;
  const active = data.boards.get(project.activeId);
  if (Array.isArray(active?.trackOrder)) {
    records = { ...records, trackOrder: active.trackOrder.filter((t): t is string => typeof t === 'string') };
  }
  if (isObject(data.charPhotos) && Object.keys(records.charPhotos).length === 0) {
    records = { ...records, charPhotos: data.charPhotos as Record<string, string> };
  }
  if (!storeHadLocations && isObject(data.locationProfiles) && Object.keys(records.locationProfiles).length === 0) {
    records = { ...records, locationProfiles: data.locationProfiles };
  }
  if (!changed && records === project.records) return project;
  return { ...project, planners: changed ? planners : project.planners, records };
}
