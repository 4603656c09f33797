// Exports as a planner feature: plan exports, Compile and the story bible.
import type { Feature } from '../feature';
import { ExportLayer } from './ExportLayer';
import { installExports } from './install';

const exports: Feature = {
  id: 'exports',
  install(ctx) {
    const services = installExports(ctx.store, ctx.appData);
    return { layer: () => <ExportLayer services={services} />, actions: services.actions, stop: services.stop };
  },
};

export default exports;
