// The "Word Count" side panel: words written against the targets, the
// deadline's daily quota, the writing activity of the daily history, the sums
// by track and of a custom selection, and every scene's target and count.
import { useEffect, useMemo, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from 'react';
import { CloseIcon } from '../../frame/icons';
import { useStoreSelector } from '../../frame/store';
import { activeBoard } from '../model/project';
import type { Board } from '../model/types';
import type { BoardAnalysis } from '../model/analysis/analyser';
import {
  activityChart,
  pagesOf,
  parseTarget,
  progressLine,
  progressPercent,
  quotaBarPercent,
  quotaLine,
  quotaOf,
  readingTime,
  streakOf,
  TARGET_PRESETS,
  wordsToday,
} from '../model/analysis/progress';
import { boardTargets, occupiedSlots, slotTargets, stackSize } from '../model/analysis/written';
import { editBoard } from '../store/edit';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { isOccupied, trackGroups } from '../board/tracks';
import { analysisView, setTicked, tickedOf, toggleTicked, togglePanel, updateAnalysisView, type AnalysisView } from './analysisState';
import { WC_TEXT } from './texts';

const grouped = (n: number): string => n.toLocaleString();
const plural = (n: number, word: string): string => `${word}${n === 1 ? '' : 's'}`;
const selectBoard = (s: PlannerState): Board | null => (s.project ? activeBoard(s.project) : null);

/** A whole-number field that commits when the writer leaves it or presses Enter. */
function NumberField({ value, onCommit, placeholder, title, disabled, label }: { value: number | null; onCommit: (text: string) => void; placeholder?: string; title?: string; disabled?: boolean; label: string }) {
  const [draft, setDraft] = useState(value === null ? '' : String(value));
  useEffect(() => setDraft(value === null ? '' : String(value)), [value]);
  const commit = (): void => {
    if (draft !== (value === null ? '' : String(value))) onCommit(draft);
  };
  return (
    <input
      type="text"
      inputMode="numeric"
      className="an-number"
      value={draft}
      placeholder={placeholder}
      title={title}
      aria-label={label}
      disabled={disabled}
      onChange={(e) => setDraft(e.target.value)}
      onBlur={commit}
      onKeyDown={(e) => {
        if (e.key === 'Enter') commit();
      }}
    />
  );
}

function Bar({ percent, colour, label }: { percent: number; colour: string; label: string }) {
  return (
    <div className="an-bar" role="progressbar" aria-label={label} aria-valuenow={percent} aria-valuemin={0} aria-valuemax={100}>
      <div className="an-bar-fill" style={{ width: `${percent}%`, background: colour }} />
    </div>
  );
}

const setIn = <T,>(list: readonly T[] | null, length: number, at: number, value: T, fill: T): T[] => {
  const next = Array.from({ length }, (_, k) => list?.[k] ?? fill);
  next[at] = value;
  return next;
};

export function WordCountPanel({ store }: { store: PlannerStore }) {
  const v = useStoreSelector(store, analysisView);
  const view = useViewUpdater(store);
  const board = useStoreSelector(store, selectBoard);
  const ref = useRef<HTMLElement>(null);
  useEffect(() => {
    if (!v.panelOpen) return undefined;
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    ref.current?.focus();
    return () => before?.focus();
  }, [v.panelOpen]);
  if (!v.panelOpen || !board) return null;
  const close = (): void => view.update(togglePanel);
  const onKeyDown = (event: ReactKeyboardEvent): void => {
    if (event.key === 'Escape') {
      event.stopPropagation();
      close();
    }
  };
  return (
    <aside ref={ref} className="an-panel" id="word-count-panel" role="dialog" aria-labelledby="word-count-title" tabIndex={-1} onKeyDown={onKeyDown}>
      <header className="an-panel-head">
        <h2 id="word-count-title">{WC_TEXT.title}</h2>
        <button type="button" className="an-close" aria-label="Close" title="Close" onClick={close}>
          <CloseIcon />
        </button>
      </header>
      {v.analysis && v.analysis.boardId === board.id ? <PanelBody store={store} view={view} board={board} analysis={v.analysis} ticked={tickedOf(v, board.id)} /> : <p className="an-muted">…</p>}
    </aside>
  );
}

/** Changes of the analysis view, as one function. */
function useViewUpdater(store: PlannerStore): ViewUpdater {
  return useMemo(() => ({ update: (change) => store.update((s) => updateAnalysisView(s, change)) }), [store]);
}

interface ViewUpdater {
  update(change: (view: AnalysisView) => AnalysisView): void;
}

function PanelBody({ store, view, board, analysis, ticked }: { store: PlannerStore; view: ViewUpdater; board: Board; analysis: BoardAnalysis; ticked: readonly number[] }) {
  const now = Date.now();
  const total = analysis.total;
  const targets = boardTargets(board);
  const target = board.targetWordCount;
  const quota = quotaOf(total, target, board.targetDeadline, now);
  const today = wordsToday(board.wordHistory, total, now);
  const streak = streakOf(board.wordHistory, total, now);
  const chart = activityChart(board.wordHistory, total, now);
  const groups = useMemo(() => trackGroups(board), [board]);
  const change = (f: (b: Board) => Board): void => store.update((s) => editBoard(s, board.id, f));
  const setTarget = (value: number | null): void => change((b) => (b.targetWordCount === value ? b : { ...b, targetWordCount: value }));
  const setDeadline = (value: string | null): void => change((b) => (b.targetDeadline === value ? b : { ...b, targetDeadline: value }));
  const setSlotTarget = (i: number, text: string): void =>
    change((b) => ({ ...b, slotWordCounts: setIn(b.slotWordCounts, b.slotIds.length, i, parseTarget(text), null) }));
  const setStackTarget = (i: number, j: number, text: string): void =>
    change((b) => {
      const lists = Array.from({ length: b.slotIds.length }, (_, k) => b.stackWordCounts?.[k] ?? null);
      lists[i] = setIn(b.stackWordCounts?.[i] ?? null, stackSize(b, i), j, parseTarget(text), null);
      return { ...b, stackWordCounts: lists };
    });
  const withStack = (i: number): number => {
    const slot = analysis.slots[i];
    return (slot?.written ?? 0) + (slot?.stack.reduce<number>((sum, w) => sum + (w ?? 0), 0) ?? 0);
  };
  const occupied = groups.flatMap((g) => g.slots.filter((i) => isOccupied(board, i)));
  const selectionWords = ticked.reduce((sum, i) => sum + withStack(i), 0);

  return (
    <div className="an-panel-body" data-testid="word-count">
      <section className="an-figures" aria-label="Totals">
        <div className="an-figure">
          <strong data-testid="wc-total">{grouped(total)}</strong> <span>words written</span>
          {targets > 0 && (
            <>
              {' '}
              <span>/ {grouped(targets)}</span> <span>target</span>
            </>
          )}
        </div>
        {total > 0 && (
          <div className="an-figure-row">
            <span>
              <strong>{grouped(pagesOf(total))}</strong> pages
            </span>
            <span>
              <strong>{readingTime(total)}</strong> reading
            </span>
            <span>
              <strong>{grouped(occupiedSlots(board))}</strong> scenes
            </span>
          </div>
        )}
      </section>

      <section className="an-section" aria-labelledby="wc-target">
        <h3 id="wc-target">{WC_TEXT.target}</h3>
        <div className="an-row">
          <NumberField value={target} placeholder="e.g. 85000" label={WC_TEXT.target} onCommit={(text) => setTarget(parseTarget(text))} />
          {target !== null && (
            <button type="button" className="an-clear" title="Clear target" aria-label="Clear target" onClick={() => setTarget(null)}>
              ✕
            </button>
          )}
        </div>
        <div className="an-presets">
          {TARGET_PRESETS.map((p) => (
            <button key={p.label} type="button" className={`an-chip${target === p.words ? ' is-on' : ''}`} onClick={() => setTarget(p.words)}>
              {p.label} <span className="an-muted">{grouped(p.words)}</span>
            </button>
          ))}
        </div>
        {target !== null && total > 0 && (
          <>
            <Bar percent={progressPercent(total, target)} colour={progressPercent(total, target) >= 100 ? '#4ade80' : '#3b82f6'} label="Progress to target" />
            <p className="an-line" data-testid="wc-progress">{progressLine(total, target)}</p>
          </>
        )}
      </section>

      <section className="an-section" aria-labelledby="wc-deadline">
        <h3 id="wc-deadline">{WC_TEXT.deadline}</h3>
        <div className="an-row">
          <input type="date" className="an-date" aria-label={WC_TEXT.deadline} value={board.targetDeadline ?? ''} onChange={(e) => setDeadline(/^\d{4}-\d{2}-\d{2}$/.test(e.target.value) ? e.target.value : null)} />
          {board.targetDeadline !== null && (
            <button type="button" className="an-clear" title="Clear deadline" aria-label="Clear deadline" onClick={() => setDeadline(null)}>
              ✕
            </button>
          )}
        </div>
        {quota && <p className="an-line" data-testid="wc-quota">{quotaLine(quota)}</p>}
      </section>

      <section className="an-section" aria-labelledby="wc-activity">
        <h3 id="wc-activity">{WC_TEXT.activity}</h3>
        <div className="an-figure-row">
          <span data-testid="wc-today">
            <strong>{grouped(today)}</strong> today{quota && quota.quota > 0 ? ` / ${grouped(quota.quota)} quota` : ''}
          </span>
          {streak > 0 && <span>{`🔥 ${streak} ${plural(streak, 'day')}`}</span>}
        </div>
        {quota && quota.quota > 0 && <Bar percent={quotaBarPercent(today, quota.quota)} colour="#f59e0b" label="Today against the quota" />}
        <div className="an-chart" aria-label="The last 14 days">
          {chart.map((d) => (
            <div key={d.date} className="an-chart-bar" title={`${d.date}: ${grouped(d.words)} words`} style={{ height: `${d.height}px` }} />
          ))}
        </div>
        <div className="an-chart-captions">
          <span>14 days ago</span>
          <span>today</span>
        </div>
      </section>

      <section className="an-section" aria-labelledby="wc-tracks">
        <h3 id="wc-tracks">{WC_TEXT.byTrack}</h3>
        {groups.map((g) => {
          const written = g.slots.reduce((sum, i) => sum + withStack(i), 0);
          const goal = g.slots.reduce((sum, i) => sum + slotTargets(board, i), 0);
          return (
            <div key={g.labelSlot} className="an-track-sum">
              <span className="an-track-name">{g.title ?? 'Untitled'}</span>
              <span>
                {written > 0 ? grouped(written) : '—'}
                {goal > 0 ? ` / ${grouped(goal)}` : ''}
              </span>
            </div>
          );
        })}
      </section>

      <section className="an-section" aria-labelledby="wc-selection">
        <h3 id="wc-selection">
          {WC_TEXT.selection}
          <span className="an-head-buttons">
            <button type="button" className="an-link" onClick={() => view.update((v) => setTicked(v, board.id, occupied))}>
              All
            </button>
            <button type="button" className="an-link" onClick={() => view.update((v) => setTicked(v, board.id, []))}>
              None
            </button>
          </span>
        </h3>
        <p className="an-line" data-testid="wc-selection">
          {`${ticked.length} ${plural(ticked.length, 'scene')}`} · {grouped(selectionWords)} words
        </p>
      </section>

      <section className="an-section" aria-labelledby="wc-scenes">
        <h3 id="wc-scenes">{WC_TEXT.scenes}</h3>
        <div className="an-scene-head">
          <span />
          <span>TWC</span>
          <span>Written</span>
        </div>
        {groups.map((g) => {
          const slots = g.slots.filter((i) => isOccupied(board, i));
          if (slots.length === 0) return null;
          return (
            <div key={g.labelSlot} className="an-scene-group">
              <h4>{g.title ?? 'Track'}</h4>
              {slots.map((i) => {
                const research = board.slotModes[i] === 'research';
                const facts = analysis.slots[i];
                return (
                  <div key={i} className="an-scene-block" data-slot={i}>
                    <div className="an-scene">
                      <label className="an-scene-name">
                        <input type="checkbox" checked={ticked.includes(i)} onChange={() => view.update((v) => toggleTicked(v, board.id, i))} />
                        <span className="an-num">{String(i + 1).padStart(2, '0')}</span>
                        <span className="an-title">{board.titles[i] || 'Untitled'}</span>
                        {research && <span className="an-badge">RESEARCH</span>}
                      </label>
                      <NumberField value={board.slotWordCounts?.[i] ?? null} title="Target word count" label={`Target word count of scene ${i + 1}`} disabled={research} onCommit={(text) => setSlotTarget(i, text)} />
                      <span className="an-written" data-testid={`wc-written-${i}`}>{facts?.written != null ? grouped(facts.written) : '—'}</span>
                    </div>
                    {Array.from({ length: stackSize(board, i) }, (_, j) => {
                      const entryResearch = research || board.stackModes?.[i]?.[j] === 'research';
                      const words = facts?.stack[j] ?? null;
                      return (
                        <div key={j} className="an-scene an-scene--entry">
                          <span className="an-scene-name">{`↳ ${board.stackTitles?.[i]?.[j] || `Sub-scene ${j + 1}`}`}</span>
                          <NumberField value={board.stackWordCounts?.[i]?.[j] ?? null} title="Target word count" label={`Target word count of scene ${i + 1}, entry ${j + 1}`} disabled={entryResearch} onCommit={(text) => setStackTarget(i, j, text)} />
                          <span className="an-written">{words !== null ? grouped(words) : '—'}</span>
                        </div>
                      );
                    })}
                  </div>
                );
              })}
            </div>
          );
        })}
      </section>
    </div>
  );
}
