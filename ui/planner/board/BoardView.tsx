// The board: the orphan lane above, then the tracks in display order, each a
// row of slots ending with its two add tiles.
import { useEffect, useMemo, type ReactNode } from 'react';
import { useStore } from '../../frame/store';
import { activeBoard } from '../model/project';
import type { Board } from '../model/types';
import type { PlannerStore } from '../store/plannerStore';
import { selectSlot } from '../store/plannerStore';
import * as cmd from './commands';
import { SlotCard, slotProps, StackEntry, type SlotActions } from './SlotCard';
import { BLANK_CARD } from './operations';
import { trackKeys } from './trackKeys';
import { layoutTracks, slotNumbers, slotsShown, trackGroups, type TrackGroup } from './tracks';
import type { BoardServices } from './install';
import type { BoardViewState } from './viewState';
import { BOARD_TEXT, sceneCount, STARTER_BEATS } from './texts';
import { TrackTitle } from './TrackTitle';

function useActions(store: PlannerStore): SlotActions {
  return useMemo<SlotActions>(
    () => ({
      select: (i) => store.update((s) => cmd.activateTrackOf(selectSlot(s, i), i)),
      hover: (i) => store.update((s) => cmd.setHovered(s, i)),
      cycleStatus: (i) => store.update((s) => cmd.cycleStatus(s, i)),
      duplicate: (i) => store.update((s) => cmd.duplicate(s, i)),
      remove: (i) => store.update((s) => cmd.removeCardCommand(s, i)),
      deleteEmpty: (i) => store.update((s) => cmd.deleteEmptyCellCommand(s, i)),
      move: (i, d) => store.update((s) => cmd.moveSlotBy(s, i, d)),
      toggleStack: (i) => store.update((s) => cmd.toggleExpanded(s, i)),
    }),
    [store],
  );
}

export function StarterBeatsBar({ store }: { store: PlannerStore }) {
  return (
    <div className="bd-starter" role="toolbar" aria-label="Starter Beats">
      <span className="bd-starter-label">Starter Beats</span>
      {STARTER_BEATS.map((c) => (
        <button key={c.id} type="button" className="bd-starter-card" data-card={c.id} onClick={() => store.update((s) => cmd.placeCardCommand(s, c.id))}>
          {c.name}
        </button>
      ))}
    </div>
  );
}

export function BoardView({ store, services }: { store: PlannerStore; services: BoardServices }) {
  const state = useStore(store);
  const actions = useActions(store);
  const project = state.project;
  const board = project ? activeBoard(project) : null;
  const groups = useMemo(() => (board ? trackGroups(board) : []), [board]);
  const order = project?.records.trackOrder;
  const layout = useMemo(() => layoutTracks(groups, order ?? []), [groups, order]);
  const numbers = useMemo(() => (board ? slotNumbers(board, groups, layout) : []), [board, groups, layout]);
  const keys = useMemo(() => trackKeys(groups), [groups]);
  const drawn = project !== null;
  useEffect(() => {
    // The benchmark reads when the first board of the run reached the screen.
    if (drawn && performance.getEntriesByName('vorlith-board-drawn').length === 0) {
      requestAnimationFrame(() => performance.mark('vorlith-board-drawn'));
    }
  }, [drawn]);
  if (!project || !board) return null;
  const view = state.board;

  const row = (g: TrackGroup, orphan: boolean): ReactNode =>
    g.slots.map((i) => (
      <SlotRow key={i} board={board} slot={i} label={numbers[i] ?? ''} orphan={orphan} actions={actions} view={view} selected={state.selected === i} />
    ));

  const phantom = slotsShown(board) - board.slotIds.length;
  const trackRow = (g: TrackGroup, position: number): ReactNode => {
    const key = keys.get(g.labelSlot) ?? '';
    const collapsed = view.collapsed.includes(key);
    const active = view.activeTrack === key && g.title !== null;
    return (
      <section key={`${g.labelSlot}`} className={`bd-track${active ? ' is-active' : ''}`} data-track={g.title ?? ''} aria-label={g.title ?? 'Unplaced scenes'}>
        {g.title !== null && (
          <TrackHeader
            title={g.title}
            count={g.slots.filter((s) => board.slotIds[s] != null).length}
            position={position}
            collapsed={collapsed}
            onActivate={() => store.update((s) => cmd.setActiveTrack(s, key))}
            onToggle={() => store.update((s) => cmd.toggleCollapsed(s, key))}
            onRename={(name) => store.update((s) => cmd.renameTrackCommand(s, g.labelSlot, name))}
            onRemove={() => void services.removeTrack(g.labelSlot, g.title as string)}
          />
        )}
        {collapsed ? (
          <p className="bd-collapsed">collapsed</p>
        ) : (
          <div className="bd-row">
            {row(g, false)}
            {g.title === null && phantom > 0 && Array.from({ length: phantom }, (_, k) => <div key={`p${k}`} className="bd-slot bd-slot--empty bd-slot--phantom" aria-hidden="true" />)}
            <div className="bd-end">
              <button type="button" className="bd-add" title="Add blank scene card — ready to fill in" onClick={() => store.update((s) => cmd.addAtTrackEnd(s, g.labelSlot, BLANK_CARD))}>
                <strong>Add Blank Scene Card</strong>
                <span>Ready to fill in</span>
              </button>
              <button type="button" className="bd-add bd-add--empty" title="Add empty cell — drag any card type in" onClick={() => store.update((s) => cmd.addAtTrackEnd(s, g.labelSlot, null))}>
                <strong>Add Empty Cell</strong>
                <span>Drag any card type in</span>
              </button>
            </div>
          </div>
        )}
      </section>
    );
  };

  const lane = layout.orphan;
  const laneKey = lane ? (keys.get(lane.labelSlot) ?? '') : '';
  const laneCollapsed = lane === null || view.collapsed.includes(laneKey);
  return (
    <div className={`bd-board bd-density-${view.density}`} data-testid="board" data-mode={view.mode}>
      {view.mode !== 'stack' && (
        <p className="bd-mode-note" role="status">
          {view.mode === 'chapter' ? 'Chapter Mode' : 'Document Mode'} arrives in a later version; the board below stays editable.
        </p>
      )}
      <section className="bd-orphans" aria-label={BOARD_TEXT.orphanLane}>
        <div className="bd-orphans-head">
          <button type="button" className="bd-toggle" aria-expanded={!laneCollapsed} title={laneCollapsed ? 'Expand track' : 'Collapse track'} onClick={() => store.update(cmd.toggleOrphanLane)}>
            {laneCollapsed ? '▸' : '▾'}
          </button>
          <span className="bd-orphans-title">{BOARD_TEXT.orphanLane}</span>
          {lane && <span className="bd-count">{sceneCount(lane.slots.filter((s) => board.slotIds[s] != null).length)}</span>}
        </div>
        {lane && !laneCollapsed && <div className="bd-row bd-row--lane">{row(lane, true)}</div>}
      </section>
      {layout.unlabelled && trackRow(layout.unlabelled, 0)}
      {layout.tracks.map((g, k) => trackRow(g, k + 1))}
    </div>
  );
}

function SlotRow({ board, slot, label, orphan, actions, view, selected }: { board: Board; slot: number; label: string; orphan: boolean; actions: SlotActions; view: BoardViewState; selected: boolean }) {
  const p = slotProps(board, slot);
  const expanded = view.expanded.includes(slot);
  const stack = board.slotStacks[slot] ?? [];
  return (
    <>
      <SlotCard slot={slot} label={label} {...p} density={view.density} orphan={orphan} selected={selected} expanded={expanded} actions={actions} />
      {expanded && stack.length > 0 && (
        <div className="bd-stack" aria-label={`Stack of ${label}`}>
          {stack.map((card, j) => (
            <StackEntry key={j} card={card} title={board.stackTitles?.[slot]?.[j] ?? null} status={board.stackStatuses?.[slot]?.[j] ?? null} density={orphan ? 'compact' : view.density} />
          ))}
        </div>
      )}
    </>
  );
}

function TrackHeader(props: { title: string; count: number; position: number; collapsed: boolean; onActivate(): void; onToggle(): void; onRename(name: string): void; onRemove(): void }) {
  return (
    <div className="bd-track-head" title="Click to make this the active track" onClick={props.onActivate}>
      <button type="button" className="bd-toggle" aria-expanded={!props.collapsed} title={props.collapsed ? 'Expand track' : 'Collapse track'} onClick={(e) => (e.stopPropagation(), props.onToggle())}>
        {props.collapsed ? '▸' : '▾'}
      </button>
      <TrackTitle title={props.title} onRename={props.onRename} onActivate={props.onActivate} />
      <span className="bd-count">{sceneCount(props.count)}</span>
      <button type="button" className="bd-remove-track" title="Remove track" aria-label={`Remove track ${props.title}`} onClick={(e) => (e.stopPropagation(), props.onRemove())}>
        ✕
      </button>
    </div>
  );
}
