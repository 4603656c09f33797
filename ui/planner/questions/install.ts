// Story questions in the page: the panel's place among the side panels, the
// menu commands, the quick-add kind and the parts of the board's cards.
import { hostWindow } from '../../frame/platform';
import { ignoreFailure } from '../../frame/host';
import type { Store } from '../../frame/store';
import { menuAction, type PlannerAction } from '../actions';
import type { PlannerStore } from '../store/plannerStore';
import { registerCardPart } from '../board/cardParts';
import { closePanel, openPanel, shareMinimumWidth, sidePanels, togglePanel } from '../arcs/sidePanels';
import { dockWidth } from '../arcs/SideDock';
import { registerQuickAdd, openQuickAdd } from '../arcs/quickAdd';
import { addQuestion } from './commands';
import { makeCardParts } from './CardQuestions';
import { createQuestionsView, focusQuestion, type QuestionsView } from './viewState';

export const PANEL_ID = 'story-questions';
const hasProject = (s: { project: unknown }): boolean => s.project !== null;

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
  const open = (): void => sidePanels.update((o) => openPanel(o, PANEL_ID));
  const close = (): void => sidePanels.update((o) => closePanel(o, PANEL_ID));
  const showQuestion = (id: string): void => {
    open();
    view.update((v) => focusQuestion(v, id));
  };

  const root = options.root === undefined ? (typeof document === 'undefined' ? null : document.documentElement) : options.root;
  let wasOpen = sidePanels.getState().includes(PANEL_ID);
  const stopOrder = sidePanels.subscribe(() => {
    const order = sidePanels.getState();
    root?.style.setProperty('--vl-side-dock', dockWidth(order.length));
    const isOpen = order.includes(PANEL_ID);
    // Closing the panel, by any means, collapses the expanded question.
    if (wasOpen && !isOpen) view.update((v) => (v.expanded === null ? v : { ...v, expanded: null }));
    wasOpen = isOpen;
  });
  const enforce = options.enforceMinWidth ?? ((width: number) => ignoreFailure(hostWindow.enforceMinWidth(width)));
  const stopWidth = shareMinimumWidth(enforce);
  const stopQuickAdd = registerQuickAdd('sq', (text) => {
    store.update((s) => addQuestion(s, 'quick-add', { text }).state);
    open();
  });
  const cardParts = makeCardParts(store, view, { openQuestion: showQuestion });
  const stopCard = registerCardPart({ id: 'story-questions', order: 10, Scene: cardParts.SceneQuestions, Stack: cardParts.StackQuestions });

  const actions: PlannerAction[] = [
    menuAction('host-view-sq', () => sidePanels.update((o) => togglePanel(o, PANEL_ID)), { enabled: hasProject }),
    menuAction('host-add-sq', () => openQuickAdd('sq'), { enabled: hasProject }),
    // The Arcs overlay's "Edit arc details": the panel open on one question.
    { id: 'focus-sq', enabled: hasProject, perform: (_ctx, id) => id && showQuestion(id) },
  ];
  // A project closed or replaced takes its panel with it.
  const stopProject = store.subscribe(() => {
    if (store.getState().project === null && sidePanels.getState().includes(PANEL_ID)) close();
  });

  return {
    view,
    actions,
    cardParts,
    openPanel: open,
    closePanel: close,
    showQuestion,
    stop() {
      stopOrder();
      stopWidth();
      stopQuickAdd();
      stopCard();
      stopProject();
      close();
    },
  };
}
