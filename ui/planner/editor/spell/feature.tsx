// The spelling language as a planner feature: Help > Set Language (English UK
// or US) and Help > Set Language > More Languages… (every installed dictionary).
// The choice is stored under `sc_lang`, and the page's language follows it.
import { createStore } from '../../../frame/store';
import { menuAction } from '../../actions';
import type { Feature } from '../../feature';
import type { KeyValueStore } from '../../store/kv';
import { closeChooser, closedChooser, languageChosen, languagesListed, openChooser, type LanguageChooserState } from './languageChooser';
import { LanguageDialog } from './LanguageDialog';
import { dictionaryLanguage, installedSpellLanguages, isLanguageCode, pageLanguage, readSpellLanguage, writeSpellLanguage, type SpellLanguage } from './spellChecker';

function applyPageLanguage(lang: SpellLanguage): void {
  document.documentElement.lang = pageLanguage(lang);
}

export function installSpellLanguage(kv: KeyValueStore) {
  const store = createStore<LanguageChooserState>(closedChooser(readSpellLanguage(kv)));
  applyPageLanguage(store.getState().current);

  const choose = (lang: SpellLanguage): void => {
    if (!isLanguageCode(lang)) return;
    writeSpellLanguage(kv, lang);
    applyPageLanguage(lang);
    store.update((state) => languageChosen(state, lang));
  };
  const open = (): void => {
    if (store.getState().open) return;
    store.update(openChooser);
    void installedSpellLanguages().then((languages) => store.update((state) => (state.open ? languagesListed(state, languages) : state)));
  };
  const close = (): void => store.update(closeChooser);

  return {
    store,
    choose,
    close,
    actions: [
      menuAction('host-set-language', (detail) => {
        if (detail) choose(dictionaryLanguage(detail));
      }),
      menuAction('host-spell-languages', open),
    ],
  };
}

const spellLanguage: Feature = {
  id: 'spell-language',
  install(ctx) {
    const chooser = installSpellLanguage(ctx.kv);
    return {
      layer: () => <LanguageDialog store={chooser.store} choose={chooser.choose} close={chooser.close} />,
      actions: chooser.actions,
      stop: () => undefined,
    };
  },
};

export default spellLanguage;
