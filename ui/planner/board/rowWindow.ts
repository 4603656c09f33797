// Which units of a long track row are drawn. A unit is one slot: its card and,
// when expanded, its inline stack. Units have widths fixed by the board's
// geometry, so where each one sits is known without measuring the page, and
// a row of a thousand slots draws only the dozen or so the writer can see.

/** The board's geometry, in CSS pixels; board.css uses the same numbers. */
export const CARD_WIDTH = 200;
export const STACK_ENTRY_WIDTH = 180;
export const STACK_ENTRY_GAP = 8;
/** The inline stack's left padding and border. */
export const STACK_INSET = 10;
export const UNIT_GAP = 12;
/** Units drawn beyond each edge of the visible part, so a quick scroll or Tab never lands on a hole. */
export const OVERSCAN_PX = 640;

/** Width of the inline stack block drawn beside a card. */
export function stackWidth(entries: number): number {
  return entries <= 0 ? 0 : STACK_INSET + entries * STACK_ENTRY_WIDTH + (entries - 1) * STACK_ENTRY_GAP;
}

/** Width of a unit: the card, and its inline stack after one gap when it is expanded. */
export function unitWidth(expandedEntries: number): number {
  return expandedEntries > 0 ? CARD_WIDTH + UNIT_GAP + stackWidth(expandedEntries) : CARD_WIDTH;
}

/** Start of every unit and, last, the end of the row's content (without the trailing gap). */
export function unitOffsets(widths: readonly number[]): Float64Array {
  const starts = new Float64Array(widths.length + 1);
  let x = 0;
  widths.forEach((w, k) => {
    starts[k] = x;
    x += w + UNIT_GAP;
  });
  starts[widths.length] = widths.length === 0 ? 0 : x - UNIT_GAP;
  return starts;
}

export interface RowWindow {
  /** First unit drawn. */
  from: number;
  /** One past the last unit drawn. */
  to: number;
  /** Width of the empty space standing in for the units before `from` (0: none). */
  lead: number;
  /** Width of the empty space standing in for the units from `to` on (0: none). */
  trail: number;
}

/** The first unit whose end lies after `x`. */
function firstEndingAfter(starts: Float64Array, widths: readonly number[], x: number): number {
  let lo = 0;
  let hi = widths.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if ((starts[mid] as number) + (widths[mid] as number) <= x) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

/**
 * The units that meet the visible span [scrollLeft, scrollLeft + viewWidth]
 * widened by the overscan, and the spacers that keep every drawn unit where it
 * would be if the whole row were drawn. Spacers are flex items too, so each is
 * one gap narrower than the units it replaces.
 */
export function rowWindow(widths: readonly number[], starts: Float64Array, scrollLeft: number, viewWidth: number, overscan = OVERSCAN_PX): RowWindow {
  const n = widths.length;
  if (n === 0) return { from: 0, to: 0, lead: 0, trail: 0 };
  const left = Math.max(0, scrollLeft - overscan);
  const right = scrollLeft + Math.max(viewWidth, 0) + overscan;
  const from = Math.min(firstEndingAfter(starts, widths, left), n - 1);
  let to = from;
  while (to < n && (starts[to] as number) < right) to++;
  to = Math.max(to, from + 1);
  const end = starts[n] as number;
  const lead = from > 0 ? (starts[from] as number) - UNIT_GAP : 0;
  const drawnEnd = (starts[to - 1] as number) + (widths[to - 1] as number);
  const trail = to < n ? end - drawnEnd - UNIT_GAP : 0;
  return { from, to, lead, trail };
}

/** The scroll position that brings the card of unit `k` fully into view, moving as little as possible. */
export function scrollToReveal(starts: Float64Array, k: number, scrollLeft: number, viewWidth: number): number {
  const start = starts[k];
  if (start === undefined || k >= starts.length - 1) return scrollLeft;
  if (start < scrollLeft) return start;
  if (start + CARD_WIDTH > scrollLeft + viewWidth) return Math.max(0, start + CARD_WIDTH - viewWidth);
  return scrollLeft;
}
