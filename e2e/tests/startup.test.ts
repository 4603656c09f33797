import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { eventually, TempHome } from '../support/vorlith';
import { appForSuite } from '../support/suite';

/** The version the build wrote: the command-line tool built beside the shell reports it too. */
function builtVersion(): string {
  const cli = join(process.env.VORLITH_BIN ? join(process.env.VORLITH_BIN, '../..') : join(import.meta.dirname, '../../build'), 'cli/vorlith-cli');
  const out = spawnSync(cli, ['--version'], { encoding: 'utf8' }).stdout.trim();
  const match = /^vorlith-cli (\d+\.\d+\.\d+)$/.exec(out);
  if (!match?.[1]) throw new Error(`vorlith-cli --version printed "${out}"`);
  return match[1];
}

describe('a fresh start', () => {
  const home = new TempHome();
  const app = appForSuite(home);

  it('opens on the planner with the no-project screen', async () => {
    await app.find('[data-testid="no-project"]');
    expect(await app.driver.getCurrentUrl()).toBe('app://main/planner');
    const text = await (await app.find('#planner-root')).getText();
    for (const label of ['New Project', 'Open', 'Import']) expect(text).toContain(label);
    expect(await app.driver.executeScript('return document.documentElement.classList.contains("host-desktop")')).toBe(true);
    const strip = await app.driver.executeScript<{ top: number; height: number; width: number }>(
      'const r = document.getElementById("host-drag-region").getBoundingClientRect(); return { top: r.top, height: r.height, width: r.width };',
    );
    expect(strip).toEqual({ top: 0, height: 28, width: await app.driver.executeScript('return window.innerWidth') });
  });

  it('round-trips a bridge call and names what is wrong with a bad one', async () => {
    // One version, written once in CMakeLists.txt: the shell, the command-line tool and the pages agree.
    expect(await app.invoke('app_info')).toEqual({ ok: true, value: { name: 'Vorlith', version: builtVersion() } });
    expect(await app.driver.executeScript('return document.querySelector("meta[name=vorlith-version]").content')).toBe(builtVersion());
    const missing = await app.invoke('enforce_min_width', {});
    expect(missing.ok).toBe(false);
    expect(!missing.ok && missing.error).toMatch(/'width'.*'enforce_min_width'/);
    expect(await app.invoke('no_such_command')).toEqual({ ok: false, error: "Unknown command 'no_such_command'." });
  });

  it('serves extensionless paths and answers a path without a page with the "not available yet" page', async () => {
    const status = await app.driver.executeAsyncScript<string[]>(
      `const done = arguments[0];
       Promise.all(['/planner', '/planner/', '/no/such/page'].map((p) => fetch(p).then((r) => r.text())))
         .then((pages) => done(pages.map((html) => html.includes('/assets/planner') ? 'planner' : html.includes('/assets/unavailable') ? 'unavailable' : html)));`,
    );
    expect(status).toEqual(['planner', 'planner', 'unavailable']);
  });

  it('refuses file access outside its own folders, naming the path', async () => {
    const refused = await app.invoke('fs_read_text', { path: '/etc/hostname' });
    expect(refused.ok).toBe(false);
    expect(!refused.ok && refused.error).toContain("'/etc/hostname' is not allowed");
    const opened = await app.invoke('open_file_with_default_app', { path: '/usr/bin/env' });
    expect(!opened.ok && opened.error).toContain("'/usr/bin/env'");

    const dirs = (await app.invoke('fs_app_dirs')) as { ok: true; value: { data: string } };
    const file = `${dirs.value.data}/note.txt`;
    expect(await app.invoke('fs_write_text', { path: file, contents: 'kept' })).toEqual({ ok: true, value: null });
    expect(await app.invoke('fs_read_text', { path: file })).toEqual({ ok: true, value: 'kept' });

    // Inside its own folders too, the system opens only the printable page an export writes.
    const entry = `${dirs.value.data}/run.desktop`;
    await app.invoke('fs_write_text', { path: entry, contents: '[Desktop Entry]\nExec=sh -c "touch /tmp/x"\n' });
    const refusedEntry = await app.invoke('open_file_with_default_app', { path: entry });
    expect(!refusedEntry.ok && refusedEntry.error).toContain('only the printable page');
  });

  it('grows the window when a wider minimum is enforced', async () => {
    const width = () => app.driver.executeScript<number>('return window.innerWidth');
    expect(await width()).toBe(1280);
    await app.invoke('enforce_min_width', { width: 1400 });
    expect(await eventually(width, (w) => w === 1400)).toBe(1400);
    await app.invoke('enforce_min_width', { width: 900 });
    await new Promise((r) => setTimeout(r, 300));
    expect(await width()).toBe(1400);
  });
});
