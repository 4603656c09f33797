import { describe, expect, it } from 'vitest';
import { closeChooser, closedChooser, languageChosen, languagesListed, openChooser } from './languageChooser';
import { dictionaryLanguage, languageName, pageLanguage } from './spellChecker';

describe('the spelling-language chooser', () => {
  it('opens empty, lists the installed dictionaries, and closes on a choice', () => {
    let state = openChooser(closedChooser('en_GB'));
    expect(state).toEqual({ open: true, languages: null, current: 'en_GB' });
    state = languagesListed(state, ['en_GB', 'en_US', 'de_DE']);
    expect(state.languages).toEqual(['en_GB', 'en_US', 'de_DE']);
    state = languageChosen(state, 'de_DE');
    expect(state).toMatchObject({ open: false, current: 'de_DE' });
    expect(closeChooser(openChooser(state)).open).toBe(false);
  });

  it('keeps showing the chosen language when its dictionary is no longer listed', () => {
    expect(languagesListed(openChooser(closedChooser('fr_FR')), ['en_GB', 'en_US']).languages).toEqual(['fr_FR', 'en_GB', 'en_US']);
  });
});

describe('language codes and names', () => {
  it('turns dictionary codes into page languages and back', () => {
    expect(pageLanguage('de_DE')).toBe('de-DE');
    expect(pageLanguage('fr')).toBe('fr');
    expect(dictionaryLanguage('en-US')).toBe('en_US');
  });

  it('names a language in words, or by its code when it has no name', () => {
    expect(languageName('de_DE')).toBe('German (Germany)');
    expect(languageName('en_GB')).toBe('British English');
    expect(languageName('qq_ZZ_x')).toBe('qq_ZZ_x');
  });
});
