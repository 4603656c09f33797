// The Plant & Payoff side panel: filters, the list by status (and by character
// for plants of type "character"), and the expanded plant's editor. Every edit
// goes to the store on each keystroke through the plant commands.
import { useEffect, useMemo, useRef } from 'react';
import { useStore, useStoreSelector, type Store } from '../../frame/store';
import type { ArcRecord, Project } from '../model/types';
import { activeBoard } from '../model/project';
import { characterList } from '../export/cast';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { typeOf } from '../arcs/kinds';
import { canBuildStep } from '../arcs/elements';
import { BoardField, CharacterField, EditorFoot, sceneButtonFor, SlotRows, StatusField, TypeField } from '../arcs/EditorFields';
import { AddElementButton, ArcList, FilterBar, PanelHeader } from '../arcs/PanelChrome';
import { SIDE_PANEL_WIDTH } from '../arcs/sidePanels';
import * as pp from './commands';
import { KIND, openCount, PAID_GREEN, panelBoxes, PLANT_STATUSES, PLANT_TYPES, SECTION_TITLE, STATUS_LABEL, statusOf, UNASSIGNED, type PanelBox } from './model';
import { toggleExpanded, type PlantsView } from './viewState';
import { PlantIcon } from './PlantIcon';

export const PANEL_TEXT = {
  title: 'Plant & Payoff',
  close: 'Close Plant & Payoff',
  viewArcs: 'View all Arcs',
  add: '+ Add Plant & Payoff Event',
  example: '\u201cThe gun in Act 1\u2026\u201d',
  intro: 'No plants yet. Add one to track foreshadowing.',
  noMatch: 'No items match this filter.',
  byCharacter: 'By Character',
} as const;

export interface PanelServices {
  close(): void;
  viewArcs(): void;
  viewPath(id: string): void;
}

const selectProject = (s: PlannerState): Project | null => s.project;
type SetView = (f: (x: PlantsView) => PlantsView) => void;

export function PlantPayoffPanel({ store, view, services }: { store: PlannerStore; view: Store<PlantsView>; services: PanelServices }) {
  const project = useStoreSelector(store, selectProject);
  const v = useStore(view);
  if (!project) return null;
  const list = project.records.plantPayoffs;
  const open = openCount(list);
  const setView: SetView = (f) => view.update(f);
  const setFilter = (patch: Partial<PlantsView['filter']>): void => setView((x) => ({ ...x, filter: { ...x.filter, ...patch } }));
  const boxes = panelBoxes(list, v.filter);
  return (
    <aside className="arc-panel pp-panel" style={{ width: SIDE_PANEL_WIDTH, ['--arc-accent' as string]: KIND.accent }} aria-label={PANEL_TEXT.title} data-testid="plant-payoff-panel">
      <PanelHeader icon={<PlantIcon />} text={PANEL_TEXT} openCount={open} onViewArcs={services.viewArcs} onClose={services.close} />
      <FilterBar filter={v.filter} types={PLANT_TYPES} typeOnColor="#2dd4bf" characters={characterList(project)} statuses={PLANT_STATUSES} statusTitle={SECTION_TITLE} setFilter={setFilter} />
      <AddElementButton label={PANEL_TEXT.add} store={store} add={(s) => pp.addPlant(s, 'panel')} expand={(id) => setView((x) => ({ ...x, expanded: id }))} />
      <div className="arc-panel-list">
        <ArcList text={PANEL_TEXT} total={list.length} shown={boxes.length}>
          {boxes.map((box) => <Box key={box.status} box={box} titled={v.filter.status === 'all'} store={store} project={project} view={v} setView={setView} services={services} />)}
        </ArcList>
      </div>
    </aside>
  );
}

function Box({ box, titled, store, project, view, setView, services }: { box: PanelBox; titled: boolean; store: PlannerStore; project: Project; view: PlantsView; setView: SetView; services: PanelServices }) {
  const row = (p: ArcRecord, key: string) => <PlantRow key={key} store={store} project={project} plant={p} expanded={view.expanded === p.id} focusSeq={view.focus?.id === p.id ? view.focus.seq : 0} setView={setView} services={services} />;
  return (
    <section className={`pp-box pp-box--${box.status}`}>
      {titled && (
        <h3 className={`arc-section-head arc-section--${box.status}`} style={box.status === 'paid-off' ? { color: '#4ade80' } : undefined}>
          {SECTION_TITLE[box.status]} <span className="arc-count">{box.count}</span>
        </h3>
      )}
      {box.plain.map((p) => row(p, p.id))}
      {box.characterCount > 0 && (
        <>
          <hr className="arc-divider" />
          <h4 className="arc-subhead" style={{ color: '#a78bfa' }}>
            {PANEL_TEXT.byCharacter} <span className="arc-count">{box.characterCount}</span>
          </h4>
          {box.byCharacter.map(({ name, elements: plants }) => {
            const key = `${box.status}\u0000${name}`;
            const shut = view.collapsedGroups.has(key);
            return (
              <div key={key}>
                <button
                  type="button"
                  className="arc-group-head"
                  aria-expanded={!shut}
                  onClick={() =>
                    setView((x) => {
                      const next = new Set(x.collapsedGroups);
                      if (!next.delete(key)) next.add(key);
                      return { ...x, collapsedGroups: next };
                    })
                  }
                >
                  <span className={name === UNASSIGNED ? 'arc-muted' : undefined}>{name}</span> <span className="arc-count">{plants.length}</span>
                </button>
                {!shut && plants.map((p) => row(p, `${key}\u0000${p.id}`))}
              </div>
            );
          })}
        </>
      )}
    </section>
  );
}

interface RowProps {
  store: PlannerStore;
  project: Project;
  plant: ArcRecord;
  expanded: boolean;
  focusSeq: number;
  setView: SetView;
  services: PanelServices;
}

function PlantRow({ store, project, plant, expanded, focusSeq, setView, services }: RowProps) {
  const status = statusOf(plant);
  const type = typeOf(KIND, plant);
  const name = typeof plant['name'] === 'string' ? plant['name'] : '';
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (focusSeq > 0 || expanded) ref.current?.scrollIntoView?.({ block: 'nearest' });
  }, [focusSeq, expanded]);
  return (
    <div ref={ref} className={`arc-row arc-row--${status}${expanded ? ' is-expanded' : ''}`} data-plant={plant.id}>
      <div className="arc-row-line">
        <span className="arc-type-badge arc-type-text" style={{ ['--type-color' as string]: type.color, borderColor: type.color }}>
          {type.short}
        </span>
        <button type="button" className="arc-row-text" aria-expanded={expanded} onClick={() => setView((x) => toggleExpanded(x, plant.id))}>
          {name === '' ? <em className="arc-muted">Untitled</em> : name}
          {status === 'paid-off' && <span className="arc-type-text" style={{ ['--type-color' as string]: PAID_GREEN }}> ✓</span>}
          {status === 'dropped' && <span> –</span>}
        </button>
        <span className={`pp-arrow${expanded ? ' is-open' : ''}`} aria-hidden="true">
          ▸
        </span>
      </div>
      {expanded && <PlantEditor store={store} project={project} plant={plant} close={() => setView((x) => ({ ...x, expanded: null }))} viewPath={() => services.viewPath(plant.id)} />}
    </div>
  );
}

function PlantEditor({ store, project, plant, close, viewPath }: { store: PlannerStore; project: Project; plant: ArcRecord; close(): void; viewPath(): void }) {
  const id = plant.id;
  const board = activeBoard(project);
  const chars = useMemo(() => characterList(project), [project]);
  const type = typeOf(KIND, plant);
  const status = statusOf(plant);
  const update = (changes: Partial<ArcRecord>): void => store.update((s) => pp.updatePlant(s, id, changes));
  const buildable = canBuildStep(plant, board.id);
  const sceneButton = sceneButtonFor(buildable, 'plant', (role) => store.update((s) => pp.buildPlantStep(s, id, role)));
  return (
    <div className="arc-editor">
      <input className="arc-input" aria-label="Plant name" placeholder="Name this plant…" spellCheck autoFocus value={typeof plant['name'] === 'string' ? plant['name'] : ''} onChange={(e) => update({ name: e.target.value })} />
      <TypeField types={PLANT_TYPES} type={type} update={update} />
      <CharacterField element={plant} characters={chars} labelStyle={plant['type'] === 'character' ? { color: '#8b5cf6' } : undefined} update={update} />
      <BoardField element={plant} project={project} update={update} />
      <StatusField statuses={PLANT_STATUSES} labels={STATUS_LABEL} status={status} update={update} />
      <SlotRows
        kind={KIND}
        board={board}
        element={plant}
        update={update}
        stepPickerLabel="Add a scene to Appears in"
        stepChipStyle={{ borderColor: type.color }}
        toggleStep={(slot) => store.update((st) => pp.toggleAppearance(st, id, slot))}
        sceneButton={sceneButton}
      />
      <textarea className="arc-input" aria-label="Notes" placeholder="Notes on this plant…" spellCheck value={typeof plant['notes'] === 'string' ? plant['notes'] : ''} onChange={(e) => update({ notes: e.target.value })} />
      <EditorFoot
        onRemove={() => {
          store.update((s) => pp.removePlant(s, id));
          close();
        }}
        onConfirm={close} onViewPath={viewPath}
      />
    </div>
  );
}
