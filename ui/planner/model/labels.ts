// Colours, statuses, act names and the other small rules of how a project reads.
import type { Status } from './types';

export const CHARACTER_PALETTE = [
  '#b5616a', '#c07850', '#b89840', '#a89438', '#7a9450', '#508060', '#458070', '#488880',
  '#488898', '#4a70a8', '#5a5ea0', '#7055a0', '#825098', '#924090', '#a84878', '#a84060',
  '#8898aa', '#607080', '#78706a', '#a09890', '#c09838', '#306860', '#2a5888', '#623098',
] as const;

/** The first palette, replaced by the hash colour when a project file is opened. */
export const OLD_CHARACTER_COLOURS: ReadonlySet<string> = new Set([
  '#ef4444', '#f97316', '#eab308', '#22c55e', '#06b6d4', '#6366f1', '#a855f7', '#ec4899',
]);

/** The string hash behind a character's default colour. */
export function characterHash(name: string): number {
  let h = 0;
  for (let i = 0; i < name.length; i++) {
    const shifted = (h | 0) << 5;
    h = name.charCodeAt(i) + shifted - h;
  }
  return h;
}

export function defaultCharacterColour(name: string): string {
  const index = Math.abs(characterHash(name)) % CHARACTER_PALETTE.length;
  return CHARACTER_PALETTE[index] ?? CHARACTER_PALETTE[0];
}

export function characterColour(name: string, charColors: Record<string, string>): string {
  const stored = charColors[name];
  return typeof stored === 'string' && /^#[0-9a-fA-F]{6}$/.test(stored) ? stored : defaultCharacterColour(name);
}

/** Stored colours of the old palette give way to the hash colour (a project file being opened). */
export function replaceOldCharacterColours(charColors: Record<string, string>): Record<string, string> {
  let changed = false;
  const next: Record<string, string> = {};
  for (const [name, colour] of Object.entries(charColors)) {
    if (OLD_CHARACTER_COLOURS.has(colour.toLowerCase())) {
      next[name] = defaultCharacterColour(name);
      changed = true;
    } else next[name] = colour;
  }
  return changed ? next : charColors;
}

/** (299 R + 587 G + 114 B) / 1000 of a "#rrggbb" colour; 0 for anything else. */
export function luma(colour: string): number {
  const match = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(colour.trim());
  if (!match) return 0;
  const [r, g, b] = [match[1], match[2], match[3]].map((part) => Number.parseInt(part ?? '0', 16)) as [number, number, number];
  return (299 * r + 587 * g + 114 * b) / 1000;
}

export type ColourLabelKind = 'accent' | 'fill';

export function parseColourLabel(label: string | null): { kind: ColourLabelKind; colour: string } | null {
  if (!label) return null;
  if (label.startsWith('fill:')) return { kind: 'fill', colour: label.slice(5) };
  if (label.startsWith('accent:')) return { kind: 'accent', colour: label.slice(7) };
  return { kind: 'accent', colour: label };
}

export function textOnFillIsDark(colour: string): boolean {
  return luma(colour) > 140;
}

export const STATUS_CYCLE: readonly (Status | null)[] = [null, 'draft', 'progress', 'done', 'revising'];

export function nextStatus(status: Status | null): Status | null {
  const index = STATUS_CYCLE.indexOf(status);
  return STATUS_CYCLE[(index + 1) % STATUS_CYCLE.length] ?? null;
}

const ROMAN = ['I', 'II', 'III', 'IV', 'V', 'VI', 'VII', 'VIII'];

/** Act names: the stored labels when they fit the markers, else the defaults by act count. */
export function actNames(actMarkers: readonly number[], actLabels: readonly string[] | null): string[] {
  const count = actMarkers.length + 1;
  if (actLabels && actLabels.length === count) return [...actLabels];
  if (count === 1) return ['Story'];
  if (count === 2) return ['Beginning', 'End'];
  if (count === 3) return ['Beginning', 'Middle', 'End'];
  return Array.from({ length: count }, (_, i) => `Act ${ROMAN[i] ?? String(i + 1)}`);
}

export function defaultActMarkers(slotCount: number): number[] {
  return slotCount === 0 ? [0, 0] : [Math.round(slotCount / 3), Math.round((2 * slotCount) / 3)];
}

export const CHAPTER_PALETTE = [
  '#6366f1', '#0ea5e9', '#10b981', '#f59e0b', '#f43f5e', '#8b5cf6', '#14b8a6', '#f97316', '#000000',
] as const;

/** Gives every chapter in use a colour: the first unused palette colour, else by position. */
export function completeChapterColours(
  chapterOrder: readonly string[],
  slotChapterTags: readonly (string | null)[] | null,
  colours: Readonly<Record<string, string>>,
): Record<string, string> {
  const names = [...chapterOrder];
  for (const tag of slotChapterTags ?? []) if (tag && !names.includes(tag)) names.push(tag);
  const next = { ...colours };
  let changed = false;
  names.forEach((name, position) => {
    if (typeof next[name] === 'string' && next[name].startsWith('#')) return;
    const used = new Set(Object.values(next));
    next[name] = CHAPTER_PALETTE.find((c) => !used.has(c)) ?? CHAPTER_PALETTE[position % CHAPTER_PALETTE.length] ?? '#6366f1';
    changed = true;
  });
  return changed ? next : (colours as Record<string, string>);
}

const FILE_NAME_FORBIDDEN = /[/\\:*?"<>|]/g;

/** The text without the characters a file name may not hold. */
export function withoutForbiddenFileCharacters(text: string): string {
  return text.replace(FILE_NAME_FORBIDDEN, '');
}

/** The project name as the stem of a file name. */
export function projectFileStem(firstBoardName: string): string {
  const cleaned = withoutForbiddenFileCharacters(firstBoardName);
  return cleaned.trim() === '' ? 'My Story' : cleaned;
}
