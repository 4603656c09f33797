// The spelling-language chooser's state: which dictionaries are installed, which
// one is chosen. Pure update functions; the dialog draws them.
import type { SpellLanguage } from './spellChecker';

export interface LanguageChooserState {
  open: boolean;
  /** null while the installed dictionaries are being listed. */
  languages: readonly SpellLanguage[] | null;
  current: SpellLanguage;
}

export const closedChooser = (current: SpellLanguage): LanguageChooserState => ({ open: false, languages: null, current });

export const openChooser = (state: LanguageChooserState): LanguageChooserState => ({ ...state, open: true, languages: null });

/** The installed dictionaries, with the chosen one kept in the list even if it is gone (so it still shows as chosen). */
export const languagesListed = (state: LanguageChooserState, languages: readonly SpellLanguage[]): LanguageChooserState => ({
  ...state,
  languages: languages.includes(state.current) ? [...languages] : [state.current, ...languages],
});

export const languageChosen = (state: LanguageChooserState, lang: SpellLanguage): LanguageChooserState => ({ ...state, current: lang, open: false });

export const closeChooser = (state: LanguageChooserState): LanguageChooserState => ({ ...state, open: false });
