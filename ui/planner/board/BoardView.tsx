// The board: the orphan lane above, then the tracks in display order, each a
// row of slots ending with its two add tiles. Each part reads only the state it
// draws, and rows and cards are memoised on values that keep their identity
// while unchanged, so an edit redraws the few cards it touched.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { announce } from '../../frame/announcer';
import { ChevronDownIcon, ChevronRightIcon } from '../../frame/icons';
import { shallowEqual, useStoreSelector } from '../../frame/store';
import { activeBoard } from '../model/project';
import type { Board, CardId, StoryMarker } from '../model/types';
import { markerPlaces, MarkersContext, type MarkerActions, type MarkerPlaces } from './markers';
import { TileDrag } from './dnd';
import type { DragSource } from './drops';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { selectSlot } from '../store/plannerStore';
import * as cmd from './commands';
import type { BoardServices } from './install';
import { arcCountsOf, buildRows, emptyRowCache, type RowData } from './rowData';
import { cardServices, CardServicesContext } from './cardServices';
import { StackPanel } from './StackPanel';
import { GoToSlot } from './GoToSlot';
import { CARD_HINT_ID, opensInEditor, type SlotActions } from './SlotCard';
import { announcement, type BoardChange } from './announcements';
import { displayGroups } from './boardKeys';
import { BoardNavContext, type BoardNav } from './boardNav';
import { CardActionsMenu, cardActionList } from './CardActionsMenu';
import { CARD_KEYS } from './cardKeys';
import { shownKeys } from '../../frame/keys';
import { BOARD_TEXT, sceneCount, STARTER_BEATS } from './texts';
import { trackKeys } from './trackKeys';
import { groupsOfLabels, layoutTracks, slotNumbers, slotsShown, trackGroups } from './tracks';
import { trackEnd } from './operations';
import { SlotsRow, TrackSection, type TrackCommands } from './TrackRow';
import { boardView, type RevealRequest } from './viewState';

const NO_ORDER: readonly string[] = [];

/** The board's element, where the toolbar's skip link lands. */
export const BOARD_ID = 'vl-board';

/** The skip link's landing: the card holding the board's Tab stop, which brings itself into view. */
export function focusBoard(): boolean {
  const stop = document.getElementById(BOARD_ID)?.querySelector<HTMLElement>('.bd-row [tabindex="0"], .bd-row[tabindex="0"]');
  stop?.focus();
  return !!stop;
}

/** After a project opens: the keyboard goes to the board as soon as it is drawn (a large project takes a moment). */
export function focusBoardWhenShown(frames = 300): void {
  // From the next frame on: the dialog closing in this one hands the focus back first.
  requestAnimationFrame(() => frames > 0 && !focusBoard() && focusBoardWhenShown(frames - 1));
}

const boardOf = (s: PlannerState): Board | null => (s.project ? activeBoard(s.project) : null);

function useActions(store: PlannerStore, change: BoardServices['change'], openScene: BoardServices['openScene']): SlotActions {
  return useMemo<SlotActions>(() => {
    /** A change the live region reports, in words taken from the board before and after it. */
    const told = (update: (s: PlannerState) => PlannerState, what: BoardChange): void => {
      const before = boardOf(store.getState());
      change(update);
      announce(announcement(what, before, boardOf(store.getState())));
    };
    return {
      select: (i) => store.update((s) => cmd.activateTrackOf(selectSlot(s, i), i)),
      hover: (i) => store.update((s) => cmd.setHovered(s, i)),
      cycleStatus: (i) => store.update((s) => cmd.cycleStatus(s, i)),
      duplicate: (i) => told((s) => cmd.duplicate(s, i), { kind: 'duplicate', slot: i }),
      remove: (i) => told((s) => cmd.removeCardCommand(s, i), { kind: 'remove', slot: i }),
      deleteEmpty: (i) => told((s) => cmd.deleteEmptyCellCommand(s, i), { kind: 'remove', slot: i }),
      move: (i, d) => told((s) => cmd.moveSlotBy(s, i, d), { kind: 'move', from: i, to: i + d }),
      moveToTrack: (i, direction) => {
        const before = boardOf(store.getState());
        const landed: { slot: number | null } = { slot: null };
        change((s) => {
          const moved = cmd.moveToTrack(s, i, direction);
          landed.slot = moved.slot;
          return moved.state;
        });
        const to = landed.slot;
        if (to === null) return;
        announce(announcement({ kind: 'move', from: i, to }, before, boardOf(store.getState())));
        // The focus goes with the card into its new track.
        store.update((s) => cmd.revealSlot(s, to, true));
      },
      toggleStack: (i) => change((s) => cmd.toggleExpanded(s, i)),
      focus: (i) => store.update((s) => cmd.revealSlot(s, i, true)),
      moveToBoard: (i) => change((s) => cmd.openMoveToBoard(s, i)),
      openStackPanel: (i) => change((s) => cmd.openStackPanel(s, i)),
      setEmptyTitle: (i, title) => change((s) => cmd.setEntryField(s, i, 0, 'title', title)),
      insertEntry: (i, j) => change((s) => cmd.insertEntryCommand(s, i, j)),
      removeEntry: (i, j) => {
        change((s) => cmd.removeEntryCommand(s, i, j));
        announce(`Deleted stack card ${j + 2}`);
      },
      duplicateEntry: (i, j) => {
        change((s) => cmd.duplicateEntryCommand(s, i, j + 1));
        announce(`Duplicated stack card ${j + 2}; the copy is card ${j + 3}`);
      },
      moveEntry: (i, j, to) => {
        change((s) => cmd.moveInSlot(s, i, j + 1, to + 1));
        announce(`Moved stack card ${j + 2} to place ${to + 2}`);
      },
      addBack: (i) => change((s) => cmd.setEntryField(s, i, 0, 'mode', 'writing')),
      open: (i, stack) => openScene(i, stack),
    };
  }, [store, change, openScene]);
}

function useTrackCommands(store: PlannerStore, services: BoardServices): TrackCommands {
  return useMemo<TrackCommands>(
    () => ({
      activate: (key) => store.update((s) => cmd.setActiveTrack(s, key)),
      toggle: (key) => store.update((s) => cmd.toggleCollapsed(s, key)),
      rename: (labelSlot, name) => {
        const problem = cmd.renameTrackProblem(store.getState(), labelSlot, name);
        if (problem === null) store.update((s) => cmd.renameTrackCommand(s, labelSlot, name));
        return problem;
      },
      remove: (labelSlot, title) => void services.removeTrack(labelSlot, title),
      addAtEnd: (labelSlot, card) => {
        const board = boardOf(store.getState());
        const group = board ? trackGroups(board).find((g) => g.labelSlot === labelSlot) : undefined;
        store.update((s) => cmd.addAtTrackEnd(s, labelSlot, card));
        // The keyboard goes to the card just added, ready for F2 to write its title.
        if (group) store.update((s) => cmd.revealSlot(s, trackEnd(group), true));
      },
    }),
    [store, services],
  );
}

const NEW_MARKER: DragSource = { kind: 'marker', markerId: null };
const TILE_SOURCES = new Map<CardId, DragSource>();
/** One source per tile, so a tile's drag data keeps its identity between draws. */
function tileSource(card: CardId): DragSource {
  let source = TILE_SOURCES.get(card);
  if (!source) TILE_SOURCES.set(card, (source = { kind: 'favourite', card }));
  return source;
}

export function StarterBeatsBar({ store }: { store: PlannerStore }) {
  return (
    <div className="bd-starter" role="toolbar" aria-label="Starter Beats">
      <span className="bd-starter-label">Starter Beats</span>
      {STARTER_BEATS.map((c) => (
        <TileDrag key={c.id} id={String(c.id)} source={tileSource(c.id)} caption={c.name}>
          <button type="button" className="bd-starter-card" data-card={c.id} data-drag-key="" title={`${c.name} — click to add, or drag onto the board`} onClick={() => store.update((s) => cmd.placeCardCommand(s, c.id))}>
            {c.name}
          </button>
        </TileDrag>
      ))}
      <TileDrag id="marker" source={NEW_MARKER} caption="| Drop between cards">
        <button type="button" className="bd-starter-card bd-starter-marker" data-drag-key="" title="Timeline Marker — drag to position between cards, or click to add at end" onClick={() => store.update(cmd.addMarkerAtEnd)}>
          Marker
        </button>
      </TileDrag>
    </div>
  );
}

const selectView = (s: PlannerState) => {
  const v = boardView(s);
  return { mode: v.mode, density: v.density, activeTrack: v.activeTrack, collapsed: v.collapsed, expanded: v.expanded, reveal: v.reveal };
};
const selectOrder = (s: PlannerState): readonly string[] => s.project?.records.trackOrder ?? NO_ORDER;
const selectSelected = (s: PlannerState): number | null => s.selected;
const selectDescriptors = (s: PlannerState): number => s.descriptorsVersion;
const selectArcRecords = (s: PlannerState) => ({
  storyQuestions: s.project?.records.storyQuestions ?? NO_RECORDS,
  plantPayoffs: s.project?.records.plantPayoffs ?? NO_RECORDS,
  knowledgeItems: s.project?.records.knowledgeItems ?? NO_RECORDS,
});
const NO_RECORDS: readonly Record<string, unknown>[] = [];
const NO_MARKERS: readonly StoryMarker[] = [];
const selectMarkerEditing = (s: PlannerState): string | null => boardView(s).markerEditing;
const selectOtherBoards = (s: PlannerState): boolean => (s.project?.planners.length ?? 0) > 1;

export function BoardView({ store, services }: { store: PlannerStore; services: BoardServices }) {
  const board = useStoreSelector(store, boardOf);
  const order = useStoreSelector(store, selectOrder);
  const view = useStoreSelector(store, selectView, shallowEqual);
  const selected = useStoreSelector(store, selectSelected);
  const arcRecords = useStoreSelector(store, selectArcRecords, shallowEqual);
  const descriptors = useStoreSelector(store, selectDescriptors);
  const canMoveToBoard = useStoreSelector(store, selectOtherBoards);
  const actions = useActions(store, services.change, services.openScene);
  const cardServicesValue = useMemo(() => cardServices(store, services.writes, services.run, services.has, services.openScene), [store, services]);
  const onRevealed = useCallback((seq: number) => store.update((s) => cmd.revealDone(s, seq)), [store]);
  const commands = useTrackCommands(store, services);

  // Tracks depend only on the labels and the slot count: a title typed or a
  // status cycled leaves them, their order and the card numbers as they were.
  const labels = board?.chapterTitles ?? null;
  const n = board?.slotIds.length ?? 0;
  const groups = useMemo(() => groupsOfLabels(labels, n), [labels, n]);
  const layout = useMemo(() => layoutTracks(groups, order), [groups, order]);
  const numbers = useMemo(() => slotNumbers(n, groups, layout), [n, groups, layout]);
  const keys = useMemo(() => trackKeys(groups), [groups]);
  const expanded = useMemo(() => new Set(view.expanded), [view.expanded]);
  const phantoms = board ? slotsShown(board) - n : 0;
  const notes = board?.stickyNotes ?? null;
  const arcs = useMemo(() => (board ? arcCountsOf(board, arcRecords) : []), [board?.id, n, notes, arcRecords]);
  const cache = useRef(emptyRowCache);
  const rows = useMemo(() => {
    if (!board) return new Map<string, RowData>();
    const built = buildRows({ board, groups, keys, numbers, selected, expanded, arcs, phantoms }, cache.current);
    cache.current = built.cache;
    return built.rows;
  }, [board, groups, keys, numbers, selected, expanded, arcs, phantoms]);

  const storyMarkers = board?.storyMarkers ?? NO_MARKERS;
  const markerEditing = useStoreSelector(store, selectMarkerEditing);
  const markerActions = useMemo<MarkerActions>(
    () => ({
      edit: (id) => store.update((s) => cmd.editMarker(s, id)),
      rename: (id, label) => store.update((s) => cmd.setMarkerLabel(s, id, label)),
      remove: (id) => store.update((s) => cmd.removeMarker(s, id)),
    }),
    [store],
  );
  const markers = useMemo<MarkerPlaces>(() => ({ at: markerPlaces(storyMarkers, n), last: n - 1, editing: markerEditing, actions: markerActions }), [storyMarkers, n, markerEditing, markerActions]);
  // The board is one Tab stop: the card last focused, else the selected one,
  // else the first card of the first track shown.
  const shownTracks = useMemo(() => displayGroups(layout).filter((g) => !view.collapsed.includes(keys.get(g.labelSlot) ?? '')), [layout, keys, view.collapsed]);
  const [focusedSlot, setFocusedSlot] = useState<number | null>(null);
  const inTrack = (slot: number | null): slot is number => slot !== null && shownTracks.some((g) => g.slots.includes(slot));
  const tabStop = inTrack(focusedSlot) ? focusedSlot : inTrack(selected) ? selected : (shownTracks[0]?.slots[0] ?? null);
  const tracksNow = useRef(shownTracks);
  tracksNow.current = shownTracks;
  const [menu, setMenu] = useState<{ slot: number; left: number; top: number } | null>(null);
  const nav = useMemo<BoardNav>(
    () => ({
      tracks: () => tracksNow.current,
      focused: setFocusedSlot,
      showActions: (slot, from) => {
        const r = from.getBoundingClientRect();
        setMenu({ slot, left: Math.max(8, Math.min(r.left + 12, window.innerWidth - 250)), top: Math.max(8, Math.min(r.top + 36, window.innerHeight - 320)) });
      },
    }),
    [],
  );

  const drawn = board !== null;
  useEffect(() => {
    // The benchmark reads when the first board of the run reached the screen.
    if (drawn && performance.getEntriesByName('vorlith-board-drawn').length === 0) {
      requestAnimationFrame(() => performance.mark('vorlith-board-drawn'));
    }
  }, [drawn]);
  if (!board) return null;

  const reveal = view.reveal;
  const rowReveal = (row: RowData): RevealRequest | null => {
    const s = row.group.slots;
    return reveal && s.length > 0 && reveal.slot >= (s[0] as number) && reveal.slot <= (s[s.length - 1] as number) ? reveal : null;
  };
  const common = { density: view.density, descriptors, canMoveToBoard, actions, onRevealed, tabStop };
  const closeMenu = (): void => {
    if (!menu) return;
    setMenu(null);
    document.getElementById(`scene-card-${menu.slot}`)?.focus();
  };
  const menuSlot = menu?.slot ?? -1;
  const menuCard = board.slotIds[menuSlot] ?? null;
  const menuActions = menu
    ? cardActionList(
        { hasCard: menuCard !== null, opens: menuCard !== null && opensInEditor(menuCard), canMoveToBoard },
        {
          open: () => (actions.select(menuSlot), actions.open(menuSlot, -1)),
          left: () => (actions.move(menuSlot, -1), actions.focus(Math.max(0, menuSlot - 1))),
          right: () => (actions.move(menuSlot, 1), actions.focus(Math.min(n - 1, menuSlot + 1))),
          up: () => actions.moveToTrack(menuSlot, -1),
          down: () => actions.moveToTrack(menuSlot, 1),
          duplicate: () => actions.duplicate(menuSlot),
          board: () => actions.moveToBoard(menuSlot),
          remove: () => (menuCard === null ? actions.deleteEmpty(menuSlot) : actions.remove(menuSlot), actions.focus(menuSlot)),
        },
      )
    : [];
  const section = (key: string | undefined) => {
    const row = key === undefined ? undefined : rows.get(key);
    if (!row) return null;
    // Keyed by the track's place among the groups in slot order, which a rename,
    // an insert or a new track order leaves alone: the row keeps its scroll
    // position and a title being renamed keeps its focus.
    return (
      <TrackSection
        key={`g${groups.findIndex((g) => g.labelSlot === row.group.labelSlot)}`}
        row={row}
        collapsed={view.collapsed.includes(row.key)}
        active={view.activeTrack === row.key && row.group.title !== null}
        commands={commands}
        reveal={rowReveal(row)}
        {...common}
      />
    );
  };

  const lane = layout.orphan ? rows.get(keys.get(layout.orphan.labelSlot) ?? '') : undefined;
  const laneCollapsed = !lane || view.collapsed.includes(lane.key);
  return (
    <CardServicesContext.Provider value={cardServicesValue}>
    <MarkersContext.Provider value={markers}>
    <BoardNavContext.Provider value={nav}>
    <div id={BOARD_ID} className={`bd-board bd-density-${view.density}`} data-testid="board" data-mode={view.mode}>
      <p id={CARD_HINT_ID} hidden>
        {`Arrow keys move between cards; Enter opens; ${shownKeys(CARD_KEYS.actions)} shows the card’s actions.`}
      </p>
      {view.mode !== 'stack' && (
        <p className="bd-mode-note" role="status">
          {view.mode === 'chapter' ? 'Chapter Mode' : 'Document Mode'} arrives in a later version; the board below stays editable.
        </p>
      )}
      <section className="bd-orphans" aria-label={BOARD_TEXT.orphanLane}>
        <div className="bd-orphans-head">
          <button type="button" className="bd-toggle" aria-expanded={!laneCollapsed} title={laneCollapsed ? 'Expand track' : 'Collapse track'} aria-label={`${laneCollapsed ? 'Expand' : 'Collapse'} track ${BOARD_TEXT.orphanLane}`} onClick={() => store.update(cmd.toggleOrphanLane)}>
            {laneCollapsed ? <ChevronRightIcon /> : <ChevronDownIcon />}
          </button>
          <span className="bd-orphans-title">{BOARD_TEXT.orphanLane}</span>
          {lane && <span className="bd-count">{sceneCount(lane.occupied)}</span>}
        </div>
        {lane && !laneCollapsed && <SlotsRow row={lane} orphan className="bd-row--lane" reveal={rowReveal(lane)} {...common} />}
      </section>
      {layout.unlabelled && section(keys.get(layout.unlabelled.labelSlot))}
      {layout.tracks.map((g) => section(keys.get(g.labelSlot)))}
      <StackPanel store={store} services={services} numbers={numbers} />
      <GoToSlot store={store} numbers={numbers} />
      {menu && <CardActionsMenu cardName={`${numbers[menu.slot] ?? ''} ${board.titles[menu.slot] ?? (menuCard === null ? 'Empty cell' : 'Scene')}`} actions={menuActions} at={menu} onClose={closeMenu} />}
    </div>
    </BoardNavContext.Provider>
    </MarkersContext.Provider>
    </CardServicesContext.Provider>
  );
}
