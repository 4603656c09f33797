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
});

/** The page's theme; components read it with useStore. */
export const themeStore: Store<Theme> = createStore<Theme>('light');

function apply(theme: Theme, options: ThemeOptions): void {
  const { root, setNativeDark } = defaults(options);
  root.classList.toggle(DARK_CLASS, theme === 'obsidian');
  setNativeDark(theme === 'obsidian');
  themeStore.update(() => theme);
}

/** Once per page load: the remembered theme goes on. */
export function startTheme(options: ThemeOptions = {}): Theme {
  const theme = readTheme(defaults(options).storage);
  apply(theme, options);
  return theme;
}

/** Light to dark or back; the choice is remembered for every page loaded afterwards. */
export function toggleTheme(options: ThemeOptions = {}): Theme {
  const next: Theme = themeStore.getState() === 'obsidian' ? 'light' : 'obsidian';
  apply(next, options);
  try {
    defaults(options).storage.setItem(THEME_KEY, next);
  } catch {
    // A store that cannot be written keeps the theme for this page only.
  }
  return next;
}
