// Typed notes and bio fields reach the project 400 ms after the last keystroke.
// Each waiting write remembers the project, the name and the value it was typed
// for; the store runs every waiting write before any other change (a switch of
// character, a rename, a delete, Close Project), the page runs them when it is
// left, and a write whose project is no longer open is dropped.
import { WRITE_DELAY_MS } from '../board/delayedWrites';
import type { PlannerStore } from '../store/plannerStore';

export interface RecordWrite {
  projectId: string;
  /** What is written: a record and member, e.g. "charNotes" or "charBios.age". */
  field: string;
  name: string;
  value: string;
}

type Timer = ReturnType<typeof setTimeout>;
const keyOf = (w: Pick<RecordWrite, 'projectId' | 'field' | 'name'>): string => `${w.projectId}\u0000${w.field}\u0000${w.name}`;

export class RecordWrites {
  private readonly pending = new Map<string, { write: RecordWrite; timer: Timer }>();

  constructor(
    private readonly apply: (write: RecordWrite) => void,
    private readonly openProject: () => string | null,
    private readonly delay = WRITE_DELAY_MS,
  ) {}

  schedule(write: RecordWrite): void {
    const key = keyOf(write);
    const old = this.pending.get(key);
    if (old) clearTimeout(old.timer);
    this.pending.set(key, { write, timer: setTimeout(() => this.flushKey(key), this.delay) });
  }

  /** The value waiting for a field, so a redrawn field shows what was typed. */
  waiting(projectId: string, field: string, name: string): string | null {
    return this.pending.get(keyOf({ projectId, field, name }))?.write.value ?? null;
  }

  get size(): number {
    return this.pending.size;
  }

  flush(): void {
    for (const key of [...this.pending.keys()]) this.flushKey(key);
  }

  private flushKey(key: string): void {
    const p = this.pending.get(key);
    if (!p) return;
    clearTimeout(p.timer);
    this.pending.delete(key);
    if (this.openProject() !== p.write.projectId) return;
    this.apply(p.write);
  }
}

/** Waiting writes bound to the store and the page; returns the writes and the function that unbinds them. */
export function bindRecordWrites(store: PlannerStore, apply: (write: RecordWrite) => void): { writes: RecordWrites; stop(): void } {
  const writes = new RecordWrites(apply, () => store.getState().project?.projectId ?? null);
  const stopFlush = store.addFlush(() => writes.flush());
  const leave = (): void => writes.flush();
  if (typeof window !== 'undefined') window.addEventListener('pagehide', leave);
  return {
    writes,
    stop() {
      writes.flush();
      stopFlush();
      if (typeof window !== 'undefined') window.removeEventListener('pagehide', leave);
    },
  };
}
