import { spawnSync } from 'node:child_process';

/** Runs xdotool on the visible window whose title matches `name`, waiting until it is shown. */
export function xdotool(name: string, ...command: string[]): void {
  const result = spawnSync('xdotool', ['search', '--sync', '--onlyvisible', '--name', name, 'windowfocus', '--sync', ...command], {
    encoding: 'utf8',
    timeout: 20_000,
  });
  if (result.status !== 0) throw new Error(`xdotool on "${name}" failed: ${result.stderr || result.error}`);
}

/** Keys as the X server delivers them to the main window (its title follows the file name). */
export const pressInMain = (...keys: string[]): void => xdotool('Vorlith$', 'key', '--delay', '80', ...keys);

/**
 * Types a path into GTK's file chooser titled `title` and accepts it. An open or
 * folder chooser takes the path in its location bar (Ctrl+L); a save chooser in
 * its name field.
 */
export function chooseInFileDialog(title: string, path: string, openLocation: boolean): void {
  // Give the chooser a moment to build its widgets after it is mapped.
  spawnSync('sleep', ['0.8']);
  if (openLocation) xdotool(`^${title}$`, 'key', 'ctrl+l');
  else xdotool(`^${title}$`, 'key', 'ctrl+a');
  xdotool(`^${title}$`, 'type', '--delay', '30', path);
  spawnSync('sleep', ['0.3']);
  xdotool(`^${title}$`, 'key', 'Return');
}

/**
 * Chooses a folder of the home folder in GTK's folder chooser: Alt+Home opens the
 * home folder, typing the name finds and selects the folder, and the chooser's
 * "Open" (Alt+O) takes it. (Return would open the folder instead of choosing it.)
 */
export function chooseHomeFolderInDialog(title: string, name: string): void {
  spawnSync('sleep', ['0.8']);
  xdotool(`^${title}$`, 'key', 'alt+Home');
  spawnSync('sleep', ['0.6']);
  xdotool(`^${title}$`, 'type', '--delay', '30', name);
  spawnSync('sleep', ['0.6']);
  xdotool(`^${title}$`, 'key', 'alt+o');
}
