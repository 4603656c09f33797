// An action registry holding a feature's actions, for tests that reach them
// the way the native menu and the keys do.
import { createPlannerActions, type PlannerAction, type PlannerActions } from '../actions';
import type { FeatureContext } from '../feature';
import { initialPlannerState, type PlannerState } from '../store/plannerStore';

export function registryWith(actions: readonly PlannerAction[], state: () => PlannerState = () => initialPlannerState): PlannerActions {
  // The actions under test close over their own services; one that reaches for the context fails loudly.
  const context = new Proxy({} as FeatureContext, {
    get: (_target, key) => {
      throw new Error(`No feature context in this test (asked for ${String(key)}).`);
    },
  });
  const registry = createPlannerActions({ context: () => context, state });
  registry.register(actions);
  return registry;
}

