// The export dialogs as the planner page has them: the menu's "host-file-export"
// and "host-file-bible", the dialogs' state, and the runs that reach the engine.
// A run that fails leaves its dialog open with the engine's message; only a
// file that was really written (or a page really handed to print) closes it.
import { createStore, type Store } from '../../frame/store';
import { menuAction, type PlannerAction } from '../actions';
import { activeBoard } from '../model/project';
import type { Project } from '../model/types';
import type { AppDataFiles } from '../store/appData';
import { showNotice, type PlannerStore } from '../store/plannerStore';
import { bibleOptions, boardHasChapters, openBibleDialog, runBible, type BibleDialogState } from './bibleState';
import { characterList, locationList } from './cast';
import {
  canCompile,
  contentsArrived,
  contentsOptions,
  openCompileDialog,
  patchDialog,
  runCompile,
  type CompileDialogState,
} from './compileState';
import { editCompileMeta, type CompileMeta } from './compileMeta';
import { CoverError, COVER_ERRORS, prepareCover, readCover, writeCover, type ImageCodec } from './cover';
import { failureText, platformExportHost, projectForEngine, type ExportHost } from './engine';
import { exportCancelled, exportFailed, exportStarted, openExportDialog, runPlanExport, setScope, type ExportDialogState } from './exportState';
import type { ExportScope, PlanFormat } from './formats';

export type ExportLayer =
  | { kind: 'closed' }
  | { kind: 'export'; dialog: ExportDialogState }
  | { kind: 'compile'; dialog: CompileDialogState }
  | { kind: 'bible'; dialog: BibleDialogState };

export const NO_PROJECT = 'Open a project first';

/** A dialog that is writing a file can be neither closed nor replaced. */
export function layerBusy(l: ExportLayer): boolean {
  if (l.kind === 'closed') return false;
  return l.kind === 'export' ? l.dialog.running !== null : l.dialog.busy;
}

export interface ExportServices {
  layer: Store<ExportLayer>;
  planner: PlannerStore;
  openExport(): void;
  openCompile(): void;
  openBible(): void;
  close(): void;
  setScope(scope: ExportScope): void;
  chooseFormat(format: PlanFormat): Promise<void>;
  /** Changes of this compile run (tab, output, title, ticks, watermark, page selection). */
  updateCompile(change: (dialog: CompileDialogState) => CompileDialogState): void;
  /** Saves a change of the board's compile settings at once. */
  editMeta(patch: Partial<CompileMeta>): void;
  uploadCover(file: Blob): Promise<void>;
  removeCover(): Promise<void>;
  compile(): Promise<void>;
  updateBible(change: (dialog: BibleDialogState) => BibleDialogState): void;
  generateBible(): Promise<void>;
  actions: readonly PlannerAction[];
  stop(): void;
}

export interface ExportOptions {
  host?: ExportHost;
  codec?: ImageCodec;
  /** How long the Contents listing waits for ticking to pause before asking the engine again. */
  contentsDelayMs?: number;
}

export function installExports(planner: PlannerStore, appData: AppDataFiles, options: ExportOptions = {}): ExportServices {
  const host = options.host ?? platformExportHost();
  const delay = options.contentsDelayMs ?? 150;
  const layer = createStore<ExportLayer>({ kind: 'closed' });
  let contentsRequest = 0;
  let contentsTimer: ReturnType<typeof setTimeout> | null = null;

  const project = (): Project | null => planner.getState().project;
  const withProject = (open: (project: Project) => void) => (): void => {
    const current = project();
    if (!current) planner.update((s) => showNotice(s, NO_PROJECT));
    else if (!layerBusy(layer.getState())) open(current);
  };

  const updateExport = (change: (d: ExportDialogState) => ExportDialogState): void =>
    layer.update((l) => (l.kind === 'export' ? { kind: 'export', dialog: change(l.dialog) } : l));
  const updateCompile = (change: (d: CompileDialogState) => CompileDialogState): void =>
    layer.update((l) => {
      if (l.kind !== 'compile') return l;
      const dialog = change(l.dialog);
      return dialog === l.dialog ? l : { kind: 'compile', dialog };
    });
  const updateBible = (change: (d: BibleDialogState) => BibleDialogState): void =>
    layer.update((l) => (l.kind === 'bible' ? { kind: 'bible', dialog: change(l.dialog) } : l));
  const compileDialog = (): CompileDialogState | null => {
    const l = layer.getState();
    return l.kind === 'compile' ? l.dialog : null;
  };

  // The listing comes from the engine, so it is exactly what the compiler takes.
  // Only the newest request's answer is shown.
  const loadContents = async (): Promise<void> => {
    const dialog = compileDialog();
    const current = project();
    if (!dialog || !current) return;
    const request = ++contentsRequest;
    try {
      const contents = await host.compileContents({ project: projectForEngine(current), options: contentsOptions(dialog) });
      if (request === contentsRequest) updateCompile((d) => contentsArrived(d, contents));
    } catch (error) {
      console.error('The compile contents could not be listed:', error);
      if (request === contentsRequest) updateCompile((d) => patchDialog(d, { contentsError: failureText(error, 'The contents could not be listed.') }));
    }
  };
  const refreshContents = (): void => {
    if (contentsTimer !== null) clearTimeout(contentsTimer);
    contentsTimer = setTimeout(() => {
      contentsTimer = null;
      void loadContents();
    }, delay);
  };

  const services: ExportServices = {
    layer,
    planner,
    actions: [menuAction('host-file-export', () => services.openExport()), menuAction('host-file-bible', () => services.openBible())],
    openExport: withProject((p) => layer.update(() => ({ kind: 'export', dialog: openExportDialog(p.planners.length) }))),
    openBible: withProject((p) => layer.update(() => ({ kind: 'bible', dialog: openBibleDialog(boardHasChapters(activeBoard(p))) }))),
    openCompile: withProject((p) => {
      const board = activeBoard(p);
      layer.update(() => ({ kind: 'compile', dialog: openCompileDialog(board) }));
      void loadContents();
      void readCover(appData, board.id).then((cover) => updateCompile((d) => (d.boardId === board.id ? patchDialog(d, { cover }) : d)));
    }),
    close() {
      if (layerBusy(layer.getState())) return;
      contentsRequest++;
      layer.update(() => ({ kind: 'closed' }));
    },
    setScope: (scope) => updateExport((d) => setScope(d, scope)),
    async chooseFormat(format) {
      const l = layer.getState();
      const current = project();
      if (l.kind !== 'export' || l.dialog.running !== null || !current) return;
      updateExport((d) => exportStarted(d, format));
      try {
        const outcome = await runPlanExport(host, current, format, l.dialog.scope);
        if (outcome === 'done') layer.update(() => ({ kind: 'closed' }));
        else updateExport(exportCancelled);
      } catch (error) {
        console.error('Export failed:', error);
        updateExport((d) => exportFailed(d, failureText(error, 'The export failed.')));
      }
    },
    updateCompile(change) {
      const before = compileDialog();
      updateCompile(change);
      const after = compileDialog();
      if (before && after && (before.structure !== after.structure || before.unticked !== after.unticked)) refreshContents();
    },
    editMeta(patch) {
      const dialog = compileDialog();
      if (!dialog) return;
      planner.update((s) => editCompileMeta(s, dialog.boardId, patch));
      if (patch.headingStyle !== undefined) refreshContents();
    },
    async uploadCover(file) {
      const dialog = compileDialog();
      if (!dialog || dialog.coverBusy) return;
      updateCompile((d) => patchDialog(d, { coverBusy: true, coverError: null }));
      try {
        const cover = await prepareCover(file, options.codec);
        await writeCover(appData, dialog.boardId, cover);
        updateCompile((d) => patchDialog(d, { cover, coverBusy: false }));
      } catch (error) {
        const message = error instanceof CoverError ? error.message : COVER_ERRORS.other;
        updateCompile((d) => patchDialog(d, { coverBusy: false, coverError: message }));
      }
    },
    async removeCover() {
      const dialog = compileDialog();
      if (!dialog) return;
      updateCompile((d) => patchDialog(d, { cover: '', coverError: null }));
      await writeCover(appData, dialog.boardId, '');
    },
    async compile() {
      const dialog = compileDialog();
      const current = project();
      if (!dialog || !current || !canCompile(dialog)) return;
      updateCompile((d) => patchDialog(d, { busy: true, error: null }));
      try {
        const outcome = await runCompile(host, current, dialog);
        if (outcome === 'done') layer.update(() => ({ kind: 'closed' }));
        else updateCompile((d) => patchDialog(d, { busy: false }));
      } catch (error) {
        console.error('Compile failed:', error);
        updateCompile((d) => patchDialog(d, { busy: false, error: failureText(error, 'The manuscript could not be compiled.') }));
      }
    },
    updateBible,
    async generateBible() {
      const l = layer.getState();
      const current = project();
      if (l.kind !== 'bible' || l.dialog.busy || !current) return;
      const hasChapters = boardHasChapters(activeBoard(current));
      const bible = bibleOptions(l.dialog, hasChapters, characterList(current), locationList(current));
      if (bible.sections.length === 0) return;
      updateBible((d) => ({ ...d, busy: true, error: null }));
      try {
        const outcome = await runBible(host, current, bible, l.dialog.output);
        if (outcome === 'done') layer.update(() => ({ kind: 'closed' }));
        else updateBible((d) => ({ ...d, busy: false }));
      } catch (error) {
        console.error('Story bible failed:', error);
        updateBible((d) => ({ ...d, busy: false, error: failureText(error, 'The story bible could not be generated.') }));
      }
    },
    stop() {
      if (contentsTimer !== null) clearTimeout(contentsTimer);
    },
  };
  return services;
}
