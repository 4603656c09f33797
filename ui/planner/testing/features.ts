// Every feature of the planner installed over memory stores and the fake host,
// as the page installs them: for tests that look at what the features
// contribute together (their actions, their keys, their toolbar).
import { vi } from 'vitest';
import { createPlannerActions } from '../actions';
import type { FeatureContext } from '../feature';
import { FEATURES } from '../features';
import { loadFeatures, type InstalledFeatures } from '../loadFeatures';
import { memoryAppData } from '../store/appData';
import { memoryStore } from '../store/kv';
import { newPhotoCache } from '../store/photoCache';
import { createPlannerStore, type PlannerStore } from '../store/plannerStore';
import { startWorkingCopy } from '../store/workingCopySession';

export interface AllFeatures extends InstalledFeatures {
  store: PlannerStore;
}

export async function installEveryFeature(): Promise<AllFeatures> {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  const store = createPlannerStore();
  const kv = memoryStore();
  const appData = memoryAppData();
  const run = { getItem: () => null, setItem: () => undefined };
  const session = startWorkingCopy(store, {
    ports: { store: kv, files: appData, photos: newPhotoCache() },
    run,
    notify: { now: () => undefined, later: () => undefined },
    resolve: async () => 0,
  });
  let context: FeatureContext | null = null;
  const actions = createPlannerActions({
    context: () => {
      if (!context) throw new Error('The features are not installed yet.');
      return context;
    },
    state: store.getState,
  });
  const installed = await loadFeatures({ store, actions, kv, appData, session, run }, FEATURES);
  context = installed.context;
  return {
    ...installed,
    store,
    stop() {
      installed.stop();
      session.stop();
    },
  };
}
