// What every card of the board shares for the keyboard without redrawing when it
// changes: the shown tracks (for the arrow keys), the card holding the board's one
// Tab stop, and the opening of a card's action menu.
import { createContext, useContext, useLayoutEffect, type RefObject } from 'react';
import { FOCUSABLE } from '../../frame/dialogFocus';
import type { TrackGroup } from './tracks';

export interface BoardNav {
  /** The shown tracks in display order, read when a key is pressed. */
  tracks(): readonly TrackGroup[];
  /** A card took the focus: it now holds the board's Tab stop. */
  focused(slot: number): void;
  /** Opens the action menu of a card, under the element it was asked from. */
  showActions(slot: number, from: HTMLElement): void;
}

const NO_NAV: BoardNav = { tracks: () => [], focused: () => undefined, showActions: () => undefined };
export const BoardNavContext = createContext<BoardNav>(NO_NAV);
export const useBoardNav = (): BoardNav => useContext(BoardNavContext);

const QUIET = 'data-roving-quiet';

/**
 * A card is one Tab stop: the controls inside it leave the Tab order until the
 * writer goes into the card (F2, or a click in a field); then Tab moves among
 * them, and leaving the card puts them back out. Controls another feature adds
 * to the card later are caught as they appear.
 */
export function useOneTabStop(card: RefObject<HTMLElement | null>): void {
  useLayoutEffect(() => {
    const el = card.current;
    if (!el) return undefined;
    let inside = false;
    const quieten = (): void => {
      if (inside) return;
      for (const c of el.querySelectorAll<HTMLElement>(FOCUSABLE)) {
        if (c === el) continue;
        c.setAttribute(QUIET, c.getAttribute('tabindex') ?? '');
        c.setAttribute('tabindex', '-1');
      }
    };
    const wake = (): void => {
      for (const c of el.querySelectorAll<HTMLElement>(`[${QUIET}]`)) {
        const was = c.getAttribute(QUIET);
        c.removeAttribute(QUIET);
        if (was) c.setAttribute('tabindex', was);
        else c.removeAttribute('tabindex');
      }
    };
    const onFocusIn = (e: FocusEvent): void => {
      if (e.target === el || inside) return;
      inside = true;
      wake();
    };
    const onFocusOut = (e: FocusEvent): void => {
      // From a field back to the card itself (Enter in a title) leaves the inside too.
      if (e.relatedTarget instanceof Node && e.relatedTarget !== el && el.contains(e.relatedTarget)) return;
      inside = false;
      quieten();
    };
    quieten();
    const observer = typeof MutationObserver === 'undefined' ? null : new MutationObserver(quieten);
    observer?.observe(el, { childList: true, subtree: true });
    el.addEventListener('focusin', onFocusIn);
    el.addEventListener('focusout', onFocusOut);
    return () => {
      observer?.disconnect();
      el.removeEventListener('focusin', onFocusIn);
      el.removeEventListener('focusout', onFocusOut);
    };
  }, [card]);
}

/** Focuses the element `find` returns once the page has drawn the change just made. */
export function focusAfterDraw(find: () => HTMLElement | null | undefined): void {
  requestAnimationFrame(() => requestAnimationFrame(() => find()?.focus()));
}


/** Enter in a card's title writes it and puts the keyboard back on the card (leaving the field writes it). */
export function backToCard(field: HTMLElement): void {
  const card = field.closest<HTMLElement>('[id^="scene-card-"]');
  if (card) card.focus();
  else field.blur();
}
