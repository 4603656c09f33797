// The header of the reference, sign-in, registration and password pages:
// navigation, the theme switch, the favourites link and the account menu.
import { useEffect, useRef, useState } from 'react';
import { sessionStore, signOut } from '../service/session';
import { HeartIcon, MenuIcon, MoonIcon, SunIcon } from './icons';
import { routeTarget } from './routes';
import { useStore } from './store';
import { themeStore, toggleTheme } from './theme';
import './site-header.css';

export const MAIN_NAV = [
  { label: 'SCENE PLANNER', route: '/planner' },
  { label: 'STORY ATLAS', route: '/vorlith' },
  { label: 'THE CLINIC', route: '/clinic' },
  { label: 'INDEX', route: '/archive' },
] as const;

export const TOOLS_NAV = [
  { label: 'CONSTELLATIONS', route: '/constellation' },
  { label: 'CHARACTER NAMES', route: '/names' },
] as const;

/** The technique favourites kept by the library pages: a list of ids. */
export function favouritesCount(storage: Pick<Storage, 'getItem'> = window.localStorage): number {
  try {
    const ids: unknown = JSON.parse(storage.getItem('fw-favourites') ?? '[]');
    return Array.isArray(ids) ? ids.length : 0;
  } catch {
    return 0;
  }
}

export function favouritesLabel(count: number): string {
  return count > 0 ? `Favourites (${count})` : 'Favourites';
}

export interface SiteHeaderProps {
  path?: string;
  favourites?: number;
  go?(route: string): void;
}

export function SiteHeader({ path = window.location.pathname, favourites = favouritesCount(), go = (r) => window.location.assign(routeTarget(r)) }: SiteHeaderProps) {
  const theme = useStore(themeStore);
  const session = useStore(sessionStore);
  const [open, setOpen] = useState<'tools' | 'account' | 'mobile' | null>(null);
  const header = useRef<HTMLElement>(null);

  useEffect(() => {
    const outside = (event: MouseEvent) => {
      if (!header.current?.contains(event.target as Node)) setOpen(null);
    };
    document.addEventListener('mousedown', outside);
    return () => document.removeEventListener('mousedown', outside);
  }, []);
  useEffect(() => setOpen(null), [path]);

  const toggle = (which: 'tools' | 'account' | 'mobile') => setOpen((now) => (now === which ? null : which));
  const link = (entry: { label: string; route: string }) => (
    <a key={entry.route} href={routeTarget(entry.route)} className="vl-site-link" aria-current={path.startsWith(entry.route) ? 'page' : undefined}>
      {entry.label}
    </a>
  );
  const leave = async () => {
    await signOut();
    go('/login');
  };
  const user = session.user;

  return (
    <header className="vl-site-header" ref={header}>
      <a href={routeTarget('/planner')} className="vl-site-brand">
        <img src="/icons/vorlith.svg" alt="" width={24} height={24} /> Vorlith
      </a>
      <nav className="vl-site-nav" aria-label="Main">
        {MAIN_NAV.map(link)}
        <div className="vl-site-dropdown">
          <button type="button" aria-expanded={open === 'tools'} onClick={() => toggle('tools')}>
            TOOLS {open === 'tools' ? '▲' : '▼'}
          </button>
          {open === 'tools' ? <div className="vl-site-menu">{TOOLS_NAV.map(link)}</div> : null}
        </div>
      </nav>
      <div className="vl-site-actions">
        <button type="button" className="vl-site-icon" aria-label={theme === 'obsidian' ? 'Switch to light mode' : 'Switch to dark mode'} onClick={() => toggleTheme()}>
          {theme === 'obsidian' ? <SunIcon /> : <MoonIcon />}
        </button>
        <a href={routeTarget('/favourites')} className="vl-site-icon vl-site-favourites" title={favouritesLabel(favourites)}>
          <HeartIcon filled={path.startsWith('/favourites') || favourites > 0} />
          {/* Named by its content, so the count a writer sees is the count a screen reader says ("Favourites 2"). */}
          <span className="vl-visually-hidden">{favourites > 0 ? 'Favourites ' : 'Favourites'}</span>
          {favourites > 0 ? <span className="vl-site-badge">{favourites}</span> : null}
        </a>
        {session.isLoading ? null : user ? (
          <div className="vl-site-dropdown">
            <button type="button" aria-label="Account" aria-expanded={open === 'account'} onClick={() => toggle('account')}>
              {(user.name || user.email).slice(0, 1).toUpperCase()}
            </button>
            {open === 'account' ? (
              <div className="vl-site-menu vl-site-account">
                {user.name ? <strong>{user.name}</strong> : null}
                <span>{user.email}</span>
                <a href="/account">ACCOUNT</a>
                <button type="button" onClick={() => void leave()}>
                  SIGN OUT
                </button>
              </div>
            ) : null}
          </div>
        ) : (
          <a href="/login" className="vl-site-link">
            SIGN IN
          </a>
        )}
        <button type="button" className="vl-site-icon vl-site-mobile-button" aria-label={open === 'mobile' ? 'Close menu' : 'Open menu'} aria-expanded={open === 'mobile'} onClick={() => toggle('mobile')}>
          <MenuIcon />
        </button>
      </div>
      {open === 'mobile' ? (
        <nav className="vl-site-mobile" aria-label="Menu">
          {MAIN_NAV.map(link)}
          <p className="vl-site-group">Tools</p>
          {TOOLS_NAV.map(link)}
          {user ? (
            <>
              <p className="vl-site-group">Account</p>
              {user.name ? <strong>{user.name}</strong> : null}
              <span>{user.email}</span>
              <button type="button" onClick={() => void leave()}>
                SIGN OUT
              </button>
            </>
          ) : null}
        </nav>
      ) : null}
    </header>
  );
}
