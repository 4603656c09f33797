// The pages' own service calls (ui/service) against a real vorlith-service over
// loopback HTTP: the account's whole life, the cross-origin rules a browser
// enforces, and the sign-in limit as a page meets it.
//
// The window is not pointed at this server: the service address and the pages'
// content security policy are compiled into the application, so that would need
// a second build of it. Instead the same client code runs here, with a fetch that
// does what the web view does for a page of app://main calling another origin:
// it sends the Origin, preflights requests that carry a token or JSON, and
// refuses any reply whose cross-origin headers do not allow the page.
import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { account, auth, site } from '../../ui/service/calls';
import { setServiceBaseUrl } from '../../ui/service/config';
import { ServiceError, setServiceFetch, setTokenSource } from '../../ui/service/request';
import { vorlithBinary } from '../support/vorlith';

const serviceBinary = resolve(process.env.VORLITH_SERVICE_BIN ?? join(dirname(vorlithBinary), '../service/vorlith-service'));
const PAGE_ORIGIN = 'app://main';
const PORT = 41000 + Math.floor(Math.random() * 9000);
const BASE = `http://127.0.0.1:${PORT}`;
const EMAIL = 'cy@vorlith.test';
const PASSWORD = 'a first password of cy';

const folder = mkdtempSync(join(tmpdir(), 'vorlith-standalone-'));
let server: ChildProcess;
let token: string | null = null;
const preflights: string[] = [];

/** A fetch that keeps the cross-origin rules as the web view does, or fails as it would. */
async function browserFetch(input: string, init: RequestInit = {}): Promise<Response> {
  const headers = new Headers(init.headers);
  const method = init.method ?? 'GET';
  const custom = [...headers.keys()].filter((name) => name !== 'accept' && !(name === 'content-type' && headers.get(name) !== 'application/json'));
  if (method !== 'GET' || custom.length > 0) {
    const preflight = await fetch(input, {
      method: 'OPTIONS',
      headers: { Origin: PAGE_ORIGIN, 'Access-Control-Request-Method': method, 'Access-Control-Request-Headers': custom.join(', ') },
    });
    const allowedHeaders = (preflight.headers.get('access-control-allow-headers') ?? '').toLowerCase();
    const allowedMethods = preflight.headers.get('access-control-allow-methods') ?? '';
    if (!preflight.ok || preflight.headers.get('access-control-allow-origin') !== PAGE_ORIGIN || !allowedMethods.includes(method) || custom.some((h) => !allowedHeaders.includes(h))) {
      throw new TypeError(`preflight refused for ${method} ${input}`);
    }
    preflights.push(`${method} ${new URL(input).pathname}`);
  }
  headers.set('Origin', PAGE_ORIGIN);
  const reply = await fetch(input, { ...init, headers });
  const credentialed = init.credentials !== 'omit';
  if (reply.headers.get('access-control-allow-origin') !== PAGE_ORIGIN || (credentialed && reply.headers.get('access-control-allow-credentials') !== 'true')) {
    throw new TypeError(`cross-origin reply refused: ${method} ${input} (${reply.status})`);
  }
  return reply;
}

/** The newest link the server put in its outbox (it has no mail relay here). */
function lastLink(): string {
  const out = spawnSync('sqlite3', [join(folder, 'service.sqlite'), 'SELECT link FROM outbox ORDER BY id DESC LIMIT 1'], { encoding: 'utf8' });
  return out.stdout.trim();
}
const tokenOf = (link: string) => new URL(link).searchParams.get('token') ?? '';

async function failureOf(call: Promise<unknown>): Promise<ServiceError> {
  try {
    await call;
  } catch (error) {
    if (error instanceof ServiceError) return error;
    throw error;
  }
  throw new Error('the call did not fail');
}

beforeAll(async () => {
  server = spawn(serviceBinary, ['--listen', `127.0.0.1:${PORT}`, '--db', join(folder, 'service.sqlite')], { stdio: ['ignore', 'ignore', 'inherit'] });
  for (let i = 0; i < 100; i++) {
    const up = await fetch(`${BASE}/api/version`).then(() => true, () => false);
    if (up) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  setServiceBaseUrl(BASE);
  setServiceFetch(browserFetch);
  setTokenSource(() => token);
});

afterAll(() => {
  setServiceBaseUrl(null);
  setServiceFetch(null);
  server?.kill('SIGTERM');
  rmSync(folder, { recursive: true, force: true });
});

describe('the pages against a standalone vorlith-service', () => {
  it('registers, verifies by the mailed link, signs in, changes name and password, signs out and deletes', async () => {
    expect((await site.version()).version).toMatch(/^\d+\.\d+/);
    expect((await auth.me()).user).toBeNull();

    await auth.register({ name: 'Cy', email: EMAIL, password: PASSWORD });
    const link = lastLink();
    expect(link.startsWith('app://main/verify-email?token=')).toBe(true);
    expect(await site.localMail(EMAIL).catch((e: ServiceError) => e.status)).toBe(404); // links leave by mail only
    expect((await failureOf(auth.login({ email: EMAIL, password: PASSWORD, rememberMe: false }))).code).toBe('EMAIL_NOT_VERIFIED');
    expect((await auth.verifyEmail(tokenOf(link))).success).toBe(true);

    token = (await auth.login({ email: EMAIL, password: PASSWORD, rememberMe: true })).token ?? null;
    expect(token?.length).toBeGreaterThanOrEqual(22); // 128 bits or more
    expect((await auth.me()).user?.email).toBe(EMAIL);
    expect((await account.updateProfile({ name: 'Cy Lee' })).user?.name).toBe('Cy Lee');
    await account.changePassword({ currentPassword: PASSWORD, newPassword: 'a second password of cy' });

    await auth.logout();
    expect((await auth.me()).user).toBeNull();
    const old = await failureOf(account.details());
    expect(old.status).toBe(401);

    token = (await auth.login({ email: EMAIL, password: 'a second password of cy', rememberMe: false })).token ?? null;
    expect((await failureOf(account.delete({ password: PASSWORD }))).serviceMessage).toBe('Password is incorrect.');
    await account.delete({ password: 'a second password of cy' });
    expect((await auth.me()).user).toBeNull();
    token = null;

    // Every request that carried the token or a JSON body was preflighted, and allowed.
    expect(preflights).toEqual(expect.arrayContaining(['POST /api/auth/login', 'GET /api/auth/me', 'DELETE /api/account/delete']));
  });

  it('holds a guesser back and tells the page how long to wait', async () => {
    await auth.register({ name: '', email: 'dee@vorlith.test', password: PASSWORD });
    await auth.verifyEmail(tokenOf(lastLink()));
    for (let i = 0; i < 5; i++) {
      expect((await failureOf(auth.login({ email: 'dee@vorlith.test', password: `guess ${i} of ten`, rememberMe: false }))).status).toBe(401);
    }
    const held = await failureOf(auth.login({ email: 'dee@vorlith.test', password: PASSWORD, rememberMe: false }));
    expect(held.status).toBe(429);
    expect(held.serviceMessage).toMatch(/^Too many attempts. Please wait [23]\d seconds and try again.$/); // the real clock ticks
  });
});
