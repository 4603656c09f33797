import { useState, type FormEvent } from 'react';
import { auth } from '../../service/calls';
import { AuthCard } from '../shared/AuthLayout';
import { LocalMailNotice } from '../shared/LocalMail';

type Sending = 'idle' | 'sending' | 'sent' | 'failed';

export function CheckEmailPage({ email: given }: { email: string | null }) {
  const [email, setEmail] = useState(given ?? '');
  const [sending, setSending] = useState<Sending>('idle');
  const [resent, setResent] = useState(0);

  const resend = async (event: FormEvent) => {
    event.preventDefault();
    setSending('sending');
    try {
      await auth.resendVerification({ email });
      setSending('sent');
      setResent((n) => n + 1);
    } catch {
      // Success is shown only for a reply the service accepted.
      setSending('failed');
    }
  };

  return (
    <AuthCard>
      <h1>Check your email</h1>
      <p>We've sent a verification link to your email address. Click the link to activate your account.</p>
      <p className="auth-note">The link expires in 24 hours. Check your spam folder if you don't see it.</p>
      <LocalMailNotice email={given ?? (sending === 'sent' ? email : '')} kind="verification" version={resent} />
      {sending === 'sent' ? (
        <p className="auth-success" role="status">
          Verification email resent. Check your inbox.
        </p>
      ) : (
        <form className="auth-form" onSubmit={(e) => void resend(e)}>
          <p>Didn't receive it?</p>
          <input type="email" aria-label="Email" placeholder="Enter your email" value={email} onChange={(e) => setEmail(e.target.value)} />
          <button type="submit" className="auth-secondary" disabled={sending === 'sending' || email === ''}>
            {sending === 'sending' ? 'Sending...' : 'Resend verification email'}
          </button>
          {sending === 'failed' ? (
            <p className="auth-error" role="alert">
              Something went wrong. Please try again.
            </p>
          ) : null}
        </form>
      )}
      <a href="/login">Back to sign in</a>
    </AuthCard>
  );
}
