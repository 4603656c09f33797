import { memo } from 'react';
import { shallowEqual, useStoreSelector } from '../../frame/store';
import { activeBoard } from '../model/project';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { BoardView, StarterBeatsBar } from './BoardView';
import { BoardDnd } from './dnd';
import { boardView } from './viewState';
import { openGoTo } from './commands';
import type { BoardServices } from './install';
import { MoveToBoardDialog } from './MoveToBoardDialog';
import './board.css';
import './card.css';

const selectArea = (s: PlannerState) => ({
  activeId: s.project?.activeId ?? null,
  name: s.project ? activeBoard(s.project).name : '',
  starterBeats: boardView(s).starterBeats,
});

/** With a project open, the board and the Starter Beats bar; the dialog that moves a card to another board. */
export const BoardArea = memo(function BoardArea({ store, services }: { store: PlannerStore; services: BoardServices }) {
  const { activeId, name, starterBeats } = useStoreSelector(store, selectArea, shallowEqual);
  return (
    <>
      {activeId !== null && (
        <main className="bd-main" data-testid="project" data-board-id={activeId}>
          <div className="bd-board-head">
            <h1 className="bd-board-name">{name}</h1>
            <button type="button" className="vl-tool vl-tool--small bd-small" title="Go to slot (Ctrl+Shift+G)" onClick={() => store.update(openGoTo)}>
              Go to slot
            </button>
          </div>
          <BoardDnd services={services}>
            <BoardView store={store} services={services} />
            {starterBeats && <StarterBeatsBar store={store} />}
          </BoardDnd>
        </main>
      )}
      <MoveToBoardDialog store={store} />
    </>
  );
});
