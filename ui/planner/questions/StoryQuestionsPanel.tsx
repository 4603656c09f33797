// The Story Questions side panel: filters, the list by status (and by character
// for character questions), and the expanded question's editor. Every edit goes
// to the store on each keystroke through the question commands.
import { useEffect, useMemo, useRef, useState } from 'react';
import { shallowEqual, useStore, useStoreSelector, type Store } from '../../frame/store';
import type { ArcRecord, Board, Project } from '../model/types';
import { activeBoard } from '../model/project';
import { characterList } from '../export/cast';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { typeOf } from '../arcs/kinds';
import { canBuildStep } from '../arcs/elements';
import { AddElementButton, ArcList, FilterBar, PanelHeader } from '../arcs/PanelChrome';
import { SIDE_PANEL_WIDTH } from '../arcs/sidePanels';
import { useProgressiveLimit } from '../arcs/progressive';
import { BoardField, CharacterField, EditorFoot, sceneButtonFor, SlotRows, StatusField, TypeField } from '../arcs/EditorFields';
import * as q from './commands';
import { ANSWERED_GREEN, KIND, openCount, panelSections, QUESTION_STATUSES, QUESTION_TYPES, STATUS_GLYPH, STATUS_LABEL, statusOf, UNASSIGNED, type PanelSection, type QuestionStatus } from './model';
import { groupKey, toggleExpanded, toggleIn, type QuestionsView } from './viewState';
import { QuestionIcon } from './QuestionIcon';

export const PANEL_TEXT = {
  title: 'Story Questions',
  close: 'Close Story Questions',
  viewArcs: 'View all Arcs',
  viewArcsTitle: 'Open the Arcs matrix — every element\u2019s arc in one view',
  add: '+ Add Story Question Event',
  example: '\u201cWill Hamlet avenge his father?\u201d',
  intro: 'Track the dramatic questions driving your story — central tension, subplot threads, character arcs, and themes.',
  noMatch: 'No items match this filter.',
  byCharacter: 'By Character',
  cycleTitle: 'Cycle: open → answered → dropped',
} as const;

export interface PanelServices {
  close(): void;
  viewArcs(): void;
}

const selectProject = (s: PlannerState): Project | null => s.project;

export function StoryQuestionsPanel({ store, view, services, canViewArcs = () => false }: { store: PlannerStore; view: Store<QuestionsView>; services: PanelServices; canViewArcs?: () => boolean }) {
  const project = useStoreSelector(store, selectProject);
  const v = useStore(view);
  if (!project) return null;
  const list = project.records.storyQuestions;
  const open = openCount(list);
  const setView = (f: (x: QuestionsView) => QuestionsView): void => view.update(f);
  return (
    <aside className="arc-panel sq-panel" style={{ width: SIDE_PANEL_WIDTH, ['--arc-accent' as string]: KIND.accent }} aria-label={PANEL_TEXT.title} data-testid="story-questions-panel">
      <PanelHeader icon={<QuestionIcon />} text={PANEL_TEXT} openCount={open} viewArcsDisabled={!canViewArcs()} onViewArcs={services.viewArcs} onClose={services.close} />
      <FilterRow project={project} view={v} setView={setView} />
      <AddElementButton label={PANEL_TEXT.add} store={store} add={(s) => q.addQuestion(s, 'panel')} expand={(id) => setView((x) => ({ ...x, expanded: id }))} />
      <div className="arc-panel-list">
        <QuestionList store={store} project={project} view={v} setView={setView} />
      </div>
    </aside>
  );
}

function FilterRow({ project, view, setView }: { project: Project; view: QuestionsView; setView(f: (x: QuestionsView) => QuestionsView): void }) {
  const chars = useMemo(() => characterList(project), [project]);
  const setFilter = (patch: Partial<QuestionsView['filter']>): void => setView((x) => ({ ...x, filter: { ...x.filter, ...patch } }));
  return (
    <FilterBar filter={view.filter} types={QUESTION_TYPES} characters={chars} statuses={QUESTION_STATUSES} statusTitle={SECTION_TITLE} setFilter={setFilter} />
  );
}

const SECTION_TITLE: Record<QuestionStatus, string> = { open: 'Open', answered: 'Answered', dropped: 'Dropped' };

/** One line of the panel's list: section heads, character groups and question rows, in drawing order. */
export type PanelItem =
  | { kind: 'section'; status: QuestionStatus; count: number; collapsible: boolean; collapsed: boolean }
  | { kind: 'by-character'; count: number }
  | { kind: 'group'; status: QuestionStatus; name: string; count: number; shut: boolean }
  | { kind: 'row'; question: ArcRecord; key: string };

export function panelItems(sections: readonly PanelSection[], view: Pick<QuestionsView, 'collapsedSections' | 'collapsedGroups'>): PanelItem[] {
  const items: PanelItem[] = [];
  for (const section of sections) {
    const { status } = section;
    const collapsible = status !== 'open';
    const collapsed = collapsible && view.collapsedSections.has(status);
    items.push({ kind: 'section', status, count: section.count, collapsible, collapsed });
    if (collapsed) continue;
    for (const question of section.plain) items.push({ kind: 'row', question, key: question.id });
    if (section.characterCount === 0) continue;
    items.push({ kind: 'by-character', count: section.characterCount });
    for (const { name, elements: questions } of section.byCharacter) {
      const shut = view.collapsedGroups.has(groupKey(status, name));
      items.push({ kind: 'group', status, name, count: questions.length, shut });
      if (!shut) for (const question of questions) items.push({ kind: 'row', question, key: `${status}\u0000${name}\u0000${question.id}` });
    }
  }
  return items;
}

function QuestionList({ store, project, view, setView }: { store: PlannerStore; project: Project; view: QuestionsView; setView(f: (x: QuestionsView) => QuestionsView): void }) {
  const list = project.records.storyQuestions;
  const sections = useMemo(() => panelSections(list, view.filter), [list, view.filter]);
  const items = useMemo(() => panelItems(sections, view), [sections, view.collapsedSections, view.collapsedGroups]);
  const limit = useProgressiveLimit(items.length);
  return (
    <ArcList text={PANEL_TEXT} total={list.length} shown={sections.length}>
      {items.slice(0, limit).map((item, k) => <PanelLine key={item.kind === 'row' ? item.key : `${item.kind}-${k}`} item={item} store={store} project={project} view={view} setView={setView} />)}
    </ArcList>
  );
}

function PanelLine({ item, store, project, view, setView }: { item: PanelItem; store: PlannerStore; project: Project; view: QuestionsView; setView(f: (x: QuestionsView) => QuestionsView): void }) {
  switch (item.kind) {
    case 'section': {
      const title = (
        <>
          <span>{SECTION_TITLE[item.status]}</span> <span className="arc-count">{item.count}</span>
        </>
      );
      return item.collapsible ? (
        <button type="button" className={`arc-section-head arc-section--${item.status}`} aria-expanded={!item.collapsed} onClick={() => setView((x) => ({ ...x, collapsedSections: toggleIn(x.collapsedSections, item.status) }))}>
          {title}
        </button>
      ) : (
        <h3 className={`arc-section-head arc-section--${item.status}`}>{title}</h3>
      );
    }
    case 'by-character':
      return (
        <>
          <hr className="arc-divider" />
          <h4 className="arc-subhead">
            {PANEL_TEXT.byCharacter} <span className="arc-count">{item.count}</span>
          </h4>
        </>
      );
    case 'group':
      return (
        <button type="button" className="arc-group-head" aria-expanded={!item.shut} onClick={() => setView((x) => ({ ...x, collapsedGroups: toggleIn(x.collapsedGroups, groupKey(item.status, item.name)) }))}>
          <span className={item.name === UNASSIGNED ? 'arc-muted' : undefined}>{item.name}</span> <span className="arc-count">{item.count}</span>
        </button>
      );
    case 'row':
      return <QuestionRow store={store} project={project} question={item.question} expanded={view.expanded === item.question.id} focusSeq={view.focus?.id === item.question.id ? view.focus.seq : 0} setView={setView} />;
  }
}

interface RowProps {
  store: PlannerStore;
  project: Project;
  question: ArcRecord;
  expanded: boolean;
  focusSeq: number;
  setView(f: (x: QuestionsView) => QuestionsView): void;
}

function StatusGlyph({ status }: { status: QuestionStatus }) {
  return (
    <span className={`arc-glyph arc-glyph--${status}${status === 'answered' ? ' arc-type-text' : ''}`} style={status === 'answered' ? { ['--type-color' as string]: ANSWERED_GREEN } : undefined}>
      {STATUS_GLYPH[status]}
    </span>
  );
}

function QuestionRow({ store, project, question, expanded, focusSeq, setView }: RowProps) {
  const status = statusOf(question);
  const type = typeOf(KIND, question);
  const text = typeof question['text'] === 'string' ? question['text'] : '';
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (focusSeq > 0) ref.current?.scrollIntoView?.({ block: 'nearest' });
  }, [focusSeq]);
  return (
    <div ref={ref} className={`arc-row arc-row--${status}${expanded ? ' is-expanded' : ''}`} data-question={question.id}>
      <div className="arc-row-line">
        <button type="button" className="arc-status-button" title={PANEL_TEXT.cycleTitle} aria-label={`Status ${status}: ${PANEL_TEXT.cycleTitle}`} onClick={() => store.update((s) => q.cycleQuestionStatus(s, question.id))}>
          <StatusGlyph status={status} />
        </button>
        <button type="button" className="arc-row-text" aria-expanded={expanded} onClick={() => setView((x) => toggleExpanded(x, question.id))}>
          {text === '' ? <em className="arc-muted">Untitled</em> : text}
        </button>
        <span className="arc-type-badge arc-type-text" style={{ ['--type-color' as string]: type.color, borderColor: type.color }}>
          {type.label}
        </span>
      </div>
      {expanded && <QuestionEditor store={store} project={project} question={question} close={() => setView((x) => ({ ...x, expanded: null }))} />}
    </div>
  );
}

function QuestionEditor({ store, project, question, close }: { store: PlannerStore; project: Project; question: ArcRecord; close(): void }) {
  const id = question.id;
  const board: Board = activeBoard(project);
  const chars = useMemo(() => characterList(project), [project]);
  const type = typeOf(KIND, question);
  const status = statusOf(question);
  const update = (changes: Partial<ArcRecord>): void => store.update((s) => q.updateQuestion(s, id, changes));
  const buildable = canBuildStep(question, board.id);
  const sceneButton = sceneButtonFor(buildable, 'question', (role) => store.update((s) => q.buildQuestionStep(s, id, role)));
  return (
    <div className="arc-editor">
      <textarea className="arc-input" aria-label="Question" placeholder="What is the story question?" spellCheck autoFocus value={typeof question['text'] === 'string' ? question['text'] : ''} onChange={(e) => update({ text: e.target.value })} />
      <TypeField types={QUESTION_TYPES} type={type} update={update} />
      <CharacterField element={question} characters={chars} labelStyle={question['type'] === 'character' ? { color: '#3b82f6' } : undefined} update={update} />
      <BoardField element={question} project={project} update={update} />
      <StatusField statuses={QUESTION_STATUSES} labels={STATUS_LABEL} status={status} update={update} />
      <SlotRows
        kind={KIND}
        board={board}
        element={question}
        update={update}
        stepPickerLabel="Add a scene to Developed"
        toggleStep={(slot) => store.update((st) => q.toggleStage(st, id, slot))}
        sceneButton={sceneButton}
      />
      <textarea className="arc-input" aria-label="Notes" placeholder="Notes on this question…" spellCheck value={typeof question['notes'] === 'string' ? question['notes'] : ''} onChange={(e) => update({ notes: e.target.value })} />
      <EditorFoot
        onRemove={() => {
          store.update((s) => q.removeQuestion(s, id));
          close();
        }}
        onConfirm={close}
      />
    </div>
  );
}
