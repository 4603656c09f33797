import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { normaliseBoard } from './board';
import { countWords, recordWordHistory, totalWords } from './words';

interface WordCase {
  text: string;
  words: number;
  why: string;
}

// The one table of the word rule, shared with the engine's counter.
const table = JSON.parse(readFileSync(resolve(import.meta.dirname, '../../../engine/project/testdata/word_counts.json'), 'utf8')) as { cases: WordCase[] };

describe('word counts', () => {
  it.each(table.cases.map((c) => [c.why, c.text, c.words] as const))('%s: %j has %i words', (_why, text, words) => {
    expect(countWords(text)).toBe(words);
  });
});

describe('total words of a board', () => {
  it('leaves out research slots with their whole stack, and research stack entries', () => {
    const board = normaliseBoard({
      slotIds: [1, 2, 3],
      notes: ['one two', 'three', '<p>four five six</p>'],
      slotModes: ['writing', 'research', 'writing'],
      slotStacks: [[4, 5], [6], null],
      stackNotes: [['seven', 'eight nine'], ['ten'], null],
      stackModes: [[null, 'research'], [null], null],
    });
    expect(totalWords(board)).toBe(2 + 3 + 1);
  });
});

describe('daily word history', () => {
  const noon = Date.UTC(2024, 4, 10, 12);
  it('fills yesterday too on the very first entry', () => {
    expect(recordWordHistory({}, 120, noon)).toEqual({ '2024-05-09': 120, '2024-05-10': 120 });
  });
  it('sets only today once an earlier day exists', () => {
    expect(recordWordHistory({ '2024-05-01': 50 }, 120, noon)).toEqual({ '2024-05-01': 50, '2024-05-10': 120 });
    const history = { '2024-05-01': 50, '2024-05-10': 120 };
    expect(recordWordHistory(history, 120, noon)).toBe(history);
    expect(recordWordHistory(history, 130, noon)['2024-05-10']).toBe(130);
  });
});
