import { useEffect, useState, type FormEvent } from 'react';
import { auth } from '../../service/calls';
import { AuthCard } from '../shared/AuthLayout';
import { failureText } from '../shared/failure';

export const REDIRECT_AFTER_MS = 2500;

export function ResetPasswordPage({ token, go }: { token: string | null; go(route: string): void }) {
  const [password, setPassword] = useState('');
  const [confirm, setConfirm] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState(false);

  useEffect(() => {
    if (!done) return;
    const timer = setTimeout(() => go('/login'), REDIRECT_AFTER_MS);
    return () => clearTimeout(timer);
  }, [done, go]);

  if (!token) {
    return (
      <AuthCard>
        <p>This reset link is invalid or has expired.</p>
        <a href="/forgot-password">Request a new reset link</a>
      </AuthCard>
    );
  }
  if (done) {
    return (
      <AuthCard>
        <h1>Password updated</h1>
        <p>Redirecting you to sign in…</p>
      </AuthCard>
    );
  }

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setError('');
    if (password !== confirm) return setError('Passwords do not match');
    setBusy(true);
    try {
      await auth.resetPassword({ token, password });
      setDone(true);
    } catch (failure) {
      setError(failureText(failure, 'Something went wrong', 'Network error. Please try again.'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <AuthCard>
      <h1>Set a new password</h1>
      <p>Choose a strong password for your account.</p>
      <form className="auth-form" onSubmit={(e) => void submit(e)}>
        <label>
          New password
          <input
            type="password"
            name="password"
            required
            minLength={10}
            autoComplete="new-password"
            aria-describedby="reset-hint"
            value={password}
            onChange={(e) => setPassword(e.target.value)}
          />
          <small id="reset-hint">Minimum 10 characters</small>
        </label>
        <label>
          Confirm new password
          <input type="password" name="confirm" required autoComplete="new-password" value={confirm} onChange={(e) => setConfirm(e.target.value)} />
        </label>
        {error ? (
          <p className="auth-error" role="alert">
            {error} {error.includes('expired') ? <a href="/forgot-password">Request a new link</a> : null}
          </p>
        ) : null}
        <button type="submit" className="auth-primary" disabled={busy}>
          {busy ? 'Updating…' : 'Update password'}
        </button>
      </form>
    </AuthCard>
  );
}
