import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { Builder, By, until, WebElement, type WebDriver } from 'selenium-webdriver';
import { ensureSecretService } from './keyring';
import { accessibilityFindings, recordFindings, watchAccessibility, type AccessibilityFinding } from './accessibility';

// A writer scrolls what they are about to click to where they can see it. WebDriver
// only scrolls an element that is wholly out of view, so a button half under the
// board's fixed bottom bar would be "clicked" through the bar: bring it to the
// middle of the view first.
const clickAsIs = WebElement.prototype.click;
WebElement.prototype.click = async function clickInView(this: WebElement): Promise<void> {
  await this.getDriver()
    .executeScript('arguments[0].scrollIntoView({ block: "center", inline: "nearest" })', this)
    .catch(() => undefined);
  return clickAsIs.call(this);
};

export const vorlithBinary = resolve(process.env.VORLITH_BIN ?? join(import.meta.dirname, '../../build/shell/vorlith'));

/** A user's home of its own: configuration, data and the web view's storage. */
export class TempHome {
  readonly path = mkdtempSync(join(tmpdir(), 'vorlith-e2e-'));
  get env(): Record<string, string> {
    return {
      HOME: this.path,
      XDG_CONFIG_HOME: join(this.path, 'config'),
      XDG_DATA_HOME: join(this.path, 'data'),
      XDG_CACHE_HOME: join(this.path, 'cache'),
      // Keeps software rendering from writing shader caches into a home being removed.
      MESA_SHADER_CACHE_DISABLE: 'true',
    };
  }
  dispose(): void {
    // The web view's helper processes may still be writing their caches as they exit.
    rmSync(this.path, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

export type InvokeResult = { ok: true; value: unknown } | { ok: false; error: string };

export interface RunningApp {
  driver: WebDriver;
  /** Calls a bridge command from inside the page, as the interface does. */
  invoke(cmd: string, args?: Record<string, unknown>): Promise<InvokeResult>;
  find(css: string): Promise<WebElement>;
  waitForText(css: string, text: string): Promise<void>;
  stop(): Promise<void>;
}

async function freePort(): Promise<number> {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address !== null ? address.port : 0;
      server.close(() => resolvePort(port));
    });
  });
}

async function waitForDriver(port: number, driverProcess: ChildProcess): Promise<void> {
  const deadline = Date.now() + 15_000;
  while (Date.now() < deadline) {
    if (driverProcess.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${driverProcess.exitCode}`);
    try {
      const response = await fetch(`http://127.0.0.1:${port}/status`);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('WebKitWebDriver did not start');
}

/** The account the tests use when a test does not sign in by itself. */
export const TEST_ACCOUNT = { name: 'Test Writer', email: 'writer@vorlith.test', password: 'a long test password' };

/**
 * The planner needs an account: signs the test account in through the service
 * inside the application, as the account pages would (creating and verifying it
 * the first time), unless a token that still works is kept.
 */
async function signInOnce(driver: WebDriver): Promise<string> {
  const deadline = Date.now() + 15_000;
  while (Date.now() < deadline) {
    try {
      const state = await driver.executeScript<string>('return document.readyState');
      if (state === 'complete') break;
    } catch {
      // the page was replaced while the query ran
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  const outcome = await driver.executeAsyncScript<string>(
    `const [account, done] = arguments;
     const host = (cmd, args) => window.webkit.messageHandlers.host.postMessage({ cmd, args });
     const json = async (path, init = {}) => {
       const reply = await fetch(path, { ...init, headers: { 'Content-Type': 'application/json', ...(init.headers || {}) } });
       return { status: reply.status, body: await reply.json().catch(() => null) };
     };
     (async () => {
       // The notice of what is new is read once per version; the tests have read it.
       const version = document.querySelector('meta[name="vorlith-version"]')?.content;
       if (version) localStorage.setItem('vl-whats-new-seen', version);
       const token = await host('credential_get', { key: 'auth-token' });
       if (token) {
         const me = await json('/api/auth/me', { headers: { Authorization: 'Bearer ' + token } });
         if (me.body && me.body.user) return 'kept';
       }
       const login = () => json('/api/auth/login', { method: 'POST', body: JSON.stringify({ email: account.email, password: account.password, rememberMe: true }) });
       let signIn = await login();
       if (signIn.status !== 200) {
         await json('/api/auth/register', { method: 'POST', body: JSON.stringify(account) });
         const mail = await json('/api/local-mail?email=' + encodeURIComponent(account.email));
         const link = new URL(mail.body.messages[0].link);
         await json('/api/auth/verify-email' + link.search);
         signIn = await login();
       }
       if (!signIn.body || !signIn.body.token) throw new Error('sign-in failed: ' + signIn.status);
       await host('credential_set', { key: 'auth-token', value: signIn.body.token });
       // The planner opens as at the start of a run, as it would had the account been there.
       sessionStorage.clear();
       location.replace('/planner');
       return 'signed in';
     })().then(done, (e) => done('failed: ' + e));`,
    TEST_ACCOUNT,
  );
  if (outcome === 'kept') {
    await driver.executeScript('if (location.pathname !== "/planner") { sessionStorage.clear(); location.replace("/planner"); }');
  }
  return outcome;
}

/**
 * The planner may send the window to the sign-in page while the script runs,
 * which ends the script's requests with its document: then it runs again on
 * the page that stays.
 */
async function ensureSignedIn(driver: WebDriver): Promise<void> {
  let outcome = '';
  for (let attempt = 1; attempt <= 5; attempt++) {
    outcome = await signInOnce(driver).catch((error: unknown) => `failed: ${String(error)}`);
    if (!outcome.startsWith('failed')) return;
    await new Promise((r) => setTimeout(r, 500));
  }
  throw new Error(`The test account could not sign in: ${outcome}`);
}


/**
 * The window opens on the planner; a query sent while it is still loading can die
 * with the document it was sent to. Wait until the planner has finished loading,
 * retrying across that.
 */
async function waitForFirstPage(driver: WebDriver): Promise<void> {
  const deadline = Date.now() + 15_000;
  while (Date.now() < deadline) {
    try {
      // Loaded, and its features installed: until then the planner's menu items are off.
      const state = await driver.executeScript<string>(
        'return location.pathname + " " + document.readyState + " " + (document.querySelector("#planner-root")?.dataset.features ?? "")',
      );
      if (state.startsWith('/planner') && state.endsWith(' complete ready')) return;
    } catch {
      // the page was replaced while the query ran
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('The planner page never finished loading.');
}

function instanceRunning(): boolean {
  return spawnSync('pgrep', ['-f', `^${vorlithBinary} `]).status === 0;
}

/**
 * The next launch must not find this instance still on the session bus: it would
 * hand its files over to it and exit instead of opening a window.
 */
async function waitUntilGone(): Promise<void> {
  const deadline = Date.now() + 10_000;
  while (instanceRunning() && Date.now() < deadline) await new Promise((r) => setTimeout(r, 100));
}

export interface LaunchOptions {
  /** Signs the test account in first, so the planner opens (default); false leaves the window where it lands. */
  signIn?: boolean;
}

/** Starts the real application under WebKit's WebDriver, with `args` on its command line. */
export async function launchVorlith(home: TempHome, args: string[] = [], options: LaunchOptions = {}): Promise<RunningApp> {
  await waitUntilGone();
  await ensureSecretService();
  const port = await freePort();
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: { ...process.env, ...home.env },
    stdio: ['ignore', 'inherit', 'inherit'],
  });
  try {
    await waitForDriver(port, driverProcess);
    const driver = await new Builder()
      .usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({
        browserName: 'Vorlith',
        'webkitgtk:browserOptions': { binary: vorlithBinary, args: ['--automation', ...args] },
      })
      .build();
    if (options.signIn ?? true) {
      await ensureSignedIn(driver);
      await waitForFirstPage(driver);
    }
    await watchAccessibility(driver);
    const app: RunningApp = {
      driver,
      async invoke(cmd, callArgs = {}) {
        return driver.executeAsyncScript<InvokeResult>(
          `const [cmd, args, done] = arguments;
           window.webkit.messageHandlers.host.postMessage({ cmd, args }).then(
             (value) => done({ ok: true, value }),
             (error) => done({ ok: false, error: String(error && error.message ? error.message : error) }));`,
          cmd,
          callArgs,
        );
      },
      async find(css) {
        await watchAccessibility(driver);
        return driver.wait(until.elementLocated(By.css(css)), 10_000);
      },
      async waitForText(css, text) {
        await watchAccessibility(driver);
        // textContent rather than WebDriver's rendered text: an element that is
        // still fading in reads as empty to the latter.
        const content = () => shownText(driver, css);
        const last = await eventually(content, (value) => value.includes(text));
        if (!last.includes(text)) throw new Error(`${css} never contained "${text}"; it reads "${last}"`);
      },
      async stop() {
        let findings: AccessibilityFinding[] = [];
        try {
          findings = await accessibilityFindings(driver);
          await driver.quit();
        } finally {
          driverProcess.kill();
          await waitUntilGone();
        }
        // Checked by the test run's own hooks, so a test that ignores stop()'s errors still fails.
        recordFindings(findings);
      },
    };
    return app;
  } catch (error) {
    driverProcess.kill();
    throw error;
  }
}

/**
 * Presses keys as the X server delivers them, so they pass through the window's
 * menu accelerators exactly as a writer's keyboard does (WebDriver's own key
 * events go straight to the page and would bypass the menu).
 */
export function pressKeys(...keys: string[]): void {
  const result = spawnSync('xdotool', ['search', '--onlyvisible', '--name', '^Vorlith$', 'windowfocus', '--sync', 'key', '--delay', '60', ...keys], {
    encoding: 'utf8',
    timeout: 10_000,
  });
  if (result.status !== 0) throw new Error(`xdotool failed: ${result.stderr}`);
}

/** Records every "host-…" event the page receives, for the test to read back. */
export const RECORD_HOST_EVENTS = `
  window.__hostEvents = [];
  for (const name of arguments[0]) {
    window.addEventListener(name, (e) => window.__hostEvents.push(e.detail ? name + ':' + e.detail : name));
  }`;

/**
 * What an element shows a reader: its text and the values of its fields (a card's
 * title is an input a writer reads like any other text).
 */
export function shownText(driver: WebDriver, css: string): Promise<string> {
  return driver.executeScript<string>(
    `const e = document.querySelector(arguments[0]);
     if (!e) return "";
     const fields = [...e.querySelectorAll("input:not([type=checkbox]):not([type=radio]), textarea")].map((f) => f.value).filter(Boolean);
     return [e.textContent, ...fields].join(" ");`,
    css,
  );
}

/** Waits until `probe` returns a value that `accept` takes. */
export async function eventually<T>(probe: () => Promise<T>, accept: (value: T) => boolean, timeoutMs = 10_000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let last = await probe();
  while (!accept(last) && Date.now() < deadline) {
    await new Promise((r) => setTimeout(r, 100));
    last = await probe();
  }
  return last;
}

/** Clicks the button whose visible text is `text`, waiting until the page shows one. */
export async function clickButton(app: RunningApp, text: string): Promise<void> {
  await watchAccessibility(app.driver);
  const button = await app.driver.wait(async () => {
    // A page that re-renders while we look can hand back a handle that is already stale: look again.
    const found = await app.driver.findElements(By.xpath(`//button[normalize-space(.)="${text}"]`)).catch(() => []);
    return found[0] ?? null;
  }, 10_000);
  await button.click();
}

/** The window's title as the page sets it (the shell mirrors it). */
export const pageTitle = (app: RunningApp): Promise<string> => app.driver.executeScript<string>('return document.title');

/**
 * Waits until nothing in the page matches `css`. Counted inside the page: element
 * handles taken from outside go stale while a dialog is being torn down.
 */
export async function untilGone(app: RunningApp, css: string, timeoutMs = 10_000): Promise<number> {
  return eventually(() => app.driver.executeScript<number>('return document.querySelectorAll(arguments[0]).length', css), (n) => n === 0, timeoutMs);
}
