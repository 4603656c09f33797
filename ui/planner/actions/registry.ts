// The planner's commands, one object each. The native menu reaches an action by
// its window event, the page's keys by its key combinations and the page's own
// menus and buttons by its id: every way in runs the same `perform`.
import { onHostEvent } from '../../frame/host';
import { isTextEditingTarget, pressMatches } from '../../frame/keys';

export interface Action<Context, State> {
  /** Unique among the page's actions; in-page menus run the action by it. */
  id: string;
  /** The native menu's window event that runs the action ("host-file-save"). */
  hostEvent?: string;
  /** Accelerator texts ("CmdOrCtrl+Z") the page itself handles, outside text fields. */
  keys?: readonly string[];
  /** Whether the action does anything now; a disabled action's key is still the page's. */
  enabled?(state: State): boolean;
  perform(context: Context, detail?: string): unknown;
}

export interface ActionRegistry<Context, State> {
  /** Adds actions; an id or a window event that already has an owner throws. Returns the function that removes them. */
  register(actions: readonly Action<Context, State>[]): () => void;
  /** Runs an action by id; true when it ran. An id not yet registered waits for `whenLoaded` first. */
  run(id: string, detail?: string): Promise<boolean>;
  /** Runs the owner of a window event; true when one ran. */
  runHostEvent(event: string, detail?: string): boolean;
  has(id: string): boolean;
  list(): readonly Action<Context, State>[];
  /** Routes the native menu's window events and the page's key presses to the actions until the returned function is called. */
  listen(target?: Window): () => void;
}

export interface RegistryOptions<Context, State> {
  context: () => Context;
  state: () => State;
  /** Settles once every feature has registered its actions (ids run early wait for it). */
  whenLoaded?: () => Promise<void>;
}

export class DuplicateActionError extends Error {}

export function createActionRegistry<Context, State>(options: RegistryOptions<Context, State>): ActionRegistry<Context, State> {
  const byId = new Map<string, Action<Context, State>>();
  const byEvent = new Map<string, Action<Context, State>>();
  const eventListeners = new Map<string, () => void>();
  let listening: Window | null = null;

  const perform = (action: Action<Context, State>, detail?: string): boolean => {
    if (action.enabled && !action.enabled(options.state())) return false;
    void action.perform(options.context(), detail);
    return true;
  };
  const listenFor = (event: string): void => {
    if (!listening || eventListeners.has(event)) return;
    eventListeners.set(event, onHostEvent(event, (detail) => registry.runHostEvent(event, detail)));
  };
  const onKeyDown = (event: KeyboardEvent): void => {
    if (event.defaultPrevented || isTextEditingTarget(event.target)) return;
    for (const action of byId.values()) {
      if (!action.keys?.some((keys) => pressMatches(event, keys))) continue;
      event.preventDefault();
      perform(action);
      return;
    }
  };

  const registry: ActionRegistry<Context, State> = {
    register(actions) {
      const ids = new Set<string>();
      const events = new Set<string>();
      for (const action of actions) {
        if (byId.has(action.id) || ids.has(action.id)) throw new DuplicateActionError(`The action "${action.id}" is registered twice.`);
        if (action.hostEvent && (byEvent.has(action.hostEvent) || events.has(action.hostEvent))) {
          throw new DuplicateActionError(`The window event "${action.hostEvent}" already has an action.`);
        }
        ids.add(action.id);
        if (action.hostEvent) events.add(action.hostEvent);
      }
      for (const action of actions) {
        byId.set(action.id, action);
        if (action.hostEvent) {
          byEvent.set(action.hostEvent, action);
          listenFor(action.hostEvent);
        }
      }
      return () => {
        for (const action of actions) {
          if (byId.get(action.id) === action) byId.delete(action.id);
          if (action.hostEvent && byEvent.get(action.hostEvent) === action) {
            byEvent.delete(action.hostEvent);
            eventListeners.get(action.hostEvent)?.();
            eventListeners.delete(action.hostEvent);
          }
        }
      };
    },
    async run(id, detail) {
      if (!byId.has(id)) await options.whenLoaded?.();
      const action = byId.get(id);
      return action ? perform(action, detail) : false;
    },
    runHostEvent(event, detail) {
      const action = byEvent.get(event);
      return action ? perform(action, detail) : false;
    },
    has: (id) => byId.has(id),
    list: () => [...byId.values()],
    listen(target = window) {
      listening = target;
      for (const event of byEvent.keys()) listenFor(event);
      target.addEventListener('keydown', onKeyDown);
      return () => {
        target.removeEventListener('keydown', onKeyDown);
        for (const stop of eventListeners.values()) stop();
        eventListeners.clear();
        listening = null;
      };
    },
  };
  return registry;
}
