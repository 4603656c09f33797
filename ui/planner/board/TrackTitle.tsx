import { useEffect, useRef, useState } from 'react';

/**
 * A track's title, in capitals. Double-click (or F2) opens a field with the
 * title as written; Enter or leaving the field commits it (an empty name
 * becomes "New Track" where the rename is applied), Escape leaves the title as
 * it was, and the focus goes back to the title so the keyboard stays on the
 * track.
 */
export function TrackTitle({ title, onRename, onActivate }: { title: string; onRename(name: string): void; onActivate(): void }) {
  const [editing, setEditing] = useState<string | null>(null);
  const button = useRef<HTMLButtonElement>(null);
  const input = useRef<HTMLInputElement>(null);
  // Enter commits, then the field goes away and blurs: the blur must not commit again.
  const open = useRef(false);
  const refocus = useRef(false);

  useEffect(() => {
    if (editing !== null && !open.current) {
      open.current = true;
      input.current?.focus();
      input.current?.select();
    }
    if (editing === null && refocus.current) {
      refocus.current = false;
      button.current?.focus();
    }
  }, [editing]);

  const close = (keepFocus: boolean, name: string | null): void => {
    if (!open.current || editing === null) return;
    open.current = false;
    refocus.current = keepFocus;
    setEditing(null);
    if (name !== null) onRename(name);
  };
  const commit = (keepFocus: boolean): void => close(keepFocus, editing);

  if (editing !== null) {
    return (
      <input
        ref={input}
        className="bd-track-input"
        aria-label="Track name"
        value={editing}
        onClick={(e) => e.stopPropagation()}
        onDoubleClick={(e) => e.stopPropagation()}
        onChange={(e) => setEditing(e.target.value)}
        onBlur={() => commit(false)}
        onKeyDown={(e) => {
          e.stopPropagation();
          if (e.key === 'Enter' || e.key === 'Escape') {
            e.preventDefault();
            close(true, e.key === 'Enter' ? editing : null);
          }
        }}
      />
    );
  }
  return (
    <button
      ref={button}
      type="button"
      className="bd-track-title"
      onClick={(e) => (e.stopPropagation(), onActivate())}
      onDoubleClick={(e) => (e.stopPropagation(), setEditing(title))}
      onKeyDown={(e) => {
        if (e.key === 'F2') {
          e.preventDefault();
          setEditing(title);
        }
      }}
    >
      {title.toUpperCase()}
    </button>
  );
}
