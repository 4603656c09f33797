/**
 * Key combinations as every page records, compares, matches and shows them.
 * Combinations are written as accelerator texts ("CmdOrCtrl+Alt+Shift+C"), the
 * spelling the shell's shortcut table uses; on this platform "CmdOrCtrl" is the
 * Control key, and that is how the page shows it ("Ctrl+Alt+Shift+C").
 */

const PRIMARY = new Set(['cmdorctrl', 'commandorcontrol', 'cmd', 'command', 'meta', 'ctrl', 'control']);

const SHOWN_KEYS: Record<string, string> = {
  comma: ',',
  period: '.',
  slash: '/',
  semicolon: ';',
  quote: "'",
  bracketleft: '[',
  bracketright: ']',
  backslash: '\\',
  minus: '-',
  equal: '=',
  backquote: '`',
  esc: 'Escape',
};

/** The Linux spelling of a combination: "Ctrl+Shift+L", modifiers first, never symbols. */
export function shownKeys(accelerator: string): string {
  const canonical = canonicalCombination(accelerator).split('+');
  const key = canonical.pop() ?? '';
  const mods = canonical.map((m) => (m === 'CmdOrCtrl' ? 'Ctrl' : m));
  const lower = key.toLowerCase();
  const shownKey = SHOWN_KEYS[lower] ?? (key.length === 1 ? key.toUpperCase() : key.charAt(0).toUpperCase() + key.slice(1).toLowerCase());
  return [...mods, shownKey].join('+');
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

/** Whether a key press is the combination `accelerator` names. */
export function pressMatches(press: KeyPress, accelerator: string): boolean {
  const pressed = combinationOf(press);
  return pressed !== null && canonicalCombination(pressed) === canonicalCombination(accelerator);
}

const TEXT_INPUT_TYPES = new Set(['', 'text', 'search', 'email', 'url', 'tel', 'password', 'number', 'date', 'datetime-local', 'month', 'time', 'week']);

/** Whether a key press there belongs to the text being typed rather than to the page's commands. */
export function isTextEditingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable || target.closest('[contenteditable]:not([contenteditable="false"])')) return true;
  if (target instanceof HTMLTextAreaElement) return true;
  if (target instanceof HTMLInputElement) return TEXT_INPUT_TYPES.has(target.type.toLowerCase());
  return false;
}
