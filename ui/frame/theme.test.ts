import { describe, expect, it } from 'vitest';
import { DARK_CLASS, readTheme, startTheme, themeStore, THEME_KEY, toggleTheme } from './theme';

function memory(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  return { getItem: (k: string) => data.get(k) ?? null, setItem: (k: string, v: string) => void data.set(k, v), data };
}

describe('the colour theme', () => {
  it.each([
    ['obsidian', 'obsidian'],
    ['dark', 'light'],
    [null, 'light'],
  ])('a stored %s starts the %s theme', (stored, theme) => {
    expect(readTheme(memory(stored === null ? {} : { [THEME_KEY]: stored }))).toBe(theme);
  });

  it('toggles the class, the native window and the remembered value together', () => {
    const storage = memory();
    const root = document.createElement('html');
    const native: boolean[] = [];
    const options = { storage, root, setNativeDark: (dark: boolean) => void native.push(dark), afterFrame: (run: () => void) => run() };
    startTheme(options);
    expect(themeStore.getState()).toBe('light');
    expect(toggleTheme(options)).toBe('obsidian');
    expect(root.classList.contains(DARK_CLASS)).toBe(true);
    expect(storage.data.get(THEME_KEY)).toBe('obsidian');
    // The next page load starts dark.
    expect(startTheme({ ...options, root: document.createElement('html') })).toBe('obsidian');
    expect(toggleTheme(options)).toBe('light');
    expect(root.classList.contains(DARK_CLASS)).toBe(false);
    expect(native).toEqual([false, true, true, false]);
  });
});
