import { useState, type FormEvent } from 'react';
import { auth } from '../../service/calls';
import { AuthCard } from '../shared/AuthLayout';
import { failureText } from '../shared/failure';
import { LocalMailNotice } from '../shared/LocalMail';

export function ForgotPasswordPage() {
  const [email, setEmail] = useState('');
  const [sentTo, setSentTo] = useState<string | null>(null);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setError('');
    setBusy(true);
    try {
      await auth.forgotPassword({ email });
      setSentTo(email);
    } catch (failure) {
      setError(failureText(failure, 'Something went wrong', 'Network error. Please try again.'));
    } finally {
      setBusy(false);
    }
  };

  if (sentTo !== null) {
    return (
      <AuthCard>
        <h1>Check your inbox</h1>
        <p>If an account exists for {sentTo}, we've sent a password reset link. It expires in 1 hour.</p>
        <LocalMailNotice email={sentTo} kind="reset" />
        <p className="auth-note">
          No email? Check your spam folder, or{' '}
          <button type="button" className="auth-link-button" onClick={() => setSentTo(null)}>
            try again
          </button>
        </p>
        <a href="/login">Back to sign in</a>
      </AuthCard>
    );
  }
  return (
    <AuthCard>
      <h1>Forgot your password?</h1>
      <p>Enter your email and we'll send you a reset link.</p>
      <form className="auth-form" onSubmit={(e) => void submit(e)}>
        <label>
          Email address
          <input type="email" name="email" required autoFocus autoComplete="email" value={email} onChange={(e) => setEmail(e.target.value)} />
        </label>
        {error ? (
          <p className="auth-error" role="alert">
            {error}
          </p>
        ) : null}
        <button type="submit" className="auth-primary" disabled={busy}>
          {busy ? 'Sending…' : 'Send reset link'}
        </button>
      </form>
      <p className="auth-footer">
        Remembered it? <a href="/login">Back to sign in</a>
      </p>
    </AuthCard>
  );
}
