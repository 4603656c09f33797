// The board's parallel lists: every per-slot list as long as the board, every
// per-entry list as long as its slot's stack.
import { expect } from 'vitest';
import { SLOT_LISTS, STACK_LISTS, type Board } from '../model/types';

export function expectAligned(b: Board): void {
  const n = b.slotIds.length;
  for (const key of [...SLOT_LISTS, ...STACK_LISTS]) {
    const list = b[key] as unknown[] | null;
    if (list !== null) expect(list, key).toHaveLength(n);
  }
  for (const key of STACK_LISTS) {
    (b[key] as (unknown[] | null)[] | null)?.forEach((inner, i) => inner === null || expect(inner, `${key}[${i}]`).toHaveLength(b.slotStacks[i]?.length ?? 0));
  }
}
