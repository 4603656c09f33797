import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { pressInMain } from '../support/fileDialogs';
import { eventually, launchVorlith, TempHome, vorlithBinary, type RunningApp } from '../support/vorlith';

describe('documents handed over by the system', () => {
  const home = new TempHome();
  const first = join(home.path, 'My Novel.vlpf');
  const second = join(home.path, 'Café Noir.vlpf');
  let app: RunningApp;

  beforeAll(async () => {
    writeFileSync(first, '{"version":1}');
    writeFileSync(second, '{"version":1}');
    app = await launchVorlith(home, [first]);
  });
  afterAll(async () => {
    await app?.stop();
    home.dispose();
  });

  const title = () => app.driver.executeScript<string>('return document.title');

  it('opens a file named on the command line as Open does', async () => {
    expect(await eventually(title, (t) => t === 'My Novel.vlpf — Vorlith')).toBe('My Novel.vlpf — Vorlith');
    await app.find('[data-testid="project"]');
    expect(await app.invoke('fs_read_text', { path: first })).toEqual({ ok: true, value: '{"version":1}' });
  });

  it('hands a second launch\'s file to the running instance, which then exits', async () => {
    const launch = spawnSync(vorlithBinary, [second], { env: { ...process.env, ...home.env }, timeout: 20_000 });
    expect(launch.status).toBe(0);
    expect(await eventually(title, (t) => t === 'Café Noir.vlpf — Vorlith')).toBe('Café Noir.vlpf — Vorlith');
    expect((await app.invoke('fs_read_text', { path: second })).ok).toBe(true);
  });

  it('keeps a file handed over while the Open dialog is up, and opens it once the dialog is cancelled', async () => {
    const third = join(home.path, 'Third.vlpf');
    writeFileSync(third, '{"version":1}');
    pressInMain('ctrl+o');
    const dialogId = await eventually(
      async () => spawnSync('xdotool', ['search', '--onlyvisible', '--name', '^Open Project$'], { encoding: 'utf8', timeout: 5_000 }).stdout.trim(),
      (ids) => ids !== '',
      20_000,
    );
    const launch = spawnSync(vorlithBinary, [third], { env: { ...process.env, ...home.env }, timeout: 20_000 });
    expect(launch.status).toBe(0);
    await new Promise((r) => setTimeout(r, 1000));
    expect(await title()).toBe('Café Noir.vlpf — Vorlith');
    spawnSync('xdotool', ['windowfocus', dialogId.split('\n')[0] as string], { timeout: 5_000 });
    spawnSync('xdotool', ['key', 'Escape'], { timeout: 5_000 });
    expect(await eventually(title, (t) => t === 'Third.vlpf — Vorlith')).toBe('Third.vlpf — Vorlith');
  });
});
