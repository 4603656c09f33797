// The in-memory project. Records are plain JSON-shaped values, replaced whole
// when they change, so a board or a record list can be compared by identity.

/** > 0 technique card, < -100000 psych card, -1..-10 built-in kinds. */
export type CardId = number;

export type Status = 'draft' | 'progress' | 'done' | 'revising';
export type SlotMode = 'writing' | 'research';
export type Pacing = 'Acceleration' | 'Static' | 'Deceleration';
export type Load = 'Low' | 'Medium' | 'High';

export const PHOTO_SUBTITLES = [
  'Character',
  'Costume',
  'Creature',
  'Inspiration',
  'Location',
  'Object',
  'Symbol',
  'Technology',
] as const;
export type PhotoSubtitle = (typeof PHOTO_SUBTITLES)[number];

export interface Photo {
  dataUrl: string;
  cropX: number;
  cropY: number;
  scale: number;
  subtitle: PhotoSubtitle | null;
}

export interface ScenePurpose {
  goal: string | null;
  conflict: string | null;
  outcome: string | null;
}

export interface SlotSwt {
  s?: Pacing;
  w?: Load;
  t?: number;
}

export type StickyCategory = 'central' | 'subplot' | 'character' | 'theme';

export interface StickyNote {
  id: string;
  text: string;
  color: string;
  category: StickyCategory | null;
  chars: string[];
  done: boolean;
  createdAt: number;
  slotIndex?: number;
  stackPos?: number;
}

export interface StoryMarker {
  id: string;
  label: string;
  color: string;
  /** The marker stands before this slot; the slot count means at the end. */
  position: number;
  stackPos?: number;
}

export interface ChapterBeat {
  slotIdx: number;
  stackIdx: number;
}

/** A per-stack list: at slot i null or a list as long as the stack of slot i. */
export type StackList<T> = (T | null)[] | null;

export interface Board {
  id: string;
  name: string;
  slotIds: (CardId | null)[];
  notes: (string | null)[];
  titles: (string | null)[];
  statuses: (Status | null)[];
  beatDescs: (string | null)[] | null;
  sceneColors: (string | null)[] | null;
  scenePurposes: (ScenePurpose | null)[] | null;
  sceneChars: (string[] | null)[] | null;
  chapterTitles: (string | null)[] | null;
  slotLocations: (string | null)[] | null;
  slotCharMotivations: (Record<string, unknown> | null)[] | null;
  slotPovChars: (string | null)[] | null;
  slotChapterTags: (string | null)[] | null;
  slotWordCounts: (number | null)[] | null;
  slotPhotos: (Photo | null)[] | null;
  slotSynopses: (string | null)[] | null;
  slotModes: SlotMode[];
  slotActTags: (string | null)[] | null;
  slotSwt: (SlotSwt | null)[] | null;
  slotDates: (string | null)[] | null;
  slotDateValues: (string | null)[] | null;
  slotStacks: (CardId[] | null)[];
  stackTitles: StackList<string | null>[] | null;
  stackNotes: StackList<string | null>[] | null;
  stackStatuses: StackList<Status | null>[] | null;
  stackChars: StackList<string[] | null>[] | null;
  stackColors: StackList<string | null>[] | null;
  stackPhotos: StackList<Photo | null>[] | null;
  stackLocations: StackList<string | null>[] | null;
  stackPovChars: StackList<string | null>[] | null;
  stackWordCounts: StackList<number | null>[] | null;
  stackModes: StackList<SlotMode | null>[] | null;
  stackActTags: StackList<string | null>[] | null;
  stackChapterTags: StackList<string | null>[] | null;
  stackChapterExclude: StackList<true | null>[] | null;
  stackDateValues: StackList<string | null>[] | null;
  actMarkers: number[];
  actLabels: string[] | null;
  actZones: string[];
  actZoneBoundaries: number[];
  plannerNotes: string | null;
  stickyNotes: StickyNote[] | null;
  storyMarkers: StoryMarker[];
  chapterOrder: string[];
  chapterSlotOrder: Record<string, number[]>;
  chapterBeatOrder: Record<string, ChapterBeat[]>;
  chapterColorMap: Record<string, string>;
  targetWordCount: number | null;
  targetDeadline: string | null;
  wordHistory: Record<string, number>;
  compileMeta: Record<string, unknown> | null;
  writingStyle: 'book' | 'script' | null;
  guideCurve: number[] | null;
}

/** Per-slot lists of a board, in the order the stored data names them. */
export const SLOT_LISTS = [
  'slotIds',
  'notes',
  'titles',
  'statuses',
  'beatDescs',
  'sceneColors',
  'scenePurposes',
  'sceneChars',
  'chapterTitles',
  'slotLocations',
  'slotCharMotivations',
  'slotPovChars',
  'slotChapterTags',
  'slotWordCounts',
  'slotPhotos',
  'slotSynopses',
  'slotModes',
  'slotActTags',
  'slotSwt',
  'slotDates',
  'slotDateValues',
] as const satisfies readonly (keyof Board)[];

/** Per-stack lists: `slotStacks` holds the cards, the others run parallel to it. */
export const STACK_LISTS = [
  'slotStacks',
  'stackTitles',
  'stackNotes',
  'stackStatuses',
  'stackChars',
  'stackColors',
  'stackPhotos',
  'stackLocations',
  'stackPovChars',
  'stackWordCounts',
  'stackModes',
  'stackActTags',
  'stackChapterTags',
  'stackChapterExclude',
  'stackDateValues',
] as const satisfies readonly (keyof Board)[];

export type SlotListKey = (typeof SLOT_LISTS)[number];
export type StackListKey = (typeof STACK_LISTS)[number];
export type ParallelListKey = SlotListKey | StackListKey;


/** An arc element of the story-analysis lists: stored whole, remapped by its descriptor. */
export type ArcRecord = Record<string, unknown> & { id: string };

/**
 * The project-level records. Their inner shapes belong to the features that edit
 * them; the model only keeps them whole and keeps their slot references in step.
 */
export interface ProjectRecords {
  charProfiles: Record<string, unknown>;
  charNotes: Record<string, string>;
  charBios: Record<string, unknown>;
  charFacts: Record<string, unknown>;
  charBackstory: Record<string, unknown>;
  charPhotos: Record<string, string>;
  charColors: Record<string, string>;
  extraChars: string[];
  locationProfiles: Record<string, unknown>;
  extraLocations: string[];
  storyQuestions: ArcRecord[];
  plantPayoffs: ArcRecord[];
  knowledgeItems: ArcRecord[];
  cmmState: Record<string, unknown>;
  charRelTree: Record<string, unknown>;
  storyDateZones: unknown[];
  chapterActMap: Record<string, string>;
  customTemplates: unknown[];
  snapshots: unknown[];
  trackOrder: string[];
  /** Cast order and character pill order: view state kept only in the working copy. */
  charOrder: Record<string, unknown>;
  charPillOrder: string[];
}

export interface Project {
  planners: Board[];
  activeId: string;
  /** Suffix of every per-project key and file; always the first board's id. */
  projectId: string;
  records: ProjectRecords;
}

export interface CardDescriptor {
  id: CardId;
  name: string;
  techniqueNumber: string;
  categoryName: string;
  lensColor: string | null;
  pacingDelta: Pacing | null;
  cognitiveLoad: Load | null;
  powerSuspense: number | null;
  definition: string;
}
