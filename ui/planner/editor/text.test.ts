import { describe, expect, it } from 'vitest';
import { diffTexts, findAll, motivationTagId, namesPattern, nthOccurrence, readingTime, smartInsert, splitSentences, tagLabel, wordCount } from './text';

describe('smart typing', () => {
  it.each([
    ['a second hyphen makes an em dash', 'well-', '-', true, { text: '—', replace: 1 }],
    ['a first hyphen stays', 'well', '-', true, null],
    ['a quote at the start of a paragraph opens', '', '"', true, { text: '“', replace: 0 }],
    ['after a space it opens', 'she said ', '"', true, { text: '“', replace: 0 }],
    ['after a bracket it opens', 'x (', '"', true, { text: '“', replace: 0 }],
    ['after a letter it closes', '“Go', '"', true, { text: '”', replace: 0 }],
    ['with smart quotes off it stays straight', '', '"', false, null],
  ])('%s', (_n, before, typed, smart, result) => {
    expect(smartInsert(before, typed, smart)).toEqual(result);
  });
});

describe('counts', () => {
  it.each([
    [99, null],
    [100, '~1 min read'],
    [401, '~3 min read'],
  ])('%i words read in %s', (words, shown) => {
    expect(readingTime(words)).toBe(shown);
  });
  it('counts words on white space', () => {
    expect(wordCount('  ')).toBe(0);
    expect(wordCount(' one\ntwo  three ')).toBe(3);
  });
});

describe('find', () => {
  it.each([
    ['an empty term finds nothing', 'abc', '', []],
    ['regular-expression characters are literal', 'a.b axb a.b', 'a.b', [0, 8]],
    ['case is ignored', 'Rain rain RAIN', 'rain', [0, 5, 10]],
    ['brackets and stars too', 'x (*) y', '(*)', [2]],
  ])('%s', (_n, text, term, at) => {
    expect(findAll(text, term)).toEqual(at);
  });
});

describe('character names as whole words', () => {
  it.each([
    ['Zoë', 'Zoë smiled; Zoëlle did not.', ['Zoë']],
    ['C++', 'C++ ran, C+ did not.', ['C++']],
    ['Jo (Jr', 'Then Jo (Jr came, not Jo.', ['Jo (Jr']],
    ['Ann', 'ann, Anna and ANN.', ['ann', 'ANN']],
  ])('%s', (name, text, found) => {
    expect(text.match(namesPattern([name])!)).toEqual(found);
  });
  it('no names, no pattern', () => {
    expect(namesPattern(['', '  '])).toBeNull();
  });
});

describe('sentences for Micro-Revision', () => {
  it.each([
    ['sentences end after . ! ? …', 'One. Two! Three? Four… Five', ['One.', 'Two!', 'Three?', 'Four…', 'Five']],
    ['a full stop inside quoted speech keeps it together', '“Stop. Now.” She ran.', ['“Stop. Now.”', 'She ran.']],
    ['straight quotes too', '"Stop. Now." She ran.', ['"Stop. Now."', 'She ran.']],
    ['a decimal point is no end', 'It cost 3.50 today. Yes.', ['It cost 3.50 today.', 'Yes.']],
    ['paragraphs of one character are dropped', 'a\nReal one.', ['Real one.']],
  ])('%s', (_n, text, sentences) => {
    expect(splitSentences(text)).toEqual(sentences);
  });
  it('a quote of fifty words or more is split after all', () => {
    const long = `“${Array.from({ length: 50 }, () => 'word').join(' ')}. More.”`;
    expect(splitSentences(long).length).toBe(2);
  });
  it('finds the second "No." at its own place', () => {
    const text = 'No. Yes. No.';
    expect(nthOccurrence(text, 'No.', 1)).toBe(9);
    expect(nthOccurrence(text, 'No.', 2)).toBe(-1);
  });
});

describe('Track Changes', () => {
  it('empty and unchanged', () => {
    expect(diffTexts('', ' ')).toEqual({ kind: 'empty' });
    expect(diffTexts('Same.', 'Same. ')).toEqual({ kind: 'unchanged' });
  });
  it('marks the words added and removed inside a line and whole lines beyond', () => {
    const result = diffTexts('The cat sat.', 'The dog sat.\nNew line');
    expect(result.kind).toBe('changed');
    if (result.kind !== 'changed') return;
    expect(result.lines[0]).toEqual([
      { kind: 'same', text: 'The ' },
      { kind: 'added', text: 'dog' },
      { kind: 'removed', text: 'cat' },
      { kind: 'same', text: ' sat.' },
    ]);
    expect(result.lines[1]).toEqual([{ kind: 'added', text: 'New line' }]);
    expect([result.added, result.removed]).toEqual([2, 1]);
  });
});

describe('story tag values', () => {
  it('motivation ids and question labels', () => {
    expect(motivationTagId('Mary  Ann Lee')).toBe('char-mary-ann-lee');
    expect(tagLabel('x'.repeat(71))).toBe(`${'x'.repeat(70)}…`);
    expect(tagLabel('short')).toBe('short');
  });
});
