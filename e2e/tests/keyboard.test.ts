// The planner's commands reached the way a writer reaches them: the page's own
// menus run actions, the native menu's keys open dialogs that take the
// keyboard, and the page's keys are never taken by the menu first.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { clickButton, eventually, launchVorlith, pressKeys, TempHome, untilGone, type RunningApp } from '../support/vorlith';

const focusInDialog = (app: RunningApp) =>
  app.driver.executeScript<boolean>('const d = document.querySelector(\'[role="dialog"]\'); return !!d && d.contains(document.activeElement);');
const slotIds = (app: RunningApp) =>
  app.driver.executeScript<(number | null)[]>('return JSON.parse(localStorage.getItem("fw-planners-v1") ?? "{}").planners?.[0]?.slotIds ?? []');

/** The stored slots once the working copy has stopped changing (it is written after the frame that shows a change). */
async function settledSlotIds(app: RunningApp): Promise<(number | null)[]> {
  let last = JSON.stringify(await slotIds(app));
  for (let tries = 0; tries < 20; tries++) {
    await new Promise((r) => setTimeout(r, 750));
    const now = JSON.stringify(await slotIds(app));
    if (now === last && now !== '[]') break;
    last = now;
  }
  return JSON.parse(last) as (number | null)[];
}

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
    await app.find('[data-testid="export-dialog"], [role="dialog"]');
    expect(await eventually(() => focusInDialog(app), (inside) => inside)).toBe(true);
    pressKeys('Escape');
    expect(await untilGone(app, '[role="dialog"]')).toBe(0);
  });

  it('the File menu’s Export… runs the same action as the menu bar', async () => {
    await clickButton(app, 'File');
    await clickButton(app, 'Export…');
    expect(await eventually(() => focusInDialog(app), (inside) => inside)).toBe(true);
    pressKeys('Escape');
    expect(await untilGone(app, '[role="dialog"]')).toBe(0);
  });

  it('the card’s duplicate key reaches the card, and Ctrl+Z undoes it', async () => {
    const before = await settledSlotIds(app);
    await app.driver.executeScript('document.getElementById("scene-card-0").focus()');
    pressKeys('ctrl+shift+d');
    const duplicated = await eventually(() => slotIds(app), (ids) => ids.length > before.length);
    expect(duplicated.length).toBeGreaterThan(before.length);
    await app.driver.executeScript('document.activeElement?.blur()');
    pressKeys('ctrl+z');
    await eventually(() => slotIds(app), (ids) => ids.length === before.length);
    expect(await settledSlotIds(app)).toEqual(before);
  });
});
