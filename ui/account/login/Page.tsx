import { useState, type FormEvent } from 'react';
import { auth } from '../../service/calls';
import { safeRedirect, signedIn } from '../../service/session';
import { AuthLayout } from '../shared/AuthLayout';
import { failureText } from '../shared/failure';

export interface LoginPageProps {
  redirect: string | null;
  from: string | null;
  go(route: string): void;
}

export function LoginPage({ redirect, from, go }: LoginPageProps) {
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [rememberMe, setRememberMe] = useState(false);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setError('');
    setBusy(true);
    try {
      const reply = await auth.login({ email, password, rememberMe });
      await signedIn(typeof reply?.token === 'string' ? reply.token : undefined);
      go(safeRedirect(redirect));
    } catch (failure) {
      setError(failureText(failure, 'Login failed', 'Network error'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <AuthLayout promo={from}>
      <h1>Welcome back</h1>
      <p className="auth-subtitle">Sign in to your account</p>
      <form className="auth-form" onSubmit={(e) => void submit(e)}>
        <label>
          Email
          <input type="email" name="email" required autoComplete="email" value={email} onChange={(e) => setEmail(e.target.value)} />
        </label>
        <label>
          Password
          <input type="password" name="password" required autoComplete="current-password" value={password} onChange={(e) => setPassword(e.target.value)} />
        </label>
        <a className="auth-aside-link" href="/forgot-password">
          Forgot password?
        </a>
        <label className="auth-check">
          <input type="checkbox" checked={rememberMe} onChange={(e) => setRememberMe(e.target.checked)} />
          Remember me for 30 days
        </label>
        {error ? (
          <p className="auth-error" role="alert">
            {error}
          </p>
        ) : null}
        <button type="submit" className="auth-primary" disabled={busy}>
          {busy ? 'Signing in…' : 'Sign In'}
        </button>
      </form>
      <p className="auth-footer">
        No account? <a href="/register">Create a free account to save favourite techniques</a>
      </p>
    </AuthLayout>
  );
}
