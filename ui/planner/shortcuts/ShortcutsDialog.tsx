import { useEffect, useRef } from 'react';
import { keepTabInside, useDialogFocus } from '../../frame/dialogFocus';
import { BOARD_KEY_HELP } from '../board/cardKeys';
import { CloseIcon } from '../../frame/icons';
import { invoke } from '../../frame/host';
import { createStore, useStore, type Store } from '../../frame/store';
import { menuAction, type PlannerAction } from '../actions';
import { combinationOf, shownKeys } from '../../frame/keys';
import {
  canSave,
  closedEditor,
  closeEditor,
  combinationRecorded,
  configLoaded,
  openEditor,
  resetSucceeded,
  saveSucceeded,
  savedNoticeExpired,
  shortcutCleared,
  stopRecording,
  toggleRecording,
  type ShortcutEditorState,
} from './shortcutEditor';
import { shortcutSections, toShortcutsConfig, type ShortcutsConfig } from './shortcutFields';
import './shortcuts.css';

export type ShortcutEditorStore = Store<ShortcutEditorState>;

const SAVED_NOTICE_MS = 2000;

async function load(store: ShortcutEditorStore): Promise<void> {
  let config: ShortcutsConfig | null = null;
  try {
    config = toShortcutsConfig(await invoke<unknown>('get_shortcuts'));
  } catch {
    config = null;
  }
  store.update((state) => (state.open ? configLoaded(state, config) : state));
}

/** The editor's state and the action of the menu's "Customize Keyboard Shortcuts…". */
export function installShortcutsEditor(): { store: ShortcutEditorStore; actions: readonly PlannerAction[] } {
  const store = createStore<ShortcutEditorState>(closedEditor);
  const open = (): void => {
    if (store.getState().open) return;
    store.update(openEditor);
    void load(store);
  };
  return { store, actions: [menuAction('host-edit-shortcuts', open)] };
}

async function save(store: ShortcutEditorStore): Promise<void> {
  const { edited } = store.getState();
  if (edited === null) return;
  try {
    await invoke('save_shortcuts', { config: edited });
  } catch (err) {
    console.error('save_shortcuts failed', err);
    return;
  }
  store.update(saveSucceeded);
  setTimeout(() => store.update(savedNoticeExpired), SAVED_NOTICE_MS);
}

async function reset(store: ShortcutEditorStore): Promise<void> {
  try {
    const defaults = toShortcutsConfig(await invoke<unknown>('reset_shortcuts'));
    store.update((state) => resetSucceeded(state, defaults));
  } catch (err) {
    console.error('reset_shortcuts failed', err);
  }
}

// While a row records, every key press belongs to it: captured on the window
// before any other handler, and never passed on.
function useKeyCapture(store: ShortcutEditorStore, recording: boolean): void {
  useEffect(() => {
    if (!recording) return undefined;
    const onKeyDown = (event: KeyboardEvent): void => {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (event.key === 'Escape') {
        store.update(stopRecording);
        return;
      }
      store.update((state) => combinationRecorded(state, combinationOf(event)));
    };
    window.addEventListener('keydown', onKeyDown, { capture: true });
    return () => window.removeEventListener('keydown', onKeyDown, { capture: true });
  }, [store, recording]);
}

export function ShortcutsDialog({ store }: { store: ShortcutEditorStore }) {
  const state = useStore(store);
  useKeyCapture(store, state.recording !== null);
  if (!state.open) return null;
  return <OpenShortcutsDialog store={store} state={state} />;
}

function OpenShortcutsDialog({ store, state }: { store: ShortcutEditorStore; state: ShortcutEditorState }) {
  const panel = useRef<HTMLElement>(null);
  useDialogFocus(panel);
  const close = (): void => store.update(closeEditor);

  return (
    <div className="shortcuts-backdrop" onMouseDown={(event) => event.target === event.currentTarget && close()}>
      <section
        ref={panel}
        className="shortcuts-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="shortcuts-title"
        tabIndex={-1}
        onKeyDown={(event) => {
          keepTabInside(event, panel.current);
          // While a row records, its own capture takes Escape first.
          if (event.key !== 'Escape') return;
          event.stopPropagation();
          close();
        }}
      >
        <header className="shortcuts-header">
          <div>
            <h2 id="shortcuts-title">Keyboard Shortcuts</h2>
            <p>Click a shortcut to record a new one. Changes apply immediately.</p>
          </div>
          <button type="button" className="shortcuts-close" aria-label="Close" onClick={close}>
            <CloseIcon />
          </button>
        </header>
        <div className="shortcuts-body">
          {state.loading ? (
            <p className="shortcuts-loading">Loading…</p>
          ) : (
            shortcutSections().map((section) => (
              <section key={section.title} className="shortcuts-section">
                <h3>{section.title.toUpperCase()}</h3>
                {section.fields.map((field) => {
                  const value = state.edited?.[field.name] ?? null;
                  const recording = state.recording === field.name;
                  const error = state.errors[field.name];
                  return (
                    <div key={field.name} className="shortcuts-row" data-shortcut={field.name}>
                      <span className="shortcuts-label">
                        {field.label}
                        {error && <span className="shortcuts-error">{error}</span>}
                      </span>
                      <button
                        type="button"
                        className={recording ? 'shortcuts-key recording' : 'shortcuts-key'}
                        title={recording ? 'Press a key combo, or Escape to cancel' : 'Click to record shortcut'}
                        aria-label={`${field.label}: ${recording ? 'press a key combination, or Escape to cancel' : `${value === null ? 'no shortcut' : shownKeys(value)}, record a new shortcut`}`}
                        onClick={() => store.update((s) => toggleRecording(s, field.name))}
                      >
                        {recording ? 'Press keys…' : value === null ? '—' : shownKeys(value)}
                      </button>
                      <button
                        type="button"
                        className="shortcuts-clear"
                        title="Clear shortcut"
                        aria-label={`Clear shortcut for ${field.label}`}
                        disabled={value === null && !recording}
                        onClick={() => store.update((s) => shortcutCleared(s, field.name))}
                      >
                        <CloseIcon />
                      </button>
                    </div>
                  );
                })}
              </section>
            ))
          )}
          <section className="shortcuts-section" aria-labelledby="shortcuts-board-keys">
            <h3 id="shortcuts-board-keys">ON THE BOARD</h3>
            <dl className="shortcuts-fixed">
              {BOARD_KEY_HELP.map((k) => (
                <div key={k.keys} className="shortcuts-row">
                  <dt className="shortcuts-label">{k.does}</dt>
                  <dd className="shortcuts-fixed-keys">{k.keys}</dd>
                </div>
              ))}
            </dl>
          </section>
        </div>
        <footer className="shortcuts-footer">
          <button type="button" className="vl-button" onClick={() => void reset(store)}>
            Reset to Defaults
          </button>
          <span className="shortcuts-footer-end">
            {state.savedNoticeVisible && <span className="shortcuts-saved">Saved</span>}
            <button type="button" className="vl-button" onClick={close}>
              Close
            </button>
            <button type="button" className="vl-button vl-button--primary" disabled={!canSave(state)} onClick={() => void save(store)}>
              Save
            </button>
          </span>
        </footer>
      </section>
    </div>
  );
}
