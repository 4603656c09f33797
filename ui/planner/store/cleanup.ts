// Removing what a project leaves in the store and the app-data folder.
import type { AppDataFiles } from './appData';
import { boardKeys, files, POSITION_VERSIONS_PREFIX, PROJECT_DATA_PREFIXES, PROTECTED_KEYS } from './keys';
import type { KeyValueStore } from './kv';

/** Removes every per-project and per-board key and the history files of a project. */
export async function deleteProjectData(store: KeyValueStore, appData: AppDataFiles, projectId: string, boardIds: readonly string[]): Promise<void> {
  if (projectId === '') return;
  for (const prefix of PROJECT_DATA_PREFIXES) store.remove(prefix + projectId);
  // Scene versions kept by position carry no project id: left behind, they would
  // turn up as the history of whatever scene sits at that position next.
  for (const key of store.keys()) if (key.startsWith(POSITION_VERSIONS_PREFIX)) store.remove(key);
  const removals: Promise<void>[] = [];
  for (const boardId of boardIds) {
    store.remove(boardKeys.slotPhotos(boardId));
    store.remove(boardKeys.stackPhotos(boardId));
    store.remove(boardKeys.legacyHistory(projectId, boardId));
    const history = files.history(projectId, boardId);
    if (history) removals.push(appData.remove(history));
  }
  await Promise.all(removals);
}

/** Removes a board's own files (its scene texts, photos, track order, history). */
export async function deleteBoardFiles(appData: AppDataFiles, projectId: string, boardId: string): Promise<void> {
  const names = [
    files.board('notes', boardId),
    files.board('stackNotes', boardId),
    files.board('slotPhotos', boardId),
    files.board('stackPhotos', boardId),
    files.board('trackOrder', boardId),
    files.history(projectId, boardId),
  ];
  await Promise.all(names.filter((n): n is string => n !== null).map((n) => appData.remove(n)));
}

const CLEANED_PREFIXES = ['fw-', 'pp_v1_', 'kn_v1_', 'history_v1_'];

/**
 * Removes every working-copy key that belongs to no project being kept. With
 * no ids (Close Project) that is every unprotected key.
 */
export function cleanOrphans(store: KeyValueStore, keepId: string | null, boardIds: readonly string[]): void {
  const keep = [...(keepId ? [keepId] : []), ...boardIds].filter((id) => id !== '');
  for (const key of store.keys()) {
    if (!CLEANED_PREFIXES.some((p) => key.startsWith(p)) || PROTECTED_KEYS.has(key)) continue;
    if (keep.some((id) => key.includes(id))) continue;
    store.remove(key);
  }
}

/** Removes photo keys of boards that are not in the project. */
export function cleanPhotoKeys(store: KeyValueStore, boardIds: readonly string[]): void {
  const keep = new Set(boardIds);
  for (const key of store.keys()) {
    for (const prefix of ['fw-slotphotos-v1-', 'fw-stackphotos-v1-']) {
      if (key.startsWith(prefix) && !keep.has(key.slice(prefix.length))) store.remove(key);
    }
  }
}

/** Removes legacy history keys ("history_v1_" project "_" board) of boards the project no longer has. */
export function cleanLegacyHistory(store: KeyValueStore, boardIds: readonly string[]): void {
  const keep = new Set(boardIds);
  for (const key of store.keys()) {
    if (!key.startsWith('history_v1_')) continue;
    const board = key.split('_')[3];
    // A board id with its own underscores still ends the key.
    if ((board !== undefined && keep.has(board)) || boardIds.some((id) => key.endsWith(`_${id}`))) continue;
    store.remove(key);
  }
}
