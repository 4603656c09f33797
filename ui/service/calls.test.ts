import { afterEach, describe, expect, it } from 'vitest';
import { account, auth, psychCards, reference, site, techniques } from './calls';
import { setServiceBaseUrl } from './config';
import { request, ServiceError, setServiceFetch, setTokenSource } from './request';

interface Sent {
  url: string;
  method: string;
  body: unknown;
  headers: Record<string, string>;
  credentials: string | undefined;
}

function recordFetch(status = 200, reply: unknown = {}): Sent[] {
  const sent: Sent[] = [];
  setServiceFetch(async (url, init) => {
    sent.push({
      url,
      method: init?.method ?? 'GET',
      body: typeof init?.body === 'string' ? JSON.parse(init.body) : undefined,
      headers: (init?.headers ?? {}) as Record<string, string>,
      credentials: init?.credentials,
    });
    return new Response(reply === undefined ? '' : JSON.stringify(reply), { status });
  });
  return sent;
}

afterEach(() => {
  setServiceFetch(null);
  setServiceBaseUrl(null);
  setTokenSource(() => null);
});

describe('service calls', () => {
  it.each([
    ['sign-in check', () => auth.me(), 'GET', '/api/auth/me', undefined],
    ['sign in', () => auth.login({ email: 'a@b.c', password: 'pw', rememberMe: true }), 'POST', '/api/auth/login', { email: 'a@b.c', password: 'pw', rememberMe: true }],
    ['verify', () => auth.verifyEmail('t k'), 'GET', '/api/auth/verify-email?token=t%20k', undefined],
    ['change name', () => account.updateProfile({ name: 'Ann' }), 'POST', '/api/account/update-profile', { name: 'Ann' }],
    ['delete account', () => account.delete({ password: 'pw' }), 'DELETE', '/api/account/delete', { password: 'pw' }],
    ['search', () => techniques.search({ search: 'clock', page: 2, limit: 10, minLogic: undefined }), 'GET', '/api/techniques?search=clock&page=2&limit=10', undefined],
    ['batch', () => techniques.byIds([1, 22]), 'GET', '/api/techniques/batch?ids=1,22', undefined],
    ['psych by ids', () => psychCards.byIds([7]), 'POST', '/api/psych-cards/by-ids', { ids: [7] }],
    ['area', () => psychCards.area('the self'), 'GET', '/api/psych-cards/the%20self', undefined],
    ['names', () => reference.namesByLetter('female', 'A'), 'GET', '/api/names/az?gender=female&letter=A', undefined],
    ['help', () => reference.helpArticle('../x'), 'GET', '/api/help/..%2Fx', undefined],
  ])('%s sends %s %s', async (_name, call, method, path, body) => {
    const sent = recordFetch();
    setServiceBaseUrl('https://service.test/');
    await call();
    expect(sent).toEqual([expect.objectContaining({ url: `https://service.test${path}`, method, body })]);
    expect(sent[0]?.headers['Content-Type']).toBe(body === undefined ? undefined : 'application/json');
  });

  it('sends the token, except with the version check and the visit, and no cookies with the version check', async () => {
    const sent = recordFetch();
    setTokenSource(() => 'tok');
    await auth.me();
    await site.version();
    await site.trackVisit('/planner');
    expect(sent.map((s) => [s.headers['Authorization'], s.credentials])).toEqual([
      ['Bearer tok', 'include'],
      [undefined, 'omit'],
      [undefined, 'include'],
    ]);
  });

  it('turns every failure into a ServiceError carrying the service text', async () => {
    recordFetch(401, { error: 'Please sign in' });
    await expect(account.details()).rejects.toMatchObject({ status: 401, serviceMessage: 'Please sign in' });
    setServiceFetch(async () => {
      throw new TypeError('network down');
    });
    await expect(request('/api/help')).rejects.toBeInstanceOf(ServiceError);
    setServiceFetch(async () => new Response('<html>', { status: 200 }));
    await expect(request('/api/help')).rejects.toMatchObject({ status: 200 });
  });
});
