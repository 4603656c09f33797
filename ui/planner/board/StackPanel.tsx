// The stack panel: a slot's card and its whole stack side by side, one column
// per card. Columns reorder by dragging one onto another or with the arrow
// buttons (and Alt+Left/Right on a column); every change is one undo step and
// shows on the board at once, since the panel reads the slot on every change.
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { ChevronLeftIcon, ChevronRightIcon, CloseIcon, DuplicateIcon } from '../../frame/icons';
import { FOCUSABLE, useDialogFocus } from '../../frame/dialogFocus';
import { useStoreSelector } from '../../frame/store';
import { descriptorCache, withSlotOverrides } from '../model/cards';
import { nextStatus } from '../model/labels';
import { activeBoard } from '../model/project';
import type { Board, ScenePurpose, SlotSwt, Status } from '../model/types';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { barsOf, cycledSwt, oneLine, plainPreview, withCharacter } from './cardFaces';
import * as cmd from './commands';
import type { BoardServices } from './install';
import { BarsView } from './SceneCard';
import { cardsInSlot, entryValue } from './stackEntries';
import { KIND_BADGES } from './texts';
import { boardView } from './viewState';

const PANEL_STATUS: Record<Status | 'none', string> = { none: '○', draft: '◌ Draft', progress: '● In Progress', done: '✓ Done', revising: '✎ Revising' };

const selectPanel = (s: PlannerState): { slot: number; board: Board } | null => {
  const slot = boardView(s).stackPanel;
  return slot === null || !s.project ? null : { slot, board: activeBoard(s.project) };
};
const samePanel = (a: ReturnType<typeof selectPanel>, b: ReturnType<typeof selectPanel>): boolean => a === b || (!!a && !!b && a.slot === b.slot && a.board === b.board);

interface Column {
  position: number;
  card: number;
  title: string | null;
  text: string | null;
  status: Status | null;
  chars: readonly string[];
  pov: string | null;
  chapter: string | null;
  excluded: boolean;
  swt: SlotSwt | null;
}

function columnsOf(board: Board, slot: number): Column[] {
  const out: Column[] = [];
  for (let p = 0; p < cardsInSlot(board, slot); p++) {
    const card = p === 0 ? board.slotIds[slot] : board.slotStacks[slot]?.[p - 1];
    out.push({
      position: p,
      card: card ?? -1,
      title: entryValue(board, slot, p, 'title') as string | null,
      text: entryValue(board, slot, p, 'text') as string | null,
      status: entryValue(board, slot, p, 'status') as Status | null,
      chars: (entryValue(board, slot, p, 'chars') as string[] | null) ?? [],
      pov: entryValue(board, slot, p, 'pov') as string | null,
      chapter: entryValue(board, slot, p, 'chapter') as string | null,
      excluded: p > 0 && board.stackChapterExclude?.[slot]?.[p - 1] === true,
      swt: p === 0 ? (board.slotSwt?.[slot] ?? null) : null,
    });
  }
  return out;
}

/** The speed, weight and tension of the cards as three lines through the card centres. */
function Strip({ columns }: { columns: Column[] }) {
  const w = columns.length * 200;
  const h = 140;
  const points = (value: (c: Column) => number) =>
    columns.flatMap((c, k) => {
      const v = value(c);
      return v > 0 ? [`${k * 200 + 100},${h - 20 - ((v - 1) / 2) * (h - 50)}`] : [];
    });
  const bars = columns.map((c) => {
    const d = descriptorCache.get(c.card);
    return barsOf(d ? withSlotOverrides(d, c.swt) : null);
  });
  const speed = points((c) => bars[c.position]?.speed ?? 0);
  const weight = points((c) => bars[c.position]?.demand ?? 0);
  const tension = points((c) => bars[c.position]?.tension ?? 0);
  return (
    <svg className="sp-strip" width={w} height={h} viewBox={`0 0 ${w} ${h}`} aria-hidden="true">
      {columns.map((c, k) => (
        <text key={c.position} x={k * 200 + 100} y={14} textAnchor="middle">
          {String(k + 1).padStart(2, '0')}
        </text>
      ))}
      {speed.length > 1 && <polygon points={`${speed[0]!.split(',')[0]},${h} ${speed.join(' ')} ${speed[speed.length - 1]!.split(',')[0]},${h}`} fill="#0ea5e922" />}
      <polyline points={speed.join(' ')} fill="none" stroke="#0ea5e9" strokeWidth="2" />
      <polyline points={weight.join(' ')} fill="none" stroke="#f59e0b" strokeWidth="2" />
      <polyline points={tension.join(' ')} fill="none" stroke="#ef4444" strokeWidth="2" />
    </svg>
  );
}

/** A column's title: follows the board until typed in, written when the field is left. */
function PanelTitle({ value, onCommit }: { value: string | null; onCommit(title: string | null): void }) {
  const [text, setText] = useState(value ?? '');
  useEffect(() => setText(value ?? ''), [value]);
  const commit = (): void => {
    const t = oneLine(text);
    if (t !== (value ?? '')) onCommit(t === '' ? null : t);
  };
  return <input className="sc-title" aria-label="Title" placeholder="beat title…" value={text} onChange={(e) => setText(oneLine(e.target.value))} onBlur={commit} onKeyDown={(e) => e.key === 'Enter' && (e.target as HTMLInputElement).blur()} />;
}

function PurposeDialog({ purpose, onSave, onClose }: { purpose: ScenePurpose | null; onSave(p: ScenePurpose): void; onClose(): void }) {
  const [value, setValue] = useState<ScenePurpose>(purpose ?? { goal: null, conflict: null, outcome: null });
  const field = (key: keyof ScenePurpose, label: string, placeholder: string) => (
    <label className="sp-purpose-field">
      <span>{label}</span>
      <textarea rows={2} placeholder={placeholder} value={value[key] ?? ''} onChange={(e) => setValue({ ...value, [key]: e.target.value === '' ? null : e.target.value })} />
    </label>
  );
  return (
    <div
      className="sp-purpose"
      role="dialog"
      aria-label="Goal · Conflict · Outcome"
      onKeyDown={(e) => {
        if (e.key === 'Escape') {
          e.stopPropagation();
          onClose();
        }
      }}
    >
      <h3>Goal · Conflict · Outcome</h3>
      {field('goal', 'Scene Goal', 'What does the protagonist want in this scene?')}
      {field('conflict', 'Scene Conflict', 'What stands in the way?')}
      {field('outcome', 'Scene Outcome', 'What changes by the end of this scene?')}
      <button type="button" className="bd-small" onClick={() => (onSave(value), onClose())}>
        Done
      </button>
    </div>
  );
}

export function StackPanel({ store, services }: { store: PlannerStore; services: BoardServices; numbers: readonly string[] }) {
  const open = useStoreSelector(store, selectPanel, samePanel);
  if (!open) return null;
  return <Panel store={store} services={services} slot={open.slot} board={open.board} />;
}

function Panel({ store, services, slot, board }: { store: PlannerStore; services: BoardServices; slot: number; board: Board }) {
  const panel = useRef<HTMLDivElement>(null);
  const [dragFrom, setDragFrom] = useState<number | null>(null);
  const [purposeOpen, setPurposeOpen] = useState(false);
  const [adding, setAdding] = useState<Record<number, string>>({});
  useDialogFocus(panel);
  const columns = columnsOf(board, slot);
  const close = (): void => services.change(cmd.closeStackPanel);
  const n = columns.length;
  const width = `min(max(${200 * n + 40}px, 480px), 96vw, 1400px)`;
  const field = (p: number, f: Parameters<typeof cmd.setEntryField>[3], value: unknown): void => services.change((s) => cmd.setEntryField(s, slot, p, f, value));
  const move = (from: number, to: number): void => {
    if (to < 0 || to >= n || from === to) return;
    services.change((s) => cmd.moveInSlot(s, slot, from, to));
    // The focus follows the moved column.
    requestAnimationFrame(() => panel.current?.querySelector<HTMLElement>(`[data-column="${to}"]`)?.focus());
  };
  const purpose = board.scenePurposes?.[slot] ?? null;
  const hasPurpose = !!(purpose && (purpose.goal || purpose.conflict || purpose.outcome));
  const slotChapter = board.slotChapterTags?.[slot] ?? null;

  const onKeyDown = (e: KeyboardEvent): void => {
    if (e.key === 'Escape' && !purposeOpen) {
      e.stopPropagation();
      close();
      return;
    }
    if (e.key === 'Tab' && panel.current) {
      const items = Array.from(panel.current.querySelectorAll<HTMLElement>(FOCUSABLE));
      const first = items[0];
      const last = items[items.length - 1];
      if (e.shiftKey && document.activeElement === first) {
        e.preventDefault();
        last?.focus();
      } else if (!e.shiftKey && document.activeElement === last) {
        e.preventDefault();
        first?.focus();
      }
    }
  };

  return (
    <div className="vl-modal-backdrop" onMouseDown={(e) => e.target === e.currentTarget && close()}>
      <div ref={panel} className="vl-modal sp-panel" style={{ width }} role="dialog" aria-modal="true" aria-label={`Stack of scene ${String(slot + 1).padStart(2, '0')}`} tabIndex={-1} data-testid="stack-panel" onKeyDown={onKeyDown}>
        <header className="sp-head">
          <h2>Scene {String(slot + 1).padStart(2, '0')}</h2>
          <span className="sp-slot-title">{board.titles[slot] ?? ''}</span>
          <span className="sp-count">
            {n} technique{n === 1 ? '' : 's'}
          </span>
          <span className="sp-hint">drag to reorder · drag out to track</span>
          <button type="button" className="vl-modal-close" aria-label="Close" onClick={close}>
            <CloseIcon />
          </button>
        </header>
        <div className="sp-scroll">
          <Strip columns={columns} />
          <div className="sp-columns">
            {columns.map((c) => {
              const p = c.position;
              const d = descriptorCache.get(c.card);
              const chapter = p === 0 ? slotChapter : c.excluded ? null : c.chapter;
              const inChapter = p > 0 && !c.excluded && (c.chapter ?? slotChapter) !== null;
              const bars = barsOf(d ? withSlotOverrides(d, c.swt) : null);
              const ordered = c.pov && c.chars.includes(c.pov) ? [c.pov, ...c.chars.filter((x) => x !== c.pov)] : c.chars;
              return (
                <section
                  key={p}
                  className={`sp-column${dragFrom === p ? ' is-dragging' : ''}`}
                  data-column={p}
                  tabIndex={0}
                  aria-label={`Card ${p + 1}${p === 0 ? ' (primary)' : ''}: ${c.title ?? 'untitled'}`}
                  draggable
                  onDragStart={(e) => {
                    setDragFrom(p);
                    e.dataTransfer.setData('text/plain', `stack:${slot}:${p}`);
                  }}
                  onDragEnd={() => setDragFrom(null)}
                  onDragOver={(e) => dragFrom !== null && e.preventDefault()}
                  onDrop={(e) => {
                    e.preventDefault();
                    if (dragFrom !== null) move(dragFrom, p);
                    setDragFrom(null);
                  }}
                  onKeyDown={(e) => {
                    if (e.target !== e.currentTarget || !e.altKey) return;
                    if (e.key === 'ArrowLeft') (e.preventDefault(), move(p, p - 1));
                    if (e.key === 'ArrowRight') (e.preventDefault(), move(p, p + 1));
                  }}
                >
                  <div className={`sp-chapter${chapter ? '' : ' is-empty'}`}>
                    {chapter ?? (p > 0 && !c.excluded && slotChapter ? `Follows primary chapter: ${slotChapter} — click to assign independently` : p > 0 && c.excluded ? '' : 'No chapter')}
                  </div>
                  {inChapter && (
                    <button type="button" className="sc-link" onClick={() => services.change((s) => cmd.setEntryExcluded(s, slot, p - 1, true, false))}>
                      − Exclude from chapter
                    </button>
                  )}
                  {c.excluded && (
                    <div className="sc-research">
                      Not in Manuscript
                      <button type="button" onClick={() => services.change((s) => cmd.setEntryExcluded(s, slot, p - 1, false, false))}>
                        + Add back
                      </button>
                    </div>
                  )}
                  <div className="sp-controls">
                    {p === 0 && <span className="sp-primary">Primary</span>}
                    <button type="button" className={`sc-status bd-status--${c.status ?? 'none'}`} title="Click to cycle status" aria-label={`Status: ${PANEL_STATUS[c.status ?? 'none']}`} onClick={() => field(p, 'status', nextStatus(c.status))}>
                      {PANEL_STATUS[c.status ?? 'none']}
                    </button>
                    <span className="sc-head-gap" />
                    <button type="button" className="bd-icon" title="Move left" aria-label="Move left" disabled={p === 0} onClick={() => move(p, p - 1)}>
                      <ChevronLeftIcon />
                    </button>
                    <button type="button" className="bd-icon" title="Move right" aria-label="Move right" disabled={p === n - 1} onClick={() => move(p, p + 1)}>
                      <ChevronRightIcon />
                    </button>
                    <button type="button" className="bd-icon" title="Duplicate card" aria-label="Duplicate card" onClick={() => services.change((s) => cmd.duplicateEntryCommand(s, slot, p))}>
                      <DuplicateIcon />
                    </button>
                    {p > 0 && (
                      <button type="button" className="bd-icon bd-danger" title="Remove card" aria-label="Remove card" onClick={() => services.change((s) => cmd.removeEntryCommand(s, slot, p - 1))}>
                        <CloseIcon />
                      </button>
                    )}
                  </div>
                  <PanelTitle value={c.title} onCommit={(t) => field(p, 'title', t)} />
                  <div className="sc-text sc-text--preview">
                    <p className={c.text ? '' : 'sc-placeholder'}>{plainPreview(c.text, 280) || 'stack notes…'}</p>
                    <button type="button" className="sc-expand" title="Open in beat writer" aria-label="Open in beat writer" onClick={() => services.openScene(slot, p - 1)}>
                      ✎
                    </button>
                  </div>
                  {p === 0 && (
                    <button type="button" className="sc-link" onClick={() => setPurposeOpen(true)}>
                      Motivations{hasPurpose && <span className="sp-dot" aria-label="set" />}
                    </button>
                  )}
                  <div className="sc-chars">
                    {ordered.map((name) => (
                      <span
                        key={name}
                        className={`sc-chip${name === c.pov ? ' sc-chip--pov' : ''}${c.pov && name !== c.pov ? ' sc-chip--grey' : ''}`}
                        title="Right-click to toggle POV"
                        onContextMenu={(e) => {
                          e.preventDefault();
                          field(p, 'pov', c.pov === name ? null : name);
                        }}
                      >
                        {name === c.pov ? `POV: ${name}` : name}
                        {name !== c.pov && (
                          <button type="button" aria-label={`Remove ${name}`} onClick={() => field(p, 'chars', c.chars.filter((x) => x !== name))}>
                            ✕
                          </button>
                        )}
                      </span>
                    ))}
                    <input
                      className="sc-char-input"
                      aria-label="Add character"
                      placeholder={c.chars.length ? '+ add' : 'characters…'}
                      value={adding[p] ?? ''}
                      onChange={(e) => setAdding({ ...adding, [p]: e.target.value })}
                      onKeyDown={(e) => {
                        const typed = adding[p] ?? '';
                        if (e.key === 'Enter' || e.key === ',') {
                          e.preventDefault();
                          const next = withCharacter(c.chars, typed);
                          if (next !== c.chars) field(p, 'chars', [...next]);
                          setAdding({ ...adding, [p]: '' });
                        } else if (e.key === 'Backspace' && typed === '' && c.chars.length > 0) {
                          field(p, 'chars', c.chars.slice(0, -1));
                        }
                      }}
                    />
                  </div>
                  <div className="sp-identity">
                    <span className="sc-card-name">{KIND_BADGES[c.card] ?? (c.card === -1 ? 'Blank Scene Card' : (d?.name ?? 'Card unavailable'))}</span>
                    {d?.categoryName && <span className="sc-card-sub">{d.categoryName}</span>}
                    {p === 0 ? (
                      <div className="sp-bars">
                        {(['speed', 'weight', 'tension'] as const).map((row, k) => (
                          <button key={row} type="button" className="sp-bar" title={`${['Speed', 'Weight', 'Tension'][k]} — click to cycle`} onClick={() => services.change((s) => cmd.setSlotField(s, slot, 'slotSwt', cycledSwt(c.swt, row)))}>
                            {['Speed', 'Weight', 'Tension'][k]}
                          </button>
                        ))}
                        <BarsView bars={bars} labels={['Speed', 'Weight', 'Tension']} />
                      </div>
                    ) : (
                      <div className="sp-bars" title="Speed, weight and tension are set on the slot's card">
                        <BarsView bars={bars} labels={['Speed', 'Weight', 'Tension']} />
                      </div>
                    )}
                  </div>
                </section>
              );
            })}
          </div>
        </div>
        {purposeOpen && <PurposeDialog purpose={purpose} onClose={() => setPurposeOpen(false)} onSave={(value) => services.change((s) => cmd.setSlotField(s, slot, 'scenePurposes', value.goal || value.conflict || value.outcome ? value : null))} />}
      </div>
    </div>
  );
}
