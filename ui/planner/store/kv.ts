// The web view's local key-value store, behind an interface so the working copy
// can be tested and benchmarked without a browser.

export type WriteResult = 'ok' | 'quota' | 'failed';

export interface KeyValueStore {
  get(key: string): string | null;
  set(key: string, value: string): WriteResult;
  remove(key: string): void;
  keys(): string[];
}

export function isQuotaError(error: unknown): boolean {
  const name = typeof error === 'object' && error !== null && 'name' in error ? (error as { name: unknown }).name : null;
  return name === 'QuotaExceededError' || name === 'NS_ERROR_DOM_QUOTA_REACHED';
}

export function browserStore(storage: Storage = window.localStorage): KeyValueStore {
  return {
    get(key) {
      try {
        return storage.getItem(key);
      } catch {
        return null;
      }
    },
    set(key, value) {
      try {
        storage.setItem(key, value);
        return 'ok';
      } catch (error) {
        return isQuotaError(error) ? 'quota' : 'failed';
      }
    },
    remove(key) {
      try {
        storage.removeItem(key);
      } catch {
        // A failed removal leaves a key the next clean-up removes.
      }
    },
    keys() {
      try {
        return Array.from({ length: storage.length }, (_, i) => storage.key(i)).filter((k): k is string => k !== null);
      } catch {
        return [];
      }
    },
  };
}

export function memoryStore(initial: Record<string, string> = {}): KeyValueStore & { data: Map<string, string> } {
  const data = new Map(Object.entries(initial));
  return {
    data,
    get: (key) => data.get(key) ?? null,
    set(key, value) {
      data.set(key, value);
      return 'ok';
    },
    remove: (key) => void data.delete(key),
    keys: () => [...data.keys()],
  };
}

/** The JSON value of a key, or undefined when it is missing or does not parse. */
export function readJson(store: KeyValueStore, key: string): unknown {
  const text = store.get(key);
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** A JSON object (not null, not an array), as stored values are checked before use. */
export const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
