import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sessionStore } from '../service/session';
import { setServiceFetch } from '../service/request';
import { favouritesLabel, SiteHeader } from './SiteHeader';
import { installFakeHost, settle } from './testing/fakeHost';
import { mountTestRoot, type TestRoot } from './testing/testRoot';
import { themeStore } from './theme';

let root: TestRoot;
beforeEach(() => {
  root = mountTestRoot();
  installFakeHost();
});
afterEach(() => {
  root.dispose();
  setServiceFetch(null);
  sessionStore.update(() => ({ user: null, isLoading: true, verdict: 'unknown' }));
  themeStore.update(() => 'light');
});

const q = (css: string) => root.container.querySelector<HTMLElement>(css);

describe('the site header', () => {
  it('marks the current section, switches the theme and opens the tools', () => {
    root.render(<SiteHeader path="/clinic/sagging-middle" favourites={0} />);
    expect(q('[aria-current="page"]')?.textContent).toBe('THE CLINIC');
    expect(q('a.vl-site-favourites')?.textContent).toBe('Favourites');
    act(() => q('button[aria-label="Switch to dark mode"]')?.click());
    expect(document.documentElement.classList.contains('theme-obsidian')).toBe(true);
    expect(q('button[aria-label="Switch to light mode"]')).not.toBeNull();
    act(() => q('button[aria-label="Switch to light mode"]')?.click());
    const tools = [...root.container.querySelectorAll('button')].find((b) => b.textContent?.startsWith('TOOLS'));
    expect(tools?.textContent).toBe('TOOLS ▼');
    act(() => tools?.click());
    expect(tools?.textContent).toBe('TOOLS ▲');
    expect(root.container.textContent).toContain('CHARACTER NAMES');
    act(() => document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    expect(root.container.textContent).not.toContain('CHARACTER NAMES');
  });

  it('hides the account area while the check runs, then offers the account menu and signs out', async () => {
    const host = installFakeHost();
    setServiceFetch(async () => new Response('{}', { status: 200 }));
    const go = vi.fn();
    root.render(<SiteHeader path="/login" favourites={3} go={go} />);
    expect(root.container.textContent).not.toContain('SIGN IN');
    expect(q('a.vl-site-favourites')?.textContent).toBe('Favourites 3');
    act(() => sessionStore.update(() => ({ user: { name: 'Ann', email: 'ann@example.com' }, isLoading: false, verdict: 'signed-in' })));
    act(() => q('button[aria-label="Account"]')?.click());
    expect(root.container.textContent).toContain('ann@example.com');
    const signOut = [...root.container.querySelectorAll('button')].find((b) => b.textContent === 'SIGN OUT');
    await act(async () => {
      signOut?.click();
      await settle();
      await settle();
    });
    expect(host.commands()).toContain('credential_delete');
    expect(go).toHaveBeenCalledWith('/login');
    expect(root.container.textContent).toContain('SIGN IN');
  });

  it('names the favourites with their count', () => {
    expect(favouritesLabel(0)).toBe('Favourites');
    expect(favouritesLabel(2)).toBe('Favourites (2)');
  });
});
