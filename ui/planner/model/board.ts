// Board records: a new board, and a stored board completed with its defaults.
// Stored data may be short, missing or malformed; reading it never fails and
// never drops a value that still fits the board.
import { defaultActMarkers } from './labels';
import { isSafeFileId, uuid } from './ids';
import {
  SLOT_LISTS,
  STACK_LISTS,
  type Board,
  type CardId,
  type ParallelListKey,
  type SlotListKey,
  type StackListKey,
} from './types';

export const MIN_SHOWN_SLOTS = 12;

type Json = Record<string, unknown>;
type Check = (value: unknown) => unknown;

const isObject = (value: unknown): value is Json => typeof value === 'object' && value !== null && !Array.isArray(value);
const textOrNull: Check = (v) => (typeof v === 'string' ? v : null);
const objectOrNull: Check = (v) => (isObject(v) ? v : null);
const namesOrNull: Check = (v) => {
  if (!Array.isArray(v)) return null;
  const names = v.filter((name): name is string => typeof name === 'string');
  return names.length > 0 ? names : null;
};
const cardOrNull: Check = (v) => (typeof v === 'number' && Number.isInteger(v) && v !== 0 ? v : null);
const statusOrNull: Check = (v) => (v === 'draft' || v === 'progress' || v === 'done' || v === 'revising' ? v : null);
const positiveIntOrNull: Check = (v) => (typeof v === 'number' && Number.isInteger(v) && v > 0 ? v : null);
const slotMode: Check = (v) => (v === 'research' ? 'research' : 'writing');
const stackMode: Check = (v) => (v === 'research' || v === 'writing' ? v : null);
const trueOrNull: Check = (v) => (v === true ? true : null);
const photoOrNull: Check = (v) => (isObject(v) && typeof v['dataUrl'] === 'string' ? v : null);

const SLOT_CHECKS: Record<SlotListKey, Check> = {
  slotIds: cardOrNull,
  notes: textOrNull,
  titles: textOrNull,
  statuses: statusOrNull,
  beatDescs: textOrNull,
  sceneColors: textOrNull,
  scenePurposes: objectOrNull,
  sceneChars: namesOrNull,
  chapterTitles: textOrNull,
  slotLocations: textOrNull,
  slotCharMotivations: objectOrNull,
  slotPovChars: textOrNull,
  slotChapterTags: textOrNull,
  slotWordCounts: positiveIntOrNull,
  slotPhotos: photoOrNull,
  slotSynopses: textOrNull,
  slotModes: slotMode,
  slotActTags: textOrNull,
  slotSwt: objectOrNull,
  slotDates: textOrNull,
  slotDateValues: textOrNull,
};

const STACK_CHECKS: Record<Exclude<StackListKey, 'slotStacks'>, Check> = {
  stackTitles: textOrNull,
  stackNotes: textOrNull,
  stackStatuses: statusOrNull,
  stackChars: namesOrNull,
  stackColors: textOrNull,
  stackPhotos: photoOrNull,
  stackLocations: textOrNull,
  stackPovChars: textOrNull,
  stackWordCounts: positiveIntOrNull,
  stackModes: stackMode,
  stackActTags: textOrNull,
  stackChapterTags: textOrNull,
  stackChapterExclude: trueOrNull,
  stackDateValues: textOrNull,
};

/** The default of one position of a per-slot list. */
export function slotDefault(key: SlotListKey): null | 'writing' {
  return key === 'slotModes' ? 'writing' : null;
}

/** Per-slot lists that are cut to the board rather than deciding its length. */
const CUT_LISTS: ReadonlySet<ParallelListKey> = new Set(['slotDates', 'slotDateValues', 'slotPhotos']);

/** Lists a new or loaded board always has as lists (the rest may be null as a whole). */
const ALWAYS: ReadonlySet<ParallelListKey> = new Set(['slotIds', 'notes', 'titles', 'statuses', 'slotModes', 'slotStacks']);
const ALWAYS_STACK: ReadonlySet<ParallelListKey> = new Set(['stackTitles', 'stackNotes', 'stackStatuses']);

export function newBoard(options: { name?: string; slots?: number; id?: string; actMarkers?: number[] } = {}): Board {
  const n = options.slots ?? 3;
  const nulls = <T>(): (T | null)[] => Array.from({ length: n }, () => null);
  return {
    id: options.id ?? uuid(),
    name: options.name ?? 'Board',
    slotIds: nulls(),
    notes: nulls(),
    titles: nulls(),
    statuses: nulls(),
    beatDescs: null,
    sceneColors: null,
    scenePurposes: null,
    sceneChars: null,
    chapterTitles: n === 0 ? [] : ['Track 1', ...Array.from({ length: n - 1 }, () => null)],
    slotLocations: null,
    slotCharMotivations: null,
    slotPovChars: null,
    slotChapterTags: null,
    slotWordCounts: null,
    slotPhotos: null,
    slotSynopses: null,
    slotModes: Array.from({ length: n }, () => 'writing' as const),
    slotActTags: null,
    slotSwt: null,
    slotDates: null,
    slotDateValues: null,
    slotStacks: nulls(),
    stackTitles: nulls(),
    stackNotes: nulls(),
    stackStatuses: nulls(),
    stackChars: null,
    stackColors: null,
    stackPhotos: null,
    stackLocations: null,
    stackPovChars: null,
    stackWordCounts: null,
    stackModes: null,
    stackActTags: null,
    stackChapterTags: null,
    stackChapterExclude: null,
    stackDateValues: null,
    actMarkers: options.actMarkers ?? defaultActMarkers(n),
    actLabels: null,
    actZones: ['Act 1', 'Act 2', 'Act 3'],
    actZoneBoundaries: [],
    plannerNotes: null,
    stickyNotes: null,
    storyMarkers: [],
    chapterOrder: [],
    chapterSlotOrder: {},
    chapterBeatOrder: {},
    chapterColorMap: {},
    targetWordCount: null,
    targetDeadline: null,
    wordHistory: {},
    compileMeta: null,
    writingStyle: null,
    guideCurve: null,
  };
}

function fitList(value: unknown[], length: number, check: Check, fill: unknown): unknown[] {
  const out = new Array<unknown>(length);
  for (let i = 0; i < length; i++) out[i] = i < value.length ? check(value[i]) : fill;
  return out;
}

function numberList(value: unknown): number[] | null {
  return Array.isArray(value) ? value.filter((v): v is number => typeof v === 'number' && Number.isFinite(v)) : null;
}

function textList(value: unknown): string[] | null {
  return Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : null;
}

function recordOf<T>(value: unknown, check: (v: unknown) => v is T): Record<string, T> {
  if (!isObject(value)) return {};
  const out: Record<string, T> = {};
  for (const [key, entry] of Object.entries(value)) if (check(entry)) out[key] = entry;
  return out;
}

const isNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const isText = (v: unknown): v is string => typeof v === 'string';
const isNumberList = (v: unknown): v is number[] => Array.isArray(v) && v.every((n) => Number.isInteger(n));
const isBeatList = (v: unknown): v is { slotIdx: number; stackIdx: number }[] =>
  Array.isArray(v) && v.every((b) => isObject(b) && Number.isInteger(b['slotIdx']) && Number.isInteger(b['stackIdx']));

/** The slot count a stored board implies: its longest per-slot list. */
function storedSlotCount(stored: Json): number {
  let n = 0;
  for (const key of [...SLOT_LISTS, 'slotStacks'] as const) {
    if (CUT_LISTS.has(key)) continue;
    const list = stored[key];
    if (Array.isArray(list)) n = Math.max(n, list.length);
  }
  return n;
}

/**
 * A board as stored (the working copy, a project file) completed with every
 * default, its lists all `slotCount` long (by default as long as its longest list).
 */
export function normaliseBoard(input: unknown, slotCount?: number): Board {
  const stored: Json = isObject(input) ? input : {};
  const n = slotCount ?? storedSlotCount(stored);
  const base = newBoard({ slots: n });
  const board: Record<string, unknown> = { ...base };

  board['id'] = isSafeFileId(stored['id']) ? stored['id'] : base.id;
  const name = stored['name'];
  board['name'] = typeof name === 'string' && name !== 'My Story' ? name : 'Board';

  for (const key of SLOT_LISTS) {
    const value = stored[key];
    if (Array.isArray(value)) board[key] = fitList(value, n, SLOT_CHECKS[key], slotDefault(key));
    else board[key] = ALWAYS.has(key) ? fitList([], n, SLOT_CHECKS[key], slotDefault(key)) : null;
  }

  const stacksIn = Array.isArray(stored['slotStacks']) ? stored['slotStacks'] : [];
  const stacks: (CardId[] | null)[] = Array.from({ length: n }, (_, i) => {
    const stack = stacksIn[i];
    if (!Array.isArray(stack)) return null;
    const cards = stack.map((id) => (cardOrNull(id) as CardId | null) ?? -1);
    return cards.length > 0 ? cards : null;
  });
  board['slotStacks'] = stacks;
  for (const key of Object.keys(STACK_CHECKS) as (keyof typeof STACK_CHECKS)[]) {
    const value = stored[key];
    if (!Array.isArray(value) && !ALWAYS_STACK.has(key)) {
      board[key] = null;
      continue;
    }
    const outer = Array.isArray(value) ? value : [];
    board[key] = stacks.map((stack, i) => {
      const inner = outer[i];
      if (stack === null || !Array.isArray(inner)) return null;
      return fitList(inner, stack.length, STACK_CHECKS[key], null);
    });
  }

  const markers = numberList(stored['actMarkers']);
  board['actMarkers'] = markers && markers.length > 0 ? markers : defaultActMarkers(n);
  board['actLabels'] = textList(stored['actLabels']);
  board['actZones'] = textList(stored['actZones']) ?? base.actZones;
  board['actZoneBoundaries'] = numberList(stored['actZoneBoundaries']) ?? [];
  board['plannerNotes'] = textOrNull(stored['plannerNotes']);
  board['stickyNotes'] = Array.isArray(stored['stickyNotes'])
    ? stored['stickyNotes'].filter((note) => isObject(note) && typeof note['id'] === 'string')
    : null;
  board['storyMarkers'] = Array.isArray(stored['storyMarkers'])
    ? stored['storyMarkers'].filter((m) => isObject(m) && typeof m['id'] === 'string' && isNumber(m['position']))
    : [];
  board['chapterOrder'] = textList(stored['chapterOrder']) ?? [];
  board['chapterSlotOrder'] = recordOf(stored['chapterSlotOrder'], isNumberList);
  board['chapterBeatOrder'] = recordOf(stored['chapterBeatOrder'], isBeatList);
  board['chapterColorMap'] = recordOf(stored['chapterColorMap'], isText);
  board['targetWordCount'] = positiveIntOrNull(stored['targetWordCount']);
  board['targetDeadline'] = textOrNull(stored['targetDeadline']);
  board['wordHistory'] = recordOf(stored['wordHistory'], isNumber);
  board['compileMeta'] = objectOrNull(stored['compileMeta']);
  const style = stored['writingStyle'];
  board['writingStyle'] = style === 'book' || style === 'script' ? style : null;
  board['guideCurve'] = numberList(stored['guideCurve']);
  return board as unknown as Board;
}

export const slotCount = (board: Board): number => board.slotIds.length;

export function hasTrackLabel(board: Board): boolean {
  return (board.chapterTitles ?? []).some((label) => label !== null);
}

/** Without a track label a board shows at least twelve slots. */
export function shownSlotCount(board: Board): number {
  const n = slotCount(board);
  return hasTrackLabel(board) ? n : Math.max(MIN_SHOWN_SLOTS, n);
}

/** The board with every list as long as the slots it shows. */
export function padToShown(board: Board): Board {
  const shown = shownSlotCount(board);
  if (shown === slotCount(board)) return board;
  const next: Record<string, unknown> = { ...board };
  for (const key of [...SLOT_LISTS, ...STACK_LISTS]) {
    const list = board[key] as unknown[] | null;
    if (list === null) continue;
    const fill = key === 'slotModes' ? 'writing' : null;
    next[key] = [...list, ...Array.from({ length: shown - list.length }, () => fill)];
  }
  return next as unknown as Board;
}
