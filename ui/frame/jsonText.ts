// Large JSON values between the page and the shell, a piece at a time. Converting
// a whole project (tens of megabytes) in one call holds up the page's main
// thread, and so every frame, for most of a second; these functions do the same
// work in pieces small enough to fit between frames. None of them recurses.

export type Key = string | number;

/** Values set inside the container reached by `at` (keys from the top holder). */
export interface Piece {
  at: Key[];
  entries: Array<[Key, unknown]>;
}

/** Where a value is put together from pieces: its `value` is the whole. */
export interface Holder {
  value?: unknown;
}

type Container = Record<Key, unknown> | unknown[];

function isContainer(value: unknown): value is Container {
  return (
    typeof value === 'object' &&
    value !== null &&
    !(value instanceof Number || value instanceof String || value instanceof Boolean)
  );
}

function withToJson(value: unknown, key: string): unknown {
  if (typeof value === 'object' && value !== null) {
    const toJSON = (value as { toJSON?: unknown }).toJSON;
    if (typeof toJSON === 'function') return (toJSON as (key: string) => unknown).call(value, key);
  }
  return value;
}

function omittedInObject(value: unknown): boolean {
  return value === undefined || typeof value === 'function' || typeof value === 'symbol';
}

interface ArrayFrame {
  array: unknown[];
  index: number;
}
interface ObjectFrame {
  object: Record<string, unknown>;
  keys: string[];
  index: number;
  written: number;
}

/**
 * The text JSON.stringify(value) gives, as fragments in order (nothing for a value
 * JSON.stringify leaves undefined). A caller can stop between any two.
 */
export function* jsonFragments(root: unknown): Generator<string, void, undefined> {
  const stack: Array<ArrayFrame | ObjectFrame> = [];
  const open = new Set<object>();
  // A value's text, or its opening bracket with its frame pushed.
  const begin = (value: unknown): string | undefined => {
    if (!isContainer(value)) return JSON.stringify(value) as string | undefined;
    if (open.has(value)) throw new TypeError('Converting circular structure to JSON');
    open.add(value);
    if (Array.isArray(value)) {
      stack.push({ array: value, index: 0 });
      return '[';
    }
    const object = value as Record<string, unknown>;
    stack.push({ object, keys: Object.keys(object), index: 0, written: 0 });
    return '{';
  };
  const first = begin(withToJson(root, ''));
  if (first === undefined) return;
  yield first;
  while (stack.length > 0) {
    const frame = stack[stack.length - 1] as ArrayFrame | ObjectFrame;
    if ('array' in frame) {
      if (frame.index >= frame.array.length) {
        stack.pop();
        open.delete(frame.array);
        yield ']';
        continue;
      }
      const index = frame.index++;
      const text = begin(withToJson(frame.array[index], String(index))) ?? 'null';
      yield index > 0 ? ',' + text : text;
    } else {
      if (frame.index >= frame.keys.length) {
        stack.pop();
        open.delete(frame.object);
        yield '}';
        continue;
      }
      const key = frame.keys[frame.index++] as string;
      const value = withToJson(frame.object[key], key);
      if (omittedInObject(value)) continue;
      const text = `${JSON.stringify(key)}:${begin(value) ?? 'null'}`;
      yield frame.written++ > 0 ? ',' + text : text;
    }
  }
}

/** About how long each value's JSON text is, for every container in `root`. */
function containerSizes(root: unknown): Map<object, number> {
  const sizes = new Map<object, number>();
  const leafSize = (value: unknown): number => (typeof value === 'string' ? value.length + 2 : 6);
  const sizeOf = (value: unknown): number => (isContainer(value) ? (sizes.get(value) ?? 0) : leafSize(value));
  if (!isContainer(root)) return sizes;
  // Children are sized before their container: each container is seen twice.
  const pending: Array<[Container, boolean]> = [[root, false]];
  while (pending.length > 0) {
    const [container, childrenDone] = pending.pop() as [Container, boolean];
    const children = Object.entries(container);
    if (!childrenDone) {
      if (sizes.has(container)) continue;
      sizes.set(container, 0);
      pending.push([container, true]);
      for (const [, child] of children) if (isContainer(child) && !sizes.has(child)) pending.push([child, false]);
      continue;
    }
    let size = 2;
    for (const [key, child] of children) size += key.length + 4 + sizeOf(child);
    sizes.set(container, size);
  }
  return sizes;
}

function emptyLike(container: Container): Container {
  return Array.isArray(container) ? [] : {};
}

function entriesOf(container: Container): Array<[Key, unknown]> {
  if (Array.isArray(container)) return container.map((value, index): [Key, unknown] => [index, value]);
  return Object.entries(container);
}

/**
 * Cuts a value into pieces of about `budget` characters of JSON each: a
 * container larger than that arrives empty first and is filled by later pieces.
 * Applied in order with applyPiece, they give back the value.
 */
export function* pieces(root: unknown, budget: number): Generator<Piece, void, undefined> {
  const sizes = containerSizes(root);
  const sizeOf = (value: unknown): number =>
    isContainer(value) ? (sizes.get(value) ?? 0) : typeof value === 'string' ? value.length : 6;
  const large = (value: unknown): value is Container => isContainer(value) && sizeOf(value) > budget;
  if (!large(root)) {
    yield { at: [], entries: [['value', root]] };
    return;
  }
  yield { at: [], entries: [['value', emptyLike(root)]] };
  const pending: Array<{ path: Key[]; container: Container }> = [{ path: ['value'], container: root }];
  while (pending.length > 0) {
    const { path, container } = pending.pop() as { path: Key[]; container: Container };
    const later: Array<{ path: Key[]; container: Container }> = [];
    let batch: Array<[Key, unknown]> = [];
    let batchSize = 0;
    for (const [key, child] of entriesOf(container)) {
      if (large(child)) {
        batch.push([key, emptyLike(child)]);
        later.push({ path: [...path, key], container: child });
      } else {
        batch.push([key, child]);
        batchSize += String(key).length + 4 + sizeOf(child);
      }
      if (batchSize >= budget) {
        yield { at: path, entries: batch };
        batch = [];
        batchSize = 0;
      }
    }
    if (batch.length > 0) yield { at: path, entries: batch };
    pending.push(...later.reverse());
  }
}

export function applyPiece(holder: Holder, piece: Piece): void {
  let target = holder as Record<Key, unknown>;
  for (const key of piece.at) target = target[key] as Record<Key, unknown>;
  for (const [key, value] of piece.entries) {
    // A key named __proto__ is data, as JSON.parse makes it, not the prototype.
    if (key === '__proto__') {
      Object.defineProperty(target, key, { value, writable: true, enumerable: true, configurable: true });
    } else {
      target[key] = value;
    }
  }
}

/** Cuts text into parts of at most `size` UTF-16 units, never between the halves of a surrogate pair. */
export function textParts(text: string, size: number): string[] {
  const parts: string[] = [];
  let start = 0;
  while (start < text.length) {
    let end = Math.min(start + size, text.length);
    const last = text.charCodeAt(end - 1);
    // A part too short for the pair takes it whole.
    if (end < text.length && last >= 0xd800 && last <= 0xdbff) end = end - 1 > start ? end - 1 : end + 1;
    parts.push(text.slice(start, end));
    start = end;
  }
  return parts;
}
