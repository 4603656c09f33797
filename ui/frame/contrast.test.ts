import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, test } from 'vitest';
import { contrastRatio, readableTextOn } from './contrast';

// The end-to-end accessibility check sees only the theme its screens are drawn
// in; this reads both themes' colours from the stylesheet and holds every text
// colour to 4.5:1 on every surface it is drawn on.

const css = readFileSync(resolve(import.meta.dirname, 'frame.css'), 'utf8');

function themeColours(selector: string): Map<string, string> {
  const start = css.indexOf(`${selector} {`);
  const block = css.slice(start, css.indexOf('}', start));
  return new Map([...block.matchAll(/--(vl-[\w-]+):\s*(#[0-9a-f]{6});/gi)].map((m): [string, string] => [m[1] ?? '', m[2] ?? '']));
}

const contrast = contrastRatio;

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

test.each(['#3b82f6', '#f59e0b', '#0d9488', '#8b5cf6', '#ef4444', '#777777', '#ffffff', '#000000'])('text chosen for a %s fill reads at 4.5:1', (fill) => {
  expect(contrastRatio(fill, readableTextOn(fill))).toBeGreaterThanOrEqual(4.5);
});
