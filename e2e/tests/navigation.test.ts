import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { eventually, pressKeys, TempHome } from '../support/vorlith';
import { appForSuite } from '../support/suite';

/**
 * The desktop's default browser, replaced by a script that notes each address it
 * is handed, so a test can see what the window sent out to the system.
 */
function installRecordingBrowser(home: TempHome): string {
  const record = join(home.path, 'opened-links.txt');
  const script = join(home.path, 'recording-browser');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${record}'\n`);
  chmodSync(script, 0o755);
  const applications = join(home.env.XDG_DATA_HOME, 'applications');
  mkdirSync(applications, { recursive: true });
  writeFileSync(
    join(applications, 'recording-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Recording browser\nExec=${script} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n`,
  );
  mkdirSync(home.env.XDG_CONFIG_HOME, { recursive: true });
  writeFileSync(
    join(home.env.XDG_CONFIG_HOME, 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/http=recording-browser.desktop\nx-scheme-handler/https=recording-browser.desktop\n',
  );
  return record;
}

describe('where the window may go, and who may use the bridge', () => {
  const home = new TempHome();
  const record = installRecordingBrowser(home);
  const opened = () => (existsSync(record) ? readFileSync(record, 'utf8').split('\n').filter(Boolean) : []);
  const app = appForSuite(home);

  it('opens an outside link in the browser only when the writer clicks it', async () => {
    await app.find('[data-testid="no-project"]');
    // Without a click: a location assignment and a refresh the page asks for.
    await app.driver.executeScript('location.href = "https://example.invalid/assigned"');
    await app.driver.executeScript(
      `const refresh = document.createElement('meta');
       refresh.httpEquiv = 'refresh';
       refresh.content = '0;url=https://example.invalid/refreshed';
       document.head.append(refresh);`,
    );
    await new Promise((r) => setTimeout(r, 1500));
    expect(opened()).toEqual([]);

    await app.driver.executeScript(
      `const link = document.createElement('a');
       link.id = 'outside-link';
       link.href = 'https://example.invalid/clicked';
       link.textContent = 'An outside page';
       link.style.cssText = 'position: fixed; top: 120px; left: 120px; z-index: 100000; padding: 12px; background: white';
       document.body.append(link);`,
    );
    await (await app.find('#outside-link')).click();
    expect(await eventually(async () => opened(), (links) => links.length > 0)).toEqual(['https://example.invalid/clicked']);
    expect(await app.driver.getCurrentUrl()).toBe('app://main/planner');
  });

  it('loads another spelling of its own address as the one origin, with the same local store', async () => {
    await app.driver.executeScript('localStorage.setItem("e2e-origin-probe", "kept"); window.__before = true; location.href = "APP://MAIN/planner"');
    const url = await eventually(
      () => app.driver.executeScript<string>('return window.__before ? "" : location.href').catch(() => ''),
      (href) => href !== '',
    );
    expect(url).toBe('app://main/planner');
    expect(await app.driver.executeScript('return localStorage.getItem("e2e-origin-probe")')).toBe('kept');
    expect(await app.invoke('app_info')).toMatchObject({ ok: true });
  });

  it('answers the bridge only from the main frame of its own page', async () => {
    // A frame without an address holds an empty page of the application's own
    // origin, which the page's scripts (and anything injected into it) can reach.
    const fromFrame = await app.driver.executeAsyncScript<string>(
      `const done = arguments[0];
       const frame = document.createElement('iframe');
       document.body.append(frame);
       let answer;
       try {
         answer = frame.contentWindow.webkit.messageHandlers.host
           .postMessage({ cmd: 'app_info', args: {} })
           .then(() => 'answered', (e) => 'refused: ' + e.message);
       } catch (e) {
         answer = Promise.resolve('no bridge');
       }
       answer.then((text) => { frame.remove(); done(text); });`,
    );
    expect(fromFrame).not.toBe('answered');
    expect(await app.invoke('app_info')).toMatchObject({ ok: true });
  });

  it('opens the website from the navigation menu, but no link a script asks for on its own', async () => {
    // Past the window in which an earlier test's click could still count.
    await new Promise((r) => setTimeout(r, 3500));
    const before = opened();
    const unasked = await app.invoke('link_open', { url: 'https://example.invalid/unasked' });
    expect(unasked).toMatchObject({ ok: false });
    expect((unasked as { error: string }).error).toContain('only in answer to a click or a key press');

    // The writer's way: a project open, the Navigation menu, "Visit Website" chosen
    // with Enter through the X server (the shell counts the input the window really
    // receives; WebDriver's clicks bypass the toolkit).
    await app.find('#planner-root[data-features="ready"]');
    await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-file-new"))');
    await (await app.find('[aria-label="Open navigation menu"]')).click();
    await app.waitForText('nav.bd-nav', 'Visit Website');
    await app.driver.executeScript(
      `[...document.querySelectorAll('nav.bd-nav .bd-nav-item')].find((b) => b.textContent.includes('Visit Website')).focus()`,
    );
    pressKeys('Return');
    const links = await eventually(async () => opened(), (all) => all.length > before.length);
    expect(links.slice(before.length)).toEqual(['https://vorlith.app']);
  });
});
