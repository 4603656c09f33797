// The tie between the editor's text and the scene it was opened for. The first
// input writes the text through the edit entry point at once (the undo step and
// the unsaved flag, and the scene gets its marker so it can be followed); later
// input is written when the writer pauses, and before anything else changes the
// project (the store runs pending writers first), a save reads it, the window
// closes or another scene opens. Every write goes to the scene found by board
// and beat id at that moment, never to whatever now sits at the old index.
import { edit, editBoard } from '../store/edit';
import type { PlannerStore } from '../store/plannerStore';
import { locateScene, savedText, stripBeatMarker, withSceneText, type SceneRef } from './scenes';

export const PAUSE_BEFORE_WRITE_MS = 800;

export interface BindingOptions {
  store: PlannerStore;
  ref: SceneRef;
  /** The text at opening, marker removed. */
  opening: string;
  openedWithMarker: boolean;
  /** The editor's current HTML. */
  read(): string;
  /** The scene is gone (deleted, the project replaced): the editor should close. */
  lost?(): void;
  setTimer?: (fn: () => void, ms: number) => unknown;
  clearTimer?: (handle: unknown) => void;
}

export class SceneBinding {
  private dirty = false;
  private written = false;
  private closed = false;
  private timer: unknown = null;
  private readonly stopFlush: () => void;
  private readonly setTimer: (fn: () => void, ms: number) => unknown;
  private readonly clearTimer: (handle: unknown) => void;
  readonly ref: SceneRef;

  constructor(private readonly options: BindingOptions) {
    this.ref = { ...options.ref };
    this.setTimer = options.setTimer ?? ((fn, ms) => setTimeout(fn, ms));
    this.clearTimer = options.clearTimer ?? ((h) => clearTimeout(h as ReturnType<typeof setTimeout>));
    this.stopFlush = options.store.addFlush(() => this.flush());
  }

  /** Whether the scene text was written during this opening. */
  get hasWritten(): boolean {
    return this.written;
  }

  /** The document changed. */
  input(): void {
    if (this.closed) return;
    this.dirty = true;
    if (!this.written) {
      this.flush();
      return;
    }
    if (this.timer !== null) this.clearTimer(this.timer);
    this.timer = this.setTimer(() => {
      this.timer = null;
      this.flush();
    }, PAUSE_BEFORE_WRITE_MS);
  }

  /** Writes pending text now; nothing when nothing was typed since the last write. */
  flush(): void {
    if (!this.dirty || this.closed) return;
    this.dirty = false;
    if (this.timer !== null) {
      this.clearTimer(this.timer);
      this.timer = null;
    }
    const html = this.options.read();
    // The first write is the writer's change (one undo step for the whole session, the unsaved flag); later ones add to it.
    this.write(savedText(html, this.ref.beatId, true), this.written ? 'none' : 'board');
    this.written = true;
  }

  /**
   * The editor closes or moves on: the last write, the marker left off an empty
   * text that never had one. Returns false when nothing needed writing. A text
   * never changed is never written.
   */
  close(): boolean {
    if (this.closed) return false;
    const html = this.options.read();
    const changed = this.written || this.dirty || stripBeatMarker(html) !== this.options.opening;
    this.dirty = false;
    if (this.timer !== null) this.clearTimer(this.timer);
    if (changed && (this.written || stripBeatMarker(html) !== this.options.opening)) {
      const text = savedText(html, this.ref.beatId, this.options.openedWithMarker);
      this.write(text, this.written ? 'none' : 'board');
    }
    this.closed = true;
    this.stopFlush();
    return changed;
  }

  /** Stops without writing (the project was replaced and the writer chose to discard). */
  abandon(): void {
    this.closed = true;
    if (this.timer !== null) this.clearTimer(this.timer);
    this.stopFlush();
  }

  private write(text: string, undo: 'board' | 'none'): void {
    const { store } = this.options;
    let found = false;
    store.update((state) => {
      const board = state.project?.planners.find((b) => b.id === this.ref.boardId);
      const place = board ? locateScene(board, this.ref) : null;
      if (!board || !place) return state;
      found = true;
      this.ref.slot = place.slot;
      this.ref.stack = place.stack;
      return editBoard(state, this.ref.boardId, (b) => withSceneText(b, place, this.ref.field, text), { undo });
    });
    if (!found) this.options.lost?.();
  }
}

export { edit };
