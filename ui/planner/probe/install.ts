// The Probe search in the page: whether it is open (a view of its own, closed
// when another project takes the open one's place), the menu command and the
// key that open or close it, and the jump from a result to its scene.
import { menuAction, type PlannerAction } from '../actions';
import { goToSlot } from '../board/commands';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import { viewKey, viewOf, withView } from '../store/views';

export interface ProbeView {
  open: boolean;
}

const CLOSED: ProbeView = { open: false };
export const PROBE_VIEW = viewKey<ProbeView>('probe', CLOSED, () => CLOSED);

export const probeOpen = (s: PlannerState): boolean => viewOf(s, PROBE_VIEW).open;
export const setProbeOpen = (s: PlannerState, open: boolean): PlannerState => withView(s, PROBE_VIEW, open ? { open } : CLOSED);
/** Opening needs a project to search. */
export const toggleProbe = (s: PlannerState): PlannerState => setProbeOpen(s, !probeOpen(s) && s.project !== null);

/** Closes the search and shows the scene of the chosen result, on its board. */
export const jumpToScene = (s: PlannerState, boardId: string, slot: number): PlannerState => goToSlot(setProbeOpen(s, false), boardId, slot);

export const PROBE_KEYS = ['CmdOrCtrl+K'] as const;

export interface ProbeServices {
  actions: readonly PlannerAction[];
  stop(): void;
}

export function installProbe(store: PlannerStore): ProbeServices {
  const dropView = store.addView(PROBE_VIEW);
  const actions = [menuAction('host-probe-search', () => store.update(toggleProbe), { keys: PROBE_KEYS, enabled: (s) => s.project !== null || probeOpen(s) })];
  return { actions, stop: dropView };
}
