// One slot of the board: the tile (number, header controls, keyboard, hover)
// around the scene card's face, or the empty cell; and the inline stack cards.
import { memo, useMemo, useRef, type KeyboardEvent, type MouseEvent } from 'react';
import { useStore } from '../../frame/store';
import { cardParts } from './cardParts';
import { ChevronLeftIcon, ChevronRightIcon, CloseIcon, DuplicateIcon, SwapIcon } from '../../frame/icons';
import { shownKeys } from '../../frame/keys';
import { cardKeyCommand } from './boardKeys';
import { backToCard, focusAfterDraw, useBoardNav, useOneTabStop, type BoardNav } from './boardNav';
import { CARD_KEYS } from './cardKeys';
import { useDragging } from './dnd';
import { faceOf, partsShown } from './cardFaces';
import { useCardServices } from './cardServices';
import { CardFace, cardLook, ColourDot, StackIndicators, STATUS_LABEL, type FaceValues } from './SceneCard';
import { STATUS_CHIP } from './texts';

/** The hidden line every card points to: how to act on it from the keyboard. */
export const CARD_HINT_ID = 'bd-card-keys-hint';
import type { EntryView, SlotView } from './rowData';
import type { CardId } from '../model/types';
import type { Density } from './viewState';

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
  /** Moves the card of slot `i` to the end of the track above (-1) or below (1), the focus going with it. */
  moveToTrack(i: number, direction: -1 | 1): void;
  /** Opens the "Move card to board" dialog for slot `i`. */
  moveToBoard(i: number): void;
  openStackPanel(i: number): void;
  /** An empty cell's title, written at once. */
  setEmptyTitle(i: number, title: string | null): void;
  /** "↖" / "↗" under an inline stack card: a blank card into the stack before or after entry `j`. */
  insertEntry(i: number, j: number): void;
  /** Stack entry `j` of slot `i`: removed, copied just after itself, or moved to place `to` among the entries. */
  removeEntry(i: number, j: number): void;
  duplicateEntry(i: number, j: number): void;
  moveEntry(i: number, j: number, to: number): void;
  /** "+ Add back" under a research scene: back to writing. */
  addBack(i: number): void;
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
  /** The template start slot. */
  start?: boolean;
  /** Whether this card holds the board's one Tab stop. */
  tabStop: boolean;
  /** The card's place in its track and the track's number of cards, for a reader that sees only the drawn ones. */
  position: number;
  trackSize: number;
}

function onCardKey(e: KeyboardEvent<HTMLElement>, p: SlotCardProps, nav: BoardNav): void {
  const { view, actions } = p;
  const slot = view.slot;
  const command = cardKeyCommand(e, { slot, hasCard: view.card !== null, tracks: nav.tracks() });
  if (!command) return;
  e.preventDefault();
  switch (command.kind) {
    case 'focus':
      // An open stack stands between the card and the next: Right goes into it first.
      if (e.key === 'ArrowRight' && view.expanded && view.stackSize > 0) document.getElementById(stackCardId(slot, 0))?.focus();
      else actions.focus(command.slot);
      break;
    case 'move': {
      const target = slot + command.delta;
      actions.move(slot, command.delta);
      // The focus goes with the card, even to a place not drawn yet.
      if (target >= 0) actions.focus(target);
      break;
    }
    case 'moveToTrack':
      actions.moveToTrack(slot, command.direction);
      break;
    case 'remove':
      if (view.card === null) actions.deleteEmpty(slot);
      else actions.remove(slot);
      actions.focus(slot);
      break;
    case 'duplicate':
      actions.duplicate(slot);
      break;
    case 'open':
      actions.select(slot);
      if (view.card !== null && opensInEditor(view.card)) actions.open(slot, -1);
      break;
    case 'select':
      actions.select(slot);
      break;
    case 'actions':
      nav.showActions(slot, e.currentTarget);
      break;
    case 'edit':
      // Into the card's first field, for writing without the mouse.
      e.currentTarget.querySelector<HTMLElement>('input, textarea')?.focus();
      break;
  }
}

/** Escape in one of the card's fields goes back to the card. */
function onFieldKey(e: KeyboardEvent<HTMLElement>): void {
  if (e.key !== 'Escape' || e.target === e.currentTarget) return;
  e.stopPropagation();
  (e.target as HTMLElement).blur?.();
  e.currentTarget.focus();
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
    case 'right': {
      // The focus follows the card to its new place, on the same button, so a
      // second press moves the same card again.
      const delta = button?.dataset['action'] === 'left' ? -1 : 1;
      actions.move(slot, delta);
      const action = button?.dataset['action'] ?? 'left';
      focusAfterDraw(() => document.getElementById(`scene-card-${slot + delta}`)?.querySelector<HTMLElement>(`[data-action="${action}"]`));
      break;
    }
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
    case 'add-back':
      actions.addBack(slot);
      break;
    case 'view-stack':
      actions.openStackPanel(slot);
      break;
    case 'field':
      actions.select(slot);
      return;
  }
  e.stopPropagation();
}

const FIELD_TAGS = new Set(['INPUT', 'TEXTAREA', 'SELECT']);

/** The values the face shows for the slot's own card. */
function slotFace(view: SlotView): FaceValues | null {
  if (view.card === null) return null;
  const own = view.chars ?? [];
  const stackChars = [...new Set((view.stackChars ?? []).flatMap((c) => c ?? []))].filter((c) => !own.includes(c));
  const stackLocations = [...new Set((view.stackLocations ?? []).filter((l): l is string => !!l))];
  return {
    slot: view.slot,
    position: 0,
    card: view.card,
    title: view.title,
    text: view.text,
    synopsis: view.synopsis,
    colour: view.colour,
    chars: view.chars,
    stackChars,
    pov: view.pov,
    location: view.location,
    stackLocations: stackLocations.length > 0 && view.location !== null ? stackLocations : stackLocations.filter((l) => l !== view.location),
    act: view.act,
    inheritedAct: null,
    chapter: view.chapter,
    inheritedChapter: null,
    wordTarget: view.wordTarget,
    mode: view.mode,
    swt: view.swt,
    photo: view.photo,
    stackSize: view.stackSize,
    arcs: view.arcs,
  };
}

/** The card's header: label, colour, status, copy, move to board, delete. */
function CardHeader({ v, label, status, density, orphan, canMoveToBoard, entry }: { v: FaceValues; label: string; status: SlotView['status']; density: Density; orphan: boolean; canMoveToBoard: boolean; entry?: boolean }) {
  const parts = partsShown(faceOf(v.card), density, orphan);
  return (
    <div className="sc-head">
      <span className="bd-num">{label}</span>
      <ColourDot v={v} />
      {parts.has('statusChip') && (
        <button type="button" className={`sc-status bd-status--${status ?? 'none'}`} title="Click to cycle status" aria-label={`Status: ${STATUS_CHIP[status ?? 'none'].label}`} data-action={entry ? 'entry-status' : 'status'}>
          {STATUS_LABEL[status ?? 'none']}
        </button>
      )}
      <span className="sc-head-gap" />
      {!entry && (
        <span className="sc-hover">
          <button type="button" title={`Move left (${shownKeys(CARD_KEYS.moveLeft)})`} aria-label="Move left" data-action="left"><ChevronLeftIcon /></button>
          <button type="button" title={`Move right (${shownKeys(CARD_KEYS.moveRight)})`} aria-label="Move right" data-action="right"><ChevronRightIcon /></button>
          {parts.has('duplicate') && <button type="button" title={`Duplicate stack (${shownKeys(CARD_KEYS.duplicate)})`} aria-label="Duplicate stack" data-action="duplicate"><DuplicateIcon /></button>}
          {parts.has('moveToBoard') && canMoveToBoard && <button type="button" title="Move to board (Shift+F10, then Move to Board…)" aria-label="Move to board" data-action="board"><SwapIcon /></button>}
          <button type="button" className="bd-danger" title="Delete from track (Delete)" aria-label="Delete from track" data-action="remove"><CloseIcon /></button>
        </span>
      )}
    </div>
  );
}

function EmptyCell({ view, actions, start }: { view: SlotView; actions: SlotActions; start?: boolean }) {
  const labels = { none: '○', draft: '◌ Draft', progress: '● In Progress', done: '✓ Done', revising: '✎ Revising' } as const;
  return (
    <>
      <div className="sc-head">
        <span className="bd-num">{view.label}</span>
        <button type="button" className={`sc-status bd-status--${view.status ?? 'none'}`} title="Click to cycle status" aria-label={`Status: ${STATUS_CHIP[view.status ?? 'none'].label}`} data-action="status">
          {labels[view.status ?? 'none']}
        </button>
        {start && <span className="sc-start">▸ start</span>}
        <span className="sc-head-gap" />
        <button type="button" className="bd-danger sc-hover" title="Remove this beat" aria-label="Remove this beat" data-action="delete-empty"><CloseIcon /></button>
      </div>
      <input
        className="sc-title"
        aria-label="Title"
        defaultValue={view.title ?? ''}
        key={view.title ?? ''}
        placeholder={view.stackSize > 0 ? 'stack title…' : 'beat title…'}
        data-action="field"
        onBlur={(e) => {
          const t = e.target.value.replace(/[\r\n]+/g, '');
          if (t !== (view.title ?? '')) actions.setEmptyTitle(view.slot, t === '' ? null : t);
        }}
        onKeyDown={(e) => e.key === 'Enter' && backToCard(e.currentTarget)}
      />
      {view.beatDesc && <p className="sc-beat-desc">{view.beatDesc}</p>}
      {!view.title && !view.beatDesc && <span className="bd-empty-hint">Empty cell</span>}
    </>
  );
}

export const SlotCard = memo(function SlotCard(p: SlotCardProps) {
  const { view, density, orphan, actions, canMoveToBoard } = p;
  const { slot, label, card, stackSize, expanded } = view;
  const nav = useBoardNav();
  const ref = useRef<HTMLDivElement>(null);
  useOneTabStop(ref);
  const empty = card === null;
  const shownDensity: Density = orphan ? 'compact' : density;
  const face = useMemo(() => slotFace(view), [view]);
  const look = face ? cardLook(face.card, face.colour) : null;
  const research = view.mode === 'research' && !empty;
  const dragging = useDragging();
  const ghosts = !empty && stackSize > 0 && shownDensity !== 'compact' ? Math.min(2, stackSize) : 0;
  const cls = [
    'bd-slot',
    `bd-slot--${shownDensity}`,
    empty ? 'bd-slot--empty' : `sc-card ${look?.className ?? ''}`,
    view.selected ? 'is-selected' : '',
    research ? 'is-research' : '',
    expanded ? 'is-expanded' : '',
    ghosts ? `sc-ghosts-${ghosts}` : '',
  ].join(' ');
  return (
    <div
      id={`scene-card-${slot}`}
      className={cls}
      style={look?.style}
      ref={ref}
      role="listitem"
      tabIndex={p.tabStop ? 0 : -1}
      data-slot={slot}
      data-drag-key=""
      data-density={shownDensity}
      aria-label={`${label} ${empty ? 'Empty cell' : (view.title ?? 'Scene')}`}
      aria-posinset={p.position}
      aria-setsize={p.trackSize}
      aria-current={view.selected ? 'true' : undefined}
      aria-describedby={CARD_HINT_ID}
      onMouseEnter={() => actions.hover(slot)}
      onMouseLeave={() => actions.hover(null)}
      onFocus={(e) => {
        actions.hover(slot);
        if (e.target === e.currentTarget) nav.focused(slot);
      }}
      onClick={(e) => !FIELD_TAGS.has((e.target as Element).tagName) && onTileClick(e, p)}
      onDoubleClick={(e) => {
        if (empty || !opensInEditor(card) || (e.target as Element).closest('button, input, textarea, select')) return;
        actions.open(slot, -1);
      }}
      onKeyDown={(e) => (e.target === e.currentTarget ? !dragging.current && onCardKey(e, p, nav) : onFieldKey(e))}
    >
      {empty || !face ? (
        <EmptyCell view={view} actions={actions} start={p.start} />
      ) : (
        <CardFace
          v={face}
          density={shownDensity}
          orphan={orphan}
          header={<CardHeader v={face} label={label} status={view.status} density={shownDensity} orphan={orphan} canMoveToBoard={canMoveToBoard} />}
          stackControls={<StackIndicators stackSize={stackSize} expanded={expanded} orphan={orphan} onView={() => actions.openStackPanel(slot)} onToggle={() => actions.toggleStack(slot)} />}
        />
      )}
      {!empty && <SceneParts slot={slot} />}
      {research && (
        <div className="sc-research">
          Not in Manuscript
          <button type="button" data-action="add-back">+ Add back</button>
        </div>
      )}
    </div>
  );
});

/** A stack entry drawn inline beside its slot card, with the controls of a scene card for its own values. */
export const stackCardId = (slot: number, j: number): string => `stack-card-${slot}-${j}`;

/**
 * The keys of a stack card: Left and Right walk the stack (Left from the first
 * back to the slot's card, Right from the last on to the next slot), Escape
 * goes back to the slot's card, and the card keys act on the entry itself.
 */
function onEntryKey(e: KeyboardEvent<HTMLElement>, slot: number, j: number, count: number, actions: SlotActions, nav: BoardNav, opens: boolean): void {
  if (e.target !== e.currentTarget) return onFieldKey(e);
  const focus = (k: number): void => {
    const el = k < 0 ? document.getElementById(`scene-card-${slot}`) : document.getElementById(stackCardId(slot, k));
    el?.focus();
  };
  const command = cardKeyCommand(e, { slot, hasCard: true, tracks: nav.tracks() });
  if (e.key === 'Escape') focus(-1);
  else if (command?.kind === 'focus' && e.key === 'ArrowLeft') focus(j - 1);
  else if (command?.kind === 'focus' && e.key === 'ArrowRight' && j + 1 < count) focus(j + 1);
  else if (command?.kind === 'focus') actions.focus(command.slot);
  else if (command?.kind === 'move') {
    const to = j + command.delta;
    if (to < 0 || to >= count) return;
    actions.moveEntry(slot, j, to);
    focusAfterDraw(() => document.getElementById(stackCardId(slot, to)));
  } else if (command?.kind === 'duplicate') actions.duplicateEntry(slot, j);
  else if (command?.kind === 'remove') {
    actions.removeEntry(slot, j);
    focusAfterDraw(() => document.getElementById(stackCardId(slot, Math.min(j, count - 2))) ?? document.getElementById(`scene-card-${slot}`));
  } else if (command?.kind === 'open' && opens) actions.open(slot, j);
  else if (command?.kind === 'edit') e.currentTarget.querySelector<HTMLElement>('input, textarea')?.focus();
  else return;
  e.preventDefault();
}

export const StackEntry = memo(function StackEntry({ slot, j, count, label, entry, slotAct, slotChapter, density, actions }: { slot: number; j: number; count: number; label: string; entry: EntryView; slotAct: string | null; slotChapter: string | null; density: Density; descriptors: number; actions: SlotActions }) {
  const services = useCardServices();
  const nav = useBoardNav();
  const ref = useRef<HTMLDivElement>(null);
  useOneTabStop(ref);
  const v: FaceValues = {
    slot,
    position: j + 1,
    card: entry.card,
    title: entry.title,
    text: entry.text,
    synopsis: null,
    colour: entry.colour,
    chars: entry.chars,
    stackChars: [],
    pov: entry.pov,
    location: entry.location,
    stackLocations: [],
    act: entry.act,
    inheritedAct: slotAct,
    chapter: entry.excluded ? null : entry.chapter,
    inheritedChapter: entry.excluded ? null : slotChapter,
    wordTarget: entry.wordTarget,
    mode: entry.mode === 'research' || entry.excluded ? 'research' : 'writing',
    swt: null,
    photo: null,
    stackSize: 0,
    arcs: { questions: 0, plants: 0, knowledge: 0, notes: 0 },
  };
  const look = cardLook(entry.card, entry.colour);
  const chapter = entry.excluded ? null : (entry.chapter ?? slotChapter);
  return (
    <div className="sc-entry-wrap">
      <div
        className={`bd-slot bd-slot--stack bd-slot--${density} sc-card ${look.className}${v.mode === 'research' ? ' is-research' : ''}`}
        style={look.style}
        data-slot={slot}
        data-stack={j}
        data-drag-key=""
        title={opensInEditor(entry.card) ? 'Double-click to open in the editor' : undefined}
        onDoubleClick={(e) => {
          if (!opensInEditor(entry.card) || (e.target as Element).closest('button, input, textarea, select')) return;
          actions.open(slot, j);
        }}
        ref={ref}
        id={stackCardId(slot, j)}
        tabIndex={-1}
        role="group"
        aria-label={`${label}, card ${j + 2}: ${entry.title ?? 'untitled'}`}
        aria-describedby={CARD_HINT_ID}
        onKeyDown={(e) => onEntryKey(e, slot, j, count, actions, nav, opensInEditor(entry.card))}
        onClick={(e) => {
          const action = (e.target as Element).closest<HTMLElement>('[data-action]')?.dataset['action'];
          if (action === 'entry-status') services.setField(slot, j + 1, 'status', nextEntryStatus(entry.status));
        }}
      >
        {chapter && <div className="sc-chapter-strip" title={`Chapter: ${chapter}`}>{chapter}</div>}
        <CardFace v={v} density={density} orphan={false} header={<CardHeader v={v} label={`${label}.${j + 2}`} status={entry.status} density={density} orphan={false} canMoveToBoard={false} entry />} />
        <StackParts slot={slot} stack={j} />
        {v.mode === 'research' ? (
          <div className="sc-research">
            Not in Manuscript
            <button type="button" onClick={() => services.setExcluded(slot, j, false, true)}>+ Add back</button>
          </div>
        ) : (
          <button type="button" className="sc-link sc-exclude" onClick={() => services.setExcluded(slot, j, true, true)}>− Exclude from Chapter View</button>
        )}
      </div>
      <div className="sc-addbar" role="group" aria-label="Add new beat">
        <button type="button" title="Insert beat before" aria-label="Insert beat before" onClick={() => actions.insertEntry(slot, j)}>↖</button>
        <span>Add new beat</span>
        <button type="button" title="Insert beat after" aria-label="Insert beat after" onClick={() => actions.insertEntry(slot, j + 1)}>↗</button>
      </div>
    </div>
  );
});

/** The parts other features draw in a scene card (the story questions of the scene). */
function SceneParts({ slot }: { slot: number }) {
  const parts = useStore(cardParts);
  return <>{parts.map(({ id, Scene }) => (Scene ? <Scene key={id} slot={slot} /> : null))}</>;
}

function StackParts({ slot, stack }: { slot: number; stack: number }) {
  const parts = useStore(cardParts);
  return <>{parts.map(({ id, Stack }) => (Stack ? <Stack key={id} slot={slot} stack={stack} /> : null))}</>;
}

/** Cards whose text is written in the editor: not a Chapter Header (no text) nor a Note/List (a list). */
export function opensInEditor(card: CardId): boolean {
  return card !== -2 && card !== -9;
}

const STATUS_ORDER = [null, 'draft', 'progress', 'done', 'revising'] as const;
function nextEntryStatus(s: EntryView['status']): EntryView['status'] {
  return STATUS_ORDER[(STATUS_ORDER.indexOf(s) + 1) % STATUS_ORDER.length] ?? null;
}
