// The figures of the Word Count panel: pages and reading time, progress to the
// target, the daily quota to meet the deadline, and the writing activity of the
// daily history. Pure functions of the board's numbers and the current time.
import { dayKey } from '../words';

export const WORDS_PER_PAGE = 250;
export const PAGES_PER_HOUR = 60;
const DAY_MS = 86_400_000;

export const TARGET_PRESETS: readonly { label: string; words: number }[] = [
  { label: 'Flash', words: 1_000 },
  { label: 'Short', words: 7_500 },
  { label: 'Novella', words: 30_000 },
  { label: 'Novel', words: 90_000 },
  { label: 'Epic', words: 150_000 },
];

/** A positive whole number typed by the writer, else null (which clears the target). */
export function parseTarget(text: string): number | null {
  const trimmed = text.trim();
  if (!/^\d+$/.test(trimmed)) return null;
  const value = Number(trimmed);
  return Number.isSafeInteger(value) && value > 0 ? value : null;
}

export const pagesOf = (total: number): number => Math.round(total / WORDS_PER_PAGE);

/** Reading time in hours with one decimal, e.g. "1.5h". */
export const readingTime = (total: number): string => `${(pagesOf(total) / PAGES_PER_HOUR).toFixed(1)}h`;

/** Progress to the target in whole percent, at most 100. */
export const progressPercent = (total: number, target: number): number => Math.min(100, Math.round((total / target) * 100));

/**
 * The end of the deadline day in the writer's own time zone. The stored date
 * is a calendar date: read as UTC it would end hours early or late.
 */
export function deadlineEnd(deadline: string | null): Date | null {
  const match = deadline ? /^(\d{4})-(\d{2})-(\d{2})$/.exec(deadline) : null;
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const end = new Date(year, month - 1, day, 23, 59, 59);
  // 2026-02-31 would roll over into March: not a date.
  return end.getFullYear() === year && end.getMonth() === month - 1 && end.getDate() === day ? end : null;
}

export interface Quota {
  /** Words a day still needed; 0 when nothing remains. */
  quota: number;
  days: number;
}

/** The daily quota to reach the target by the deadline; null without both. */
export function quotaOf(total: number, target: number | null, deadline: string | null, now: number): Quota | null {
  const end = deadlineEnd(deadline);
  if (!target || target <= 0 || !end) return null;
  const days = Math.max(1, Math.ceil((end.getTime() - now) / DAY_MS));
  const remaining = Math.max(0, target - total);
  return { quota: remaining === 0 ? 0 : Math.ceil(remaining / days), days };
}

const grouped = (n: number): string => n.toLocaleString();
const plural = (n: number, word: string): string => `${word}${n === 1 ? '' : 's'}`;

export function quotaLine({ quota, days }: Quota): string {
  return quota === 0 ? 'Target reached' : `${grouped(quota)} words/day for ${days} ${plural(days, 'day')} to finish on time`;
}

/** The progress line under the target's bar. */
export function progressLine(total: number, target: number): string {
  const percent = progressPercent(total, target);
  const line = `${percent}% · ${grouped(total)} / ${grouped(target)} written`;
  return percent < 100 ? `${line} · ${grouped(target - total)} to go` : line;
}

type History = Readonly<Record<string, number>>;

/** The latest day of the history before `day` (ISO dates sort as text). */
function latestBefore(history: History, day: string): string | null {
  let best: string | null = null;
  for (const key of Object.keys(history)) if (key < day && (best === null || key > best)) best = key;
  return best;
}

/** Words written on a day: the growth of the total since the day before it in the history. */
export function wordsOnDay(history: History, day: string): number {
  const value = history[day];
  if (value === undefined) return 0;
  const earlier = latestBefore(history, day);
  return earlier === null ? 0 : Math.max(0, value - (history[earlier] as number));
}

/** Words written today: the total now against the last day before today. */
export function wordsToday(history: History, total: number, now: number): number {
  const earlier = latestBefore(history, dayKey(now));
  return earlier === null ? 0 : Math.max(0, total - (history[earlier] as number));
}

const MAX_STREAK_DAYS = 365;

/** Days in a row with words: today when it has any, then back from yesterday. */
export function streakOf(history: History, total: number, now: number): number {
  let streak = wordsToday(history, total, now) > 0 ? 1 : 0;
  for (let back = 1; back <= MAX_STREAK_DAYS; back++) {
    if (wordsOnDay(history, dayKey(now - back * DAY_MS)) <= 0) break;
    streak++;
  }
  return streak;
}

export interface DayBar {
  date: string;
  words: number;
  /** Bar height in pixels. */
  height: number;
}

export const CHART_DAYS = 14;
const CHART_HEIGHT = 34;

/** The last fourteen days, 13 days ago through today, scaled to the busiest. */
export function activityChart(history: History, total: number, now: number): DayBar[] {
  const days = Array.from({ length: CHART_DAYS }, (_, k) => {
    const back = CHART_DAYS - 1 - k;
    const date = dayKey(now - back * DAY_MS);
    return { date, words: back === 0 ? wordsToday(history, total, now) : wordsOnDay(history, date) };
  });
  const largest = Math.max(1, ...days.map((d) => d.words));
  return days.map((d) => ({ ...d, height: Math.max(2, Math.round((d.words / largest) * CHART_HEIGHT)) }));
}

/** The quota bar's width in percent; only drawn when there is a quota above 0. */
export const quotaBarPercent = (today: number, quota: number): number => Math.min(100, Math.round((today / quota) * 100));
