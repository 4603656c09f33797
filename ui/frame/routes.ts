import { isBuiltRoute, START_ROUTE, UNAVAILABLE_ROUTE } from '../pages';

// Going from page to page by the route table (ui/pages.ts). A route whose page is
// not built yet leads to the "not available yet" page, which names it and offers
// the way back, rather than to whatever the window would otherwise fall back on.

export interface Navigation {
  pathname: string;
  assign(url: string): void;
}

/** Where the window goes for `route`: the route itself when it is built, else the "not available yet" page naming it. */
export function routeTarget(route: string): string {
  const [path = route, rest = ''] = route.split(/(?=[?#])/, 2);
  // The first page is the planner.
  if (path === '/') return START_ROUTE + rest;
  if (isBuiltRoute(path)) return path + rest;
  return `${UNAVAILABLE_ROUTE}?route=${encodeURIComponent(path)}`;
}

/** Goes to `route` unless it is the page shown now; true when it went. */
export function openRoute(route: string, location: Navigation = window.location): boolean {
  if (location.pathname === route) return false;
  location.assign(routeTarget(route));
  return true;
}
