// The beat writer: a large modal over the board with the scene's text, its
// toolbar, find bar, panels and footer. The text itself is ProseMirror's, held
// by the controller; this layer draws around it.
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { shownKeys } from '../../frame/keys';
import { useStore, useStoreSelector } from '../../frame/store';
import { themeStore } from '../../frame/theme';
import { ChevronLeftIcon, ChevronRightIcon, CloseIcon } from '../../frame/icons';
import type { PlannerStore } from '../store/plannerStore';
import { blockKind, bulletList, currentScriptClass, EDITOR_KEYS, markActive, orderedList, setAlign, setScriptClass, toggleBold, toggleItalic, toggleUnderline, toHeading, toParagraph } from './commands';
import type { EditorController } from './controller';
import { ContextMenus, type MenuRequest } from './EditorMenus';
import { ContextPanel, DiffView, MicroRevision, NotesPanel, SettingsPanel, TagsPanel, VersionsPanel } from './EditorPanels';
import { SpellDialog } from './SpellDialog';
import { MetaStrip } from './MetaStrip';
import { SCRIPT_CLASSES } from './schema';
import type { Command } from 'prosemirror-state';
import type { Node as PmNode } from 'prosemirror-model';
import { wordsLabel } from './text';
import { senseRules } from './senses';
import { SenseIcon } from '../analysis/SenseIcon';
import type { Sense } from '../model/analysis/senses';
import { SprintFooter } from '../sprints/SprintFooter';
import './editor.css';

export const EDITOR_TEXT = {
  placeholder: 'Start writing…',
  bookOff: `Book mode — traditional novel paragraph style: first-line indent, no gap between paragraphs (${shownKeys(EDITOR_KEYS.book)})`,
  bookOn: 'Book mode on — first-line indent, tight paragraph spacing. Click to exit.',
  scriptOff: `Script mode — Courier font, screenplay/stage play layout with SLUG, Action, CHAR, Dialogue etc. (${shownKeys(EDITOR_KEYS.script)})`,
  scriptOn: `Script mode on — Courier, screenplay layout. Click to exit (${shownKeys(EDITOR_KEYS.script)}).`,
  scriptHint: 'Tab cycles · Ctrl+Shift+1-6 direct',
  research: 'This content will not appear in the manuscript',
} as const;

export const SCRIPT_BUTTONS: Record<(typeof SCRIPT_CLASSES)[number], { label: string; title: string }> = {
  's-slug': { label: 'SLUG', title: 'Scene heading (INT./EXT.)' },
  's-action': { label: 'Action', title: 'Action / description' },
  's-char': { label: 'CHAR', title: 'Character name' },
  's-dial': { label: 'Dial', title: 'Dialogue' },
  's-paren': { label: '(Paren)', title: 'Parenthetical' },
  's-trans': { label: 'TRANS', title: 'Transition' },
};

const THEME_NEXT = { light: 'Switch to Dark mode', dark: 'Switch to Sepia mode', sepia: 'Switch back to Light mode' } as const;

function ToolButton(props: { label: ReactNode; title: string; pressed?: boolean; onClick: () => void; wide?: boolean; name?: string }) {
  return (
    <button
      type="button"
      className={`ed-tool${props.pressed ? ' is-on' : ''}${props.wide ? ' ed-tool--wide' : ''}`}
      title={props.title}
      aria-label={props.name ?? props.title}
      aria-pressed={props.pressed}
      // Keeps the selection in the text while the button is clicked.
      onMouseDown={(e) => e.preventDefault()}
      onClick={props.onClick}
    >
      {props.label}
    </button>
  );
}

export function SceneEditor({ controller, split, store }: { controller: EditorController; split?: EditorController; store: PlannerStore }) {
  const ui = useStore(controller.ui);
  const [choosing, setChoosing] = useState(false);
  const splitScene = useStoreSelector(split?.ui ?? controller.ui, (s) => (split ? s.scene : null));
  // The writer closes: the second scene is saved and closed with it.
  useEffect(() => {
    if (!ui.scene) {
      split?.closeScene();
      setChoosing(false);
    }
  }, [ui.scene, split]);
  const appTheme = useStore(themeStore);
  const layout = useStoreSelector(store, () => controller.layout());
  const [menu, setMenu] = useState<MenuRequest | null>(null);
  const [copied, setCopied] = useState(false);
  const [wide, setWide] = useState(() => window.innerWidth >= 1100);
  const mount = useCallback((el: HTMLDivElement | null) => controller.attach(el), [controller]);
  const findInput = useRef<HTMLInputElement>(null);
  const scene = ui.scene;

  useEffect(() => {
    const resize = (): void => setWide(window.innerWidth >= 1100);
    window.addEventListener('resize', resize);
    return () => window.removeEventListener('resize', resize);
  }, []);

  useEffect(() => {
    if (ui.find) findInput.current?.focus();
  }, [ui.find !== null]); // eslint-disable-line react-hooks/exhaustive-deps

  // Escape closes the innermost thing first, and the writer last.
  useEffect(() => {
    if (!scene) return undefined;
    const key = (e: KeyboardEvent): void => {
      if (e.key !== 'Escape' || e.defaultPrevented) return;
      e.preventDefault();
      const s = controller.ui.getState();
      if (menu) setMenu(null);
      else if (s.spellDialog) controller.setUi({ spellDialog: false });
      else if (s.micro) controller.setUi({ micro: false });
      else if (s.diff) controller.setUi({ diff: false });
      else if (s.find) controller.closeFind();
      else if (s.panel === 'versions' || s.panel === 'tags' || s.panel === 'settings') controller.setUi({ panel: null });
      else controller.closeScene();
    };
    window.addEventListener('keydown', key);
    return () => window.removeEventListener('keydown', key);
  }, [scene, controller, menu]);

  const view = controller.editorView;
  const state = view?.state;
  const run = (command: Command) => () => {
    if (!view) return;
    command(view.state, view.dispatch);
    view.focus();
  };
  const shownTheme = ui.theme === 'light' && appTheme === 'obsidian' ? 'warm' : ui.theme;
  const themeLabel = { warm: 'Warm', light: 'Light', dark: 'Dark', sepia: 'Sepia' }[shownTheme];
  const prev = scene ? controller.neighbourOf(-1) : null;
  const next = scene ? controller.neighbourOf(1) : null;
  const block = state ? blockKind(state) : 'p';
  const cls = state ? currentScriptClass(state) : null;
  const s = ui.settings;
  const style = {
    '--ed-body-font': s.bodyFont,
    '--ed-body-size': `${s.bodySize}px`,
    '--ed-h1-font': s.h1Font,
    '--ed-h1-size': `${s.h1Size}px`,
    '--ed-h2-font': s.h2Font,
    '--ed-h2-size': `${s.h2Size}px`,
    '--ed-line': String(s.lineHeight),
    '--ed-zoom': String(s.editorZoom / 100),
  } as React.CSSProperties;

  const copyAll = async (): Promise<void> => {
    try {
      const html = controller.currentHtml();
      await navigator.clipboard.write([new ClipboardItem({ 'text/html': new Blob([html], { type: 'text/html' }), 'text/plain': new Blob([controller.currentText()], { type: 'text/plain' }) })]);
    } catch {
      // The clipboard refused: select everything and copy the platform's way.
      if (view) {
        view.focus();
        document.execCommand('selectAll');
        document.execCommand('copy');
      }
    }
    setCopied(true);
    setTimeout(() => setCopied(false), 1400);
  };

  return (
    <div className={`ed-layer${scene ? ' is-open' : ''}`} aria-hidden={!scene}>
      {scene && <div className={`ed-backdrop${ui.focusMode ? ' ed-backdrop--focus' : ''}`} onClick={() => controller.closeScene()} />}
      {scene && wide && !ui.focusMode && prev && (
        <button type="button" className="ed-nav ed-nav--prev" title={`← ${prev.title}`} aria-label="Previous beat" onClick={() => controller.navigate(-1)}>
          <ChevronLeftIcon />
        </button>
      )}
      {scene && wide && !ui.focusMode && next && (
        <button type="button" className="ed-nav ed-nav--next" title={`→ ${next.title}`} aria-label="Next beat" onClick={() => controller.navigate(1)}>
          <ChevronRightIcon />
        </button>
      )}
      <div
        className={`ed-modal ed-theme-${shownTheme}${ui.focusMode ? ' ed-modal--focus' : ''}${layout === 'book' ? ' ed-book' : ''}${layout === 'script' ? ' ed-script' : ''}${ui.panel === 'tags' ? ' ed-tags-shown' : ''}`}
        role="dialog"
        aria-modal="true"
        aria-label={scene ? `Editing ${scene.title}` : 'Manuscript editor'}
        style={style}
        hidden={!scene}
      >
        {scene && (
          <header className="ed-head">
            <div className="ed-head-titles">
              <div className="ed-kicker">{scene.cardName}{scene.ref.stack >= 0 ? ` · stack ${scene.ref.stack + 1}` : ''}</div>
              <h2 className="ed-title">{scene.title}</h2>
              {scene.mode === 'research' && <div className="ed-research-line">{EDITOR_TEXT.research}</div>}
              <div className="ed-fields">
                <span className="ed-mode" role="group" aria-label="Mode">
                  <button type="button" className={`ed-chip${scene.mode !== 'research' ? ' is-on' : ''}`} title="Manuscript mode — this beat is included in chapter and document view" onClick={() => controller.setField('mode', 'writing', true)}>Manuscript</button>
                  <button type="button" className={`ed-chip${scene.mode === 'research' ? ' is-on' : ''}`} title="Research mode — excluded from chapter and document view" onClick={() => controller.setField('mode', 'research', true)}>Research</button>
                </span>
                {scene.ref.stack < 0 && (
                  <input
                    className="ed-input ed-synopsis"
                    aria-label="Beat Synopsis"
                    placeholder={scene.synopsisHint}
                    value={scene.synopsis}
                    onChange={(e) => controller.setField('synopsis', e.target.value)}
                    onBlur={() => controller.flushFields()}
                  />
                )}
                <WordTarget value={scene.wordTarget} onCommit={(n) => controller.setField('wordTarget', n, true)} />
              </div>
              <MetaStrip controller={controller} store={store} />
            </div>
            <div className="ed-head-actions">
              {/* A narrow window has no room for the arrows beside the modal: the same moves sit in the header. */}
              {!wide && !ui.focusMode && prev && <ToolButton label="‹" title={`← ${prev.title}`} name="Previous beat" onClick={() => controller.navigate(-1)} />}
              {!wide && !ui.focusMode && next && <ToolButton label="›" title={`→ ${next.title}`} name="Next beat" onClick={() => controller.navigate(1)} />}
              <span className="ed-theme-name">{themeLabel}</span>
              <ToolButton label={ui.theme === 'light' ? '☾' : ui.theme === 'dark' ? '◐' : '☀'} title={THEME_NEXT[ui.theme]} onClick={() => controller.cycleTheme()} />
              <ToolButton
                label={ui.focusMode ? 'Exit focus' : 'Focus'}
                wide
                title={ui.focusMode ? 'Exit focus mode — restores the toolbar' : 'Focus mode — hides toolbars for distraction-free writing. Use floating controls to exit.'}
                onClick={() => controller.setUi({ focusMode: !ui.focusMode })}
              />
              <button type="button" className="ed-close" title="Save and close (Esc)" aria-label="Close editor" onClick={() => controller.closeScene()}>
                <CloseIcon />
              </button>
            </div>
          </header>
        )}
        {scene && state && (
          <div className="ed-toolbar" role="toolbar" aria-label="Formatting">
            <div className="ed-group">
              <ToolButton label={<b>B</b>} title={`Bold (${shownKeys(EDITOR_KEYS.bold)})`} name="Bold" pressed={markActive(state, 'strong')} onClick={run(toggleBold)} />
              <ToolButton label={<i>I</i>} title={`Italic (${shownKeys(EDITOR_KEYS.italic)})`} name="Italic" pressed={markActive(state, 'em')} onClick={run(toggleItalic)} />
              <ToolButton label={<u>U</u>} title={`Underline (${shownKeys(EDITOR_KEYS.underline)})`} name="Underline" pressed={markActive(state, 'underline')} onClick={run(toggleUnderline)} />
            </div>
            <div className="ed-group">
              <ToolButton label="¶" title={`Normal paragraph (${shownKeys(EDITOR_KEYS.paragraph)})`} pressed={block === 'p'} onClick={run(toParagraph)} />
              <ToolButton label="H1" name="H1 Chapter title" title={`Chapter title — centred, uppercase (${shownKeys(EDITOR_KEYS.chapterTitle)})`} pressed={block === 'h1'} onClick={run(toHeading(1))} />
              <ToolButton label="H2" name="H2 Heading" title={`Heading (${shownKeys(EDITOR_KEYS.heading)})`} pressed={block === 'h2'} onClick={run(toHeading(2))} />
              <ToolButton label="H3" name="H3 Sub-heading" title={`Sub-heading (${shownKeys(EDITOR_KEYS.subHeading)})`} pressed={block === 'h3'} onClick={run(toHeading(3))} />
            </div>
            <div className="ed-group">
              <ToolButton label="⇤" title={`Align left (${shownKeys(EDITOR_KEYS.alignLeft)})`} onClick={run(setAlign('left'))} />
              <ToolButton label="↔" title={`Align centre (${shownKeys(EDITOR_KEYS.alignCenter)})`} onClick={run(setAlign('center'))} />
              <ToolButton label="⇥" title={`Align right (${shownKeys(EDITOR_KEYS.alignRight)})`} onClick={run(setAlign('right'))} />
              <ToolButton label="•" title="Bullet list" onClick={run(bulletList)} />
              <ToolButton label="1." name="1. Numbered list" title="Numbered list" onClick={run(orderedList)} />
            </div>
            <div className="ed-group">
              <ToolButton label="Book" wide title={layout === 'book' ? EDITOR_TEXT.bookOn : EDITOR_TEXT.bookOff} pressed={layout === 'book'} onClick={() => controller.setLayout(layout === 'book' ? null : 'book')} />
              <ToolButton label="Script" wide title={layout === 'script' ? EDITOR_TEXT.scriptOn : EDITOR_TEXT.scriptOff} pressed={layout === 'script'} onClick={() => controller.setLayout(layout === 'script' ? null : 'script')} />
              {layout === 'script' &&
                SCRIPT_CLASSES.map((c, i) => (
                  <ToolButton key={c} label={SCRIPT_BUTTONS[c].label} wide title={`${SCRIPT_BUTTONS[c].title} — ${shownKeys(EDITOR_KEYS.scriptClass[i]!)}`} pressed={cls === c} onClick={run(setScriptClass(c))} />
                ))}
              {layout === 'script' && <span className="ed-hint">{EDITOR_TEXT.scriptHint}</span>}
            </div>
            <div className="ed-group ed-group--end">
              <ToolButton label="Find" wide title={`Find & Replace (${shownKeys(EDITOR_KEYS.find)})`} pressed={ui.find !== null} onClick={() => controller.toggleFind()} />
              <ToolButton label={`Spelling${ui.spellCount ? ` · ${ui.spellCount}` : ''}`} wide title="Spell check" name={`Spelling${ui.spellCount ? ` · ${ui.spellCount}` : ''} — Spell check`} pressed={ui.spellDialog} onClick={() => controller.setUi({ spellDialog: !ui.spellDialog })} />
              <ToolButton label="Tags" wide title="Story Tags — Story Questions, Motivations, Facts, Backstory and Plants tagged in this note. Right-click selected text to add." pressed={ui.panel === 'tags'} onClick={() => controller.setUi({ panel: ui.panel === 'tags' ? null : 'tags' })} />
              <ToolButton label="Versions" wide title="Scene versions" pressed={ui.panel === 'versions'} onClick={() => controller.setUi({ panel: ui.panel === 'versions' ? null : 'versions' })} />
              <ToolButton
                label={ui.diff ? 'Hide diff' : 'Track Changes'}
                wide
                title={ui.diff ? 'Hide diff — return to editing' : "Track Changes — shows everything you've added or removed since opening this note"}
                pressed={ui.diff}
                onClick={() => controller.setUi({ diff: !ui.diff })}
              />
              <ToolButton label="Notes" wide title={ui.panel === 'notes' ? 'Hide Notes panel' : 'Show Notes — scene notes in a side panel'} pressed={ui.panel === 'notes'} onClick={() => controller.setUi({ panel: ui.panel === 'notes' ? null : 'notes' })} />
              <ToolButton label="Context" wide title={ui.panel === 'context' ? 'Hide Scene Context panel' : 'Show Scene Context — Goals and Character Motivations for this scene'} pressed={ui.panel === 'context'} onClick={() => controller.setUi({ panel: ui.panel === 'context' ? null : 'context' })} />
              {split && (
                <ToolButton
                  label={splitScene ? 'Close Split' : 'Split View'}
                  wide
                  title="Split View — open a second scene side by side"
                  pressed={splitScene !== null || choosing}
                  onClick={() => (splitScene ? split.closeScene() : setChoosing(!choosing))}
                />
              )}
              <ToolButton label="Micro" wide title="Micro-Revision — read sentence by sentence" pressed={ui.micro} onClick={() => controller.setUi({ micro: !ui.micro })} />
              <ToolButton label="Names" wide title={ui.characterHighlight ? 'Character names highlighted — click to remove' : 'Highlight character names'} pressed={ui.characterHighlight} onClick={() => controller.toggleCharacterHighlight()} />
              <ToolButton label={ui.cursorLock ? 'Cursor lock ✦' : 'Cursor lock'} wide title="Cursor lock — keeps the line you type on in the middle" pressed={ui.cursorLock} onClick={() => controller.setUi({ cursorLock: !ui.cursorLock })} />
              <ToolButton label={copied ? 'Copied!' : 'Copy'} wide title="Copy all text with formatting" onClick={() => void copyAll()} />
              <ToolButton label="Aa" name="Aa Writing settings" title="Writing settings — font, size, zoom" pressed={ui.panel === 'settings'} onClick={() => controller.setUi({ panel: ui.panel === 'settings' ? null : 'settings' })} />
            </div>
          </div>
        )}
        {scene && ui.find && (
          <div className="ed-find-bar" role="search">
            <input
              ref={findInput}
              className="ed-input"
              placeholder="Find…"
              aria-label="Find"
              value={ui.find.term}
              onChange={(e) => controller.setFind(e.target.value, ui.find?.replacement ?? '')}
              onKeyDown={(e) => {
                if (e.key === 'Enter') controller.stepFind(e.shiftKey ? -1 : 1);
              }}
            />
            <span className="ed-find-count" aria-live="polite">{ui.find.term === '' ? '' : ui.find.matches.length === 0 ? 'No match' : `${ui.find.current + 1}/${ui.find.matches.length}`}</span>
            <ToolButton label="↑" title="Previous match" onClick={() => controller.stepFind(-1)} />
            <ToolButton label="↓" title="Next match" onClick={() => controller.stepFind(1)} />
            <input className="ed-input" placeholder="Replace with…" aria-label="Replace with" value={ui.find.replacement} onChange={(e) => controller.setFind(ui.find?.term ?? '', e.target.value)} />
            <ToolButton label="Replace" wide title="Replace this match" onClick={() => controller.replaceCurrent()} />
            <ToolButton label="All" wide title="Replace all matches" onClick={() => controller.replaceAll()} />
            <ToolButton label="×" title="Close find" onClick={() => controller.closeFind()} />
          </div>
        )}
        <div className="ed-main">
          {/* A keyboard stop of its own: the page scrolls by keys even while the text is read-only or still loading. */}
          <div className="ed-scroll" tabIndex={0} role="region" aria-label="Scene text">
            <div className={`ed-page${scene && state && isEmptyDoc(state.doc) ? ' is-empty' : ''}`} data-placeholder={EDITOR_TEXT.placeholder}>
              <div
                ref={mount}
                className="ed-mount"
                onContextMenu={(e) => {
                  const request = contextRequest(controller, e.clientX, e.clientY, e.ctrlKey);
                  if (!request) return;
                  e.preventDefault();
                  setMenu(request);
                }}
              />
            </div>
            {scene && ui.diff && <DiffView controller={controller} opening={scene.opening} />}
          </div>
          {split && scene && choosing && !splitScene && (
            <aside className="ed-panel" aria-label="Choose a scene to open">
              <div className="ed-panel-title">Choose a scene to open</div>
              <ul className="ed-tag-list">
                {controller
                  .sequence()
                  .filter((s) => !(s.slot === controller.currentPlace()?.slot && s.stack === controller.currentPlace()?.stack))
                  .map((s) => (
                    <li key={`${s.slot}:${s.stack}`}>
                      <button type="button" className="ed-menu-item" onClick={() => (split.open(s), setChoosing(false))}>
                        {s.title || 'Untitled'}
                      </button>
                    </li>
                  ))}
              </ul>
            </aside>
          )}
          {split && scene && (
            <div className="ed-split" hidden={!splitScene}>
              <div className="ed-split-head">
                <span className="ed-split-title">{splitScene?.title}</span>
                <button type="button" className="ed-close" title="Close split pane" aria-label="Close split pane" onClick={() => split.closeScene()}>
                  <CloseIcon />
                </button>
              </div>
              <div className="ed-scroll">
                <div className="ed-page">
                  <SplitMount controller={split} />
                </div>
              </div>
            </div>
          )}
          {scene && ui.panel === 'versions' && <VersionsPanel controller={controller} />}
          {scene && ui.panel === 'tags' && <TagsPanel controller={controller} />}
          {ui.panel === 'settings' && scene && <SettingsPanel controller={controller} />}
          {scene && ui.panel === 'notes' && <NotesPanel controller={controller} store={store} />}
          {scene && ui.panel === 'context' && <ContextPanel controller={controller} store={store} />}
        </div>
        {scene && (
          <footer className={`ed-foot${scene.mode === 'research' ? ' ed-foot--research' : ''}`}>
            <span className="ed-count" data-testid="editor-word-count">{wordsLabel(ui.words)}</span>
            {ui.reading && <span className="ed-reading">{ui.reading}</span>}
            {scene.mode === 'research' && <span>· Research — not counted in goals</span>}
            <SensesBar controller={controller} />
            <span className="ed-foot-spacer" />
            <span className="ed-sprint">
              <SprintFooter planner={store} />
            </span>
          </footer>
        )}
        {scene && ui.micro && <MicroRevision controller={controller} />}
        {scene && ui.spellDialog && <SpellDialog controller={controller} />}
        {menu && <ContextMenus controller={controller} store={store} request={menu} close={() => setMenu(null)} />}
      </div>
    </div>
  );
}

/** The second scene's text, mounted once and kept while the writer is open. */
function SplitMount({ controller }: { controller: EditorController }) {
  const mount = useCallback((el: HTMLDivElement | null) => controller.attach(el), [controller]);
  return <div ref={mount} className="ed-mount" />;
}

/** Nothing typed: one empty paragraph (checked in constant time, on every keystroke). */
function isEmptyDoc(doc: PmNode): boolean {
  const only = doc.childCount === 1 ? doc.firstChild : null;
  return only !== null && only.isTextblock && only.content.size === 0;
}

/** "Senses": one chip per sense with its count; a click highlights its words. */
function SensesBar({ controller }: { controller: EditorController }) {
  const ui = useStore(controller.ui);
  if (!senseRules || !ui.senses) return null;
  const none = ui.senses.every((n) => n === 0);
  return (
    <span className="ed-senses" role="group" aria-label="Senses">
      {senseRules.styles.map((s, i) => {
        const n = ui.senses?.[i] ?? 0;
        const [r, g, b] = s.rgb;
        return (
          <button
            key={s.key}
            type="button"
            className={`ed-sense-chip${n === 0 ? ' is-absent' : ''}`}
            style={{ background: `rgba(${r}, ${g}, ${b}, ${ui.senseHighlight === i ? 0.48 : 0.22})` }}
            title={n === 0 ? `${s.label} — not found` : `${s.label} — ${n} occurrence${n === 1 ? '' : 's'}. Click to highlight.`}
            disabled={n === 0}
            onClick={() => controller.toggleSense(i)}
          >
            <SenseIcon sense={s.key as Sense} /> {s.label}
          </button>
        );
      })}
      {ui.senseHighlight !== null && ui.senseMatches.length > 0 && (
        <span className="ed-sense-steps" role="group" aria-label="Highlighted words">
          <ToolButton label="‹" title="Previous highlighted word" onClick={() => controller.stepSense(-1)} />
          <span className="ed-sense-at" aria-live="polite">{`${ui.senseCurrent + 1}/${ui.senseMatches.length}`}</span>
          <ToolButton label="›" title="Next highlighted word" onClick={() => controller.stepSense(1)} />
        </span>
      )}
      {none && ui.words > ui.settings.sensoryThreshold && <span className="ed-senses-warn">· No sensory detail detected</span>}
    </span>
  );
}

/** "TWC": a positive whole number or nothing; Enter commits, Escape restores. */
function WordTarget({ value, onCommit }: { value: number | null; onCommit(n: number | null): void }) {
  const [text, setText] = useState(value === null ? '' : String(value));
  useEffect(() => setText(value === null ? '' : String(value)), [value]);
  const commit = (): void => {
    const n = Number(text.trim());
    const next = text.trim() === '' || !Number.isInteger(n) || n <= 0 ? null : n;
    setText(next === null ? '' : String(next));
    if (next !== value) onCommit(next);
  };
  return (
    <label className="ed-twc" title="Target word count">
      <span>TWC</span>
      <input
        className="ed-input"
        inputMode="numeric"
        aria-label="Target word count"
        value={text}
        onChange={(e) => setText(e.target.value.replace(/[^0-9]/g, ''))}
        onBlur={commit}
        onKeyDown={(e) => {
          if (e.key === 'Enter') commit();
          if (e.key === 'Escape') (e.stopPropagation(), e.nativeEvent.stopImmediatePropagation(), setText(value === null ? '' : String(value)));
        }}
      />
    </label>
  );
}

/** What a right-click in the text offers: spelling on a marked word, tagging on a selection, removing on a tag. */
function contextRequest(controller: EditorController, x: number, y: number, ctrl: boolean): MenuRequest | null {
  const view = controller.editorView;
  if (!view) return null;
  const at = view.posAtCoords({ left: x, top: y });
  const { from, to, empty } = view.state.selection;
  if (!empty) return { kind: 'tag', x, y, from, to };
  if (!at) return null;
  const tag = view.state.doc.resolve(at.pos).marks().find((m) => m.type.name === 'story_tag');
  if (tag) return { kind: 'untag', x, y, from: at.pos, to: at.pos, label: (tag.attrs['label'] as string) || 'Tag' };
  const word = controller.spellMarks.rejectedAt(at.pos);
  if (word) return { kind: 'spell', x, y, from: word.from, to: word.to, word: word.word };
  return ctrl ? null : null;
}
