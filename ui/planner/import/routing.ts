// The routing of the Scrivener import dialog: which board each top-level group
// goes to, and which of its folders become chapters. Pure updates; the dialog
// only renders them.
import { chaptersAtDepth, previewOf, type BinderNode, type EngineRouting, type ScrivenerRead, type TargetBoard } from './scrivener';

export type ChapterMode = 'auto' | 'manual';

export interface GroupRoute {
  /** A target board's id; null skips the group. */
  target: string | null;
  /** The chapter level in automatic mode (1 = the group's children). */
  depth: number;
  /** The folders ticked as chapters in manual mode. */
  ticked: readonly string[];
}

export interface RoutingState {
  read: ScrivenerRead;
  boards: TargetBoard[];
  mode: ChapterMode;
  /** One per top-level group, by position. */
  routes: GroupRoute[];
  /** Ids of added boards never repeat, even after one is removed. */
  nextBoard: number;
}

export const SKIP = null;

/** The engine's automatic routing: targets by role, chapters at the suggested depth (also the first manual ticks). */
export function initialRouting(read: ScrivenerRead): RoutingState {
  const routes = read.groups.map((group, g): GroupRoute => {
    const engine = read.routing.groups.find((r) => r.group === g);
    return { target: engine?.target ?? SKIP, depth: group.suggestedDepth, ticked: engine?.chapters ?? [] };
  });
  return { read, boards: read.routing.targets.map((t) => ({ ...t })), mode: 'auto', routes, nextBoard: read.routing.targets.length + 1 };
}

const withRoute = (state: RoutingState, g: number, change: (route: GroupRoute) => GroupRoute): RoutingState => {
  const route = state.routes[g];
  if (!route) return state;
  const next = change(route);
  return next === route ? state : { ...state, routes: state.routes.map((r, i) => (i === g ? next : r)) };
};

export function setTarget(state: RoutingState, g: number, target: string | null): RoutingState {
  if (target !== SKIP && !state.boards.some((b) => b.id === target)) return state;
  return withRoute(state, g, (route) => (route.target === target ? route : { ...route, target }));
}

/** The depths a group offers: 1 up to its deepest folder level. */
export function depthChoices(state: RoutingState, g: number): number[] {
  return (state.read.groups[g]?.previews ?? []).map((p) => p.depth);
}

export function setDepth(state: RoutingState, g: number, depth: number): RoutingState {
  if (!depthChoices(state, g).includes(depth)) return state;
  return withRoute(state, g, (route) => (route.depth === depth ? route : { ...route, depth }));
}

export function setMode(state: RoutingState, mode: ChapterMode): RoutingState {
  return state.mode === mode ? state : { ...state, mode };
}

/** Ticks or unticks a folder of group `g` as a chapter (manual mode). */
export function toggleChapter(state: RoutingState, g: number, uuid: string): RoutingState {
  const group = state.read.binder[g];
  if (!group || !folderUuids(group).has(uuid)) return state;
  return withRoute(state, g, (route) => ({
    ...route,
    ticked: route.ticked.includes(uuid) ? route.ticked.filter((u) => u !== uuid) : [...route.ticked, uuid],
  }));
}

function folderUuids(group: BinderNode): Set<string> {
  const found = new Set<string>();
  const walk = (item: BinderNode): void => {
    for (const child of item.children) {
      if (child.children.length === 0) continue;
      found.add(child.uuid);
      walk(child);
    }
  };
  walk(group);
  return found;
}

/** A new board at the end, named after its position. */
export function addBoard(state: RoutingState): RoutingState {
  const board = { id: `board-${state.nextBoard}`, name: `Board ${state.boards.length + 1}` };
  return { ...state, boards: [...state.boards, board], nextBoard: state.nextBoard + 1 };
}

export function renameBoard(state: RoutingState, id: string, name: string): RoutingState {
  if (!state.boards.some((b) => b.id === id && b.name !== name)) return state;
  return { ...state, boards: state.boards.map((b) => (b.id === id ? { ...b, name } : b)) };
}

/** Removes a board; the groups routed to it are skipped. The last board stays. */
export function removeBoard(state: RoutingState, id: string): RoutingState {
  if (state.boards.length <= 1 || !state.boards.some((b) => b.id === id)) return state;
  return {
    ...state,
    boards: state.boards.filter((b) => b.id !== id),
    routes: state.routes.map((r) => (r.target === id ? { ...r, target: SKIP } : r)),
  };
}

/** The folders that become chapters of group `g` in the current mode. */
export function chaptersOf(state: RoutingState, g: number): string[] {
  const route = state.routes[g];
  const group = state.read.binder[g];
  if (!route || !group) return [];
  return state.mode === 'manual' ? [...route.ticked] : chaptersAtDepth(group, route.depth);
}

export function isChapter(state: RoutingState, g: number, uuid: string): boolean {
  return chaptersOf(state, g).includes(uuid);
}

/** Chapter and scene counts of group `g`: the engine's for a depth, counted here for manual ticks. */
export function previewFor(state: RoutingState, g: number): { chapters: number; scenes: number } {
  const route = state.routes[g];
  const group = state.read.binder[g];
  if (!route || !group) return { chapters: 0, scenes: 0 };
  if (state.mode === 'auto') {
    const fromEngine = state.read.groups[g]?.previews.find((p) => p.depth === route.depth);
    if (fromEngine) return { chapters: fromEngine.chapters, scenes: fromEngine.scenes };
  }
  return previewOf(group, new Set(chaptersOf(state, g)));
}

/** "Import" is offered while some group goes to a board. */
export function canImport(state: RoutingState): boolean {
  return state.routes.some((r) => r.target !== SKIP);
}

/** Thousands grouped with commas, as the engine writes them. */
export const grouped = (n: number): string => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
export const counted = (n: number, one: string, many: string): string => `${grouped(n)} ${n === 1 ? one : many}`;

export interface LeftOut {
  documents: number;
  words: number;
  /** "Research (2 documents, 310 words)", or an unreadable document by its title. */
  parts: string[];
}

/** What importing with this routing leaves out: every skipped group, and every routed document whose text could not be read. */
export function leftOut(state: RoutingState): LeftOut {
  const result: LeftOut = { documents: 0, words: 0, parts: [] };
  const unreadable: string[] = [];
  state.read.groups.forEach((group, g) => {
    if ((state.routes[g]?.target ?? SKIP) === SKIP) {
      result.documents += group.documents;
      result.words += group.words;
      result.parts.push(`${group.title} (${counted(group.documents, 'document', 'documents')}, ${counted(group.words, 'word', 'words')})`);
      return;
    }
    result.documents += group.unreadable.length;
    for (const title of group.unreadable) unreadable.push(`\u201C${title}\u201D (its text is not in RTF)`);
  });
  // Skipped groups first, then the single texts lost from the groups that are imported.
  result.parts.push(...unreadable);
  return result;
}

/** The sentence the dialog shows before importing; `vorlith-cli import` prints the same. */
export function leftOutMessage(left: LeftOut): string {
  if (left.parts.length === 0) return 'Nothing will be left out.';
  return `${counted(left.documents, 'document', 'documents')}, ${counted(left.words, 'word', 'words')} will not be imported: ${left.parts.join(', ')}.`;
}

/** The routing as import_scrivener_build takes it. */
export function routingForEngine(state: RoutingState): EngineRouting {
  return {
    targets: state.boards.map(({ id, name }) => ({ id, name })),
    groups: state.routes.flatMap((route, g) => (route.target === SKIP ? [] : [{ group: g, target: route.target, chapters: chaptersOf(state, g) }])),
  };
}
