import { useState, type FormEvent } from 'react';
import { auth } from '../../service/calls';
import { AuthLayout } from '../shared/AuthLayout';
import { failureText } from '../shared/failure';
import { openOutside, PRIVACY_URL, TERMS_URL } from '../shared/links';

export const MIN_PASSWORD = 10;

/** Where registering leads: the e-mail check, with the address and "redirect" passed on. */
export function checkEmailTarget(email: string, redirect: string | null): string {
  const query = new URLSearchParams({ email });
  if (redirect !== null) query.set('redirect', redirect);
  return `/check-email?${query.toString()}`;
}

export function RegisterPage({ redirect, go }: { redirect: string | null; go(route: string): void }) {
  const [name, setName] = useState('');
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [confirm, setConfirm] = useState('');
  const [agreed, setAgreed] = useState(false);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setError('');
    if (password !== confirm) return setError('Passwords do not match');
    if (!agreed) return setError('Please agree to the Terms of Service and Privacy Policy to continue');
    setBusy(true);
    try {
      await auth.register({ name, email, password });
      go(checkEmailTarget(email, redirect));
    } catch (failure) {
      setError(failureText(failure, 'Registration failed', 'Network error'));
    } finally {
      setBusy(false);
    }
  };
  const outside = (url: string) => (event: React.MouseEvent) => {
    event.preventDefault();
    openOutside(url);
  };

  return (
    <AuthLayout promo={null}>
      <h1>Create your account</h1>
      <form className="auth-form" onSubmit={(e) => void submit(e)}>
        <label>
          <span>
            Name <span className="auth-optional">(optional)</span>
          </span>
          <input name="name" autoComplete="name" maxLength={100} value={name} onChange={(e) => setName(e.target.value)} />
        </label>
        <label>
          Email
          <input type="email" name="email" required autoComplete="email" value={email} onChange={(e) => setEmail(e.target.value)} />
        </label>
        <label>
          Password
          <input
            type="password"
            name="password"
            required
            minLength={MIN_PASSWORD}
            autoComplete="new-password"
            aria-describedby="password-hint"
            value={password}
            onChange={(e) => setPassword(e.target.value)}
          />
          <small id="password-hint">Minimum 10 characters</small>
        </label>
        <label>
          Confirm Password
          <input type="password" name="confirm" required autoComplete="new-password" value={confirm} onChange={(e) => setConfirm(e.target.value)} />
        </label>
        <label className="auth-check">
          <input type="checkbox" name="agree" checked={agreed} onChange={(e) => setAgreed(e.target.checked)} />
          <span>
            I agree to the{' '}
            <a href={TERMS_URL} onClick={outside(TERMS_URL)}>
              Terms of Service
            </a>{' '}
            and{' '}
            <a href={PRIVACY_URL} onClick={outside(PRIVACY_URL)}>
              Privacy Policy
            </a>
          </span>
        </label>
        {error ? (
          <p className="auth-error" role="alert">
            {error}
          </p>
        ) : null}
        <button type="submit" className="auth-primary" disabled={busy || !agreed}>
          {busy ? 'Creating account…' : 'Create free account'}
        </button>
      </form>
      <p className="auth-footer">
        Already have an account? <a href={redirect !== null ? `/login?redirect=${encodeURIComponent(redirect)}` : '/login'}>Sign in</a>
      </p>
    </AuthLayout>
  );
}
