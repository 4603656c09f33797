// The planner page's action registry: every command of the planner is one
// action in it, whichever way the writer reaches it.
import type { PlannerState } from '../store/plannerStore';
import { createActionRegistry, type Action, type ActionRegistry } from './registry';
import type { FeatureContext } from '../feature';

export { DuplicateActionError } from './registry';
export type PlannerAction = Action<FeatureContext, PlannerState>;
export type PlannerActions = ActionRegistry<FeatureContext, PlannerState>;

export function createPlannerActions(options: { context: () => FeatureContext; state: () => PlannerState; whenLoaded?: () => Promise<void> }): PlannerActions {
  return createActionRegistry(options);
}

/** An action the native menu reaches by `hostEvent`, with the id taken from the event's name. */
export function menuAction(hostEvent: string, perform: (detail?: string) => unknown, more: Partial<PlannerAction> = {}): PlannerAction {
  return { id: hostEvent.replace(/^host-/, ''), hostEvent, perform: (_ctx, detail) => perform(detail), ...more };
}
