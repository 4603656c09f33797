import { useEffect, useRef, useState } from 'react';

/**
 * A track's title, in capitals. Double-click (or F2) opens a field with the
 * title as written; Enter or leaving the field commits it (an empty name
 * becomes "New Track" where the rename is applied), Escape leaves the title as
 * it was, and the focus goes back to the title so the keyboard stays on the
 * track. A refused name keeps the field open with the reason after Enter;
 * leaving the field then keeps the old name, and the reason stays beside the title.
 */
export function TrackTitle({ title, onRename, onActivate }: { title: string; onRename(name: string): string | null; onActivate(): void }) {
  const [editing, setEditing] = useState<string | null>(null);
  const [refusal, setRefusal] = useState<string | null>(null);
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

  const close = (keepFocus: boolean): void => {
    open.current = false;
    refocus.current = keepFocus;
    setEditing(null);
  };
  const commit = (keepFocus: boolean, retry: boolean): void => {
    if (!open.current || editing === null) return;
    const problem = onRename(editing);
    setRefusal(problem);
    if (problem !== null && retry) {
      input.current?.select();
      return;
    }
    close(keepFocus);
  };
  const startEditing = (): void => {
    setRefusal(null);
    setEditing(title);
  };
  const reason = refusal && (
    <span className="bd-track-refusal" role="alert">
      {refusal}
    </span>
  );

  if (editing !== null) {
    return (
      <>
        <input
          ref={input}
          className="bd-track-input"
          aria-label="Track name"
          aria-invalid={refusal !== null}
          value={editing}
          onClick={(e) => e.stopPropagation()}
          onDoubleClick={(e) => e.stopPropagation()}
          onChange={(e) => setEditing(e.target.value)}
          onBlur={() => commit(false, false)}
          onKeyDown={(e) => {
            e.stopPropagation();
            if (e.key === 'Enter') {
              e.preventDefault();
              commit(true, true);
            } else if (e.key === 'Escape') {
              e.preventDefault();
              close(true);
            }
          }}
        />
        {reason}
      </>
    );
  }
  return (
    <>
    <button
      ref={button}
      type="button"
      className="bd-track-title"
      title="Click to make this the active track · Double-click or F2 to rename"
      aria-label={`Track ${title}`}
      aria-keyshortcuts="F2"
      onClick={(e) => (e.stopPropagation(), onActivate())}
      onDoubleClick={(e) => (e.stopPropagation(), startEditing())}
      onKeyDown={(e) => {
        if (e.key === 'F2') {
          e.preventDefault();
          startEditing();
        }
      }}
    >
      {title.toUpperCase()}
    </button>
    {reason}
    </>
  );
}
