// The Export dialog's formats: what each is called, how it leaves the application
// (a file the writer saves, or a page handed to the system to print) and whether
// it can cover every board at once.
import type { FileFilter } from '../../frame/platform';
import { projectFileStem } from '../model/labels';
import type { Project } from '../model/types';

export type PlanFormat = 'txt' | 'opml' | 'pdf-data' | 'pdf-a4-visual' | 'pdf-a3-visual' | 'svg' | 'img-a4' | 'img-a3';
export type ExportScope = 'active' | 'all';

export interface FormatInfo {
  format: PlanFormat;
  title: string;
  description: string;
  allBoards: boolean;
  /** save: through the save dialog; print: a page the system's browser prints. */
  way: 'save' | 'print';
}

export const PLAN_FORMATS: readonly FormatInfo[] = [
  { format: 'txt', title: 'Plain Text', description: 'Structured text with all scene data · purpose, characters, location, technique', allBoards: true, way: 'save' },
  { format: 'opml', title: 'OPML', description: 'Export Structure · acts as folders, scenes as documents, stacks as children', allBoards: true, way: 'save' },
  { format: 'pdf-data', title: 'PDF · Data', description: 'A4 portrait · scene grid with full technique, purpose, and character data', allBoards: false, way: 'print' },
  { format: 'pdf-a4-visual', title: 'PDF · A4 Visual', description: 'A4 landscape · 8 cards per track with waveform', allBoards: false, way: 'print' },
  { format: 'pdf-a3-visual', title: 'PDF · A3 Visual', description: 'A3 landscape · 12 cards per track with waveform', allBoards: false, way: 'print' },
  { format: 'svg', title: 'SVG Image', description: 'Wave visualization · all three pacing channels', allBoards: false, way: 'save' },
  { format: 'img-a4', title: 'Image · A4', description: 'A4 landscape SVG · cards and waveform tracks', allBoards: false, way: 'save' },
  { format: 'img-a3', title: 'Image · A3', description: 'A3 landscape SVG · cards and waveform tracks', allBoards: false, way: 'save' },
];

export const ACTIVE_BOARD_ONLY = 'Active board only';

export const EXPORT_TEXT = {
  title: 'Export',
  activeBoard: 'Active board',
  allBoards: 'All boards',
  bibleTitle: 'Story Bible',
  bibleDescription: 'Characters, locations, SQ/PP/KN, chapters, relationships — PDF or Markdown folder',
  compileTitle: 'Compile Manuscript',
  compileDescription: 'Submission-ready Word manuscript or EPUB with cover: chapters, designed front & back matter, research beats excluded',
} as const;

/** The file the print exports write into the application's local data folder. */
export const PRINT_FILE = 'print-export.html';

export function formatInfo(format: PlanFormat): FormatInfo {
  return PLAN_FORMATS.find((f) => f.format === format) as FormatInfo;
}

/** The switch is offered only when there is more than one board to choose between. */
export function scopeOffered(boardCount: number): boolean {
  return boardCount > 1;
}

export function defaultScope(boardCount: number): ExportScope {
  return scopeOffered(boardCount) ? 'all' : 'active';
}

/** What a run of `format` in `scope` really covers: formats that cannot do all boards do the active one. */
export function coversAllBoards(format: PlanFormat, scope: ExportScope): boolean {
  return scope === 'all' && formatInfo(format).allBoards;
}

/** How a format's row is shown in a scope: dimmed and marked when it will do the active board only. */
export function formatRow(info: FormatInfo, scope: ExportScope): { dimmed: boolean; note: string | null } {
  const limited = scope === 'all' && !info.allBoards;
  return { dimmed: limited, note: limited ? ACTIVE_BOARD_ONLY : null };
}

export function exportSubtitle(boardName: string, scope: ExportScope): string {
  return `${scope === 'all' ? EXPORT_TEXT.allBoards : boardName} — choose a format`;
}

/** Every character other than a–z, A–Z and 0–9 becomes "_" (one per UTF-16 unit). */
export function exportStem(name: string): string {
  const trimmed = name.trim();
  return trimmed === '' ? 'Arc' : trimmed.replace(/[^a-zA-Z0-9]/g, '_');
}

export interface SaveTarget {
  defaultName: string;
  filter: FileFilter;
}

const FILE_FILTER = (extension: string): FileFilter => ({ name: 'File', extensions: [extension] });

/** The suggested name and filter of a save-a-file format; null for the print formats. */
export function saveTarget(format: PlanFormat, allBoards: boolean, boardName: string, projectName: string): SaveTarget | null {
  const board = exportStem(boardName);
  const project = exportStem(projectFileStem(projectName.trim()));
  switch (format) {
    case 'txt':
      return { defaultName: allBoards ? `${project}_all_threads.txt` : `${board}_arc.txt`, filter: FILE_FILTER('txt') };
    case 'opml':
      return { defaultName: allBoards ? `${project}_all_threads.opml` : `${board}.opml`, filter: { name: 'OPML Structure', extensions: ['opml'] } };
    case 'svg':
      return { defaultName: `${board}_arc.svg`, filter: { name: 'SVG Image', extensions: ['svg'] } };
    case 'img-a4':
      return { defaultName: `${board}_arc_a4.svg`, filter: FILE_FILTER('svg') };
    case 'img-a3':
      return { defaultName: `${board}_arc_a3.svg`, filter: FILE_FILTER('svg') };
    default:
      return null;
  }
}

/** The project name is the first board's name. */
export function projectNameOf(project: Project): string {
  return project.planners[0]?.name ?? '';
}
