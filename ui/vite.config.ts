import { resolve } from 'node:path';
import { defineConfig } from 'vitest/config';
import { devRoutes } from './build/devRoutes.ts';
import { pageGuard } from './build/pageGuard.ts';

const here = import.meta.dirname;

// The service the pages may talk to, fixed at build time (the CMake build passes
// its setting). The pages' Content-Security-Policy names it, so it must be known
// before the HTML is processed.
process.env.VITE_SERVICE_URL ??= 'https://vorlith.app';

// Every route is its own HTML page: the shell serves app://main/<path> by trying
// <path>, <path>.html and <path>/index.html, so the page files must keep that layout.
const pages = {
  index: resolve(here, 'index.html'),
  planner: resolve(here, 'planner/index.html'),
};

export default defineConfig({
  base: '/',
  plugins: [devRoutes(here), pageGuard()],
  oxc: {
    jsx: { runtime: 'automatic', importSource: 'react' },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
    // The polyfill is an inline script, which the pages' Content-Security-Policy forbids.
    modulePreload: { polyfill: false },
    rolldownOptions: {
      input: pages,
    },
  },
  test: {
    environment: 'jsdom',
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**'],
    restoreMocks: true,
  },
});
