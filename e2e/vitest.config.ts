import { defineConfig } from 'vitest/config';

// One application at a time: instances share the session bus, where a second
// instance hands its files to the first instead of opening a window.
export default defineConfig({
  test: {
    include: ['tests/**/*.test.ts'],
    // Fails a test whose screens had a serious or critical accessibility violation.
    setupFiles: ['support/accessibilityHooks.ts'],
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
