// The side panels (the engines, story questions, plants, knowledge, the story
// timeline): at most two are open, ordered by when they were opened. Opening a
// third closes the one opened longest ago. The window keeps a minimum width
// that grows with the number of open panels.
import { createStore, type Store } from '../../frame/store';

export const MAX_OPEN_PANELS = 2;
/** The width of a side panel unless the layout gives it another. */
export const SIDE_PANEL_WIDTH = 400;
/** The dashboard window's panels are narrower. */
export const DASHBOARD_PANEL_WIDTH = 300;

/** Open panels, oldest first. */
export type PanelOrder = readonly string[];

export function openPanel(order: PanelOrder, id: string): PanelOrder {
  const rest = order.filter((p) => p !== id);
  if (rest.length === order.length - 1 && order[order.length - 1] === id) return order;
  const next = [...rest, id];
  return next.length > MAX_OPEN_PANELS ? next.slice(next.length - MAX_OPEN_PANELS) : next;
}

export function closePanel(order: PanelOrder, id: string): PanelOrder {
  return order.includes(id) ? order.filter((p) => p !== id) : order;
}

export function togglePanel(order: PanelOrder, id: string): PanelOrder {
  return order.includes(id) ? closePanel(order, id) : openPanel(order, id);
}

/** The window's minimum width for this many open side panels. */
export function minimumWidth(open: number): number {
  return open <= 0 ? 900 : open === 1 ? 1000 : open === 2 ? 1400 : 1600;
}

/** One order per page, shared by every feature that has a side panel. */
export const sidePanels: Store<PanelOrder> = createStore<PanelOrder>([]);

/**
 * Tells the shell the minimum width whenever the number of open panels
 * changes. Returns the function that stops it.
 */
export function keepMinimumWidth(store: Store<PanelOrder>, enforce: (width: number) => unknown): () => void {
  let count = store.getState().length;
  return store.subscribe(() => {
    const now = store.getState().length;
    if (now === count) return;
    count = now;
    enforce(minimumWidth(now));
  });
}

let watchers = 0;
let stopWatching: (() => void) | null = null;

/** Every feature with a side panel asks for the width rule; it runs once while any of them is installed. */
export function shareMinimumWidth(enforce: (width: number) => unknown): () => void {
  watchers++;
  stopWatching ??= keepMinimumWidth(sidePanels, enforce);
  let stopped = false;
  return () => {
    if (stopped) return;
    stopped = true;
    if (--watchers === 0) {
      stopWatching?.();
      stopWatching = null;
    }
  };
}
