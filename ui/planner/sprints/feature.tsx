// Writing sprints as a planner feature: one engine for the planner screen, its
// control bar above the board (the menu's Pomodoro Timer and the toolbar's
// timer button show and hide it), the big clock, and the editor's footer.
import type { Feature } from '../feature';
import { menuAction } from '../actions';
import { useStoreSelector } from '../../frame/store';
import { monotonicClock } from './clock';
import { QUOTATIONS } from './quotes';
import { createSprintRuntime, sprints } from './runtime';
import { playSprintSound } from './sounds';
import { SprintBar } from './SprintBar';
import { TimerIcon } from './icons';

export const SPRINT_BAR_ID = 'sprint-bar';

const sprintsFeature: Feature = {
  id: 'sprints',
  install(ctx) {
    const runtime = createSprintRuntime(ctx.store, { clock: monotonicClock, quoteCount: QUOTATIONS.length, sound: playSprintSound });
    sprints.update(() => runtime);
    return {
      layer: () => <SprintBar runtime={runtime} planner={ctx.store} />,
      panels: [
        {
          id: SPRINT_BAR_ID,
          // The bar stands above the board (the layer); the entry gives it its toolbar button.
          View: () => null,
          button: {
            label: 'Writing sprints',
            title: 'Show the sprint timer',
            openTitle: 'Hide the sprint timer',
            Icon: TimerIcon,
            action: 'view-pomodoro',
            useOpen: () => useStoreSelector(runtime.state, (s) => s.open),
          },
        },
      ],
      actions: [menuAction('host-view-pomodoro', () => runtime.toggleOpen(), { enabled: (s) => s.project !== null })],
      stop() {
        // Leaving the planner screen stops the tick.
        runtime.dispose();
        sprints.update((r) => (r === runtime ? null : r));
      },
    };
  },
};

export default sprintsFeature;
