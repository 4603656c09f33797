// The colour theme every page shares: "light" (default) or "obsidian" (dark),
// remembered under "vl-theme". The root element carries "theme-obsidian" while
// the dark theme is on, and the native window is asked for the matching look.
import { ignoreFailure } from './host';
import { hostWindow } from './platform';
import { createStore, type Store } from './store';

export type Theme = 'light' | 'obsidian';

export const THEME_KEY = 'vl-theme';
export const DARK_CLASS = 'theme-obsidian';

export interface ThemeOptions {
  storage?: Pick<Storage, 'getItem' | 'setItem'>;
  root?: HTMLElement;
  setNativeDark?: (dark: boolean) => void;
  /** When a switch asks the native window: after the page's own frame (the window's restyle is slow). */
  afterFrame?: (run: () => void) => void;
}

export function readTheme(storage: Pick<Storage, 'getItem'>): Theme {
  try {
    return storage.getItem(THEME_KEY) === 'obsidian' ? 'obsidian' : 'light';
  } catch {
    return 'light';
  }
}

const defaults = (options: ThemeOptions) => ({
  storage: options.storage ?? window.localStorage,
  root: options.root ?? document.documentElement,
  setNativeDark: options.setNativeDark ?? ((dark: boolean) => ignoreFailure(hostWindow.setTheme(dark))),
  afterFrame: options.afterFrame ?? ((run: () => void) => requestAnimationFrame(() => setTimeout(run, 0))),
});

/** The page's theme; components read it with useStore. */
export const themeStore: Store<Theme> = createStore<Theme>('light');

function apply(theme: Theme, options: ThemeOptions, native: 'now' | 'afterFrame'): void {
  const { root, setNativeDark, afterFrame } = defaults(options);
  root.classList.toggle(DARK_CLASS, theme === 'obsidian');
  themeStore.update(() => theme);
  // The page shows the new theme first; the native window's restyle follows, unless a newer switch came meanwhile.
  if (native === 'now') setNativeDark(theme === 'obsidian');
  else afterFrame(() => themeStore.getState() === theme && setNativeDark(theme === 'obsidian'));
}

/** Once per page load: the remembered theme goes on. */
export function startTheme(options: ThemeOptions = {}): Theme {
  const theme = readTheme(defaults(options).storage);
  apply(theme, options, 'now');
  return theme;
}

/** Light to dark or back; the choice is remembered for every page loaded afterwards. */
export function toggleTheme(options: ThemeOptions = {}): Theme {
  const next: Theme = themeStore.getState() === 'obsidian' ? 'light' : 'obsidian';
  apply(next, options, 'afterFrame');
  try {
    defaults(options).storage.setItem(THEME_KEY, next);
  } catch {
    // A store that cannot be written keeps the theme for this page only.
  }
  return next;
}
