// Every key and file of the working copy. Keys and file names carry the project
// id or a board id so that leftovers of an earlier project can be recognised.
import { isSafeFileId } from '../model/ids';
import type { ProjectRecords } from '../model/types';

export const PROJECT_LIST_KEY = 'fw-planners-v1';
export const PROJECT_LIST_FILE = 'fw-planners-v1.json';
export const LEGACY_BOARD_KEY = 'fw-planner-v3';
export const PROJECT_CLOSED_KEY = 'fw-project-closed';
export const RECENTS_KEY = 'fw-recents-v1';
export const FAV_ORDER_KEY = 'fw-fav-order-v1';
export const CHAPTER_VIEW_KEY = 'fw-chapter-view-v1';
export const SNAPSHOTS_KEY = 'fw-snapshots-v1';
/** Scene versions stored by position ("vl:snap:" + slot + ":" + stack) by imports and opened files. */
export const POSITION_VERSIONS_PREFIX = 'vl:snap:';
export const CUSTOM_TEMPLATES_KEY = 'fw-custom-templates-v1';

/** Kept across page loads of one run, so re-entering the planner keeps an unsaved project unsaved. */
export const UNSAVED_KEY = 'vl-planner-unsaved';

export const PROTECTED_KEYS: ReadonlySet<string> = new Set([
  'fw-planners-v1',
  'fw-snapshots-v1',
  'fw-fav-order-v1',
  'fw-custom-templates-v1',
  'fw-chapter-view-v1',
  'fw-project-closed',
  'fw-favourites',
  'fw-psych-favourites',
  'fw-seen',
  'fw-recents-v1',
  'fw-collab-name',
  'fw-last-marker-color',
]);

export const QUOTA_EVENT = 'fw-quota-exceeded';
export const ARC_UPDATED_EVENT = 'arc-updated';

/** The records a per-project store key holds, its prefix, and whether its writes wait. */
export interface ProjectKey {
  prefix: string;
  record: keyof ProjectRecords;
  /** Writes wait this long after the last change; 0 writes at once. */
  delayMs: number;
  /** Also written when the page is left (even when no change is pending). */
  onLeave?: 'always' | 'whenNotEmpty';
}

export const PROFILE_DELAY_MS = 800;

export const PROJECT_KEYS: readonly ProjectKey[] = [
  { prefix: 'fw-story-questions-v1-', record: 'storyQuestions', delayMs: 0, onLeave: 'whenNotEmpty' },
  { prefix: 'pp_v1_', record: 'plantPayoffs', delayMs: 0, onLeave: 'whenNotEmpty' },
  { prefix: 'kn_v1_', record: 'knowledgeItems', delayMs: 0, onLeave: 'whenNotEmpty' },
  { prefix: 'fw-cmm-v1-', record: 'cmmState', delayMs: 0 },
  { prefix: 'fw-reltree-v1-', record: 'charRelTree', delayMs: 0 },
  { prefix: 'fw-char-profiles-v1-', record: 'charProfiles', delayMs: PROFILE_DELAY_MS, onLeave: 'always' },
  { prefix: 'fw-char-notes-v1-', record: 'charNotes', delayMs: PROFILE_DELAY_MS, onLeave: 'always' },
  { prefix: 'fw-char-bios-v1-', record: 'charBios', delayMs: PROFILE_DELAY_MS },
  { prefix: 'fw-char-facts-v1-', record: 'charFacts', delayMs: PROFILE_DELAY_MS },
  { prefix: 'fw-char-backstory-v1-', record: 'charBackstory', delayMs: PROFILE_DELAY_MS },
  { prefix: 'fw-loc-profiles-v1-', record: 'locationProfiles', delayMs: PROFILE_DELAY_MS, onLeave: 'always' },
  { prefix: 'fw-extra-chars-v1-', record: 'extraChars', delayMs: 0 },
  { prefix: 'fw-extra-locs-v1-', record: 'extraLocations', delayMs: 0 },
  { prefix: 'fw-char-order-v1-', record: 'charOrder', delayMs: 0 },
  { prefix: 'fw-char-pill-order-v1-', record: 'charPillOrder', delayMs: 0 },
  { prefix: 'fw-char-colors-v1-', record: 'charColors', delayMs: 0 },
  { prefix: 'fw-story-date-zones-v1-', record: 'storyDateZones', delayMs: 0 },
  { prefix: 'fw-chapter-act-map-v1-', record: 'chapterActMap', delayMs: 0 },
];

/**
 * Where the working copy keeps each project record between two visits of the
 * planner. Typed over every record, so a record added later cannot be left
 * without a home: a per-project key of PROJECT_KEYS, the portraits' file, the
 * active board's track order, the application-wide templates key, or the
 * snapshot list (written by the snapshot commands, read back as this project's entries).
 */
export type RecordHome = 'project-key' | 'portraits-file' | 'track-order' | 'templates-key' | 'snapshot-list';

export const RECORD_HOMES: { readonly [K in keyof ProjectRecords]: RecordHome } = {
  charProfiles: 'project-key',
  charNotes: 'project-key',
  charBios: 'project-key',
  charFacts: 'project-key',
  charBackstory: 'project-key',
  charPhotos: 'portraits-file',
  charColors: 'project-key',
  extraChars: 'project-key',
  locationProfiles: 'project-key',
  extraLocations: 'project-key',
  storyQuestions: 'project-key',
  plantPayoffs: 'project-key',
  knowledgeItems: 'project-key',
  cmmState: 'project-key',
  charRelTree: 'project-key',
  storyDateZones: 'project-key',
  chapterActMap: 'project-key',
  customTemplates: 'templates-key',
  snapshots: 'snapshot-list',
  trackOrder: 'track-order',
  charOrder: 'project-key',
  charPillOrder: 'project-key',
};

/** Store keys removed with a project's data, besides the per-board ones. */
export const PROJECT_DATA_PREFIXES: readonly string[] = [
  ...PROJECT_KEYS.map((k) => k.prefix),
  'fw-char-photos-v1-',
];

export const boardKeys = {
  slotPhotos: (boardId: string) => `fw-slotphotos-v1-${boardId}`,
  stackPhotos: (boardId: string) => `fw-stackphotos-v1-${boardId}`,
  trackOrder: (boardId: string) => `fw-track-order-v1-${boardId}`,
  legacyHistory: (projectId: string, boardId: string) => `history_v1_${projectId}_${boardId}`,
};

export const charPhotosKey = (projectId: string): string => `fw-char-photos-v1-${projectId}`;

/** The per-board files, by what they hold. */
export const BOARD_FILES = {
  notes: 'fw-slotnotes-v1-',
  stackNotes: 'fw-stacknotes-v1-',
  slotPhotos: 'fw-slotphotos-v1-',
  stackPhotos: 'fw-stackphotos-v1-',
  trackOrder: 'fw-track-order-v1-',
} as const;
export type BoardFileKind = keyof typeof BOARD_FILES;

/**
 * The name of an app-data file built from ids. Null when an id could reach
 * outside the folder or name another file: such ids never touch the disk.
 */
export function fileName(prefix: string, ...ids: string[]): string | null {
  return ids.every(isSafeFileId) ? `${prefix}${ids.join('-')}.json` : null;
}

export const files = {
  board: (kind: BoardFileKind, boardId: string) => fileName(BOARD_FILES[kind], boardId),
  charPhotos: (projectId: string) => fileName('fw-char-photos-v1-', projectId),
  locProfiles: (projectId: string) => fileName('fw-loc-profiles-v1-', projectId),
  history: (projectId: string, boardId: string) => fileName('fw-history-v1-', projectId, boardId),
  snapshot: (snapshotId: string) => fileName('fw-snapshot-', snapshotId),
  beatSnaps: (beatId: string) => fileName('fw-beat-snaps-v1-', beatId),
  compileCover: (boardId: string) => fileName('fw-compile-cover-v1-', boardId),
};
