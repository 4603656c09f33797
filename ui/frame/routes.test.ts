import { describe, expect, it, vi } from 'vitest';
import { openRoute } from './routes';

describe('going to a page', () => {
  it.each([
    ['/clinic', '/planner', false],
    ['/planner', '/planner', false],
    ['/planner', '/elsewhere', true],
  ])('%s from %s goes there: %s', (route, pathname, goes) => {
    const assign = vi.fn();
    expect(openRoute(route, { pathname, assign })).toBe(goes);
    expect(assign).toHaveBeenCalledTimes(goes ? 1 : 0);
  });
});
