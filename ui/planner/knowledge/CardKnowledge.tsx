// The knowledge chips of the board's cards. Cards have no knowledge picker:
// items are linked in the Story Knowledge panel.
import { useMemo } from 'react';
import { useStoreSelector } from '../../frame/store';
import { activeBoard } from '../model/project';
import type { ArcRecord, Board, Project } from '../model/types';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { titleOf, typeOf } from '../arcs/kinds';
import { visibleElements } from '../arcs/visibility';
import { KIND, RESOLVED_GREEN, roleOn, sceneKnowledge, stackKnowledge, statusOf } from './model';

const stop = (e: { stopPropagation(): void }): void => e.stopPropagation();
const sameList = (a: readonly ArcRecord[], b: readonly ArcRecord[]): boolean => a.length === b.length && a.every((x, i) => x === b[i]);

function visibleSelector(): (project: Project | null) => ArcRecord[] {
  let last: { list: unknown; board: Board; visible: ArcRecord[] } | null = null;
  return (project) => {
    if (!project) return [];
    const board = activeBoard(project);
    const list = project.records.knowledgeItems;
    if (!last || last.list !== list || last.board !== board) last = { list, board, visible: visibleElements(list, board) };
    return last.visible;
  };
}

function Chip({ item, role, open, edge }: { item: ArcRecord; role: string; open(id: string): void; edge?: boolean }) {
  const type = typeOf(KIND, item);
  const status = statusOf(item);
  const name = titleOf(KIND, item) || 'Untitled';
  const style = { ...(status !== 'open' ? { background: `${type.color}22`, borderColor: type.color } : {}), ...(edge ? { borderLeft: `3px solid ${status === 'open' ? type.color : `${type.color}80`}` } : {}) };
  return (
    <button type="button" className={`sq-chip kn-chip kn-chip--${status}`} title={`${name} — ${role}`} style={style} onClick={() => open(item.id)}>
      {status === 'resolved' && <span className="arc-type-text" style={{ ['--type-color' as string]: RESOLVED_GREEN }}>✓ </span>}
      {status === 'dropped' && <span>– </span>}
      <span className="sq-chip-text">{name}</span>
      <span className="sq-chip-type arc-type-text" style={{ ['--type-color' as string]: type.color }}>
        {type.label} · {role}
      </span>
    </button>
  );
}

export function makeCardParts(store: PlannerStore, services: { openItem(id: string): void }) {
  const visibleOf = visibleSelector();
  function SceneKnowledge({ slot }: { slot: number }) {
    const select = useMemo(() => (s: PlannerState) => sceneKnowledge(visibleOf(s.project), slot), [slot]);
    const shown = useStoreSelector(store, select, sameList);
    if (shown.length === 0) return null;
    return (
      <div className="sq-card-section" aria-label="Knowledge" onClick={stop} onKeyDown={stop}>
        <div className="sq-card-head" style={{ color: '#7c3aed' }}>
          Knowledge <span className="arc-count">{shown.length}</span>
        </div>
        {shown.map((item) => (
          <Chip key={item.id} item={item} role={roleOn(item, slot)} open={services.openItem} />
        ))}
      </div>
    );
  }
  function StackKnowledge({ slot, stack }: { slot: number; stack: number }) {
    const select = useMemo(() => (s: PlannerState) => stackKnowledge(visibleOf(s.project), slot, stack), [slot, stack]);
    const here = useStoreSelector(store, select, sameList);
    if (here.length === 0) return null;
    return (
      <div className="sq-card-section" onClick={stop} onKeyDown={stop}>
        {here.map((item) => (
          <Chip key={item.id} item={item} role="Introduced" open={services.openItem} edge />
        ))}
      </div>
    );
  }
  return { SceneKnowledge, StackKnowledge };
}
