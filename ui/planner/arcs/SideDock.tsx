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

/**
 * Tells the page how many side panels are open. The panels stand over the
 * board's right side rather than narrowing it: a long board re-laid out to a
 * new width costs far more than the panel itself. The toolbar keeps its
 * buttons clear of them and every row of cards gets room to scroll its last
 * cards out from under them (planner.css, board.css); nothing else changes.
 */
export function markOpenPanels(root: HTMLElement | null, open: number): void {
  if (!root) return;
  if (open > 0) root.dataset['sidePanels'] = String(Math.min(open, 2));
  else delete root.dataset['sidePanels'];
}
