// Word counts of scene texts, memoised per text, and the board's daily totals.
import type { Board } from './types';

export function isHtml(text: string): boolean {
  const trimmed = text.trim();
  return trimmed.startsWith('<') || trimmed.includes('</') || trimmed.includes('<br');
}

// Tags that end a block separate words; inline tags (bold, a span) do not, so
// "wo<b>rd</b>" stays one word while "<p>one</p><p>two</p>" is two.
export const BLOCK_TAGS = [
  'p', 'div', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'li', 'ul', 'ol', 'br', 'hr', 'blockquote', 'pre',
  'tr', 'td', 'th', 'table', 'section', 'article', 'header', 'footer',
] as const;
const BLOCK_TAG = new RegExp(`<\\/?(?:${BLOCK_TAGS.join('|')})\\b[^>]*>`, 'gi');
const ANY_TAG = /<[^>]*>/g;
const SPACE_ENTITY = /&(?:nbsp|#160|#xa0);/gi;

/** The words of a scene text without its markup: block tags become spaces, inline tags vanish. */
export function plainText(text: string): string {
  return isHtml(text) ? text.replace(BLOCK_TAG, ' ').replace(ANY_TAG, '').replace(SPACE_ENTITY, ' ') : text;
}

/** The white space of `\s`: what separates words. */
function isSpace(c: number): boolean {
  if (c <= 32) return c === 32 || (c >= 9 && c <= 13);
  if (c < 160) return false;
  return c === 160 || c === 0x1680 || (c >= 0x2000 && c <= 0x200a) || c === 0x2028 || c === 0x2029 || c === 0x202f || c === 0x205f || c === 0x3000 || c === 0xfeff;
}

/** The number of runs of non-space characters: the pieces of a split on white space, counted without making them. */
function countUncached(text: string): number {
  const plain = plainText(text);
  let count = 0;
  let inWord = false;
  for (let i = 0; i < plain.length; i++) {
    const space = isSpace(plain.charCodeAt(i));
    if (!space && !inWord) count++;
    inWord = !space;
  }
  return count;
}

export const WORD_CACHE_LIMIT = 8000;
const cache = new Map<string, number>();

export function countWords(text: string | null | undefined): number {
  if (!text) return 0;
  const known = cache.get(text);
  if (known !== undefined) return known;
  if (cache.size >= WORD_CACHE_LIMIT) cache.clear();
  const count = countUncached(text);
  cache.set(text, count);
  return count;
}

/** Words of every slot and stack text, research scenes left out (a research slot with its whole stack). */
export function totalWords(board: Board): number {
  let total = 0;
  board.slotIds.forEach((_, i) => {
    if (board.slotModes[i] === 'research') return;
    total += countWords(board.notes[i]);
    const texts = board.stackNotes?.[i];
    if (!texts) return;
    const modes = board.stackModes?.[i];
    texts.forEach((text, j) => {
      if (modes?.[j] !== 'research') total += countWords(text);
    });
  });
  return total;
}

/** The ISO day (UTC) of a time. */
export function dayKey(time: number): string {
  return new Date(time).toISOString().slice(0, 10);
}

/**
 * Today's total in the daily history. The first entry ever also fills
 * yesterday, so the first day shows no jump from nothing.
 */
export function recordWordHistory(history: Readonly<Record<string, number>>, total: number, now: number): Record<string, number> {
  const today = dayKey(now);
  if (history[today] === total) return history as Record<string, number>;
  const next = { ...history, [today]: total };
  if (history[today] === undefined && !Object.keys(history).some((day) => day < today)) {
    next[dayKey(now - 86_400_000)] = total;
  }
  return next;
}
