import { useEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent, type RefObject } from 'react';

export interface PopoverOptions {
  /** Where the keyboard goes when Escape closes the popover (usually the button that opened it). */
  returnFocus?: RefObject<HTMLElement | null>;
}

/**
 * A popover (a menu, a list, a small panel) that a click outside it or Escape
 * closes. `ref` goes on the element holding both the button and the popover, so
 * a click on the button itself toggles rather than closing and reopening.
 */
export function usePopover<T extends HTMLElement = HTMLDivElement>(options: PopoverOptions = {}): [boolean, (open: boolean) => void, RefObject<T | null>] {
  const [open, setOpen] = useState(false);
  const ref = useRef<T>(null);
  const returnFocus = options.returnFocus;
  useEffect(() => {
    if (!open) return undefined;
    const down = (e: MouseEvent): void => {
      if (!ref.current?.contains(e.target as Node)) setOpen(false);
    };
    const key = (e: KeyboardEvent): void => {
      if (e.key !== 'Escape') return;
      setOpen(false);
      returnFocus?.current?.focus();
    };
    window.addEventListener('mousedown', down);
    window.addEventListener('keydown', key);
    return () => {
      window.removeEventListener('mousedown', down);
      window.removeEventListener('keydown', key);
    };
  }, [open, returnFocus]);
  return [open, setOpen, ref];
}

/**
 * A key handler for the fields and items inside a popover: Escape closes the
 * popover and goes no further, so the editor or dialog behind it stays open.
 */
export function escapeClosesOnly(close: () => void): (e: ReactKeyboardEvent) => void {
  return (e) => {
    if (e.key !== 'Escape') return;
    e.preventDefault();
    e.stopPropagation();
    close();
  };
}
