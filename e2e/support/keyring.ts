import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// A secret service for the test's own session bus. Left to the bus, a keyring
// daemon would start on demand and ask a person for a new keyring's password,
// which no one answers; this one starts with an unlocked, plain-text default
// keyring made beforehand.

let daemon: ChildProcess | null = null;
let folder: string | null = null;

const secretServiceOnBus = (): boolean =>
  spawnSync('dbus-send', ['--session', '--print-reply', '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus.NameHasOwner', 'string:org.freedesktop.secrets'], {
    encoding: 'utf8',
    timeout: 5_000,
  }).stdout?.includes('true') ?? false;

/** True when a secret service answers on the session bus (started here if need be). */
export async function ensureSecretService(): Promise<boolean> {
  if (secretServiceOnBus()) return true;
  if (!process.env['DBUS_SESSION_BUS_ADDRESS'] || spawnSync('which', ['gnome-keyring-daemon']).status !== 0) return false;
  folder = mkdtempSync(join(tmpdir(), 'vorlith-keyring-'));
  const keyrings = join(folder, 'data', 'keyrings');
  mkdirSync(keyrings, { recursive: true });
  chmodSync(keyrings, 0o700);
  writeFileSync(join(keyrings, 'default'), 'login');
  writeFileSync(join(keyrings, 'login.keyring'), '[keyring]\ndisplay-name=login\nctime=0\nmtime=0\nlock-on-idle=false\nlock-after=false\n', { mode: 0o600 });
  daemon = spawn('gnome-keyring-daemon', ['--foreground', '--components=secrets'], {
    env: { ...process.env, HOME: folder, XDG_DATA_HOME: join(folder, 'data'), XDG_CONFIG_HOME: join(folder, 'config') },
    stdio: ['ignore', 'ignore', 'ignore'],
  });
  process.once('exit', stopSecretService);
  const deadline = Date.now() + 5_000;
  while (Date.now() < deadline) {
    if (secretServiceOnBus()) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  return false;
}

export function stopSecretService(): void {
  daemon?.kill();
  daemon = null;
  if (folder) rmSync(folder, { recursive: true, force: true });
  folder = null;
}
