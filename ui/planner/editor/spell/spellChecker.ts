// The manuscript editor's spell checker, a typed wrapper around the
// shell's spell_… commands. The checker itself runs in the engine; this side keeps
// the checker language (`sc_lang`) and the store's copy of the personal word list
// (`sc_custom_words`), and never lets a missing dictionary break the editor.
import { invoke } from '../../../frame/host';
import { readJson, type KeyValueStore } from '../../store/kv';

/** A Hunspell dictionary's code: "en_GB", "de_DE", "fr", … */
export type SpellLanguage = string;

export const SPELL_LANGUAGE_KEY = 'sc_lang';
export const PAGE_LANGUAGE_KEY = 'vl-spell-lang';
export const DEFAULT_SPELL_LANGUAGE = 'en_GB';
export const CUSTOM_WORDS_KEY = 'sc_custom_words';
/** The dialog shows the first 8 suggestions, the context menu the first 6 of those. */
export const DIALOG_SUGGESTIONS = 8;
export const MENU_SUGGESTIONS = 6;

const LANGUAGE_CODE = /^[A-Za-z0-9_-]{1,32}$/;

/** Whether `code` has the shape of a dictionary's code (the shell decides whether it is installed). */
export function isLanguageCode(code: unknown): code is SpellLanguage {
  return typeof code === 'string' && LANGUAGE_CODE.test(code);
}

/**
 * The stored checker language: any installed dictionary's code; anything else
 * (missing, malformed, or a dictionary since removed) reads as "en_GB".
 */
export function readSpellLanguage(store: KeyValueStore, installed?: readonly SpellLanguage[]): SpellLanguage {
  const stored = store.get(SPELL_LANGUAGE_KEY);
  if (!isLanguageCode(stored)) return DEFAULT_SPELL_LANGUAGE;
  if (installed && !installed.includes(stored)) return DEFAULT_SPELL_LANGUAGE;
  return stored;
}

/** The page's language for a dictionary code: "de_DE" is "de-DE". */
export function pageLanguage(lang: SpellLanguage): string {
  return lang.replace(/_/g, '-');
}

/** The dictionary code for a page language: "en-US" is "en_US". */
export function dictionaryLanguage(pageLang: string): SpellLanguage {
  return pageLang.replace(/-/g, '_');
}

/** Stores the checker language and the page language that follows it. */
export function writeSpellLanguage(store: KeyValueStore, lang: SpellLanguage): void {
  store.set(SPELL_LANGUAGE_KEY, lang);
  store.set(PAGE_LANGUAGE_KEY, pageLanguage(lang));
}

/** A language's name in the writer's own words ("German (Germany)"), else its code. */
export function languageName(lang: SpellLanguage, displayLocale = 'en'): string {
  try {
    const name = new Intl.DisplayNames([displayLocale], { type: 'language' }).of(pageLanguage(lang));
    return name && name !== pageLanguage(lang) ? name : lang;
  } catch {
    return lang;
  }
}

/** Every language a checker can be had for: the two English ones, then every installed dictionary. */
export async function installedSpellLanguages(): Promise<SpellLanguage[]> {
  try {
    const codes = await invoke<unknown>('spell_languages', {});
    if (Array.isArray(codes)) return codes.filter(isLanguageCode);
  } catch {
    // Outside Vorlith: the English ones.
  }
  return ['en_GB', 'en_US'];
}

/** The store's personal words: a JSON list; anything else contributes nothing, non-text entries are skipped. */
export function readCustomWords(store: KeyValueStore): string[] {
  const value = readJson(store, CUSTOM_WORDS_KEY);
  if (!Array.isArray(value)) return [];
  return value.filter((item): item is string => typeof item === 'string');
}

/** A personal word as it is stored: trimmed and in lower case. */
export function normaliseWord(word: string): string {
  return word.trim().toLowerCase();
}

export interface SpellChecker {
  /** The words among `words` that the checker of the stored language rejects; null when there is no checker (its dictionary cannot load). */
  rejected(words: readonly string[]): Promise<string[] | null>;
  /** Suggestions for one word, best first, at most `limit` (8). */
  suggest(word: string, limit?: number): Promise<string[]>;
  /** Adds a personal word to both languages, the app-data file and `sc_custom_words`. */
  addWord(word: string): Promise<void>;
}

/**
 * One per page. On first use the store's personal words are handed to the shell
 * (which unites them with "custom-words.json") and the united list is written
 * back to `sc_custom_words`.
 */
export function createSpellChecker(store: KeyValueStore): SpellChecker {
  let personalWords: Promise<void> | null = null;

  const syncPersonalWords = (): Promise<void> => {
    personalWords ??= (async () => {
      try {
        for (const word of readCustomWords(store)) {
          if (normaliseWord(word)) await invoke('spell_add_word', { word });
        }
        const united = await invoke<string[]>('spell_custom_words', {});
        store.set(CUSTOM_WORDS_KEY, JSON.stringify(united));
      } catch {
        // Outside Vorlith or on a failed write: the words still count for this run.
      }
    })();
    return personalWords;
  };

  return {
    async rejected(words) {
      if (words.length === 0) return [];
      await syncPersonalWords();
      try {
        return await invoke<string[]>('spell_check_words', { lang: readSpellLanguage(store), words: [...words] });
      } catch {
        return null; // no checker for that language: marking silently does nothing, the dialog keeps loading
      }
    },
    async suggest(word, limit = DIALOG_SUGGESTIONS) {
      await syncPersonalWords();
      try {
        return await invoke<string[]>('spell_suggest', { lang: readSpellLanguage(store), word, limit });
      } catch {
        return [];
      }
    },
    async addWord(word) {
      const stored = normaliseWord(word);
      if (!stored) return;
      await syncPersonalWords();
      await invoke('spell_add_word', { word: stored });
      const list = readCustomWords(store);
      if (!list.includes(stored)) store.set(CUSTOM_WORDS_KEY, JSON.stringify([...list, stored]));
    },
  };
}
