// The Location Engine in the page: its side panel and states, the quick-add
// kind and the Characters menu's location commands.
import { menuAction, type PlannerAction } from '../actions';
import { wireEngine, type EngineState, type EngineViewBase } from '../characters/engineWiring';
import { edit } from '../store/edit';
import type { PlannerStore } from '../store/plannerStore';
import { viewKey, viewOf, withView } from '../store/views';
import { addLocation } from './model';

export const PANEL_ID = 'location-engine';

export interface LocationView extends EngineViewBase {
  /** The board location filter: at most one name. */
  filter: string | null;
  /** The last photo error, shown under the drop zone. */
  photoError: string | null;
}

const initial: LocationView = { wide: false, chosen: null, filter: null, photoError: null };
export const LOCATION_VIEW = viewKey<LocationView>('locations', initial, () => initial);

/** Closing clears the choice and any photo error. */
const closed = (v: LocationView): LocationView => ({ ...v, chosen: null, photoError: null });

/** The toolbar icon's step: closed → partial → full → closed. */
export const NEXT_STATE: Record<EngineState, EngineState> = { closed: 'partial', partial: 'full', full: 'closed' };
export const STATE_TITLE: Record<EngineState, string> = { closed: 'Open Location Engine', partial: 'Expand Location Engine', full: 'Close Location Engine' };

export function clickLocation(v: LocationView, name: string): LocationView {
  if (!v.wide) return { ...v, wide: true, chosen: name };
  return { ...v, chosen: v.chosen === name ? null : name, photoError: null };
}

const hasProject = (s: { project: unknown }): boolean => s.project !== null;

export function installLocations(store: PlannerStore, options: { enforceMinWidth?: (width: number) => unknown } = {}) {
  const engine = wireEngine(store, LOCATION_VIEW, {
    panelId: PANEL_ID,
    quickAdd: 'location',
    add: (name) => store.update((s) => edit(s, (p) => addLocation(p, name), { undo: 'project' })),
    closed,
    enforceMinWidth: options.enforceMinWidth,
  });
  const setView = (f: (v: LocationView) => LocationView): void => store.update((s) => withView(s, LOCATION_VIEW, f(viewOf(s, LOCATION_VIEW))));
  const actions: PlannerAction[] = [
    menuAction('host-view-locations', () => engine.show(engine.state() === 'closed' ? 'partial' : 'closed'), { enabled: hasProject }),
    menuAction('host-add-location', () => engine.openQuickAdd(), { enabled: hasProject }),
    { id: 'location-engine', enabled: hasProject, perform: () => engine.show(NEXT_STATE[engine.state()]) },
  ];
  return { actions, state: engine.state, show: engine.show, setView, stop: engine.stop };
}
