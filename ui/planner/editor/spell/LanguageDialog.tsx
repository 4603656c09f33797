import { useRef } from 'react';
import { useDialogFocus } from '../../../frame/dialogFocus';
import { CloseIcon } from '../../../frame/icons';
import { useStore, type Store } from '../../../frame/store';
import type { LanguageChooserState } from './languageChooser';
import { languageName, type SpellLanguage } from './spellChecker';
import './spell.css';

interface Props {
  store: Store<LanguageChooserState>;
  choose(lang: SpellLanguage): void;
  close(): void;
}

/** "Spelling Language": every installed dictionary, the chosen one marked. */
export function LanguageDialog({ store, choose, close }: Props) {
  const state = useStore(store);
  if (!state.open) return null;
  return <OpenDialog state={state} choose={choose} close={close} />;
}

function OpenDialog({ state, choose, close }: { state: LanguageChooserState } & Omit<Props, 'store'>) {
  const panel = useRef<HTMLDivElement>(null);
  useDialogFocus(panel);
  return (
    <div className="spell-language-backdrop" onMouseDown={(event) => event.target === event.currentTarget && close()}>
      <div
        ref={panel}
        className="spell-language-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="spell-language-title"
        tabIndex={-1}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.preventDefault();
            close();
          }
        }}
      >
        <header className="spell-language-header">
          <div>
            <h2 id="spell-language-title">Spelling Language</h2>
            <p>Every Hunspell dictionary installed on this computer or dropped into Vorlith's dictionaries folder.</p>
          </div>
          <button type="button" className="spell-language-close" aria-label="Close" onClick={close}>
            <CloseIcon />
          </button>
        </header>
        {state.languages === null ? (
          <p className="spell-language-loading">Loading…</p>
        ) : (
          <ul className="spell-language-list" aria-label="Dictionaries">
            {state.languages.map((lang) => {
              const chosen = lang === state.current;
              return (
                <li key={lang}>
                  <button
                    type="button"
                    className={chosen ? 'spell-language-item chosen' : 'spell-language-item'}
                    aria-pressed={chosen}
                    data-lang={lang}
                    {...(chosen ? { 'data-autofocus': true } : {})}
                    onClick={() => choose(lang)}
                  >
                    <span>{languageName(lang)}</span>
                    <span className="spell-language-code">{lang}</span>
                  </button>
                </li>
              );
            })}
          </ul>
        )}
      </div>
    </div>
  );
}
