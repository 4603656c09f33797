// Dragging on the board: cards, empty cells, stack entries and palette tiles
// picked up with the pointer or the keyboard (Space picks up, the arrow keys
// go from one drop place to the next, Space or Enter drops, Escape puts back),
// dropped onto slots, onto stack entries or into the gaps between slots.
//
// Only the small wrappers below take part in a drag: they receive the card they
// wrap as an element made by the row, so a drag moving over the board redraws
// the wrappers of the drawn cards and never a card itself.
import {
  closestCenter,
  DndContext,
  DragOverlay,
  KeyboardCode,
  KeyboardSensor,
  PointerSensor,
  pointerWithin,
  useDraggable,
  useDroppable,
  useSensor,
  useSensors,
  type Announcements,
  type CollisionDetection,
  type DragEndEvent,
  type DragStartEvent,
  type KeyboardCoordinateGetter,
  type KeyboardSensorOptions,
} from '@dnd-kit/core';
import { createContext, useCallback, useContext, useMemo, useRef, useState, type ReactNode } from 'react';
import * as cmd from './commands';
import type { DragSource, DropTarget } from './drops';
import type { BoardServices } from './install';
import { MarkersContext, MarkerStrips } from './markers';

interface DragData {
  source: DragSource;
  /** What the drag shows beside the pointer. */
  caption: string;
}

interface DropData {
  target: DropTarget;
}

/** Whether a drag is under way, read by key handlers without redrawing anything. */
const DraggingContext = createContext<{ readonly current: boolean }>({ current: false });
export const useDragging = (): { readonly current: boolean } => useContext(DraggingContext);

const FIELDS = 'input, textarea, select, button, a, [contenteditable="true"], [role="slider"]';

/** A pointer drag starts from a card's body, never from a field or a button inside it. */
class CardPointerSensor extends PointerSensor {
  static override activators = [
    {
      eventName: 'onPointerDown' as const,
      handler: (event: React.PointerEvent, options: Parameters<(typeof PointerSensor.activators)[0]['handler']>[1]): boolean => {
        const target = event.target as Element;
        const tile = target.closest('[data-drag-tile]');
        if (!tile && target.closest(FIELDS)) return false;
        return (PointerSensor.activators[0] as (typeof PointerSensor.activators)[0]).handler(event, options);
      },
    },
  ];
}

/** A keyboard drag starts on the focused card or tile itself, never while typing in one of its fields. */
class CardKeyboardSensor extends KeyboardSensor {
  static override activators = [
    {
      eventName: 'onKeyDown' as const,
      handler: (event: React.KeyboardEvent, options: KeyboardSensorOptions, context: Parameters<(typeof KeyboardSensor.activators)[0]['handler']>[2]): boolean => {
        const target = event.target as Element;
        if (!target.matches('[data-drag-key]')) return false;
        return (KeyboardSensor.activators[0] as (typeof KeyboardSensor.activators)[0]).handler(event, options, context) === true;
      },
    },
  ];
}

const ARROWS: Record<string, [number, number]> = {
  [KeyboardCode.Right]: [1, 0],
  [KeyboardCode.Left]: [-1, 0],
  [KeyboardCode.Down]: [0, 1],
  [KeyboardCode.Up]: [0, -1],
};

/**
 * An arrow key moves the drag to the nearest drop place that way: along the
 * row to the next gap or card, up and down to the nearest place of the row
 * above or below.
 */
const nextDropPlace: KeyboardCoordinateGetter = (event, { context: { collisionRect, droppableRects, droppableContainers } }) => {
  const way = ARROWS[event.code];
  if (!way || !collisionRect) return undefined;
  event.preventDefault();
  const cx = collisionRect.left + collisionRect.width / 2;
  const cy = collisionRect.top + collisionRect.height / 2;
  let best: { left: number; top: number; width: number; height: number } | null = null;
  let bestScore = Infinity;
  for (const container of droppableContainers.getEnabled()) {
    const rect = droppableRects.get(container.id);
    if (!rect) continue;
    const dx = rect.left + rect.width / 2 - cx;
    const dy = rect.top + rect.height / 2 - cy;
    const along = way[0] !== 0 ? dx * way[0] : dy * way[1];
    const across = way[0] !== 0 ? Math.abs(dy) : Math.abs(dx);
    if (along < 2) continue;
    // Along a row, only places of the same row; across rows, the nearest row first.
    if (way[0] !== 0 && across > rect.height / 2) continue;
    const score = way[0] !== 0 ? along : along * 4 + across;
    if (score < bestScore) {
      bestScore = score;
      best = rect;
    }
  }
  if (!best) return undefined;
  return { x: best.left + best.width / 2 - collisionRect.width / 2, y: best.top + best.height / 2 - collisionRect.height / 2 };
};

/** The pointer's place decides; a keyboard drag has none and takes the place nearest the moved card. */
const collide: CollisionDetection = (args) => (args.pointerCoordinates ? pointerWithin(args) : closestCenter(args));

const KEYS = {
  start: [KeyboardCode.Space],
  cancel: [KeyboardCode.Esc],
  end: [KeyboardCode.Space, KeyboardCode.Enter],
};

const captionOf = (data: unknown): string => (data as DragData | undefined)?.caption ?? 'card';
const placeOf = (data: unknown): string => {
  const target = (data as DropData | undefined)?.target;
  if (!target) return 'nowhere';
  return target.kind === 'gap' ? `the gap before slot ${target.at + 1}` : `slot ${target.slot + 1}`;
};

const ANNOUNCEMENTS: Announcements = {
  onDragStart: ({ active }) => `Picked up ${captionOf(active.data.current)}. Arrow keys move it, Space or Enter drops it, Escape puts it back.`,
  onDragOver: ({ active, over }) => `${captionOf(active.data.current)} over ${placeOf(over?.data.current)}.`,
  onDragEnd: ({ active, over }) => (over ? `Dropped ${captionOf(active.data.current)} on ${placeOf(over.data.current)}.` : `${captionOf(active.data.current)} put back.`),
  onDragCancel: ({ active }) => `${captionOf(active.data.current)} put back.`,
};

const SCREEN_READER = {
  draggable: 'Press Space to pick up a card, then the arrow keys to move it to a slot or a gap between slots; Space or Enter drops it, Escape puts it back.',
};

/** The drag context of the board and the Starter Beats bar. */
export function BoardDnd({ services, children }: { services: BoardServices; children: ReactNode }) {
  const sensors = useSensors(
    useSensor(CardPointerSensor, { activationConstraint: { distance: 6 } }),
    useSensor(CardKeyboardSensor, { keyboardCodes: KEYS, coordinateGetter: nextDropPlace }),
  );
  const dragging = useRef(false);
  const [caption, setCaption] = useState<string | null>(null);
  const onDragStart = useCallback((e: DragStartEvent) => {
    dragging.current = true;
    setCaption(captionOf(e.active.data.current));
  }, []);
  const finish = useCallback(() => {
    // The card's own keys wait for the end of the key press that dropped it.
    setTimeout(() => (dragging.current = false));
    setCaption(null);
  }, []);
  const onDragEnd = useCallback(
    (e: DragEndEvent) => {
      finish();
      const source = (e.active.data.current as DragData | undefined)?.source;
      const target = (e.over?.data.current as DropData | undefined)?.target;
      if (source && target) services.change((s) => cmd.dropCommand(s, source, target));
    },
    [finish, services],
  );
  return (
    <DraggingContext.Provider value={dragging}>
      <DndContext
        sensors={sensors}
        collisionDetection={collide}
        onDragStart={onDragStart}
        onDragEnd={onDragEnd}
        onDragCancel={finish}
        accessibility={{ announcements: ANNOUNCEMENTS, screenReaderInstructions: SCREEN_READER }}
      >
        <div className={caption === null ? 'bd-dnd' : 'bd-dnd is-dragging'}>{children}</div>
        <DragOverlay dropAnimation={null}>{caption === null ? null : <div className="bd-drag-chip">{caption}</div>}</DragOverlay>
      </DndContext>
    </DraggingContext.Provider>
  );
}

/** A gap between slots: a drop place that shows "Drop here" while hovered. */
function Gap({ at, end }: { at: number; end: boolean }) {
  const target = useMemo<DropData>(() => ({ target: { kind: 'gap', at, end } }), [at, end]);
  const { setNodeRef, isOver } = useDroppable({ id: `gap-${at}${end ? '-end' : ''}`, data: target });
  return (
    <div ref={setNodeRef} className={`bd-gap${end ? ' bd-gap--end' : ''}${isOver ? ' is-over' : ''}`} data-gap={at} aria-hidden="true">
      {isOver && <span>Drop here</span>}
    </div>
  );
}

/** One element both dragged and dropped on: its ref, pointer and key listeners and how it is lit. */
function useDragAndDrop(id: string, data: DragData, target: DropData) {
  const drag = useDraggable({ id, data });
  const drop = useDroppable({ id, data: target });
  const { setNodeRef: dragRef } = drag;
  const { setNodeRef: dropRef } = drop;
  const ref = useCallback(
    (node: HTMLElement | null) => {
      dragRef(node);
      dropRef(node);
    },
    [dragRef, dropRef],
  );
  const state = `${drag.isDragging ? ' is-source' : ''}${drop.isOver && !drag.isDragging ? ' is-over' : ''}`;
  return { ref, listeners: drag.listeners, state };
}

/** A slot (its card or empty cell) as a drag source and a drop place, with the gap before it (and after it, at a row's end). */
export function SlotDrag({ slot, caption, endGap, children }: { slot: number; caption: string; endGap: boolean; children: ReactNode }) {
  const data = useMemo<DragData>(() => ({ source: { kind: 'slot', slot }, caption }), [slot, caption]);
  const target = useMemo<DropData>(() => ({ target: { kind: 'slot', slot } }), [slot]);
  const { ref, listeners, state } = useDragAndDrop(`slot-${slot}`, data, target);
  const { last } = useContext(MarkersContext);
  return (
    <div ref={ref} className={`bd-drag${state}`} {...listeners} data-drag-slot={slot}>
      <Gap at={slot} end={false} />
      <MarkerStrips place={String(slot)} />
      {children}
      {endGap && <Gap at={slot + 1} end />}
      {slot === last && <MarkerStrips place="end" side="after" />}
    </div>
  );
}

/** A stack entry drawn inline: dragged out or along its stack, and a drop place before itself. */
export function EntryDrag({ slot, j, caption, children }: { slot: number; j: number; caption: string; children: ReactNode }) {
  const data = useMemo<DragData>(() => ({ source: { kind: 'stack', slot, entry: j }, caption }), [slot, j, caption]);
  const target = useMemo<DropData>(() => ({ target: { kind: 'slot', slot, stackPos: j } }), [slot, j]);
  const { ref, listeners, state } = useDragAndDrop(`entry-${slot}-${j}`, data, target);
  return (
    <div ref={ref} className={`bd-drag bd-drag--entry${state}`} {...listeners}>
      <MarkerStrips place={`${slot}.${j}`} />
      {children}
    </div>
  );
}

/** A palette tile that can be dragged onto the board as well as clicked. */
export function TileDrag({ id, source, caption, children }: { id: string; source: DragSource; caption: string; children: ReactNode }) {
  const data = useMemo<DragData>(() => ({ source, caption }), [source, caption]);
  const drag = useDraggable({ id: `tile-${id}`, data });
  return (
    <span ref={drag.setNodeRef} className={`bd-drag-tile${drag.isDragging ? ' is-source' : ''}`} {...drag.listeners} data-drag-tile="">
      {children}
    </span>
  );
}
