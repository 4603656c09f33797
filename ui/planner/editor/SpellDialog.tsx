// "Spell Check": walks every rejected word of the scene in text order.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { EditorController } from './controller';
import { DIALOG_SUGGESTIONS, readSpellLanguage, writeSpellLanguage, type SpellLanguage } from './spell/spellChecker';
import { documentTokens, type WordToken } from './spell/words';
import type { KeyValueStore } from '../store/kv';

type Phase = { kind: 'loading' } | { kind: 'done' } | { kind: 'word'; token: WordToken; index: number; total: number; suggestions: string[] };

/** The rejected tokens from position `after` on, skipping ignored words; positions before it count for the "n of m" line. */
export function remaining(tokens: readonly WordToken[], rejected: ReadonlySet<string>, ignored: ReadonlySet<string>): WordToken[] {
  return tokens.filter((t) => rejected.has(t.word) && !ignored.has(t.word.toLowerCase()));
}

export function SpellDialog({ controller }: { controller: EditorController }) {
  const kv: KeyValueStore = controller.kv;
  const [phase, setPhase] = useState<Phase>({ kind: 'loading' });
  const [selected, setSelected] = useState(0);
  const [saving, setSaving] = useState(false);
  const [lang, setLang] = useState<SpellLanguage>(() => readSpellLanguage(kv));
  const ignored = useRef(new Set<string>());
  const skippedOnce = useRef(new Set<number>());
  const changeButton = useRef<HTMLButtonElement>(null);

  /** Checks the text again and shows the first rejected word at or after `from`. */
  const walk = useCallback(
    async (from: number): Promise<void> => {
      const view = controller.editorView;
      if (!view) return;
      const tokens = documentTokens(view.state.doc);
      const words = [...new Set(tokens.map((t) => t.word))];
      const found = await controller.spell.rejected(words);
      // No checker (its dictionary did not load): the dialog stays loading rather than saying all is well.
      if (found === null) {
        setPhase({ kind: 'loading' });
        return;
      }
      const rejected = new Set(found);
      const list = remaining(tokens, rejected, ignored.current);
      const index = list.findIndex((t) => t.from >= from && !skippedOnce.current.has(t.from));
      if (index < 0) {
        setPhase({ kind: 'done' });
        return;
      }
      const token = list[index]!;
      controller.selectRange(token.from, token.to);
      const suggestions = (await controller.spell.suggest(token.word, DIALOG_SUGGESTIONS)).slice(0, DIALOG_SUGGESTIONS);
      setSelected(0);
      setPhase({ kind: 'word', token, index: index + 1, total: list.length, suggestions });
    },
    [controller],
  );

  useEffect(() => {
    void walk(0);
  }, [walk, lang]);

  const close = (): void => controller.setUi({ spellDialog: false });
  const current = phase.kind === 'word' ? phase : null;

  const change = (): void => {
    if (!current) return;
    const s = current.suggestions[selected];
    if (!s) return;
    controller.replaceRange(current.token.from, current.token.to, s);
    void walk(current.token.from + s.length);
  };
  const ignoreOnce = (): void => {
    if (!current) return;
    skippedOnce.current.add(current.token.from);
    void walk(current.token.to);
  };
  const ignoreAll = (): void => {
    if (!current) return;
    ignored.current.add(current.token.word.toLowerCase());
    void walk(current.token.from);
  };
  const add = async (): Promise<void> => {
    if (!current) return;
    setSaving(true);
    await controller.addToDictionary(current.token.word);
    ignored.current.add(current.token.word.toLowerCase());
    setSaving(false);
    void walk(current.token.from);
  };
  const chooseLanguage = (next: SpellLanguage): void => {
    writeSpellLanguage(kv, next);
    ignored.current.clear();
    skippedOnce.current.clear();
    setPhase({ kind: 'loading' });
    setLang(next);
  };

  return (
    <div
      className="ed-spell-dialog"
      role="dialog"
      aria-label="Spell Check"
      onKeyDown={(e) => {
        if (e.key === 'ArrowDown' && current) (e.preventDefault(), setSelected((i) => Math.min(i + 1, Math.max(0, current.suggestions.length - 1))));
        else if (e.key === 'ArrowUp') (e.preventDefault(), setSelected((i) => Math.max(0, i - 1)));
        else if (e.key === 'Enter' && !e.shiftKey) (e.preventDefault(), change());
      }}
    >
      <div className="ed-spell-head">
        <span className="ed-spell-title">Spell Check</span>
        <span className="ed-spell-langs">
          <button type="button" className={`ed-chip${lang === 'en_GB' ? ' is-on' : ''}`} title="British English" onClick={() => chooseLanguage('en_GB')}>GB</button>
          <button type="button" className={`ed-chip${lang === 'en_US' ? ' is-on' : ''}`} title="American English" onClick={() => chooseLanguage('en_US')}>US</button>
        </span>
        <button type="button" className="ed-spell-x" title="Close (Esc)" aria-label="Close (Esc)" onClick={close}>×</button>
      </div>
      {phase.kind === 'loading' && <div className="ed-spell-note">Loading dictionary…</div>}
      {phase.kind === 'done' && (
        <div className="ed-spell-done">
          <div className="ed-spell-tick">✓</div>
          <div className="ed-spell-done-title">All done</div>
          <div className="ed-spell-note">No spelling issues found.</div>
          <button type="button" className="ed-primary" onClick={close} autoFocus>Close</button>
        </div>
      )}
      {current && (
        <>
          <div className="ed-spell-label">Misspelled word</div>
          <div className="ed-spell-word">{current.token.word}</div>
          <div className="ed-spell-pos">{current.index} of {current.total}</div>
          <div className="ed-spell-label">Suggestions</div>
          {current.suggestions.length === 0 ? (
            <div className="ed-spell-note">No suggestions found.</div>
          ) : (
            <div className="ed-spell-list" role="listbox" aria-label="Suggestions">
              {current.suggestions.map((s, i) => (
                <button key={s} type="button" role="option" aria-selected={i === selected} className={`ed-spell-option${i === selected ? ' is-on' : ''}`} onClick={() => setSelected(i)} onDoubleClick={change}>
                  {s}
                </button>
              ))}
            </div>
          )}
          <div className="ed-spell-actions">
            <button ref={changeButton} type="button" className="ed-primary" disabled={current.suggestions.length === 0} onClick={change}>Change</button>
            <button type="button" className="ed-secondary" onClick={ignoreOnce}>Ignore once</button>
            <button type="button" className="ed-secondary" onClick={ignoreAll}>Ignore all</button>
            <button type="button" className="ed-secondary" disabled={saving} onClick={() => void add()}>{saving ? 'Saving…' : 'Add to dictionary'}</button>
          </div>
        </>
      )}
    </div>
  );
}
