// The route table: every page this interface builds, and the routes the menus
// already name whose pages are still to come. The build makes one HTML page per
// built route from one template (ui/build/pageTemplate.ts); the frame goes only
// to built routes and shows the "not available yet" page for the others.
//
// A page is one folder: <folder>/main.tsx mounts <folder>/Page.tsx (the planner
// mounts PlannerPage.tsx), beside the page's own state and tests. Adding a page
// is its folder and one line here.

export interface PageRoute {
  /** The path the window shows: app://main<route>. */
  route: string;
  /** The folder under ui/ holding main.tsx. */
  folder: string;
  /** The document title before the page sets its own. */
  title: string;
}

export const PAGES: readonly PageRoute[] = [
  { route: '/planner', folder: 'planner', title: 'Vorlith' },
  { route: '/unavailable', folder: 'unavailable', title: 'Not available yet · Vorlith' },
  { route: '/login', folder: 'account/login', title: 'Vorlith' },
  { route: '/register', folder: 'account/register', title: 'Vorlith' },
  { route: '/check-email', folder: 'account/check-email', title: 'Vorlith' },
  { route: '/verify-email', folder: 'account/verify-email', title: 'Vorlith' },
  { route: '/forgot-password', folder: 'account/forgot-password', title: 'Vorlith' },
  { route: '/reset-password', folder: 'account/reset-password', title: 'Vorlith' },
  { route: '/account', folder: 'account/account', title: 'Vorlith' },
];

/** The page the window opens on. */
export const START_ROUTE = '/planner';

/**
 * The page the shell serves for any path it has no page for (its fallback), so
 * a route that is not built yet says so and offers the way back.
 */
export const UNAVAILABLE_ROUTE = '/unavailable';

/** Routes the menus and links name whose pages are not built yet. */
export const PLANNED_ROUTES: readonly string[] = [
  '/vorlith',
  '/clinic',
  '/archive',
  '/favourites',
  '/constellation',
  '/names',
  '/help',
  '/planner/dashboard',
];

export function isBuiltRoute(route: string): boolean {
  return PAGES.some((page) => page.route === route && page.route !== UNAVAILABLE_ROUTE);
}
