// What the Story Timeline panel shows beside the project and does not save.
import type { PlannerState } from '../store/plannerStore';
import { viewKey, viewOf, withView } from '../store/views';

export interface TimelineView {
  tab: 'timeline' | 'zones';
  newestFirst: boolean;
  /** The slot whose "Assign to zone" menu is open. */
  assigning: number | null;
  unassignedOpen: boolean;
  /** The zone whose name is being edited. */
  renaming: string | null;
  /** The add-zone field's text, or null while it is closed. */
  adding: string | null;
}

export const initialTimelineView: TimelineView = { tab: 'timeline', newestFirst: false, assigning: null, unassignedOpen: false, renaming: null, adding: null };

/** Another project: no menu or field of the old one stays open. */
const afterProjectReplaced = (v: TimelineView): TimelineView => (v.assigning === null && v.renaming === null && v.adding === null ? v : { ...v, assigning: null, renaming: null, adding: null });

export const TIMELINE_VIEW = viewKey<TimelineView>('timeline', initialTimelineView, {
  projectReplaced: afterProjectReplaced,
  // The open assign menu follows its slot, or closes when the slot goes.
  structuralEdit: (v, _board, remap) => (v.assigning === null ? v : { ...v, assigning: remap.scene(v.assigning) }),
});

export const timelineView = (s: PlannerState): TimelineView => viewOf(s, TIMELINE_VIEW);
export const updateTimelineView = (s: PlannerState, change: (v: TimelineView) => TimelineView): PlannerState => withView(s, TIMELINE_VIEW, change(timelineView(s)));
