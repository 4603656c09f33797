// The cast as the engine changes it: adding, renaming and deleting a name
// everywhere it lives, the ordered and hierarchy lists, and replacing a
// character's entry lists (with the scene dates their links write).
import { renameCharacterInArcs, deleteCharacterFromArcs } from '../arcs/characters';
import { characterList } from '../export/cast';
import { activeBoard, replaceBoard } from '../model/project';
import type { Board, Project, ProjectRecords, StackList, StickyNote } from '../model/types';
import { entriesOf, writeLinkedDates, type Entry } from './entries';
import { nameMap, own, renamedKey, withKey, withoutKey } from './nameMaps';

export { characterList };

export type EntryBook = 'charProfiles' | 'charFacts' | 'charBackstory';
export const ENTRY_BOOK_KEYS: readonly EntryBook[] = ['charProfiles', 'charFacts', 'charBackstory'];
const KEYED_RECORDS = ['charProfiles', 'charPhotos', 'charColors', 'charNotes', 'charBios', 'charFacts', 'charBackstory'] as const;

export type Zone = 'main' | 'secondary' | 'extras';
export const ZONES: readonly Zone[] = ['main', 'secondary', 'extras'];
export interface CastOrder {
  mode: 'alpha' | 'manual';
  zones: Record<Zone, string[]>;
}

type Rec = Record<string, unknown>;
const strings = (v: unknown): string[] => (Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : []);

export function castOrderOf(records: ProjectRecords): CastOrder {
  const raw = records.charOrder as Rec;
  const zones = (typeof raw['zones'] === 'object' && raw['zones'] !== null ? raw['zones'] : {}) as Rec;
  return { mode: raw['mode'] === 'manual' ? 'manual' : 'alpha', zones: { main: strings(zones['main']), secondary: strings(zones['secondary']), extras: strings(zones['extras']) } };
}

/** The pill order's names first (those still characters), then the rest in list order. */
export function orderedCharacters(project: Project): string[] {
  const list = characterList(project);
  const known = new Set(list);
  const first = [...new Set(project.records.charPillOrder.filter((n) => known.has(n)))];
  const placed = new Set(first);
  return [...first, ...list.filter((n) => !placed.has(n))];
}

/** Hierarchy: the zones in order, names in no zone counting as extras after the stored ones. */
export function hierarchy(names: readonly string[], order: CastOrder): Record<Zone, string[]> {
  const known = new Set(names);
  const seen = new Set<string>();
  const take = (list: string[]): string[] => list.filter((n) => known.has(n) && !seen.has(n) && (seen.add(n), true));
  const main = take(order.zones.main);
  const secondary = take(order.zones.secondary);
  const extras = take(order.zones.extras);
  return { main, secondary, extras: [...extras, ...names.filter((n) => !seen.has(n))] };
}

export function zoneOf(name: string, zones: Record<Zone, string[]>): Zone {
  return ZONES.find((z) => zones[z].includes(name)) ?? 'extras';
}

export function nextZone(zone: Zone): Zone {
  return zone === 'main' ? 'secondary' : zone === 'secondary' ? 'extras' : 'main';
}

/** Puts `name` into `zone` before `before` (the end when null), taking it out of every zone first. */
export function placeInZone(records: ProjectRecords, name: string, zone: Zone, before: string | null = null): ProjectRecords {
  const order = castOrderOf(records);
  const zones = { ...order.zones };
  for (const z of ZONES) zones[z] = zones[z].filter((n) => n !== name);
  const list = zones[zone].slice();
  const at = before === null ? -1 : list.indexOf(before);
  list.splice(at < 0 ? list.length : at, 0, name);
  zones[zone] = list;
  return { ...records, charOrder: { mode: order.mode, zones } };
}

export function setCastMode(records: ProjectRecords, mode: CastOrder['mode']): ProjectRecords {
  const order = castOrderOf(records);
  return order.mode === mode ? records : { ...records, charOrder: { mode, zones: order.zones } };
}

/** Adds a trimmed name not yet in the character list; the same project otherwise. */
export function addCharacter(project: Project, name: string): Project {
  const trimmed = name.trim();
  if (trimmed === '' || characterList(project).includes(trimmed)) return project;
  return { ...project, records: { ...project.records, extraChars: [...project.records.extraChars, trimmed] } };
}

export function entriesOfCharacter(records: ProjectRecords, book: EntryBook, name: string): Entry[] {
  return entriesOf(own(records[book], name));
}

/** Replaces a character's list; changed dates reach the scenes the entries link first. */
export function setEntries(project: Project, book: EntryBook, name: string, entries: readonly Entry[]): Project {
  const before = entriesOfCharacter(project.records, book, name);
  const dated = writeLinkedDates(project, before, entries);
  return { ...dated, records: { ...dated.records, [book]: withKey<unknown>(dated.records[book], name, [...entries]) } };
}

export function setRecordValue(project: Project, record: 'charNotes' | 'charColors' | 'charPhotos' | 'charBios', name: string, value: unknown): Project {
  const map = project.records[record] as Rec;
  if (own(map, name) === value) return project;
  const next = value === null || value === undefined ? withoutKey(map, name) : withKey<unknown>(map, name, value);
  return { ...project, records: { ...project.records, [record]: next } };
}

// ---- Rename and delete ----

const swap = (from: string, to: string) => (n: unknown): unknown => (n === from ? to : n);
function mapList(list: unknown, f: (n: unknown) => unknown): unknown {
  if (!Array.isArray(list)) return list;
  let changed = false;
  const out = list.map((n) => {
    const m = f(n);
    if (m !== n) changed = true;
    return m;
  });
  return changed ? [...new Set(out)] : list;
}
const dropName = (list: unknown, name: string): unknown => (Array.isArray(list) && list.includes(name) ? list.filter((n) => n !== name) : list);

function mapSlots<T>(list: (T | null)[] | null, f: (v: T) => T | null): (T | null)[] | null {
  if (!list) return list;
  let changed = false;
  const out = list.map((v) => {
    if (v === null || v === undefined) return v;
    const m = f(v);
    if (m !== v) changed = true;
    return m;
  });
  return changed ? out : list;
}
function mapStacks<T>(list: StackList<T>[] | null, f: (v: T) => T | null): StackList<T>[] | null {
  return mapSlots(list as (((T | null)[]) | null)[] | null, (inner) => mapSlots(inner, f)) as StackList<T>[] | null;
}

function renameOnBoard(board: Board, from: string, to: string): Board {
  const f = swap(from, to);
  const next: Board = {
    ...board,
    sceneChars: mapSlots(board.sceneChars, (l) => mapList(l, f) as string[]),
    stackChars: mapStacks(board.stackChars, (l) => mapList(l, f) as string[]),
    slotPovChars: mapSlots(board.slotPovChars, (n) => (n === from ? to : n)),
    stackPovChars: mapStacks(board.stackPovChars, (n) => (n === from ? to : n)),
    slotCharMotivations: mapSlots(board.slotCharMotivations, (m) => renamedKey(m, from, to)),
    stickyNotes: board.stickyNotes && (mapList(board.stickyNotes, (n) => {
      const note = n as StickyNote;
      const chars = mapList(note.chars, f) as string[];
      return chars === note.chars ? note : { ...note, chars };
    }) as StickyNote[]),
  };
  const keys: (keyof Board)[] = ['sceneChars', 'stackChars', 'slotPovChars', 'stackPovChars', 'slotCharMotivations', 'stickyNotes'];
  return keys.every((k) => next[k] === board[k]) ? board : next;
}

function renameInMap(value: unknown, from: string, to: string): unknown {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? renamedKey(value as Rec, from, to) : value;
}

function renameInRelationships(tree: Rec, from: string, to: string): Rec {
  const f = swap(from, to);
  const rels = Array.isArray(tree['relationships'])
    ? (tree['relationships'] as Rec[]).map((r) => ({ ...r, ...(Array.isArray(r['chars']) ? { chars: mapList(r['chars'], f) } : {}), ...(r['charA'] === from ? { charA: to } : {}), ...(r['charB'] === from ? { charB: to } : {}) }))
    : tree['relationships'];
  const clusters = Array.isArray(tree['clusters']) ? (tree['clusters'] as Rec[]).map((c) => ({ ...c, chars: mapList(c['chars'], f) })) : tree['clusters'];
  return { ...tree, relationships: rels, clusters, charTitles: renameInMap(tree['charTitles'], from, to), nodePositions: renameInMap(tree['nodePositions'], from, to) };
}

function renameInMatrix(state: Rec, from: string, to: string): Rec {
  const f = swap(from, to);
  const groups = Array.isArray(state['groups']) ? (state['groups'] as Rec[]).map((g) => ({ ...g, chars: mapList(g['chars'], f) })) : state['groups'];
  const links = Array.isArray(state['links'])
    ? (state['links'] as Rec[]).map((l) => ({
        ...l,
        ...(Array.isArray(l['entries']) ? { entries: (l['entries'] as Rec[]).map((e) => (e['char'] === from ? { ...e, char: to } : e)) } : {}),
        ...(l['charA'] === from ? { charA: to } : {}),
        ...(l['charB'] === from ? { charB: to } : {}),
      }))
    : state['links'];
  const focus = Array.isArray(state['focusItems'])
    ? (state['focusItems'] as Rec[]).map((item) => ({
        ...item,
        ...(item['focalChar'] === from ? { focalChar: to } : {}),
        ...(Array.isArray(item['responses']) ? { responses: (item['responses'] as Rec[]).map((r) => (r['char'] === from ? { ...r, char: to } : r)) } : {}),
      }))
    : state['focusItems'];
  return { ...state, groups, links, ...(focus === undefined ? {} : { focusItems: focus }) };
}

export type RenameResult = { project: Project; error: null } | { project: Project; error: 'blank' | 'unchanged' | 'taken' };

/**
 * Renames a character on every board and in every record that names it. The
 * new name is trimmed; a blank, unchanged or already used name is refused.
 */
export function renameCharacter(project: Project, from: string, rawTo: string): RenameResult {
  const to = rawTo.trim();
  if (to === '') return { project, error: 'blank' };
  if (to === from) return { project, error: 'unchanged' };
  if (characterList(project).includes(to)) return { project, error: 'taken' };
  let records: ProjectRecords = { ...project.records };
  for (const key of KEYED_RECORDS) (records as unknown as Rec)[key] = renamedKey(records[key] as Rec, from, to);
  const f = swap(from, to);
  const order = castOrderOf(records);
  records = {
    ...records,
    extraChars: mapList(records.extraChars, f) as string[],
    charPillOrder: mapList(records.charPillOrder, f) as string[],
    charOrder: { mode: order.mode, zones: { main: mapList(order.zones.main, f), secondary: mapList(order.zones.secondary, f), extras: mapList(order.zones.extras, f) } },
    charRelTree: renameInRelationships(records.charRelTree, from, to),
    cmmState: renameInMatrix(records.cmmState, from, to),
  };
  records = renameCharacterInArcs(records, from, to);
  const planners = project.planners.map((b) => renameOnBoard(b, from, to));
  return { project: { ...project, planners, records }, error: null };
}

/** What deleting a character removes and what it leaves, for the dialog. */
export interface DeleteSummary {
  motivations: number;
  facts: number;
  backstory: number;
  /** Scenes and stack entries of the board on screen that lose the tag. */
  taggedHere: number;
  /** Names of the other boards where the character stays tagged. */
  otherBoards: string[];
}

const tagged = (list: unknown, name: string): boolean => Array.isArray(list) && list.includes(name);

export function deleteSummary(project: Project, name: string): DeleteSummary {
  const board = activeBoard(project);
  let taggedHere = 0;
  for (const chars of board.sceneChars ?? []) if (tagged(chars, name)) taggedHere++;
  for (const stack of board.stackChars ?? []) for (const chars of stack ?? []) if (tagged(chars, name)) taggedHere++;
  const otherBoards = project.planners
    .filter((b) => b.id !== board.id && ((b.sceneChars ?? []).some((c) => tagged(c, name)) || (b.stackChars ?? []).some((s) => (s ?? []).some((c) => tagged(c, name)))))
    .map((b) => b.name);
  const r = project.records;
  return {
    motivations: entriesOfCharacter(r, 'charProfiles', name).length,
    facts: entriesOfCharacter(r, 'charFacts', name).length,
    backstory: entriesOfCharacter(r, 'charBackstory', name).length,
    taggedHere,
    otherBoards,
  };
}

/**
 * Deletes a character: its records, its place in the cast order, its arc
 * links, and its tags and scene motivations on the board on screen. Other
 * boards, the relationship map, the matrix and point-of-view choices keep it.
 */
export function deleteCharacter(project: Project, name: string): Project {
  let records: ProjectRecords = { ...project.records };
  for (const key of KEYED_RECORDS) (records as unknown as Rec)[key] = withoutKey(records[key] as Rec, name);
  const order = castOrderOf(records);
  records = {
    ...records,
    extraChars: dropName(records.extraChars, name) as string[],
    charOrder: { mode: order.mode, zones: { main: dropName(order.zones.main, name), secondary: dropName(order.zones.secondary, name), extras: dropName(order.zones.extras, name) } },
  };
  records = deleteCharacterFromArcs(records, name);
  const board = activeBoard(project);
  const next: Board = {
    ...board,
    sceneChars: mapSlots(board.sceneChars, (l) => dropName(l, name) as string[]),
    stackChars: mapStacks(board.stackChars, (l) => dropName(l, name) as string[]),
    slotCharMotivations: mapSlots(board.slotCharMotivations, (m) => {
      const out = withoutKey(m, name);
      return out !== m && Object.keys(out).length === 0 ? null : out;
    }),
  };
  return { ...replaceBoard(project, next), records };
}

/** Scene motivations of a character on a board: (slot, entry) pairs. */
export function sceneMotivations(board: Board, name: string): { slot: number; entry: Entry }[] {
  const out: { slot: number; entry: Entry }[] = [];
  (board.slotCharMotivations ?? []).forEach((m, slot) => {
    for (const entry of entriesOf(own(m, name))) out.push({ slot, entry });
  });
  return out;
}

export { nameMap };
