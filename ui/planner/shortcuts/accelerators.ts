/**
 * Accelerator texts ("CmdOrCtrl+Alt+Shift+C") as the editor records, compares and
 * shows them. On this platform "CmdOrCtrl" is the Control key.
 */

const PRIMARY = new Set(['cmdorctrl', 'commandorcontrol', 'cmd', 'command', 'meta', 'ctrl', 'control']);

/** Compact symbols: ⌃ for the Control key (CmdOrCtrl here), ⇧ Shift, ⌥ Alt. */
export function symbolForm(accelerator: string): string {
  return accelerator
    .split('+')
    .map((part) => {
      const lower = part.toLowerCase();
      if (PRIMARY.has(lower)) return '⌃';
      if (lower === 'shift') return '⇧';
      if (lower === 'alt' || lower === 'option') return '⌥';
      if (lower === 'comma') return ',';
      if (lower === 'period') return '.';
      if (lower === 'slash') return '/';
      return part.toUpperCase();
    })
    .join('');
}

/**
 * One spelling per combination: modifiers in a fixed order, the key in upper case.
 * Two texts name the same keys exactly when their canonical forms are equal, so
 * "CmdOrCtrl+Shift+Alt+M" and "CmdOrCtrl+Alt+Shift+M" count as one combination.
 */
export function canonicalCombination(accelerator: string): string {
  const parts = accelerator.split('+');
  const key = (parts.pop() ?? '').toUpperCase();
  const mods = new Set(parts.map((p) => p.toLowerCase()));
  const primary = [...mods].some((m) => PRIMARY.has(m));
  return [primary && 'CmdOrCtrl', mods.has('alt') || mods.has('option') ? 'Alt' : '', mods.has('shift') && 'Shift', key]
    .filter(Boolean)
    .join('+');
}

const SINGLE_CHARACTER_NAMES: Record<string, string> = {
  '/': 'Slash',
  ',': 'Comma',
  '.': 'Period',
  ';': 'Semicolon',
  "'": 'Quote',
  '[': 'BracketLeft',
  ']': 'BracketRight',
  '\\': 'Backslash',
  '-': 'Minus',
  '=': 'Equal',
  '`': 'Backquote',
  ' ': 'Space',
};

// The browser's names for the arrow keys; the menu knows them by the short names.
const ARROWS: Record<string, string> = { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down' };

const MODIFIER_KEYS = new Set(['Meta', 'Shift', 'Alt', 'Control', 'Fn', 'CapsLock', 'NumLock', 'ScrollLock', 'OS', 'AltGraph']);

export interface KeyPress {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

/**
 * The combination a key press records, or null when it records nothing (no
 * modifier held, or the key is itself a modifier) and recording goes on.
 */
export function combinationOf(press: KeyPress): string | null {
  const modifiers: string[] = [];
  if (press.metaKey || press.ctrlKey) modifiers.push('CmdOrCtrl');
  if (press.shiftKey) modifiers.push('Shift');
  if (press.altKey) modifiers.push('Alt');
  if (modifiers.length === 0 || MODIFIER_KEYS.has(press.key)) return null;
  const key =
    press.key.length === 1 ? (SINGLE_CHARACTER_NAMES[press.key] ?? press.key.toUpperCase()) : (ARROWS[press.key] ?? press.key);
  return [...modifiers, key].join('+');
}
