// The one mechanism that keeps stored slot references in step with structural
// edits. A record kind that stores slot indices describes where they are; it
// never needs code of its own to follow inserts, removals, moves or stack edits.
import type { Remap } from './edits';

export interface ReferenceSpec {
  /** Members holding a scene reference (number or null); a dropped one becomes null. */
  scenes?: readonly string[];
  /** Members holding lists of scene references; a dropped one leaves the list. */
  sceneLists?: readonly string[];
  /** Optional members pinning the record to a slot place; a dropped one is deleted. */
  slots?: readonly string[];
  /** Optional members holding a gap between slots (markers). */
  gaps?: readonly string[];
  /** A member keyed by scene index; entries of dropped keys go, an emptied object is deleted. */
  keyedBy?: string;
  /**
   * A stack anchor: when `stack` is a number, (`slot`, `stack`) names a stack
   * entry rather than the slot's card. A dropped entry drops both members
   * (`drop`: set to null or delete them).
   */
  entry?: { slot: string; stack: string; drop: 'null' | 'delete' };
  /** The stack member is a gap between stack entries rather than an entry. */
  stackGap?: { slot: string; stack: string };
}

type Rec = Record<string, unknown>;

const isIndex = (value: unknown): value is number => typeof value === 'number' && Number.isInteger(value);

/** The record with its references moved; the same object when none changed. */
export function remapRecord<T extends object>(record: T, refs: ReferenceSpec, remap: Remap): T {
  const source = record as Rec;
  let next: Rec | null = null;
  const set = (key: string, value: unknown): void => {
    if (Object.is(source[key], value) && (next === null || Object.is(next[key], value))) return;
    next ??= { ...source };
    if (value === undefined) delete next[key];
    else next[key] = value;
  };
  const current = (key: string): unknown => (next ?? source)[key];

  // The stack anchor first: it decides whether its slot member is an entry reference.
  let anchorSlotHandled = false;
  if (refs.entry) {
    const { slot, stack, drop } = refs.entry;
    const s = source[slot];
    const j = source[stack];
    const gone = drop === 'null' ? null : undefined;
    if (isIndex(s) && isIndex(j)) {
      anchorSlotHandled = true;
      const moved = remap.entry({ slot: s, stack: j });
      set(slot, moved ? moved.slot : gone);
      set(stack, moved ? (moved.stack ?? gone) : gone);
    } else if (isIndex(s) && remap.card) {
      const moved = remap.card(s);
      if (moved) {
        anchorSlotHandled = true;
        set(slot, moved.slot);
        set(stack, moved.stack);
      }
    }
  }
  if (refs.stackGap) {
    const { slot, stack } = refs.stackGap;
    const s = source[slot];
    const j = source[stack];
    // A position among the entries of a slot whose stack went away is dropped.
    if (isIndex(s) && isIndex(j)) set(stack, remap.scene(s) === null ? undefined : remap.stackGap(s, j));
  }
  for (const key of refs.scenes ?? []) {
    if (anchorSlotHandled && key === refs.entry?.slot) continue;
    const r = source[key];
    if (isIndex(r)) set(key, remap.scene(r));
  }
  for (const key of refs.slots ?? []) {
    if (anchorSlotHandled && key === refs.entry?.slot) continue;
    const r = source[key];
    if (isIndex(r)) {
      const moved = remap.slot(r);
      set(key, moved ?? undefined);
      // A stack position means nothing without its slot.
      if (moved === null && refs.entry && key === refs.entry.slot) set(refs.entry.stack, undefined);
    }
  }
  for (const key of refs.gaps ?? []) {
    const p = current(key);
    if (isIndex(p)) set(key, remap.gap(p));
  }
  for (const key of refs.sceneLists ?? []) {
    const list = source[key];
    if (!Array.isArray(list)) continue;
    let changed = false;
    const out: unknown[] = [];
    for (const r of list) {
      if (!isIndex(r)) {
        out.push(r);
        continue;
      }
      const moved = remap.scene(r);
      if (moved !== r) changed = true;
      if (moved !== null) out.push(moved);
    }
    if (changed) set(key, out);
  }
  if (refs.keyedBy) {
    const keyed = source[refs.keyedBy];
    if (typeof keyed === 'object' && keyed !== null && !Array.isArray(keyed)) {
      const out = remapKeyed(keyed as Rec, remap);
      if (out !== keyed) set(refs.keyedBy, Object.keys(out).length > 0 ? out : undefined);
    }
  }
  return (next ?? record) as T;
}

/** A note keyed by scene that says nothing: blank text and no colour. */
export function isEmptyKeyedNote(value: unknown): boolean {
  if (typeof value !== 'object' || value === null) return value == null;
  const { note, color } = value as Rec;
  return (typeof note !== 'string' || note.trim() === '') && color == null;
}

/**
 * Notes keyed by scene index, moved with their scenes. Two keys that land on the
 * same scene ("3" and "03", or a remap that joins scenes) keep both texts, the
 * first one's colour winning; notes left saying nothing are removed. The same
 * object when nothing changed.
 */
export function remapKeyed(keyed: Rec, remap: Remap): Rec {
  let changed = false;
  const out: Rec = {};
  for (const [k, v] of Object.entries(keyed)) {
    if (!/^\d+$/.test(k)) {
      out[k] = v;
      continue;
    }
    const r = Number(k);
    const moved = remap.scene(r);
    const key = moved === null ? null : String(moved);
    if (key !== k) changed = true;
    if (key === null) continue;
    if (isEmptyKeyedNote(v)) {
      changed = true;
      continue;
    }
    const held = out[key];
    if (held === undefined) out[key] = v;
    else out[key] = joinNotes(held, v);
  }
  return changed ? out : keyed;
}

function joinNotes(first: unknown, second: unknown): unknown {
  const a = (typeof first === 'object' && first !== null ? first : {}) as Rec;
  const b = (typeof second === 'object' && second !== null ? second : {}) as Rec;
  const text = [a['note'], b['note']].filter((t): t is string => typeof t === 'string' && t.trim() !== '').join('\n');
  return { ...b, ...a, note: text, color: a['color'] ?? b['color'] ?? null };
}

/** Remaps a list of records; the same list when no record changed. */
export function remapRecords<T extends object>(
  records: readonly T[],
  refs: ReferenceSpec,
  remap: Remap,
  applies: (record: T) => boolean = () => true,
): T[] {
  let out: T[] | null = null;
  records.forEach((record, index) => {
    const moved = applies(record) ? remapRecord(record, refs, remap) : record;
    if (moved !== record) {
      out ??= records.slice();
      out[index] = moved;
    }
  });
  return out ?? (records as T[]);
}

/** The arc elements: start (possibly on a stack entry), steps, close and notes by scene. */
export interface ArcReferenceSpec extends ReferenceSpec {
  scenes: readonly [start: string, close: string];
  sceneLists: readonly [steps: string];
  keyedBy: string;
}

export const STORY_QUESTION_REFS: ArcReferenceSpec = {
  scenes: ['raisedAt', 'answeredAt'],
  sceneLists: ['stages'],
  keyedBy: 'arcNotes',
  entry: { slot: 'raisedAt', stack: 'stackIdx', drop: 'null' },
};
export const PLANT_REFS: ArcReferenceSpec = {
  scenes: ['plantedAt', 'payoffAt'],
  sceneLists: ['appearances'],
  keyedBy: 'arcNotes',
  entry: { slot: 'plantedAt', stack: 'stackIdx', drop: 'null' },
};
export const KNOWLEDGE_REFS: ArcReferenceSpec = {
  scenes: ['raisedAt', 'resolvedAt'],
  sceneLists: ['stages'],
  keyedBy: 'arcNotes',
  entry: { slot: 'raisedAt', stack: 'stackIdx', drop: 'null' },
};

/**
 * Project-level record lists that hold slot references of the board on screen.
 * A later feature whose records point at slots adds its list here.
 */
export const PROJECT_REFERENCES = {
  storyQuestions: STORY_QUESTION_REFS,
  plantPayoffs: PLANT_REFS,
  knowledgeItems: KNOWLEDGE_REFS,
} as const satisfies Record<string, ReferenceSpec>;

// Records kept on the board itself.
export const STICKY_NOTE_REFS: ReferenceSpec = {
  slots: ['slotIndex'],
  entry: { slot: 'slotIndex', stack: 'stackPos', drop: 'delete' },
};
export const STORY_MARKER_REFS: ReferenceSpec = {
  gaps: ['position'],
  stackGap: { slot: 'position', stack: 'stackPos' },
};
export const CHAPTER_BEAT_REFS: ReferenceSpec = {
  entry: { slot: 'slotIdx', stack: 'stackIdx', drop: 'delete' },
};

/**
 * Entries of the character and location records that link scenes: each entry
 * names the board its `sceneRefs` point into (`sceneBoard`; entries from before
 * that member point into the project's first board). `path` is where the entry
 * list sits inside a name's value: the value itself, or one of its members.
 */
export const SCENE_LINK_REFS: ReferenceSpec = { sceneLists: ['sceneRefs'] };
export const ENTRY_BOOKS = [
  { record: 'charProfiles', path: null },
  { record: 'charFacts', path: null },
  { record: 'charBackstory', path: null },
  { record: 'locationProfiles', path: 'entries' },
] as const satisfies readonly { record: string; path: string | null }[];

/** The board an entry's scene links point into. */
export function linkBoardOf(entry: object, homeBoardId: string): string {
  const board = (entry as Rec)['sceneBoard'];
  return typeof board === 'string' && board !== '' ? board : homeBoardId;
}

/** Whether a project-level record follows edits of this board (its `plannerIds` rule). */
export function belongsToBoard(record: object, boardId: string): boolean {
  const ids = (record as Rec)['plannerIds'];
  return !Array.isArray(ids) || ids.length === 0 || ids.includes(boardId);
}
