// What each track row draws, built from the board with the previous build as a
// template: a slot whose values did not change keeps its old object, and a row
// whose slots all kept theirs keeps its old object too. Memoised rows and cards
// compare by identity, so an edit redraws only the rows and cards it touched.
import type { Board, CardId, Status } from '../model/types';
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
}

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
  /** Placeholder cells drawn after the unlabelled group. */
  phantoms: number;
}

function sameSlot(a: SlotView, b: SlotView): boolean {
  return (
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
  };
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
