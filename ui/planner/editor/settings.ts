// The writing settings (fonts, sizes, line height, zoom, smart quotes and the
// sensory warning), one JSON object in the store merged over the defaults.
import { readJson, type KeyValueStore } from '../store/kv';

export const WRITING_SETTINGS_KEY = 'bw_writing_settings';

export const FONTS: readonly { label: string; value: string }[] = [
  { label: 'Georgia', value: 'Georgia, serif' },
  { label: 'Palatino', value: 'Palatino Linotype, Palatino, Book Antiqua, serif' },
  { label: 'Times New Roman', value: 'Times New Roman, Times, serif' },
  { label: 'Baskerville', value: 'Baskerville, Baskerville Old Face, serif' },
  { label: 'Garamond', value: 'Garamond, EB Garamond, serif' },
  { label: 'Helvetica', value: 'Helvetica Neue, Helvetica, Arial, sans-serif' },
  { label: 'Inter', value: 'Inter, system-ui, sans-serif' },
  { label: 'Courier New', value: 'Courier New, Courier, monospace' },
];

export interface WritingSettings {
  bodyFont: string;
  bodySize: number;
  h1Font: string;
  h1Size: number;
  h2Font: string;
  h2Size: number;
  lineHeight: number;
  editorZoom: number;
  smartQuotes: boolean;
  sensoryThreshold: number;
}

export const DEFAULT_SETTINGS: WritingSettings = {
  bodyFont: 'Georgia, serif',
  bodySize: 15,
  h1Font: 'Georgia, serif',
  h1Size: 22,
  h2Font: 'Georgia, serif',
  h2Size: 17,
  lineHeight: 1.75,
  editorZoom: 100,
  smartQuotes: true,
  sensoryThreshold: 100,
};

type NumberKey = 'bodySize' | 'h1Size' | 'h2Size' | 'lineHeight' | 'editorZoom' | 'sensoryThreshold';
export const RANGES: Record<NumberKey, { min: number; max: number; step: number }> = {
  bodySize: { min: 12, max: 20, step: 1 },
  h1Size: { min: 16, max: 36, step: 1 },
  h2Size: { min: 14, max: 28, step: 1 },
  lineHeight: { min: 1.3, max: 2.2, step: 0.05 },
  editorZoom: { min: 75, max: 150, step: 5 },
  sensoryThreshold: { min: 50, max: 500, step: 25 },
};

export function clampSetting(key: NumberKey, value: number): number {
  const { min, max } = RANGES[key];
  if (!Number.isFinite(value)) return DEFAULT_SETTINGS[key];
  return Math.min(max, Math.max(min, value));
}

const FONT_VALUES = new Set(FONTS.map((f) => f.value));

/** The stored settings over the defaults; a value of the wrong kind or out of range reads as the default or clamped. */
export function readSettings(store: KeyValueStore): WritingSettings {
  const stored = readJson(store, WRITING_SETTINGS_KEY);
  const out: WritingSettings = { ...DEFAULT_SETTINGS };
  if (typeof stored !== 'object' || stored === null) return out;
  const s = stored as Record<string, unknown>;
  for (const key of ['bodyFont', 'h1Font', 'h2Font'] as const) if (typeof s[key] === 'string' && FONT_VALUES.has(s[key])) out[key] = s[key];
  for (const key of Object.keys(RANGES) as NumberKey[]) if (typeof s[key] === 'number') out[key] = clampSetting(key, s[key]);
  if (typeof s['smartQuotes'] === 'boolean') out.smartQuotes = s['smartQuotes'];
  return out;
}

export function writeSettings(store: KeyValueStore, settings: WritingSettings): void {
  store.set(WRITING_SETTINGS_KEY, JSON.stringify(settings));
}
