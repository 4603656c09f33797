import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchVorlith, TempHome, vorlithBinary, type RunningApp } from '../support/vorlith';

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

  it('delivers a file named on the command line to the page, which may then read it', async () => {
    await app.waitForText('[data-testid="opened-document"]', 'My Novel.vlpf');
    expect(await app.invoke('fs_read_text', { path: first })).toEqual({ ok: true, value: '{"version":1}' });
  });

  it('hands a second launch\'s file to the running instance, which then exits', async () => {
    const launch = spawnSync(vorlithBinary, [second], { env: { ...process.env, ...home.env }, timeout: 20_000 });
    expect(launch.status).toBe(0);
    await app.waitForText('[data-testid="opened-document"]', 'Café Noir.vlpf');
    expect((await app.invoke('fs_read_text', { path: second })).ok).toBe(true);
  });
});
