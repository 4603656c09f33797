// The project list in the store: every board without its scene texts and photos,
// which live in per-board files, so that writing it on each keystroke stays cheap.
import type { Board, Project } from '../model/types';
import { ARC_UPDATED_EVENT, PROJECT_LIST_FILE, PROJECT_LIST_KEY, QUOTA_EVENT, RECENTS_KEY } from './keys';
import { readJson, type KeyValueStore } from './kv';
import type { AppDataFiles } from './appData';

const nulls = (n: number): null[] => new Array<null>(n).fill(null);

/** A board as the project list stores it. */
export function storedBoard(board: Board): Board {
  const n = board.slotIds.length;
  const demo = board.id.startsWith('demo-');
  return {
    ...board,
    notes: nulls(n),
    stackNotes: nulls(n),
    slotPhotos: null,
    stackPhotos: null,
    ...(demo ? { beatDescs: nulls(n) } : {}),
  };
}

export function projectListText(project: Pick<Project, 'planners' | 'activeId'>): string {
  return JSON.stringify({ planners: project.planners.map(storedBoard), activeId: project.activeId });
}

export interface Notify {
  /** Sends a window event now. */
  now(name: string): void;
  /** Sends a window event once the current task is done. */
  later(name: string): void;
}

export const windowNotify: Notify = {
  now: (name) => void window.dispatchEvent(new Event(name)),
  later: (name) => void setTimeout(() => window.dispatchEvent(new Event(name)), 0),
};

/**
 * Writes the project list to the store and to its file. A full store says so
 * with the quota event; the file is written either way, so the working copy
 * survives in it.
 */
export function persistProjectList(store: KeyValueStore, files: AppDataFiles, notify: Notify, project: Pick<Project, 'planners' | 'activeId'>): Promise<void> {
  const text = projectListText(project);
  if (store.set(PROJECT_LIST_KEY, text) === 'quota') {
    // The store still holds an older list; left there it would win over the
    // file at the next load and undo these changes.
    store.remove(PROJECT_LIST_KEY);
    notify.now(QUOTA_EVENT);
  }
  const written = files.write(PROJECT_LIST_FILE, text).then(() => undefined);
  notify.later(ARC_UPDATED_EVENT);
  return written;
}

export const RECENTS_LIMIT = 8;

export function withRecent(recents: readonly string[], boardId: string): string[] {
  return [boardId, ...recents.filter((id) => id !== boardId)].slice(0, RECENTS_LIMIT);
}

export function readRecents(store: KeyValueStore): string[] {
  const value = readJson(store, RECENTS_KEY);
  return Array.isArray(value) ? value.filter((id): id is string => typeof id === 'string') : [];
}

export function rememberActiveBoard(store: KeyValueStore, boardId: string): void {
  store.set(RECENTS_KEY, JSON.stringify(withRecent(readRecents(store), boardId)));
}

/** The boards of the project listed under "Recents": most recent first, the active one left out. */
export function recentBoards(recents: readonly string[], project: Project): { id: string; name: string }[] {
  return recents
    .filter((id) => id !== project.activeId)
    .map((id) => project.planners.find((b) => b.id === id))
    .filter((b): b is Board => b !== undefined)
    .map((b) => ({ id: b.id, name: b.name.trim() === '' ? 'Untitled' : b.name }));
}

export interface CardUsage {
  plannerId: string;
  plannerName: string;
  slotIndex: number;
  slotTitle: string | null;
}

/** Where each card is used, from the stored project list; unreadable data gives an empty map. */
export function cardUsageIndex(store: KeyValueStore): Map<number, CardUsage[]> {
  const index = new Map<number, CardUsage[]>();
  const value = readJson(store, PROJECT_LIST_KEY);
  const planners = typeof value === 'object' && value !== null ? (value as { planners?: unknown }).planners : undefined;
  if (!Array.isArray(planners)) return index;
  const add = (id: unknown, usage: CardUsage): void => {
    if (typeof id !== 'number') return;
    const list = index.get(id);
    if (list) list.push(usage);
    else index.set(id, [usage]);
  };
  for (const board of planners) {
    if (typeof board !== 'object' || board === null) continue;
    const b = board as Record<string, unknown>;
    const plannerId = typeof b['id'] === 'string' ? b['id'] : '';
    const plannerName = typeof b['name'] === 'string' ? b['name'] : '';
    const slotIds = Array.isArray(b['slotIds']) ? b['slotIds'] : [];
    const titles = Array.isArray(b['titles']) ? b['titles'] : [];
    const stacks = Array.isArray(b['slotStacks']) ? b['slotStacks'] : [];
    slotIds.forEach((id: unknown, slotIndex) => {
      const title = titles[slotIndex];
      const usage = { plannerId, plannerName, slotIndex, slotTitle: typeof title === 'string' ? title : null };
      add(id, usage);
      const stack: unknown = stacks[slotIndex];
      if (Array.isArray(stack)) for (const cardId of stack) add(cardId, usage);
    });
  }
  return index;
}

/** Keeps a card-usage index current: at once, on the store's change event and on "arc-updated". */
export function watchCardUsage(store: KeyValueStore, onChange: (index: Map<number, CardUsage[]>) => void): () => void {
  const rebuild = (): void => onChange(cardUsageIndex(store));
  rebuild();
  window.addEventListener('storage', rebuild);
  window.addEventListener(ARC_UPDATED_EVENT, rebuild);
  return () => {
    window.removeEventListener('storage', rebuild);
    window.removeEventListener(ARC_UPDATED_EVENT, rebuild);
  };
}
