// The planner toolbar: Menu, File menu, board switcher, Track button, mode
// control, Starter Beats, density, Expand All, the waveform toggle and the round
// panel buttons. Each part reads only what it shows, so editing a scene does not
// redraw the toolbar.
import { useRef, useState } from 'react';
import { focusAfterDraw } from './boardNav';
import { ArrowUpIcon, ChevronDownIcon, ChevronUpIcon, CloseIcon, DragHandleIcon, PencilIcon } from '../../frame/icons';
import { usePopover } from '../../frame/popover';
import { shallowEqual, useStoreSelector } from '../../frame/store';
import { activeBoard } from '../model/project';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import * as cmd from './commands';
import { boardView } from './viewState';
import type { BoardServices } from './install';
import { NavigationMenu, type NavigationServices } from './NavigationMenu';
import { BOARD_ID, focusBoard } from './BoardView';
import { layoutTracks, trackGroups } from './tracks';
import { BOARD_TEXT, DENSITY, MODES, sceneCount, WAVEFORM_TOGGLE } from './texts';

interface BoardEntry {
  id: string;
  name: string;
}
interface BoardsShown {
  boards: readonly BoardEntry[];
  activeId: string;
}
const sameBoards = (a: BoardsShown | null, b: BoardsShown | null): boolean =>
  a === b || (a !== null && b !== null && a.activeId === b.activeId && a.boards.length === b.boards.length && a.boards.every((x, k) => x.id === b.boards[k]?.id && x.name === b.boards[k]?.name));
const selectBoards = (s: PlannerState): BoardsShown | null =>
  s.project ? { boards: s.project.planners.map((b) => ({ id: b.id, name: b.name })), activeId: activeBoard(s.project).id } : null;

function BoardSwitcher({ store, services }: { store: PlannerStore; services: BoardServices }) {
  const project = useStoreSelector(store, selectBoards, sameBoards);
  const [open, setOpen, ref] = usePopover();
  const [renaming, setRenaming] = useState<{ id: string; value: string } | null>(null);
  const [dragFrom, setDragFrom] = useState<number | null>(null);
  const switcher = useRef<HTMLButtonElement>(null);
  if (!project) {
    return (
      <button type="button" className="vl-tool bd-switcher" title={BOARD_TEXT.startNewProject} onClick={services.newProject}>
        {BOARD_TEXT.startNewProject}
      </button>
    );
  }
  const board = project.boards.find((b) => b.id === project.activeId) as BoardEntry;
  const position = project.boards.findIndex((b) => b.id === board.id) + 1;
  const tiles = Math.min(3, project.boards.length);
  const commit = (): void => {
    if (renaming) store.update((s) => cmd.renameBoardCommand(s, renaming.id, renaming.value));
    setRenaming(null);
  };
  /** After a rename by key, the keyboard goes back to the board's row, not to the page. */
  const backToRow = (id: string): void => focusAfterDraw(() => ref.current?.querySelector<HTMLElement>(`.bd-list-name[data-board="${id}"]`));
  return (
    <div className="vl-popover-root" ref={ref}>
      <button ref={switcher} type="button" className="vl-tool bd-switcher" title={BOARD_TEXT.switcherTitle} aria-haspopup="dialog" aria-expanded={open} onClick={() => setOpen(!open)}>
        <span className={`bd-tiles bd-tiles--${tiles}`} aria-hidden="true">
          {project.boards.length > 1 && <span className="bd-tiles-num">{position}</span>}
        </span>
        <span className="bd-switcher-name" data-testid="board-name">{board.name}</span>
        <ChevronDownIcon />
      </button>
      {open && (
        <div className="vl-popover bd-popover" role="dialog" aria-label="Boards">
          <div className="vl-popover-head">
            <span>BOARDS</span>
            <button
              type="button"
              className="vl-tool vl-tool--small"
              onClick={() => {
                store.update(cmd.newBoardCommand);
                const p = store.getState().project;
                if (p) setRenaming({ id: p.activeId, value: '' });
              }}
            >
              New Board
            </button>
          </div>
          <ol className="bd-list">
            {project.boards.map((b, k) => (
              <li
                key={b.id}
                className={`bd-list-row${b.id === board.id ? ' is-current' : ''}`}
                draggable
                onDragStart={() => setDragFrom(k)}
                onDragOver={(e) => e.preventDefault()}
                onDrop={() => dragFrom !== null && store.update((s) => cmd.reorderBoardsCommand(s, dragFrom, k))}
              >
                <span className="bd-handle" aria-hidden="true"><DragHandleIcon /></span>
                <span className="bd-list-pos">{k + 1}</span>
                {renaming?.id === b.id ? (
                  <input
                    className="bd-track-input"
                    aria-label="Board name"
                    autoFocus
                    value={renaming.value}
                    onChange={(e) => setRenaming({ id: b.id, value: e.target.value })}
                    onBlur={commit}
                    onKeyDown={(e) => {
                      if (e.key === 'Enter') {
                        commit();
                        backToRow(b.id);
                      }
                      if (e.key === 'Escape') {
                        e.stopPropagation();
                        setRenaming(null);
                        backToRow(b.id);
                      }
                    }}
                  />
                ) : (
                  <button
                    type="button"
                    className="bd-list-name"
                    data-board={b.id}
                    title="Click to switch · Double-click to rename"
                    aria-current={b.id === board.id ? 'true' : undefined}
                    onClick={() => {
                      store.update((s) => cmd.switchBoard(s, b.id));
                      setOpen(false);
                      // The switcher now shows the board switched to: the keyboard waits there.
                      focusAfterDraw(() => switcher.current);
                    }}
                    onDoubleClick={() => setRenaming({ id: b.id, value: b.name })}
                  >
                    {b.name}
                  </button>
                )}
                <button type="button" className="vl-icon-button" title="Rename board" aria-label={`Rename board ${b.name}`} onClick={() => setRenaming({ id: b.id, value: b.name })}><PencilIcon /></button>
                {k > 0 && <button type="button" className="vl-icon-button" title="Move up" aria-label={`Move ${b.name} up`} onClick={() => store.update((s) => cmd.reorderBoardsCommand(s, k, k - 1))}><ArrowUpIcon /></button>}
                {project.boards.length > 1 && (
                  <button type="button" className="vl-icon-button bd-danger" title="Delete board" aria-label={`Delete board ${b.name}`} onClick={() => void services.deleteBoard(b.id, b.name)}><CloseIcon /></button>
                )}
              </li>
            ))}
          </ol>
        </div>
      )}
    </div>
  );
}

const selectTrackButton = (s: PlannerState) => ({
  hasProject: s.project !== null,
  chapter: boardView(s).mode === 'chapter',
  // Only whether tracks exist: the list itself is read while it is open.
  hasTracks: s.project !== null && (activeBoard(s.project).chapterTitles ?? []).some((l) => l !== null && l !== 'Orphan Scenes'),
});

function TrackButton({ store, services }: { store: PlannerStore; services: BoardServices }) {
  const { hasProject, chapter, hasTracks } = useStoreSelector(store, selectTrackButton, shallowEqual);
  const [open, setOpen, ref] = usePopover();
  if (!hasProject) {
    return (
      <button type="button" className="vl-tool" title={BOARD_TEXT.trackNoProject} onClick={() => (store.update(cmd.addTrackCommand), services.newProject())}>
        + Track
      </button>
    );
  }
  const add = (): void => store.update(cmd.addTrackCommand);
  return (
    <div className="vl-popover-root" ref={ref}>
      <button
        type="button"
        className="vl-tool"
        disabled={chapter}
        title={chapter ? BOARD_TEXT.trackChapterMode : hasTracks ? 'Manage tracks' : 'Add track'}
        aria-expanded={hasTracks ? open : undefined}
        onClick={() => (hasTracks ? setOpen(!open) : add())}
      >
        + Track
      </button>
      {open && hasTracks && <TrackList store={store} onAdd={add} />}
    </div>
  );
}

function TrackList({ store, onAdd }: { store: PlannerStore; onAdd(): void }) {
  const project = useStoreSelector(store, (s) => s.project);
  const [dragFrom, setDragFrom] = useState<number | null>(null);
  if (!project) return null;
  const board = activeBoard(project);
  const layout = layoutTracks(trackGroups(board), project.records.trackOrder);
  return (
    <div className="vl-popover bd-popover" role="dialog" aria-label="Tracks">
      <div className="vl-popover-head">
        <span>TRACKS</span>
        <button type="button" className="vl-tool vl-tool--small" onClick={onAdd}>New Track</button>
      </div>
      <ol className="bd-list">
        {layout.tracks.map((g, k) => (
          <li key={g.labelSlot} className="bd-list-row" draggable onDragStart={() => setDragFrom(k)} onDragOver={(e) => e.preventDefault()} onDrop={() => dragFrom !== null && store.update((s) => cmd.moveTrack(s, dragFrom, k))}>
            <span className="bd-handle" aria-hidden="true"><DragHandleIcon /></span>
            <span className="bd-list-pos">{k + 1}</span>
            <button type="button" className="bd-list-name" onClick={() => store.update((s) => cmd.activateTrackOf(s, g.labelSlot))}>{g.title}</button>
            <span className="bd-count">{sceneCount(g.slots.filter((s) => board.slotIds[s] != null).length)}</span>
            {k > 0 && <button type="button" className="vl-icon-button" title="Move up" aria-label={`Move ${g.title ?? ''} up`} onClick={() => store.update((s) => cmd.moveTrack(s, k, k - 1))}><ArrowUpIcon /></button>}
          </li>
        ))}
      </ol>
    </div>
  );
}

const selectToolbar = (s: PlannerState) => ({
  mode: boardView(s).mode,
  density: boardView(s).density,
  starterBeats: boardView(s).starterBeats,
  waveform: boardView(s).waveform,
  hasProject: s.project !== null,
  expandedAll: cmd.allExpanded(s),
});

/** The board's part of the toolbar: boards, tracks, the mode and how the board is drawn. */
export function BoardControls({ store, services }: { store: PlannerStore; services: BoardServices }) {
  const view = useStoreSelector(store, selectToolbar, shallowEqual);
  const { hasProject, expandedAll } = view;
  return (
    <>
      <BoardSwitcher store={store} services={services} />
      <TrackButton store={store} services={services} />
      <div className="vl-segmented" role="radiogroup" aria-label="Planner mode">
        {MODES.map((m) => (
          <button key={m.mode} type="button" className="vl-tool" role="radio" aria-checked={view.mode === m.mode} title={m.title} onClick={() => store.update((s) => cmd.setMode(s, m.mode))}>
            {m.label}
          </button>
        ))}
      </div>
      {hasProject && (
        <>
          <button type="button" className="vl-tool" aria-pressed={view.starterBeats} title={view.starterBeats ? 'Hide starter beats bar' : 'Show starter beats bar'} onClick={() => store.update(cmd.toggleStarterBeats)}>
            Starter Beats
          </button>
          <button type="button" className="vl-tool" title={DENSITY[view.density].title} onClick={() => store.update(cmd.cycleDensity)}>
            {DENSITY[view.density].label}
          </button>
          <button type="button" className="vl-tool" title={expandedAll ? 'Collapse all stacks' : 'Expand all stacks — show every beat card'} onClick={() => store.update(cmd.toggleExpandAll)}>
            {expandedAll ? 'Collapse All' : 'Expand All'}
          </button>
          <button
            type="button"
            className="vl-tool bd-wave-toggle"
            aria-pressed={view.waveform}
            title={view.waveform ? WAVEFORM_TOGGLE.collapse : WAVEFORM_TOGGLE.expand}
            aria-label={view.waveform ? WAVEFORM_TOGGLE.collapse : WAVEFORM_TOGGLE.expand}
            onClick={() => store.update(cmd.toggleWaveform)}
          >
            <svg className="bd-wave-icon" viewBox="0 0 24 12" width="22" height="11" aria-hidden="true">
              <path d="M1 6c2.5-5 5-5 7.5 0s5 5 7.5 0 5-5 7 0" fill="none" stroke="currentColor" strokeWidth="1.8" strokeLinecap="round" />
            </svg>
            {view.waveform ? <ChevronUpIcon /> : <ChevronDownIcon />}
          </button>
        </>
      )}
    </>
  );
}

/** The first stop of the page for a keyboard: past the toolbar, straight to the board's cards. */
export function SkipToBoard() {
  return (
    <a
      className="vl-skip-link"
      href={`#${BOARD_ID}`}
      onClick={(e) => {
        e.preventDefault();
        focusBoard();
      }}
    >
      Skip to board
    </a>
  );
}

/** The toolbar as the board feature alone draws it (the page composes it from every feature's items). */
export function BoardToolbar({ store, services, navigation }: { store: PlannerStore; services: BoardServices; navigation?: NavigationServices }) {
  return (
    <div className="planner-toolbar" role="toolbar" aria-label="Planner">
      <SkipToBoard />
      <NavigationMenu services={navigation} />
      <BoardControls store={store} services={services} />
    </div>
  );
}
