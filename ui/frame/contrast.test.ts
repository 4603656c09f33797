import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, test } from 'vitest';

// The end-to-end accessibility check sees only the theme its screens are drawn
// in; this reads both themes' colours from the stylesheet and holds every text
// colour to 4.5:1 on every surface it is drawn on.

const css = readFileSync(resolve(import.meta.dirname, 'frame.css'), 'utf8');

function themeColours(selector: string): Map<string, string> {
  const start = css.indexOf(`${selector} {`);
  const block = css.slice(start, css.indexOf('}', start));
  return new Map([...block.matchAll(/--(vl-[\w-]+):\s*(#[0-9a-f]{6});/gi)].map((m): [string, string] => [m[1] ?? '', m[2] ?? '']));
}

function luminance(hex: string): number {
  const channel = (i: number) => {
    const c = parseInt(hex.slice(1 + 2 * i, 3 + 2 * i), 16) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * channel(0) + 0.7152 * channel(1) + 0.0722 * channel(2);
}

const contrast = (a: string, b: string) => {
  const [la, lb] = [luminance(a), luminance(b)];
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
};

const TEXTS = ['vl-text', 'vl-text-muted', 'vl-text-faint', 'vl-accent'];
const SURFACES = ['vl-bg', 'vl-bg-glow', 'vl-surface', 'vl-surface-sunk', 'vl-accent-soft'];

describe.each([
  ['light', ':root'],
  ['dark', ':root.theme-obsidian'],
])('the %s theme', (_name, selector) => {
  const light = themeColours(':root');
  const theme = new Map([...light, ...themeColours(selector)]);
  test.each(TEXTS.flatMap((text) => SURFACES.map((surface) => [text, surface])))('%s reads on %s', (text, surface) => {
    expect(contrast(theme.get(text)!, theme.get(surface)!)).toBeGreaterThanOrEqual(4.5);
  });
  test('text on the accent colour reads', () => {
    expect(contrast(theme.get('vl-on-accent')!, theme.get('vl-accent')!)).toBeGreaterThanOrEqual(4.5);
  });
});
