// A track of the board: its header and its row of slots. The row draws only the
// slots near the visible part of it; spacers keep the drawn ones in place, so the
// scroll bar and positions behave as if every card were there.
import { memo, useCallback, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { ChevronDownIcon, ChevronRightIcon, CloseIcon } from '../../frame/icons';
import type { CardId } from '../model/types';
import type { RowData } from './rowData';
import { CARD_WIDTH, rowWindow, scrollToReveal, stackWidth, unitOffsets, unitWidth, type RowWindow } from './rowWindow';
import { EntryDrag, SlotDrag } from './dnd';
import { SlotCard, StackEntry, type SlotActions } from './SlotCard';
import { BLANK_CARD } from './operations';
import { sceneCount } from './texts';
import { TrackTitle } from './TrackTitle';
import type { Density, RevealRequest, TrackKey } from './viewState';

/** What a track's header and end tiles ask of the board. */
export interface TrackCommands {
  activate(key: TrackKey): void;
  toggle(key: TrackKey): void;
  /** Renames the track; returns why the name was refused, or null. */
  rename(labelSlot: number, name: string): string | null;
  remove(labelSlot: number, title: string): void;
  addAtEnd(labelSlot: number, card: CardId | null): void;
}

export interface SlotsRowProps {
  row: RowData;
  density: Density;
  orphan: boolean;
  /** A card of this row to bring into view (null for the other rows). */
  reveal: RevealRequest | null;
  onRevealed(seq: number): void;
  descriptors: number;
  canMoveToBoard: boolean;
  actions: SlotActions;
  /** The card holding the board's one Tab stop (null: none on the board yet). */
  tabStop: number | null;
  /** Drawn after the last slot (the end-of-track tiles). */
  children?: ReactNode;
  className?: string;
}

const initialViewWidth = (): number => (typeof window === 'undefined' ? 1280 : window.innerWidth || 1280);

const sameWindow = (a: RowWindow, b: RowWindow): boolean => a.from === b.from && a.to === b.to && a.lead === b.lead && a.trail === b.trail;

export const SlotsRow = memo(function SlotsRow({ row, density, orphan, reveal, onRevealed, descriptors, canMoveToBoard, actions, tabStop, children, className }: SlotsRowProps) {
  const ref = useRef<HTMLDivElement>(null);
  const [scroll, setScroll] = useState(() => ({ left: 0, width: initialViewWidth() }));
  const widths = useMemo(() => {
    const w = row.slots.map((v) => unitWidth(v.expanded ? v.stackSize : 0));
    for (let k = 0; k < row.phantoms; k++) w.push(CARD_WIDTH);
    return w;
  }, [row]);
  const starts = useMemo(() => unitOffsets(widths), [widths]);
  const win = rowWindow(widths, starts, scroll.left, scroll.width);

  // The scroll handler compares windows, so scrolling within the drawn part redraws nothing.
  const latest = useRef({ widths, starts, win });
  latest.current = { widths, starts, win };
  const frame = useRef(0);
  const measure = useCallback(() => {
    frame.current = 0;
    const el = ref.current;
    if (!el) return;
    const next = { left: el.scrollLeft, width: el.clientWidth || initialViewWidth() };
    const { widths: w, starts: s, win: current } = latest.current;
    if (!sameWindow(rowWindow(w, s, next.left, next.width), current)) setScroll(next);
  }, []);
  const onScroll = useCallback(() => {
    if (frame.current === 0) frame.current = requestAnimationFrame(measure);
  }, [measure]);
  useLayoutEffect(() => {
    measure();
    const el = ref.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => measure());
    observer.observe(el);
    return () => {
      observer.disconnect();
      cancelAnimationFrame(frame.current);
    };
  }, [measure]);

  // A request for one of this row's cards: bring it into the drawn part first,
  // then focus it (keyboard) or centre and highlight it (another part showing it).
  const attempts = useRef({ seq: -1, count: 0 });
  const first = row.group.slots[0] ?? 0;
  const last = row.group.slots[row.group.slots.length - 1] ?? -1;
  useLayoutEffect(() => {
    if (!reveal || reveal.slot < first || reveal.slot > last) return;
    const el = ref.current;
    const k = reveal.slot - first;
    if (!el) return;
    if (attempts.current.seq !== reveal.seq) attempts.current = { seq: reveal.seq, count: 0 };
    if ((k < win.from || k >= win.to) && attempts.current.count++ < 2) {
      const width = el.clientWidth || scroll.width;
      const start = starts[k] ?? 0;
      const left = reveal.focus ? scrollToReveal(starts, k, el.scrollLeft, width) : Math.max(0, start + CARD_WIDTH / 2 - width / 2);
      el.scrollLeft = left;
      setScroll({ left: el.scrollLeft || left, width });
      return;
    }
    const card = document.getElementById(`scene-card-${reveal.slot}`);
    if (reveal.focus) {
      card?.focus();
    } else if (card) {
      card.scrollIntoView?.({ block: 'center', inline: 'center', behavior: 'smooth' });
      card.classList.remove('is-flash');
      void card.offsetWidth;
      card.classList.add('is-flash');
    }
    onRevealed(reveal.seq);
  }, [reveal, onRevealed, first, last, win.from, win.to, starts, scroll.width]);

  const cells: ReactNode[] = [];
  for (let k = win.from; k < win.to; k++) {
    const view = row.slots[k];
    if (!view) {
      cells.push(<div key={`p${k}`} className="bd-slot bd-slot--empty bd-slot--phantom" aria-hidden="true" />);
      continue;
    }
    cells.push(
      <SlotDrag key={view.slot} slot={view.slot} caption={`${view.label} ${view.title ?? (view.card === null ? 'Empty cell' : 'Scene')}`} endGap={view.slot === last}>
        <SlotCard
          view={view}
          density={density}
          orphan={orphan}
          first={first}
          last={last}
          canMoveToBoard={canMoveToBoard}
          descriptors={descriptors}
          actions={actions}
          tabStop={view.slot === tabStop}
          position={k + 1}
          trackSize={row.slots.length}
        />
      </SlotDrag>,
    );
    if (view.expanded && view.stackCards) {
      const entryDensity = orphan ? 'compact' : density;
      cells.push(
        <div key={`s${view.slot}`} className="bd-stack" role="listitem" style={{ width: stackWidth(view.stackCards.length) }} aria-label={`Stack of ${view.label}`}>
          {(view.entries ?? []).map((entry, j) => (
            <EntryDrag key={j} slot={view.slot} j={j} caption={`${view.label}.${j + 2} ${entry.title ?? 'untitled'}`}>
              <StackEntry slot={view.slot} j={j} count={view.entries?.length ?? 0} label={view.label} entry={entry} slotAct={view.act} slotChapter={view.chapter} density={entryDensity} descriptors={descriptors} actions={actions} />
            </EntryDrag>
          ))}
        </div>,
      );
    }
  }
  // The Tab stop's card scrolled out of the drawn part: the row stands in for
  // it, and taking the focus brings the card back and hands the focus to it.
  const stopHidden = tabStop !== null && tabStop >= first && tabStop <= last && (tabStop - first < win.from || tabStop - first >= win.to);
  const title = row.group.title ?? 'Unplaced scenes';
  return (
    <div
      ref={ref}
      className={`bd-row${className ? ` ${className}` : ''}`}
      role="list"
      aria-label={`${title} cards`}
      tabIndex={stopHidden ? 0 : undefined}
      onFocus={(e) => stopHidden && e.target === e.currentTarget && tabStop !== null && actions.focus(tabStop)}
      onScroll={onScroll}
      data-drawn={`${win.from}-${win.to}`}
    >
      {win.lead > 0 && <div className="bd-spacer" style={{ width: win.lead }} aria-hidden="true" />}
      {cells}
      {win.trail > 0 && <div className="bd-spacer" style={{ width: win.trail }} aria-hidden="true" />}
      {children}
    </div>
  );
});

export interface TrackSectionProps extends Omit<SlotsRowProps, 'children' | 'orphan'> {
  collapsed: boolean;
  active: boolean;
  commands: TrackCommands;
}

/** A track: header (labelled tracks only), then its row or the word "collapsed". */
export const TrackSection = memo(function TrackSection({ row, collapsed, active, commands, ...rowProps }: TrackSectionProps) {
  const { group, key } = row;
  const title = group.title;
  return (
    <section className={`bd-track${active ? ' is-active' : ''}`} data-track={title ?? ''} aria-label={title ?? 'Unplaced scenes'}>
      {title !== null && (
        <TrackHeader
          title={title}
          count={row.occupied}
          collapsed={collapsed}
          onActivate={() => commands.activate(key)}
          onToggle={() => commands.toggle(key)}
          onRename={(name) => commands.rename(group.labelSlot, name)}
          onRemove={() => commands.remove(group.labelSlot, title)}
        />
      )}
      {collapsed ? (
        <p className="bd-collapsed">collapsed</p>
      ) : (
        <SlotsRow row={row} orphan={false} {...rowProps}>
          <div className="bd-end" role="listitem" aria-label="Add to track">
            <button type="button" className="bd-add" title="Add blank scene card — ready to fill in" onClick={() => commands.addAtEnd(group.labelSlot, BLANK_CARD)}>
              <strong>Add Blank Scene Card</strong>
              <span>Ready to fill in</span>
            </button>
            <button type="button" className="bd-add bd-add--empty" title="Add empty cell — drag any card type in" onClick={() => commands.addAtEnd(group.labelSlot, null)}>
              <strong>Add Empty Cell</strong>
              <span>Drag any card type in</span>
            </button>
          </div>
        </SlotsRow>
      )}
    </section>
  );
});

function TrackHeader(props: { title: string; count: number; collapsed: boolean; onActivate(): void; onToggle(): void; onRename(name: string): string | null; onRemove(): void }) {
  return (
    <div className="bd-track-head" title="Click to make this the active track" onClick={props.onActivate}>
      <button type="button" className="bd-toggle" aria-expanded={!props.collapsed} title={props.collapsed ? 'Expand track' : 'Collapse track'} aria-label={`${props.collapsed ? 'Expand' : 'Collapse'} track ${props.title}`} onClick={(e) => (e.stopPropagation(), props.onToggle())}>
        {props.collapsed ? <ChevronRightIcon /> : <ChevronDownIcon />}
      </button>
      <TrackTitle title={props.title} onRename={props.onRename} onActivate={props.onActivate} />
      <span className="bd-count">{sceneCount(props.count)}</span>
      <button type="button" className="bd-remove-track" title="Remove track" aria-label={`Remove track ${props.title}`} onClick={(e) => (e.stopPropagation(), props.onRemove())}>
        <CloseIcon />
      </button>
    </div>
  );
}
