import { describe, expect, it } from 'vitest';
import { formatStoryDate, parseStoryDate, yearsEarlier } from './storyDates';

describe('story dates', () => {
  it.each([
    ['1921-03-05', '5 Mar 1921'],
    ['0800-12-25', '25 Dec 0800'],
    ['2021-02-29', null],
    ['2020-13-01', null],
    ['5 March', null],
    [null, null],
  ])('%s is shown as %s', (value, shown) => expect(formatStoryDate(value)).toBe(shown));

  it.each([
    ['1921-03-05', 5, '1916-03-05'],
    ['2024-02-29', 1, '2023-03-01'],
    ['2024-02-29', 4, '2020-02-29'],
    ['0050-06-01', 100, null],
    [null, 10, '2016-07-04'],
    ['not a date', 1, '2025-07-04'],
  ])('%s, %d years earlier → %s', (value, years, expected) => {
    expect(yearsEarlier(value, years, new Date(2026, 6, 4, 23, 30))).toBe(expected);
  });

  it('reads only real calendar dates', () => {
    expect(parseStoryDate('1900-02-29')).toBeNull();
    expect(parseStoryDate('2000-02-29')).toEqual({ year: 2000, month: 2, day: 29 });
  });
});
