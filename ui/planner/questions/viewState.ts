// What the question views remember while the planner is open: the panel's
// filters, the expanded question, the collapsed groups and the type chosen for
// new questions. Not project data: no undo step, nothing saved.
import { createStore, type Store } from '../../frame/store';
import type { ArcRecord, Board, Project } from '../model/types';
import { activeBoard } from '../model/project';
import { visibleElements } from '../arcs/visibility';
import { indexQuestions, NO_FILTER, type PanelFilter, type QuestionIndex, type QuestionStatus } from './model';

export interface QuestionsView {
  expanded: string | null;
  filter: PanelFilter;
  /** Sections collapsed by the writer ("answered" starts expanded, "dropped" collapsed). */
  collapsedSections: ReadonlySet<QuestionStatus>;
  /** Character groups collapsed, per section and name. */
  collapsedGroups: ReadonlySet<string>;
  /** The type the pickers give new questions: the last one chosen. */
  newType: string;
  /** A request to show one question (its id), numbered so a repeat is seen. */
  focus: { id: string; seq: number } | null;
}

export const initialView: QuestionsView = {
  expanded: null,
  filter: NO_FILTER,
  collapsedSections: new Set(['dropped']),
  collapsedGroups: new Set(),
  newType: 'central',
  focus: null,
};

export const createQuestionsView = (): Store<QuestionsView> => createStore(initialView);

export const groupKey = (status: QuestionStatus, name: string): string => `${status}\u0000${name}`;

export function toggleIn<T>(set: ReadonlySet<T>, value: T): ReadonlySet<T> {
  const next = new Set(set);
  if (!next.delete(value)) next.add(value);
  return next;
}

/** Expands a question, or collapses it when it already was. */
export const toggleExpanded = (v: QuestionsView, id: string): QuestionsView => ({ ...v, expanded: v.expanded === id ? null : id });

/** The focus request: filters back to "all", the question expanded. */
export const focusQuestion = (v: QuestionsView, id: string): QuestionsView => ({ ...v, filter: NO_FILTER, expanded: id, focus: { id, seq: (v.focus?.seq ?? 0) + 1 } });

export interface BoardQuestions {
  board: Board | null;
  visible: ArcRecord[];
  index: QuestionIndex;
}

const NONE: BoardQuestions = { board: null, visible: [], index: indexQuestions([]) };

/**
 * The questions shown on the board on screen, indexed for the cards. Computed
 * again only when the list, the board, or its titles and point-of-view
 * characters change; `board` is the board on screen now.
 */
export function visibleQuestionsSelector(): (project: Project | null) => BoardQuestions {
  let last: { list: unknown; id: string; titles: unknown; pov: unknown; visible: ArcRecord[]; index: QuestionIndex } | null = null;
  return (project) => {
    if (!project) return NONE;
    const board = activeBoard(project);
    const list = project.records.storyQuestions;
    if (!last || last.list !== list || last.id !== board.id || last.titles !== board.titles || last.pov !== board.slotPovChars) {
      const visible = visibleElements(list, board);
      last = { list, id: board.id, titles: board.titles, pov: board.slotPovChars, visible, index: indexQuestions(visible) };
    }
    return { board, visible: last.visible, index: last.index };
  };
}
