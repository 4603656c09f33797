// The dashboard window edits the arc lists in its own page and sends each
// changed list back whole on the same-origin channel "planner-dashboard"
// ({type: "sq-update" | "pp-update" | "kn-update", payload: the list}); the
// planner replaces its list with it, as one edit. The channel is outside input:
// anything but a list of records with text ids is ignored.
import type { ArcRecord } from '../model/types';
import { edit } from '../store/edit';
import type { PlannerState, PlannerStore } from '../store/plannerStore';
import type { ArcKind } from './kinds';

export const DASHBOARD_CHANNEL = 'planner-dashboard';

/** The records of a dashboard list; null when the payload is not a list. */
export function dashboardList(payload: unknown): ArcRecord[] | null {
  if (!Array.isArray(payload)) return null;
  return payload.filter((x): x is ArcRecord => typeof x === 'object' && x !== null && !Array.isArray(x) && typeof (x as ArcRecord).id === 'string');
}

/** The project's list of `kind` replaced by the dashboard's, through the edit entry point. */
export function replaceList(state: PlannerState, kind: ArcKind, list: readonly ArcRecord[]): PlannerState {
  if (!state.project) return state;
  return edit(state, (p) => ({ ...p, records: { ...p.records, [kind.list]: [...list] } }));
}

type Handler = (payload: unknown) => void;
const handlers = new Map<string, Handler>();
let channel: BroadcastChannel | null = null;

function receive(event: MessageEvent): void {
  const data: unknown = event.data;
  if (typeof data !== 'object' || data === null) return;
  const type = (data as { type?: unknown }).type;
  if (typeof type !== 'string') return;
  handlers.get(type)?.((data as { payload?: unknown }).payload);
}

/**
 * Applies the dashboard's `type` message to the list of `kind` while installed.
 * The channel is open while any kind listens; without the platform's channels
 * nothing is listened to.
 */
export function listenToDashboard(store: PlannerStore, type: string, kind: ArcKind): () => void {
  handlers.set(type, (payload) => {
    const list = dashboardList(payload);
    if (list) store.update((s) => replaceList(s, kind, list));
  });
  if (!channel && typeof BroadcastChannel !== 'undefined') {
    channel = new BroadcastChannel(DASHBOARD_CHANNEL);
    channel.addEventListener('message', receive);
  }
  return () => {
    handlers.delete(type);
    if (handlers.size === 0 && channel) {
      channel.close();
      channel = null;
    }
  };
}
