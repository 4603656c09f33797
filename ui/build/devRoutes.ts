import { existsSync, statSync } from 'node:fs';
import { join } from 'node:path';
import type { Plugin } from 'vite';

/**
 * The dev server answers routes the way the shell does: "/planner" is served
 * from "planner/index.html". Vite only knows "/planner/" and "/planner.html";
 * its own fallback (the root page) covers the rest, as the shell's does.
 */
export function devRoutes(root: string): Plugin {
  return {
    name: 'vorlith-dev-routes',
    apply: 'serve',
    configureServer(server) {
      server.middlewares.use((req, _res, next) => {
        const url = req.url ?? '';
        const path = url.split(/[?#]/, 1)[0] ?? '';
        const lastSegment = path.slice(path.lastIndexOf('/') + 1);
        if (path.startsWith('/@') || path.endsWith('/') || lastSegment.includes('.')) return next();
        const page = join(root, path, 'index.html');
        if (existsSync(page) && statSync(page).isFile()) req.url = `${path}/index.html${url.slice(path.length)}`;
        next();
      });
    },
  };
}
