// The Export dialog: its state, and one run of a plan export from the choice of
// format to the file on disk (or the print page opened by the system).
import { activeBoard } from '../model/project';
import type { Project } from '../model/types';
import { projectForEngine, resolvedCards, type ExportHost } from './engine';
import { coversAllBoards, defaultScope, formatInfo, projectNameOf, saveTarget, type ExportScope, type PlanFormat } from './formats';

export interface ExportDialogState {
  scope: ExportScope;
  /** The format being exported; the dialog cannot be closed meanwhile. */
  running: PlanFormat | null;
  error: string | null;
}

export function openExportDialog(boardCount: number): ExportDialogState {
  return { scope: defaultScope(boardCount), running: null, error: null };
}

export function setScope(state: ExportDialogState, scope: ExportScope): ExportDialogState {
  return state.scope === scope ? state : { ...state, scope };
}

export function exportStarted(state: ExportDialogState, format: PlanFormat): ExportDialogState {
  return { ...state, running: format, error: null };
}

export function exportFailed(state: ExportDialogState, message: string): ExportDialogState {
  return { ...state, running: null, error: message };
}

/** The writer closed the save dialog: nothing was written, the choice is open again. */
export function exportCancelled(state: ExportDialogState): ExportDialogState {
  return { ...state, running: null };
}

export type RunOutcome = 'done' | 'cancelled';

/**
 * Exports `format` of `project`. Formats that cannot do all boards export the
 * active board in the all-boards scope. Rejects with the engine's message when
 * the file could not be written.
 */
export async function runPlanExport(host: ExportHost, project: Project, format: PlanFormat, scope: ExportScope): Promise<RunOutcome> {
  const allBoards = coversAllBoards(format, scope);
  const boards = allBoards ? project.planners : [activeBoard(project)];
  const cards = resolvedCards(boards) ?? undefined;
  const info = formatInfo(format);
  let path: string | null;
  if (info.way === 'print') {
    path = await host.printPath();
  } else {
    const target = saveTarget(format, allBoards, activeBoard(project).name, projectNameOf(project));
    if (!target) throw new Error(`No file name for ${info.title}.`);
    path = await host.chooseSavePath({ title: `Export ${info.title}`, defaultName: target.defaultName, filters: [target.filter] });
    if (path === null) return 'cancelled';
  }
  await host.exportPlan({ project: projectForEngine(project), path, format, allBoards: allBoards || undefined, cards });
  if (info.way === 'print') await host.openWithDefaultApp(path);
  return 'done';
}
