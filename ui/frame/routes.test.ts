import { describe, expect, it, vi } from 'vitest';
import { openRoute, routeTarget } from './routes';

describe('going to a page', () => {
  it.each([
    ['/clinic', '/planner', '/unavailable?route=%2Fclinic'],
    ['/planner', '/planner', null],
    ['/planner', '/unavailable', '/planner'],
    ['/planner/dashboard', '/planner', '/unavailable?route=%2Fplanner%2Fdashboard'],
  ])('%s from %s goes to %s', (route, pathname, target) => {
    const assign = vi.fn();
    expect(openRoute(route, { pathname, assign })).toBe(target !== null);
    expect(assign.mock.calls).toEqual(target === null ? [] : [[target]]);
  });

  it('keeps the query of a built route and never names the "not available" page as built', () => {
    expect(routeTarget('/planner?project=2')).toBe('/planner?project=2');
    expect(routeTarget('/?deleted=1')).toBe('/planner?deleted=1');
    expect(routeTarget('/unavailable')).toBe('/unavailable?route=%2Funavailable');
  });
});
