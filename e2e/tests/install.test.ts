import { spawnSync, type SpawnSyncReturns } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { eventually, launchVorlith, pageTitle, TempHome, vorlithBinary, type RunningApp } from '../support/vorlith';

// Vorlith as a writer's desktop meets it once installed: the programs run from
// the installed place, the desktop lists it, a .vlpf file is known by name and
// by content and opens in Vorlith, and the Debian package carries all of it.

const buildDir = resolve(dirname(vorlithBinary), '..');
const APP_ID = 'com.vorlith.app';

function run(command: string, args: string[], env: NodeJS.ProcessEnv = process.env, timeout = 120_000): SpawnSyncReturns<string> {
  const result = spawnSync(command, args, { env, encoding: 'utf8', timeout });
  if (result.error) throw result.error;
  return result;
}

function ok(command: string, args: string[], env?: NodeJS.ProcessEnv, timeout?: number): string {
  const result = run(command, args, env, timeout);
  if (result.status !== 0) throw new Error(`${command} ${args.join(' ')} exited with ${result.status}:\n${result.stdout}\n${result.stderr}`);
  return result.stdout;
}

describe('installed with cmake --install into a prefix', () => {
  const home = new TempHome();
  const prefix = mkdtempSync(join(tmpdir(), 'vorlith-prefix-'));
  const share = join(prefix, 'share');
  // A desktop session that knows only the system and this prefix.
  const desktop = (): NodeJS.ProcessEnv => ({
    ...process.env,
    ...home.env,
    PATH: `${join(prefix, 'bin')}:${process.env.PATH ?? ''}`,
    XDG_DATA_DIRS: `${share}:/usr/share`,
    XDG_CURRENT_DESKTOP: '',
  });

  beforeAll(() => {
    ok('cmake', ['--install', buildDir, '--prefix', prefix]);
    // What the package's triggers do on a real system.
    ok('update-mime-database', [join(share, 'mime')]);
    ok('update-desktop-database', [join(share, 'applications')]);
  }, 300_000);
  afterAll(() => {
    rmSync(prefix, { recursive: true, force: true });
    home.dispose();
  });

  it('puts every piece in its standard place', () => {
    const expected = [
      'bin/vorlith',
      'bin/vorlith-cli',
      'lib/vorlith/web-extensions/libvorlith_bridge_guard.so',
      `share/applications/${APP_ID}.desktop`,
      `share/metainfo/${APP_ID}.metainfo.xml`,
      `share/mime/packages/${APP_ID}.xml`,
      `share/icons/hicolor/scalable/apps/${APP_ID}.svg`,
      `share/icons/hicolor/48x48/apps/${APP_ID}.png`,
      `share/icons/hicolor/256x256/apps/${APP_ID}.png`,
      'share/man/man1/vorlith-cli.1.gz',
      'share/bash-completion/completions/vorlith-cli',
      'share/vorlith/dictionaries/en_GB.dic',
      'share/vorlith/dictionaries/en_US.aff',
    ];
    expect(expected.filter((path) => !existsSync(join(prefix, path)))).toEqual([]);
  });

  it('passes the desktop entry and metainfo validators', () => {
    ok('desktop-file-validate', [join(share, 'applications', `${APP_ID}.desktop`)]);
    ok('appstreamcli', ['validate', '--no-net', join(share, 'metainfo', `${APP_ID}.metainfo.xml`)]);
  });

  it('runs both programs from the installed place', () => {
    expect(ok(join(prefix, 'bin/vorlith-cli'), ['--version'])).toMatch(/^vorlith-cli \d+\.\d+\.\d+/);
    const text = join(home.path, 'note.txt');
    writeFileSync(text, 'The colour of teh sea.\n');
    // The installed tool finds the dictionaries installed beside it.
    const spell = run(join(prefix, 'bin/vorlith-cli'), ['spell', text]);
    expect(spell.status).toBe(1);
    expect(spell.stdout).toContain('teh');
    const paint = run(join(prefix, 'bin/vorlith'), ['--exit-after-first-paint'], desktop(), 60_000);
    expect(paint.status, paint.stderr).toBe(0);
    expect(paint.stdout + paint.stderr).toMatch(/first paint after/);
  });

  it('shows the manual page and completes the commands', () => {
    const man = ok('man', ['-l', join(share, 'man/man1/vorlith-cli.1.gz')], { ...process.env, MANPAGER: 'cat', MANWIDTH: '80' });
    expect(man).toContain('vorlith-cli');
    expect(man).toMatch(/compile/);
    const completion = ok('bash', [
      '-c',
      `source ${join(share, 'bash-completion/completions/vorlith-cli')}; COMP_WORDS=(vorlith-cli com); COMP_CWORD=1; _vorlith_cli; echo "\${COMPREPLY[*]}"`,
    ]);
    expect(completion.trim()).toBe('compile');
  });

  it('knows a project file by its name and by its content, and gives it to Vorlith', () => {
    const named = join(home.path, 'story.vlpf');
    const unnamed = join(home.path, 'story-backup');
    writeFileSync(named, '{"version": 1, "planners": []}');
    writeFileSync(unnamed, '{"version": 1, "planners": []}');
    expect(ok('xdg-mime', ['query', 'filetype', named], desktop()).trim()).toBe('application/x-vorlith-project');
    expect(ok('xdg-mime', ['query', 'filetype', unnamed], desktop()).trim()).toBe('application/x-vorlith-project');
    expect(ok('xdg-mime', ['query', 'default', 'application/x-vorlith-project'], desktop()).trim()).toBe(`${APP_ID}.desktop`);
  });

  describe('opened from the file manager', () => {
    let app: RunningApp;
    beforeAll(async () => {
      app = await launchVorlith(home);
    });
    afterAll(async () => {
      await app?.stop();
    });

    it('opens a double-clicked project in the running window', async () => {
      const project = join(home.path, 'Harbour Lights.vlpf');
      writeFileSync(project, '{"version":1}');
      // What a file manager does on a double-click: the default application for the file's type.
      ok('gio', ['open', project], desktop(), 30_000);
      expect(await eventually(() => pageTitle(app), (t) => t === 'Harbour Lights.vlpf — Vorlith')).toBe('Harbour Lights.vlpf — Vorlith');
    });
  });
});

describe('the Debian package', () => {
  const root = mkdtempSync(join(tmpdir(), 'vorlith-deb-'));
  let deb = '';
  beforeAll(() => {
    ok('cpack', ['-G', 'DEB', '-B', root, '--config', join(buildDir, 'CPackConfig.cmake')], process.env, 540_000);
    deb = join(root, readdirSync(root).find((name) => name.endsWith('.deb')) ?? 'missing.deb');
  }, 600_000);
  afterAll(() => rmSync(root, { recursive: true, force: true }));

  it('depends on the libraries its programs link, and unpacks into a runnable tree', () => {
    const fields = ok('dpkg-deb', ['--field', deb, 'Package', 'Version', 'Depends']);
    expect(fields).toMatch(/^Package: vorlith$/m);
    expect(fields).toMatch(/Depends: .*libwebkit2gtk-4\.1-0/);
    expect(fields).toMatch(/libgtk-3-0/);
    const unpacked = join(root, 'unpacked');
    mkdirSync(unpacked);
    ok('dpkg-deb', ['-x', deb, unpacked]);
    expect(ok(join(unpacked, 'usr/bin/vorlith-cli'), ['--version'])).toMatch(/^vorlith-cli /);
    expect(existsSync(join(unpacked, `usr/share/applications/${APP_ID}.desktop`))).toBe(true);
  });
});
