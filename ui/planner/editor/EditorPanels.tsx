// The editor's side panels and overlays: versions, story tags, writing
// settings, Track Changes and Micro-Revision.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useStore } from '../../frame/store';
import { NO_VERSIONS, VERSIONS_FOOTNOTE } from '../history/sceneVersions';
import type { EditorController } from './controller';
import type { PlannerStore } from '../store/plannerStore';
import { clampSetting, DEFAULT_SETTINGS, FONTS, RANGES, type WritingSettings } from './settings';
import { docText, parseSceneHtml } from './schema';
import { listTags } from './storyTags';
import { diffTexts, nthOccurrence, splitSentences, wordCount } from './text';

function age(ts: number): string {
  const d = new Date(ts);
  return d.toLocaleString(undefined, { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });
}

export function VersionsPanel({ controller }: { controller: EditorController }) {
  const ui = useStore(controller.ui);
  const [label, setLabel] = useState('');
  const [renaming, setRenaming] = useState<{ ts: number; text: string } | null>(null);
  return (
    <aside className="ed-panel" aria-label="Versions">
      <div className="ed-panel-title">Versions</div>
      <div className="ed-panel-row">
        <input className="ed-input" placeholder="Label (optional)" value={label} onChange={(e) => setLabel(e.target.value)} />
        <button type="button" className="ed-primary" onClick={() => void controller.saveVersion(label.trim() || null).then(() => setLabel(''))}>Save now</button>
      </div>
      {ui.versions.length === 0 && <div className="ed-panel-empty">{NO_VERSIONS}</div>}
      <ul className="ed-version-list">
        {ui.versions.map((v) => (
          <li key={v.ts} className="ed-version">
            {renaming?.ts === v.ts ? (
              <input
                className="ed-input"
                autoFocus
                value={renaming.text}
                onChange={(e) => setRenaming({ ts: v.ts, text: e.target.value })}
                onKeyDown={(e) => {
                  if (e.key === 'Enter') void controller.relabelVersion(v.ts, renaming.text).then(() => setRenaming(null));
                  if (e.key === 'Escape') (e.stopPropagation(), e.preventDefault(), setRenaming(null));
                }}
              />
            ) : (
              <button type="button" className="ed-version-label" title="Click to rename" onClick={() => setRenaming({ ts: v.ts, text: v.label })}>
                {v.label}
                {v.auto && <span className="ed-badge">auto</span>}
              </button>
            )}
            <div className="ed-version-meta">
              {age(v.ts)} · {wordCount(docText(parseSceneHtml(v.html))).toLocaleString()} words
            </div>
            <div className="ed-version-actions">
              <button type="button" className="ed-secondary" onClick={() => controller.restoreVersion(v.ts)}>Restore</button>
              <button type="button" className="ed-secondary" title="Delete snapshot" onClick={() => void controller.deleteVersion(v.ts)}>✕</button>
            </div>
          </li>
        ))}
      </ul>
      <div className="ed-panel-foot">{VERSIONS_FOOTNOTE}</div>
    </aside>
  );
}

export function TagsPanel({ controller }: { controller: EditorController }) {
  const ui = useStore(controller.ui);
  const view = controller.editorView;
  const tags = useMemo(() => (view ? listTags(view.state.doc) : []), [view, ui.version]); // eslint-disable-line react-hooks/exhaustive-deps
  return (
    <aside className="ed-panel" aria-label="Story Tags">
      <div className="ed-panel-title">Story Tags</div>
      {tags.length === 0 && <div className="ed-panel-empty">Select text in your manuscript, right-click, and save it as a Story Question, Plot Point, Character Motivation, or Detail.</div>}
      <ul className="ed-tag-list">
        {tags.map((t) => (
          <li key={t.iid || `${t.type}-${t.id}-${t.text}`} className="ed-tag-item" style={{ borderColor: t.color }}>
            <div className="ed-tag-type" style={{ color: t.color }}>{t.label || t.type}</div>
            <div className="ed-tag-text">“{t.text}”</div>
          </li>
        ))}
      </ul>
    </aside>
  );
}

export function SettingsPanel({ controller }: { controller: EditorController }) {
  const ui = useStore(controller.ui);
  const s = ui.settings;
  const set = (change: Partial<WritingSettings>): void => controller.setSettings({ ...s, ...change });
  const font = (key: 'bodyFont' | 'h1Font' | 'h2Font', label: string) => (
    <label className="ed-field">
      <span>{label}</span>
      <select className="ed-input" value={s[key]} onChange={(e) => set({ [key]: e.target.value })}>
        {FONTS.map((f) => (
          <option key={f.value} value={f.value}>{f.label}</option>
        ))}
      </select>
    </label>
  );
  const number = (key: keyof typeof RANGES, label: string) => (
    <label className="ed-field">
      <span>{label}</span>
      <input className="ed-input" type="number" min={RANGES[key].min} max={RANGES[key].max} step={RANGES[key].step} value={s[key]} onChange={(e) => set({ [key]: clampSetting(key, Number(e.target.value)) })} />
    </label>
  );
  return (
    <aside className="ed-panel" aria-label="Writing settings">
      <div className="ed-panel-title">Writing settings</div>
      {font('bodyFont', 'Body font')}
      {number('bodySize', 'Size (px)')}
      {font('h1Font', 'H1 font')}
      {number('h1Size', 'Size (px)')}
      {font('h2Font', 'H2 font')}
      {number('h2Size', 'Size (px)')}
      <label className="ed-field">
        <span>Line height {s.lineHeight.toFixed(2)}</span>
        <input type="range" min={1.3} max={2.2} step={0.05} value={s.lineHeight} onChange={(e) => set({ lineHeight: clampSetting('lineHeight', Number(e.target.value)) })} />
        <span className="ed-range-ends"><span>Tight</span><span>Airy</span></span>
      </label>
      <label className="ed-field">
        <span>Editor zoom {s.editorZoom}%</span>
        <input type="range" min={75} max={150} step={5} value={s.editorZoom} onChange={(e) => set({ editorZoom: clampSetting('editorZoom', Number(e.target.value)) })} />
        <span className="ed-range-ends"><span>75%</span><span>150%</span></span>
      </label>
      <label className="ed-check">
        <input type="checkbox" checked={s.smartQuotes} onChange={(e) => set({ smartQuotes: e.target.checked })} />
        <span>Smart quotes<small>Converts &quot; to “ ” automatically</small></span>
      </label>
      <label className="ed-field">
        <span>Sensory warning threshold</span>
        <input className="ed-input" type="number" min={50} max={500} step={25} value={s.sensoryThreshold} onChange={(e) => set({ sensoryThreshold: clampSetting('sensoryThreshold', Number(e.target.value)) })} />
        <small>Warn after this many words with no sensory detail</small>
      </label>
      <button type="button" className="ed-secondary" onClick={() => controller.setSettings({ ...DEFAULT_SETTINGS })}>Reset to defaults</button>
    </aside>
  );
}

export function DiffView({ controller, opening }: { controller: EditorController; opening: string }) {
  const before = useMemo(() => docText(parseSceneHtml(opening)), [opening]);
  const result = diffTexts(before, controller.currentText());
  return (
    <div className="ed-diff" role="region" aria-label="Changes this session">
      <div className="ed-diff-head">
        <div>
          <div className="ed-panel-title">Changes this session</div>
          <div className="ed-diff-sub">vs. note when you opened it{result.kind === 'changed' ? ` · ${result.added} added · ${result.removed} removed` : ''}</div>
        </div>
        <div className="ed-diff-actions">
          <button type="button" className="ed-secondary" onClick={() => controller.setUi({ diff: false })}>Continue editing</button>
          <button type="button" className="ed-secondary" title="Discard all changes and restore the note to how it was when you opened it" onClick={() => (controller.replaceText(opening), controller.setUi({ diff: false }))}>
            Revert to original
          </button>
          <button type="button" className="ed-primary" title="Keep your changes and close this view" onClick={() => controller.setUi({ diff: false })}>Keep changes</button>
        </div>
      </div>
      {result.kind === 'empty' && <p className="ed-diff-note">Nothing to compare — this note is empty.</p>}
      {result.kind === 'unchanged' && (
        <p className="ed-diff-note">
          No changes yet — start writing then click <b>Track Changes</b> again to see your edits highlighted.
        </p>
      )}
      {result.kind === 'changed' &&
        result.lines.map((line, i) => (
          <p key={i} className="ed-diff-line">
            {line.length === 0 || line.every((p) => p.text === '') ? '\u00a0' : line.map((p, j) => (p.kind === 'same' ? <span key={j}>{p.text}</span> : p.kind === 'added' ? <ins key={j}>{p.text}</ins> : <del key={j}>{p.text}</del>))}
          </p>
        ))}
    </div>
  );
}

export function MicroRevision({ controller }: { controller: EditorController }) {
  const [sentences, setSentences] = useState(() => splitSentences(controller.currentText()));
  const [at, setAt] = useState(0);
  const [draft, setDraft] = useState(sentences[0] ?? '');
  const [notice, setNotice] = useState<string | null>(null);
  const [playing, setPlaying] = useState(false);
  const [speed, setSpeed] = useState(180);
  const big = useRef<HTMLTextAreaElement>(null);

  /** Writes an edited sentence back at its own occurrence (the second "No." edits the second). */
  const commit = (): string[] => {
    const old = sentences[at];
    if (old === undefined || draft === old) return sentences;
    const occurrence = sentences.slice(0, at).filter((s) => s === old).length;
    if (!controller.replaceSentence(old, occurrence, draft)) {
      setNotice('This sentence could not be written back: it spans formatting. Edit it in the text.');
      return sentences;
    }
    const next = sentences.slice();
    next[at] = draft;
    setSentences(next);
    return next;
  };
  const go = (to: number): void => {
    const list = commit();
    const clamped = Math.max(0, Math.min(list.length - 1, to));
    setAt(clamped);
    setDraft(list[clamped] ?? '');
  };
  useEffect(() => {
    if (!playing) return undefined;
    if (at >= sentences.length - 1) {
      setPlaying(false);
      return undefined;
    }
    const words = wordCount(sentences[at] ?? '');
    const timer = setTimeout(() => go(at + 1), Math.max(1800, (words / speed) * 60000));
    return () => clearTimeout(timer);
  });
  useEffect(() => {
    const key = (e: KeyboardEvent): void => {
      if (document.activeElement === big.current) return;
      if (e.key === 'ArrowRight' || e.key === 'ArrowDown') (e.preventDefault(), go(at + 1));
      if (e.key === 'ArrowLeft' || e.key === 'ArrowUp') (e.preventDefault(), go(at - 1));
    };
    window.addEventListener('keydown', key);
    return () => window.removeEventListener('keydown', key);
  });
  return (
    <div className="ed-micro" role="dialog" aria-label="Micro-Revision">
      <div className="ed-micro-head">
        <span className="ed-panel-title">Micro-Revision</span>
        <span className="ed-micro-pos">{sentences.length ? `${at + 1} / ${sentences.length}` : ''}</span>
        <button type="button" className="ed-secondary" onClick={() => setPlaying(!playing)}>{playing ? 'Pause' : 'Play'}</button>
        <label className="ed-micro-speed" title="Reading speed">
          <input type="range" min={80} max={400} step={20} value={speed} onChange={(e) => setSpeed(Number(e.target.value))} aria-label="Reading speed" />
          <span>{speed} wpm</span>
        </label>
        <button type="button" className="ed-spell-x" title="Close (Esc)" aria-label="Close (Esc)" onClick={() => (commit(), controller.setUi({ micro: false }))}>×</button>
      </div>
      {sentences.length === 0 ? (
        <div className="ed-micro-empty">(No text yet)</div>
      ) : (
        <div className="ed-micro-body">
          <button type="button" className="ed-micro-small" title="Previous sentence (←)" onClick={() => go(at - 1)} disabled={at === 0}>{sentences[at - 1] ?? ''}</button>
          <textarea ref={big} className="ed-micro-big" value={draft} onChange={(e) => setDraft(e.target.value)} aria-label="Sentence" />
          <button type="button" className="ed-micro-small" title="Next sentence (→)" onClick={() => go(at + 1)} disabled={at >= sentences.length - 1}>{sentences[at + 1] ?? ''}</button>
          {notice && <div className="ed-micro-notice" role="status">{notice}</div>}
        </div>
      )}
    </div>
  );
}

export { nthOccurrence };

/** "Scene Notes": the sticky notes pinned to this slot, with the count of open ones; "+" pins a new yellow one. */
export function NotesPanel({ controller, store }: { controller: EditorController; store: PlannerStore }) {
  useStore(store);
  const [text, setText] = useState('');
  const board = controller.sceneBoard();
  const place = controller.currentPlace();
  const notes = (board?.stickyNotes ?? []).filter((n) => place && n.slotIndex === place.slot);
  const open = notes.filter((n) => !n.done).length;
  return (
    <aside className="ed-panel" aria-label="Scene Notes">
      <div className="ed-panel-title">Scene Notes <span className="ed-badge">{open} open</span></div>
      <form className="ed-panel-row" onSubmit={(e) => (e.preventDefault(), controller.addSceneNote(text), setText(''))}>
        <input className="ed-input" placeholder="Write your note…" value={text} onChange={(e) => setText(e.target.value)} aria-label="New note" />
        <button type="submit" className="ed-primary" title="Add a note pinned to this scene" disabled={text.trim() === ''}>+</button>
      </form>
      <ul className="ed-tag-list">
        {notes.map((n) => (
          <li key={n.id} className={`ed-note${n.done ? ' is-done' : ''}`} style={{ borderColor: n.color }}>{n.text || 'Empty note…'}</li>
        ))}
      </ul>
    </aside>
  );
}

/** "Scene Context": the slot's goal, conflict and outcome, edited in place, and what the characters bring to it. */
export function ContextPanel({ controller, store }: { controller: EditorController; store: PlannerStore }) {
  const ui = useStore(controller.ui);
  useStore(store);
  const scene = ui.scene;
  const board = controller.sceneBoard();
  const place = controller.currentPlace();
  const project = store.getState().project;
  if (!scene || !place) return null;
  const motivations = (place.stack < 0 ? board?.slotCharMotivations?.[place.slot] : null) ?? {};
  const entriesFor = (kind: 'charFacts' | 'charBackstory', name: string): { id: string; text: string }[] => {
    const list = project?.records[kind][name];
    return Array.isArray(list) ? (list as { id: string; text: string; sceneRefs?: number[] }[]).filter((e) => e.sceneRefs?.includes(place.slot)) : [];
  };
  return (
    <aside className="ed-panel" aria-label="Scene Context">
      <div className="ed-panel-title">Scene Context</div>
      {place.stack < 0 &&
        (['goal', 'conflict', 'outcome'] as const).map((key) => (
          <label key={key} className="ed-field">
            <span>{key === 'goal' ? 'Goal' : key === 'conflict' ? 'Conflict' : 'Outcome'}</span>
            <textarea className="ed-input ed-area" value={scene.purpose[key]} onChange={(e) => controller.setField(key, e.target.value)} onBlur={() => controller.flushFields()} />
          </label>
        ))}
      {scene.characters.length === 0 && <div className="ed-panel-empty">No characters in this beat</div>}
      {scene.characters.map((name) => {
        const own = (motivations as Record<string, unknown>)[name];
        const facts = [...entriesFor('charFacts', name), ...entriesFor('charBackstory', name)];
        return (
          <div key={name} className="ed-context-char">
            <div className="ed-tag-type">{name}</div>
            {Array.isArray(own) && own.map((m, i) => <div key={i} className="ed-tag-text">{String((m as { text?: string }).text ?? '')}</div>)}
            {facts.map((f) => (
              <div key={f.id} className="ed-context-fact">{f.text}</div>
            ))}
          </div>
        );
      })}
    </aside>
  );
}
