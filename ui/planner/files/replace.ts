// Replacing the project: the one path by which New Project, the blank
// project, Open, and later the imports, the demos and the merge put another
// project in place of the open one, together with its working copy.
import { emptyRecords } from '../model/project';
import type { Board, Project, ProjectRecords } from '../model/types';
import { PROJECT_CLOSED_KEY } from '../store/keys';
import type { KeyValueStore } from '../store/kv';
import { cleanOrphans, cleanPhotoKeys } from '../store/cleanup';
import { projectLoaded, setUnsaved, type PlannerStore } from '../store/plannerStore';
import type { WorkingCopySession } from '../store/workingCopySession';
import { fileChosen, noFile, type FileState, type FileStateStore } from './fileState';
import { assembleProject } from './projectFile';

export interface ReplacePorts {
  /** Deletes the old project's keys and files. */
  deleteOldData(previous: Project): Promise<void>;
  /** Clean orphans and photo keys for the new project. */
  cleanFor(projectId: string, boardIds: string[]): void;
  removeClosedFlag(): void;
  /** Leaves the no-project state: the new project is on screen. */
  show(project: Project): void;
  /** Forgets file name and path, collaborator and base summary; then applies what the command sets. */
  forgetFile(then: FileAfterReplace): void;
  /** The project list, every record and every board file of the new project. */
  persist(project: Project): Promise<void>;
  loadActiveBoard(project: Project): Promise<void>;
  /** The project counts as loaded: nothing is unsaved, every later change is persisted. */
  markLoaded(): void;
}

export interface FileAfterReplace {
  /** Open: the chosen path (the file name follows from it). */
  path?: string;
  /** A demo: the first Save asks where to save. */
  askForLocation?: boolean;
  collaborator?: unknown;
  baseSnapshot?: unknown;
}

export interface ReplaceOptions {
  /** The command deletes the old project's data first (every replacing command does). */
  deleteOld: boolean;
  file?: FileAfterReplace;
  /** The project stays the same file (a snapshot restored): its path, name and collaboration data stay. */
  keepFile?: boolean;
  /** What the command writes beside the project (an opened file's versions, snapshots, templates). */
  storeSideRecords?: () => Promise<void>;
}

/**
 * A new project of these boards: the first gives the project id, every
 * project-level record is empty unless the command supplies it.
 */
export function projectOf(boards: Board[], activeId: string | null = null, records: Partial<ProjectRecords> = {}): Project {
  return assembleProject(boards, activeId, { ...emptyRecords(), ...records });
}

/** Puts `next` in place of `previous` (null on the no-project screen) in the replacing order. */
export async function replaceProject(ports: ReplacePorts, previous: Project | null, next: Project, options: ReplaceOptions): Promise<void> {
  if (options.deleteOld && previous) await ports.deleteOldData(previous);
  ports.cleanFor(next.projectId, next.planners.map((b) => b.id));
  ports.removeClosedFlag();
  ports.show(next);
  if (!options.keepFile) ports.forgetFile(options.file ?? {});
  await ports.persist(next);
  if (options.storeSideRecords) await options.storeSideRecords();
  await ports.loadActiveBoard(next);
  ports.markLoaded();
}

export interface PlannerContext {
  planner: PlannerStore;
  session: WorkingCopySession;
  files: FileStateStore;
  kv: KeyValueStore;
}

/** The replacing steps on the planner's real store, working copy and file state. */
export function plannerReplacePorts({ planner, session, files, kv }: PlannerContext): ReplacePorts {
  const { workingCopy } = session;
  return {
    async deleteOldData(previous) {
      workingCopy.debouncer.flush();
      await workingCopy.deleteProject(previous);
    },
    cleanFor(projectId, boardIds) {
      cleanOrphans(kv, projectId, boardIds);
      cleanPhotoKeys(kv, boardIds);
    },
    removeClosedFlag() {
      kv.remove(PROJECT_CLOSED_KEY);
    },
    show(project) {
      session.release();
      session.restore((state) => ({ ...projectLoaded(state, project), openedDocument: null }));
    },
    forgetFile(then) {
      let next: FileState = { ...noFile, collaborator: then.collaborator ?? null, baseSnapshot: then.baseSnapshot ?? null };
      if (then.path) next = fileChosen(next, then.path);
      if (then.askForLocation) next = { ...next, askForLocation: true };
      files.update(() => next);
    },
    async persist(project) {
      workingCopy.writeAll(project);
      await workingCopy.idle();
    },
    async loadActiveBoard(project) {
      // The cards show their ids until the descriptors arrive; the project does not wait for the service.
      session.loadActiveBoard(project).catch((err: unknown) => console.error('Card descriptors:', err));
    },
    markLoaded() {
      session.restore((state) => setUnsaved(state, false));
      session.adopt();
    },
  };
}
