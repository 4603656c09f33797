import { resolve } from 'node:path';
import type { Plugin, ViteDevServer } from 'vite';
import { PAGES, UNAVAILABLE_ROUTE, type PageRoute } from '../pages.ts';
import { pageHtml } from './pageTemplate.ts';

// The pages of the route table as the build's inputs. No page has an HTML file
// of its own: each is made from the template, at <route>/index.html, the layout
// the shell serves app://main<route> from.

/** Where a page's HTML sits, as the build's input id. */
export function pageHtmlPath(root: string, page: PageRoute): string {
  return resolve(root, page.route.slice(1), 'index.html');
}

/** The build's inputs: one HTML page per route. */
export function pageInputs(root: string): Record<string, string> {
  return Object.fromEntries(PAGES.map((page) => [page.folder, pageHtmlPath(root, page)]));
}

/** The page the dev server answers a request path with, as the shell would. */
export function pageForPath(path: string): PageRoute | null {
  const route = path.replace(/\/index\.html$/, '').replace(/\.html$/, '').replace(/\/$/, '');
  const page = PAGES.find((p) => p.route === route);
  if (page) return page;
  const lastSegment = path.slice(path.lastIndexOf('/') + 1);
  // Files (scripts, styles, fonts) are Vite's; any other path is a route without
  // a page, which the shell answers with the "not available yet" page.
  if (path.startsWith('/@') || (lastSegment.includes('.') && !lastSegment.endsWith('.html'))) return null;
  return PAGES.find((p) => p.route === UNAVAILABLE_ROUTE) ?? null;
}

function serveTemplatePages(server: ViteDevServer, policy: string): void {
  server.middlewares.use((req, res, next) => {
    const url = req.url ?? '';
    const path = url.split(/[?#]/, 1)[0] ?? '';
    const page = req.method === 'GET' ? pageForPath(path) : null;
    if (page === null) return next();
    server
      .transformIndexHtml(url, pageHtml(page, policy))
      .then((html) => {
        res.setHeader('Content-Type', 'text/html; charset=utf-8');
        res.end(html);
      })
      .catch(next);
  });
}

export function templatePages(root: string, policy: string): Plugin {
  const byPath = new Map(PAGES.map((page) => [pageHtmlPath(root, page), page]));
  return {
    name: 'vorlith-template-pages',
    enforce: 'pre',
    resolveId(id) {
      return byPath.has(id) ? id : null;
    },
    load(id) {
      const page = byPath.get(id);
      return page ? pageHtml(page, policy) : null;
    },
    configureServer(server) {
      serveTemplatePages(server, policy);
    },
  };
}
