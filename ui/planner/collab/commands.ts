// Save for Collaboration and Merge Story. The engine writes the collaboration
// copy, compares and merges; the page keeps the dialogs' state, and puts a
// merge in place as one undoable edit of the open project.
import { createStore, type Store } from '../../frame/store';
import { FLUSH_PENDING_EVENT } from '../files/commands';
import type { FileStateStore } from '../files/fileState';
import { projectForFile, projectFromFile } from '../files/projectFile';
import type { Project } from '../model/types';
import type { AppDataFiles } from '../store/appData';
import type { KeyValueStore } from '../store/kv';
import { edit } from '../store/edit';
import type { PlannerStore } from '../store/plannerStore';
import type { WorkingCopySession } from '../store/workingCopySession';
import { type ChangeItem, type Collaborator, tickAll, toggleTicked } from './mergeView';
import { cleanCollaboratorName, COLLAB_NAME_KEY, collaborationFileName } from './names';

export const PROJECT_FILTER = { name: 'Scene Planner Project', extensions: ['vlpf'] };
export const NOT_COLLABORATION = 'This file was not saved using "Save for Collaboration". Ask the collaborator to re-save using that option.';
export const UNREADABLE = 'Could not read file.';

type Json = Record<string, unknown>;

/** Everything outside the planner; tests give a fake. */
export interface CollabHost {
  chooseSavePath(suggestedName: string): Promise<string | null>;
  chooseMergeFile(): Promise<string | null>;
  saveCollaboration(path: string, project: Json, name: string, notes: string | undefined): Promise<unknown>;
  compare(path: string, project: Json): Promise<{ collaborator: unknown; items: ChangeItem[] }>;
  apply(path: string, project: Json, ids: string[]): Promise<{ project: unknown }>;
}

export interface SaveDialogState {
  name: string;
  notes: string;
  saving: boolean;
  error: string | null;
}

export type MergeDialogState =
  | { step: 'choose'; error: string | null }
  | { step: 'reading' }
  | { step: 'empty' }
  | { step: 'review'; path: string; collaborator: Collaborator; items: ChangeItem[]; ticked: string[]; applying: boolean; error: string | null };

export interface CollabDeps {
  planner: PlannerStore;
  session: Pick<WorkingCopySession, 'workingCopy' | 'loadActiveBoard'>;
  files: FileStateStore;
  kv: KeyValueStore;
  appData: AppDataFiles;
  host: CollabHost;
  now?: () => Date;
  log?: (message: string, error: unknown) => void;
}

export interface CollabCommands {
  saveDialog: Store<SaveDialogState | null>;
  mergeDialog: Store<MergeDialogState | null>;
  openSave(): void;
  editSave(change: Partial<Pick<SaveDialogState, 'name' | 'notes'>>): void;
  save(): Promise<void>;
  closeSave(): void;
  openMerge(): void;
  chooseMergeFile(): Promise<void>;
  toggle(id: string): void;
  selectAll(): void;
  selectNone(): void;
  merge(): Promise<void>;
  closeMerge(): void;
}

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));
const isObject = (v: unknown): v is Json => typeof v === 'object' && v !== null && !Array.isArray(v);

function collaboratorOf(value: unknown): Collaborator {
  const record = isObject(value) ? value : {};
  const name = typeof record['name'] === 'string' ? record['name'] : 'Collaborator';
  const notes = record['sessionNotes'];
  return typeof notes === 'string' && notes.trim() !== '' ? { name, sessionNotes: notes } : { name };
}

/** Only the two messages of the dialog: anything else about the file reads as unreadable. */
export function compareFailureMessage(error: unknown): string {
  return messageOf(error) === NOT_COLLABORATION ? NOT_COLLABORATION : UNREADABLE;
}

/**
 * The merged file as the open project: boards and the records a file carries
 * come from the merge, what only the working copy keeps (cast and pill order,
 * arc snapshots) stays as it was.
 */
export function mergedProject(current: Project, merged: unknown): Project {
  const { project } = projectFromFile(merged);
  const { snapshots, charOrder, charPillOrder } = current.records;
  return { ...project, records: { ...project.records, snapshots, charOrder, charPillOrder } };
}

export function createCollabCommands(deps: CollabDeps): CollabCommands {
  const { planner, session, files, kv, appData, host } = deps;
  const now = deps.now ?? (() => new Date());
  const log = deps.log ?? ((message, error) => console.error(message, error));
  const saveDialog = createStore<SaveDialogState | null>(null);
  const mergeDialog = createStore<MergeDialogState | null>(null);

  /** The open project as the engine takes it, with the editors' pending text in it. */
  const currentForEngine = async (): Promise<{ project: Project; file: Json } | null> => {
    window.dispatchEvent(new Event(FLUSH_PENDING_EVENT));
    session.workingCopy.debouncer.flush();
    const project = planner.getState().project;
    if (!project) return null;
    return { project, file: await projectForFile(project, kv, appData) };
  };

  const review = (change: (state: Extract<MergeDialogState, { step: 'review' }>) => MergeDialogState): void =>
    mergeDialog.update((state) => (state?.step === 'review' && !state.applying ? change(state) : state));

  return {
    saveDialog,
    mergeDialog,

    openSave() {
      if (!planner.getState().project || saveDialog.getState()) return;
      saveDialog.update(() => ({ name: kv.get(COLLAB_NAME_KEY) ?? '', notes: '', saving: false, error: null }));
    },

    editSave(change) {
      saveDialog.update((state) => (state && !state.saving ? { ...state, ...change } : state));
    },

    async save() {
      const state = saveDialog.getState();
      if (!state || state.saving || state.name.trim() === '') return;
      const name = cleanCollaboratorName(state.name);
      kv.set(COLLAB_NAME_KEY, name);
      const project = planner.getState().project;
      if (!project) return;
      saveDialog.update((s) => (s ? { ...s, saving: true, error: null } : s));
      try {
        const path = await host.chooseSavePath(collaborationFileName(project.planners[0]?.name ?? '', name, now()));
        if (!path) {
          saveDialog.update(() => null);
          return;
        }
        const current = await currentForEngine();
        if (!current) throw new Error('No project is open.');
        // A copy made from an opened collaboration file keeps that file's base, so
        // the next merge still knows what both writers started from.
        const { baseSnapshot } = files.getState();
        if (isObject(baseSnapshot)) current.file['baseSnapshot'] = baseSnapshot;
        await host.saveCollaboration(path, current.file, name, state.notes.trim() === '' ? undefined : state.notes);
        saveDialog.update(() => null);
      } catch (error) {
        log('Save for Collaboration failed:', error);
        saveDialog.update((s) => (s ? { ...s, saving: false, error: `The file could not be saved: ${messageOf(error)}` } : s));
      }
    },

    closeSave() {
      saveDialog.update((state) => (state?.saving ? state : null));
    },

    openMerge() {
      if (!planner.getState().project || mergeDialog.getState()) return;
      mergeDialog.update(() => ({ step: 'choose', error: null }));
    },

    async chooseMergeFile() {
      if (mergeDialog.getState()?.step !== 'choose') return;
      let path: string | null;
      try {
        path = await host.chooseMergeFile();
      } catch (error) {
        log('Merge Story failed:', error);
        return;
      }
      if (!path || mergeDialog.getState()?.step !== 'choose') return;
      mergeDialog.update(() => ({ step: 'reading' }));
      try {
        const current = await currentForEngine();
        if (!current) throw new Error('No project is open.');
        const { collaborator, items } = await host.compare(path, current.file);
        const chosen = path;
        mergeDialog.update((state) =>
          state?.step !== 'reading'
            ? state
            : items.length === 0
              ? { step: 'empty' }
              : { step: 'review', path: chosen, collaborator: collaboratorOf(collaborator), items, ticked: [], applying: false, error: null },
        );
      } catch (error) {
        log('Merge Story failed:', error);
        mergeDialog.update((state) => (state?.step === 'reading' ? { step: 'choose', error: compareFailureMessage(error) } : state));
      }
    },

    toggle(id) {
      review((state) => (state.items.some((item) => item.id === id) ? { ...state, ticked: toggleTicked(state.ticked, id) } : state));
    },
    selectAll() {
      review((state) => ({ ...state, ticked: tickAll(state.items) }));
    },
    selectNone() {
      review((state) => ({ ...state, ticked: [] }));
    },

    async merge() {
      const state = mergeDialog.getState();
      if (state?.step !== 'review' || state.applying || state.ticked.length === 0) return;
      mergeDialog.update(() => ({ ...state, applying: true, error: null }));
      try {
        const current = await currentForEngine();
        if (!current) throw new Error('No project is open.');
        const ids = state.items.filter((item) => state.ticked.includes(item.id)).map((item) => item.id);
        const reply = await host.apply(state.path, current.file, ids);
        const merged = mergedProject(current.project, reply.project);
        let applied = false;
        // One edit: the working copy saves it, the project is unsaved, and Undo takes it back whole.
        planner.update((s) => {
          if (s.project !== current.project) return s;
          applied = true;
          return edit(s, () => merged, { undo: 'project' });
        });
        if (!applied) throw new Error('The project changed while the merge was applied. Please try again.');
        session.loadActiveBoard(merged).catch((error: unknown) => log('Card descriptors:', error));
        mergeDialog.update(() => null);
      } catch (error) {
        log('Merge Story failed:', error);
        mergeDialog.update((s) => (s?.step === 'review' ? { ...s, applying: false, error: `The merge could not be applied: ${messageOf(error)}` } : s));
      }
    },

    closeMerge() {
      mergeDialog.update((state) => (state?.step === 'reading' || (state?.step === 'review' && state.applying) ? state : null));
    },
  };
}
