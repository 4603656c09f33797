// Where the account pages go, and the maker's addresses they show.
import { ignoreFailure } from '../../frame/host';
import { app } from '../../frame/platform';
import { routeTarget } from '../../frame/routes';
import { websiteUrl } from '../../service/config';

export const TERMS_URL = `${websiteUrl()}/terms`;
export const PRIVACY_URL = `${websiteUrl()}/privacy`;
export const SUPPORT_EMAIL = 'support@vorlith.app';

/** Goes to a route of the application (an unbuilt one shows "not available yet"). */
export function go(route: string): void {
  window.location.assign(routeTarget(route));
}

/** Replaces the page without a history entry (the sign-in requirement). */
export function replaceWith(route: string): void {
  window.location.replace(routeTarget(route));
}

/** The maker's pages open in the system's browser, never in the window. */
export function openOutside(url: string): void {
  ignoreFailure(app.openLink(url));
}

export function queryParam(name: string): string | null {
  return new URLSearchParams(window.location.search).get(name);
}
