// Title casing of a whole board: scene titles, stack titles, chapter tags and
// chapter names, with every record keyed by a chapter name following its name.
import { replaceBoard } from '../model/project';
import type { Board, ChapterBeat, Project } from '../model/types';

export type TitleRule = 'strip' | 'sentence' | 'title' | 'upper';

const WORD = String.raw`(?:chapter|chap|ch|part|pt|scene|sc)\.?`;
const NUMBERING = [
  new RegExp(String.raw`^(?:${WORD}\s*)?[(\[]\s*\d+\s*[)\]][\s\-\u2013\u2014:.]*`, 'i'),
  new RegExp(String.raw`^(?:${WORD}\s*)?\d+\s*[\-\u2013\u2014:.)]+`, 'i'),
  new RegExp(String.raw`^${WORD}\s*\d+\s+`, 'i'),
];

export function stripNumbering(text: string): string {
  const trimmed = text.trim();
  for (const form of NUMBERING) {
    const match = form.exec(trimmed);
    if (!match) continue;
    const rest = trimmed.slice(match[0].length).trim();
    return rest === '' ? trimmed : rest;
  }
  return trimmed;
}

export function sentenceCase(text: string): string {
  return text
    .toLowerCase()
    .replace(/^(\P{L}*)(\p{L})/u, (_m, lead: string, letter: string) => lead + letter.toUpperCase())
    .replace(/([.!?]\s+)(\p{L})/gu, (_m, stop: string, letter: string) => stop + letter.toUpperCase())
    .replace(/(?<![\p{L}\p{N}'])i(?![\p{L}\p{N}'])/gu, 'I');
}

const SMALL = new Set(['a', 'an', 'and', 'as', 'at', 'but', 'by', 'for', 'if', 'in', 'nor', 'of', 'on', 'or', 'per', 'the', 'to', 'via', 'vs', 'with', 'from', 'into', 'onto', 'over']);

export function titleCase(text: string): string {
  const parts = text.toLowerCase().split(/(\s+)/);
  const words = parts.map((p, k) => ({ p, k })).filter(({ p }) => p !== '' && !/^\s+$/.test(p));
  const first = words[0]?.k;
  const last = words[words.length - 1]?.k;
  return parts
    .map((part, k) => {
      if (part === '' || /^\s+$/.test(part)) return part;
      const bare = part.replace(/^[^\p{L}\p{N}]+|[^\p{L}\p{N}]+$/gu, '');
      if (k !== first && k !== last && SMALL.has(bare)) return part;
      return part.replace(/\p{L}/u, (letter) => letter.toUpperCase());
    })
    .join('');
}

export function applyRule(rule: TitleRule, text: string): string {
  switch (rule) {
    case 'strip':
      return stripNumbering(text);
    case 'sentence':
      return sentenceCase(text);
    case 'title':
      return titleCase(text);
    case 'upper':
      return text.toUpperCase();
  }
}

/** Keys renamed; on a collision the first value stays. */
function renameKeys<T>(record: Record<string, T>, rename: (key: string) => string): Record<string, T> {
  const out: Record<string, T> = {};
  for (const [key, value] of Object.entries(record)) {
    const name = rename(key);
    if (!(name in out)) out[name] = value;
  }
  return out;
}

/** Keys renamed; the lists of colliding keys are joined in key order. */
function mergeKeys<T>(record: Record<string, T[]>, rename: (key: string) => string): Record<string, T[]> {
  const out: Record<string, T[]> = {};
  for (const [key, value] of Object.entries(record)) {
    const name = rename(key);
    out[name] = name in out ? [...(out[name] as T[]), ...value] : value;
  }
  return out;
}

const casedList = (list: (string | null)[] | null, f: (s: string) => string): (string | null)[] | null =>
  list === null ? null : list.map((v) => (v ? f(v) : v));

/** The board and the project's act map with one rule applied to every title and chapter name. */
export function recaseBoard(project: Project, boardId: string, rule: TitleRule): Project {
  const board = project.planners.find((b) => b.id === boardId);
  if (!board) return project;
  const f = (s: string): string => applyRule(rule, s);
  const chapter = (name: string): string => (name === '' ? name : f(name));
  const stackCased = (outer: ((string | null)[] | null)[] | null) => (outer === null ? null : outer.map((inner) => casedList(inner, f)));
  const next: Board = {
    ...board,
    titles: casedList(board.titles, f) as (string | null)[],
    stackTitles: stackCased(board.stackTitles),
    slotChapterTags: casedList(board.slotChapterTags, f),
    stackChapterTags: stackCased(board.stackChapterTags),
    chapterOrder: [...new Set(board.chapterOrder.map(chapter))],
    chapterColorMap: renameKeys(board.chapterColorMap, chapter),
    chapterSlotOrder: mergeKeys<number>(board.chapterSlotOrder, chapter),
    chapterBeatOrder: mergeKeys<ChapterBeat>(board.chapterBeatOrder, chapter),
  };
  // The act map is keyed by the same chapter names: the names renamed here are renamed there.
  const renamed = new Set<string>([
    ...board.chapterOrder,
    ...Object.keys(board.chapterColorMap),
    ...Object.keys(board.chapterSlotOrder),
    ...Object.keys(board.chapterBeatOrder),
    ...(board.slotChapterTags ?? []).filter((t): t is string => !!t),
    ...(board.stackChapterTags ?? []).flatMap((inner) => (inner ?? []).filter((t): t is string => !!t)),
  ]);
  const actMap = renameKeys(project.records.chapterActMap, (key) => (renamed.has(key) ? chapter(key) : key));
  const withBoard = replaceBoard(project, next);
  return { ...withBoard, records: { ...withBoard.records, chapterActMap: actMap } };
}
