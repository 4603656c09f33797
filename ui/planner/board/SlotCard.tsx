// One slot of the board. The scene card proper will replace CardBody; the tile
// around it (number, actions, keyboard, hover) stays the board's.
import { memo, type KeyboardEvent } from 'react';
import { descriptorCache } from '../model/cards';
import type { Board, Status } from '../model/types';
import type { Density } from './viewState';
import { KIND_BADGES, STATUS_CHIP } from './texts';

export interface SlotActions {
  select(i: number): void;
  hover(i: number | null): void;
  cycleStatus(i: number): void;
  duplicate(i: number): void;
  remove(i: number): void;
  deleteEmpty(i: number): void;
  move(i: number, delta: -1 | 1): void;
  toggleStack(i: number): void;
}

export interface SlotCardProps {
  slot: number;
  label: string;
  card: number | null;
  title: string | null;
  status: Status | null;
  stackSize: number;
  density: Density;
  orphan: boolean;
  selected: boolean;
  expanded: boolean;
  actions: SlotActions;
}

/** The values a card shows of slot `i` (what the card is redrawn for). */
export function slotProps(board: Board, i: number): Pick<SlotCardProps, 'card' | 'title' | 'status' | 'stackSize'> {
  return { card: board.slotIds[i] ?? null, title: board.titles[i] ?? null, status: board.statuses[i] ?? null, stackSize: board.slotStacks[i]?.length ?? 0 };
}

function CardBody({ card, title, status, density, slot, onStatus, inStack }: { card: number; title: string | null; status: Status | null; density: Density; slot: number; onStatus: () => void; inStack?: boolean }) {
  const descriptor = descriptorCache.get(card);
  const name = descriptor?.name ?? 'Card unavailable';
  const badge = card === -9 && inStack ? 'List Card' : KIND_BADGES[card];
  const chip = STATUS_CHIP[status ?? 'none'];
  const small = density !== 'full';
  return (
    <div className="bd-card-body">
      <div className="bd-card-head">
        {badge && <span className="bd-kind" style={descriptor?.lensColor ? { color: descriptor.lensColor } : undefined}>{badge}</span>}
        {!badge && card !== -1 && <span className="bd-kind">{descriptor?.categoryName || name}</span>}
      </div>
      <div className="bd-card-title" title={title ?? name}>
        {title || <span className="bd-card-untitled">{card === -1 ? 'Untitled scene' : name}</span>}
      </div>
      {density === 'full' && title && card !== -1 && <div className="bd-card-name">{name}</div>}
      <button
        type="button"
        className={`bd-status bd-status--${status ?? 'none'}`}
        title="Click to cycle status"
        aria-label={`Status: ${chip.full}`}
        data-slot={slot}
        onClick={(e) => {
          e.stopPropagation();
          onStatus();
        }}
      >
        {small ? chip.short : chip.full}
      </button>
    </div>
  );
}

function onCardKey(e: KeyboardEvent, p: SlotCardProps): void {
  const { slot, actions, card } = p;
  if (e.altKey && (e.key === 'ArrowLeft' || e.key === 'ArrowRight')) {
    e.preventDefault();
    actions.move(slot, e.key === 'ArrowLeft' ? -1 : 1);
  } else if (e.key === 'Delete' || e.key === 'Backspace') {
    e.preventDefault();
    if (card === null) actions.deleteEmpty(slot);
    else actions.remove(slot);
  } else if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'd' && card !== null) {
    e.preventDefault();
    actions.duplicate(slot);
  } else if (e.key === 'Enter' || e.key === ' ') {
    e.preventDefault();
    actions.select(slot);
  }
}

export const SlotCard = memo(function SlotCard(p: SlotCardProps) {
  const { slot, label, card, density, orphan, selected, actions, stackSize, expanded } = p;
  const empty = card === null;
  const cls = ['bd-slot', `bd-slot--${orphan ? 'compact' : density}`, empty ? 'bd-slot--empty' : '', selected ? 'is-selected' : ''].join(' ');
  return (
    <div
      id={`scene-card-${slot}`}
      className={cls}
      role="group"
      tabIndex={0}
      data-slot={slot}
      aria-label={`${label} ${empty ? 'Empty cell' : (p.title ?? 'Scene')}`}
      onMouseEnter={() => actions.hover(slot)}
      onMouseLeave={() => actions.hover(null)}
      onFocus={() => actions.hover(slot)}
      onClick={() => actions.select(slot)}
      onKeyDown={(e) => e.target === e.currentTarget && onCardKey(e, p)}
    >
      <span className="bd-num">{label}</span>
      {empty ? (
        <span className="bd-empty-hint">Empty cell</span>
      ) : (
        <CardBody card={card} title={p.title} status={p.status} density={orphan ? 'compact' : density} slot={slot} onStatus={() => actions.cycleStatus(slot)} />
      )}
      <div className="bd-slot-actions">
        <button type="button" title="Move left (Alt+←)" aria-label="Move left" onClick={(e) => (e.stopPropagation(), actions.move(slot, -1))}>‹</button>
        <button type="button" title="Move right (Alt+→)" aria-label="Move right" onClick={(e) => (e.stopPropagation(), actions.move(slot, 1))}>›</button>
        {!empty && (
          <button type="button" title="Duplicate stack" aria-label="Duplicate stack" onClick={(e) => (e.stopPropagation(), actions.duplicate(slot))}>⧉</button>
        )}
        {stackSize > 0 && (
          <button type="button" title={expanded ? 'Collapse stack' : 'Expand stack'} aria-label={expanded ? 'Collapse stack' : 'Expand stack'} onClick={(e) => (e.stopPropagation(), actions.toggleStack(slot))}>
            {stackSize}
          </button>
        )}
        {empty ? (
          <button type="button" className="bd-danger" title="Remove this beat" aria-label="Remove this beat" onClick={(e) => (e.stopPropagation(), actions.deleteEmpty(slot))}>✕</button>
        ) : (
          <button type="button" className="bd-danger" title="Delete from track" aria-label="Delete from track" onClick={(e) => (e.stopPropagation(), actions.remove(slot))}>✕</button>
        )}
      </div>
    </div>
  );
});

/** A stack entry drawn inline beside its slot card. */
export function StackEntry({ card, title, status, density }: { card: number; title: string | null; status: Status | null; density: Density }) {
  return (
    <div className={`bd-slot bd-slot--stack bd-slot--${density}`}>
      <CardBody card={card} title={title} status={status} density={density} slot={-1} onStatus={() => undefined} inStack />
    </div>
  );
}
