// Plants and payoffs in the page: the panel's place among the side panels, the
// menu commands, the quick-add kind and the plant parts of the board's cards.
import { hostWindow } from '../../frame/platform';
import { ignoreFailure } from '../../frame/host';
import type { Store } from '../../frame/store';
import { menuAction, type PlannerAction } from '../actions';
import type { PlannerStore } from '../store/plannerStore';
import { registerCardPart } from '../board/cardParts';
import { closePanel, openPanel, shareMinimumWidth, sidePanels, togglePanel } from '../arcs/sidePanels';
import { registerQuickAdd, openQuickAdd } from '../arcs/quickAdd';
import { addPlant } from './commands';
import { makeCardParts } from './CardPlants';
import { createPlantsView, focusPlant, initialView, type PlantsView } from './viewState';

export const PANEL_ID = 'plant-payoff';
const hasProject = (s: { project: unknown }): boolean => s.project !== null;

export interface PlantsServices {
  view: Store<PlantsView>;
  actions: PlannerAction[];
  openPanel(): void;
  closePanel(): void;
  showPlant(id: string): void;
  stop(): void;
}

export function installPlants(store: PlannerStore, options: { enforceMinWidth?: (width: number) => unknown; openArc?: (id: string) => void } = {}): PlantsServices {
  const view = createPlantsView();
  const open = (): void => sidePanels.update((o) => openPanel(o, PANEL_ID));
  const close = (): void => sidePanels.update((o) => closePanel(o, PANEL_ID));
  const showPlant = (id: string): void => {
    open();
    view.update((v) => focusPlant(v, id));
  };
  let wasOpen = sidePanels.getState().includes(PANEL_ID);
  const stopOrder = sidePanels.subscribe(() => {
    const isOpen = sidePanels.getState().includes(PANEL_ID);
    // The panel exists only while open: each opening starts with every filter at "all" and nothing expanded.
    if (wasOpen && !isOpen) view.update(() => initialView);
    wasOpen = isOpen;
  });
  const enforce = options.enforceMinWidth ?? ((width: number) => ignoreFailure(hostWindow.enforceMinWidth(width)));
  const stopWidth = shareMinimumWidth(enforce);
  const stopQuickAdd = registerQuickAdd('pp', (text) => {
    store.update((s) => addPlant(s, 'quick-add', { name: text }).state);
    open();
  });
  const parts = makeCardParts(store, { openPlant: options.openArc ?? showPlant });
  const stopCard = registerCardPart({ id: 'plant-payoff', order: 20, Scene: parts.ScenePlants, Stack: parts.StackPlants });
  const actions: PlannerAction[] = [
    menuAction('host-view-pp', () => sidePanels.update((o) => togglePanel(o, PANEL_ID)), { enabled: hasProject }),
    menuAction('host-add-pp', () => openQuickAdd('pp'), { enabled: hasProject }),
    // The Arcs overlay's "Edit arc details": the panel open on one plant.
    { id: 'focus-pp', enabled: hasProject, perform: (_ctx, id) => id && showPlant(id) },
  ];
  const stopProject = store.subscribe(() => {
    if (store.getState().project === null && sidePanels.getState().includes(PANEL_ID)) close();
  });
  return {
    view,
    actions,
    openPanel: open,
    closePanel: close,
    showPlant,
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
