// Story questions in the page: the panel's place among the side panels, the
// menu commands, the quick-add kind and the parts of the board's cards.
import type { Store } from '../../frame/store';
import type { PlannerAction } from '../actions';
import type { PlannerStore } from '../store/plannerStore';
import { markOpenPanels } from '../arcs/SideDock';
import { wireArcPanel } from '../arcs/install';
import { addQuestion } from './commands';
import { KIND } from './model';
import { makeCardParts } from './CardQuestions';
import { createQuestionsView, focusQuestion, type QuestionsView } from './viewState';

export const PANEL_ID = 'story-questions';

export interface QuestionsServices {
  view: Store<QuestionsView>;
  actions: PlannerAction[];
  cardParts: ReturnType<typeof makeCardParts>;
  openPanel(): void;
  closePanel(): void;
  /** Opens the panel on one question: filters cleared, the question expanded and scrolled to. */
  showQuestion(id: string): void;
  stop(): void;
}

export function installQuestions(store: PlannerStore, options: { enforceMinWidth?: (width: number) => unknown; root?: HTMLElement | null } = {}): QuestionsServices {
  const view = createQuestionsView();
  const showQuestion = (id: string): void => {
    wiring.open();
    view.update((v) => focusQuestion(v, id));
  };

  const root = options.root === undefined ? (typeof document === 'undefined' ? null : document.documentElement) : options.root;
  const cardParts = makeCardParts(store, view, { openQuestion: showQuestion });
  const wiring = wireArcPanel(store, {
    panelId: PANEL_ID,
    short: 'sq',
    kind: KIND,
    quickAdd: (text) => store.update((s) => addQuestion(s, 'quick-add', { text }).state),
    show: showQuestion,
    orderChanged: (order) => markOpenPanels(root, order.length),
    // Closing the panel, by any means, collapses the expanded question.
    closed: () => view.update((v) => (v.expanded === null ? v : { ...v, expanded: null })),
    card: { id: 'story-questions', order: 10, Scene: cardParts.SceneQuestions, Stack: cardParts.StackQuestions },
    enforceMinWidth: options.enforceMinWidth,
  });

  return { view, actions: wiring.actions, cardParts, openPanel: wiring.open, closePanel: wiring.close, showQuestion, stop: wiring.stop };
}
