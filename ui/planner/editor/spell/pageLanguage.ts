// The page language chosen in the menu bar ("English (UK)" / "English (US)"):
// it is the document's language, so the platform's own spell checking of the
// planner's other text fields follows it. It does not change the checker's.
import type { KeyValueStore } from '../../store/kv';

export const PAGE_LANGUAGE_KEY = 'vl-spell-lang';

export function readPageLanguage(store: KeyValueStore): 'en-GB' | 'en-US' {
  return store.get(PAGE_LANGUAGE_KEY) === 'en-US' ? 'en-US' : 'en-GB';
}

export function applyPageLanguage(store: KeyValueStore, root: HTMLElement = document.documentElement): void {
  root.lang = readPageLanguage(store);
}

/** "host-set-language": only the two languages of the menu are taken. */
export function setPageLanguage(store: KeyValueStore, detail: string | undefined, root: HTMLElement = document.documentElement): void {
  if (detail !== 'en-GB' && detail !== 'en-US') return;
  root.lang = detail;
  store.set(PAGE_LANGUAGE_KEY, detail);
}
