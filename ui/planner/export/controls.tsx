// Small form controls shared by the export dialogs.
import { useEffect, useRef, type KeyboardEvent, type ReactNode } from 'react';

export interface SegmentOption<T extends string> {
  value: T;
  label: ReactNode;
  disabled?: boolean;
}

/** A row of mutually exclusive choices; arrow keys move between them. */
export function Segmented<T extends string>({
  label,
  value,
  options,
  onChange,
  testId,
}: {
  label: string;
  value: T;
  options: readonly SegmentOption<T>[];
  onChange: (value: T) => void;
  testId?: string;
}) {
  const enabled = options.filter((o) => !o.disabled);
  const onKeyDown = (e: KeyboardEvent<HTMLDivElement>): void => {
    const step = e.key === 'ArrowRight' || e.key === 'ArrowDown' ? 1 : e.key === 'ArrowLeft' || e.key === 'ArrowUp' ? -1 : 0;
    if (step === 0 || enabled.length === 0) return;
    e.preventDefault();
    const at = enabled.findIndex((o) => o.value === value);
    const next = enabled[(at + step + enabled.length) % enabled.length] as SegmentOption<T>;
    onChange(next.value);
    const button = e.currentTarget.querySelector<HTMLButtonElement>(`[data-value="${CSS.escape(next.value)}"]`);
    button?.focus();
  };
  return (
    <div className="ex-segmented" role="radiogroup" aria-label={label} onKeyDown={onKeyDown} data-testid={testId}>
      {options.map((o) => (
        <button
          key={o.value}
          type="button"
          role="radio"
          data-value={o.value}
          aria-checked={o.value === value}
          tabIndex={o.value === value ? 0 : -1}
          disabled={o.disabled}
          onClick={() => onChange(o.value)}
        >
          {o.label}
        </button>
      ))}
    </div>
  );
}

/** A tick box that can also read as mixed. */
export function TickBox({
  state,
  label,
  disabled,
  onToggle,
}: {
  state: 'checked' | 'unchecked' | 'mixed';
  label: string;
  disabled?: boolean;
  onToggle: () => void;
}) {
  const ref = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (ref.current) ref.current.indeterminate = state === 'mixed';
  }, [state]);
  return (
    <input
      ref={ref}
      type="checkbox"
      className="ex-tick"
      aria-label={label}
      checked={state === 'checked'}
      disabled={disabled}
      onChange={onToggle}
    />
  );
}

/** A labelled group of controls inside a dialog. */
export function Field({ label, note, children, htmlFor }: { label: string; note?: ReactNode; children: ReactNode; htmlFor?: string }) {
  return (
    <div className="ex-field">
      {htmlFor ? (
        <label className="ex-field-label" htmlFor={htmlFor}>
          {label}
        </label>
      ) : (
        <span className="ex-field-label">{label}</span>
      )}
      {children}
      {note !== undefined && <p className="ex-note">{note}</p>}
    </div>
  );
}
