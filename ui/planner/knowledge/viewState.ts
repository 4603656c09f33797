// What the knowledge views remember while the planner is open: the panel's
// filters, the expanded item and the name being typed. Not project data.
import { createStore, type Store } from '../../frame/store';
import { NO_FILTER, type PanelFilter } from './model';

export interface KnowledgeView {
  expanded: string | null;
  filter: PanelFilter;
  /** The name typed into the expanded item, written to it when the field or the panel is left. */
  pending: { id: string; text: string } | null;
  focus: { id: string; seq: number } | null;
}

export const initialView: KnowledgeView = { expanded: null, filter: NO_FILTER, pending: null, focus: null };
export const createKnowledgeView = (): Store<KnowledgeView> => createStore(initialView);
