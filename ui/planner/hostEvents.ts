import { onHostEvent } from '../frame/host';

/**
 * Every window event the menu sends to the planner. Features register a handler
 * for the events they own; the planner page listens for all of them while it is
 * shown and routes each one here.
 */
export const PLANNER_HOST_EVENTS = [
  'host-file-new',
  'host-file-open',
  'host-file-import',
  'host-file-save',
  'host-file-save-as',
  'host-file-save-collab',
  'host-file-merge',
  'host-file-close',
  'host-file-export',
  'host-file-bible',
  'host-sign-out',
  'host-toggle-dark-mode',
  'host-set-language',
  'host-demo-glass-key',
  'host-demo-1984',
  'host-demo-hamlet',
  'host-demo-oz',
  'host-tour',
  'host-snapshots',
  'host-history',
  'host-clear-track',
  'host-clear-all',
  'host-titles-strip',
  'host-titles-sentence',
  'host-titles-title',
  'host-titles-upper',
  'host-tmpl-structures',
  'host-tmpl-scene',
  'host-tmpl-tropes',
  'host-tmpl-save',
  'host-probe-search',
  'host-edit-shortcuts',
  'host-view-locations',
  'host-view-sq',
  'host-view-kn',
  'host-view-pp',
  'host-view-timeline',
  'host-view-wc',
  'host-view-notes',
  'host-view-pomodoro',
  'host-view-starter-beats',
  'host-view-compact',
  'host-view-waveform',
  'host-add-track',
  'host-add-beat-before',
  'host-add-beat-after',
  'host-add-beat-to-stack',
  'host-add-character',
  'host-add-location',
  'host-add-pp',
  'host-add-sq',
  'host-add-kn',
  'host-char-profiles',
  'host-char-profiles-full',
  'host-cmm-matrix',
  'host-cmm-perceptions',
  'host-cmm-tree',
] as const;

export type PlannerHostEvent = (typeof PLANNER_HOST_EVENTS)[number];
export type PlannerCommandHandler = (detail: string | undefined) => void;

export interface PlannerCommandRegistry {
  /** Makes `handler` the owner of `event`; returns the function that unregisters it. */
  register(event: PlannerHostEvent, handler: PlannerCommandHandler): () => void;
  /** Runs the owner of `event`; true when one ran. */
  run(event: PlannerHostEvent, detail?: string): boolean;
  /** Subscribes to every planner event on the window; returns the unsubscribe function. */
  listen(): () => void;
}

export function createPlannerCommandRegistry(): PlannerCommandRegistry {
  const handlers = new Map<PlannerHostEvent, PlannerCommandHandler>();
  const registry: PlannerCommandRegistry = {
    register(event, handler) {
      handlers.set(event, handler);
      return () => {
        if (handlers.get(event) === handler) handlers.delete(event);
      };
    },
    run(event, detail) {
      const handler = handlers.get(event);
      if (!handler) return false;
      handler(detail);
      return true;
    },
    listen() {
      const stops = PLANNER_HOST_EVENTS.map((event) => onHostEvent(event, (detail) => registry.run(event, detail)));
      return () => {
        for (const stop of stops) stop();
      };
    },
  };
  return registry;
}

/** The planner page's registry; features register into it when they load. */
export const plannerCommands = createPlannerCommandRegistry();
