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

/**
 * Arrow keys inside a menu (WAI-ARIA menu): Down and Up move between its items,
 * wrapping round, Home and End go to the first and last. Returns whether the
 * key was one of them.
 */
export function moveInMenu(e: { key: string; preventDefault(): void }, menu: HTMLElement | null): boolean {
  const items = [...(menu?.querySelectorAll<HTMLElement>('[role="menuitem"]:not([disabled])') ?? [])];
  const at = items.indexOf(document.activeElement as HTMLElement);
  const n = items.length;
  const to = e.key === 'ArrowDown' ? (at + 1) % n : e.key === 'ArrowUp' ? (at - 1 + n) % n : e.key === 'Home' ? 0 : e.key === 'End' ? n - 1 : -1;
  if (n === 0 || to < 0) return false;
  e.preventDefault();
  items[to]?.focus();
  return true;
}
