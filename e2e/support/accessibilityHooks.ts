import { afterAll, afterEach } from 'vitest';
import { assertNoAccessibilityFindings } from './accessibility';

// After hooks run in reverse order of registration, so these run after each test
// file's own hooks have stopped its application.
afterEach(assertNoAccessibilityFindings);
afterAll(assertNoAccessibilityFindings);
