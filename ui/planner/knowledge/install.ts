// Story knowledge in the page: the panel's place among the side panels, the
// menu commands, the quick-add kind and the knowledge chips of the cards.
import { hostWindow } from '../../frame/platform';
import { ignoreFailure } from '../../frame/host';
import type { Store } from '../../frame/store';
import { menuAction, type PlannerAction } from '../actions';
import type { PlannerStore } from '../store/plannerStore';
import { registerCardPart } from '../board/cardParts';
import { closePanel, openPanel, shareMinimumWidth, sidePanels, togglePanel } from '../arcs/sidePanels';
import { openQuickAdd, registerQuickAdd } from '../arcs/quickAdd';
import { addKnowledge, updateKnowledge } from './commands';
import { makeCardParts } from './CardKnowledge';
import { createKnowledgeView, initialView, type KnowledgeView } from './viewState';
import { NO_FILTER } from './model';

export const PANEL_ID = 'story-knowledge';
const hasProject = (s: { project: unknown }): boolean => s.project !== null;

export interface KnowledgeServices {
  view: Store<KnowledgeView>;
  actions: PlannerAction[];
  closePanel(): void;
  /** Writes the typed name to its item, if one is pending. */
  commitName(): void;
  showItem(id: string): void;
  stop(): void;
}

export function installKnowledge(store: PlannerStore, options: { enforceMinWidth?: (width: number) => unknown; openArc?: (id: string) => void } = {}): KnowledgeServices {
  const view = createKnowledgeView();
  const open = (): void => sidePanels.update((o) => openPanel(o, PANEL_ID));
  const close = (): void => sidePanels.update((o) => closePanel(o, PANEL_ID));
  const commitName = (): void => {
    const pending = view.getState().pending;
    if (!pending) return;
    view.update((v) => ({ ...v, pending: null }));
    store.update((s) => updateKnowledge(s, pending.id, { name: pending.text }));
  };
  const showItem = (id: string): void => {
    commitName();
    open();
    view.update((v) => ({ ...v, filter: NO_FILTER, expanded: id, focus: { id, seq: (v.focus?.seq ?? 0) + 1 } }));
  };
  let wasOpen = sidePanels.getState().includes(PANEL_ID);
  const stopOrder = sidePanels.subscribe(() => {
    const isOpen = sidePanels.getState().includes(PANEL_ID);
    // However the panel goes (its button, the menu, another panel pushing it
    // out), the name being typed is kept before the item collapses.
    if (wasOpen && !isOpen) {
      commitName();
      view.update(() => initialView);
    }
    wasOpen = isOpen;
  });
  const enforce = options.enforceMinWidth ?? ((width: number) => ignoreFailure(hostWindow.enforceMinWidth(width)));
  const stopWidth = shareMinimumWidth(enforce);
  const stopQuickAdd = registerQuickAdd('kn', (text) => {
    store.update((s) => addKnowledge(s, 'quick-add', { name: text }).state);
    open();
  });
  const parts = makeCardParts(store, { openItem: options.openArc ?? showItem });
  const stopCard = registerCardPart({ id: 'story-knowledge', order: 30, Scene: parts.SceneKnowledge, Stack: parts.StackKnowledge });
  const actions: PlannerAction[] = [
    menuAction('host-view-kn', () => sidePanels.update((o) => togglePanel(o, PANEL_ID)), { enabled: hasProject }),
    menuAction('host-add-kn', () => openQuickAdd('kn'), { enabled: hasProject }),
    { id: 'focus-kn', enabled: hasProject, perform: (_ctx, id) => id && showItem(id) },
  ];
  const stopProject = store.subscribe(() => {
    if (store.getState().project === null && sidePanels.getState().includes(PANEL_ID)) close();
  });
  return {
    view,
    actions,
    closePanel: close,
    commitName,
    showItem,
    stop() {
      close();
      stopOrder();
      stopWidth();
      stopQuickAdd();
      stopCard();
      stopProject();
    },
  };
}
