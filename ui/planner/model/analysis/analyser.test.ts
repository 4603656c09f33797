import { describe, expect, it } from 'vitest';
import { normaliseBoard } from '../board';
import type { Board } from '../types';
import { totalWords } from '../words';
import { createBoardAnalyser, MIN_SENSE_WORDS } from './analyser';
import { boardTargets, slotWritten, stackWritten } from './written';

const words = (n: number, word = 'plain'): string => Array.from({ length: n }, () => word).join(' ');

/** Slot 0 writing with a stack of a writing and a research entry; slot 1 research with a stack; slot 2 empty. */
function mixedBoard(): Board {
  return normaliseBoard({
    slotIds: [1, 2, null],
    notes: ['one two three', 'four five', null],
    slotModes: ['writing', 'research', 'writing'],
    slotStacks: [[3, 4], [5], null],
    stackNotes: [['six seven', 'eight'], ['nine ten'], null],
    stackModes: [[null, 'research'], [null], null],
    slotWordCounts: [1000, 500, null],
    stackWordCounts: [[200, 300], [400], null],
  });
}

describe('written words and targets', () => {
  it('count nothing of a research scene: its words, its stack, its targets', () => {
    const board = mixedBoard();
    expect([slotWritten(board, 0), slotWritten(board, 1), slotWritten(board, 2)]).toEqual([3, null, null]);
    expect([stackWritten(board, 0, 0), stackWritten(board, 0, 1), stackWritten(board, 1, 0)]).toEqual([2, null, null]);
    expect(boardTargets(board)).toBe(1000 + 200);
    const analysis = createBoardAnalyser().analyse(board);
    expect(analysis.total).toBe(5);
    // The panel's total and the daily history's are one and the same.
    expect(analysis.total).toBe(totalWords(board));
  });
});

describe('sense densities', () => {
  const board = (notes: (string | null)[], extra: Record<string, unknown> = {}): Board =>
    normaliseBoard({ slotIds: notes.map(() => -1), notes, ...extra });

  it('need at least 25 words in a scene', () => {
    const at24 = `${words(MIN_SENSE_WORDS - 3)} bright glow`;
    const at25 = `${words(MIN_SENSE_WORDS - 3)} bright glow rain`;
    const { densities } = createBoardAnalyser().analyse(board([at24, at25]));
    expect(densities.sight).toEqual([null, 1]);
    expect(densities.sound).toEqual([null, 1]);
  });

  it('are normalised by the densest scene of each sense; a sense nobody uses has no values', () => {
    const a = `${words(46)} red light glow look`; // 4 sight words of 50
    const b = `${words(48)} see rain`; // 1 sight, 1 sound of 50
    const { densities } = createBoardAnalyser().analyse(board([a, b, null]));
    expect(densities.sight).toEqual([1, 0.25, null]);
    expect(densities.sound).toEqual([0, 1, null]);
    expect(densities.taste).toEqual([null, null, null]);
  });

  it('read the synopsis of a slot without text, and the texts of its stack, markup stripped', () => {
    const b = board([null], {
      slotSynopses: [`${words(20)} smoke`],
      slotStacks: [[7]],
      stackNotes: [[`<p>${words(3)}</p><p>the sweet taste</p>`]],
    });
    const [slot] = createBoardAnalyser().analyse(b).slots;
    expect(slot?.senseWords).toBe(21 + 6);
    expect(slot?.senses).toEqual([0, 0, 1, 2, 0]);
    expect(slot?.written).toBeNull();
  });

  it('follow a changed text and reuse what did not change', () => {
    const analyser = createBoardAnalyser();
    const before = board([`${words(30)} glow`, `${words(30)} rain`]);
    const first = analyser.analyse(before);
    expect(analyser.analyse(before)).toBe(first);
    const after = { ...before, notes: [before.notes[0] ?? null, `${words(30)} rain thunder smoke`] };
    const second = analyser.analyse(after);
    expect(second.slots[0]).toEqual(first.slots[0]);
    expect(second.slots[1]?.senses).toEqual([0, 2, 1, 0, 0]);
    expect(second.total).toBe(first.total + 2);
  });
});
