import { afterEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import { mountTestRoot, type TestRoot } from '../frame/testing/testRoot';
import { askedRoute, backToPlanner, UnavailablePage } from './Page';

let root: TestRoot | null = null;
afterEach(() => root?.dispose());

describe('the "not available yet" page', () => {
  it.each([
    [{ pathname: '/unavailable', search: '?route=%2Fclinic' }, '/clinic'],
    [{ pathname: '/archive', search: '' }, '/archive'],
    [{ pathname: '/unavailable', search: '?route=https://elsewhere.test' }, '/unavailable'],
  ])('names the route asked for (%o → %s)', (location, route) => {
    expect(askedRoute(location)).toBe(route);
  });

  it('says the page is not available and offers the way back', () => {
    root = mountTestRoot();
    const goBack = vi.fn();
    root.render(<UnavailablePage route="/clinic" goBack={goBack} />);
    expect(root.container.textContent).toContain('Not available yet');
    expect(root.container.textContent).toContain('/clinic');
    const button = root.container.querySelector('button');
    expect(button?.textContent).toBe('Back to the planner');
    expect(document.activeElement).toBe(button);
    act(() => button?.click());
    expect(goBack).toHaveBeenCalledOnce();
  });

  it('leads back to the planner', () => {
    const assign = vi.fn();
    backToPlanner(assign);
    expect(assign).toHaveBeenCalledWith('/planner');
  });
});
