import { useEffect, type RefObject } from 'react';

export const FOCUSABLE = 'button:not([disabled]), [href], input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

/**
 * A dialog takes the keyboard when it opens, however it was opened (a button,
 * a key, the native menu): the element marked `data-autofocus`, else its first
 * control, else the panel itself. The focus goes back where it was on close.
 */
export function useDialogFocus(panel: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const first = panel.current?.querySelector<HTMLElement>('[data-autofocus]') ?? panel.current?.querySelector<HTMLElement>(FOCUSABLE);
    (first ?? panel.current)?.focus();
    return () => previous?.focus();
  }, [panel]);
}

/** Keeps Tab and Shift+Tab inside a modal panel: past its last control to its first, and back. */
export function keepTabInside(e: { key: string; shiftKey: boolean; preventDefault(): void }, panel: HTMLElement | null): void {
  if (e.key !== 'Tab' || !panel) return;
  // Only the Tab stops: a tab list or a menu inside keeps its other items out of the Tab order.
  const items = Array.from(panel.querySelectorAll<HTMLElement>(FOCUSABLE)).filter((el) => el.tabIndex >= 0);
  const first = items[0];
  const last = items[items.length - 1];
  if (!first || !last) {
    e.preventDefault();
    return;
  }
  const at = document.activeElement;
  const outside = !(at instanceof Node) || !panel.contains(at);
  if (e.shiftKey && (at === first || at === panel || outside)) {
    e.preventDefault();
    last.focus();
  } else if (!e.shiftKey && (at === last || outside)) {
    e.preventDefault();
    first.focus();
  }
}
