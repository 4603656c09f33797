// Debounced writes, one pending write per key. The value is captured when the
// change happens, so a later write of the same key always wins.

interface Pending {
  timer: ReturnType<typeof setTimeout>;
  write: () => void;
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
    this.pending.set(key, { timer, write });
  }

  cancel(key: string): void {
    const entry = this.pending.get(key);
    if (!entry) return;
    clearTimeout(entry.timer);
    this.pending.delete(key);
  }

  /** Runs every pending write now (before a save, a replacement, leaving the page). */
  flush(): void {
    const entries = [...this.pending.values()];
    for (const entry of entries) clearTimeout(entry.timer);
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
