import { describe, expect, it } from 'vitest';
import {
  actNames,
  characterColour,
  characterHash,
  completeChapterColours,
  defaultCharacterColour,
  luma,
  nextStatus,
  projectFileStem,
  replaceOldCharacterColours,
  textOnFillIsDark,
} from './labels';

describe('character colours', () => {
  it('gives Anna palette entry 16 by the name hash', () => {
    expect(characterHash('Anna')).toBe(2045632);
    expect(defaultCharacterColour('Anna')).toBe('#8898aa');
  });

  it('keeps the hash in 32-bit steps for long names', () => {
    const name = 'Anastasia Wilhelmina Fitzgerald-Montgomery';
    expect(Number.isSafeInteger(characterHash(name))).toBe(true);
    expect(defaultCharacterColour(name)).toMatch(/^#[0-9a-f]{6}$/);
  });

  it('uses a stored colour, and replaces the old palette with the hash colour', () => {
    expect(characterColour('Anna', { Anna: '#123456' })).toBe('#123456');
    expect(characterColour('Anna', { Anna: 'red' })).toBe('#8898aa');
    const stored = { Anna: '#EF4444', Ben: '#123456' };
    expect(replaceOldCharacterColours(stored)).toEqual({ Anna: '#8898aa', Ben: '#123456' });
    const fine = { Ben: '#123456' };
    expect(replaceOldCharacterColours(fine)).toBe(fine);
  });
});

describe('colour labels', () => {
  it.each([
    // (299·255 + 587·215 + 114·0) / 1000
    ['#ffd700', 202.45, true],
    ['#000000', 0, false],
    ['#8c8c8c', 140, false],
  ])('%s has luma %d; dark text: %s', (colour, value, dark) => {
    expect(luma(colour)).toBeCloseTo(value, 5);
    expect(textOnFillIsDark(colour)).toBe(dark);
  });
});

describe('statuses and acts', () => {
  it('cycles the status through every value and back to none', () => {
    const seen: (string | null)[] = [null];
    let status = nextStatus(null);
    while (status !== null) {
      seen.push(status);
      status = nextStatus(status);
    }
    expect(seen).toEqual([null, 'draft', 'progress', 'done', 'revising']);
  });

  it.each([
    [[], null, ['Story']],
    [[3], null, ['Beginning', 'End']],
    [[3, 6], null, ['Beginning', 'Middle', 'End']],
    [[3, 6], ['A', 'B'], ['Beginning', 'Middle', 'End']],
    [[3, 6], ['A', 'B', 'C'], ['A', 'B', 'C']],
    [[1, 2, 3, 4, 5, 6, 7, 8, 9], null, ['Act I', 'Act II', 'Act III', 'Act IV', 'Act V', 'Act VI', 'Act VII', 'Act VIII', 'Act 9', 'Act 10']],
  ])('markers %j with labels %j are named %j', (markers, labels, names) => {
    expect(actNames(markers, labels)).toEqual(names);
  });
});

describe('chapter colours', () => {
  it('gives each chapter without a colour the first unused palette colour', () => {
    expect(completeChapterColours(['One', 'Two'], ['Three', null, 'One'], { Two: '#6366f1' })).toEqual({
      One: '#0ea5e9',
      Two: '#6366f1',
      Three: '#10b981',
    });
  });
  it('falls back to the position once the palette is used up', () => {
    const names = Array.from({ length: 10 }, (_, i) => `C${i}`);
    expect(completeChapterColours(names, null, {})['C9']).toBe('#6366f1');
  });
});

describe('project file stem', () => {
  it.each([
    ['A/B: "C"?', 'AB C'],
    ['', 'My Story'],
    ['<|>', 'My Story'],
  ])('%j gives %j', (name, stem) => expect(projectFileStem(name)).toBe(stem));
});
