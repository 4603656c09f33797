// Visit counting: each new page path goes to the service's visit route, the
// path only (never a query, which may hold a token or a search). Failures are ignored.
import { site } from '../service/calls';

const NOT_COUNTED = ['/admin', '/api', '/_next'];

export function createVisitCounter(send: (page: string) => Promise<unknown> = site.trackVisit) {
  let last: string | null = null;
  return (path: string): boolean => {
    const page = path.split(/[?#]/, 1)[0] ?? '';
    if (page === last || NOT_COUNTED.some((prefix) => page.startsWith(prefix))) return false;
    last = page;
    void send(page).catch(() => undefined);
    return true;
  };
}
