// Where an open side panel stands: at the right of the window, the panels in
// the order they were opened (the newest outermost). Closed, it takes no width.
import type { CSSProperties, ReactNode } from 'react';
import { useStore } from '../../frame/store';
import { SIDE_PANEL_WIDTH, sidePanels } from './sidePanels';
import './arcs.css';

export function useSidePanelOpen(id: string): boolean {
  return useStore(sidePanels).includes(id);
}

export function SideDock({ id, children }: { id: string; children: ReactNode }) {
  const order = useStore(sidePanels);
  const at = order.indexOf(id);
  if (at < 0) return null;
  const style: CSSProperties = { right: (order.length - 1 - at) * SIDE_PANEL_WIDTH, width: SIDE_PANEL_WIDTH };
  return (
    <div className="arc-dock" style={style} data-side-panel={id}>
      {children}
    </div>
  );
}

/** Keeps the page's room for the open panels (the board shrinks beside them). */
export function dockWidth(open: number): string {
  return `${open * SIDE_PANEL_WIDTH}px`;
}
