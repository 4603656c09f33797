// What is new in this version, shown once per version.
export interface ReleaseNote {
  headline: string;
  text: string;
}

export const RELEASE_NOTES: readonly ReleaseNote[] = [
  { headline: 'Scrivener Import', text: 'Bring a Scrivener project in with its folders, documents and synopses.' },
  { headline: 'Manuscript Compile', text: 'Compile the manuscript to Word, EPUB or plain text in one step.' },
  { headline: 'Writing Goals', text: 'Set word targets per scene and watch the counts as you write.' },
  { headline: 'Beat Versioning', text: 'Keep earlier versions of a scene and go back to any of them.' },
  { headline: 'Arcs View', text: 'Follow every question, reveal and plant as a chain across the board.' },
  { headline: 'Build Arcs Before The Scenes Exist', text: 'Sketch an arc first and attach the scenes as they arrive.' },
];

export const RELEASE_NOTES_CLOSING = 'Plus refinements and security fixes.';

export const WHATS_NEW_KEY = 'vl-whats-new-seen';

export function shouldShowWhatsNew(storage: Pick<Storage, 'getItem'>, version: string): boolean {
  if (RELEASE_NOTES.length === 0) return false;
  try {
    return storage.getItem(WHATS_NEW_KEY) !== version;
  } catch {
    return true;
  }
}

export function markWhatsNewSeen(storage: Pick<Storage, 'setItem'>, version: string): void {
  try {
    storage.setItem(WHATS_NEW_KEY, version);
  } catch {
    // Shown again next time; nothing to report.
  }
}
