// The scene choices of the arc panels' slot pickers: every slot of the board
// that holds a card, each followed by its stack entries.
import type { Board } from '../model/types';

export const PICKER_LIMIT = 200;

export interface SlotChoice {
  /** The slot a choice selects (a stack entry selects its slot). */
  slot: number;
  label: string;
  /** A stack entry, drawn indented under its slot. */
  entry: boolean;
}

const two = (n: number): string => String(n).padStart(2, '0');

/** The label of a slot reference: its title, else "Scene " and its number. */
export function slotLabel(board: Pick<Board, 'titles'>, slot: number): string {
  return board.titles[slot] || `Scene ${slot + 1}`;
}

/** Choices in slot order; slots stop being added once the list holds `limit` entries. */
export function slotChoices(board: Pick<Board, 'slotIds' | 'titles' | 'slotStacks' | 'stackTitles'>, exclude: ReadonlySet<number> = new Set(), limit = PICKER_LIMIT): SlotChoice[] {
  const out: SlotChoice[] = [];
  for (let s = 0; s < board.slotIds.length && out.length < limit; s++) {
    if (board.slotIds[s] == null || exclude.has(s)) continue;
    out.push({ slot: s, label: board.titles[s] || `Scene ${two(s + 1)}`, entry: false });
    const stack = board.slotStacks[s] ?? [];
    stack.forEach((_, j) => out.push({ slot: s, label: `↳ ${board.stackTitles?.[s]?.[j] || `Stack ${j + 2}`}`, entry: true }));
  }
  return out;
}
