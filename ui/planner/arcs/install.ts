// The page wiring every arc side panel shares: its place among the side panels,
// the shared minimum window width, its quick-add kind, its card part, its menu
// commands (show/hide, add, the Arcs overlay's "Edit arc details") and closing
// with the project. Each kind passes what it adds and what happens on closing.
import { hostWindow } from '../../frame/platform';
import { ignoreFailure } from '../../frame/host';
import { menuAction, type PlannerAction } from '../actions';
import type { PlannerStore } from '../store/plannerStore';
import { registerCardPart, type CardPart } from '../board/cardParts';
import { closePanel, openPanel, shareMinimumWidth, sidePanels, togglePanel, type PanelOrder } from './sidePanels';
import { registerQuickAdd, openQuickAdd, type QuickAddKind } from './quickAdd';
import { listenToDashboard } from './dashboard';
import type { ArcKind } from './kinds';

const hasProject = (s: { project: unknown }): boolean => s.project !== null;

export interface ArcPanelOptions {
  panelId: string;
  /** The kind's short id: quick-add kind and the `host-view-…`, `host-add-…`, `focus-…` commands. */
  short: QuickAddKind;
  /** Adds an element from the quick-add text. */
  quickAdd(text: string): void;
  /** Opens the panel on one element. */
  show(id: string): void;
  /** Called on every change of the side panels, before `closed` when this panel has just gone. */
  orderChanged?(order: PanelOrder): void;
  /** The panel has just closed, by any means. */
  closed(): void;
  card: CardPart;
  /** The kind whose list the dashboard's "<short>-update" message replaces. */
  kind: ArcKind;
  enforceMinWidth?: ((width: number) => unknown) | undefined;
}

export interface ArcPanelWiring {
  open(): void;
  close(): void;
  actions: PlannerAction[];
  /** Undoes every registration, then closes the panel. */
  stop(): void;
}

export function wireArcPanel(store: PlannerStore, o: ArcPanelOptions): ArcPanelWiring {
  const open = (): void => sidePanels.update((order) => openPanel(order, o.panelId));
  const close = (): void => sidePanels.update((order) => closePanel(order, o.panelId));
  let wasOpen = sidePanels.getState().includes(o.panelId);
  const stopOrder = sidePanels.subscribe(() => {
    const order = sidePanels.getState();
    o.orderChanged?.(order);
    const isOpen = order.includes(o.panelId);
    if (wasOpen && !isOpen) o.closed();
    wasOpen = isOpen;
  });
  const enforce = o.enforceMinWidth ?? ((width: number) => ignoreFailure(hostWindow.enforceMinWidth(width)));
  const stopWidth = shareMinimumWidth(enforce);
  const stopQuickAdd = registerQuickAdd(o.short, (text) => {
    o.quickAdd(text);
    open();
  });
  const stopCard = registerCardPart(o.card);
  const stopDashboard = listenToDashboard(store, `${o.short}-update`, o.kind);
  const actions: PlannerAction[] = [
    menuAction(`host-view-${o.short}`, () => sidePanels.update((order) => togglePanel(order, o.panelId)), { enabled: hasProject }),
    menuAction(`host-add-${o.short}`, () => openQuickAdd(o.short), { enabled: hasProject }),
    { id: `focus-${o.short}`, enabled: hasProject, perform: (_ctx, id) => id && o.show(id) },
  ];
  // A project closed or replaced takes its panel with it.
  const stopProject = store.subscribe(() => {
    if (store.getState().project === null && sidePanels.getState().includes(o.panelId)) close();
  });
  return {
    open,
    close,
    actions,
    stop() {
      stopOrder();
      stopWidth();
      stopQuickAdd();
      stopCard();
      stopDashboard();
      stopProject();
      close();
    },
  };
}
