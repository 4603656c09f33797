// The planner toolbar: File menu, board switcher, Track button, mode control,
// Starter Beats, density, Expand All, and the round panel buttons.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useStore } from '../../frame/store';
import { activeBoard } from '../model/project';
import type { PlannerStore } from '../store/plannerStore';
import * as cmd from './commands';
import type { BoardServices } from './install';
import { layoutTracks, trackGroups } from './tracks';
import { BOARD_TEXT, DENSITY, MODES, PANEL_BUTTONS, sceneCount } from './texts';

/** A popover closed by a click outside it or Escape. */
function usePopover(): [boolean, (open: boolean) => void, React.RefObject<HTMLDivElement | null>] {
  const [open, setOpen] = useState(false);
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const down = (e: MouseEvent): void => {
      if (!ref.current?.contains(e.target as Node)) setOpen(false);
    };
    const key = (e: KeyboardEvent): void => {
      if (e.key === 'Escape') setOpen(false);
    };
    window.addEventListener('mousedown', down);
    window.addEventListener('keydown', key);
    return () => {
      window.removeEventListener('mousedown', down);
      window.removeEventListener('keydown', key);
    };
  }, [open]);
  return [open, setOpen, ref];
}

function BoardSwitcher({ store, services }: { store: PlannerStore; services: BoardServices }) {
  const { project } = useStore(store);
  const [open, setOpen, ref] = usePopover();
  const [renaming, setRenaming] = useState<{ id: string; value: string } | null>(null);
  const [dragFrom, setDragFrom] = useState<number | null>(null);
  if (!project) {
    return (
      <button type="button" className="bd-tool bd-switcher" title={BOARD_TEXT.startNewProject} onClick={services.newProject}>
        {BOARD_TEXT.startNewProject}
      </button>
    );
  }
  const board = activeBoard(project);
  const position = project.planners.findIndex((b) => b.id === board.id) + 1;
  const tiles = Math.min(3, project.planners.length);
  const commit = (): void => {
    if (renaming) store.update((s) => cmd.renameBoardCommand(s, renaming.id, renaming.value));
    setRenaming(null);
  };
  return (
    <div className="bd-popover-root" ref={ref}>
      <button type="button" className="bd-tool bd-switcher" title={BOARD_TEXT.switcherTitle} aria-haspopup="dialog" aria-expanded={open} onClick={() => setOpen(!open)}>
        <span className={`bd-tiles bd-tiles--${tiles}`} aria-hidden="true">
          {project.planners.length > 1 && <span className="bd-tiles-num">{position}</span>}
        </span>
        <span className="bd-switcher-name" data-testid="board-name">{board.name}</span>
        <span aria-hidden="true">▾</span>
      </button>
      {open && (
        <div className="bd-popover" role="dialog" aria-label="Boards">
          <div className="bd-popover-head">
            <span>BOARDS</span>
            <button
              type="button"
              className="bd-small"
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
            {project.planners.map((b, k) => (
              <li
                key={b.id}
                className={`bd-list-row${b.id === board.id ? ' is-current' : ''}`}
                draggable
                onDragStart={() => setDragFrom(k)}
                onDragOver={(e) => e.preventDefault()}
                onDrop={() => dragFrom !== null && store.update((s) => cmd.reorderBoardsCommand(s, dragFrom, k))}
              >
                <span className="bd-handle" aria-hidden="true">⠿</span>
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
                      if (e.key === 'Enter') commit();
                      if (e.key === 'Escape') {
                        e.stopPropagation();
                        setRenaming(null);
                      }
                    }}
                  />
                ) : (
                  <button
                    type="button"
                    className="bd-list-name"
                    title="Click to switch · Double-click to rename"
                    onClick={() => {
                      store.update((s) => cmd.switchBoard(s, b.id));
                      setOpen(false);
                    }}
                    onDoubleClick={() => setRenaming({ id: b.id, value: b.name })}
                  >
                    {b.name}
                  </button>
                )}
                <button type="button" className="bd-icon" title="Rename board" aria-label="Rename board" onClick={() => setRenaming({ id: b.id, value: b.name })}>✎</button>
                {k > 0 && <button type="button" className="bd-icon" title="Move up" aria-label={`Move ${b.name} up`} onClick={() => store.update((s) => cmd.reorderBoardsCommand(s, k, k - 1))}>↑</button>}
                {project.planners.length > 1 && (
                  <button type="button" className="bd-icon bd-danger" title="Delete board" aria-label="Delete board" onClick={() => void services.deleteBoard(b.id, b.name)}>✕</button>
                )}
              </li>
            ))}
          </ol>
        </div>
      )}
    </div>
  );
}

function TrackButton({ store, services }: { store: PlannerStore; services: BoardServices }) {
  const { project, board: view } = useStore(store);
  const [open, setOpen, ref] = usePopover();
  const [dragFrom, setDragFrom] = useState<number | null>(null);
  if (!project) {
    return (
      <button type="button" className="bd-tool" title={BOARD_TEXT.trackNoProject} onClick={() => (store.update(cmd.addTrackCommand), services.newProject())}>
        + Track
      </button>
    );
  }
  const chapter = view.mode === 'chapter';
  const board = activeBoard(project);
  const layout = layoutTracks(trackGroups(board), project.records.trackOrder);
  const add = (): void => store.update(cmd.addTrackCommand);
  return (
    <div className="bd-popover-root" ref={ref}>
      <button
        type="button"
        className="bd-tool"
        disabled={chapter}
        title={chapter ? BOARD_TEXT.trackChapterMode : layout.tracks.length > 0 ? 'Manage tracks' : 'Add track'}
        aria-expanded={layout.tracks.length > 0 ? open : undefined}
        onClick={() => (layout.tracks.length > 0 ? setOpen(!open) : add())}
      >
        + Track
      </button>
      {open && (
        <div className="bd-popover" role="dialog" aria-label="Tracks">
          <div className="bd-popover-head">
            <span>TRACKS</span>
            <button type="button" className="bd-small" onClick={add}>New Track</button>
          </div>
          <ol className="bd-list">
            {layout.tracks.map((g, k) => (
              <li key={g.labelSlot} className="bd-list-row" draggable onDragStart={() => setDragFrom(k)} onDragOver={(e) => e.preventDefault()} onDrop={() => dragFrom !== null && store.update((s) => cmd.moveTrack(s, dragFrom, k))}>
                <span className="bd-handle" aria-hidden="true">⠿</span>
                <span className="bd-list-pos">{k + 1}</span>
                <button type="button" className="bd-list-name" onClick={() => store.update((s) => cmd.activateTrackOf(s, g.labelSlot))}>{g.title}</button>
                <span className="bd-count">{sceneCount(g.slots.filter((s) => board.slotIds[s] != null).length)}</span>
                {k > 0 && <button type="button" className="bd-icon" title="Move up" aria-label={`Move ${g.title ?? ''} up`} onClick={() => store.update((s) => cmd.moveTrack(s, k, k - 1))}>↑</button>}
              </li>
            ))}
          </ol>
        </div>
      )}
    </div>
  );
}

export function BoardToolbar({ store, services, fileMenu }: { store: PlannerStore; services: BoardServices; fileMenu?: ReactNode }) {
  const state = useStore(store);
  const view = state.board;
  const hasProject = state.project !== null;
  const expandedAll = cmd.allExpanded(state);
  const notes = state.project ? (activeBoard(state.project).stickyNotes?.length ?? 0) : 0;
  return (
    <div className="bd-toolbar" role="toolbar" aria-label="Planner">
      {fileMenu}
      <BoardSwitcher store={store} services={services} />
      <TrackButton store={store} services={services} />
      <div className="bd-segmented" role="radiogroup" aria-label="Planner mode">
        {MODES.map((m) => (
          <button key={m.mode} type="button" role="radio" aria-checked={view.mode === m.mode} title={m.title} onClick={() => store.update((s) => cmd.setMode(s, m.mode))}>
            {m.label}
          </button>
        ))}
      </div>
      {hasProject && (
        <>
          <button type="button" className="bd-tool" aria-pressed={view.starterBeats} title={view.starterBeats ? 'Hide starter beats bar' : 'Show starter beats bar'} onClick={() => store.update(cmd.toggleStarterBeats)}>
            Starter Beats
          </button>
          <button type="button" className="bd-tool" title={DENSITY[view.density].title} onClick={() => store.update(cmd.cycleDensity)}>
            {DENSITY[view.density].label}
          </button>
          <button type="button" className="bd-tool" title={expandedAll ? 'Collapse all stacks' : 'Expand all stacks — show every beat card'} onClick={() => store.update(cmd.toggleExpandAll)}>
            {expandedAll ? 'Collapse All' : 'Expand All'}
          </button>
        </>
      )}
      <div className="bd-panels">
        {PANEL_BUTTONS.map((b) => {
          const title = !hasProject ? BOARD_TEXT.noProject : b.id === 'notes' ? `Notes (${notes})` : b.title;
          return (
            <button key={b.id} type="button" className={`bd-round${hasProject ? '' : ' is-dimmed'}`} aria-disabled={!hasProject} title={title} aria-label={`${b.label}: ${title}`}>
              <span aria-hidden="true">{b.glyph}</span>
            </button>
          );
        })}
      </div>
    </div>
  );
}
