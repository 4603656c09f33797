import { ignoreFailure, onHostEvent } from './host';
import { nativeAlert, refusingConfirm } from './dialogs';
import { hostWindow } from './platform';
import { routeTarget } from './routes';

declare global {
  interface Window {
    __vorlithDesktopInstalled?: boolean;
  }
}

export const DRAG_REGION_ID = 'host-drag-region';

function insideDragRegion(target: EventTarget | null): boolean {
  const element = target instanceof Element ? target : target instanceof Node ? target.parentElement : null;
  return element?.closest(`#${DRAG_REGION_ID}`) != null;
}

/**
 * The route a "host-navigate" detail asks for, or null when it is not a path of
 * this app. Only same-origin absolute paths are followed: a menu must never be
 * able to send the window to another site or scheme.
 */
export function navigationTarget(detail: string | undefined, currentHref: string): string | null {
  if (typeof detail !== 'string' || !detail.startsWith('/')) return null;
  // "//host" and "/\host" are read as host-relative URLs by the URL parser.
  if (detail.startsWith('//') || detail.startsWith('/\\')) return null;
  let target: URL;
  let current: URL;
  try {
    target = new URL(detail, currentHref);
    current = new URL(currentHref);
  } catch {
    return null;
  }
  // Compare scheme and host rather than URL.origin, which is "null" for app://.
  if (target.protocol !== current.protocol || target.host !== current.host) return null;
  return target.pathname + target.search + target.hash;
}

function onMouseDown(event: MouseEvent): void {
  if (event.button !== 0 || !insideDragRegion(event.target)) return;
  event.preventDefault();
  // Once the window manager owns the pointer for a move, the release (and so the
  // dblclick event) never reaches the page; the second press of a double click
  // does, so it is the one that toggles maximise.
  if (event.detail >= 2) {
    ignoreFailure(hostWindow.toggleMaximize());
  } else {
    ignoreFailure(hostWindow.startDrag());
  }
}

/**
 * The desktop manners every page shares. Done once per page load: a second call
 * (another root, a hot reload) must not stack a second set of listeners.
 */
export function installDesktopBehaviour(): void {
  if (window.__vorlithDesktopInstalled) return;
  window.__vorlithDesktopInstalled = true;

  // Capture phase on window, so no page handler can stop it first; a page that
  // draws its own menu still receives the event.
  window.addEventListener('contextmenu', (event) => event.preventDefault(), { capture: true });
  window.addEventListener('mousedown', onMouseDown, { capture: true });

  onHostEvent('host-navigate', (detail) => {
    const route = navigationTarget(detail, location.href);
    if (route !== null) location.assign(routeTarget(route));
  });

  window.alert = nativeAlert;
  window.confirm = refusingConfirm;
}
