import { useState } from 'react';

/** A track's title: double-click (or F2) to rename; Enter, Escape or leaving the field commits. */
export function TrackTitle({ title, onRename, onActivate }: { title: string; onRename(name: string): void; onActivate(): void }) {
  const [editing, setEditing] = useState<string | null>(null);
  if (editing !== null) {
    const commit = (): void => {
      setEditing(null);
      onRename(editing);
    };
    return (
      <input
        className="bd-track-input"
        aria-label="Track name"
        autoFocus
        value={editing}
        onClick={(e) => e.stopPropagation()}
        onChange={(e) => setEditing(e.target.value)}
        onBlur={commit}
        onKeyDown={(e) => {
          if (e.key === 'Enter' || e.key === 'Escape') {
            e.preventDefault();
            commit();
          }
        }}
      />
    );
  }
  return (
    <button
      type="button"
      className="bd-track-title"
      onClick={(e) => (e.stopPropagation(), onActivate())}
      onDoubleClick={(e) => (e.stopPropagation(), setEditing(title))}
      onKeyDown={(e) => e.key === 'F2' && setEditing(title)}
    >
      {title.toUpperCase()}
    </button>
  );
}
