// Story dates are ISO calendar dates (year-month-day) with no time and no time
// zone: every computation here works on the three numbers, so a date reads and
// moves the same wherever the writer's computer is.

export interface CalendarDay {
  year: number;
  month: number; // 1..12
  day: number; // 1..31
}

const MONTHS = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October', 'November', 'December'] as const;
const WEEKDAYS = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'] as const;
const ISO = /^(-?\d{1,6})-(\d{2})-(\d{2})$/;

const isLeap = (year: number): boolean => (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;

export function daysInMonth(year: number, month: number): number {
  return month === 2 ? (isLeap(year) ? 29 : 28) : [4, 6, 9, 11].includes(month) ? 30 : 31;
}

/** The calendar day of an ISO date; null for anything that is not a real day. */
export function parseIsoDate(text: string | null | undefined): CalendarDay | null {
  const m = ISO.exec(text?.trim() ?? '');
  if (!m) return null;
  const day = { year: Number(m[1]), month: Number(m[2]), day: Number(m[3]) };
  if (day.month < 1 || day.month > 12 || day.day < 1 || day.day > daysInMonth(day.year, day.month)) return null;
  return day;
}

const pad = (n: number, width: number): string => (n < 0 ? '-' + String(-n).padStart(width, '0') : String(n).padStart(width, '0'));

export function isoDate(d: CalendarDay): string {
  return `${pad(d.year, 4)}-${pad(d.month, 2)}-${pad(d.day, 2)}`;
}

/** Today on the writer's own calendar (local time, not UTC). */
export function localToday(now: Date = new Date()): CalendarDay {
  return { year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate() };
}

/** Day of the week, 0 = Sunday, by the proleptic Gregorian calendar (Zeller's congruence, valid for any year). */
export function weekday({ year, month, day }: CalendarDay): number {
  const m = month < 3 ? month + 12 : month;
  const y = month < 3 ? year - 1 : year;
  const k = ((y % 100) + 100) % 100;
  const j = Math.floor(y / 100);
  const h = (day + Math.floor((13 * (m + 1)) / 5) + k + Math.floor(k / 4) + Math.floor(j / 4) + 5 * j) % 7;
  // Zeller counts 0 = Saturday.
  return (((h + 6) % 7) + 7) % 7;
}

/** "5 Mar 1921"; the text itself when it is not a date. */
export function shortDate(text: string): string {
  const d = parseIsoDate(text);
  return d ? `${d.day} ${MONTHS[d.month - 1]!.slice(0, 3)} ${pad(d.year, 4)}` : text;
}

/** "Saturday 5 March 1921"; the text itself when it is not a date. */
export function longDate(text: string): string {
  const d = parseIsoDate(text);
  return d ? `${WEEKDAYS[weekday(d)]} ${d.day} ${MONTHS[d.month - 1]} ${pad(d.year, 4)}` : text;
}

/**
 * The same day and month `years` earlier. A day the earlier year lacks (29
 * February) rolls over into the next month rather than being clamped.
 */
export function yearsEarlier(from: CalendarDay, years: number): CalendarDay {
  const year = from.year - years;
  const last = daysInMonth(year, from.month);
  if (from.day <= last) return { year, month: from.month, day: from.day };
  return from.month === 12 ? { year: year + 1, month: 1, day: from.day - last } : { year, month: from.month + 1, day: from.day - last };
}

export const DATE_PRESETS = [1, 5, 10, 25, 50, 100] as const;
export const presetLabel = (years: number): string => `${years} year${years === 1 ? '' : 's'} earlier`;
