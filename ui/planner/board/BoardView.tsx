// The board: the orphan lane above, then the tracks in display order, each a
// row of slots ending with its two add tiles. Each part reads only the state it
// draws, and rows and cards are memoised on values that keep their identity
// while unchanged, so an edit redraws the few cards it touched.
import { useCallback, useEffect, useMemo, useRef } from 'react';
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
import type { SlotActions } from './SlotCard';
import { BOARD_TEXT, sceneCount, STARTER_BEATS } from './texts';
import { trackKeys } from './trackKeys';
import { groupsOfLabels, layoutTracks, slotNumbers, slotsShown } from './tracks';
import { SlotsRow, TrackSection, type TrackCommands } from './TrackRow';
import { boardView, type RevealRequest } from './viewState';

const NO_ORDER: readonly string[] = [];

function useActions(store: PlannerStore, change: BoardServices['change'], openScene: BoardServices['openScene']): SlotActions {
  return useMemo<SlotActions>(
    () => ({
      select: (i) => store.update((s) => cmd.activateTrackOf(selectSlot(s, i), i)),
      hover: (i) => store.update((s) => cmd.setHovered(s, i)),
      cycleStatus: (i) => store.update((s) => cmd.cycleStatus(s, i)),
      duplicate: (i) => change((s) => cmd.duplicate(s, i)),
      remove: (i) => change((s) => cmd.removeCardCommand(s, i)),
      deleteEmpty: (i) => change((s) => cmd.deleteEmptyCellCommand(s, i)),
      move: (i, d) => change((s) => cmd.moveSlotBy(s, i, d)),
      toggleStack: (i) => change((s) => cmd.toggleExpanded(s, i)),
      focus: (i) => store.update((s) => cmd.revealSlot(s, i, true)),
      moveToBoard: (i) => change((s) => cmd.openMoveToBoard(s, i)),
      openStackPanel: (i) => change((s) => cmd.openStackPanel(s, i)),
      setEmptyTitle: (i, title) => change((s) => cmd.setEntryField(s, i, 0, 'title', title)),
      insertEntry: (i, j) => change((s) => cmd.insertEntryCommand(s, i, j)),
      addBack: (i) => change((s) => cmd.setEntryField(s, i, 0, 'mode', 'writing')),
      open: (i, stack) => openScene(i, stack),
    }),
    [store, change, openScene],
  );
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
      addAtEnd: (labelSlot, card) => store.update((s) => cmd.addAtTrackEnd(s, labelSlot, card)),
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
const selectBoard = (s: PlannerState): Board | null => (s.project ? activeBoard(s.project) : null);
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
  const board = useStoreSelector(store, selectBoard);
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
  const common = { density: view.density, descriptors, canMoveToBoard, actions, onRevealed };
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
    <div className={`bd-board bd-density-${view.density}`} data-testid="board" data-mode={view.mode}>
      {view.mode !== 'stack' && (
        <p className="bd-mode-note" role="status">
          {view.mode === 'chapter' ? 'Chapter Mode' : 'Document Mode'} arrives in a later version; the board below stays editable.
        </p>
      )}
      <section className="bd-orphans" aria-label={BOARD_TEXT.orphanLane}>
        <div className="bd-orphans-head">
          <button type="button" className="bd-toggle" aria-expanded={!laneCollapsed} title={laneCollapsed ? 'Expand track' : 'Collapse track'} onClick={() => store.update(cmd.toggleOrphanLane)}>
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
    </div>
    </MarkersContext.Provider>
    </CardServicesContext.Provider>
  );
}
