// Arc snapshots: the stored project list, four project records and every
// board's scene texts, captured under a name and put back on restore. The list
// lives in the store (every project's snapshots together, each entry naming its
// project); each snapshot's data lives in its own file.
import { normaliseBoard } from '../model/board';
import { newId, type Random } from '../model/ids';
import type { Board, Project, ProjectRecords } from '../model/types';
import { assembleProject } from '../files/projectFile';
import { boardsOf } from '../store/load';
import type { AppDataFiles } from '../store/appData';
import { files, PROJECT_LIST_KEY, SNAPSHOTS_KEY } from '../store/keys';
import { isObject, readJson, type KeyValueStore } from '../store/kv';
import { projectListText } from '../store/projectList';

export interface SnapshotEntry {
  id: string;
  name: string;
  createdAt: number;
  plannerNames: string[];
  totalScenes: number;
  namespace: string;
}

export interface SnapshotData {
  plannersData: string;
  storyQuestionsData: string;
  charProfilesData: string;
  charNotesData: string;
  locProfilesData: string;
  /**
   * Each board's scene and stack texts at capture, by board id. Older
   * snapshots lack it; their texts are matched to the restored scenes instead.
   */
  sceneTexts?: Record<string, SceneTexts>;
}

export interface SceneTexts {
  notes: Board['notes'];
  stackNotes: Board['stackNotes'];
}

/** The store keys a snapshot holds, with the value a missing key stands for. */
type StoredValueField = Exclude<keyof SnapshotData, 'sceneTexts'>;

const DATA_KEYS: readonly [StoredValueField, (projectId: string) => string, string][] = [
  ['plannersData', () => PROJECT_LIST_KEY, '{}'],
  ['storyQuestionsData', (id) => `fw-story-questions-v1-${id}`, '[]'],
  ['charProfilesData', (id) => `fw-char-profiles-v1-${id}`, '{}'],
  ['charNotesData', (id) => `fw-char-notes-v1-${id}`, '{}'],
  ['locProfilesData', (id) => `fw-loc-profiles-v1-${id}`, '{}'],
];

export interface SnapshotPorts {
  store: KeyValueStore;
  files: AppDataFiles;
}


function entryOf(value: Record<string, unknown>): SnapshotEntry | null {
  const { id, name, createdAt, plannerNames, totalScenes, namespace } = value;
  if (typeof id !== 'string' || id === '') return null;
  return {
    id,
    name: typeof name === 'string' ? name : '',
    createdAt: typeof createdAt === 'number' ? createdAt : 0,
    plannerNames: Array.isArray(plannerNames) ? plannerNames.filter((n): n is string => typeof n === 'string') : [],
    totalScenes: typeof totalScenes === 'number' ? totalScenes : 0,
    namespace: typeof namespace === 'string' ? namespace : '',
  };
}

/** The data an entry of an older list (or of a project file) carries itself, if any. */
export function inlineData(value: unknown): SnapshotData | null {
  if (!isObject(value) || typeof value['plannersData'] !== 'string') return null;
  const data = {} as SnapshotData;
  for (const [field, , fallback] of DATA_KEYS) {
    const text = value[field];
    data[field] = typeof text === 'string' ? text : fallback;
  }
  const texts = value['sceneTexts'];
  if (isObject(texts)) data.sceneTexts = texts as Record<string, SceneTexts>;
  return data;
}

function parseData(value: unknown): SnapshotData | null {
  return inlineData(value);
}

export function readSnapshotList(store: KeyValueStore): SnapshotEntry[] {
  const value = readJson(store, SNAPSHOTS_KEY);
  if (!Array.isArray(value)) return [];
  return value.filter(isObject).map(entryOf).filter((e): e is SnapshotEntry => e !== null);
}

/** The snapshots of one project: the panel never offers another project's arc. */
export function projectSnapshotList(store: KeyValueStore, projectId: string): SnapshotEntry[] {
  return readSnapshotList(store).filter((e) => e.namespace === projectId);
}

function storeList(store: KeyValueStore, list: readonly SnapshotEntry[]): void {
  store.set(SNAPSHOTS_KEY, JSON.stringify(list));
}

/**
 * Writes a data file and reads it back. The file service logs and swallows
 * failures, so reading is how we know the data is really there before an
 * entry that depends on it is listed.
 */
async function writeData(ports: SnapshotPorts, id: string, data: SnapshotData): Promise<boolean> {
  const name = files.snapshot(id);
  if (!name) return false;
  if (!(await ports.files.write(name, JSON.stringify(data)))) return false;
  return parseData(await ports.files.read(name)) !== null;
}

function sceneTextsOf(project: Project): Record<string, SceneTexts> {
  return Object.fromEntries(project.planners.map((b) => [b.id, { notes: b.notes, stackNotes: b.stackNotes }]));
}

/** Number of slots holding a card, over every board (stacks not counted). */
export function totalScenes(project: Project): number {
  return project.planners.reduce((sum, b) => sum + b.slotIds.filter((id) => id !== null).length, 0);
}

export type CaptureResult = { ok: true; entry: SnapshotEntry; list: SnapshotEntry[] } | { ok: false; message: string };

export const CAPTURE_FAILED = 'The snapshot could not be saved. Your arc is unchanged; please try again.';

/** Captures the current project's stored state under `name` (trimmed; empty names capture nothing). */
export async function captureSnapshot(
  ports: SnapshotPorts,
  project: Project,
  name: string,
  now: number = Date.now(),
  random: Random = Math.random,
): Promise<CaptureResult> {
  const trimmed = name.trim();
  if (trimmed === '') return { ok: false, message: 'Give the snapshot a name.' };
  const data = {} as SnapshotData;
  for (const [field, key, fallback] of DATA_KEYS) data[field] = ports.store.get(key(project.projectId)) ?? fallback;
  // A full store may have dropped the project list; the open project is the same data.
  if (ports.store.get(PROJECT_LIST_KEY) === null) data.plannersData = projectListText(project);
  data.sceneTexts = sceneTextsOf(project);
  const entry: SnapshotEntry = {
    id: newId('snapshot', now, random),
    name: trimmed,
    createdAt: now,
    plannerNames: project.planners.map((b) => b.name),
    totalScenes: totalScenes(project),
    namespace: project.projectId,
  };
  if (!(await writeData(ports, entry.id, data))) return { ok: false, message: CAPTURE_FAILED };
  // Read again: the list may have changed while the file was written.
  const list = [entry, ...readSnapshotList(ports.store)];
  storeList(ports.store, list);
  return { ok: true, entry, list };
}

export async function deleteSnapshot(ports: SnapshotPorts, id: string): Promise<SnapshotEntry[]> {
  const list = readSnapshotList(ports.store).filter((e) => e.id !== id);
  storeList(ports.store, list);
  const name = files.snapshot(id);
  if (name) await ports.files.remove(name);
  return list;
}

/** The snapshot's data: carried by its stored entry (older lists), else its file; null when neither has it. */
export async function readSnapshotData(ports: SnapshotPorts, id: string): Promise<SnapshotData | null> {
  const stored = readJson(ports.store, SNAPSHOTS_KEY);
  const raw = Array.isArray(stored) ? stored.find((e) => isObject(e) && e['id'] === id) : undefined;
  const inline = inlineData(raw);
  if (inline) return inline;
  const name = files.snapshot(id);
  return name ? parseData(await ports.files.read(name)) : null;
}

export const RESTORE_MISSING =
  'This snapshot’s saved data could not be found, so it cannot be restored. Your current arc has not been changed.';

export function restoreQuestion(entry: SnapshotEntry): string {
  return `Restore "${entry.name}"? Your current arc will be replaced. This cannot be undone.`;
}

const parse = (text: string): unknown => {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
};

/** Identifies a scene across a restore when the snapshot has no texts of its own: card, title and stack. */
const sceneKey = (b: Board, i: number): string => JSON.stringify([b.slotIds[i] ?? null, b.titles[i] ?? null, b.slotStacks[i] ?? null]);

/**
 * The restored board with its texts and photos: the snapshot's own texts when
 * it carries them; otherwise, and for photos always, those of the same scene
 * on the current board (same card, title and stack), never by position.
 */
function withSceneContent(board: Board, current: Board | undefined, texts: SceneTexts | undefined): Board {
  const n = board.slotIds.length;
  const byScene = new Map<string, number[]>();
  if (current) for (let i = 0; i < current.slotIds.length; i++) byScene.set(sceneKey(current, i), [...(byScene.get(sceneKey(current, i)) ?? []), i]);
  const source = board.slotIds.map((_, i) => byScene.get(sceneKey(board, i))?.shift() ?? null);
  const from = <T>(list: readonly T[] | null | undefined, i: number): T | null => {
    const at = source[i];
    return at === null || at === undefined || !list ? null : (list[at] ?? null);
  };
  const pick = <T>(own: readonly T[] | null | undefined, i: number, matched: readonly T[] | null | undefined): T | null =>
    own ? (own[i] ?? null) : from(matched, i);
  const restored = {
    ...board,
    notes: Array.from({ length: n }, (_, i) => pick(texts?.notes, i, current?.notes)),
    stackNotes: Array.from({ length: n }, (_, i) => pick(texts?.stackNotes ?? undefined, i, current?.stackNotes)),
    slotPhotos: Array.from({ length: n }, (_, i) => from(current?.slotPhotos, i)),
    stackPhotos: Array.from({ length: n }, (_, i) => from(current?.stackPhotos, i)),
  };
  return normaliseBoard(restored, n);
}

const RESTORED_RECORDS = [
  ['storyQuestionsData', 'storyQuestions'],
  ['charProfilesData', 'charProfiles'],
  ['charNotesData', 'charNotes'],
  ['locProfilesData', 'locationProfiles'],
] as const satisfies readonly [StoredValueField, keyof ProjectRecords][];

/**
 * The project a snapshot restores, built whole in memory from its data and
 * the open project (whose other records it keeps). Null when the data holds
 * no board: restoring that would empty the project.
 */
export function projectFromSnapshot(data: SnapshotData, current: Project): Project | null {
  const found = boardsOf(parse(data.plannersData));
  if (!found) return null;
  const records = { ...current.records } as unknown as Record<string, unknown>;
  for (const [field, record] of RESTORED_RECORDS) {
    const value = parse(data[field]);
    const fallback = records[record];
    if (Array.isArray(fallback) ? Array.isArray(value) : isObject(value)) records[record] = value;
  }
  const before = new Map(current.planners.map((b) => [b.id, b]));
  const planners = found.planners.map((b) => withSceneContent(b, before.get(b.id), data.sceneTexts?.[b.id]));
  return assembleProject(planners, found.activeId, records as unknown as ProjectRecords);
}

/**
 * Entries that carry their data (older lists, project files) get a data file
 * and are stored without it. An entry whose file could not be written keeps
 * its data, so nothing is lost. Returns the list as stored.
 */
export async function storeSnapshotList(ports: SnapshotPorts, value: unknown): Promise<SnapshotEntry[]> {
  if (!Array.isArray(value)) return readSnapshotList(ports.store);
  const stored: unknown[] = [];
  for (const item of value) {
    if (!isObject(item)) continue;
    const entry = entryOf(item);
    const data = inlineData(item);
    if (!entry) continue;
    if (data) {
      // An entry whose file could not be written keeps its data, so nothing is lost.
      stored.push((await writeData(ports, entry.id, data)) ? entry : { ...entry, ...data });
    } else if (await readSnapshotData(ports, entry.id)) {
      stored.push(entry);
    }
    // An entry with no data anywhere is not listed: it could restore nothing.
  }
  ports.store.set(SNAPSHOTS_KEY, JSON.stringify(stored));
  return readSnapshotList(ports.store);
}

/** Converts the stored list when any entry still carries its data inline. */
export async function convertInlineSnapshots(ports: SnapshotPorts): Promise<SnapshotEntry[]> {
  const value = readJson(ports.store, SNAPSHOTS_KEY);
  if (!Array.isArray(value) || !value.some((e) => inlineData(e) !== null)) return readSnapshotList(ports.store);
  return storeSnapshotList(ports, value);
}

/** Every entry merged with its data, as a project file carries them; entries without data are left out. */
export async function snapshotsWithData(ports: SnapshotPorts): Promise<(SnapshotEntry & SnapshotData)[]> {
  const out: (SnapshotEntry & SnapshotData)[] = [];
  for (const entry of readSnapshotList(ports.store)) {
    const data = await readSnapshotData(ports, entry.id);
    if (data) out.push({ ...entry, ...data });
  }
  return out;
}

const pad2 = (n: number): string => String(n).padStart(2, '0');
const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

/** "4 Mar 2025 · 14:05 ·12 scenes · 3 threads": the line under a snapshot's name. */
export function snapshotMeta(entry: SnapshotEntry): string {
  const d = new Date(entry.createdAt);
  const scenes = `${entry.totalScenes} ${entry.totalScenes === 1 ? 'scene' : 'scenes'}`;
  const threads = entry.plannerNames.length > 1 ? ` · ${entry.plannerNames.length} threads` : '';
  return `${d.getDate()} ${MONTHS[d.getMonth()]} ${d.getFullYear()} · ${pad2(d.getHours())}:${pad2(d.getMinutes())} · ${scenes}${threads}`;
}
