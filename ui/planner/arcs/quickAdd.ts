// The quick-add dialog's state: which kind it is open for. One dialog serves
// every kind; each feature registers what its kind adds.
import { createStore } from '../../frame/store';

export type QuickAddKind = 'character' | 'location' | 'pp' | 'sq' | 'kn';

export const QUICK_ADD_TEXT: Record<QuickAddKind, { title: string; placeholder: string }> = {
  character: { title: 'New Character', placeholder: 'Name' },
  location: { title: 'New Location', placeholder: 'Name' },
  pp: { title: 'New Plant & Payoff', placeholder: 'Name' },
  sq: { title: 'New Story Question', placeholder: 'Question text' },
  kn: { title: 'New Story Knowledge', placeholder: 'Name' },
};

/** Adds the element from the trimmed, non-blank text and opens the kind's panel. */
export type QuickAdder = (text: string) => void;

const adders = new Map<QuickAddKind, QuickAdder>();
export const quickAddOpen = createStore<QuickAddKind | null>(null);

export function registerQuickAdd(kind: QuickAddKind, add: QuickAdder): () => void {
  adders.set(kind, add);
  return () => {
    if (adders.get(kind) === add) adders.delete(kind);
  };
}

export function openQuickAdd(kind: QuickAddKind): void {
  quickAddOpen.update(() => kind);
}

export function closeQuickAdd(): void {
  quickAddOpen.update(() => null);
}

/** Enter or "Add": blank text does nothing; otherwise the kind adds it and the dialog closes. */
export function submitQuickAdd(kind: QuickAddKind, text: string): boolean {
  const trimmed = text.trim();
  const add = adders.get(kind);
  if (trimmed === '' || !add) return false;
  add(trimmed);
  closeQuickAdd();
  return true;
}
