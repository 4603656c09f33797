// The planner's commands reached the way a writer reaches them: the page's own
// menus run actions, the native menu's keys open dialogs that take the
// keyboard, and the page's keys are never taken by the menu first.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { clickButton, eventually, launchVorlith, pressKeys, TempHome, untilGone, type RunningApp } from '../support/vorlith';

const focusInDialog = (app: RunningApp) =>
  app.driver.executeScript<boolean>('const d = document.querySelector(\'[role="dialog"]:not([hidden])\'); return !!d && d.contains(document.activeElement);');
/** The cards the board shows, by their labels ("1 Opening Image", …). */
const cards = (app: RunningApp) =>
  app.driver.executeScript<string[]>('return [...document.querySelectorAll(\'[id^="scene-card-"]\')].map((c) => c.getAttribute("aria-label") ?? c.id)');

describe('commands from the keyboard and the page’s menus', () => {
  const home = new TempHome();
  let app: RunningApp;

  beforeAll(async () => {
    app = await launchVorlith(home);
    // The welcome screen's "New Project" runs the files feature's action.
    await app.find('[data-testid="no-project"]');
    await clickButton(app, 'New Project');
    await app.find('[data-starter="novel-save-the-cat"]');
    await (await app.find('[data-starter="novel-save-the-cat"]')).click();
    await clickButton(app, 'Create Project');
    await app.find('[data-testid="project"]');
  });
  afterAll(async () => {
    await app?.stop().catch(() => undefined);
    home.dispose();
  });

  it('a dialog opened by the native menu’s key takes the keyboard, and Escape closes it', async () => {
    pressKeys('ctrl+e');
    await app.find('[data-testid="export-dialog"], [role="dialog"]:not([hidden])');
    expect(await eventually(() => focusInDialog(app), (inside) => inside)).toBe(true);
    pressKeys('Escape');
    expect(await untilGone(app, '[role="dialog"]:not([hidden])')).toBe(0);
  });

  it('the File menu’s Export… runs the same action as the menu bar', async () => {
    await clickButton(app, 'File');
    await clickButton(app, 'Export…');
    expect(await eventually(() => focusInDialog(app), (inside) => inside)).toBe(true);
    pressKeys('Escape');
    expect(await untilGone(app, '[role="dialog"]:not([hidden])')).toBe(0);
  });

  it('the card’s duplicate key reaches the card, and Ctrl+Z undoes it', async () => {
    const before = await eventually(() => cards(app), (shown) => shown.length > 0);
    await app.driver.executeScript('document.getElementById("scene-card-0").focus()');
    pressKeys('ctrl+shift+d');
    const same = (shown: string[]) => JSON.stringify(shown) === JSON.stringify(before);
    const duplicated = await eventually(() => cards(app), (shown) => !same(shown));
    expect(same(duplicated)).toBe(false);
    await app.driver.executeScript('document.activeElement?.blur()');
    pressKeys('ctrl+z');
    expect(await eventually(() => cards(app), same)).toEqual(before);
  });
});
