import { afterEach, describe, expect, it } from 'vitest';
import { createStore } from '../frame/store';
import { installFakeHost } from '../frame/testing/fakeHost';
import { setServiceBaseUrl } from './config';
import { request, ServiceError, setServiceFetch, setTokenSource } from './request';
import {
  checkedUser,
  installTokenSource,
  safeRedirect,
  signInRedirect,
  signOut,
  verdictOf,
  type SessionState,
} from './session';

afterEach(() => {
  setServiceFetch(null);
  setServiceBaseUrl(null);
  setTokenSource(() => null);
});

describe('after signing in', () => {
  it.each([
    ['/planner', '/planner'],
    ['/account', '/account'],
    ['/planner?x=1#top', '/planner?x=1#top'],
    [null, '/'],
    ['', '/'],
    ['//evil.example', '/'],
    ['/\\evil.example', '/'],
    ['/%5Cevil.example', '/'],
    ['https://evil.example/planner', '/'],
    ['javascript:alert(1)', '/'],
    ['/not-a-page', '/'],
    ['planner', '/'],
  ])('redirect %j goes to %s', (redirect, target) => {
    expect(safeRedirect(redirect)).toBe(target);
  });
});

describe('the sign-in check', () => {
  const state = (verdict: SessionState['verdict'], isLoading = false): SessionState => ({ user: null, isLoading, verdict });

  it.each([
    ['a user', { reply: { user: { email: 'a@b.c', name: 'Ann' } } }, 'signed-in'],
    ['user null', { reply: { user: null } }, 'signed-out'],
    ['no user member', { reply: {} }, 'signed-out'],
    ['a user without e-mail', { reply: { user: { name: 'x' } } }, 'signed-out'],
    ['401', { error: new ServiceError('x', 401) }, 'signed-out'],
    ['500', { error: new ServiceError('x', 500) }, 'unknown'],
    ['unreachable', { error: new ServiceError('x', 0) }, 'unknown'],
    ['not JSON', { error: new SyntaxError('x') }, 'unknown'],
  ])('%s counts as %s', (_name, outcome, verdict) => {
    expect(verdictOf(outcome).verdict).toBe(verdict);
  });

  it('sends a page that needs an account to sign in only when the service said no one is signed in', () => {
    expect(signInRedirect('/planner', state('signed-out'))).toBe('/login?redirect=/planner');
    expect(signInRedirect('/clinic', state('signed-out'))).toBe('/login?from=clinic&redirect=/clinic');
    expect(signInRedirect('/planner', state('unknown'))).toBeNull();
    expect(signInRedirect('/planner', state('signed-out', true))).toBeNull();
    expect(signInRedirect('/account', state('signed-out'))).toBeNull();
  });

  it('reads only the members it uses', () => {
    expect(checkedUser({ email: 'a@b.c', name: null, createdAt: 5 })).toEqual({ email: 'a@b.c', name: '' });
    expect(checkedUser('a@b.c')).toBeNull();
  });
});

describe('the token', () => {
  it('goes with requests once read from the credential store, and signing out removes it even when the service is unreachable', async () => {
    const host = installFakeHost({ credential_get: () => 'tok' });
    const sent: (string | undefined)[] = [];
    setServiceFetch(async (_url, init) => {
      sent.push((init?.headers as Record<string, string>)['Authorization']);
      return new Response('{}', { status: 200 });
    });
    installTokenSource();
    await request('/api/auth/me');
    expect(sent).toEqual(['Bearer tok']);

    setServiceFetch(async () => {
      throw new TypeError('offline');
    });
    const store = createStore<SessionState>({ user: { name: '', email: 'a@b.c' }, isLoading: false, verdict: 'signed-in' });
    await signOut(store);
    expect(host.argsOf('credential_delete')).toEqual([{ key: 'auth-token' }]);
    expect(store.getState()).toMatchObject({ user: null, verdict: 'signed-out' });
    expect(localStorage.length).toBe(0);
  });
});
