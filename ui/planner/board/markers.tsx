// Story markers on the board: a narrow strip in the marker's colour standing in
// the gap before its slot (or stack entry), its label written down the strip in
// capitals. A strip is dragged like a card to move the marker; a double-click
// edits the label (Enter, Escape or leaving the field keeps what was typed).
import { useDraggable } from '@dnd-kit/core';
import { createContext, memo, useContext, useMemo, useState } from 'react';
import { CloseIcon } from '../../frame/icons';
import type { StoryMarker } from '../model/types';
import type { DragSource } from './drops';

export interface MarkerActions {
  edit(id: string | null): void;
  rename(id: string, label: string): void;
  remove(id: string): void;
}

export interface MarkerPlaces {
  /** Markers by place: "i" before slot i, "i.j" before entry j of slot i, "end" after the last slot. */
  at: ReadonlyMap<string, readonly StoryMarker[]>;
  /** The last slot of the board, which carries the markers at the end. */
  last: number;
  editing: string | null;
  actions: MarkerActions;
}

const NONE: MarkerPlaces = { at: new Map(), last: -1, editing: null, actions: { edit: () => {}, rename: () => {}, remove: () => {} } };
export const MarkersContext = createContext<MarkerPlaces>(NONE);

/** The board's markers by the place each stands. */
export function markerPlaces(markers: readonly StoryMarker[], slots: number): Map<string, StoryMarker[]> {
  const at = new Map<string, StoryMarker[]>();
  for (const m of markers) {
    const key = m.position >= slots ? 'end' : m.stackPos === undefined || m.stackPos === null ? String(m.position) : `${m.position}.${m.stackPos}`;
    at.set(key, [...(at.get(key) ?? []), m]);
  }
  return at;
}

/** The strips standing at one place. */
export function MarkerStrips({ place, side = 'before' }: { place: string; side?: 'before' | 'after' }) {
  const { at, editing, actions } = useContext(MarkersContext);
  const list = at.get(place);
  if (!list) return null;
  return (
    <div className={`bd-markers bd-markers--${side}`}>
      {list.map((m) => (
        <MarkerStrip key={m.id} marker={m} editing={editing === m.id} actions={actions} />
      ))}
    </div>
  );
}

const MarkerStrip = memo(function MarkerStrip({ marker, editing, actions }: { marker: StoryMarker; editing: boolean; actions: MarkerActions }) {
  const shown = marker.label.trim() === '' ? '·' : marker.label.toUpperCase();
  const data = useMemo(() => ({ source: { kind: 'marker', markerId: marker.id } satisfies DragSource, caption: `| ${shown}` }), [marker.id, shown]);
  const drag = useDraggable({ id: `marker-${marker.id}`, data });
  return (
    <div className={`bd-marker${drag.isDragging ? ' is-source' : ''}`} style={{ ['--marker' as string]: marker.color }}>
      <div
        ref={drag.setNodeRef}
        {...drag.listeners}
        className="bd-marker-strip"
        role="group"
        tabIndex={0}
        data-drag-key=""
        aria-label={`Marker ${marker.label || '·'}`}
        title={`${marker.label || '·'} — drag to move, double-click to rename`}
        onDoubleClick={() => actions.edit(marker.id)}
        onKeyDown={(e) => e.key === 'F2' && actions.edit(marker.id)}
      >
        <span className="bd-marker-label">{shown}</span>
      </div>
      <button type="button" className="bd-marker-remove" title="Remove marker" aria-label="Remove marker" onClick={() => actions.remove(marker.id)}>
        <CloseIcon />
      </button>
      {editing && <MarkerLabelField marker={marker} actions={actions} />}
    </div>
  );
});

function MarkerLabelField({ marker, actions }: { marker: StoryMarker; actions: MarkerActions }) {
  const [text, setText] = useState(marker.label);
  const commit = (): void => actions.rename(marker.id, text.trim());
  return (
    <input
      className="bd-marker-field"
      aria-label="Marker label"
      autoFocus
      value={text}
      onChange={(e) => setText(e.target.value)}
      onBlur={commit}
      onKeyDown={(e) => {
        if (e.key === 'Enter' || e.key === 'Escape') {
          e.preventDefault();
          e.stopPropagation();
          (e.target as HTMLInputElement).blur();
        }
      }}
    />
  );
}
