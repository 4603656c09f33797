// What the Merge Story dialog shows of the engine's change items: groups,
// badges, the line under each item, and which items are ticked.

export type Badge = 'ADD' | 'UPDATE' | 'REPLACE';

/** A change item as merge_compare answers it. */
export interface ChangeItem {
  id: string;
  kind: string;
  label: string;
  badge?: string;
  /** Entry or record ids, or slot indices as text. */
  affected?: string[];
  detail?: string;
  /** The character, location or board the item belongs to. */
  target?: string;
  /** Scenes the writer changed after the collaborator's copy was made: merging would put the copy's version over them. */
  conflict?: boolean;
}

export interface Collaborator {
  name: string;
  createdAt?: string;
  sessionNotes?: string;
}

export const BADGE_LEGEND: readonly { badge: Badge; meaning: string }[] = [
  { badge: 'ADD', meaning: 'New data added' },
  { badge: 'UPDATE', meaning: 'Specific scenes patched' },
  { badge: 'REPLACE', meaning: 'Your version replaced' },
];

const ADD_KINDS = new Set([
  'char-new',
  'char-entries',
  'char-facts',
  'char-backstory',
  'loc-new',
  'loc-entries',
  'sq-new',
  'pp-new',
  'cmm-group-new',
  'cmm-link-new',
  'cmm-focus-new',
  'ki-new',
  'board-new',
]);

/** The engine names each item's badge; the table stands in for an item that lacks one. */
export function badgeOf(item: ChangeItem): Badge {
  if (item.badge === 'ADD' || item.badge === 'UPDATE' || item.badge === 'REPLACE') return item.badge;
  if (item.kind === 'slot-changed') return 'UPDATE';
  return ADD_KINDS.has(item.kind) ? 'ADD' : 'REPLACE';
}

const plural = (n: number, suffix = 's'): string => (n === 1 ? '' : suffix);

/** The line under an item's label, or null when the label says it all. */
export function secondLine(item: ChangeItem): string | null {
  switch (item.kind) {
    case 'board-new':
      return `Entire board will be added to your project (${item.detail ?? ''})`;
    case 'slot-changed': {
      const scenes = (item.affected ?? []).map((i) => Number(i) + 1);
      const n = scenes.length;
      return `${n} scene${plural(n)} patched — everything else in this board stays unchanged. Scene${plural(n)}: ${scenes.join(', ')}`;
    }
    case 'board-structure':
      return 'Act markers and chapter layout will be updated';
    case 'rel-changed':
      return 'Your current relationship map will be replaced';
    case 'timeline':
      return 'Your current story timeline will be replaced';
    case 'chapter-act-map':
      return 'Your chapter-to-act assignments will be replaced';
  }
  return badgeOf(item) === 'REPLACE' ? item.detail || 'Your current version will be replaced' : null;
}

export interface ItemSection {
  /** Introduces the items below it. */
  intro: string | null;
  items: ChangeItem[];
}

export interface ItemGroup {
  title: string;
  intro: string | null;
  sections: ItemSection[];
}

interface GroupSpec {
  title: string;
  intro: string | null;
  kinds: readonly string[];
}

export const MERGE_GROUPS: readonly GroupSpec[] = [
  {
    title: 'Characters',
    intro: null,
    kinds: ['char-new', 'char-entries', 'char-bio', 'char-facts', 'char-backstory', 'char-notes', 'char-color', 'char-photo'],
  },
  { title: 'Locations', intro: null, kinds: ['loc-new', 'loc-entries', 'loc-notes', 'loc-photo'] },
  {
    title: 'Story Elements',
    intro: null,
    kinds: ['sq-new', 'sq-changed', 'pp-new', 'pp-changed', 'cmm-group-new', 'cmm-link-new', 'cmm-focus-new', 'rel-changed', 'ki-new', 'ki-changed'],
  },
  {
    title: 'Scene Boards',
    intro: 'New boards are added whole. Boards you both worked on show only the scenes that changed.',
    kinds: ['board-new', 'slot-changed', 'board-structure'],
  },
  { title: 'Timeline & Structure', intro: null, kinds: ['timeline', 'chapter-act-map'] },
];

export const NEW_BOARDS_INTRO = "These boards didn't exist in your project — they will be added in full.";
export const PATCHED_BOARDS_INTRO = 'You both worked on these boards. Only the scenes your collaborator changed will be patched.';

/** The items by group, in the groups' order and the order of detection; empty groups left out. */
export function groupItems(items: readonly ChangeItem[]): ItemGroup[] {
  const groups: ItemGroup[] = [];
  for (const kindGroup of MERGE_GROUPS) {
    const mine = items.filter((item) => kindGroup.kinds.includes(item.kind));
    if (mine.length === 0) continue;
    let sections: ItemSection[];
    if (kindGroup.title === 'Scene Boards') {
      sections = [
        { intro: NEW_BOARDS_INTRO, items: mine.filter((item) => item.kind === 'board-new') },
        { intro: PATCHED_BOARDS_INTRO, items: mine.filter((item) => item.kind !== 'board-new') },
      ].filter((section) => section.items.length > 0);
    } else {
      sections = [{ intro: null, items: mine }];
    }
    groups.push({ title: kindGroup.title, intro: kindGroup.intro, sections });
  }
  return groups;
}

/** "Merge (N)" with N ticked; plain "Merge" (and disabled) when none is. */
export function mergeButtonLabel(ticked: number): string {
  return ticked > 0 ? `Merge (${ticked})` : 'Merge';
}

// Selection: nothing is ticked at first. "Select all" takes conflicts too, but
// the dialog then says how many of the writer's newer scenes would be replaced.

export function toggleTicked(ticked: readonly string[], id: string): string[] {
  return ticked.includes(id) ? ticked.filter((t) => t !== id) : [...ticked, id];
}

export function tickAll(items: readonly ChangeItem[]): string[] {
  return items.map((item) => item.id);
}

/** The ticked conflict items, whose scenes the writer changed after the copy was made. */
export function tickedConflicts(items: readonly ChangeItem[], ticked: readonly string[]): ChangeItem[] {
  return items.filter((item) => item.conflict === true && ticked.includes(item.id));
}

/** The warning shown while conflict items are ticked, or null. */
export function conflictWarning(items: readonly ChangeItem[], ticked: readonly string[]): string | null {
  const scenes = tickedConflicts(items, ticked).reduce((sum, item) => sum + (item.affected?.length ?? 0), 0);
  if (scenes === 0) return null;
  return `${scenes} ticked scene${plural(scenes)} you changed after their copy was made will be replaced by your collaborator's version.`;
}
