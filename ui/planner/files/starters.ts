// The starting structures of New Project: categories, the 24 starters,
// the footer text of the dialog, and the boards a starter builds.
import { newBoard } from '../model/board';
import type { Board } from '../model/types';

export type StarterCategory = 'empty' | 'fiction' | 'series' | 'scriptwriting' | 'nonfiction' | 'game';

export const STARTER_CATEGORIES: readonly { id: StarterCategory; label: string }[] = [
  { id: 'empty', label: 'Empty' },
  { id: 'fiction', label: 'Fiction' },
  { id: 'series', label: 'Series' },
  { id: 'scriptwriting', label: 'Scriptwriting' },
  { id: 'nonfiction', label: 'Non-Fiction' },
  { id: 'game', label: 'Game Narrative' },
];

export interface Starter {
  id: string;
  name: string;
  category: StarterCategory;
  /** Scenes of one board (of each track when the starter has tracks). */
  scenes: number;
  markers: readonly number[];
  labels: readonly string[];
  hint: string | null;
  /** Slot titles; the starters that name their slots. */
  titles?: readonly string[];
  /** One board per track, named after it. */
  tracks?: readonly string[];
  description: string;
}

const range = (from: number, to: number, step = 1): number[] =>
  Array.from({ length: Math.floor((to - from) / step) + 1 }, (_, i) => from + i * step);

export const STARTERS: readonly Starter[] = [
  {
    id: 'blank',
    name: 'Blank',
    category: 'empty',
    scenes: 1,
    markers: [],
    labels: [],
    hint: null,
    description: 'One empty scene and nothing else. Build the structure as you go.',
  },
  {
    id: 'novel-3act',
    name: 'Novel — Three-Act',
    category: 'fiction',
    scenes: 30,
    markers: [8, 23],
    labels: ['Act 1 — Setup', 'Act 2 — Confrontation', 'Act 3 — Resolution'],
    hint: '70k–100k words',
    description: 'Classic setup, confrontation, resolution. 30 scenes across three proportional acts.',
  },
  {
    id: 'novel-4act',
    name: 'Novel — Four-Act',
    category: 'fiction',
    scenes: 32,
    markers: [8, 16, 24],
    labels: ['Act 1 — Setup', 'Act 2 — Rising Action', 'Act 3 — Crisis', 'Act 4 — Resolution'],
    hint: '70k–100k words',
    description: 'The long middle split in two at the midpoint. 32 scenes in four even acts.',
  },
  {
    id: 'novel-save-the-cat',
    name: 'Novel — Save the Cat',
    category: 'fiction',
    scenes: 15,
    markers: [3, 9, 13],
    labels: ['Setup', 'Response', 'Attack', 'Resolution'],
    hint: '80k–110k words',
    titles: [
      'Opening Image',
      'Theme Stated',
      'Setup',
      'Catalyst',
      'Debate',
      'Break into Two',
      'B Story',
      'Fun & Games',
      'Midpoint',
      'Bad Guys Close In',
      'All Is Lost',
      'Dark Night of the Soul',
      'Break into Three',
      'Finale',
      'Closing Image',
    ],
    description: 'The fifteen beats of the beat sheet, each its own chapter, from Opening Image to Closing Image.',
  },
  {
    id: 'novel-heros-journey',
    name: "Hero's Journey",
    category: 'fiction',
    scenes: 12,
    markers: [4, 9],
    labels: ['Departure', 'Initiation', 'Return'],
    hint: '80k–110k words',
    titles: [
      'Ordinary World',
      'Call to Adventure',
      'Refusal of the Call',
      'Meeting the Mentor',
      'Crossing the Threshold',
      'Tests, Allies & Enemies',
      'Approach to the Inmost Cave',
      'The Ordeal',
      'Reward (Seizing the Sword)',
      'The Road Back',
      'Resurrection',
      'Return with the Elixir',
    ],
    description: 'Twelve stages of the monomyth: departure, initiation and the return home.',
  },
  {
    id: 'story-circle',
    name: 'Story Circle',
    category: 'fiction',
    scenes: 8,
    markers: [2, 4, 6],
    labels: ['You / Need', 'Go / Search', 'Find / Take', 'Return / Change'],
    hint: '70k–100k words',
    titles: ['You', 'Need', 'Go', 'Search', 'Find', 'Take', 'Return', 'Change'],
    description: 'Eight steps around the circle: a character goes out, finds what they need and comes back changed.',
  },
  {
    id: 'short-story',
    name: 'Short Story',
    category: 'fiction',
    scenes: 8,
    markers: [4],
    labels: ['Rising Action', 'Climax & Denouement'],
    hint: '1k–15k words',
    description: 'A tight arc of eight scenes: build the tension, then release it.',
  },
  {
    id: 'trilogy',
    name: 'Book Trilogy',
    category: 'series',
    scenes: 12,
    markers: [4, 8],
    labels: ['Act 1', 'Act 2', 'Act 3'],
    hint: '240k–360k words total',
    tracks: ['Book One', 'Book Two', 'Book Three'],
    description: 'Three books, one board each, every book with its own three acts.',
  },
  {
    id: 'series-4vol',
    name: 'Book Series — 4 Volumes',
    category: 'series',
    scenes: 10,
    markers: [3, 7],
    labels: ['Act 1', 'Act 2', 'Act 3'],
    hint: '320k–480k words total',
    tracks: ['Book One', 'Book Two', 'Book Three', 'Book Four'],
    description: 'Four volumes, one board each, for a series arc that spans them all.',
  },
  {
    id: 'tv-pilot',
    name: 'TV Pilot',
    category: 'series',
    scenes: 8,
    markers: [1, 3, 5, 7],
    labels: ['Teaser', 'Act 1', 'Act 2', 'Act 3', 'Tag'],
    hint: '45–60 pages',
    description: 'Teaser, three acts and a tag: the episode that sells the show.',
  },
  {
    id: 'tv-season',
    name: 'TV Season — 10 Episodes',
    category: 'series',
    scenes: 50,
    markers: range(5, 45, 5),
    labels: range(1, 10).map((n) => `Ep ${n}`),
    hint: '45–60 pages per episode',
    description: 'A ten-episode season at a glance, five scenes to an episode.',
  },
  {
    id: 'feature-film',
    name: 'Feature Film',
    category: 'scriptwriting',
    scenes: 12,
    markers: [3, 9],
    labels: ['Act One', 'Act Two', 'Act Three'],
    hint: '90–120 pages',
    description: 'The three-act screenplay: a quick setup, a long second act, a decisive third.',
  },
  {
    id: 'tv-drama-hour',
    name: 'TV Drama — 1 Hour',
    category: 'scriptwriting',
    scenes: 7,
    markers: range(1, 6),
    labels: ['Teaser', ...range(1, 5).map((n) => `Act ${n}`), 'Tag'],
    hint: '45–65 pages',
    description: 'Teaser, five acts and a tag, each act ending on a break.',
  },
  {
    id: 'tv-comedy-halfhour',
    name: 'TV Comedy — Half Hour',
    category: 'scriptwriting',
    scenes: 4,
    markers: [1, 2, 3],
    labels: ['Cold Open', 'Act 1', 'Act 2', 'Tag'],
    hint: '22–32 pages',
    description: 'Cold open, two acts and a tag: the half-hour comedy in its classic shape.',
  },
  {
    id: 'stage-play-2act',
    name: 'Stage Play — Two Acts',
    category: 'scriptwriting',
    scenes: 12,
    markers: [6],
    labels: ['Act I', 'Act II'],
    hint: '80–120 pages',
    description: 'Two acts with an interval between them, six scenes in each.',
  },
  {
    id: 'documentary',
    name: 'Documentary',
    category: 'scriptwriting',
    scenes: 5,
    markers: [1, 2, 3, 4],
    labels: ['Setup', 'Stakes', 'Turning Point', 'Revelation', 'Resolution'],
    hint: '60–90 pages',
    description: 'Five movements from the question asked to the answer found.',
  },
  {
    id: 'memoir',
    name: 'Memoir',
    category: 'nonfiction',
    scenes: 20,
    markers: [6, 14],
    labels: ['Before', 'The Reckoning', 'After'],
    hint: '60k–90k words',
    description: 'A life told around the moment that changed it: before, the reckoning, after.',
  },
  {
    id: 'narrative-nonfiction',
    name: 'Narrative Non-Fiction',
    category: 'nonfiction',
    scenes: 16,
    markers: [4, 8, 12],
    labels: ['Scene-Setting', 'Escalation', 'Crisis', 'Resolution'],
    hint: '70k–100k words',
    description: 'True events told as a story, in four movements of four scenes.',
  },
  {
    id: 'essay-collection',
    name: 'Essay Collection',
    category: 'nonfiction',
    scenes: 12,
    markers: [4, 8],
    labels: ['Opening Essays', 'Core Arguments', 'Closing Essays'],
    hint: '50k–80k words',
    description: 'Twelve essays arranged to open, argue and close.',
  },
  {
    id: 'research-dev',
    name: 'Research & Development',
    category: 'nonfiction',
    scenes: 16,
    markers: [4, 8, 12],
    labels: ['Discover', 'Synthesise', 'Build', 'Validate'],
    hint: null,
    description: 'A research project in four phases, from discovery to validation.',
  },
  {
    id: 'linear-story-game',
    name: 'Linear Story Game',
    category: 'game',
    scenes: 20,
    markers: [6, 14],
    labels: ['Origin', 'Escalation', 'Finale'],
    hint: '30k–80k words',
    description: 'A game told in order, from the origin through escalation to the finale.',
  },
  {
    id: 'open-world',
    name: 'Open World Campaign',
    category: 'game',
    scenes: 30,
    markers: [6, 12, 18, 24],
    labels: range(1, 5).map((n) => `Zone ${n}`),
    hint: '50k–200k words',
    description: 'Five zones of six scenes each, for a world the player explores in any order.',
  },
  {
    id: 'ttrpg',
    name: 'TTRPG Adventure',
    category: 'game',
    scenes: 12,
    markers: [4, 8],
    labels: ['The Hook', 'The Journey', 'The Confrontation'],
    hint: '10k–50k words',
    description: 'An adventure for the table: the hook, the journey and the confrontation.',
  },
  {
    id: 'visual-novel',
    name: 'Visual Novel',
    category: 'game',
    scenes: 15,
    markers: [6, 9, 12],
    labels: ['Common Route', 'Route A', 'Route B', 'True Route'],
    hint: '50k–150k words',
    description: 'A common route that branches into two routes and a true ending.',
  },
];

export function startersOf(category: StarterCategory): Starter[] {
  return STARTERS.filter((s) => s.category === category);
}

const plural = (n: number, word: string): string => `${n} ${word}${n === 1 ? '' : 's'}`;

/** The dialog's footer for the chosen starter, or the prompt when none is chosen. */
export function starterFooter(starter: Starter | null): string {
  if (!starter) return 'Select a template to continue';
  const acts = starter.markers.length + 1;
  const size = starter.tracks
    ? `Starts with ${starter.tracks.length} tracks · ${plural(starter.scenes, 'scene')}, ${plural(acts, 'act')} each`
    : `Starts with ${plural(starter.scenes, 'scene')} · ${plural(acts, 'act')}`;
  return starter.hint ? `${size} · ${starter.hint} is typical for this format` : size;
}

export const ORPHAN_TRACK = 'Orphan Scenes';

function writingStyleOf(category: StarterCategory): Board['writingStyle'] {
  if (category === 'fiction' || category === 'series') return 'book';
  if (category === 'scriptwriting') return 'script';
  return null;
}

export interface StarterBoard {
  board: Board;
  /** Chapter -> label of its act, for the project's `chapterActMap`. */
  chapterActs: Record<string, string>;
}

/**
 * One board of n scenes with markers M, labels L and slot titles T, followed by
 * the "Orphan Scenes" slot.
 */
export function buildStarterBoard(
  starter: { name: string; scenes: number; markers: readonly number[]; labels: readonly string[]; titles?: readonly (string | null)[]; category: StarterCategory },
  id?: string,
): StarterBoard {
  const n = starter.scenes;
  const total = n + 1;
  const base = newBoard({ name: starter.name, slots: total, ...(id ? { id } : {}), actMarkers: [...starter.markers] });
  const nulls = <T,>(): (T | null)[] => Array.from({ length: total }, () => null);
  const titles = nulls<string>();
  for (let i = 0; i < n; i++) titles[i] = starter.titles?.[i] ?? null;
  const chapterTitles = nulls<string>();
  chapterTitles[0] = 'Track 1';
  chapterTitles[n] = ORPHAN_TRACK;
  const board: Board = {
    ...base,
    slotIds: Array.from({ length: total }, () => -1),
    titles,
    chapterTitles,
    actLabels: starter.labels.length > 0 ? [...starter.labels] : null,
    writingStyle: writingStyleOf(starter.category),
  };
  const chapterActs: Record<string, string> = {};
  if (starter.markers.length > 0 && starter.labels.length > 0) {
    const bounds = [0, ...starter.markers, n];
    const zoneOf = (i: number): number => {
      let zone = 0;
      while (zone + 1 < bounds.length - 1 && i >= (bounds[zone + 1] as number)) zone++;
      return zone;
    };
    const actTags = nulls<string>();
    for (let i = 0; i < n; i++) actTags[i] = starter.labels[zoneOf(i)] ?? null;
    board.slotActTags = actTags;
    board.actZones = [...starter.labels];
    if (starter.titles?.some((t) => t !== null && t !== undefined)) {
      const tags = nulls<string>();
      const order: string[] = [];
      for (let i = 0; i < n; i++) {
        const chapter = starter.titles[i] ?? `Scene ${i + 1}`;
        tags[i] = chapter;
        order.push(chapter);
        const act = actTags[i];
        if (act) chapterActs[chapter] = act;
      }
      board.slotChapterTags = tags;
      board.chapterOrder = order;
    }
  }
  return { board, chapterActs };
}

/** Every board of a starter (one per track, or one "Board") and the project's chapter-to-act map. */
export function buildStarter(starter: Starter): { boards: Board[]; chapterActMap: Record<string, string> } {
  const names = starter.tracks ?? ['Board'];
  const chapterActMap: Record<string, string> = {};
  const boards = names.map((name) => {
    const built = buildStarterBoard({ ...starter, name });
    Object.assign(chapterActMap, built.chapterActs);
    return built.board;
  });
  return { boards, chapterActMap };
}

/** The blank new project's board: three empty slots and the "Orphan Scenes" slot with a blank card. */
export function blankProjectBoard(id?: string): Board {
  const base = newBoard({ slots: 4, ...(id ? { id } : {}), actMarkers: newBoard({ slots: 3 }).actMarkers });
  return {
    ...base,
    slotIds: [null, null, null, -1],
    chapterTitles: ['Track 1', null, null, ORPHAN_TRACK],
  };
}
