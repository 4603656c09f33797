import { useId, useRef, type ReactNode } from 'react';
import { keepTabInside, useDialogFocus } from './dialogFocus';
import { CloseIcon } from './icons';
import './dialog.css';

export interface ModalDialogProps {
  title: string;
  subtitle?: ReactNode;
  /** Escape, the close button and a press on the backdrop all call this. */
  onClose: () => void;
  /** Buttons (or anything) pinned under the scrolling body. */
  footer?: ReactNode;
  /** Width class: "narrow" (questions), "normal" (forms), "wide" (designers). */
  size?: 'narrow' | 'normal' | 'wide';
  /** While busy, closing is refused so a half-written file is never abandoned silently. */
  busy?: boolean;
  testId?: string;
  children: ReactNode;
}

/**
 * The one modal frame of the planner's dialogs: backdrop, title bar with a close
 * button, a scrolling body and a fixed footer. Focus moves in on open, Tab stays
 * inside, and focus returns to whatever had it when the dialog closes.
 */
export function ModalDialog({ title, subtitle, onClose, footer, size = 'normal', busy = false, testId, children }: ModalDialogProps) {
  const titleId = useId();
  const panel = useRef<HTMLDivElement>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  const busyRef = useRef(busy);
  busyRef.current = busy;

  useDialogFocus(panel);

  const close = (): void => {
    if (!busyRef.current) closeRef.current();
  };

  const onKeyDown = (e: React.KeyboardEvent): void => {
    if (e.key === 'Escape') {
      e.stopPropagation();
      close();
      return;
    }
    keepTabInside(e, panel.current);
  };

  return (
    <div className="vl-modal-backdrop" onMouseDown={(e) => e.target === e.currentTarget && close()}>
      <div
        ref={panel}
        className={`vl-modal vl-modal--${size}`}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-busy={busy || undefined}
        tabIndex={-1}
        data-testid={testId}
        onKeyDown={onKeyDown}
      >
        <header className="vl-modal-head">
          <div>
            <h2 id={titleId} className="vl-modal-title">
              {title}
            </h2>
            {subtitle !== undefined && <p className="vl-modal-subtitle">{subtitle}</p>}
          </div>
          <button type="button" className="vl-modal-close" aria-label="Close" onClick={close} disabled={busy}>
            <CloseIcon />
          </button>
        </header>
        <div className="vl-modal-body">{children}</div>
        {footer !== undefined && <footer className="vl-modal-foot">{footer}</footer>}
      </div>
    </div>
  );
}
