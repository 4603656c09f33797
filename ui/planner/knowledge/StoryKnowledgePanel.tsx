// The Story Knowledge side panel: filters, the items by status, and the
// expanded item's editor. The name is typed as a pending text, written when the
// field is left or the panel closes; every other edit goes out at once.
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
import * as kn from './commands';
import { badgeCount, correctsValue, KIND, KNOWLEDGE_STATUSES, KNOWLEDGE_TYPES, misdirections, panelSections, RESOLVED_GREEN, SECTION_TITLE, STATUS_LABEL, statusOf } from './model';
import type { KnowledgeView } from './viewState';
import { KnowledgeIcon } from './KnowledgeIcon';

export const PANEL_TEXT = {
  title: 'Story Knowledge',
  close: 'Close Story Knowledge',
  viewArcs: 'View all Arcs',
  add: '+ Add Knowledge Event',
  example: '\u201cThe poison in the ear.\u201d',
  intro: 'Track what is known, revealed, hidden, and misunderstood — and by whom.',
} as const;

export interface PanelServices {
  close(): void;
  viewArcs(): void;
  commitName(): void;
}

const selectProject = (s: PlannerState): Project | null => s.project;
type SetView = (f: (x: KnowledgeView) => KnowledgeView) => void;

export function StoryKnowledgePanel({ store, view, services }: { store: PlannerStore; view: Store<KnowledgeView>; services: PanelServices }) {
  const project = useStoreSelector(store, selectProject);
  const v = useStore(view);
  if (!project) return null;
  const list = project.records.knowledgeItems;
  const badge = badgeCount(list, v.filter);
  const sections = panelSections(list, v.filter);
  const setView: SetView = (f) => view.update(f);
  const setFilter = (patch: Partial<KnowledgeView['filter']>): void => setView((x) => ({ ...x, filter: { ...x.filter, ...patch } }));
  const expand = (id: string | null): void => {
    services.commitName();
    setView((x) => ({ ...x, expanded: x.expanded === id ? null : id }));
  };
  return (
    <aside className="arc-panel kn-panel" style={{ width: SIDE_PANEL_WIDTH, ['--arc-accent' as string]: KIND.accent }} aria-label={PANEL_TEXT.title} data-testid="story-knowledge-panel">
      <PanelHeader icon={<KnowledgeIcon />} text={PANEL_TEXT} openCount={badge} onViewArcs={services.viewArcs} onClose={services.close} />
      <FilterBar filter={v.filter} types={KNOWLEDGE_TYPES} typeOnColor="#c4b5fd" characters={characterList(project)} statuses={KNOWLEDGE_STATUSES} statusTitle={SECTION_TITLE} setFilter={setFilter} />
      <AddElementButton label={PANEL_TEXT.add} store={store} before={services.commitName} add={(s) => kn.addKnowledge(s, 'panel')} expand={(id) => setView((x) => ({ ...x, expanded: id }))} />
      <div className="arc-panel-list">
        <ArcList text={PANEL_TEXT} total={list.length} shown={sections.length}>
          {sections.map((section) => (
            <section key={section.status} className={`pp-box kn-box--${section.status}`}>
              <h3 className={`arc-section-head arc-section--${section.status}`} style={section.status === 'resolved' ? { color: RESOLVED_GREEN } : undefined}>
                {SECTION_TITLE[section.status]} <span className="arc-count">{section.items.length}</span>
              </h3>
              {section.items.map((item) => (
                <ItemRow key={item.id} store={store} project={project} item={item} view={v} setView={setView} expand={expand} commitName={services.commitName} />
              ))}
            </section>
          ))}
        </ArcList>
      </div>
    </aside>
  );
}

function ItemRow({ store, project, item, view, setView, expand, commitName }: { store: PlannerStore; project: Project; item: ArcRecord; view: KnowledgeView; setView: SetView; expand(id: string | null): void; commitName(): void }) {
  const expanded = view.expanded === item.id;
  const status = statusOf(item);
  const type = typeOf(KIND, item);
  const pending = view.pending?.id === item.id ? view.pending.text : null;
  const name = pending ?? (typeof item['name'] === 'string' ? item['name'] : '');
  const ref = useRef<HTMLDivElement>(null);
  const seq = view.focus?.id === item.id ? view.focus.seq : 0;
  useEffect(() => {
    if (expanded) ref.current?.scrollIntoView?.({ block: 'nearest' });
  }, [expanded, seq]);
  return (
    <div ref={ref} className={`arc-row arc-row--${status}${expanded ? ' is-expanded' : ''}`} data-knowledge={item.id}>
      <div className="arc-row-line">
        <span className="arc-type-badge arc-type-text" style={{ ['--type-color' as string]: type.color, borderColor: type.color }}>
          {type.label}
        </span>
        <button type="button" className="arc-row-text" aria-expanded={expanded} onClick={() => expand(item.id)}>
          {name === '' ? <em className="arc-muted">Untitled</em> : name}
          {status === 'resolved' && <span className="arc-type-text" style={{ ['--type-color' as string]: RESOLVED_GREEN }}> ✓</span>}
          {status === 'dropped' && <span> –</span>}
        </button>
        <span className={`pp-arrow${expanded ? ' is-open' : ''}`} aria-hidden="true">
          ▸
        </span>
      </div>
      {expanded && <ItemEditor store={store} project={project} item={item} name={name} setName={(text) => setView((x) => ({ ...x, pending: { id: item.id, text } }))} commitName={commitName} close={() => expand(null)} />}
    </div>
  );
}

function ItemEditor({ store, project, item, name, setName, commitName, close }: { store: PlannerStore; project: Project; item: ArcRecord; name: string; setName(text: string): void; commitName(): void; close(): void }) {
  const id = item.id;
  const board = activeBoard(project);
  const chars = useMemo(() => characterList(project), [project]);
  const type = typeOf(KIND, item);
  const status = statusOf(item);
  const list = project.records.knowledgeItems;
  const update = (changes: Partial<ArcRecord>): void => store.update((s) => kn.updateKnowledge(s, id, changes));
  const buildable = canBuildStep(item, board.id);
  const hasCards = board.slotIds.some((c) => c != null);
  const wrong = misdirections(list, item);
  const sceneButton = sceneButtonFor(buildable, 'item', (role) => store.update((s) => kn.buildKnowledgeStep(s, id, role)));
  return (
    <div className="arc-editor">
      <input className="arc-input" aria-label="Knowledge name" placeholder="Name this knowledge event…" autoFocus value={name} onChange={(e) => setName(e.target.value)} onBlur={commitName} />
      <TypeField types={KNOWLEDGE_TYPES} type={type} update={update} />
      {item['type'] === 'correction' && wrong.length > 0 && (
        <label className="arc-field">
          <span>Corrects Misdirection</span>
          <select className="arc-select" value={correctsValue(list, item)} onChange={(e) => update({ corrects: e.target.value === '' ? null : e.target.value })}>
            <option value="">— not linked —</option>
            {wrong.map((m) => (
              <option key={m.id} value={m.id}>
                {m.label}
              </option>
            ))}
          </select>
        </label>
      )}
      <StatusField statuses={KNOWLEDGE_STATUSES} labels={STATUS_LABEL} status={status} update={update} />
      <CharacterField element={item} characters={chars} update={update} />
      <BoardField element={item} project={project} update={update} />
      {hasCards && (
        <SlotRows
          kind={KIND}
          board={board}
          element={item}
          update={update}
          stepPickerLabel="Add a scene to Active in"
          startEmpty="— not placed —"
          toggleStep={(slot) => store.update((st) => kn.toggleKnowledgeStep(st, id, slot))}
          sceneButton={sceneButton}
        />
      )}
      <textarea className="arc-input" aria-label="Notes" placeholder="Notes…" spellCheck value={typeof item['notes'] === 'string' ? item['notes'] : ''} onChange={(e) => update({ notes: e.target.value })} />
      <EditorFoot
        onRemove={() => {
          store.update((s) => kn.removeKnowledge(s, id));
          close();
        }}
        onConfirm={close}
      />
    </div>
  );
}
