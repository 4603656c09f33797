import { describe, expect, it } from 'vitest';
import { normaliseBoard } from './board';
import { countWords, recordWordHistory, totalWords } from './words';

describe('word counts', () => {
  it.each([
    ['', 0],
    ['   ', 0],
    ['  one  two ', 2],
    ['one\n\ntwo\tthree', 3],
    ['<p>one</p><p>two</p>', 2],
    ['<h1>Title</h1><p>Body text</p>', 3],
    ['<ul><li>a</li><li>b</li></ul>', 2],
    ['one<br>two<br/>three', 3],
    ['<div>one</div><div>two</div>', 2],
    ['wo<b>rd</b> and <em>more</em>', 3],
    ['<p> </p><p>&nbsp;</p>', 0],
    ['<span data-beat-id="x" style="display:none"></span><p>Hello world</p>', 2],
    ['a < b and c > d', 7],
  ])('%j has %i words', (text, words) => {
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
