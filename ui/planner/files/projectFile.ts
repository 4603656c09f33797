// The project as the engine's codec takes and gives it (bridge commands
// project_read and project_write). The codec owns the file's rules; this module
// only maps its normalised shape onto the in-memory project and back, and adds
// what lives in the working copy: scene versions and arc snapshots.
import { invoke } from '../../frame/host';
import { newBoard, padToShown } from '../model/board';
import { completeChapterColours, replaceOldCharacterColours } from '../model/labels';
import { emptyRecords } from '../model/project';
import type { Board, Project, ProjectRecords } from '../model/types';
import type { AppDataFiles } from '../store/appData';
import { CUSTOM_TEMPLATES_KEY, files, POSITION_VERSIONS_PREFIX, SNAPSHOTS_KEY } from '../store/keys';
import { readJson, type KeyValueStore } from '../store/kv';
import { boardsOf } from '../store/load';

type Json = Record<string, unknown>;
const isObject = (v: unknown): v is Json => typeof v === 'object' && v !== null && !Array.isArray(v);

/** Position-keyed scene versions: "vl:snap:" + slot + ":" + stack, each a number or "x". */
const BEAT_SNAPSHOT_KEY = /^vl:snap:(?:\d+|x):(?:\d+|x)$/;
export const BEAT_SNAPSHOT_PREFIX = POSITION_VERSIONS_PREFIX;

export function isBeatSnapshotKey(key: string): boolean {
  return BEAT_SNAPSHOT_KEY.test(key);
}

/** Only allowed keys with list values: a file can set no other key of the store. */
export function allowedBeatSnapshots(value: unknown): Record<string, unknown[]> {
  const kept: Record<string, unknown[]> = {};
  if (!isObject(value)) return kept;
  for (const [key, versions] of Object.entries(value)) if (isBeatSnapshotKey(key) && Array.isArray(versions)) kept[key] = versions;
  return kept;
}

/** Records the file carries as they are (the cast and pill order restart from their defaults). */
const FILE_RECORDS = [
  'charProfiles',
  'charNotes',
  'locationProfiles',
  'charColors',
  'storyQuestions',
  'plantPayoffs',
  'cmmState',
  'charRelTree',
  'charPhotos',
  'knowledgeItems',
  'charBios',
  'charFacts',
  'charBackstory',
  'extraChars',
  'extraLocations',
  'storyDateZones',
  'chapterActMap',
  'customTemplates',
] as const satisfies readonly (keyof ProjectRecords)[];

/** A file's project built in memory, with what it sets beside the project. */
export interface OpenedProject {
  project: Project;
  beatSnapshots: Record<string, unknown[]>;
  /** The file's arc snapshots: entries and the data that goes to their files. */
  snapshots: unknown[] | null;
  customTemplates: unknown[] | null;
  collaborator: unknown;
  baseSnapshot: unknown;
}

/** The active board ready for editing: padded as shown, its chapter colours complete. */
export function prepareActiveBoard(board: Board): Board {
  const shown = padToShown(board);
  const colours = completeChapterColours(shown.chapterOrder, shown.slotChapterTags, shown.chapterColorMap);
  return colours === shown.chapterColorMap ? shown : { ...shown, chapterColorMap: colours };
}

/** A project built from its boards: the first gives the project id, the active one is prepared. */
export function assembleProject(planners: Board[], activeId: string | null, records: ProjectRecords = emptyRecords()): Project {
  const boards = planners.length > 0 ? planners : [newBoard()];
  const active = boards.some((b) => b.id === activeId) ? (activeId as string) : (boards[0] as Board).id;
  return {
    planners: boards.map((b) => (b.id === active ? prepareActiveBoard(b) : b)),
    activeId: active,
    projectId: (boards[0] as Board).id,
    records,
  };
}

/**
 * The codec's normalised project as an in-memory project. Pure: nothing is
 * written, so a failure here changes nothing.
 */
export function projectFromFile(file: unknown): OpenedProject {
  if (!isObject(file)) throw new Error('The project file reader returned no project.');
  const found = boardsOf(file);
  const records = emptyRecords();
  const target = records as unknown as Json;
  for (const key of FILE_RECORDS) {
    const value = file[key];
    const fallback = target[key];
    if (Array.isArray(fallback) ? Array.isArray(value) : isObject(value)) target[key] = value;
  }
  records.charColors = replaceOldCharacterColours(records.charColors);
  const trackOrder = file['trackOrder'];
  if (Array.isArray(trackOrder)) records.trackOrder = trackOrder.filter((t): t is string => typeof t === 'string');
  const project = found ? assembleProject(found.planners, found.activeId, records) : assembleProject([newBoard()], null, records);
  return {
    project,
    beatSnapshots: allowedBeatSnapshots(file['beatSnapshots']),
    snapshots: Array.isArray(file['snapshots']) ? file['snapshots'] : null,
    customTemplates: Array.isArray(file['customTemplates']) ? file['customTemplates'] : null,
    collaborator: file['collaborator'] ?? null,
    baseSnapshot: file['baseSnapshot'] ?? null,
  };
}

/** The scene versions of the store that a file may carry. */
export function storedBeatSnapshots(store: KeyValueStore): Record<string, unknown[]> {
  const kept: Record<string, unknown[]> = {};
  for (const key of store.keys()) {
    if (!isBeatSnapshotKey(key)) continue;
    const value = readJson(store, key);
    if (Array.isArray(value)) kept[key] = value;
  }
  return kept;
}

const SNAPSHOT_DATA = ['plannersData', 'storyQuestionsData', 'charProfilesData', 'charNotesData', 'locProfilesData', 'sceneTexts'] as const;

/**
 * This project's arc snapshots, each merged with its data. Snapshots of other
 * projects in the same store never go into the file.
 */
export async function projectSnapshots(store: KeyValueStore, appData: AppDataFiles, projectId: string): Promise<Json[]> {
  const list = readJson(store, SNAPSHOTS_KEY);
  if (!Array.isArray(list)) return [];
  const mine = list.filter((entry): entry is Json => isObject(entry) && entry['namespace'] === projectId);
  return Promise.all(
    mine.map(async (entry) => {
      if (typeof entry['plannersData'] === 'string') return entry;
      const name = typeof entry['id'] === 'string' ? files.snapshot(entry['id']) : null;
      const data = name ? await appData.read(name) : undefined;
      const merged: Json = { ...entry };
      for (const key of SNAPSHOT_DATA) if (isObject(data) && data[key] !== undefined) merged[key] = data[key];
      return merged;
    }),
  );
}

/** The project in the shape project_write takes. */
export async function projectForFile(project: Project, store: KeyValueStore, appData: AppDataFiles): Promise<Json> {
  const { records } = project;
  const out: Json = { planners: project.planners, activeId: project.activeId };
  for (const key of FILE_RECORDS) out[key] = records[key];
  const templates = readJson(store, CUSTOM_TEMPLATES_KEY);
  if (Array.isArray(templates)) out['customTemplates'] = templates;
  out['beatSnapshots'] = storedBeatSnapshots(store);
  out['snapshots'] = await projectSnapshots(store, appData, project.projectId);
  out['trackOrder'] = records.trackOrder;
  return out;
}

/**
 * Writes what an opened file sets beside the project: scene versions and
 * templates. Its arc snapshots are stored by the snapshot list's own rules.
 */
export async function storeOpenedSideRecords(opened: OpenedProject, store: KeyValueStore): Promise<void> {
  for (const key of store.keys()) if (key.startsWith(BEAT_SNAPSHOT_PREFIX)) store.remove(key);
  for (const [key, versions] of Object.entries(opened.beatSnapshots)) store.set(key, JSON.stringify(versions));
  if (opened.customTemplates) store.set(CUSTOM_TEMPLATES_KEY, JSON.stringify(opened.customTemplates));
}

/** Reads and checks a file through the engine's codec; rejects with the message the writer sees. */
export function readProjectFile(path: string): Promise<unknown> {
  return invoke<unknown>('project_read', { path });
}

/** Writes the file atomically through the engine's codec. */
export function writeProjectFile(path: string, project: Json): Promise<{ savedAt: string }> {
  return invoke<{ savedAt: string }>('project_write', { path, project });
}
