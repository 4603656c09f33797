import { spawnSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchVorlith, TempHome, type RunningApp } from '../support/vorlith';

const generator = resolve(import.meta.dirname, '../../bench/gen-project');

/**
 * Sends a long engine command and, right behind it, a command the shell answers at
 * once; returns the order of the answers. While engine work held the main loop,
 * the quick answer had to wait for it.
 */
const ANSWER_ORDER = `
  const [slow, done] = [arguments[0], arguments[arguments.length - 1]];
  const host = window.webkit.messageHandlers.host;
  const order = [];
  const note = (name) => (value) => { order.push(name); return value; };
  const fail = (name) => (error) => { order.push(name + ' failed: ' + error.message); };
  const args = slow.args.project === 'kept' ? { ...slow.args, project: window.__kept } : slow.args;
  const longOne = host.postMessage({ cmd: slow.cmd, args }).then(note(slow.cmd), fail(slow.cmd));
  const quick = host.postMessage({ cmd: 'app_info', args: {} }).then(note('app_info'), fail('app_info'));
  Promise.all([longOne, quick]).then(() => done(order));`;

describe('engine work runs beside the window, not in its way', () => {
  const home = new TempHome();
  let app: RunningApp;
  let data: string;

  beforeAll(async () => {
    app = await launchVorlith(home);
    await app.driver.manage().setTimeouts({ script: 120_000 });
    const dirs = (await app.invoke('fs_app_dirs')) as { ok: true; value: { data: string } };
    data = dirs.value.data;
    const made = spawnSync(process.execPath, [generator, '--size-mb', '30', join(data, 'large.vlpf')], { encoding: 'utf8' });
    if (made.status !== 0) throw new Error(made.stderr);
  });
  afterAll(async () => {
    await app?.stop();
    home.dispose();
  });

  const order = (cmd: string, args: Record<string, unknown>) =>
    app.driver.executeAsyncScript<string[]>(ANSWER_ORDER, { cmd, args });

  it('answers the window while a large project is read and saved', async () => {
    expect(await order('project_read', { path: join(data, 'large.vlpf') })).toEqual(['app_info', 'project_read']);
    await app.driver.executeAsyncScript(
      `const [path, done] = arguments;
       window.webkit.messageHandlers.host.postMessage({ cmd: 'project_read', args: { path } }).then((p) => { window.__kept = p; done(); });`,
      join(data, 'large.vlpf'),
    );
    expect(await order('project_write', { path: join(data, 'copy.vlpf'), project: 'kept' })).toEqual(['app_info', 'project_write']);
    // The saved copy reads back with the same boards, scenes and photos.
    const same = await app.driver.executeAsyncScript<boolean>(
      `const [path, done] = arguments;
       window.webkit.messageHandlers.host.postMessage({ cmd: 'project_read', args: { path } })
         .then((p) => {
           const shape = (project) => JSON.stringify(project.planners.map((b) => [b.id, b.slotIds, b.slotPhotos?.length]));
           done(shape(p) === shape(window.__kept));
         });`,
      join(data, 'copy.vlpf'),
    );
    expect(same).toBe(true);
  });

  it('answers the window while a dictionary loads for the first time', async () => {
    expect(await order('spell_suggest', { lang: 'en_US', word: 'colr' })).toEqual(['app_info', 'spell_suggest']);
  });
});
