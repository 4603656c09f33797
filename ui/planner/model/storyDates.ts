// A scene's story date: an ISO calendar date (year-month-day) on the board,
// shown the British way ("5 Mar 1921"). The calendar arithmetic is the one in
// calendar.ts, shared with the timeline.
import { isoDate, localToday, parseIsoDate, shortDate, yearsEarlier as calendarYearsEarlier, DATE_PRESETS } from './calendar';

/** A stored value as a calendar date; null for anything that is not a real date (years 0001–9999). */
export function parseStoryDate(value: string | null | undefined) {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(value ?? '')) return null;
  return parseIsoDate(value);
}

/** "5 Mar 1921"; null when the value is not a date. */
export function formatStoryDate(value: string | null | undefined): string | null {
  return parseStoryDate(value) ? shortDate(value as string) : null;
}

/** Today as a stored value, on the writer's own calendar. */
export function todayStoryDate(now: Date = new Date()): string {
  return isoDate(localToday(now));
}

/**
 * The date `years` earlier, keeping day and month; from today when there is no
 * date. 29 February of a year that has none rolls over to 1 March. Null before year 1.
 */
export function yearsEarlier(value: string | null | undefined, years: number, now: Date = new Date()): string | null {
  const from = parseStoryDate(value) ?? localToday(now);
  const earlier = calendarYearsEarlier(from, years);
  return earlier.year < 1 ? null : isoDate(earlier);
}

export const YEAR_PRESETS = DATE_PRESETS;
