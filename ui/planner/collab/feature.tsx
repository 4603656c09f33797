// Collaboration as a planner feature: Save for Collaboration and Merge Story.
import type { Feature } from '../feature';
import { CollabDialogs } from './CollabDialogs';
import { installCollaboration } from './install';

const collaboration: Feature = {
  id: 'collaboration',
  install(ctx) {
    const ui = installCollaboration({ planner: ctx.store, session: ctx.session, files: ctx.files, kv: ctx.kv, appData: ctx.appData });
    return { layer: () => <CollabDialogs ui={ui} />, actions: ui.actions, stop: () => undefined };
  },
};

export default collaboration;
