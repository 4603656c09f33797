// Story knowledge in the page: the panel's place among the side panels, the
// menu commands, the quick-add kind and the knowledge chips of the cards.
import type { Store } from '../../frame/store';
import type { PlannerAction } from '../actions';
import type { PlannerStore } from '../store/plannerStore';
import { wireArcPanel } from '../arcs/install';
import { addKnowledge, updateKnowledge } from './commands';
import { makeCardParts } from './CardKnowledge';
import { createKnowledgeView, initialView, type KnowledgeView } from './viewState';
import { KIND, NO_FILTER } from './model';

export const PANEL_ID = 'story-knowledge';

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
  const commitName = (): void => {
    const pending = view.getState().pending;
    if (!pending) return;
    view.update((v) => ({ ...v, pending: null }));
    store.update((s) => updateKnowledge(s, pending.id, { name: pending.text }));
  };
  const showItem = (id: string): void => {
    commitName();
    wiring.open();
    view.update((v) => ({ ...v, filter: NO_FILTER, expanded: id, focus: { id, seq: (v.focus?.seq ?? 0) + 1 } }));
  };
  const parts = makeCardParts(store, { openItem: options.openArc ?? showItem });
  const wiring = wireArcPanel(store, {
    panelId: PANEL_ID,
    short: 'kn',
    kind: KIND,
    quickAdd: (text) => store.update((s) => addKnowledge(s, 'quick-add', { name: text }).state),
    show: showItem,
    // However the panel goes (its button, the menu, another panel pushing it
    // out), the name being typed is kept before the item collapses.
    closed: () => {
      commitName();
      view.update(() => initialView);
    },
    card: { id: 'story-knowledge', order: 30, Scene: parts.SceneKnowledge, Stack: parts.StackKnowledge },
    enforceMinWidth: options.enforceMinWidth,
  });
  return {
    view,
    actions: wiring.actions,
    closePanel: wiring.close,
    commitName,
    showItem,
    stop() {
      // Closed while still watched, so a name being typed is kept.
      wiring.close();
      wiring.stop();
    },
  };
}
