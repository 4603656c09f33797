// The editor's pure text rules: smart typing, counts and reading time, the
// literal search, sentence splitting for Micro-Revision and the comparison of
// Track Changes. None of them knows about the view.

/** What typing `typed` after `before` (the paragraph's text up to the caret) inserts, and how many characters before it it replaces. */
export function smartInsert(before: string, typed: string, smartQuotes: boolean): { text: string; replace: number } | null {
  if (typed === '-' && before.endsWith('-')) return { text: '—', replace: 1 };
  if (typed === '"' && smartQuotes) {
    const prev = before.slice(-1);
    const opening = prev === '' || /[\s([{“‘"'«]/.test(prev);
    return { text: opening ? '“' : '”', replace: 0 };
  }
  return null;
}

/** Words of the editor's text: trimmed and split on white space. */
export function wordCount(text: string): number {
  const trimmed = text.trim();
  return trimmed === '' ? 0 : trimmed.split(/\s+/).length;
}

export function wordsLabel(words: number): string {
  return `${words.toLocaleString()} ${words === 1 ? 'word' : 'words'}`;
}

/** "~N min read" from 100 words on (200 words a minute). */
export function readingTime(words: number): string | null {
  return words < 100 ? null : `~${Math.ceil(words / 200)} min read`;
}

/** Every literal, case-insensitive occurrence of `term` in `text`; an empty term finds nothing. */
export function findAll(text: string, term: string): number[] {
  if (term === '') return [];
  const hay = text.toLowerCase();
  const needle = term.toLowerCase();
  // Lower-casing may change lengths (İ): search only where the lengths agree, else by regular expression.
  if (hay.length !== text.length || needle.length !== term.length) {
    const re = new RegExp(escapeRegExp(term), 'giu');
    return [...text.matchAll(re)].map((m) => m.index ?? 0);
  }
  const out: number[] = [];
  for (let at = hay.indexOf(needle); at >= 0; at = hay.indexOf(needle, at + needle.length)) out.push(at);
  return out;
}

export function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\/-]/g, '\\$&');
}

/**
 * A pattern matching any of the names as whole words, ignoring case, where
 * "word" is Unicode letters and digits: "Zoë", "C++" and "Jo (Jr" are matched
 * as written, never as patterns.
 */
export function namesPattern(names: readonly string[]): RegExp | null {
  const clean = [...new Set(names.map((n) => n.trim()).filter((n) => n !== ''))].sort((a, b) => b.length - a.length);
  if (clean.length === 0) return null;
  const alternatives = clean.map(escapeRegExp).join('|');
  return new RegExp(`(?<![\\p{L}\\p{N}_])(?:${alternatives})(?![\\p{L}\\p{N}_])`, 'giu');
}

/** Sentences of a text for Micro-Revision: paragraphs on newlines, sentences ending after . ! ? … plus a space or the end, not inside quoted speech (under 50 words). */
export function splitSentences(text: string): string[] {
  const out: string[] = [];
  for (const raw of text.split('\n')) {
    const para = raw.trim();
    if (para.length <= 1) continue;
    let start = 0;
    let curly = 0;
    let straight = 0;
    for (let i = 0; i < para.length; i++) {
      const c = para[i]!;
      if (c === '“') curly++;
      else if (c === '”') curly = Math.max(0, curly - 1);
      else if (c === '"') straight++;
      if (!'.!?…'.includes(c)) continue;
      const next = para[i + 1];
      // Closing quotes and brackets belong to the sentence they end.
      let end = i + 1;
      while (end < para.length && /[”"’')\]]/.test(para[end]!)) {
        if (para[end] === '”') curly = Math.max(0, curly - 1);
        else if (para[end] === '"') straight++;
        end++;
      }
      const after = para[end];
      if (next !== undefined && after !== undefined && after !== ' ') continue;
      const sentence = para.slice(start, end).trim();
      const inQuote = curly > 0 || straight % 2 === 1;
      if (inQuote && wordCount(sentence) < 50) continue;
      if (sentence) out.push(sentence);
      start = end;
      i = end - 1;
    }
    const rest = para.slice(start).trim();
    if (rest) out.push(rest);
  }
  return out;
}

/** Where the n-th occurrence (0-based) of `sentence` starts in `text`, or −1. */
export function nthOccurrence(text: string, sentence: string, n: number): number {
  let at = -1;
  for (let k = 0; k <= n; k++) {
    at = text.indexOf(sentence, at + 1);
    if (at < 0) return -1;
  }
  return at;
}

export type DiffPart = { kind: 'same' | 'added' | 'removed'; text: string };
export type DiffLine = DiffPart[];

export type DiffResult = { kind: 'empty' } | { kind: 'unchanged' } | { kind: 'changed'; lines: DiffLine[]; added: number; removed: number };

function tokens(line: string): string[] {
  return line.match(/\s+|\S+/g) ?? [];
}

function diffTokens(a: string[], b: string[]): DiffPart[] {
  const n = a.length;
  const m = b.length;
  // Longest common subsequence, built from the end.
  const table: Uint32Array[] = Array.from({ length: n + 1 }, () => new Uint32Array(m + 1));
  for (let i = n - 1; i >= 0; i--) for (let j = m - 1; j >= 0; j--) table[i]![j] = a[i] === b[j] ? table[i + 1]![j + 1]! + 1 : Math.max(table[i + 1]![j]!, table[i]![j + 1]!);
  const parts: DiffPart[] = [];
  const push = (kind: DiffPart['kind'], text: string): void => {
    const last = parts.at(-1);
    if (last?.kind === kind) last.text += text;
    else parts.push({ kind, text });
  };
  let i = 0;
  let j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] === b[j]) {
      push('same', a[i]!);
      i++;
      j++;
    } else if (j < m && (i >= n || table[i]![j + 1]! >= table[i + 1]![j]!)) {
      push('added', b[j++]!);
    } else {
      push('removed', a[i++]!);
    }
  }
  return parts;
}

/** Track Changes: the text at opening against the text now, line by line, word by word inside a line both have. */
export function diffTexts(before: string, after: string): DiffResult {
  if (before.trim() === '' && after.trim() === '') return { kind: 'empty' };
  if (before.trim() === after.trim()) return { kind: 'unchanged' };
  const old = before.split('\n');
  const now = after.split('\n');
  const lines: DiffLine[] = [];
  const max = Math.max(old.length, now.length);
  let added = 0;
  let removed = 0;
  for (let k = 0; k < max; k++) {
    const a = old[k];
    const b = now[k];
    let line: DiffLine;
    if (a === undefined) line = [{ kind: 'added', text: b! }];
    else if (b === undefined) line = [{ kind: 'removed', text: a }];
    else line = diffTokens(tokens(a), tokens(b));
    for (const part of line) {
      if (part.kind === 'added') added++;
      if (part.kind === 'removed') removed++;
    }
    lines.push(line);
  }
  return { kind: 'changed', lines, added, removed };
}

/** A story tag's instance id: "bm-" + milliseconds + "-" + 4 base-36 digits. */
export function tagInstanceId(now: number = Date.now(), random: () => number = Math.random): string {
  return `bm-${now}-${Array.from({ length: 4 }, () => Math.floor(random() * 36).toString(36)).join('')}`;
}

/** The id a motivation tag carries: "char-" + the name in lower case, runs of white space as "-". */
export function motivationTagId(name: string): string {
  return `char-${name.toLowerCase().trim().replace(/\s+/g, '-')}`;
}

/** A story question's label on its tag: at most 70 characters and "…". */
export function tagLabel(text: string, limit = 70): string {
  return text.length > limit ? `${text.slice(0, limit)}…` : text;
}
