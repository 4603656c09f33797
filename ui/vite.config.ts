import { resolve } from 'node:path';
import { defineConfig } from 'vitest/config';
import { pageGuard } from './build/pageGuard.ts';
import { pageInputs, templatePages } from './build/pages.ts';
import { readPolicyFile } from './build/pageTemplate.ts';

const here = import.meta.dirname;

// The service the pages may talk to, fixed at build time (the CMake build passes
// its setting). The pages' Content-Security-Policy names it, so it must be known
// before the HTML is made.
process.env.VITE_SERVICE_URL ??= 'app://main';
// The version is written once, in CMakeLists.txt; the CMake build passes it.
process.env.VITE_VORLITH_VERSION ??= 'development';

// The shell's one policy, which every page carries.
const policy = readPolicyFile(resolve(here, '../shell/security/content_security_policy.txt'), process.env.VITE_SERVICE_URL);

export default defineConfig({
  base: '/',
  plugins: [templatePages(here, policy), pageGuard(policy)],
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
      input: pageInputs(here),
    },
  },
  test: {
    environment: 'jsdom',
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**'],
    restoreMocks: true,
  },
});
