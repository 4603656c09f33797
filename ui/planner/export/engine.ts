// The engine's document commands as the export dialogs call them, and the ways a
// document leaves the application: a path the writer picks, or the print page
// in the local data folder handed to the system. The engine writes every file
// itself; only short summaries come back.
import { invoke } from '../../frame/host';
import { app, dialog, fs, type SaveDialogOptions } from '../../frame/platform';
import { cardKind, descriptorCache, type DescriptorCache } from '../model/cards';
import type { Board, CardDescriptor, Project } from '../model/types';
import { PRINT_FILE, type PlanFormat } from './formats';

type Json = Record<string, unknown>;

export type ManuscriptFormat = 'docx' | 'epub' | 'txt';

export interface PlanExportSummary {
  path: string;
  fileName: string;
  boards: number;
  bytes: number;
}

export interface CompileSummary {
  path: string;
  format: ManuscriptFormat;
  title: string;
  fileName: string;
  chapters: number;
  beats: number;
  words: number;
  bytes: number;
}

export interface BibleSummary {
  path: string;
  fileName: string;
  sections: number;
  bytes: number;
}

export interface ContentsBeat {
  slotIdx: number;
  stackIdx: number | null;
  title: string;
  words: number;
  research: boolean;
  empty: boolean;
}

export interface ContentsChapter {
  name: string;
  heading: string[];
  words: number;
  beats: ContentsBeat[];
}

export interface CompileContents {
  hasChapters: boolean;
  structure: 'chapters' | 'board';
  chapters: ContentsChapter[];
}

export interface BibleOptions {
  sections: string[];
  characters?: string[];
  locations?: string[];
}

/** Records a bridge message need not carry: view state and the heavy side records. */
const LEFT_OUT: ReadonlySet<string> = new Set(['charOrder', 'charPillOrder', 'snapshots', 'customTemplates', 'charPhotos']);

/** The in-memory project in the shape the engine reads (that of a project file). */
export function projectForEngine(project: Project): Json {
  const out: Json = { version: 1, planners: project.planners, activeId: project.activeId };
  for (const [key, value] of Object.entries(project.records)) if (!LEFT_OUT.has(key)) out[key] = value;
  return out;
}

function cardIdsOf(board: Board): number[] {
  const ids: number[] = [];
  for (const id of board.slotIds) if (id !== null) ids.push(id);
  for (const stack of board.slotStacks) for (const id of stack ?? []) if (id !== null) ids.push(id);
  return ids;
}

/**
 * The descriptors of the library cards on `boards` that the page has resolved,
 * keyed by card id; null when none is (the engine knows the built-in kinds, and
 * an unresolved card is exported as no card).
 */
export function resolvedCards(boards: readonly Board[], cache: DescriptorCache = descriptorCache): Record<string, CardDescriptor> | null {
  const out: Record<string, CardDescriptor> = {};
  for (const board of boards) {
    for (const id of cardIdsOf(board)) {
      if (cardKind(id) !== 'technique' && cardKind(id) !== 'psych') continue;
      const descriptor = cache.get(id);
      if (descriptor) out[String(id)] = descriptor;
    }
  }
  return Object.keys(out).length > 0 ? out : null;
}

/** Everything the export dialogs need from the host; unit tests pass a fake. */
export interface ExportHost {
  /** The chosen path, or null when the writer cancelled. */
  chooseSavePath(options: SaveDialogOptions): Promise<string | null>;
  /** Where the print page goes: the application's local data folder. */
  printPath(): Promise<string>;
  openWithDefaultApp(path: string): Promise<void>;
  exportPlan(args: { project: Json; path: string; format: PlanFormat; allBoards?: boolean; cards?: Record<string, CardDescriptor> }): Promise<PlanExportSummary>;
  compile(args: { project: Json; path: string; format: ManuscriptFormat; options: Json; cover?: string }): Promise<CompileSummary>;
  compileContents(args: { project: Json; options: Json }): Promise<CompileContents>;
  bibleExport(args: { project: Json; path: string; format: 'html' | 'md'; options: BibleOptions }): Promise<BibleSummary>;
}

// A member left undefined is left out, so the message is exactly what the engine documents.
function defined(args: object): Json {
  return Object.fromEntries(Object.entries(args).filter(([, value]) => value !== undefined));
}

function join(dir: string, name: string): string {
  return dir.endsWith('/') ? `${dir}${name}` : `${dir}/${name}`;
}

export function platformExportHost(): ExportHost {
  return {
    chooseSavePath: (options) => dialog.save(options),
    printPath: async () => join((await fs.appDirs()).localData, PRINT_FILE),
    openWithDefaultApp: async (path) => {
      await app.openFileWithDefaultApp(path);
    },
    exportPlan: (args) => invoke<PlanExportSummary>('export_plan', defined(args)),
    compile: (args) => invoke<CompileSummary>('compile_manuscript', defined(args)),
    compileContents: (args) => invoke<CompileContents>('compile_contents', defined(args)),
    bibleExport: (args) => invoke<BibleSummary>('bible_export', defined(args)),
  };
}

/** The text a failure shows: the engine's own message, else a plain fallback. */
export function failureText(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message.trim() !== '') return error.message;
  if (typeof error === 'string' && error.trim() !== '') return error;
  return fallback;
}
