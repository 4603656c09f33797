// A structural edit of a board, as data. The same value drives the change of the
// board's parallel lists and the remapping of every stored slot reference, so
// the two can never disagree.

export type StructuralEdit =
  | { kind: 'insert'; at: number }
  | { kind: 'remove'; at: number }
  | { kind: 'clear'; at: number }
  | { kind: 'swap'; a: number; b: number }
  | { kind: 'move'; from: number; to: number }
  | { kind: 'insertStack'; slot: number; at: number; card?: number }
  | { kind: 'removeStack'; slot: number; at: number };

export interface StackEntryRef {
  slot: number;
  stack: number;
}

/** A scene of a slot: its own card (`stack` null) or one of its stack entries. */
export interface SceneRef {
  slot: number;
  stack: number | null;
}

/** How an edit moves references. null: the reference is dropped. */
export interface Remap {
  /** A reference to the scene in a slot: gone when the slot is removed or cleared. */
  scene(r: number): number | null;
  /** A reference to a slot as a place on the board: survives a clear. */
  slot(r: number): number | null;
  /** A position between slots (a story marker stands before slot p). */
  gap(p: number): number;
  /** A reference to a stack entry: gone with its slot's stack; an entry taken out of its stack may become a slot's own card. */
  entry(ref: StackEntryRef): SceneRef | null;
  /**
   * Where a scene anchored on a slot's own card goes when that card joins
   * another slot's stack (a merge); absent or null: the anchor stays with the slot.
   */
  card?(slot: number): StackEntryRef | null;
  /** A position between the stack entries of one slot. */
  stackGap(slot: number, p: number): number;
}

function moveIndex(r: number, from: number, to: number): number {
  if (r === from) return to;
  if (from < to && r > from && r <= to) return r - 1;
  if (from > to && r >= to && r < from) return r + 1;
  return r;
}

function slotRemap(slotOf: (r: number) => number | null, clearAt: number | null): Remap {
  return {
    scene: (r) => (r === clearAt ? null : slotOf(r)),
    slot: slotOf,
    gap: (p) => slotOf(p) ?? p,
    entry: ({ slot, stack }) => {
      if (slot === clearAt) return null;
      const next = slotOf(slot);
      return next === null ? null : { slot: next, stack };
    },
    stackGap: (_slot, p) => p,
  };
}

export function remapFor(edit: StructuralEdit): Remap {
  switch (edit.kind) {
    case 'insert':
      return slotRemap((r) => (r >= edit.at ? r + 1 : r), null);
    case 'remove': {
      const remap = slotRemap((r) => (r === edit.at ? null : r > edit.at ? r - 1 : r), null);
      // A marker standing before the removed slot now stands before the next one.
      return { ...remap, gap: (p) => (p > edit.at ? p - 1 : p) };
    }
    case 'clear':
      return slotRemap((r) => r, edit.at);
    case 'swap':
      return slotRemap((r) => (r === edit.a ? edit.b : r === edit.b ? edit.a : r), null);
    case 'move':
      return slotRemap((r) => moveIndex(r, edit.from, edit.to), null);
    case 'insertStack':
      return {
        scene: (r) => r,
        slot: (r) => r,
        gap: (p) => p,
        entry: (ref) => (ref.slot === edit.slot && ref.stack >= edit.at ? { slot: ref.slot, stack: ref.stack + 1 } : ref),
        stackGap: (slot, p) => (slot === edit.slot && p >= edit.at ? p + 1 : p),
      };
    case 'removeStack':
      return {
        scene: (r) => r,
        slot: (r) => r,
        gap: (p) => p,
        entry: (ref) => {
          if (ref.slot !== edit.slot || ref.stack < edit.at) return ref;
          return ref.stack === edit.at ? null : { slot: ref.slot, stack: ref.stack - 1 };
        },
        stackGap: (slot, p) => (slot === edit.slot && p > edit.at ? p - 1 : p),
      };
  }
}
