// Plants and payoffs in the page: the panel's place among the side panels, the
// menu commands, the quick-add kind and the plant parts of the board's cards.
import type { Store } from '../../frame/store';
import type { PlannerAction } from '../actions';
import type { PlannerStore } from '../store/plannerStore';
import { wireArcPanel } from '../arcs/install';
import { addPlant, plantFromPhoto } from './commands';
import { KIND, parsePhotoPlant } from './model';
import { makeCardParts } from './CardPlants';
import { createPlantsView, focusPlant, initialView, type PlantsView } from './viewState';

export const PANEL_ID = 'plant-payoff';
/** The action a photo card runs to plant what it shows; detail: JSON {slot, stack, subtitle, name}. */
export const PLANT_FROM_PHOTO = 'plant-from-photo';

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
  const showPlant = (id: string): void => {
    wiring.open();
    view.update((v) => focusPlant(v, id));
  };
  const parts = makeCardParts(store, { openPlant: options.openArc ?? showPlant });
  const wiring = wireArcPanel(store, {
    panelId: PANEL_ID,
    short: 'pp',
    kind: KIND,
    quickAdd: (text) => store.update((s) => addPlant(s, 'quick-add', { name: text }).state),
    show: showPlant,
    // The panel exists only while open: each opening starts with every filter at "all" and nothing expanded.
    closed: () => view.update(() => initialView),
    card: { id: 'plant-payoff', order: 20, Scene: parts.ScenePlants, Stack: parts.StackPlants },
    enforceMinWidth: options.enforceMinWidth,
  });
  // The photo card's "Add to Plant & Payoff?" sends its slot, stack entry, type and the confirmed name.
  const fromPhoto: PlannerAction = {
    id: PLANT_FROM_PHOTO,
    enabled: (s) => s.project !== null,
    perform: (_ctx, detail) => {
      const photo = parsePhotoPlant(detail);
      if (photo) store.update((s) => plantFromPhoto(s, photo).state);
    },
  };
  return { view, actions: [...wiring.actions, fromPhoto], openPanel: wiring.open, closePanel: wiring.close, showPlant, stop: wiring.stop };
}
