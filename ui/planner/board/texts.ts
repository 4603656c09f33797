// Every text the board shows, in one place.
import { shownKeys } from '../../frame/keys';

export const BOARD_TEXT = {
  startFreshTitle: 'Start fresh?',
  startFreshOk: 'Start fresh',
  orphanLane: 'Orphan Scenes',
  noProject: 'Open a project first',
  switcherTitle: 'Manage boards',
  startNewProject: 'Start a new project',
  trackNoProject: 'Start a new project with a track',
  trackChapterMode: 'Switch to Stack Mode to add a track',
} as const;

export const START_FRESH_MESSAGE = `This wipes everything — all threads, tracks, scene cards, and notes — and resets to a single blank planner. Use this before loading a new example. You can undo up to 10× with ${shownKeys('CmdOrCtrl+Z')}.`;

export function removeTrackQuestion(title: string): { title: string; message: string; ok: string } {
  return {
    title: `Remove “${title}”?`,
    message: 'This will remove the track label. The scenes in this track will remain on the board.\n\nThis cannot be undone.',
    ok: 'Yes, remove it',
  };
}

/** Clear Track with no track active would clear the whole board: asked first. */
export const CLEAR_BOARD_QUESTION = {
  title: 'Clear the whole board?',
  message: 'No track is selected, so Clear Track would remove every scene on this board. Select a track to clear only that track.',
  ok: 'Clear board',
} as const;

export function deleteBoardQuestion(name: string): { title: string; message: string; ok: string } {
  return {
    title: `Delete “${name}”?`,
    message: 'This will permanently delete this board and all of its scenes, notes, and structure.\n\nThis cannot be undone. Make sure you are certain before proceeding.',
    ok: 'Yes, delete it',
  };
}

/** A card's mode toggle: research scenes count toward no word goal and stay out of the manuscript. */
export const MODE_TOGGLE = {
  writing: 'Switch to Research mode — excludes from word count goals',
  research: 'Research mode — not counted in word goals. Click to switch to Writing.',
} as const;

/** Choosing "Note" for a list whose items hold text. */
export const NOTE_RESET_QUESTION = {
  title: 'Turn this list into a note?',
  message: 'A note starts from one empty item: the items written in this list will be removed. You can undo this.',
  ok: 'Make it a note',
} as const;

export const MODES = [
  { mode: 'stack', label: 'Stack', title: 'Stack Mode — timeline track view' },
  { mode: 'chapter', label: 'Chapter', title: 'Chapter Mode — scenes grouped by chapter' },
  { mode: 'document', label: 'Document', title: 'Document Mode — edit all beats as flowing prose' },
] as const;

export const DENSITY = {
  full: { label: 'Full', title: 'Switch to mini view — compact cards with synopsis' },
  mini: { label: 'Mini', title: 'Switch to compact birds-eye view' },
  compact: { label: 'Compact', title: 'Switch to full view' },
} as const;

/** The status chip of a card: its words, after a drawn mark (SlotCard's StatusMark) at full size. */
export const STATUS_CHIP = {
  none: { full: '', short: '', label: 'No status' },
  draft: { full: 'Draft', short: 'Draft', label: 'Draft' },
  progress: { full: 'In Progress', short: 'WIP', label: 'In Progress' },
  done: { full: 'Done', short: 'Done', label: 'Done' },
  revising: { full: 'Revising', short: 'Rev', label: 'Revising' },
} as const;

/** The four manual cards of the Starter Beats bar, in order. */
export const STARTER_BEATS = [
  { id: -1, name: 'Blank Scene Card' },
  { id: -8, name: 'Time Craft' },
  { id: -10, name: 'Photo Card' },
  { id: -9, name: 'Note/List' },
] as const;

export const KIND_BADGES: Record<number, string> = {
  [-2]: 'Chapter Header',
  [-3]: 'Time Skip',
  [-4]: 'POV Shift',
  [-5]: 'Flashback',
  [-6]: 'Monologue',
  [-7]: 'Dialogue',
  [-8]: 'Time Craft',
  [-9]: 'Note/List',
  [-10]: 'Photo Card',
};

export const sceneCount = (n: number): string => (n === 1 ? '1 scene' : `${n} scenes`);

/** The Navigation menu's page links, by section. */
export const NAVIGATE_LINKS = [
  { label: 'Planner', route: '/planner' },
  { label: 'Story Atlas', route: '/vorlith' },
  { label: 'The Clinic', route: '/clinic' },
  { label: 'Index', route: '/archive' },
  { label: 'Help', route: '/help' },
  { label: 'Favourites', route: '/favourites' },
] as const;

export const TOOL_LINKS = [
  { label: 'Constellations', route: '/constellation' },
  { label: 'Char. Names', route: '/names' },
] as const;

export const NAV_TEXT = {
  button: 'Menu',
  buttonName: 'Open navigation menu',
  navigate: 'Navigate',
  tools: 'Tools',
  display: 'Display',
  vorlith: 'Vorlith',
  toNight: 'Switch to Night Mode',
  toLight: 'Switch to Light Mode',
  website: 'Visit Website',
  account: 'ACCOUNT',
  signOut: 'SIGN OUT',
  signIn: 'SIGN IN',
  checkingAccount: 'Checking account…',
} as const;

export const WAVEFORM_TOGGLE = { expand: 'Expand waveform', collapse: 'Collapse waveform' } as const;
