// The toolbar's "Menu": the other pages, the theme, the maker's web site and
// the account, in a floating panel that any choice or a click outside closes.
import { useEffect, useRef } from 'react';
import { ignoreFailure } from '../../frame/host';
import { ExternalLinkIcon, MoonIcon, SunIcon } from '../../frame/icons';
import { usePopover } from '../../frame/popover';
import { app } from '../../frame/platform';
import { openRoute } from '../../frame/routes';
import { useStore } from '../../frame/store';
import { themeStore, toggleTheme } from '../../frame/theme';
import { websiteUrl } from '../../service/config';
import { sessionStore, signOut } from '../../service/session';
import { NAV_TEXT, NAVIGATE_LINKS, TOOL_LINKS } from './texts';

export interface SignedInUser {
  name: string;
  email: string;
}

export interface NavigationServices {
  /** Goes to a page of the application (a page not built yet: nothing happens). */
  openRoute(route: string): void;
  openWebsite(): void;
  toggleTheme(): void;
  /**
   * The signed-in account, or null; undefined follows the page's sign-in state,
   * and 'checking' while that state is not known yet.
   */
  user?: SignedInUser | null | 'checking';
  signOut(): Promise<void>;
  /** Number of technique favourites. */
  favourites(): number;
}

/** The technique favourites kept by the library pages: a list of ids. */
export function storedFavourites(storage: Pick<Storage, 'getItem'> = window.localStorage): number {
  try {
    const ids: unknown = JSON.parse(storage.getItem('fw-favourites') ?? '[]');
    return Array.isArray(ids) ? ids.length : 0;
  } catch {
    return 0;
  }
}

export const defaultNavigation: NavigationServices = {
  openRoute: (route) => void openRoute(route),
  openWebsite: () => ignoreFailure(app.openLink(websiteUrl())),
  toggleTheme: () => void toggleTheme(),
  async signOut() {
    // The token leaves the machine whether or not the service hears of it.
    await signOut();
    openRoute('/login');
  },
  favourites: () => storedFavourites(),
};

export function NavigationMenu({ services = defaultNavigation }: { services?: NavigationServices }) {
  const button = useRef<HTMLButtonElement>(null);
  const [open, setOpen, root] = usePopover({ returnFocus: button });
  const openedByKey = useRef(false);
  const theme = useStore(themeStore);

  useEffect(() => {
    // Opened from the keyboard, the keyboard goes on into the menu.
    if (open && openedByKey.current) root.current?.querySelector<HTMLElement>('.bd-nav-item')?.focus();
  }, [open, root]);

  /** Every choice closes the panel first. */
  const choose = (action: () => void) => () => {
    setOpen(false);
    action();
  };
  const link = (label: string, route: string, badge?: number) => (
    <li key={route}>
      <button type="button" className="bd-nav-item" data-route={route} onClick={choose(() => services.openRoute(route))}>
        <span>{label}</span>
        {badge !== undefined && badge > 0 && <span className="bd-nav-badge">{badge}</span>}
      </button>
    </li>
  );
  const session = useStore(sessionStore);
  const user = services.user !== undefined ? services.user : session.isLoading ? 'checking' : session.user;
  return (
    <div className="vl-popover-root" ref={root}>
      <button ref={button} type="button" className="vl-tool bd-menu-button" aria-label={NAV_TEXT.buttonName} aria-haspopup="menu" aria-expanded={open} onClick={(e) => {
          // A click from Enter or Space has no pointer position: detail 0.
          openedByKey.current = e.detail === 0;
          setOpen(!open);
        }}>
        <span className="bd-menu-icon" aria-hidden="true" />
        {NAV_TEXT.button}
      </button>
      {open && (
        <nav className="vl-popover bd-nav" aria-label="Navigation">
          <section>
            <h2 className="bd-nav-heading">{NAV_TEXT.navigate}</h2>
            <ul className="bd-nav-list">{NAVIGATE_LINKS.map((l) => link(l.label, l.route, l.route === '/favourites' ? services.favourites() : undefined))}</ul>
          </section>
          <section>
            <h2 className="bd-nav-heading">{NAV_TEXT.tools}</h2>
            <ul className="bd-nav-list">{TOOL_LINKS.map((l) => link(l.label, l.route))}</ul>
          </section>
          <section>
            <h2 className="bd-nav-heading">{NAV_TEXT.display}</h2>
            <ul className="bd-nav-list">
              <li>
                <button type="button" className="bd-nav-item" onClick={choose(services.toggleTheme)}>
                  <span>{theme === 'obsidian' ? NAV_TEXT.toLight : NAV_TEXT.toNight}</span>
                  <span className="bd-nav-glyph" aria-hidden="true">{theme === 'obsidian' ? <SunIcon /> : <MoonIcon />}</span>
                </button>
              </li>
            </ul>
          </section>
          <section>
            <h2 className="bd-nav-heading">{NAV_TEXT.vorlith}</h2>
            <ul className="bd-nav-list">
              <li>
                <button type="button" className="bd-nav-item" onClick={choose(services.openWebsite)}>
                  <span>{NAV_TEXT.website}</span>
                  <span className="bd-nav-glyph" aria-hidden="true"><ExternalLinkIcon /></span>
                </button>
              </li>
            </ul>
            <div className="bd-nav-account">
              {user === 'checking' ? (
                // Until the sign-in check answers, neither "SIGN IN" nor an
                // account: a signed-in writer must not be offered sign-in.
                <span className="bd-nav-checking" role="status">
                  {NAV_TEXT.checkingAccount}
                </span>
              ) : user ? (
                <>
                  <div className="bd-nav-user">
                    {user.name && <strong>{user.name}</strong>}
                    <span>{user.email}</span>
                  </div>
                  <div className="bd-nav-account-actions">
                    <button type="button" className="vl-tool vl-tool--small" onClick={choose(() => services.openRoute('/account'))}>
                      {NAV_TEXT.account}
                    </button>
                    <button type="button" className="vl-tool vl-tool--small" onClick={choose(() => void services.signOut())}>
                      {NAV_TEXT.signOut}
                    </button>
                  </div>
                </>
              ) : (
                <button type="button" className="vl-tool vl-tool--small bd-nav-signin" onClick={choose(() => services.openRoute('/login'))}>
                  {NAV_TEXT.signIn}
                </button>
              )}
            </div>
          </section>
        </nav>
      )}
    </div>
  );
}
