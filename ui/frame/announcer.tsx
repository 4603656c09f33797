// The page's one polite live region. A screen reader hears what an action did
// (a card moved, deleted, duplicated, an undo) without the focus leaving the
// place the writer works in. One region for the whole page, so two features never
// talk over each other and the newest message replaces the last.
import { createStore, useStore } from './store';

interface Spoken {
  text: string;
  /** Bumped for every message, so the same words said twice are heard twice. */
  seq: number;
}

const spoken = createStore<Spoken>({ text: '', seq: 0 });

/** Says `text` through the live region once the reader is free. */
export function announce(text: string): void {
  if (text === '') return;
  spoken.update((s) => ({ text, seq: s.seq + 1 }));
}

export const lastAnnouncement = (): string => spoken.getState().text;

export function LiveRegion() {
  const { text, seq } = useStore(spoken);
  // Keyed by the message number: a new node is a new message to the reader,
  // even when its words are the same as the last one's.
  return (
    <div className="vl-visually-hidden" role="status" aria-live="polite" aria-atomic="true" data-testid="live-region">
      <span key={seq}>{text}</span>
    </div>
  );
}
