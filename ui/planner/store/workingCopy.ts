// Keeps the working copy in step with the in-memory project. Every change of
// the project is a new immutable value; comparing it with the previous one by
// identity tells exactly which keys and files must be written.
import type { Board, Project } from '../model/types';
import type { AppDataFiles } from './appData';
import { cleanOrphans, cleanPhotoKeys, deleteBoardFiles, deleteProjectData } from './cleanup';
import { Debouncer } from './debounce';
import {
  boardKeys,
  CUSTOM_TEMPLATES_KEY,
  files,
  PROJECT_CLOSED_KEY,
  PROJECT_KEYS,
  PROJECT_LIST_KEY,
  SNAPSHOTS_KEY,
  type BoardFileKind,
  type ProjectKey,
} from './keys';
import { isObject, readJson, type KeyValueStore } from './kv';
import type { WorkingCopyPorts } from './load';
import { forgetPhotos, type PhotoCache } from './photoCache';
import { persistProjectList, rememberActiveBoard, type Notify } from './projectList';

const BOARD_FILE_LISTS = ['notes', 'stackNotes', 'slotPhotos', 'stackPhotos'] as const satisfies readonly BoardFileKind[];

/**
 * The project's id changed (its first board was deleted or moved): its
 * snapshots follow, as its keys and files do, so they stay listed and saved.
 */
function moveSnapshotNamespace(store: KeyValueStore, from: string, to: string): void {
  const value = readJson(store, SNAPSHOTS_KEY);
  if (!Array.isArray(value) || from === to) return;
  let moved = false;
  const next = value.map((e: unknown) => {
    if (!isObject(e) || e['namespace'] !== from) return e;
    moved = true;
    return { ...e, namespace: to };
  });
  if (moved) store.set(SNAPSHOTS_KEY, JSON.stringify(next));
}

const isBlank = (list: readonly unknown[] | null): boolean => list === null || list.every((v) => v === null);

export class WorkingCopy {
  readonly debouncer = new Debouncer();
  private readonly store: KeyValueStore;
  private readonly files: AppDataFiles;
  private readonly photos: PhotoCache;
  /** File writes still under way; awaited by tests and before the page goes. */
  private writes: Promise<unknown> = Promise.resolve();
  /** The project as last written, so a change made while nothing was written can be caught up. */
  private written: Project | null = null;

  get lastWritten(): Project | null {
    return this.written;
  }

  constructor(ports: WorkingCopyPorts, private readonly notify: Notify) {
    this.store = ports.store;
    this.files = ports.files;
    this.photos = ports.photos;
  }

  /** Resolves once every file write started so far has finished. */
  idle(): Promise<void> {
    return this.writes.then(() => undefined);
  }

  private track(write: Promise<unknown>): void {
    this.writes = Promise.all([this.writes, write]);
  }

  private writeFile(name: string | null, value: unknown): void {
    if (name) this.track(this.files.write(name, JSON.stringify(value)));
  }

  /** Writes what changed between two states of the same open project. */
  persist(prev: Project, next: Project): void {
    if (prev === next) return;
    this.written = next;
    if (prev.projectId !== next.projectId) {
      this.moveProjectRecords(prev, next);
      return;
    }
    if (prev.planners !== next.planners || prev.activeId !== next.activeId) {
      this.track(persistProjectList(this.store, this.files, this.notify, next));
    }
    if (prev.activeId !== next.activeId) rememberActiveBoard(this.store, next.activeId);
    if (prev.planners !== next.planners) this.persistBoards(prev, next);
    if (prev.records !== next.records) this.persistRecords(prev, next);
  }

  /**
   * Every board's texts and photos stay current in its files, whichever board
   * changed them (an edit, a slot moved in from another board, a merge).
   */
  private persistBoards(prev: Project, next: Project): void {
    const before = new Map(prev.planners.map((b) => [b.id, b]));
    for (const board of next.planners) {
      const old = before.get(board.id);
      if (old === board) continue;
      this.writeBoardFiles(board, old);
      before.delete(board.id);
    }
    for (const gone of before.values()) if (!next.planners.some((b) => b.id === gone.id)) this.forgetBoard(next.projectId, gone.id);
  }

  writeBoardFiles(board: Board, old?: Board): void {
    for (const kind of BOARD_FILE_LISTS) {
      if (old && old[kind] === board[kind]) continue;
      // A list of nothing but empty entries reads back the same at any length:
      // a structural edit of a board without photos need not rewrite its photo files.
      if (old && isBlank(old[kind]) && isBlank(board[kind])) continue;
      this.writeFile(files.board(kind, board.id), board[kind] ?? []);
    }
    if (board.slotPhotos) this.photos.slot.set(board.id, board.slotPhotos);
    if (board.stackPhotos) this.photos.stack.set(board.id, board.stackPhotos);
  }

  private forgetBoard(projectId: string, boardId: string): void {
    this.store.remove(boardKeys.slotPhotos(boardId));
    this.store.remove(boardKeys.stackPhotos(boardId));
    this.store.remove(boardKeys.trackOrder(boardId));
    this.store.remove(boardKeys.legacyHistory(projectId, boardId));
    forgetPhotos(this.photos, '', [boardId]);
    this.track(deleteBoardFiles(this.files, projectId, boardId));
  }

  private writeKey(key: ProjectKey, projectId: string, value: unknown): void {
    const name = key.prefix + projectId;
    const write = (): void => void this.store.set(name, JSON.stringify(value));
    if (key.delayMs > 0) this.debouncer.schedule(name, key.delayMs, write);
    else {
      this.debouncer.cancel(name);
      write();
    }
  }

  private persistRecords(prev: Project, next: Project): void {
    const { projectId } = next;
    for (const key of PROJECT_KEYS) {
      if (prev.records[key.record] !== next.records[key.record]) this.writeKey(key, projectId, next.records[key.record]);
    }
    if (prev.records.charPhotos !== next.records.charPhotos) {
      this.photos.portraits.set(projectId, next.records.charPhotos);
      this.writeFile(files.charPhotos(projectId), next.records.charPhotos);
    }
    if (prev.records.customTemplates !== next.records.customTemplates) {
      // Templates belong to the writer, not to one project: only a change of them is written.
      this.store.set(CUSTOM_TEMPLATES_KEY, JSON.stringify(next.records.customTemplates));
    }
    if (prev.records.trackOrder !== next.records.trackOrder) {
      this.store.set(boardKeys.trackOrder(next.activeId), JSON.stringify(next.records.trackOrder));
      this.writeFile(files.board('trackOrder', next.activeId), next.records.trackOrder);
    }
  }

  /** Writes every key and file of a project, as after it was opened, created or imported. */
  writeAll(project: Project): void {
    this.written = project;
    this.track(persistProjectList(this.store, this.files, this.notify, project));
    for (const board of project.planners) this.writeBoardFiles(board);
    for (const key of PROJECT_KEYS) this.writeKey({ ...key, delayMs: 0 }, project.projectId, project.records[key.record]);
    this.writeFile(files.charPhotos(project.projectId), project.records.charPhotos);
    this.writeFile(files.locProfiles(project.projectId), project.records.locationProfiles);
    this.store.set(boardKeys.trackOrder(project.activeId), JSON.stringify(project.records.trackOrder));
    this.writeFile(files.board('trackOrder', project.activeId), project.records.trackOrder);
    rememberActiveBoard(this.store, project.activeId);
  }

  /**
   * The first board changed (boards reordered, the first one deleted): the
   * per-project records move to the new project id, so a later load, which
   * takes the id from the first board, finds them, and nothing stays behind.
   */
  private moveProjectRecords(prev: Project, next: Project): void {
    this.debouncer.flush();
    const boardIds = new Set(next.planners.map((b) => b.id));
    for (const board of prev.planners) if (!boardIds.has(board.id)) this.forgetBoard(prev.projectId, board.id);
    this.writeAll(next);
    for (const key of PROJECT_KEYS) this.store.remove(key.prefix + prev.projectId);
    this.store.remove(`fw-char-photos-v1-${prev.projectId}`);
    const oldPhotos = files.charPhotos(prev.projectId);
    const oldLocations = files.locProfiles(prev.projectId);
    if (oldPhotos) this.track(this.files.remove(oldPhotos));
    if (oldLocations) this.track(this.files.remove(oldLocations));
    for (const id of boardIds) {
      const from = files.history(prev.projectId, id);
      const to = files.history(next.projectId, id);
      const legacy = this.store.get(boardKeys.legacyHistory(prev.projectId, id));
      if (legacy !== null) {
        this.store.set(boardKeys.legacyHistory(next.projectId, id), legacy);
        this.store.remove(boardKeys.legacyHistory(prev.projectId, id));
      }
      if (from && to) this.track(this.files.rename(from, to));
    }
    this.photos.portraits.delete(prev.projectId);
    moveSnapshotNamespace(this.store, prev.projectId, next.projectId);
  }

  /** The page is being left or the planner screen closes. */
  leave(project: Project): void {
    this.debouncer.flush();
    const { projectId, records } = project;
    for (const key of PROJECT_KEYS) {
      const value = records[key.record];
      if (key.onLeave === 'always' || (key.onLeave === 'whenNotEmpty' && Array.isArray(value) && value.length > 0)) {
        this.store.set(key.prefix + projectId, JSON.stringify(value));
      }
    }
    this.writeFile(files.locProfiles(projectId), records.locationProfiles);
  }

  /** Removes everything of a project: its keys, files and cached photos; its pending writes are dropped. */
  async deleteProject(project: Project): Promise<void> {
    const { projectId } = project;
    const boardIds = project.planners.map((b) => b.id);
    this.debouncer.drop((key) => key.endsWith(projectId));
    forgetPhotos(this.photos, projectId, boardIds);
    await deleteProjectData(this.store, this.files, projectId, boardIds);
    await Promise.all(boardIds.map((id) => deleteBoardFiles(this.files, projectId, id)));
    const photos = files.charPhotos(projectId);
    const locations = files.locProfiles(projectId);
    await Promise.all([photos && this.files.remove(photos), locations && this.files.remove(locations)]);
    for (const id of boardIds) this.store.remove(boardKeys.trackOrder(id));
  }

  /** Another project takes the working copy's place (opened, created, imported, a demo). */
  async replace(previous: Project | null, next: Project): Promise<void> {
    this.debouncer.flush();
    if (previous) await this.deleteProject(previous);
    const boardIds = next.planners.map((b) => b.id);
    cleanOrphans(this.store, next.projectId, boardIds);
    cleanPhotoKeys(this.store, boardIds);
    this.store.remove(PROJECT_CLOSED_KEY);
    this.writeAll(next);
    await this.idle();
  }

  /** Close Project: nothing of it stays, and nothing is written until another project opens. */
  async close(project: Project): Promise<void> {
    this.debouncer.flush();
    await this.deleteProject(project);
    cleanOrphans(this.store, null, []);
    this.store.remove(PROJECT_LIST_KEY);
    this.track(this.files.remove('fw-planners-v1.json'));
    this.store.set(PROJECT_CLOSED_KEY, '1');
    await this.idle();
  }
}
