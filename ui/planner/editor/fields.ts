// The scene's own fields the editor's header edits: mode, synopsis, word
// target, story date. Typed fields wait for a pause (the synopsis 400 ms) and are bound to
// the scene they were typed for: the write finds the scene where it is then,
// and pending writes go out on blur, close, navigation and before any other
// change of the project.
import type { Board, SlotMode } from '../model/types';
import { editBoard } from '../store/edit';
import type { PlannerStore } from '../store/plannerStore';
import type { ScenePlace } from './scenes';

export type SceneField = 'mode' | 'synopsis' | 'wordTarget' | 'goal' | 'conflict' | 'outcome' | 'date';
export type FieldValue = { mode: SlotMode; synopsis: string | null; wordTarget: number | null; goal: string; conflict: string; outcome: string; date: string | null };

function setSlot<K extends 'slotSynopses' | 'slotWordCounts' | 'slotDateValues'>(board: Board, key: K, slot: number, value: NonNullable<Board[K]>[number]): Board {
  const list = (board[key] ?? board.slotIds.map(() => null)).slice() as NonNullable<Board[K]>[number][];
  if (list[slot] === value) return board;
  list[slot] = value;
  return { ...board, [key]: list };
}

function setStack<K extends 'stackModes' | 'stackWordCounts' | 'stackDateValues'>(board: Board, key: K, place: ScenePlace, value: unknown): Board {
  const outer = ((board[key] as unknown[] | null) ?? board.slotIds.map(() => null)).slice() as (unknown[] | null)[];
  const size = board.slotStacks[place.slot]?.length ?? 0;
  const inner = (outer[place.slot] ?? Array.from({ length: size }, () => null)).slice();
  while (inner.length < size) inner.push(null);
  if (inner[place.stack] === value) return board;
  inner[place.stack] = value;
  outer[place.slot] = inner;
  return { ...board, [key]: outer };
}

/** The board with one field of a scene set; the same board when nothing changes. */
export function withSceneField<F extends SceneField>(board: Board, place: ScenePlace, field: F, value: FieldValue[F]): Board {
  const slot = place.stack < 0;
  switch (field) {
    case 'mode': {
      const mode = value as SlotMode;
      if (!slot) return setStack(board, 'stackModes', place, mode);
      if (board.slotModes[place.slot] === mode) return board;
      const slotModes = board.slotModes.slice();
      slotModes[place.slot] = mode;
      return { ...board, slotModes };
    }
    case 'goal':
    case 'conflict':
    case 'outcome': {
      if (!slot) return board;
      const purposes = (board.scenePurposes ?? board.slotIds.map(() => null)).slice();
      const old = purposes[place.slot] ?? { goal: null, conflict: null, outcome: null };
      const text = (value as string).trim() ? (value as string) : null;
      const key = field as 'goal' | 'conflict' | 'outcome';
      if (old[key] === text) return board;
      purposes[place.slot] = { ...old, [key]: text };
      return { ...board, scenePurposes: purposes };
    }
    case 'date': {
      const date = (value as string | null) || null;
      return slot ? setSlot(board, 'slotDateValues', place.slot, date) : setStack(board, 'stackDateValues', place, date);
    }
    case 'synopsis': {
      const text = (value as string | null)?.trim() ? (value as string) : null;
      return slot ? setSlot(board, 'slotSynopses', place.slot, text) : board;
    }
    default: {
      const n = value as number | null;
      const target = n !== null && Number.isInteger(n) && n > 0 ? n : null;
      return slot ? setSlot(board, 'slotWordCounts', place.slot, target) : setStack(board, 'stackWordCounts', place, target);
    }
  }
}

export const SYNOPSIS_PAUSE_MS = 400;
export const PURPOSE_PAUSE_MS = 500;

/** Delayed field writes of the open scene. */
export class FieldWriter {
  private pending = new Map<SceneField, FieldValue[SceneField]>();
  private timer: ReturnType<typeof setTimeout> | null = null;
  private readonly stop: () => void;

  constructor(
    private readonly store: PlannerStore,
    private readonly boardId: string,
    private readonly place: () => ScenePlace | null,
  ) {
    this.stop = store.addFlush(() => this.flush());
  }

  /** Writes after the pause (the synopsis 400 ms, a purpose field 500 ms); `now` writes at once (a toggle, Enter in the target). */
  set<F extends SceneField>(field: F, value: FieldValue[F], now = false): void {
    this.pending.set(field, value);
    if (this.timer !== null) clearTimeout(this.timer);
    if (now) this.flush();
    else this.timer = setTimeout(() => this.flush(), field === 'synopsis' ? SYNOPSIS_PAUSE_MS : PURPOSE_PAUSE_MS);
  }

  flush(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    if (this.pending.size === 0) return;
    const writes = [...this.pending];
    this.pending.clear();
    const place = this.place();
    if (!place) return;
    this.store.update((s) =>
      editBoard(s, this.boardId, (b) => writes.reduce((board, [field, value]) => withSceneField(board, place, field, value as never), b)),
    );
  }

  close(): void {
    this.flush();
    this.stop();
  }
}
