// A scene's story date: an ISO calendar date (year-month-day) on the board,
// shown the British way ("5 Mar 1921").
const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'] as const;

interface CalendarDate {
  year: number;
  month: number;
  day: number;
}

const isLeap = (y: number): boolean => (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
const daysIn = (y: number, m: number): number => (m === 2 ? (isLeap(y) ? 29 : 28) : [4, 6, 9, 11].includes(m) ? 30 : 31);

/** A stored value as a calendar date; null for anything that is not a real date. */
export function parseStoryDate(value: string | null | undefined): CalendarDate | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value ?? '');
  if (!m) return null;
  const [year, month, day] = [Number(m[1]), Number(m[2]), Number(m[3])];
  if (month < 1 || month > 12 || day < 1 || day > daysIn(year, month)) return null;
  return { year, month, day };
}

const iso = (d: CalendarDate): string => `${String(d.year).padStart(4, '0')}-${String(d.month).padStart(2, '0')}-${String(d.day).padStart(2, '0')}`;

/** "5 Mar 1921"; null when the value is not a date. */
export function formatStoryDate(value: string | null | undefined): string | null {
  const d = parseStoryDate(value);
  return d ? `${d.day} ${MONTHS[d.month - 1]} ${String(d.year).padStart(4, '0')}` : null;
}

/** Today as a stored value, in local time. */
export function todayStoryDate(now: Date = new Date()): string {
  return iso({ year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate() });
}

/**
 * The date `years` earlier, keeping day and month; from today when there is no
 * date. 29 February of a year that has none becomes 28 February (never 1 March,
 * which would move the scene into another month). Null before year 1.
 */
export function yearsEarlier(value: string | null | undefined, years: number, now: Date = new Date()): string | null {
  const from = parseStoryDate(value) ?? parseStoryDate(todayStoryDate(now));
  if (!from) return null;
  const year = from.year - years;
  if (year < 1) return null;
  return iso({ year, month: from.month, day: Math.min(from.day, daysIn(year, from.month)) });
}

export const YEAR_PRESETS = [1, 5, 10, 25, 50, 100] as const;
