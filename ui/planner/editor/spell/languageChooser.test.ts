import { describe, expect, it } from 'vitest';
import { setHostTransport } from '../../../frame/host';
import { installFakeHost } from '../../../frame/testing/fakeHost';
import { memoryStore } from '../../store/kv';
import { installSpellLanguage } from './feature';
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

describe('the menu commands', () => {
  it('Set Language stores the code and the page follows; More Languages lists what the shell has installed', async () => {
    installFakeHost({ spell_languages: () => ['en_GB', 'en_US', 'de_DE', '../bad'] });
    try {
      const kv = memoryStore({ sc_lang: 'de_DE' });
      const chooser = installSpellLanguage(kv);
      expect(document.documentElement.lang).toBe('de-DE');
      const perform = (event: string, detail?: string) => chooser.actions.find((a) => a.hostEvent === event)!.perform(undefined as never, detail);
      await perform('host-set-language', 'en-US');
      expect([kv.get('sc_lang'), kv.get('vl-spell-lang'), document.documentElement.lang]).toEqual(['en_US', 'en-US', 'en-US']);
      await perform('host-spell-languages');
      await new Promise((resolve) => setTimeout(resolve, 0));
      expect(chooser.store.getState()).toMatchObject({ open: true, languages: ['en_GB', 'en_US', 'de_DE'], current: 'en_US' });
      chooser.choose('de_DE');
      expect([kv.get('sc_lang'), document.documentElement.lang, chooser.store.getState().open]).toEqual(['de_DE', 'de-DE', false]);
    } finally {
      setHostTransport(null);
    }
  });
});
