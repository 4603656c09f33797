// History as a planner feature: undo, the revision history and the arc
// snapshots, with their panels.
import type { Feature } from '../feature';
import { HistoryPanels } from './HistoryPanels';
import { installHistory } from './install';

const history: Feature = {
  id: 'history',
  install(ctx) {
    const services = installHistory(ctx.store, { ports: { store: ctx.kv, files: ctx.appData }, session: ctx.session, run: ctx.run });
    return {
      panels: [{ id: 'history', View: () => <HistoryPanels store={ctx.store} services={services} /> }],
      actions: services.actions,
      stop: services.stop,
    };
  },
};

export default history;
