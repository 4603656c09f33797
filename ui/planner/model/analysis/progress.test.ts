import { describe, expect, it } from 'vitest';
import { activityChart, deadlineEnd, parseTarget, progressLine, quotaLine, quotaOf, readingTime, pagesOf, streakOf, TARGET_PRESETS, wordsOnDay, wordsToday } from './progress';

const DAY = 86_400_000;

describe('the target and the deadline', () => {
  it('takes a positive whole number as the target and clears it for anything else', () => {
    expect(['85000', ' 12 ', '0', '-5', '2.5', 'abc', ''].map(parseTarget)).toEqual([85000, 12, null, null, null, null, null]);
    expect(TARGET_PRESETS.find((p) => p.label === 'Short')?.words).toBe(7500);
  });

  it('reads the deadline as a date of the writer’s own calendar, ending at 23:59:59 local time', () => {
    const end = deadlineEnd('2026-03-10');
    expect([end?.getFullYear(), end?.getMonth(), end?.getDate(), end?.getHours(), end?.getMinutes()]).toEqual([2026, 2, 10, 23, 59]);
    expect(deadlineEnd('2026-02-31')).toBeNull();
    expect(deadlineEnd('10/03/2026')).toBeNull();
  });

  it('gives the daily quota, and says when the target is reached', () => {
    const end = (deadlineEnd('2026-03-10') as Date).getTime();
    const tenDaysLeft = end - 9.5 * DAY;
    expect(quotaOf(40_000, 90_000, '2026-03-10', tenDaysLeft)).toEqual({ quota: 5000, days: 10 });
    expect(quotaLine({ quota: 5000, days: 10 })).toBe(`${(5000).toLocaleString()} words/day for 10 days to finish on time`);
    expect(quotaLine({ quota: 7, days: 1 })).toBe('7 words/day for 1 day to finish on time');
    expect(quotaOf(95_000, 90_000, '2026-03-10', tenDaysLeft)).toEqual({ quota: 0, days: 10 });
    expect(quotaLine({ quota: 0, days: 10 })).toBe('Target reached');
    // A deadline in the past leaves one day, never zero or less.
    expect(quotaOf(0, 100, '2026-03-10', end + 5 * DAY)).toEqual({ quota: 100, days: 1 });
    expect(quotaOf(0, null, '2026-03-10', end)).toBeNull();
    expect(quotaOf(0, 100, null, end)).toBeNull();
  });

  it('shows pages, reading time and the progress line', () => {
    expect([pagesOf(40_000), readingTime(40_000), readingTime(100)]).toEqual([160, '2.7h', '0.0h']);
    expect(progressLine(40_000, 90_000)).toBe(`44% · ${(40_000).toLocaleString()} / ${(90_000).toLocaleString()} written · ${(50_000).toLocaleString()} to go`);
    expect(progressLine(95_000, 90_000)).toBe(`100% · ${(95_000).toLocaleString()} / ${(90_000).toLocaleString()} written`);
  });
});

describe('writing activity', () => {
  const now = Date.UTC(2026, 2, 10, 15);

  it('with history only for today, today shows 0 and there is no streak', () => {
    const history = { '2026-03-10': 500 };
    expect([wordsToday(history, 800, now), streakOf(history, 800, now)]).toEqual([0, 0]);
  });

  it('counts each day against the latest earlier day, and the streak back from yesterday', () => {
    const history = { '2026-03-05': 100, '2026-03-07': 300, '2026-03-08': 250, '2026-03-09': 400, '2026-03-10': 450 };
    expect(['2026-03-05', '2026-03-06', '2026-03-07', '2026-03-08', '2026-03-09'].map((d) => wordsOnDay(history, d))).toEqual([0, 0, 200, 0, 150]);
    expect(wordsToday(history, 700, now)).toBe(300);
    // Today and yesterday wrote; the 8th fell back.
    expect(streakOf(history, 700, now)).toBe(2);
    expect(streakOf(history, 400, now)).toBe(1 - 1 + 1);
  });

  it('charts fourteen days ending today, scaled to the busiest at 34 px, at least 2 px', () => {
    const history = { '2026-03-08': 100, '2026-03-09': 200 };
    const chart = activityChart(history, 300, now);
    expect(chart).toHaveLength(14);
    expect(chart[0]?.date).toBe('2026-02-25');
    expect(chart.slice(-2)).toEqual([
      { date: '2026-03-09', words: 100, height: 34 },
      { date: '2026-03-10', words: 100, height: 34 },
    ]);
    expect(chart[0]?.height).toBe(2);
  });
});
