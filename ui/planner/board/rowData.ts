// What each track row draws, built from the board with the previous build as a
// template: a slot whose values did not change keeps its old object, and a row
// whose slots all kept theirs keeps its old object too. Memoised rows and cards
// compare by identity, so an edit redraws only the rows and cards it touched.
import type { Board, CardId, Photo, ScenePurpose, SlotMode, SlotSwt, Status } from '../model/types';
import type { TrackGroup } from './tracks';
import type { TrackKey } from './viewState';

export interface SlotView {
  slot: number;
  /** The number the card carries ("03b"). */
  label: string;
  card: CardId | null;
  title: string | null;
  status: Status | null;
  stackSize: number;
  selected: boolean;
  /** The stack is drawn inline beside the card. */
  expanded: boolean;
  /** The inline stack's cards, titles and statuses (null unless expanded). */
  stackCards: readonly CardId[] | null;
  stackTitles: readonly (string | null)[] | null;
  stackStatuses: readonly (Status | null)[] | null;
  /** The scene's own values the card shows and edits. */
  text: string | null;
  synopsis: string | null;
  colour: string | null;
  chars: readonly string[] | null;
  pov: string | null;
  location: string | null;
  act: string | null;
  chapter: string | null;
  wordTarget: number | null;
  mode: SlotMode;
  swt: SlotSwt | null;
  photo: Photo | null;
  purpose: ScenePurpose | null;
  beatDesc: string | null;
  /** The stack entries' own lists (same objects as the board's), for faded chips and locations. */
  stackChars: readonly (readonly string[] | null)[] | null;
  stackLocations: readonly (string | null)[] | null;
  /** The inline stack's per-entry values (null unless expanded). */
  entries: readonly EntryView[] | null;
  /** Story questions, plants and knowledge items pointing at the slot; notes pinned to it. */
  arcs: ArcCounts;
}

/** One stack entry drawn inline: its values, by its place in the stack. */
export interface EntryView {
  card: CardId;
  title: string | null;
  text: string | null;
  status: Status | null;
  colour: string | null;
  chars: readonly string[] | null;
  pov: string | null;
  location: string | null;
  act: string | null;
  chapter: string | null;
  excluded: boolean;
  mode: SlotMode | null;
  wordTarget: number | null;
}

export interface ArcCounts {
  questions: number;
  plants: number;
  knowledge: number;
  notes: number;
}

export const NO_ARCS: ArcCounts = { questions: 0, plants: 0, knowledge: 0, notes: 0 };

export interface RowData {
  key: TrackKey;
  group: TrackGroup;
  slots: readonly SlotView[];
  /** Placeholder cells after the slots (a board without labels shows at least twelve). */
  phantoms: number;
  /** Slots holding a card. */
  occupied: number;
}

export interface RowCache {
  /** The last view of every slot, by slot index. */
  slots: readonly (SlotView | undefined)[];
  rows: ReadonlyMap<TrackKey, RowData>;
}

export const emptyRowCache: RowCache = { slots: [], rows: new Map() };

export interface RowInput {
  board: Board;
  groups: readonly TrackGroup[];
  keys: ReadonlyMap<number, TrackKey>;
  numbers: readonly string[];
  selected: number | null;
  expanded: ReadonlySet<number>;
  /** Counts per slot (NO_ARCS where none). */
  arcs: readonly (ArcCounts | undefined)[];
  /** Placeholder cells drawn after the unlabelled group. */
  phantoms: number;
}

const SCENE_KEYS = ['text', 'synopsis', 'colour', 'chars', 'pov', 'location', 'act', 'chapter', 'wordTarget', 'mode', 'swt', 'photo', 'purpose', 'beatDesc', 'stackChars', 'stackLocations', 'arcs'] as const;
const ENTRY_KEYS: readonly (keyof EntryView)[] = ['card', 'title', 'text', 'status', 'colour', 'chars', 'pov', 'location', 'act', 'chapter', 'excluded', 'mode', 'wordTarget'];

function sameEntries(a: readonly EntryView[] | null, b: readonly EntryView[] | null): boolean {
  if (a === b) return true;
  if (!a || !b || a.length !== b.length) return false;
  return a.every((e, j) => ENTRY_KEYS.every((k) => Object.is(e[k], (b[j] as EntryView)[k])));
}

function sameSlot(a: SlotView, b: SlotView): boolean {
  return (
    SCENE_KEYS.every((k) => Object.is(a[k], b[k])) &&
    sameEntries(a.entries, b.entries) &&
    a.slot === b.slot &&
    a.label === b.label &&
    a.card === b.card &&
    a.title === b.title &&
    a.status === b.status &&
    a.stackSize === b.stackSize &&
    a.selected === b.selected &&
    a.expanded === b.expanded &&
    a.stackCards === b.stackCards &&
    a.stackTitles === b.stackTitles &&
    a.stackStatuses === b.stackStatuses
  );
}

function slotView(input: RowInput, i: number): SlotView {
  const { board } = input;
  const stack = board.slotStacks[i] ?? null;
  const stackSize = stack?.length ?? 0;
  const expanded = stackSize > 0 && input.expanded.has(i);
  return {
    slot: i,
    label: input.numbers[i] ?? '',
    card: board.slotIds[i] ?? null,
    title: board.titles[i] ?? null,
    status: board.statuses[i] ?? null,
    stackSize,
    selected: input.selected === i,
    expanded,
    stackCards: expanded ? stack : null,
    stackTitles: expanded ? (board.stackTitles?.[i] ?? null) : null,
    stackStatuses: expanded ? (board.stackStatuses?.[i] ?? null) : null,
    text: board.notes[i] ?? null,
    synopsis: board.slotSynopses?.[i] ?? null,
    colour: board.sceneColors?.[i] ?? null,
    chars: board.sceneChars?.[i] ?? null,
    pov: board.slotPovChars?.[i] ?? null,
    location: board.slotLocations?.[i] ?? null,
    act: board.slotActTags?.[i] ?? null,
    chapter: board.slotChapterTags?.[i] ?? null,
    wordTarget: board.slotWordCounts?.[i] ?? null,
    mode: board.slotModes[i] === 'research' ? 'research' : 'writing',
    swt: board.slotSwt?.[i] ?? null,
    photo: board.slotPhotos?.[i] ?? null,
    purpose: board.scenePurposes?.[i] ?? null,
    beatDesc: board.beatDescs?.[i] ?? null,
    stackChars: stackSize > 0 ? (board.stackChars?.[i] ?? null) : null,
    stackLocations: stackSize > 0 ? (board.stackLocations?.[i] ?? null) : null,
    entries: expanded && stack ? entryViews(board, i, stack) : null,
    arcs: input.arcs[i] ?? NO_ARCS,
  };
}

function entryViews(board: Board, i: number, stack: readonly CardId[]): EntryView[] {
  const at = <T,>(outer: readonly (readonly (T | null)[] | null)[] | null, j: number): T | null => outer?.[i]?.[j] ?? null;
  return stack.map((card, j) => ({
    card,
    title: at(board.stackTitles, j),
    text: at(board.stackNotes, j),
    status: at(board.stackStatuses, j),
    colour: at(board.stackColors, j),
    chars: at(board.stackChars, j),
    pov: at(board.stackPovChars, j),
    location: at(board.stackLocations, j),
    act: at(board.stackActTags, j),
    chapter: at(board.stackChapterTags, j),
    excluded: at(board.stackChapterExclude, j) === true,
    mode: at(board.stackModes, j),
    wordTarget: at(board.stackWordCounts, j),
  }));
}

/** How many arc records and pinned notes point at each slot of the board. */
export function arcCountsOf(board: Board, records: { storyQuestions: readonly Record<string, unknown>[]; plantPayoffs: readonly Record<string, unknown>[]; knowledgeItems: readonly Record<string, unknown>[] }): (ArcCounts | undefined)[] {
  const out: (ArcCounts | undefined)[] = [];
  const bump = (slot: unknown, key: keyof ArcCounts, seen: Set<number>): void => {
    if (typeof slot !== 'number' || !Number.isInteger(slot) || slot < 0 || slot >= board.slotIds.length || seen.has(slot)) return;
    seen.add(slot);
    const c = (out[slot] ??= { ...NO_ARCS });
    c[key]++;
  };
  const count = (list: readonly Record<string, unknown>[], key: keyof ArcCounts, fields: readonly string[], lists: readonly string[]): void => {
    for (const r of list) {
      const ids = r['plannerIds'];
      if (Array.isArray(ids) && ids.length > 0 && !ids.includes(board.id)) continue;
      const seen = new Set<number>();
      for (const f of fields) bump(r[f], key, seen);
      for (const l of lists) if (Array.isArray(r[l])) for (const s of r[l] as unknown[]) bump(s, key, seen);
    }
  };
  count(records.storyQuestions, 'questions', ['raisedAt', 'answeredAt'], ['stages']);
  count(records.plantPayoffs, 'plants', ['plantedAt', 'payoffAt'], ['appearances']);
  count(records.knowledgeItems, 'knowledge', ['raisedAt', 'resolvedAt'], ['stages']);
  for (const note of board.stickyNotes ?? []) bump(note.slotIndex, 'notes', new Set());
  return out;
}

function sameGroup(a: TrackGroup, b: TrackGroup): boolean {
  return a.labelSlot === b.labelSlot && a.title === b.title && a.slots.length === b.slots.length && a.slots[0] === b.slots[0];
}

/** The rows of every group, reusing whatever did not change since `cache`. */
export function buildRows(input: RowInput, cache: RowCache): { rows: Map<TrackKey, RowData>; cache: RowCache } {
  const slots = new Array<SlotView | undefined>(input.board.slotIds.length);
  const rows = new Map<TrackKey, RowData>();
  for (const group of input.groups) {
    const key = input.keys.get(group.labelSlot) ?? '';
    const previous = cache.rows.get(key);
    let changed = previous === undefined || !sameGroup(previous.group, group) || previous.slots.length !== group.slots.length;
    let occupied = 0;
    const views = group.slots.map((i, k) => {
      const fresh = slotView(input, i);
      const old = cache.slots[i];
      const view = old && sameSlot(old, fresh) ? old : fresh;
      slots[i] = view;
      if (view.card !== null) occupied++;
      if (previous?.slots[k] !== view) changed = true;
      return view;
    });
    const phantoms = group.title === null ? input.phantoms : 0;
    if (previous && !changed && previous.phantoms === phantoms) {
      rows.set(key, previous);
      continue;
    }
    rows.set(key, { key, group, slots: views, phantoms, occupied });
  }
  return { rows, cache: { slots, rows } };
}
