// Dates of entries: the relative form on a chip, the presets, dating by age.
const DAY_MS = 86_400_000;

export const DATE_PRESETS: readonly { label: string; days: number }[] = [
  { label: 'Yesterday', days: 1 },
  { label: '1 week ago', days: 7 },
  { label: '1 month ago', days: 30 },
  { label: '3 months ago', days: 91 },
  { label: '6 months ago', days: 182 },
  { label: '1 year ago', days: 365 },
  { label: '2 years ago', days: 730 },
  { label: '5 years ago', days: 1825 },
  { label: '10 years ago', days: 3650 },
  { label: '20 years ago', days: 7300 },
];

const pad = (n: number): string => String(n).padStart(2, '0');

/** The local calendar date `days` days before `today`. */
export function daysBefore(days: number, today: Date = new Date()): string {
  const d = new Date(today.getFullYear(), today.getMonth(), today.getDate() - days);
  const year = d.getFullYear();
  const shown = year < 0 ? `-${String(-year).padStart(6, '0')}` : year > 9999 ? `+${String(year).padStart(6, '0')}` : String(year).padStart(4, '0');
  return `${shown}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

function parseDate(iso: string): Date | null {
  const m = /^([+-]?\d{4,6})-(\d{2})-(\d{2})$/.exec(iso);
  if (!m) return null;
  const d = new Date(0, Number(m[2]) - 1, Number(m[3]));
  d.setFullYear(Number(m[1]));
  return Number.isNaN(d.getTime()) ? null : d;
}

export function daysAgo(iso: string, today: Date = new Date()): number | null {
  const d = parseDate(iso);
  if (!d) return null;
  const start = new Date(today.getFullYear(), today.getMonth(), today.getDate());
  return Math.round((start.getTime() - d.getTime()) / DAY_MS);
}

export function relativeDate(iso: string, today: Date = new Date()): string {
  const d = daysAgo(iso, today);
  if (d === null) return iso;
  if (d <= 1) return 'Yesterday';
  if (d < 14) return `${d}d ago`;
  if (d < 60) return `${Math.round(d / 7)}w ago`;
  if (d < 365) return `${Math.round(d / 30)}mo ago`;
  const y = Math.round(d / 365);
  return y < 5 ? `${y}yr ago` : String(parseDate(iso)?.getFullYear() ?? iso);
}

/** The chosen date as day, short month and four-digit year. */
export function longDate(iso: string): string {
  const d = parseDate(iso);
  return d ? d.toLocaleDateString('en-GB', { day: 'numeric', month: 'short', year: 'numeric' }) : iso;
}

/** The bio age as a whole number, or null. */
export function wholeAge(value: unknown): number | null {
  if (typeof value !== 'string' && typeof value !== 'number') return null;
  const text = String(value).trim();
  return /^\d+$/.test(text) ? Number(text) : null;
}

/** Dating by age: the age then, and the date 365 days per year before today. */
export function dateAtAge(currentAge: number, ageThen: number, today: Date = new Date()): { ageAtEvent: number; date: string } {
  return { ageAtEvent: ageThen, date: daysBefore(365 * Math.max(0, currentAge - ageThen), today) };
}

export function agePreview(currentAge: number, ageThen: number, singular = false): string {
  const diff = currentAge - ageThen;
  if (diff === 0) return 'Current age';
  const n = Math.abs(diff);
  const unit = singular && n === 1 ? 'year' : 'years';
  return `${n} ${unit} ${diff > 0 ? 'prior' : 'ahead'}`;
}

/** The chip's text: "Age N", a relative date, or null for the calendar symbol. */
export function chipText(entry: { date?: string | null; ageAtEvent?: number | null }, today: Date = new Date()): string | null {
  if (typeof entry.ageAtEvent === 'number') return `Age ${entry.ageAtEvent}`;
  if (entry.date) return relativeDate(entry.date, today);
  return null;
}
