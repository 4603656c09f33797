// The Probe search box: the query, the matching scenes (arrow keys choose one,
// Enter or a click shows it) and the character entries that hold the query.
// Every text of a result is written as text: nothing of the project is read as markup.
import { useEffect, useId, useMemo, useState } from 'react';
import { ModalDialog } from '../../frame/ModalDialog';
import { useStoreSelector } from '../../frame/store';
import type { Project } from '../model/types';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { jumpToScene, probeOpen, setProbeOpen } from './install';
import { MAX_CHIPS, prepareProbe, probe, probeQuery, type SceneResult } from './search';
import { PROBE_TEXT } from './texts';

const selectProject = (s: PlannerState): Project | null => s.project;

/** The snippet with the query marked, both parts plain text. */
function Marked({ text, query }: { text: string; query: string }) {
  const at = query ? text.toLowerCase().indexOf(query) : -1;
  if (at < 0) return <>{text}</>;
  return (
    <>
      {text.slice(0, at)}
      <mark>{text.slice(at, at + query.length)}</mark>
      {text.slice(at + query.length)}
    </>
  );
}

function SceneRow({ result, query, selected, id, onPick }: { result: SceneResult; query: string; selected: boolean; id: string; onPick: () => void }) {
  return (
    <li id={id} role="option" aria-selected={selected} className={`pr-result${selected ? ' is-selected' : ''}`} onMouseDown={(e) => e.preventDefault()} onClick={onPick}>
      <div className="pr-result-head">
        <span className="pr-label">{result.label}</span>
        <span className="pr-title">{result.title}</span>
        <span className="pr-where">
          {result.boardName}
          {result.track ? ` · ${result.track}` : ''}
        </span>
      </div>
      <div className="pr-chips">
        {result.fields.slice(0, MAX_CHIPS).map((f) => (
          <span key={f} className="pr-chip">
            {f}
          </span>
        ))}
      </div>
      <div className="pr-snippet">
        <Marked text={result.snippet} query={query} />
      </div>
    </li>
  );
}

function ProbeBox({ store, project }: { store: PlannerStore; project: Project }) {
  const [typed, setTyped] = useState('');
  const [selected, setSelected] = useState(0);
  const listId = useId();
  const query = probeQuery(typed);
  // The text is prepared while the writer starts to type, not inside the first keystroke.
  useEffect(() => {
    const timer = setTimeout(() => prepareProbe(project), 0);
    return () => clearTimeout(timer);
  }, [project]);
  const results = useMemo(() => probe(project, typed), [project, typed]);
  const scenes = results.scenes;
  const at = Math.min(selected, Math.max(0, scenes.length - 1));
  const close = (): void => store.update((s) => setProbeOpen(s, false));
  const open = (r: SceneResult | undefined): void => {
    if (r) store.update((s) => jumpToScene(s, r.boardId, r.slot));
  };
  const onKeyDown = (e: React.KeyboardEvent): void => {
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      if (scenes.length > 0) setSelected((at + (e.key === 'ArrowDown' ? 1 : scenes.length - 1)) % scenes.length);
    } else if (e.key === 'Enter') {
      e.preventDefault();
      open(scenes[at]);
    }
  };
  const optionId = (i: number): string => `${listId}-${i}`;
  const nothing = query !== '' && scenes.length === 0 && results.characters.length === 0;
  return (
    <ModalDialog title={PROBE_TEXT.title} onClose={close} size="wide" testId="probe-search">
      <input
        className="pr-input"
        type="search"
        autoFocus
        value={typed}
        placeholder={PROBE_TEXT.placeholder}
        aria-label={PROBE_TEXT.title}
        role="combobox"
        aria-expanded={scenes.length > 0}
        aria-controls={listId}
        aria-activedescendant={scenes.length > 0 ? optionId(at) : undefined}
        onChange={(e) => (setTyped(e.target.value), setSelected(0))}
        onKeyDown={onKeyDown}
      />
      {query === '' && (
        <div className="pr-empty">
          <p className="pr-empty-head">{PROBE_TEXT.emptyHead}</p>
          <p>{PROBE_TEXT.emptyBody}</p>
        </div>
      )}
      {nothing && (
        <div className="pr-empty">
          <p>
            {PROBE_TEXT.noResults} <q>{typed.trim()}</q>
          </p>
        </div>
      )}
      {scenes.length > 0 && (
        <section aria-label={PROBE_TEXT.scenes}>
          <h3 className="pr-section">{PROBE_TEXT.scenes}</h3>
          <ul id={listId} role="listbox" aria-label={PROBE_TEXT.scenes} className="pr-results">
            {scenes.map((r, i) => (
              <SceneRow key={`${r.boardId}:${r.slot}`} id={optionId(i)} result={r} query={query} selected={i === at} onPick={() => open(r)} />
            ))}
          </ul>
        </section>
      )}
      {results.characters.length > 0 && (
        <section aria-label={PROBE_TEXT.characters}>
          <h3 className="pr-section">{PROBE_TEXT.characters}</h3>
          <ul className="pr-results">
            {results.characters.map((c, i) => (
              <li key={i} className="pr-result pr-result--character">
                <div className="pr-result-head">
                  <span className="pr-title">{c.name}</span>
                  <span className="pr-chip">{c.kind}</span>
                </div>
                <div className="pr-snippet">
                  <Marked text={c.snippet} query={query} />
                </div>
              </li>
            ))}
          </ul>
        </section>
      )}
    </ModalDialog>
  );
}

/** The search, when open: a fresh box each time it opens. */
export function ProbeDialog({ store }: { store: PlannerStore }) {
  const open = useStoreSelector(store, probeOpen);
  const project = useStoreSelector(store, selectProject);
  if (!open || !project) return null;
  return <ProbeBox store={store} project={project} />;
}
