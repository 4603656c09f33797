// The service base URL: the absolute origin of the Vorlith service, fixed at
// build time (VITE_SERVICE_URL) and replaceable while running (tests, tools).

const BUILT_IN = (import.meta.env['VITE_SERVICE_URL'] as string | undefined) ?? 'app://main';

let baseUrl = BUILT_IN;

export function serviceBaseUrl(): string {
  return baseUrl;
}

/** Points every request at another service; pass null to go back to the built-in one. */
export function setServiceBaseUrl(url: string | null): void {
  baseUrl = (url ?? BUILT_IN).replace(/\/+$/, '');
}

// The maker's web site, opened by "Visit Website" in the system browser.
const WEBSITE = (import.meta.env['VITE_WEBSITE_URL'] as string | undefined) ?? 'https://vorlith.app';

export function websiteUrl(): string {
  return WEBSITE;
}
