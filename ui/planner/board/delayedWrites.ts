// The card's edit buffers: a title or text typed on a card reaches the board
// 400 ms after the last keystroke, so typing does not rebuild the board per key.
// Each pending write is bound to the scene it was typed for (board, slot, card,
// stack position) and is flushed before anything can move that scene: blur,
// closing, navigation, a drag starting, a structural edit. A write whose scene
// is no longer where it was typed is dropped rather than put on another scene.

export const WRITE_DELAY_MS = 400;

/** The scene a write belongs to, as it was when the writer typed. */
export interface SceneBinding {
  boardId: string;
  slot: number;
  /** Position in the slot: 0 its card, j + 1 stack entry j. */
  position: number;
  /** The card that stood there (a different card means a different scene). */
  card: number | null;
}

export interface PendingWrite {
  scene: SceneBinding;
  field: string;
  value: unknown;
}

export interface WriteTarget {
  /** The card now at the binding's place, or undefined when the place is gone. */
  cardAt(scene: SceneBinding): number | null | undefined;
  write(pending: PendingWrite): void;
}

type Timer = ReturnType<typeof setTimeout>;

const keyOf = (scene: SceneBinding, field: string): string => `${scene.boardId}\u0000${scene.slot}\u0000${scene.position}\u0000${field}`;

export class DelayedWrites {
  private readonly pending = new Map<string, { write: PendingWrite; timer: Timer }>();

  constructor(
    private readonly target: WriteTarget,
    private readonly delay = WRITE_DELAY_MS,
  ) {}

  /** Schedules a write; a newer keystroke for the same field of the same scene restarts the wait. */
  schedule(scene: SceneBinding, field: string, value: unknown): void {
    const key = keyOf(scene, field);
    const old = this.pending.get(key);
    if (old) clearTimeout(old.timer);
    const write = { scene, field, value };
    this.pending.set(key, { write, timer: setTimeout(() => this.flushKey(key), this.delay) });
  }

  /** The value waiting for `field` of `scene`, so a redrawn field shows what was typed. */
  waiting(scene: SceneBinding, field: string): { value: unknown } | null {
    const p = this.pending.get(keyOf(scene, field));
    return p ? { value: p.write.value } : null;
  }

  get size(): number {
    return this.pending.size;
  }

  /** Writes everything waiting, now. */
  flush(): void {
    for (const key of [...this.pending.keys()]) this.flushKey(key);
  }

  /** Drops everything waiting (the project was replaced). */
  discard(): void {
    for (const { timer } of this.pending.values()) clearTimeout(timer);
    this.pending.clear();
  }

  private flushKey(key: string): void {
    const p = this.pending.get(key);
    if (!p) return;
    clearTimeout(p.timer);
    this.pending.delete(key);
    const { scene } = p.write;
    if (this.target.cardAt(scene) !== scene.card) return;
    this.target.write(p.write);
  }
}
