// The Compile Manuscript dialog: what the writer has chosen for this run (the
// board's lasting settings live in its compileMeta), and one compile from the
// save dialog to the written file.
import type { FileFilter } from '../../frame/platform';
import { activeBoard } from '../model/project';
import type { Board, Project } from '../model/types';
import { anythingCompiles, untickedRefs } from './contents';
import { projectForEngine, type CompileContents, type ExportHost, type ManuscriptFormat } from './engine';
import type { RunOutcome } from './exportState';

export type CompileTab = 'contents' | 'matter' | 'formatting';
export type Structure = 'chapters' | 'board';

export const COMPILE_TABS: readonly { tab: CompileTab; label: string }[] = [
  { tab: 'contents', label: 'Contents' },
  { tab: 'matter', label: 'Front & Back Matter' },
  { tab: 'formatting', label: 'Formatting' },
];

export const OUTPUTS: readonly { format: ManuscriptFormat; label: string }[] = [
  { format: 'docx', label: 'Word (.docx)' },
  { format: 'epub', label: 'EPUB' },
  { format: 'txt', label: 'Plain text' },
];

export interface Watermark {
  on: boolean;
  readerName: string;
  readerEmail: string;
}

export interface CompileDialogState {
  boardId: string;
  tab: CompileTab;
  format: ManuscriptFormat;
  title: string;
  /** Null until the engine has said which structure the board compiles with by default. */
  structure: Structure | null;
  /** Keys of the beats the writer unticked (see beatKey). */
  unticked: ReadonlySet<string>;
  contents: CompileContents | null;
  contentsError: string | null;
  /** Starts off every time the dialog opens: a reader's copy is never stamped by accident. */
  watermark: Watermark;
  selectedPage: string | null;
  cover: string;
  coverError: string | null;
  coverBusy: boolean;
  busy: boolean;
  error: string | null;
}

export function openCompileDialog(board: Board): CompileDialogState {
  return {
    boardId: board.id,
    tab: 'contents',
    format: 'docx',
    title: board.name,
    structure: null,
    unticked: new Set(),
    contents: null,
    contentsError: null,
    watermark: { on: false, readerName: '', readerEmail: '' },
    selectedPage: null,
    cover: '',
    coverError: null,
    coverBusy: false,
    busy: false,
    error: null,
  };
}

export function patchDialog(state: CompileDialogState, patch: Partial<CompileDialogState>): CompileDialogState {
  const changed = (Object.keys(patch) as (keyof CompileDialogState)[]).some((k) => !Object.is(state[k], patch[k]));
  return changed ? { ...state, ...patch } : state;
}

/** The engine's listing; the structure it chose becomes the dialog's. */
export function contentsArrived(state: CompileDialogState, contents: CompileContents): CompileDialogState {
  return { ...state, contents, contentsError: null, structure: state.structure ?? contents.structure };
}

/**
 * Whether "Compile" is offered. When the listing itself failed the dialog cannot
 * know, so it lets the engine decide: it refuses a compile with nothing in it
 * with a message of its own.
 */
export function canCompile(state: CompileDialogState): boolean {
  if (state.busy) return false;
  if (state.contents === null && state.contentsError !== null) return true;
  return anythingCompiles(state.contents, state.unticked);
}

/** The title a compile uses: the field's text, else the board's name. */
export function effectiveTitle(state: CompileDialogState, boardName: string): string {
  return state.title.trim() === '' ? boardName : state.title.trim();
}

/** The run's choices as the engine's compile options take them. */
export function compileOptions(state: CompileDialogState, boardName: string): Record<string, unknown> {
  const options: Record<string, unknown> = { title: effectiveTitle(state, boardName), unticked: untickedRefs(state.unticked) };
  if (state.structure) options['structure'] = state.structure;
  if (state.watermark.on) options['watermark'] = { readerName: state.watermark.readerName.trim(), readerEmail: state.watermark.readerEmail.trim() };
  return options;
}

/** The options the Contents listing depends on. */
export function contentsOptions(state: CompileDialogState): Record<string, unknown> {
  const options: Record<string, unknown> = { unticked: untickedRefs(state.unticked) };
  if (state.structure) options['structure'] = state.structure;
  return options;
}

/**
 * The title in lower case, each run of characters other than a–z and 0–9 as
 * "-", no "-" at either end, at most 50 characters ("manuscript" when nothing
 * is left), and the format's extension.
 */
export function manuscriptFileName(title: string, format: ManuscriptFormat): string {
  const slug = title
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, 50)
    .replace(/-+$/, '');
  return `${slug === '' ? 'manuscript' : slug}.${format}`;
}

export function manuscriptFilter(format: ManuscriptFormat): FileFilter {
  return { name: format.toUpperCase(), extensions: [format] };
}

/** Compiles the active board; rejects with the engine's message when it could not. */
export async function runCompile(host: ExportHost, project: Project, state: CompileDialogState): Promise<RunOutcome> {
  const board = activeBoard(project);
  const title = effectiveTitle(state, board.name);
  const path = await host.chooseSavePath({
    title: 'Compile Manuscript',
    defaultName: manuscriptFileName(title, state.format),
    filters: [manuscriptFilter(state.format)],
  });
  if (path === null) return 'cancelled';
  const cover = state.format === 'epub' && state.cover !== '' ? state.cover : undefined;
  await host.compile({ project: projectForEngine(project), path, format: state.format, options: compileOptions(state, board.name), cover });
  return 'done';
}
