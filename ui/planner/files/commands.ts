// The file commands: New Project, the blank project, Open (chosen or
// handed over by the system), Save, Save As, Close Project and the window-close
// guard. Everything outside the planner goes through FileHost, so the flows are
// tested with a fake.
import { projectFileStem } from '../model/labels';
import type { Project } from '../model/types';
import type { AppDataFiles } from '../store/appData';
import type { KeyValueStore } from '../store/kv';
import { projectLoaded, setUnsaved, type PlannerStore } from '../store/plannerStore';
import type { WorkingCopySession } from '../store/workingCopySession';
import { fileChosen, noFile, type FileStateStore } from './fileState';
import { projectForFile, projectFromFile, storeOpenedSideRecords } from './projectFile';
import { openFailureMessage, type Answer, type QuestionKind } from './questions';
import { plannerReplacePorts, projectOf, replaceProject, type ReplaceOptions, type ReplacePorts } from './replace';
import { blankProjectBoard, buildStarter, type Starter } from './starters';
import { storeSnapshotList } from '../history/snapshots';

/** What the file commands need from outside the planner: dialogs and the engine's codec. */
export interface FileHost {
  ask(kind: QuestionKind): Promise<Answer>;
  chooseStarter(): Promise<Starter | null>;
  /** The chosen path, or null when cancelled. */
  chooseOpenPath(): Promise<string | null>;
  chooseSavePath(suggestedName: string): Promise<string | null>;
  readProject(path: string): Promise<unknown>;
  writeProject(path: string, project: Record<string, unknown>): Promise<unknown>;
  alert(message: string): Promise<void> | void;
}

/** Sent before a file is built, so that editors put their open text into the project at once. */
export const FLUSH_PENDING_EVENT = 'vorlith-flush-pending';

export interface FileCommandsDeps {
  planner: PlannerStore;
  session: WorkingCopySession;
  files: FileStateStore;
  kv: KeyValueStore;
  appData: AppDataFiles;
  host: FileHost;
  /** The replacing steps; the real ones unless a test gives others. */
  replacePorts?: ReplacePorts;
  log?: (message: string, error: unknown) => void;
}

export interface FileCommands {
  newFromStarter(): Promise<void>;
  newBlank(): Promise<void>;
  open(): Promise<void>;
  /**
   * A file the system handed over (command line, second launch, desktop). It
   * waits for a file command in progress instead of being dropped.
   */
  openDelivered(path: string): Promise<void>;
  /** The project on screen no longer belongs to its file (Start fresh): Save asks where. */
  forgetFile(): void;
  /** True when the file was written. */
  save(): Promise<boolean>;
  saveAs(): Promise<boolean>;
  closeProject(): Promise<void>;
  /** The window's close button: true when the window may be destroyed. */
  mayCloseWindow(): Promise<boolean>;
  /**
   * Puts another project in place, after the unsaved-changes question: the path
   * the imports, the demos and the merge take too. False when the writer cancelled.
   */
  replaceWith(next: Project, options?: Partial<ReplaceOptions>): Promise<boolean>;
}

export function createFileCommands(deps: FileCommandsDeps): FileCommands {
  const { planner, session, files, kv, appData, host } = deps;
  const log = deps.log ?? ((message, error) => console.error(message, error));
  const ports = deps.replacePorts ?? plannerReplacePorts({ planner, session, files, kv });
  let busy = false;
  let waiting: (() => void)[] = [];
  const release = (): void => {
    busy = false;
    const next = waiting;
    waiting = [];
    for (const wake of next) wake();
  };

  /** One file command at a time: a second one while a dialog is open is ignored. */
  const exclusive =
    <A extends unknown[], R>(fallback: R, command: (...args: A) => Promise<R>) =>
    async (...args: A): Promise<R> => {
      if (busy) return fallback;
      busy = true;
      try {
        return await command(...args);
      } finally {
        release();
      }
    };

  /** Like `exclusive`, but waits its turn: what the system hands over is no click to be ignored. */
  const queued =
    <A extends unknown[]>(command: (...args: A) => Promise<void>) =>
    async (...args: A): Promise<void> => {
      while (busy) await new Promise<void>((wake) => waiting.push(wake));
      busy = true;
      try {
        await command(...args);
      } finally {
        release();
      }
    };

  /** Writes the project to `path`; true on success. The flag is cleared only when nothing changed meanwhile. */
  const writeTo = async (path: string): Promise<boolean> => {
    window.dispatchEvent(new Event(FLUSH_PENDING_EVENT));
    session.workingCopy.debouncer.flush();
    const project = planner.getState().project;
    if (!project) return false;
    try {
      const document = await projectForFile(project, kv, appData);
      // A project opened from a collaboration file stays one: Merge Story needs its collaborator and base.
      const { collaborator, baseSnapshot } = files.getState();
      if (collaborator && baseSnapshot) Object.assign(document, { collaborator, baseSnapshot });
      await host.writeProject(path, document);
    } catch (error) {
      log('Save failed:', error);
      return false;
    }
    planner.update((state) => (state.project === project ? setUnsaved(state, false) : state));
    return true;
  };

  const saveAs = async (): Promise<boolean> => {
    const project = planner.getState().project;
    if (!project) return false;
    const name = `${projectFileStem(project.planners[0]?.name ?? '')}.vlpf`;
    let path: string | null;
    try {
      path = await host.chooseSavePath(name);
    } catch (error) {
      log('Save As failed:', error);
      return false;
    }
    if (!path) return false;
    if (!(await writeTo(path))) {
      await host.alert('The project could not be saved to this location.');
      return false;
    }
    files.update((state) => fileChosen(state, path));
    return true;
  };

  const save = async (): Promise<boolean> => {
    const { askForLocation, path } = files.getState();
    if (!askForLocation && path && (await writeTo(path))) return true;
    return saveAs();
  };

  /** The unsaved-changes question; true when the command may go on. */
  const mayDiscard = async (kind: QuestionKind): Promise<boolean> => {
    if (!planner.getState().unsaved) return true;
    const answer = await host.ask(kind);
    if (answer === 'cancel') return false;
    if (answer === 'discard') {
      planner.update((state) => setUnsaved(state, false));
      return true;
    }
    // "Save & …" goes on only when the save succeeded and left nothing unsaved.
    return (await save()) && !planner.getState().unsaved;
  };

  const replace = async (next: Project, options: Partial<ReplaceOptions> = {}): Promise<void> => {
    await replaceProject(ports, planner.getState().project, next, { deleteOld: true, ...options });
  };

  /** Reads, checks and builds the whole project before anything of the old one is touched. */
  const openPath = async (path: string): Promise<void> => {
    let opened;
    try {
      opened = projectFromFile(await host.readProject(path));
    } catch (error) {
      log('Open failed:', error);
      await host.alert(openFailureMessage(error));
      return;
    }
    await replace(opened.project, {
      file: { path, collaborator: opened.collaborator, baseSnapshot: opened.baseSnapshot },
      storeSideRecords: async () => {
        await storeOpenedSideRecords(opened, kv);
        if (opened.snapshots) await storeSnapshotList({ store: kv, files: appData }, opened.snapshots);
      },
    });
  };

  return {
    newFromStarter: exclusive(undefined, async () => {
      if (!(await mayDiscard('replace'))) return;
      const starter = await host.chooseStarter();
      if (!starter) return;
      const { boards, chapterActMap } = buildStarter(starter);
      await replace(projectOf(boards, null, { chapterActMap }));
    }),
    newBlank: exclusive(undefined, async () => {
      if (!(await mayDiscard('replace'))) return;
      await replace(projectOf([blankProjectBoard()]));
    }),
    open: exclusive(undefined, async () => {
      if (!(await mayDiscard('replace'))) return;
      let path: string | null;
      try {
        path = await host.chooseOpenPath();
      } catch (error) {
        log('Open failed:', error);
        return;
      }
      if (path) await openPath(path);
    }),
    openDelivered: queued(async (path: string) => {
      if (!(await mayDiscard('replace'))) return;
      await openPath(path);
    }),
    forgetFile: () => files.update(() => noFile),
    save: exclusive(false, save),
    saveAs: exclusive(false, saveAs),
    closeProject: exclusive(undefined, async () => {
      const project = planner.getState().project;
      if (!project || !(await mayDiscard('close'))) return;
      session.release();
      await session.workingCopy.close(project);
      files.update(() => noFile);
      session.restore((state) => setUnsaved({ ...projectLoaded(state, null), openedDocument: null }, false));
    }),
    // Not held back by a command in progress: the writer must always be able to close.
    mayCloseWindow: async () => {
      for (;;) {
        if (!planner.getState().unsaved) return true;
        const answer = await host.ask('window');
        if (answer === 'cancel') return false;
        if (answer === 'discard') return true;
        await save();
      }
    },
    replaceWith: exclusive(false, async (next: Project, options?: Partial<ReplaceOptions>) => {
      if (!(await mayDiscard('replace'))) return false;
      await replace(next, options);
      return true;
    }),
  };
}
