// Debounced writes, one pending write per key. The value is captured when the
// change happens, so a later write of the same key always wins.

interface Pending {
  stop: () => void;
  write: () => void;
}

/** Runs `fn` once the next frame has been painted (or soon, where there are no frames). */
export function afterNextPaint(fn: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | null = null;
  if (typeof requestAnimationFrame !== 'function') {
    timer = setTimeout(fn, 0);
    return () => clearTimeout(timer as ReturnType<typeof setTimeout>);
  }
  // A task queued from the frame callback runs after that frame is on screen.
  const frame = requestAnimationFrame(() => (timer = setTimeout(fn, 0)));
  return () => {
    cancelAnimationFrame(frame);
    if (timer !== null) clearTimeout(timer);
  };
}

export class Debouncer {
  private readonly pending = new Map<string, Pending>();

  /** Replaces the pending write of `key` and runs `write` after `delayMs`. */
  schedule(key: string, delayMs: number, write: () => void): void {
    this.cancel(key);
    const timer = setTimeout(() => {
      this.pending.delete(key);
      write();
    }, delayMs);
    this.pending.set(key, { stop: () => clearTimeout(timer), write });
  }

  /** Replaces the pending write of `key` and runs `write` once the next frame is on screen. */
  scheduleAfterPaint(key: string, write: () => void): void {
    this.cancel(key);
    const stop = afterNextPaint(() => {
      this.pending.delete(key);
      write();
    });
    this.pending.set(key, { stop, write });
  }

  /** Runs the pending write of `key` now, if there is one. */
  run(key: string): void {
    const entry = this.pending.get(key);
    if (!entry) return;
    entry.stop();
    this.pending.delete(key);
    entry.write();
  }

  cancel(key: string): void {
    const entry = this.pending.get(key);
    if (!entry) return;
    entry.stop();
    this.pending.delete(key);
  }

  /** Runs every pending write now (before a save, a replacement, leaving the page). */
  flush(): void {
    const entries = [...this.pending.values()];
    for (const entry of entries) entry.stop();
    this.pending.clear();
    for (const entry of entries) entry.write();
  }

  /** Forgets pending writes whose key matches: their project's data is being deleted. */
  drop(matches: (key: string) => boolean = () => true): void {
    for (const key of [...this.pending.keys()]) if (matches(key)) this.cancel(key);
  }

  has(key: string): boolean {
    return this.pending.has(key);
  }
}
