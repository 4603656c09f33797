import { describe, expect, it } from 'vitest';
import { CARD_WIDTH, rowWindow, scrollToReveal, stackWidth, UNIT_GAP, unitOffsets, unitWidth } from './rowWindow';

const STEP = CARD_WIDTH + UNIT_GAP;

/** Where each drawn unit lands when the spacers and the drawn units are laid out as flex items. */
function laidOut(widths: number[], scrollLeft: number, view: number): { k: number; x: number }[] {
  const starts = unitOffsets(widths);
  const win = rowWindow(widths, starts, scrollLeft, view, 0);
  const items: { k: number | null; w: number }[] = [];
  if (win.lead > 0) items.push({ k: null, w: win.lead });
  for (let k = win.from; k < win.to; k++) items.push({ k, w: widths[k] as number });
  if (win.trail > 0) items.push({ k: null, w: win.trail });
  items.push({ k: -1, w: 160 });
  const out: { k: number; x: number }[] = [];
  let x = 0;
  for (const item of items) {
    if (item.k !== null) out.push({ k: item.k, x });
    x += item.w + UNIT_GAP;
  }
  return out;
}

describe('the drawn part of a long row', () => {
  it('draws the units meeting the visible span and keeps each one, and the end tiles, where the whole row would put it', () => {
    const widths = Array.from({ length: 1000 }, (_, k) => unitWidth(k === 500 ? 3 : 0));
    const starts = unitOffsets(widths);
    for (const scroll of [0, 10 * STEP + 50, 499 * STEP, starts[995] as number]) {
      const drawn = laidOut(widths, scroll, 1200);
      const cards = drawn.filter((d) => d.k >= 0);
      expect(cards.length).toBeGreaterThan(0);
      expect(cards.length).toBeLessThan(12);
      for (const { k, x } of cards) expect(x).toBe(starts[k]);
      // The end tiles stay after the whole row.
      expect(drawn.find((d) => d.k === -1)?.x).toBe((starts[1000] as number) + UNIT_GAP);
      // Everything visible is drawn.
      const first = cards[0] as { k: number };
      const last = cards[cards.length - 1] as { k: number };
      expect(starts[first.k]! + widths[first.k]!).toBeGreaterThan(scroll);
      expect(starts[last.k]! + widths[last.k]!).toBeGreaterThanOrEqual(Math.min(scroll + 1200, starts[1000] as number));
    }
  });

  it('sizes an expanded stack like the board draws it', () => {
    expect(stackWidth(0)).toBe(0);
    expect(stackWidth(2)).toBe(10 + 2 * 180 + 8);
    expect(unitWidth(2)).toBe(CARD_WIDTH + UNIT_GAP + stackWidth(2));
  });

  it('draws a short row whole and an empty row not at all', () => {
    expect(rowWindow([200, 200], unitOffsets([200, 200]), 0, 1200)).toEqual({ from: 0, to: 2, lead: 0, trail: 0 });
    expect(rowWindow([], unitOffsets([]), 0, 1200)).toEqual({ from: 0, to: 0, lead: 0, trail: 0 });
  });

  it('scrolls as little as needed to show a card', () => {
    const starts = unitOffsets(Array.from({ length: 50 }, () => CARD_WIDTH));
    expect(scrollToReveal(starts, 2, 0, 1000)).toBe(0);
    expect(scrollToReveal(starts, 10, 0, 1000)).toBe(10 * STEP + CARD_WIDTH - 1000);
    expect(scrollToReveal(starts, 3, 20 * STEP, 1000)).toBe(3 * STEP);
  });
});
