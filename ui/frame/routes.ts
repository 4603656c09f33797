// The pages this build serves. A link to a page that is not built yet does
// nothing rather than sending the window to a page that cannot load.

export const BUILT_PAGES: ReadonlySet<string> = new Set(['/planner']);

export interface Navigation {
  pathname: string;
  assign(url: string): void;
}

/** Goes to `route` when it is a built page other than the current one; true when it went. */
export function openRoute(route: string, location: Navigation = window.location): boolean {
  if (!BUILT_PAGES.has(route) || location.pathname === route) return false;
  location.assign(route);
  return true;
}
