import { useSyncExternalStore } from 'react';

/**
 * One store per page. State is immutable; every change is a pure function from
 * the old state to the new one, so the logic is tested without React.
 */
export interface Store<S> {
  getState(): S;
  /** Applies a pure update. Returning the same object means "nothing changed" and notifies no one. */
  update(change: (state: S) => S): void;
  subscribe(listener: () => void): () => void;
}

export function createStore<S>(initial: S): Store<S> {
  let state = initial;
  const listeners = new Set<() => void>();
  return {
    getState: () => state,
    update(change) {
      const next = change(state);
      if (Object.is(next, state)) return;
      state = next;
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

export function useStore<S>(store: Store<S>): S {
  return useSyncExternalStore(store.subscribe, store.getState, store.getState);
}
