import { useEffect, useState } from 'react';
import { auth } from '../../service/calls';
import { ServiceError } from '../../service/request';
import { AuthCard } from '../shared/AuthLayout';

export type Verification = 'verifying' | 'verified' | 'expired' | 'invalid';

/** What the verification reply means for the page. */
export async function verify(token: string | null): Promise<Verification> {
  if (!token) return 'invalid';
  try {
    const reply = await auth.verifyEmail(token);
    return reply?.success === true ? 'verified' : 'invalid';
  } catch (error) {
    return error instanceof ServiceError && error.code === 'TOKEN_EXPIRED' ? 'expired' : 'invalid';
  }
}

export const REDIRECT_AFTER_MS = 3000;

export function VerifyEmailPage({ token, go }: { token: string | null; go(route: string): void }) {
  const [state, setState] = useState<Verification>(token ? 'verifying' : 'invalid');
  useEffect(() => {
    if (!token) return;
    let live = true;
    void verify(token).then((result) => live && setState(result));
    return () => {
      live = false;
    };
  }, [token]);
  useEffect(() => {
    if (state !== 'verified') return;
    const timer = setTimeout(() => go('/login'), REDIRECT_AFTER_MS);
    return () => clearTimeout(timer);
  }, [state, go]);

  return (
    <AuthCard>
      {state === 'verifying' ? (
        <>
          <h1>Verifying...</h1>
          <p>Please wait while we verify your email.</p>
        </>
      ) : state === 'verified' ? (
        <>
          <h1>Email verified!</h1>
          <p>Your account is now active. Redirecting you to sign in...</p>
          <a href="/login">Click here if you're not redirected</a>
        </>
      ) : state === 'expired' ? (
        <>
          <h1>Link expired</h1>
          <p>This verification link has expired. Request a new one below.</p>
          <a href="/check-email">Resend verification email</a>
        </>
      ) : (
        <>
          <h1>Invalid link</h1>
          <p>This verification link is invalid or has already been used.</p>
          <a href="/login">Back to sign in</a>
        </>
      )}
    </AuthCard>
  );
}
