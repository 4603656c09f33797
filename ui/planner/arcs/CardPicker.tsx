// The pieces of a card's element picker every kind shares: the floating box
// placed by its button, the head with its title and close button, one row
// (title, type chip, the role toggles) and a role toggle.
import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import { CloseIcon } from '../../frame/icons';
import type { ArcRecord } from '../model/types';
import { titleOf, typeOf, type ArcKind } from './kinds';
import { cut } from './panelModel';

export function PickerHead({ title, close }: { title: string; close(): void }) {
  return (
    <header className="sq-picker-head">
      <strong>{title}</strong>
      <button type="button" className="arc-icon-button" aria-label="Close" onClick={close}>
        <CloseIcon />
      </button>
    </header>
  );
}

export interface PickerRowProps {
  kind: ArcKind;
  item: ArcRecord;
  /** How many characters of the title show. */
  limit: number;
  /** The row's data attribute naming the element, e.g. "data-plant". */
  dataName: `data-${string}`;
  className?: string;
  children: ReactNode;
}

export function PickerRow({ kind, item, limit, dataName, className = '', children }: PickerRowProps) {
  const type = typeOf(kind, item);
  return (
    <div className={`sq-picker-row${className}`} {...{ [dataName]: item.id }}>
      <span className="sq-picker-text" title={titleOf(kind, item)}>
        {cut(titleOf(kind, item), limit) || <em className="arc-muted">Untitled</em>}
      </span>
      <span className="sq-chip-type arc-type-text" style={{ ['--type-color' as string]: type.color }}>
        {type.label}
      </span>
      <span className="sq-toggles">{children}</span>
    </div>
  );
}

const stop = (e: { stopPropagation(): void }): void => e.stopPropagation();

/** Where a floating picker goes: below its button when room is left, else above, inside the window. */
export function pickerPlace(rect: { top: number; bottom: number; left: number }, win: { width: number; height: number }, width: number, roomBelow: number, maxHeight: number, share: number): CSSProperties {
  const height = Math.min(maxHeight, Math.floor(win.height * share));
  const left = Math.max(8, Math.min(rect.left, win.width - width - 8));
  const below = win.height - rect.bottom > roomBelow;
  return below ? { left, top: rect.bottom + 4, width, maxHeight: height } : { left, bottom: win.height - rect.top + 4, width, maxHeight: height };
}

export function Floating({ anchor, close, width, roomBelow, maxHeight, share, children, label }: { anchor: RefObject<HTMLElement | null>; close(): void; width: number; roomBelow: number; maxHeight: number; share: number; children: ReactNode; label: string }) {
  const box = useRef<HTMLDivElement>(null);
  const [style, setStyle] = useState<CSSProperties>({ visibility: 'hidden' });
  useLayoutEffect(() => {
    const rect = anchor.current?.getBoundingClientRect() ?? { top: 0, bottom: 0, left: 0 };
    setStyle(pickerPlace(rect, { width: window.innerWidth, height: window.innerHeight }, width, roomBelow, maxHeight, share));
    const down = (e: MouseEvent): void => {
      const t = e.target as Node;
      if (!box.current?.contains(t) && !anchor.current?.contains(t)) close();
    };
    window.addEventListener('mousedown', down);
    return () => window.removeEventListener('mousedown', down);
  }, [anchor, close, width, roomBelow, maxHeight, share]);
  return createPortal(
    // Events inside the picker are its own: the card under it must not take them as a click on the card.
    <div ref={box} className="sq-picker" role="dialog" aria-label={label} style={style} onClick={stop} onKeyDown={stop} onFocus={stop} onMouseDown={stop}>
      {children}
    </div>,
    document.body,
  );
}

export function Toggle({ on, label, onClick }: { on: boolean; label: string; onClick(): void }) {
  return (
    <button type="button" className={`sq-toggle${on ? ' is-on' : ''}`} aria-pressed={on} onClick={onClick}>
      {label}
    </button>
  );
}
