// Installs the planner's features into the page: builds the context every
// feature is given, installs each in order, registers its actions and hands
// what it contributes to the page.
import { createStore, type Store } from '../frame/store';
import type { PlannerActions } from './actions';
import type { Contribution, Feature, FeatureContext } from './feature';
import type { FeatureLoader } from './features';

export type CoreContext = Omit<FeatureContext, 'files' | 'service'>;

export interface InstalledFeatures {
  context: FeatureContext;
  contributions: readonly Contribution[];
  stop(): void;
}

/** What the page draws: the contributions of the features installed so far. */
export type ContributionStore = Store<readonly Contribution[]>;

export function createContributionStore(): ContributionStore {
  return createStore<readonly Contribution[]>([]);
}

/** Installs features into a context, registering each one's actions; a feature that fails to install takes back what it registered. */
export function installAll(context: FeatureContext, features: readonly Feature[], actions: PlannerActions): InstalledFeatures {
  const contributions: Contribution[] = [];
  const stops: (() => void)[] = [];
  for (const feature of features) {
    const contribution = feature.install(context);
    let unregister: () => void;
    try {
      unregister = actions.register(contribution.actions ?? []);
    } catch (error) {
      contribution.stop();
      throw error;
    }
    contributions.push(contribution);
    stops.push(() => {
      unregister();
      contribution.stop();
    });
  }
  return {
    context,
    contributions,
    stop() {
      for (const stop of stops.reverse()) stop();
    },
  };
}

/** Loads the features' code, builds the file commands and the service client, and installs them all. */
export async function loadFeatures(core: CoreContext, loaders: readonly FeatureLoader[]): Promise<InstalledFeatures> {
  const [{ installProjectFiles }, service, ...modules] = await Promise.all([import('./files/install'), import('../service/calls'), ...loaders.map((load) => load())]);
  const files = installProjectFiles({ planner: core.store, session: core.session, kv: core.kv, appData: core.appData, run: core.run });
  const context: FeatureContext = { ...core, files, service };
  const installed = installAll(
    context,
    modules.map((m) => m.default),
    core.actions,
  );
  return {
    ...installed,
    stop() {
      installed.stop();
      files.stop();
    },
  };
}
