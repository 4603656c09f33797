// The compile settings a board keeps (`compileMeta`): reading them with their
// defaults, the matter pages and their presets, and the edits the dialog makes.
// Every function is pure; the dialog saves each result to the board at once.
import type { Random } from '../model/ids';
import { editBoard } from '../store/edit';
import type { PlannerState } from '../store/plannerStore';

export type HeadingStyle = 'number' | 'name' | 'both';
export type SceneSeparator = 'hash' | 'blank';
export type ManuscriptFont = 'times' | 'courier';
export type PageKind = 'front' | 'back';
export type PageAlign = 'center' | 'left';
export type PageVertical = 'middle' | 'top';
export type PageSize = 'small' | 'normal' | 'large';

export interface MatterPage {
  id: string;
  kind: PageKind;
  title: string;
  html: string;
  align: PageAlign;
  vertical: PageVertical;
  size: PageSize;
}

export interface CompileMeta {
  author: string;
  contact: string;
  pages: MatterPage[];
  headingStyle: HeadingStyle;
  separator: SceneSeparator;
  font: ManuscriptFont;
  includeToc: boolean;
}

type Json = Record<string, unknown>;

const text = (record: Json, key: string): string => (typeof record[key] === 'string' ? (record[key] as string) : '');
const oneOf = <T extends string>(value: unknown, allowed: readonly T[], fallback: T): T =>
  allowed.includes(value as T) ? (value as T) : fallback;

function escapeHtml(value: string): string {
  return value.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;').replace(/'/g, '&#39;');
}

/** One paragraph per non-empty line. */
function paragraphsHtml(value: string): string {
  return value
    .split('\n')
    .map((line) => line.trim())
    .filter((line) => line !== '')
    .map((line) => `<p>${escapeHtml(line)}</p>`)
    .join('');
}

function pageOf(record: unknown, index: number): MatterPage | null {
  if (typeof record !== 'object' || record === null || Array.isArray(record)) return null;
  const r = record as Json;
  return {
    id: text(r, 'id') || `mp-stored-${index + 1}`,
    kind: oneOf(r['kind'], ['front', 'back'] as const, 'front'),
    title: text(r, 'title'),
    html: text(r, 'html'),
    align: oneOf(r['align'], ['center', 'left'] as const, 'center'),
    vertical: oneOf(r['vertical'], ['middle', 'top'] as const, 'middle'),
    size: oneOf(r['size'], ['small', 'normal', 'large'] as const, 'normal'),
  };
}

/**
 * The pages the six older texts describe, for settings saved before pages
 * existed. The ids are fixed so the same settings always give the same pages.
 */
export function pagesFromOlderTexts(meta: Json): MatterPage[] {
  const pages: MatterPage[] = [];
  const author = text(meta, 'author').trim();
  const add = (key: string, kind: PageKind, title: string, align: PageAlign, vertical: PageVertical, size: PageSize, boldTitle: boolean): void => {
    const body = text(meta, key);
    if (body.trim() === '') return;
    const heading = boldTitle ? `<p><strong>${escapeHtml(title)}</strong></p>` : '';
    pages.push({ id: `mp-older-${pages.length + 1}`, kind, title, html: heading + paragraphsHtml(body), align, vertical, size });
  };
  add('copyrightPage', 'front', 'Copyright', 'center', 'middle', 'small', false);
  add('dedication', 'front', 'Dedication', 'center', 'middle', 'normal', false);
  add('epigraph', 'front', 'Epigraph', 'center', 'middle', 'normal', false);
  add('acknowledgements', 'back', 'Acknowledgements', 'left', 'top', 'normal', true);
  add('aboutAuthor', 'back', 'About the Author', 'left', 'top', 'normal', true);
  add('alsoBy', 'back', author === '' ? 'Also by' : `Also by ${author}`, 'center', 'top', 'normal', false);
  return pages;
}

/** The board's settings with every missing member at its default. */
export function readCompileMeta(raw: Json | null): CompileMeta {
  const meta = raw ?? {};
  const stored = meta['pages'];
  const pages = Array.isArray(stored)
    ? stored.map(pageOf).filter((p): p is MatterPage => p !== null)
    : pagesFromOlderTexts(meta);
  return {
    author: text(meta, 'author'),
    contact: text(meta, 'contact'),
    pages,
    headingStyle: oneOf(meta['headingStyle'], ['number', 'name', 'both'] as const, 'number'),
    separator: oneOf(meta['separator'], ['hash', 'blank'] as const, 'hash'),
    font: oneOf(meta['font'], ['times', 'courier'] as const, 'times'),
    includeToc: meta['includeToc'] === true,
  };
}

/**
 * The stored settings with `patch` applied. Members the dialog does not edit
 * (the older texts among them) are kept as they were.
 */
export function patchCompileMeta(raw: Json | null, patch: Partial<CompileMeta>): Json {
  return { ...(raw ?? {}), ...patch };
}

const same = (a: unknown, b: unknown): boolean => JSON.stringify(a) === JSON.stringify(b);

/**
 * Saves a change of the board's compile settings as an edit of the project (so
 * it is written to the working copy and makes the project unsaved). A change
 * that changes nothing is no edit.
 */
export function editCompileMeta(state: PlannerState, boardId: string, patch: Partial<CompileMeta>): PlannerState {
  const board = state.project?.planners.find((b) => b.id === boardId);
  if (!board) return state;
  const stored = readCompileMeta(board.compileMeta);
  const changes = (Object.keys(patch) as (keyof CompileMeta)[]).some((k) => !same(stored[k], patch[k]));
  if (!changes) return state;
  return editBoard(state, boardId, (b) => ({ ...b, compileMeta: patchCompileMeta(b.compileMeta, patch) }), { undo: 'none' });
}

// ---- matter pages ----

export interface PagePreset {
  kind: PageKind;
  label: string;
  title: (author: string) => string;
  align: PageAlign;
  vertical: PageVertical;
  size: PageSize;
  html: (title: string, author: string, year: number) => string;
}

const boldTitleThenEmpty = (title: string): string => `<p><strong>${escapeHtml(title)}</strong></p><p><br></p>`;

export const PAGE_PRESETS: readonly PagePreset[] = [
  {
    kind: 'front',
    label: 'Copyright',
    title: () => 'Copyright',
    align: 'center',
    vertical: 'middle',
    size: 'small',
    html: (_t, author, year) => `<p>Copyright © ${year} ${escapeHtml(author)}</p><p>All rights reserved.</p>`,
  },
  { kind: 'front', label: 'Dedication', title: () => 'Dedication', align: 'center', vertical: 'middle', size: 'normal', html: () => '<p><em>For </em></p>' },
  {
    kind: 'front',
    label: 'Epigraph',
    title: () => 'Epigraph',
    align: 'center',
    vertical: 'middle',
    size: 'normal',
    html: () => '<p><em>Quotation</em></p><p>Attribution</p>',
  },
  { kind: 'front', label: 'Custom', title: () => 'New Page', align: 'center', vertical: 'middle', size: 'normal', html: () => '' },
  { kind: 'back', label: 'Acknowledgements', title: () => 'Acknowledgements', align: 'left', vertical: 'top', size: 'normal', html: boldTitleThenEmpty },
  { kind: 'back', label: 'About the Author', title: () => 'About the Author', align: 'left', vertical: 'top', size: 'normal', html: boldTitleThenEmpty },
  {
    kind: 'back',
    label: 'Also By',
    title: (author) => (author.trim() === '' ? 'Also by' : `Also by ${author.trim()}`),
    align: 'center',
    vertical: 'top',
    size: 'normal',
    html: boldTitleThenEmpty,
  },
  { kind: 'back', label: 'Custom', title: () => 'New Page', align: 'left', vertical: 'top', size: 'normal', html: () => '' },
];

export function presetsOf(kind: PageKind): PagePreset[] {
  return PAGE_PRESETS.filter((p) => p.kind === kind);
}

/** "mp-" + the time in milliseconds + "-" + six base-36 digits. */
export function matterPageId(now: number = Date.now(), random: Random = Math.random): string {
  const digits = (random().toString(36).split('.')[1] ?? '').padEnd(6, '0').slice(0, 6);
  return `mp-${now}-${digits}`;
}

/** A new page from a preset; the author reads "Author Name" while none is set. */
export function pageFromPreset(preset: PagePreset, author: string, now: number = Date.now(), random: Random = Math.random): MatterPage {
  const name = author.trim() === '' ? 'Author Name' : author.trim();
  const title = preset.title(author);
  return {
    id: matterPageId(now, random),
    kind: preset.kind,
    title,
    html: preset.html(title, name, new Date(now).getFullYear()),
    align: preset.align,
    vertical: preset.vertical,
    size: preset.size,
  };
}

/** The new page goes after the last page of its kind. */
export function addPage(pages: readonly MatterPage[], page: MatterPage): MatterPage[] {
  return [...pages, page];
}

export function updatePage(pages: readonly MatterPage[], id: string, patch: Partial<Omit<MatterPage, 'id' | 'kind'>>): MatterPage[] {
  return pages.map((p) => (p.id === id ? { ...p, ...patch } : p));
}

export function removePage(pages: readonly MatterPage[], id: string): MatterPage[] {
  return pages.filter((p) => p.id !== id);
}

/**
 * Moves a page one place up (-1) or down (+1) among the pages of its own kind;
 * pages of the other kind keep their places. Unchanged at either end.
 */
export function movePage(pages: readonly MatterPage[], id: string, direction: -1 | 1): MatterPage[] {
  const page = pages.find((p) => p.id === id);
  if (!page) return [...pages];
  const positions = pages.flatMap((p, i) => (p.kind === page.kind ? [i] : []));
  const at = positions.findIndex((i) => pages[i]?.id === id);
  const to = at + direction;
  if (to < 0 || to >= positions.length) return [...pages];
  const next = [...pages];
  const a = positions[at] as number;
  const b = positions[to] as number;
  [next[a], next[b]] = [next[b] as MatterPage, next[a] as MatterPage];
  return next;
}
