import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, settle } from '../frame/testing/fakeHost';
import { mountTestRoot, type TestRoot } from '../frame/testing/testRoot';
import { setServiceFetch } from '../service/request';
import { AccountPage, memberSince } from './account/Page';
import { CheckEmailPage } from './check-email/Page';
import { LoginPage } from './login/Page';
import { RegisterPage } from './register/Page';
import { ResetPasswordPage } from './reset-password/Page';
import { promoFor } from './shared/PromoPanel';
import { verify } from './verify-email/Page';

interface Sent {
  method: string;
  path: string;
  body: unknown;
}

/** The service as the pages meet it: each path answers with a status and a reply. */
function service(replies: Record<string, readonly [number, unknown] | 'offline'>): Sent[] {
  const sent: Sent[] = [];
  setServiceFetch(async (url, init) => {
    const path = new URL(url).pathname;
    sent.push({ method: init?.method ?? 'GET', path, body: typeof init?.body === 'string' ? JSON.parse(init.body) : undefined });
    const reply = replies[path];
    if (reply === 'offline' || reply === undefined) throw new TypeError('offline');
    return new Response(JSON.stringify(reply[1]), { status: reply[0] });
  });
  return sent;
}

let root: TestRoot;
beforeEach(() => {
  root = mountTestRoot();
  installFakeHost();
});
afterEach(() => {
  root.dispose();
  setServiceFetch(null);
});

const text = () => root.container.textContent ?? '';
function type(selector: string, value: string): void {
  const input = root.container.querySelector<HTMLInputElement>(selector);
  if (!input) throw new Error(`no ${selector}`);
  act(() => {
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set;
    setter?.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}
function tick(selector: string): void {
  act(() => root.container.querySelector<HTMLInputElement>(selector)?.click());
}
async function submit(): Promise<void> {
  await act(async () => {
    root.container.querySelector('form')?.requestSubmit();
    await settle();
    await settle();
  });
}

describe('sign in', () => {
  it.each([
    ['the service text', [401, { error: 'Invalid email or password.' }], 'Invalid email or password.'],
    ['a failure without text', [500, {}], 'Login failed'],
    ['no service', 'offline', 'Network error'],
  ] as const)('a failure shows %s', async (_name, reply, shown) => {
    service({ '/api/auth/login': reply });
    const go = vi.fn();
    root.render(<LoginPage redirect="/planner" from={null} go={go} />);
    type('input[name="email"]', 'a@b.c');
    type('input[name="password"]', 'wrong password');
    await submit();
    expect(root.container.querySelector('[role="alert"]')?.textContent).toBe(shown);
    expect(go).not.toHaveBeenCalled();
    expect(root.container.querySelector('button[type="submit"]')?.textContent).toBe('Sign In');
  });

  it('keeps the token in the credential store and follows only a known redirect', async () => {
    const host = installFakeHost();
    service({ '/api/auth/login': [200, { token: 'tok' }], '/api/auth/me': [200, { user: { email: 'a@b.c', name: '' } }] });
    const go = vi.fn();
    root.render(<LoginPage redirect="//evil.example" from="clinic" go={go} />);
    expect(text()).toContain('THE CLINIC');
    type('input[name="email"]', 'a@b.c');
    type('input[name="password"]', 'correct horse battery');
    await submit();
    expect(host.argsOf('credential_set')).toEqual([{ key: 'auth-token', value: 'tok' }]);
    expect(go).toHaveBeenCalledWith('/');
    expect(localStorage.getItem('auth-token')).toBeNull();
  });

  it('shows the planner panel when "from" names none', () => {
    expect(promoFor(null).label).toBe('SCENE PLANNER');
    expect(promoFor('toString').label).toBe('SCENE PLANNER');
    expect(promoFor('atlas').label).toBe('STORY ATLAS');
  });
});

describe('create account', () => {
  it('checks the confirmation and the agreement before any request, then goes to the e-mail check', async () => {
    const sent = service({ '/api/auth/register': [201, { success: true }] });
    const go = vi.fn();
    root.render(<RegisterPage redirect="/planner" go={go} />);
    const button = () => root.container.querySelector<HTMLButtonElement>('button[type="submit"]');
    expect(button()?.disabled).toBe(true);
    expect(root.container.querySelector('input[name="password"]')?.getAttribute('minlength')).toBe('10');
    type('input[name="email"]', 'ann@example.com');
    type('input[name="password"]', 'correct horse');
    type('input[name="confirm"]', 'correct horsE');
    tick('input[name="agree"]');
    await submit();
    expect(text()).toContain('Passwords do not match');
    expect(sent).toEqual([]);
    type('input[name="confirm"]', 'correct horse');
    await submit();
    expect(sent).toEqual([{ method: 'POST', path: '/api/auth/register', body: { name: '', email: 'ann@example.com', password: 'correct horse' } }]);
    expect(go).toHaveBeenCalledWith('/check-email?email=ann%40example.com&redirect=%2Fplanner');
  });
});

describe('check your e-mail', () => {
  it('shows success only for an accepted resend, and the link where the service keeps its mail', async () => {
    service({
      '/api/local-mail': [200, { messages: [{ kind: 'verification', subject: 'Confirm', link: 'app://main/verify-email?token=abc' }] }],
      '/api/auth/resend-verification': [500, { error: 'down' }],
    });
    await act(async () => {
      root.render(<CheckEmailPage email="ann@example.com" />);
      await settle();
    });
    expect(text()).toContain('There is no mail server on this computer');
    expect(root.container.querySelector('.local-mail a')?.getAttribute('href')).toBe('/verify-email?token=abc');
    await submit();
    expect(text()).not.toContain('Verification email resent');
    expect(text()).toContain('Something went wrong. Please try again.');
  });

  it('offers no link of another site', async () => {
    service({ '/api/local-mail': [200, { messages: [{ kind: 'verification', subject: 'x', link: 'https://evil.example/steal?token=1' }] }] });
    await act(async () => {
      root.render(<CheckEmailPage email="ann@example.com" />);
      await settle();
    });
    expect(root.container.querySelector('.local-mail')).toBeNull();
  });
});

describe('verify and reset', () => {
  it.each([
    [[200, { success: true }], 'verified'],
    [[400, { success: false, code: 'TOKEN_EXPIRED', error: 'expired' }], 'expired'],
    [[400, { code: 'TOKEN_INVALID' }], 'invalid'],
    ['offline', 'invalid'],
  ] as const)('a verification reply %j means %s', async (reply, state) => {
    service({ '/api/auth/verify-email': reply });
    expect(await verify('tok')).toBe(state);
  });

  it('offers a new link only when the failure says the link expired', async () => {
    service({ '/api/auth/reset-password': [400, { error: 'This reset link has expired. Please request a new one.' }] });
    root.render(<ResetPasswordPage token="tok" go={vi.fn()} />);
    type('input[name="password"]', 'a new secret!');
    type('input[name="confirm"]', 'a new secret!');
    await submit();
    expect(root.container.querySelector('[role="alert"] a')?.textContent).toBe('Request a new link');
    service({ '/api/auth/reset-password': [400, { error: 'This reset link is invalid or has already been used.' }] });
    await submit();
    expect(root.container.querySelector('[role="alert"] a')).toBeNull();
  });
});

describe('account settings', () => {
  it('sends a signed-out visitor to sign in', async () => {
    service({ '/api/account/details': [401, { error: 'Please sign in.' }] });
    const go = vi.fn();
    await act(async () => {
      root.render(<AccountPage go={go} />);
      await settle();
    });
    expect(go).toHaveBeenCalledWith('/login?redirect=/account');
  });

  it('deletes only with DELETE typed and the password, and then forgets the token', async () => {
    const host = installFakeHost();
    const sent = service({
      '/api/account/details': [200, { user: { name: '', email: 'ann@example.com', createdAt: '2025-03-03T09:00:00Z' } }],
      '/api/account/delete': [200, { success: true }],
    });
    const go = vi.fn();
    await act(async () => {
      root.render(<AccountPage go={go} />);
      await settle();
    });
    expect(text()).toContain('No name set');
    expect(text()).toContain('3 March 2025');
    const form = root.container.querySelector('.account-danger form');
    const button = form?.querySelector<HTMLButtonElement>('button');
    const inputs = form?.querySelectorAll('input') ?? [];
    expect(button?.disabled).toBe(true);
    act(() => {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set;
      for (const [input, value] of [[inputs[0], 'correct horse'], [inputs[1], 'DELETE']] as const) {
        setter?.call(input, value);
        input?.dispatchEvent(new Event('input', { bubbles: true }));
      }
    });
    expect(button?.disabled).toBe(false);
    await act(async () => {
      (form as HTMLFormElement).requestSubmit();
      await settle();
      await settle();
    });
    expect(sent.at(-1)).toEqual({ method: 'DELETE', path: '/api/account/delete', body: { password: 'correct horse' } });
    expect(host.commands()).toContain('credential_delete');
    expect(go).toHaveBeenCalledWith('/?deleted=1');
  });

  it('writes the member-since date in British order', () => {
    expect(memberSince('2025-03-03T09:30:00Z')).toBe('3 March 2025');
    expect(memberSince('not a date')).toBe('');
  });
});
