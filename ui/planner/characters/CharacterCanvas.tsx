// The character canvas: the whole window for one character, with the cast as
// pills (dragged to reorder the pill order), a filter over entry texts and the
// character, facts, backstory and motivations side by side.
import { useState } from 'react';
import { CloseIcon } from '../../frame/icons';
import { useStoreSelector } from '../../frame/store';
import { characterColour } from '../model/labels';
import type { Project } from '../model/types';
import { edit } from '../store/edit';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { viewOf, withView } from '../store/views';
import { characterList, orderedCharacters } from './cast';
import { CharacterSections, type EngineServices } from './CharacterEngine';
import { CHARACTER_VIEW, type CharacterView } from './viewState';

const selectProject = (s: PlannerState): Project | null => s.project;

/** The pill order with `name` moved before or after `target`. */
export function movedPill(order: readonly string[], name: string, target: string, after: boolean): string[] {
  const rest = order.filter((n) => n !== name);
  const at = rest.indexOf(target);
  if (at < 0) return [...order];
  rest.splice(after ? at + 1 : at, 0, name);
  return rest;
}

export function CharacterCanvas({ store, services }: { store: PlannerStore; services: EngineServices }) {
  const project = useStoreSelector(store, selectProject);
  const view = useStoreSelector(store, (s) => viewOf(s, CHARACTER_VIEW));
  const [filter, setFilter] = useState('');
  const [dragged, setDragged] = useState<string | null>(null);
  if (!project || !view.canvas) return null;
  const setView = (f: (v: CharacterView) => CharacterView): void => store.update((s) => withView(s, CHARACTER_VIEW, f(viewOf(s, CHARACTER_VIEW))));
  const names = orderedCharacters(project);
  const chosen = view.chosen !== null && characterList(project).includes(view.chosen) ? view.chosen : null;
  return (
    <div className="ce-canvas" role="dialog" aria-modal="true" aria-label="Character canvas" data-testid="character-canvas">
      <header className="ce-canvas-head">
        <div className="ce-pills" role="list">
          {names.map((n) => (
            <button
              key={n}
              type="button"
              role="listitem"
              draggable
              className={`ce-pill${n === chosen ? ' is-on' : ''}`}
              style={{ ['--ce-cat' as string]: characterColour(n, project.records.charColors) }}
              onClick={() => setView((v) => ({ ...v, chosen: n, wide: true }))}
              onDragStart={() => setDragged(n)}
              onDragOver={(e) => e.preventDefault()}
              onDrop={(e) => {
                if (dragged === null || dragged === n) return;
                const box = e.currentTarget.getBoundingClientRect();
                const order = movedPill(orderedCharacters(project), dragged, n, e.clientX > box.left + box.width / 2);
                store.update((s) => edit(s, (p) => ({ ...p, records: { ...p.records, charPillOrder: order } }), { undo: 'none', unsaved: false }));
                setDragged(null);
              }}
            >
              {n}
            </button>
          ))}
        </div>
        <input className="arc-input" aria-label="Filter entries…" placeholder="Filter entries…" value={filter} onChange={(e) => setFilter(e.target.value)} />
        <button type="button" className="arc-icon-button" aria-label="Close" title="Close" onClick={() => setView((v) => ({ ...v, canvas: false }))}>
          <CloseIcon />
        </button>
      </header>
      {chosen === null ? (
        <p className="arc-empty">Select a character above to begin</p>
      ) : (
        <div className="ce-columns" key={chosen}>
          {(
            [
              ['Character', 'bio'],
              ['Facts', 'facts'],
              ['Backstory', 'backstory'],
              ['Motivations', 'motivations'],
            ] as const
          ).map(([title, tab]) => (
            <section key={tab} className="ce-column" aria-label={title}>
              <h3>{title === 'Character' ? chosen : title}</h3>
              <CharacterSections store={store} project={project} name={chosen} tab={tab} services={services} filter={filter} />
            </section>
          ))}
        </div>
      )}
    </div>
  );
}
