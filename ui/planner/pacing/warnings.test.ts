import { describe, expect, it } from 'vitest';
import { newBoard } from '../model/board';
import type { Pacing } from '../model/types';
import { pacingWarnings } from './warnings';

const S: Pacing = 'Static';
const A: Pacing = 'Acceleration';

describe('the pacing warning', () => {
  it.each([
    ['static in slots 2 to 4 only', [A, S, S, S, A], ['Scenes 2–4: 3 consecutive static scenes — consider varying the pace']],
    ['two static scenes are no run', [S, S, A, S, S], []],
    ['an empty slot ends a run', [S, S, null, S, S, S, S], ['Scenes 4–7: 4 consecutive static scenes — consider varying the pace']],
    ['a run at both ends', [S, S, S, A, S, S, S], ['Scenes 1–3: 3 consecutive static scenes — consider varying the pace', 'Scenes 5–7: 3 consecutive static scenes — consider varying the pace']],
  ] as const)('%s', (_name, speeds, expected) => {
    const board = newBoard({ slots: speeds.length });
    expect(pacingWarnings(board, (s) => speeds[s] ?? null)).toEqual(expected);
  });

  it('reads the slot override of the card’s speed', () => {
    const board = newBoard({ slots: 4 });
    board.slotIds = [-1, -1, -1, -1];
    board.slotSwt = [{ s: 'Static' }, { s: 'Static' }, { s: 'Static' }, null];
    expect(pacingWarnings(board)).toEqual(['Scenes 1–3: 3 consecutive static scenes — consider varying the pace']);
  });
});
