// The dated, scene-linked entries both engines keep: character motivations,
// facts and backstory, and location entries. One shape, one set of rules for
// dates, links and the scene dates a link writes.
import { boardById, withSlotValues } from '../board/operations';
import { entryId } from '../editor/storyRecords';
import { linkBoardOf } from '../model/references';
import type { Board, Project } from '../model/types';

export interface Entry {
  id: string;
  text: string;
  /** An ISO calendar date; absent and null both mean undated. */
  date?: string | null;
  ageAtEvent?: number | null;
  /** Slots of the board `sceneBoard` (the project's first board when absent). */
  sceneRefs?: number[];
  sceneBoard?: string;
  /** The category: `type` (motivations), `category` (facts, backstory), `field` (locations). */
  type?: string;
  category?: string;
  field?: string;
}

export type CategoryKey = 'type' | 'category' | 'field';

export interface Category {
  type: string;
  label: string;
  color: string;
  description?: string;
}

export const MOTIVATION_TYPES: readonly Category[] = [
  { type: 'what', label: 'Wants', description: 'What they want', color: '#f59e0b' },
  { type: 'need', label: 'Needs', description: 'What they lack', color: '#0ea5e9' },
  { type: 'fear', label: 'Fears', description: 'What they avoid', color: '#ef4444' },
  { type: 'lie', label: 'Lies', description: 'The false belief shaping decisions', color: '#8b5cf6' },
  { type: 'ghosts', label: 'Ghosts', description: 'Secrets from the past', color: '#94a3b8' },
  { type: 'strategy', label: 'Strategies', description: 'What they do to get what they want', color: '#10b981' },
  { type: 'stakes', label: 'Stakes', description: 'What is at stake if they win/lose', color: '#f97316' },
  { type: 'threshold', label: 'Thresholds', description: 'What needs to happen to create change', color: '#6366f1' },
  { type: 'facing-lie', label: 'Facing the Lie', description: 'Confronting their false belief', color: '#a855f7' },
  { type: 'trajectory', label: 'Trajectory', description: 'Who they become over time', color: '#14b8a6' },
];
/** The first eight are "Motivations", the last two "Resolutions". */
export const MOTIVATION_GROUPS = [
  { label: 'Motivations', types: MOTIVATION_TYPES.slice(0, 8) },
  { label: 'Resolutions', types: MOTIVATION_TYPES.slice(8) },
] as const;

export const LOCATION_FIELDS: readonly Category[] = [
  { type: 'purpose', label: 'Purpose', color: '#6366f1', description: 'Why does this place exist in the story?' },
  { type: 'imposes', label: 'Imposes', color: '#ef4444', description: 'What does this place impose on characters?' },
  { type: 'allows', label: 'Allows', color: '#22c55e', description: 'What does this place allow?' },
  { type: 'rules', label: 'Rules', color: '#f59e0b', description: "What can and can't happen here?" },
  { type: 'power', label: 'Power', color: '#ec4899', description: 'Who has power in this space?' },
  { type: 'history', label: 'History', color: '#8b5cf6', description: 'What is the history of this space?' },
  { type: 'atmosphere', label: 'Atmosphere', color: '#0ea5e9', description: 'What does this place feel like?' },
  { type: 'outsiders', label: 'Outsiders', color: '#f97316', description: "Who doesn't belong here, and why?" },
];

/** The category an entry shows under: an unknown one falls back to the first. */
export function categoryOf(entry: Entry, key: CategoryKey, categories: readonly Category[]): Category {
  const value = entry[key];
  return categories.find((c) => c.type === value) ?? (categories[0] as Category);
}

/** The entries of a stored list: anything that is not an entry with text is left out of view. */
export function entriesOf(value: unknown): Entry[] {
  if (!Array.isArray(value)) return [];
  return value.filter((e): e is Entry => typeof e === 'object' && e !== null && typeof (e as Entry).id === 'string' && typeof (e as Entry).text === 'string');
}

export function newEntry(key: CategoryKey, category: string, text: string, id: string = entryId()): Entry | null {
  const trimmed = text.trim();
  if (trimmed === '') return null;
  return { id, [key]: category, text: trimmed };
}

const dateOf = (e: Entry | undefined): string | null => e?.date ?? null;

/**
 * The new list's dates written into the scenes they link: every entry whose
 * date differs from the same entry in the old list writes its date (or null)
 * into each linked slot of its own board. Links to slots that are gone are skipped.
 */
export function writeLinkedDates(project: Project, before: readonly Entry[], after: readonly Entry[]): Project {
  const old = new Map(before.map((e) => [e.id, e]));
  let next = project;
  for (const entry of after) {
    const refs = entry.sceneRefs ?? [];
    if (refs.length === 0 || dateOf(old.get(entry.id)) === dateOf(entry)) continue;
    const board = boardById(next, linkBoardOf(entry, next.projectId));
    if (!board) continue;
    let changed: Board = board;
    for (const slot of refs) {
      if (!Number.isInteger(slot) || slot < 0 || slot >= changed.slotIds.length) continue;
      if ((changed.slotDateValues?.[slot] ?? null) === dateOf(entry)) continue;
      changed = withSlotValues(changed, slot, { slotDateValues: dateOf(entry) });
    }
    if (changed !== board) next = { ...next, planners: next.planners.map((b) => (b.id === board.id ? changed : b)) };
  }
  return next;
}

/** Links the entry to a slot of `boardId`; links into another board are replaced (one board per entry). */
export function linkScene(entry: Entry, boardId: string, slot: number, homeBoardId: string): Entry {
  const same = linkBoardOf(entry, homeBoardId) === boardId;
  const refs = same ? (entry.sceneRefs ?? []) : [];
  if (refs.includes(slot)) return entry;
  return { ...entry, sceneBoard: boardId, sceneRefs: [...refs, slot] };
}

export function unlinkScene(entry: Entry, slot: number): Entry {
  const refs = entry.sceneRefs ?? [];
  return refs.includes(slot) ? { ...entry, sceneRefs: refs.filter((r) => r !== slot) } : entry;
}

/** The slots an entry links on the board on screen (none when it links another board). */
export function linkedSlotsOn(entry: Entry, boardId: string, homeBoardId: string): number[] {
  return linkBoardOf(entry, homeBoardId) === boardId ? (entry.sceneRefs ?? []) : [];
}

export function replaceEntry(list: readonly Entry[], entry: Entry): Entry[] {
  return list.map((e) => (e.id === entry.id ? entry : e));
}

/** Timeline order: dated entries by date, then undated ones as stored. */
export function timelineOrder(list: readonly Entry[]): Entry[] {
  const dated = list.filter((e) => e.date).sort((a, b) => ((a.date as string) < (b.date as string) ? -1 : (a.date as string) > (b.date as string) ? 1 : 0));
  return [...dated, ...list.filter((e) => !e.date)];
}

/** A-Z: one group per category with entries, in category order, texts sorted. */
export function groupedByCategory(list: readonly Entry[], key: CategoryKey, categories: readonly Category[]): { category: Category; entries: Entry[] }[] {
  return categories
    .map((category) => ({ category, entries: list.filter((e) => categoryOf(e, key, categories) === category) }))
    .filter((g) => g.entries.length > 0);
}

export function sortedByText(list: readonly Entry[]): Entry[] {
  return [...list].sort((a, b) => a.text.localeCompare(b.text));
}
