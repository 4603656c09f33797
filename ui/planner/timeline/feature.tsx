// The story timeline as a planner feature: the side panel, its toolbar button
// and the menu's Timeline item ("host-view-timeline").
import { hostWindow } from '../../frame/platform';
import { ignoreFailure } from '../../frame/host';
import { menuAction } from '../actions';
import type { Feature } from '../feature';
import { SideDock, useSidePanelOpen } from '../arcs/SideDock';
import { closePanel, shareMinimumWidth, sidePanels, togglePanel } from '../arcs/sidePanels';
import { TIMELINE_VIEW } from './viewState';
import { TIMELINE_TEXT, TimelinePanel } from './TimelinePanel';
import './timeline.css';

export const TIMELINE_PANEL = 'story-timeline';

function TimelineIcon() {
  return (
    <svg viewBox="0 0 16 16" width={14} height={14} aria-hidden="true" focusable="false">
      <path d="M2 8h12M4 5v6M8 4v8M12 6v4" fill="none" stroke="currentColor" strokeWidth={1.7} strokeLinecap="round" />
    </svg>
  );
}

const timeline: Feature = {
  id: 'timeline',
  install(ctx) {
    const dropView = ctx.store.addView(TIMELINE_VIEW);
    const stopWidth = shareMinimumWidth((width) => ignoreFailure(hostWindow.enforceMinWidth(width)));
    const close = (): void => sidePanels.update((o) => closePanel(o, TIMELINE_PANEL));
    // A project closed takes its panel with it.
    const stopProject = ctx.store.subscribe(() => {
      if (ctx.store.getState().project === null && sidePanels.getState().includes(TIMELINE_PANEL)) close();
    });
    return {
      panels: [
        {
          id: TIMELINE_PANEL,
          View: () => (
            <SideDock id={TIMELINE_PANEL}>
              <TimelinePanel store={ctx.store} close={close} />
            </SideDock>
          ),
          button: {
            label: TIMELINE_TEXT.title,
            title: 'Open Story Timeline',
            openTitle: TIMELINE_TEXT.close,
            Icon: TimelineIcon,
            action: 'view-timeline',
            useOpen: () => useSidePanelOpen(TIMELINE_PANEL),
          },
        },
      ],
      actions: [menuAction('host-view-timeline', () => sidePanels.update((o) => togglePanel(o, TIMELINE_PANEL)), { enabled: (s) => s.project !== null })],
      stop() {
        stopProject();
        stopWidth();
        close();
        dropView();
      },
    };
  },
};

export default timeline;
