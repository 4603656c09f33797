// One slot of the board. The scene card proper will replace CardBody; the tile
// around it (number, actions, keyboard, hover) stays the board's.
import { memo, type KeyboardEvent, type MouseEvent } from 'react';
import { useStore } from '../../frame/store';
import { cardParts } from './cardParts';
import { BookIcon, CheckIcon, ChevronLeftIcon, ChevronRightIcon, CircleIcon, CloseIcon, DashedCircleIcon, DotIcon, DuplicateIcon, PencilIcon, SwapIcon } from '../../frame/icons';
import { pressMatches, shownKeys } from '../../frame/keys';
import { descriptorCache } from '../model/cards';
import { CARD_KEYS } from './cardKeys';
import type { CardId, Status } from '../model/types';
import type { SlotView } from './rowData';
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
  /** Moves keyboard focus to the card of slot `i`, scrolling it into view first. */
  focus(i: number): void;
  /** Opens the "Move card to board" dialog for slot `i`. */
  moveToBoard(i: number): void;
  /** Opens the manuscript editor on slot `i` (stack −1) or one of its stack entries. */
  open(i: number, stack: number): void;
}

export interface SlotCardProps {
  view: SlotView;
  density: Density;
  orphan: boolean;
  /** First and last slot of the card's track, for arrow-key moves of the focus. */
  first: number;
  last: number;
  /** Offered when the project has other boards. */
  canMoveToBoard: boolean;
  /** Bumped when card descriptors arrive, so names replace the placeholders. */
  descriptors: number;
  actions: SlotActions;
}

interface CardBodyProps {
  card: CardId;
  title: string | null;
  status: Status | null;
  density: Density;
  inStack?: boolean;
  descriptors: number;
}

/**
 * What a card shows. It takes no slot index, so when an insert renumbers the
 * cards after it, a card whose scene stayed the same is not drawn again.
 */
const CardBody = memo(function CardBody({ card, title, status, density, inStack }: CardBodyProps) {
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
      {inStack ? (
        <span className={`bd-status bd-status--${status ?? 'none'}`}>{small && status !== null ? chip.short : <StatusMark status={status} text={small ? '' : chip.full} />}</span>
      ) : (
        <button type="button" className={`bd-status bd-status--${status ?? 'none'}`} title="Click to cycle status" aria-label={`Status: ${chip.label}`} data-action="status">
          {small && status !== null ? chip.short : <StatusMark status={status} text={small ? '' : chip.full} />}
        </button>
      )}
    </div>
  );
});

const STATUS_MARKS = { none: CircleIcon, draft: DashedCircleIcon, progress: DotIcon, done: CheckIcon, revising: PencilIcon } as const;

/** A status's drawn mark, then its words. */
function StatusMark({ status, text }: { status: Status | null; text: string }) {
  const Mark = STATUS_MARKS[status ?? 'none'];
  return (
    <>
      <Mark />
      {text && ` ${text}`}
    </>
  );
}

function onCardKey(e: KeyboardEvent, p: SlotCardProps): void {
  const { view, actions } = p;
  const slot = view.slot;
  if (e.altKey && (e.key === 'ArrowLeft' || e.key === 'ArrowRight')) {
    e.preventDefault();
    const delta = e.key === 'ArrowLeft' ? -1 : 1;
    const target = slot + delta;
    actions.move(slot, delta);
    // The focus goes with the card, even to a place not drawn yet.
    if (target >= 0) actions.focus(target);
  } else if (!e.altKey && !e.ctrlKey && !e.metaKey && (e.key === 'ArrowLeft' || e.key === 'ArrowRight')) {
    e.preventDefault();
    const target = slot + (e.key === 'ArrowLeft' ? -1 : 1);
    if (target >= p.first && target <= p.last) actions.focus(target);
  } else if (e.key === 'Home' || e.key === 'End') {
    e.preventDefault();
    actions.focus(e.key === 'Home' ? p.first : p.last);
  } else if (e.key === 'Delete' || e.key === 'Backspace') {
    e.preventDefault();
    if (view.card === null) actions.deleteEmpty(slot);
    else actions.remove(slot);
  } else if (pressMatches(e, CARD_KEYS.duplicate) && view.card !== null) {
    e.preventDefault();
    actions.duplicate(slot);
  } else if (e.key === 'Enter' && view.card !== null && opensInEditor(view.card)) {
    e.preventDefault();
    actions.select(slot);
    actions.open(slot, -1);
  } else if (e.key === 'Enter' || e.key === ' ') {
    e.preventDefault();
    actions.select(slot);
  }
}

/** The tile's buttons report what they do in `data-action`; one handler serves them all. */
function onTileClick(e: MouseEvent, p: SlotCardProps): void {
  const { actions } = p;
  const slot = p.view.slot;
  const button = (e.target as Element).closest<HTMLElement>('[data-action]');
  switch (button?.dataset['action']) {
    case undefined:
      actions.select(slot);
      return;
    case 'status':
      actions.cycleStatus(slot);
      break;
    case 'left':
      actions.move(slot, -1);
      break;
    case 'right':
      actions.move(slot, 1);
      break;
    case 'duplicate':
      actions.duplicate(slot);
      break;
    case 'stack':
      actions.toggleStack(slot);
      break;
    case 'board':
      actions.moveToBoard(slot);
      break;
    case 'remove':
      actions.remove(slot);
      break;
    case 'delete-empty':
      actions.deleteEmpty(slot);
      break;
    case 'open':
      actions.open(slot, -1);
      break;
  }
  e.stopPropagation();
}

export const SlotCard = memo(function SlotCard(p: SlotCardProps) {
  const { view, density, orphan, actions, canMoveToBoard } = p;
  const { slot, label, card, stackSize, expanded } = view;
  const empty = card === null;
  const cls = ['bd-slot', `bd-slot--${orphan ? 'compact' : density}`, empty ? 'bd-slot--empty' : '', view.selected ? 'is-selected' : ''].join(' ');
  return (
    <div
      id={`scene-card-${slot}`}
      className={cls}
      role="group"
      tabIndex={0}
      data-slot={slot}
      aria-label={`${label} ${empty ? 'Empty cell' : (view.title ?? 'Scene')}`}
      onMouseEnter={() => actions.hover(slot)}
      onMouseLeave={() => actions.hover(null)}
      onFocus={() => actions.hover(slot)}
      onClick={(e) => onTileClick(e, p)}
      onDoubleClick={(e) => {
        if (empty || !opensInEditor(card) || (e.target as Element).closest('button')) return;
        actions.open(slot, -1);
      }}
      onKeyDown={(e) => e.target === e.currentTarget && onCardKey(e, p)}
    >
      <span className="bd-num">{label}</span>
      {empty ? (
        <span className="bd-empty-hint">Empty cell</span>
      ) : (
        <>
          <CardBody card={card} title={view.title} status={view.status} density={orphan ? 'compact' : density} descriptors={p.descriptors} />
          <SceneParts slot={slot} />
        </>
      )}
      <div className="bd-slot-actions">
        <button type="button" title={`Move left (${shownKeys(CARD_KEYS.moveLeft)})`} aria-label="Move left" data-action="left"><ChevronLeftIcon /></button>
        <button type="button" title={`Move right (${shownKeys(CARD_KEYS.moveRight)})`} aria-label="Move right" data-action="right"><ChevronRightIcon /></button>
        {!empty && opensInEditor(card) && <button type="button" title="Expand notes" aria-label="Expand notes" data-action="open"><BookIcon /></button>}
        {!empty && <button type="button" title={`Duplicate stack (${shownKeys(CARD_KEYS.duplicate)})`} aria-label="Duplicate stack" data-action="duplicate"><DuplicateIcon /></button>}
        {stackSize > 0 && (
          <button type="button" title={expanded ? 'Collapse stack' : 'Expand stack'} aria-label={expanded ? 'Collapse stack' : 'Expand stack'} data-action="stack">
            {stackSize}
          </button>
        )}
        {!empty && canMoveToBoard && <button type="button" title="Move to board" aria-label="Move to board" data-action="board"><SwapIcon /></button>}
        {empty ? (
          <button type="button" className="bd-danger" title="Remove this beat" aria-label="Remove this beat" data-action="delete-empty"><CloseIcon /></button>
        ) : (
          <button type="button" className="bd-danger" title="Delete from track" aria-label="Delete from track" data-action="remove"><CloseIcon /></button>
        )}
      </div>
    </div>
  );
});

/** The parts other features draw in a scene card. */
function SceneParts({ slot }: { slot: number }) {
  const parts = useStore(cardParts);
  return (
    <>
      {parts.map(({ id, Scene }) => (Scene ? <Scene key={id} slot={slot} /> : null))}
    </>
  );
}

function StackParts({ slot, stack }: { slot: number; stack: number }) {
  const parts = useStore(cardParts);
  return (
    <>
      {parts.map(({ id, Stack }) => (Stack ? <Stack key={id} slot={slot} stack={stack} /> : null))}
    </>
  );
}

/** Cards whose text is written in the editor: not a Chapter Header (no text) nor a Note/List (a list). */
export function opensInEditor(card: CardId): boolean {
  return card !== -2 && card !== -9;
}

/** A stack entry drawn inline beside its slot card; a double click opens its text. */
export const StackEntry = memo(function StackEntry({ slot, stack, card, title, status, density, descriptors, onOpen }: { slot: number; stack: number; card: CardId; title: string | null; status: Status | null; density: Density; descriptors: number; onOpen?: () => void }) {
  return (
    <div className={`bd-slot bd-slot--stack bd-slot--${density}`} data-slot={slot} data-stack={stack} title={onOpen ? 'Double-click to open in the editor' : undefined} onDoubleClick={onOpen}>
      <CardBody card={card} title={title} status={status} density={density} inStack descriptors={descriptors} />
      <StackParts slot={slot} stack={stack} />
    </div>
  );
});
