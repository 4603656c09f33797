// The Probe search over every board of the project: which scenes and which
// character entries hold the query, what each result shows, and in what order.
// The searchable text of a board is prepared once per board value (its markup
// stripped, lower-cased), so a keystroke only scans the prepared strings.
import { stepsOf, STORY_QUESTION } from '../arcs/kinds';
import { belongsToBoard } from '../model/references';
import type { ArcRecord, Board, Project, ProjectRecords } from '../model/types';
import { plainText } from '../model/words';
import { groupOf, layoutTracks, slotNumbers, trackGroups } from '../board/tracks';

export const PROBE_FIELDS = ['Title', 'Characters', 'Location', 'Notes', 'Beat', 'POV', 'Type', 'Stack Goal', 'Motivation', 'Story Question'] as const;
export type ProbeField = (typeof PROBE_FIELDS)[number];

export const UNTITLED = '(untitled)';
/** Matched-field chips shown on a result. */
export const MAX_CHIPS = 3;
const BEFORE = 20;
const AFTER = 40;
const CHARACTER_SNIPPET = 180;

interface Searchable {
  field: ProbeField;
  text: string;
  lower: string;
}

interface PreparedSlot {
  slot: number;
  label: string;
  track: string | null;
  title: string;
  fields: Searchable[];
}

export interface SceneResult {
  boardId: string;
  boardName: string;
  slot: number;
  /** The card's number as the board shows it ("03b"). */
  label: string;
  track: string | null;
  title: string;
  /** Every field that holds the query, in search order, each once. */
  fields: ProbeField[];
  snippet: string;
}

export type CharacterEntryKind = 'Fact' | 'Backstory' | 'Motivation';
const KIND_ORDER: Record<CharacterEntryKind, number> = { Fact: 0, Backstory: 1, Motivation: 2 };

export interface CharacterResult {
  name: string;
  kind: CharacterEntryKind;
  snippet: string;
}

export interface ProbeResults {
  scenes: SceneResult[];
  characters: CharacterResult[];
}

/**
 * Each field's text without markup and lower-cased, by the stored text: an edit
 * makes a new board value, but its other texts are the same strings, so the
 * board is prepared again from this memo instead of from the texts.
 */
const cleanedMemo = new Map<string, { text: string; lower: string }>();
export const CLEANED_MEMO_LIMIT = 40_000;

function cleaned(raw: string): { text: string; lower: string } {
  let found = cleanedMemo.get(raw);
  if (!found) {
    const text = plainText(raw).trim();
    found = { text, lower: text.toLowerCase() };
    if (cleanedMemo.size >= CLEANED_MEMO_LIMIT) cleanedMemo.clear();
    cleanedMemo.set(raw, found);
  }
  return found;
}

const searchable = (field: ProbeField, raw: string | null | undefined): Searchable[] => {
  if (!raw) return [];
  const { text, lower } = cleaned(raw);
  return text ? [{ field, text, lower }] : [];
};

const NO_TEXTS: readonly string[] = [];
const joined = (names: readonly string[] | null | undefined): string => (names ?? []).filter((n) => typeof n === 'string').join(' ');

/** A motivation is stored as its text, or as a record carrying it. */
function motivationText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (value && typeof value === 'object') {
    const v = value as Record<string, unknown>;
    for (const key of ['text', 'motivation', 'want']) if (typeof v[key] === 'string') return v[key] as string;
  }
  return '';
}

/** The story-question texts of this board by the slots that raise, stage or answer them. */
function questionTextsBySlot(questions: readonly ArcRecord[], slots: number): Map<number, string[]> {
  const out = new Map<number, string[]>();
  for (const q of questions) {
    if (typeof q['text'] !== 'string' || q['text'] === '') continue;
    const at = new Set<number>();
    for (const key of [STORY_QUESTION.startField, STORY_QUESTION.closeField]) if (typeof q[key] === 'number') at.add(q[key] as number);
    for (const step of stepsOf(STORY_QUESTION, q)) at.add(step);
    for (const s of at) if (s >= 0 && s < slots) out.set(s, [...(out.get(s) ?? []), q['text'] as string]);
  }
  return out;
}

function prepareSlot(board: Board, s: number, questions: readonly string[]): Searchable[] {
  const stackWords: string[] = [];
  const stack = board.slotStacks[s]?.length ?? 0;
  for (let j = 0; j < stack; j++) {
    stackWords.push(board.stackTitles?.[s]?.[j] ?? '', board.stackNotes?.[s]?.[j] ?? '', joined(board.stackChars?.[s]?.[j]));
  }
  const purpose = board.scenePurposes?.[s];
  const motivations = board.slotCharMotivations?.[s];
  const motivationWords = motivations ? Object.entries(motivations).map(([name, value]) => `${name} ${motivationText(value)}`) : [];
  return [
    ...searchable('Title', board.titles[s]),
    ...searchable('Characters', joined(board.sceneChars?.[s])),
    ...searchable('Location', board.slotLocations?.[s]),
    ...searchable('Notes', board.notes[s]),
    ...searchable('Beat', board.beatDescs?.[s]),
    ...searchable('POV', board.slotPovChars?.[s]),
    ...searchable('Type', board.sceneColors?.[s]),
    ...searchable('Beat', stackWords.filter(Boolean).join(' ')),
    ...searchable('Stack Goal', purpose ? [purpose.goal, purpose.conflict, purpose.outcome].filter(Boolean).join(' ') : ''),
    ...searchable('Motivation', motivationWords.join(' ')),
    ...searchable('Story Question', questions.join(' ')),
  ];
}

/** Prepared boards, kept while the board value and the question list are the ones they were made from. */
const prepared = new WeakMap<Board, { questions: readonly ArcRecord[]; trackOrder: readonly string[]; slots: PreparedSlot[] }>();

function prepareBoard(board: Board, records: ProjectRecords): PreparedSlot[] {
  const known = prepared.get(board);
  if (known && known.questions === records.storyQuestions && known.trackOrder === records.trackOrder) return known.slots;
  const questions = questionTextsBySlot(records.storyQuestions.filter((q) => belongsToBoard(q, board.id)), board.slotIds.length);
  const groups = trackGroups(board);
  const labels = slotNumbers(board.slotIds.length, groups, layoutTracks(groups, records.trackOrder));
  const slots: PreparedSlot[] = [];
  for (let s = 0; s < board.slotIds.length; s++) {
    const fields = prepareSlot(board, s, questions.get(s) ?? NO_TEXTS);
    if (fields.length === 0) continue;
    slots.push({ slot: s, label: labels[s] ?? '', track: groupOf(groups, s)?.title ?? null, title: board.titles[s]?.trim() || UNTITLED, fields });
  }
  prepared.set(board, { questions: records.storyQuestions, trackOrder: records.trackOrder, slots });
  return slots;
}

/** Prepares every board's text ahead of the first keystroke (the search box does this as it opens). */
export function prepareProbe(project: Project): void {
  for (const board of project.planners) prepareBoard(board, project.records);
}

/** Up to 20 characters before the match and 40 after it, with "…" where cut. */
export function snippetAround(text: string, at: number, length: number): string {
  const start = Math.max(0, at - BEFORE);
  const end = Math.min(text.length, at + length + AFTER);
  return `${start > 0 ? '…' : ''}${text.slice(start, end)}${end < text.length ? '…' : ''}`;
}

const lead = (text: string, n: number): string => (text.length > n ? `${text.slice(0, n)}…` : text);

/** The query as searched: trimmed and lower-cased; empty means no search. */
export const probeQuery = (raw: string): string => raw.trim().toLowerCase();

export function probeScenes(project: Project, raw: string): SceneResult[] {
  const q = probeQuery(raw);
  if (!q) return [];
  const results: { result: SceneResult; board: number; titleHit: boolean }[] = [];
  project.planners.forEach((board, b) => {
    for (const slot of prepareBoard(board, project.records)) {
      const fields: ProbeField[] = [];
      let snippet = '';
      for (const f of slot.fields) {
        const at = f.lower.indexOf(q);
        if (at < 0) continue;
        if (!fields.includes(f.field)) fields.push(f.field);
        if (!snippet) snippet = snippetAround(f.text, at, q.length);
      }
      if (fields.length === 0) continue;
      results.push({
        result: { boardId: board.id, boardName: board.name, slot: slot.slot, label: slot.label, track: slot.track, title: slot.title, fields, snippet },
        board: b,
        titleHit: fields[0] === 'Title',
      });
    }
  });
  results.sort((x, y) => x.board - y.board || Number(y.titleHit) - Number(x.titleHit) || x.result.slot - y.result.slot);
  return results.map((r) => r.result);
}

function entryTexts(list: unknown): string[] {
  if (!Array.isArray(list)) return [];
  return list.flatMap((e) => (e && typeof e === 'object' && typeof (e as { text?: unknown }).text === 'string' ? [(e as { text: string }).text] : typeof e === 'string' ? [e] : []));
}

/** Facts, backstory and the scenes' motivations of every character that hold the query. */
export function probeCharacters(project: Project, raw: string): CharacterResult[] {
  const q = probeQuery(raw);
  if (!q) return [];
  const out: CharacterResult[] = [];
  const add = (name: string, kind: CharacterEntryKind, text: string): void => {
    const plain = plainText(text).trim();
    if (plain && plain.toLowerCase().includes(q)) out.push({ name, kind, snippet: lead(plain, CHARACTER_SNIPPET) });
  };
  for (const [name, list] of Object.entries(project.records.charFacts)) for (const text of entryTexts(list)) add(name, 'Fact', text);
  for (const [name, list] of Object.entries(project.records.charBackstory)) for (const text of entryTexts(list)) add(name, 'Backstory', text);
  for (const board of project.planners) {
    for (const motivations of board.slotCharMotivations ?? []) {
      if (!motivations) continue;
      for (const [name, value] of Object.entries(motivations)) add(name, 'Motivation', motivationText(value));
    }
  }
  return out.sort((a, b) => a.name.localeCompare(b.name) || KIND_ORDER[a.kind] - KIND_ORDER[b.kind]);
}

export function probe(project: Project, raw: string): ProbeResults {
  return { scenes: probeScenes(project, raw), characters: probeCharacters(project, raw) };
}
