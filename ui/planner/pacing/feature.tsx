// The pacing warning as a planner feature: its badge in the toolbar.
import type { Feature } from '../feature';
import { PacingBadge } from './PacingBadge';
import './pacing.css';

/** After the board's own controls. */
const ORDER = 35;

const pacing: Feature = {
  id: 'pacing',
  install(ctx) {
    return {
      toolbarItems: [{ id: 'pacing', order: ORDER, Component: () => <PacingBadge store={ctx.store} /> }],
      stop: () => undefined,
    };
  },
};

export default pacing;
