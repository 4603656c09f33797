// Who is signed in. The sign-in token lives in the system's credential store
// (bridge commands for the one entry "auth-token"), never in the local store; the
// page keeps it in memory once read. The sign-in check runs once per page load.
import { invoke } from '../frame/host';
import { createStore, type Store } from '../frame/store';
import { PAGES, PLANNED_ROUTES } from '../pages';
import { auth, type User } from './calls';
import { ServiceError, setTokenSource } from './request';

export const AUTH_TOKEN_KEY = 'auth-token';

export const credentials = {
  get: () => invoke<string | null>('credential_get', { key: AUTH_TOKEN_KEY }),
  set: (value: string) => invoke<null>('credential_set', { key: AUTH_TOKEN_KEY, value }),
  remove: () => invoke<null>('credential_delete', { key: AUTH_TOKEN_KEY }),
};

/**
 * "signed-out" only when the service said so (a reply with no user, or 401);
 * "unknown" when it could not be asked, which never locks anyone out.
 */
export type Verdict = 'signed-in' | 'signed-out' | 'unknown';

export interface SessionState {
  user: User | null;
  isLoading: boolean;
  verdict: Verdict;
}

export const sessionStore: Store<SessionState> = createStore<SessionState>({ user: null, isLoading: true, verdict: 'unknown' });

/** The reply's user, when it is one: an object with a text e-mail. */
export function checkedUser(value: unknown): User | null {
  if (typeof value !== 'object' || value === null) return null;
  const record = value as Record<string, unknown>;
  if (typeof record['email'] !== 'string') return null;
  return {
    name: typeof record['name'] === 'string' ? record['name'] : '',
    email: record['email'],
    ...(typeof record['createdAt'] === 'string' ? { createdAt: record['createdAt'] } : {}),
  };
}

/** What a sign-in check's outcome means. */
export function verdictOf(outcome: { reply: unknown } | { error: unknown }): Pick<SessionState, 'user' | 'verdict'> {
  if ('reply' in outcome) {
    const user = checkedUser((outcome.reply as { user?: unknown } | null)?.user);
    return { user, verdict: user ? 'signed-in' : 'signed-out' };
  }
  const status = outcome.error instanceof ServiceError ? outcome.error.status : 0;
  return { user: null, verdict: status === 401 ? 'signed-out' : 'unknown' };
}

let cachedToken: Promise<string | null> | null = null;

/** Reads the token once per page load; requests wait for it. */
export function installTokenSource(read: () => Promise<string | null> = credentials.get): void {
  cachedToken = read().catch(() => null);
  setTokenSource(() => cachedToken ?? Promise.resolve(null));
}

export async function refreshSession(store: Store<SessionState> = sessionStore): Promise<void> {
  let outcome: { reply: unknown } | { error: unknown };
  try {
    outcome = { reply: await auth.me() };
  } catch (error) {
    outcome = { error };
  }
  store.update(() => ({ ...verdictOf(outcome), isLoading: false }));
}

/** Keeps the token after a successful sign-in and checks again who is signed in. */
export async function signedIn(token: string | undefined, store: Store<SessionState> = sessionStore): Promise<void> {
  if (token) {
    await credentials.set(token);
    cachedToken = Promise.resolve(token);
  }
  await refreshSession(store);
}

/**
 * Signs out: tells the service, then removes the token from this machine
 * whether or not the service could be told, so no token is left behind.
 */
export async function signOut(store: Store<SessionState> = sessionStore): Promise<void> {
  await auth.logout().catch(() => undefined);
  await forgetToken(store);
}

/** Removes the token from the credential store and from memory. */
export async function forgetToken(store: Store<SessionState> = sessionStore): Promise<void> {
  cachedToken = Promise.resolve(null);
  await credentials.remove().catch(() => undefined);
  store.update((s) => ({ ...s, user: null, verdict: 'signed-out' }));
}

/** Pages that need an account, and the sign-in page each is replaced by. */
export const SIGN_IN_REQUIRED: Readonly<Record<string, string>> = {
  '/planner': '/login?redirect=/planner',
  '/discover': '/login?from=study&redirect=/discover',
  '/clinic': '/login?from=clinic&redirect=/clinic',
  '/constellation': '/login?from=constellation&redirect=/constellation',
  '/archive': '/login?from=index&redirect=/archive',
  '/names': '/login?redirect=/names',
};

/** Where a page must go instead of showing, once the check is done; null to stay. */
export function signInRedirect(path: string, state: SessionState): string | null {
  if (state.isLoading || state.verdict !== 'signed-out') return null;
  return SIGN_IN_REQUIRED[path] ?? null;
}

const KNOWN_ROUTES = new Set<string>(['/', ...PAGES.map((p) => p.route), ...PLANNED_ROUTES, ...Object.keys(SIGN_IN_REQUIRED)]);

/**
 * Where to go after signing in: the "redirect" parameter only when it names a
 * route of this application; anything else ("//evil.example", "/\\evil.example",
 * an absolute address, an unknown path) goes to "/".
 */
export function safeRedirect(redirect: string | null): string {
  if (redirect === null || !redirect.startsWith('/') || redirect.startsWith('//') || redirect.includes('\\')) return '/';
  const path = redirect.split(/[?#]/, 1)[0] ?? '';
  return KNOWN_ROUTES.has(path) ? redirect : '/';
}

/** Once per page load: the token source, then the sign-in check. */
export function startSession(): Promise<void> {
  installTokenSource();
  return refreshSession();
}
