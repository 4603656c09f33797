// The account pages against the service inside the application: register, see
// the link the service could not mail, verify, sign in, open the planner, change
// the name and the password, sign out (the token leaves the credential store),
// delete the account. The token is kept by gnome-keyring when it can run on the
// test's session bus (support/keyring.ts), else in the owner-only file; the test
// says which ran.
import { existsSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { By } from 'selenium-webdriver';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { ensureSecretService } from '../support/keyring';
import { xdotool } from '../support/fileDialogs';
import { clickButton, eventually, launchVorlith, shownText, TempHome, type RunningApp } from '../support/vorlith';

const EMAIL = 'ann@vorlith.test';
const FIRST_PASSWORD = 'first password of ann';
const SECOND_PASSWORD = 'second password of ann';

const home = new TempHome();
let app: RunningApp;
let backend: 'gnome-keyring' | 'file' = 'file';
const credentialsFile = join(home.path, 'config', 'com.vorlith.app', 'credentials.json');

const path = () => app.driver.executeScript<string>('return location.pathname + location.search');
const untilPath = async (expected: (p: string) => boolean) => {
  const last = await eventually(() => path().catch(() => ''), expected, 20_000);
  if (!expected(last)) throw new Error(`the window stayed on ${last}`);
  return last;
};
async function fill(css: string, value: string): Promise<void> {
  const field = await app.find(css);
  await field.clear();
  await field.sendKeys(value);
}
const storedToken = async () => {
  const reply = await app.invoke('credential_get', { key: 'auth-token' });
  if (!reply.ok) throw new Error(reply.error);
  return reply.value;
};

beforeAll(async () => {
  if (await ensureSecretService()) backend = 'gnome-keyring';
  console.log(`credential store in this run: ${backend}`);
  app = await launchVorlith(home, [], { signIn: false });
  // The keyring is the test bus's, shared with the files before: start without a
  // token, once the planner has sent the window to the sign-in page.
  await untilPath((p) => p.startsWith('/login'));
  await app.waitForText('main', 'Welcome back');
  await app.invoke('credential_delete', { key: 'auth-token' });
}, 60_000);

/** The notice of what is new: shown on the first page of this version, and not again once read. */
async function readWhatsNew(): Promise<void> {
  await app.waitForText('[data-testid="whats-new"]', "What's new in");
  await clickButton(app, 'Got it');
  await app.driver.executeScript('location.reload()');
  await app.waitForText('main', 'Welcome back');
  expect(await app.driver.executeScript<number>('return document.querySelectorAll("[data-testid=whats-new]").length')).toBe(0);
}

afterAll(async () => {
  await app?.stop().catch(() => undefined);
  home.dispose();
}, 60_000);

describe('accounts', () => {
  it('the planner sends a visitor without an account to sign in', async () => {
    expect(await untilPath((p) => p.startsWith('/login'))).toBe('/login?redirect=/planner');
    await app.waitForText('main', 'Welcome back');
    await readWhatsNew();
    expect(await storedToken()).toBeNull();
  });

  it('registers, shows the link there is no mail server to send, and verifies', async () => {
    await (await app.driver.findElement(By.linkText('Create a free account to save favourite techniques'))).click();
    await untilPath((p) => p.startsWith('/register'));
    await fill('input[name="name"]', 'Ann');
    await fill('input[name="email"]', EMAIL);
    await fill('input[name="password"]', FIRST_PASSWORD);
    await fill('input[name="confirm"]', FIRST_PASSWORD);
    await (await app.find('input[name="agree"]')).click();
    await clickButton(app, 'Create free account');
    await untilPath((p) => p.startsWith('/check-email'));
    await app.waitForText('main', 'Check your email');
    await app.waitForText('[data-testid="local-mail"]', 'There is no mail server on this computer');
    await (await app.find('.local-mail-link')).click();
    await untilPath((p) => p.startsWith('/verify-email?token='));
    await app.waitForText('main', 'Email verified!');
    await untilPath((p) => p === '/login');
  });

  it('signs in, keeps the token in the credential store only, and opens the planner', async () => {
    // A redirect to another site is not followed.
    await app.driver.executeScript('location.href = "/login?redirect=%2F%5Cevil.example"');
    await app.waitForText('main', 'Welcome back');
    await fill('input[name="email"]', EMAIL);
    await fill('input[name="password"]', FIRST_PASSWORD);
    await clickButton(app, 'Sign In');
    await untilPath((p) => p === '/planner');
    await app.find('#planner-root');
    const token = await storedToken();
    expect(typeof token).toBe('string');
    expect(await app.driver.executeScript<string>('return JSON.stringify(Object.entries(localStorage))')).not.toContain(String(token));
    if (backend === 'file') {
      expect(statSync(credentialsFile).mode & 0o777).toBe(0o600);
    } else {
      expect(existsSync(credentialsFile)).toBe(false);
    }
  });

  it('the site header and the scroll indicator on a page of the frame', async () => {
    const count = (css: string) => app.driver.executeScript<number>('return document.querySelectorAll(arguments[0]).length', css);
    await app.driver.executeScript('localStorage.setItem("fw-favourites", "[3, 8]"); location.href = "/forgot-password"');
    await app.waitForText('main', 'Forgot');
    // The account menu of the signed-in writer, never "SIGN IN".
    const accountButton = await app.find('.vl-site-header button[aria-label="Account"]');
    expect(await accountButton.getText()).toBe('A');
    expect(await shownText(app.driver, '.vl-site-header')).not.toContain('SIGN IN');
    await accountButton.click();
    await app.waitForText('.vl-site-account', EMAIL);
    expect(await shownText(app.driver, '.vl-site-account')).toContain('ACCOUNT');
    // TOOLS opens its list and closes the other menu.
    await clickButton(app, 'TOOLS ▼');
    await app.waitForText('.vl-site-menu', 'CHARACTER NAMES');
    expect(await count('.vl-site-account')).toBe(0);
    // The favourites link counts what the library pages kept.
    expect(await (await app.find('.vl-site-favourites')).getAttribute('title')).toBe('Favourites (2)');
    expect(await app.driver.executeScript('return document.querySelector(".vl-site-favourites").textContent')).toBe('Favourites 2');
    // The theme switch: dark and back, named by what it will do.
    const dark = () => app.driver.executeScript<boolean>('return document.documentElement.classList.contains("theme-obsidian")');
    const startedDark = await dark();
    await (await app.find('.vl-site-header button[aria-label^="Switch to"]')).click();
    expect(await eventually(dark, (d) => d !== startedDark)).toBe(!startedDark);
    await (await app.find('.vl-site-header button[aria-label^="Switch to"]')).click();
    expect(await eventually(dark, (d) => d === startedDark)).toBe(startedDark);

    // The scroll indicator: hidden while the page fits, shown and following the
    // wheel when it does not, gone again a moment after scrolling stops.
    expect(await count('.vl-scroll-track')).toBe(0);
    await app.driver.executeScript('const tall = document.createElement("div"); tall.style.height = "3000px"; document.querySelector("main").append(tall); window.dispatchEvent(new Event("resize"))');
    await eventually(() => count('.vl-scroll-track'), (n) => n === 1);
    expect(await count('.vl-scroll-shown')).toBe(0);
    xdotool('Vorlith$', 'mousemove', '--window', '%1', '400', '300', 'click', '--repeat', '8', '--delay', '40', '5');
    const scrolled = await eventually(() => app.driver.executeScript<number>('return window.scrollY'), (y) => y > 0);
    expect(scrolled).toBeGreaterThan(0);
    expect(await count('.vl-scroll-shown')).toBe(1);
    const thumbTop = await app.driver.executeScript<number>('return new DOMMatrix(getComputedStyle(document.querySelector(".vl-scroll-thumb")).transform).m42');
    expect(thumbTop).toBeGreaterThan(0);
    await eventually(() => count('.vl-scroll-shown'), (n) => n === 0, 5_000);
    expect(await count('.vl-scroll-shown')).toBe(0);

    // The header's navigation leads to the planner.
    await app.driver.executeScript('window.scrollTo(0, 0); localStorage.removeItem("fw-favourites")');
    await (await app.driver.findElement(By.linkText('SCENE PLANNER'))).click();
    await untilPath((p) => p === '/planner');
    await app.find('#planner-root');
  });

  it('changes the name and the password on the account page', async () => {
    await clickButton(app, 'Menu');
    await clickButton(app, 'ACCOUNT');
    await untilPath((p) => p === '/account');
    await app.waitForText('.account-main', EMAIL);
    await clickButton(app, 'Edit');
    await fill('input[aria-label="Name"]', 'Ann Lee');
    await clickButton(app, 'Save');
    await app.waitForText('.account-main', 'Name updated.');
    await fill('.account-section:nth-of-type(3) input[autocomplete="current-password"]', FIRST_PASSWORD);
    const passwords = await app.driver.findElements(By.css('.account-section:nth-of-type(3) input[autocomplete="new-password"]'));
    for (const field of passwords) await field.sendKeys(SECOND_PASSWORD);
    await clickButton(app, 'Update password');
    await app.waitForText('.account-main', 'Password updated successfully.');
  });

  it('signs out from the planner: the token leaves the credential store', async () => {
    await app.driver.executeScript('location.href = "/planner"');
    await app.find('#planner-root');
    await clickButton(app, 'Menu');
    await clickButton(app, 'SIGN OUT');
    await untilPath((p) => p.startsWith('/login'));
    expect(await storedToken()).toBeNull();
    expect(existsSync(credentialsFile)).toBe(false);
  });

  it('deletes the account after asking for the password; the old password no longer signs in', async () => {
    await fill('input[name="email"]', EMAIL);
    await fill('input[name="password"]', SECOND_PASSWORD);
    await clickButton(app, 'Sign In');
    await untilPath((p) => p === '/planner');
    await app.driver.executeScript('location.href = "/account"');
    await app.waitForText('.account-main', 'Ann Lee');
    await fill('.account-danger input[autocomplete="current-password"]', SECOND_PASSWORD);
    await fill('.account-danger input[placeholder="DELETE"]', 'DELETE');
    await clickButton(app, 'Delete my account permanently');
    // The first page goes on to the planner, which finds no one signed in.
    await untilPath((p) => p.startsWith('/login'));
    expect(await storedToken()).toBeNull();
    await fill('input[name="email"]', EMAIL);
    await fill('input[name="password"]', SECOND_PASSWORD);
    await clickButton(app, 'Sign In');
    await app.waitForText('[role="alert"]', 'Invalid email or password.');
  });
});
