// What the plant views remember while the planner is open: the panel's
// filters, the expanded plant and the collapsed character groups. Not project
// data: no undo step, nothing saved.
import { createStore, type Store } from '../../frame/store';
import { NO_FILTER, type PanelFilter } from './model';

export interface PlantsView {
  expanded: string | null;
  filter: PanelFilter;
  collapsedGroups: ReadonlySet<string>;
  /** A request to show one plant (its id), numbered so a repeat is seen. */
  focus: { id: string; seq: number } | null;
}

/** Every opening of the panel starts here: filters at "all", nothing expanded. */
export const initialView: PlantsView = { expanded: null, filter: NO_FILTER, collapsedGroups: new Set(), focus: null };

export const createPlantsView = (): Store<PlantsView> => createStore(initialView);

export const toggleExpanded = (v: PlantsView, id: string): PlantsView => ({ ...v, expanded: v.expanded === id ? null : id });

export const focusPlant = (v: PlantsView, id: string): PlantsView => ({ ...v, filter: NO_FILTER, expanded: id, focus: { id, seq: (v.focus?.seq ?? 0) + 1 } });
