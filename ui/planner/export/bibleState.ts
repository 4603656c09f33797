// The Story Bible dialog: its sections, the cast and place pickers, and one run
// from the choice of output to the printed page or the saved archive.
import type { FileFilter } from '../../frame/platform';
import { activeBoard } from '../model/project';
import type { Board, Project } from '../model/types';
import { projectForEngine, type BibleOptions, type ExportHost } from './engine';
import type { RunOutcome } from './exportState';

export type BibleSectionKey =
  | 'overview'
  | 'chapters'
  | 'scenes'
  | 'characters'
  | 'locations'
  | 'story-questions'
  | 'plants-payoffs'
  | 'knowledge'
  | 'relationships'
  | 'notes';

export interface BibleSection {
  key: BibleSectionKey;
  title: string;
  description: string;
  group: 'Story' | 'Cast & World' | 'Story Craft';
}

export const BIBLE_SECTIONS: readonly BibleSection[] = [
  { key: 'overview', title: 'Story Overview', description: 'Title, act structure, scene count, word count', group: 'Story' },
  { key: 'chapters', title: 'Chapter Outline', description: 'Chapters with scenes and sub-beats', group: 'Story' },
  { key: 'scenes', title: 'Scene Outline', description: 'All scenes with synopses, POV, location, characters', group: 'Story' },
  { key: 'characters', title: 'Character Sheets', description: 'Bio, motivations, facts, backstory, appearances', group: 'Cast & World' },
  { key: 'locations', title: 'Location Profiles', description: 'Purpose, atmosphere, rules, history per location', group: 'Cast & World' },
  { key: 'story-questions', title: 'Story Questions', description: 'Central, subplot, character and theme questions', group: 'Story Craft' },
  { key: 'plants-payoffs', title: 'Plants & Payoffs', description: 'Objects, phrases, events planted and paid off', group: 'Story Craft' },
  { key: 'knowledge', title: 'Knowledge Items', description: 'Reveals, confessions, misdirections, reframes', group: 'Story Craft' },
  { key: 'relationships', title: 'Character Relationships', description: 'CMM clash, complement, mirror and trigger links', group: 'Story Craft' },
  { key: 'notes', title: 'Project Notes', description: 'Sticky notes and project notes', group: 'Story Craft' },
];

export const BIBLE_GROUPS = ['Story', 'Cast & World', 'Story Craft'] as const;

export const BIBLE_OUTPUTS = [
  { output: 'pdf', label: 'PDF', description: 'Opens print dialog — choose Save as PDF' },
  { output: 'md', label: 'Markdown', description: 'Downloads as .zip with one file per section' },
] as const;

export type BibleOutput = (typeof BIBLE_OUTPUTS)[number]['output'];
export type BibleMode = 'custom' | 'all';

export const ZIP_FILTER: FileFilter = { name: 'ZIP Archive', extensions: ['zip'] };

/** A board has chapters when any chapter is named in its order or on a scene. */
export function boardHasChapters(board: Board): boolean {
  const named = (name: string | null | undefined): boolean => typeof name === 'string' && name.trim() !== '';
  if (board.chapterOrder.some(named)) return true;
  if ((board.slotChapterTags ?? []).some(named)) return true;
  return (board.stackChapterTags ?? []).some((stack) => (stack ?? []).some(named));
}

/** The sections offered: the chapter outline only for a board with chapters. */
export function offeredSections(hasChapters: boolean): BibleSection[] {
  return BIBLE_SECTIONS.filter((s) => s.key !== 'chapters' || hasChapters);
}

export interface BibleDialogState {
  mode: BibleMode;
  /** The sections ticked in "Custom". */
  chosen: ReadonlySet<BibleSectionKey>;
  characters: readonly string[];
  locations: readonly string[];
  output: BibleOutput;
  busy: boolean;
  error: string | null;
}

/** Opens on "Custom" with the story itself and its cast and places ticked. */
export function openBibleDialog(hasChapters: boolean): BibleDialogState {
  const start: BibleSectionKey[] = ['overview', 'chapters', 'scenes', 'characters', 'locations'];
  const offered = new Set(offeredSections(hasChapters).map((s) => s.key));
  return {
    mode: 'custom',
    chosen: new Set(start.filter((k) => offered.has(k))),
    characters: [],
    locations: [],
    output: 'pdf',
    busy: false,
    error: null,
  };
}

export function toggleSection(state: BibleDialogState, key: BibleSectionKey): BibleDialogState {
  const chosen = new Set(state.chosen);
  if (chosen.has(key)) chosen.delete(key);
  else chosen.add(key);
  return { ...state, chosen, error: null };
}

function toggled(list: readonly string[], name: string): string[] {
  return list.includes(name) ? list.filter((n) => n !== name) : [...list, name];
}

export const toggleCharacter = (state: BibleDialogState, name: string): BibleDialogState => ({ ...state, characters: toggled(state.characters, name) });
export const toggleLocation = (state: BibleDialogState, name: string): BibleDialogState => ({ ...state, locations: toggled(state.locations, name) });

/** The sections a run writes, in the order of the table. */
export function selectedSections(state: BibleDialogState, hasChapters: boolean): BibleSectionKey[] {
  const offered = offeredSections(hasChapters);
  return (state.mode === 'all' ? offered : offered.filter((s) => state.chosen.has(s.key))).map((s) => s.key);
}

export function generateLabel(count: number, busy: boolean): string {
  return busy ? 'Generating…' : `Generate (${count})`;
}

/** "All 10 sections · all 4 characters · all 2 locations". */
export function allSummary(sections: number, characters: number, locations: number): string {
  let line = `All ${sections} sections`;
  if (characters > 0) line += ` · all ${characters} characters`;
  if (locations > 0) line += ` · all ${locations} locations`;
  return line;
}

export function pickerCount(picked: number): string {
  return `(${picked} selected)`;
}

// Picking nobody includes everybody, so the hint says so rather than promising empty sheets.
export const NO_CHARACTERS_PICKED = 'No characters selected — every character gets a sheet.';
export const NO_LOCATIONS_PICKED = 'No locations selected — every location gets a profile.';

/**
 * The engine's options. A picker applies only while its section is chosen, and
 * picking nobody means everybody, so an empty pick is left out.
 */
export function bibleOptions(state: BibleDialogState, hasChapters: boolean, cast: readonly string[], places: readonly string[]): BibleOptions {
  const sections = selectedSections(state, hasChapters);
  const options: BibleOptions = { sections };
  if (state.mode === 'custom') {
    const characters = state.characters.filter((n) => cast.includes(n));
    const locations = state.locations.filter((n) => places.includes(n));
    if (sections.includes('characters') && characters.length > 0) options.characters = characters;
    if (sections.includes('locations') && locations.length > 0) options.locations = locations;
  }
  return options;
}

/**
 * Letters, digits, "-", "_" and blanks are kept, runs of blanks become one "-",
 * lower case, at most 60 characters; "untitled" when nothing is left.
 */
export function bibleSlug(name: string): string {
  const slug = name
    .replace(/[^\p{L}\p{N}\-_\s]/gu, '')
    .trim()
    .replace(/\s+/g, '-')
    .toLowerCase()
    .slice(0, 60);
  return slug === '' ? 'untitled' : slug;
}

export function bibleFileName(boardName: string): string {
  return `${bibleSlug(boardName)}-bible.zip`;
}

/** Produces the bible; rejects with the engine's message when it could not. */
export async function runBible(host: ExportHost, project: Project, options: BibleOptions, output: BibleOutput): Promise<RunOutcome> {
  if (output === 'pdf') {
    const path = await host.printPath();
    await host.bibleExport({ project: projectForEngine(project), path, format: 'html', options });
    await host.openWithDefaultApp(path);
    return 'done';
  }
  const path = await host.chooseSavePath({ title: 'Story Bible', defaultName: bibleFileName(activeBoard(project).name), filters: [ZIP_FILTER] });
  if (path === null) return 'cancelled';
  await host.bibleExport({ project: projectForEngine(project), path, format: 'md', options });
  return 'done';
}
