import type { ReactNode } from 'react';
import { useStore } from '../../frame/store';
import { activeBoard } from '../model/project';
import type { PlannerStore } from '../store/plannerStore';
import { BoardView, StarterBeatsBar } from './BoardView';
import type { BoardServices } from './install';
import { BoardToolbar } from './Toolbar';
import './board.css';

/** The toolbar (always) and, with a project open, the board and the Starter Beats bar. */
export function BoardArea({ store, services, fileMenu }: { store: PlannerStore; services: BoardServices; fileMenu?: ReactNode }) {
  const { project, board } = useStore(store);
  return (
    <>
      <BoardToolbar store={store} services={services} fileMenu={fileMenu} />
      {project && (
        <main className="bd-main" data-testid="project" data-board-id={project.activeId}>
          <h1 className="bd-board-name">{activeBoard(project).name}</h1>
          <BoardView store={store} services={services} />
          {board.starterBeats && <StarterBeatsBar store={store} />}
        </main>
      )}
    </>
  );
}
