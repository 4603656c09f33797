import { memo, type ReactNode } from 'react';
import { shallowEqual, useStoreSelector } from '../../frame/store';
import { activeBoard } from '../model/project';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { BoardView, StarterBeatsBar } from './BoardView';
import type { BoardServices } from './install';
import { MoveToBoardDialog } from './MoveToBoardDialog';
import type { NavigationServices } from './NavigationMenu';
import { BoardToolbar } from './Toolbar';
import './board.css';

const selectArea = (s: PlannerState) => ({
  activeId: s.project?.activeId ?? null,
  name: s.project ? activeBoard(s.project).name : '',
  starterBeats: s.board.starterBeats,
});

/** The toolbar (always) and, with a project open, the board and the Starter Beats bar. */
export const BoardArea = memo(function BoardArea({ store, services, fileMenu, navigation }: { store: PlannerStore; services: BoardServices; fileMenu?: ReactNode; navigation?: NavigationServices }) {
  const { activeId, name, starterBeats } = useStoreSelector(store, selectArea, shallowEqual);
  return (
    <>
      <BoardToolbar store={store} services={services} fileMenu={fileMenu} navigation={navigation} />
      {activeId !== null && (
        <main className="bd-main" data-testid="project" data-board-id={activeId}>
          <h1 className="bd-board-name">{name}</h1>
          <BoardView store={store} services={services} />
          {starterBeats && <StarterBeatsBar store={store} />}
        </main>
      )}
      <MoveToBoardDialog store={store} />
    </>
  );
});
