import { useEffect, useRef, useState, type FormEvent, type KeyboardEvent } from 'react';
import { account, type User } from '../../service/calls';
import { ServiceError } from '../../service/request';
import { checkedUser, forgetToken } from '../../service/session';
import { failureText } from '../shared/failure';
import { SUPPORT_EMAIL } from '../shared/links';
import '../account.css';

/** "3 March 2025": day, full month name and year, in British order. */
export function memberSince(createdAt: string | undefined): string {
  if (!createdAt) return '';
  const date = new Date(createdAt);
  if (Number.isNaN(date.getTime())) return '';
  return new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'long', year: 'numeric', timeZone: 'UTC' }).format(date);
}

type Notice = { kind: 'success' | 'error'; text: string } | null;

function NoticeLine({ notice }: { notice: Notice }) {
  if (!notice) return null;
  return (
    <p className={notice.kind === 'success' ? 'auth-success' : 'auth-error'} role={notice.kind === 'success' ? 'status' : 'alert'}>
      {notice.text}
    </p>
  );
}

function Profile({ user, onRenamed }: { user: User; onRenamed(name: string): void }) {
  const [editing, setEditing] = useState(false);
  const [name, setName] = useState(user.name);
  const [saving, setSaving] = useState(false);
  const [notice, setNotice] = useState<Notice>(null);

  const save = async () => {
    setSaving(true);
    setNotice(null);
    try {
      const reply = await account.updateProfile({ name });
      const saved = typeof reply?.user?.name === 'string' ? reply.user.name : name;
      onRenamed(saved);
      setEditing(false);
      setNotice({ kind: 'success', text: 'Name updated.' });
    } catch (failure) {
      setNotice({ kind: 'error', text: failureText(failure, 'Failed to update name', 'Network error') });
    } finally {
      setSaving(false);
    }
  };
  const keys = (event: KeyboardEvent) => {
    if (event.key === 'Enter') void save();
    if (event.key === 'Escape') setEditing(false);
  };

  return (
    <section className="account-section" aria-labelledby="profile-title">
      <h2 id="profile-title">Profile</h2>
      <div className="account-row">
        <span className="account-label">Name</span>
        {editing ? (
          <span className="account-edit">
            <input aria-label="Name" maxLength={100} autoFocus value={name} onChange={(e) => setName(e.target.value)} onKeyDown={keys} />
            <button type="button" onClick={() => void save()} disabled={saving}>
              {saving ? '…' : 'Save'}
            </button>
            <button type="button" onClick={() => setEditing(false)}>
              Cancel
            </button>
          </span>
        ) : (
          <>
            <span>{user.name || 'No name set'}</span>
            <button
              type="button"
              onClick={() => {
                setName(user.name);
                setEditing(true);
              }}
            >
              Edit
            </button>
          </>
        )}
      </div>
      <NoticeLine notice={notice} />
      <div className="account-row">
        <span className="account-label">Email</span>
        <span>{user.email}</span>
      </div>
      <div className="account-row">
        <span className="account-label">Member since</span>
        <span>{memberSince(user.createdAt)}</span>
      </div>
    </section>
  );
}

function ChangePassword() {
  const [current, setCurrent] = useState('');
  const [next, setNext] = useState('');
  const [confirm, setConfirm] = useState('');
  const [busy, setBusy] = useState(false);
  const [notice, setNotice] = useState<Notice>(null);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setNotice(null);
    if (next !== confirm) return setNotice({ kind: 'error', text: 'New passwords do not match' });
    setBusy(true);
    try {
      await account.changePassword({ currentPassword: current, newPassword: next });
      setCurrent('');
      setNext('');
      setConfirm('');
      setNotice({ kind: 'success', text: 'Password updated successfully.' });
    } catch (failure) {
      setNotice({ kind: 'error', text: failureText(failure, 'Failed to update password', 'Network error') });
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className="account-section" aria-labelledby="password-title">
      <h2 id="password-title">Change Password</h2>
      <form className="auth-form" onSubmit={(e) => void submit(e)}>
        <label>
          Current password
          <input type="password" required autoComplete="current-password" value={current} onChange={(e) => setCurrent(e.target.value)} />
        </label>
        <label>
          <span>
            New password <small>(min. 10 characters)</small>
          </span>
          <input type="password" required minLength={10} autoComplete="new-password" value={next} onChange={(e) => setNext(e.target.value)} />
        </label>
        <label>
          Confirm new password
          <input type="password" required autoComplete="new-password" value={confirm} onChange={(e) => setConfirm(e.target.value)} />
        </label>
        <NoticeLine notice={notice} />
        <button type="submit" className="auth-primary" disabled={busy}>
          {busy ? 'Updating…' : 'Update password'}
        </button>
      </form>
    </section>
  );
}

function DeleteAccount({ go }: { go(route: string): void }) {
  const [typed, setTyped] = useState('');
  const [password, setPassword] = useState('');
  const [busy, setBusy] = useState(false);
  const [notice, setNotice] = useState<Notice>(null);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setNotice(null);
    setBusy(true);
    try {
      await account.delete({ password });
      // The token of a deleted account is no use to anyone: it leaves the machine too.
      await forgetToken();
      go('/?deleted=1');
    } catch (failure) {
      setNotice({ kind: 'error', text: failureText(failure, 'Failed to delete account', 'Network error') });
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className="account-section account-danger" aria-labelledby="delete-title">
      <h2 id="delete-title">Delete Account</h2>
      <p>Deleting your account removes the account and all its data, including your saved cards. This cannot be undone.</p>
      <form className="auth-form" onSubmit={(e) => void submit(e)}>
        <label>
          Current password
          <input type="password" required autoComplete="current-password" value={password} onChange={(e) => setPassword(e.target.value)} />
        </label>
        <label>
          <span>
            Type <strong>DELETE</strong> to confirm
          </span>
          <input placeholder="DELETE" value={typed} onChange={(e) => setTyped(e.target.value)} />
        </label>
        <NoticeLine notice={notice} />
        <button type="submit" className="auth-danger" disabled={busy || typed !== 'DELETE' || password === ''}>
          {busy ? 'Deleting…' : 'Delete my account permanently'}
        </button>
      </form>
    </section>
  );
}

export function AccountPage({ go }: { go(route: string): void }) {
  const [user, setUser] = useState<User | null>(null);
  const [loading, setLoading] = useState(true);
  const asked = useRef(false);

  useEffect(() => {
    if (asked.current) return;
    asked.current = true;
    account
      .details()
      .then((reply) => setUser(checkedUser(reply?.user)))
      .catch((error: unknown) => {
        if (error instanceof ServiceError && error.status === 401) go('/login?redirect=/account');
      })
      .finally(() => setLoading(false));
  }, [go]);

  return (
    <div className="account-page">
      <header className="account-header">
        <a href="/planner">Back to Planner</a>
        <h1>Your Account</h1>
        <span className="account-product">Vorlith</span>
      </header>
      {loading ? (
        <p className="account-loading" role="status">
          Loading…
        </p>
      ) : user ? (
        <main className="account-main">
          <Profile user={user} onRenamed={(name) => setUser({ ...user, name })} />
          <section className="account-section" aria-labelledby="saved-title">
            <h2 id="saved-title">Saved Cards</h2>
            <p>Technique cards you've saved as favourites.</p>
            <a href="/favourites">View favourites</a>
          </section>
          <ChangePassword />
          <DeleteAccount go={go} />
          <p className="account-help">
            Need help? <a href={`mailto:${SUPPORT_EMAIL}`}>{SUPPORT_EMAIL}</a>
          </p>
        </main>
      ) : null}
    </div>
  );
}
