// Records keyed by a character's or a location's name. Any text is a name, so
// "__proto__" and "constructor" must be ordinary keys: maps are built without a
// prototype and read only through their own members.
export type NameMap<T> = Record<string, T>;

export function nameMap<T>(from: Readonly<Record<string, T>> | null | undefined = null): NameMap<T> {
  const out = Object.create(null) as NameMap<T>;
  if (from) for (const key of Object.keys(from)) out[key] = from[key] as T;
  return out;
}

export function own<T>(map: Readonly<Record<string, T>> | null | undefined, key: string): T | undefined {
  return map && Object.prototype.hasOwnProperty.call(map, key) ? map[key] : undefined;
}

export function withKey<T>(map: Readonly<Record<string, T>>, key: string, value: T): NameMap<T> {
  const out = nameMap(map);
  out[key] = value;
  return out;
}

/** The same map when the key is not there. */
export function withoutKey<T>(map: Readonly<Record<string, T>>, key: string): NameMap<T> {
  if (!Object.prototype.hasOwnProperty.call(map, key)) return map as NameMap<T>;
  const out = nameMap(map);
  delete out[key];
  return out;
}

/** The value moves to the new key, keeping its place; the same map when the old key is not there. */
export function renamedKey<T>(map: Readonly<Record<string, T>>, from: string, to: string): NameMap<T> {
  if (!Object.prototype.hasOwnProperty.call(map, from)) return map as NameMap<T>;
  const out = Object.create(null) as NameMap<T>;
  for (const key of Object.keys(map)) out[key === from ? to : key] = map[key] as T;
  return out;
}
