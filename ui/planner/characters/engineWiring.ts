// What both engines share in the page: a side panel among the others, the
// shared minimum window width, a quick-add kind, closing with the project,
// and the engine states closed → partial → full.
import { ignoreFailure } from '../../frame/host';
import { hostWindow } from '../../frame/platform';
import { closePanel, openPanel, shareMinimumWidth, sidePanels } from '../arcs/sidePanels';
import { openQuickAdd, registerQuickAdd, type QuickAddKind } from '../arcs/quickAdd';
import { withView, viewOf, type ViewKey } from '../store/views';
import type { PlannerStore } from '../store/plannerStore';

export type EngineState = 'closed' | 'partial' | 'full';

export interface EngineViewBase {
  wide: boolean;
  chosen: string | null;
}

export interface EngineWiring {
  state(): EngineState;
  /** Opens the engine narrow or wide (or closes it). */
  show(state: EngineState): void;
  openQuickAdd(): void;
  stop(): void;
}

export function wireEngine<V extends EngineViewBase>(
  store: PlannerStore,
  key: ViewKey<V>,
  o: { panelId: string; quickAdd: QuickAddKind; add(name: string): void; closed(view: V): V; enforceMinWidth?: (width: number) => unknown },
): EngineWiring {
  const stopView = store.addView(key);
  const setView = (f: (v: V) => V): void => store.update((s) => withView(s, key, f(viewOf(s, key))));
  const isOpen = (): boolean => sidePanels.getState().includes(o.panelId);
  const state = (): EngineState => (!isOpen() ? 'closed' : viewOf(store.getState(), key).wide ? 'full' : 'partial');
  const show = (next: EngineState): void => {
    if (next === 'closed') {
      sidePanels.update((order) => closePanel(order, o.panelId));
      return;
    }
    setView((v) => (v.wide === (next === 'full') ? v : { ...v, wide: next === 'full' }));
    sidePanels.update((order) => openPanel(order, o.panelId));
  };
  let wasOpen = isOpen();
  const stopOrder = sidePanels.subscribe(() => {
    const open = isOpen();
    if (wasOpen && !open) setView(o.closed);
    wasOpen = open;
  });
  const stopWidth = shareMinimumWidth(o.enforceMinWidth ?? ((width: number) => ignoreFailure(hostWindow.enforceMinWidth(width))));
  const stopQuickAdd = registerQuickAdd(o.quickAdd, (name) => {
    o.add(name);
    show(state() === 'full' ? 'full' : 'partial');
  });
  const stopProject = store.subscribe(() => {
    if (store.getState().project === null && isOpen()) show('closed');
  });
  return {
    state,
    show,
    openQuickAdd: () => openQuickAdd(o.quickAdd),
    stop() {
      stopOrder();
      stopWidth();
      stopQuickAdd();
      stopProject();
      show('closed');
      stopView();
    },
  };
}
