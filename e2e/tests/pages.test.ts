import { spawnSync } from 'node:child_process';
import { afterAll, afterEach, describe, expect, it } from 'vitest';
import { pressInMain, xdotool } from '../support/fileDialogs';
import { clickButton, eventually, launchVorlith, TempHome, type RunningApp } from '../support/vorlith';

const path = (app: RunningApp) => app.driver.executeScript<string>('return location.pathname + location.search');
const windowShown = (name: string): boolean => spawnSync('xdotool', ['search', '--onlyvisible', '--name', name]).status === 0;
const UNSAVED_QUESTION = '^Unsaved Changes$';

/** Leaves the planner with its project unsaved, as a writer's edit would. */
async function plannerWithUnsavedWork(app: RunningApp): Promise<void> {
  await app.driver.executeScript('localStorage.setItem("vl-planner-unsaved", "1"); location.href = "/planner";');
  await app.find('#planner-root');
  // The planner tells the shell once its working copy is back.
  await new Promise((r) => setTimeout(r, 1500));
}

describe('pages', () => {
  const home = new TempHome();
  let app: RunningApp | null = null;

  afterEach(async () => {
    await app?.stop().catch(() => undefined);
    app = null;
  });
  afterAll(() => home.dispose());

  it('a route whose page is not built yet says so and leads back to the planner', async () => {
    app = await launchVorlith(home);
    await app.find('[data-testid="no-project"]');
    pressInMain('ctrl+3'); // The Clinic, from the native menu
    await app.waitForText('main.unavailable', 'Not available yet');
    expect(await path(app)).toBe('/unavailable?route=%2Fclinic');
    expect(await app.driver.executeScript<string>('return document.querySelector("main.unavailable code").textContent')).toBe('/clinic');
    await clickButton(app, 'Back to the planner');
    await app.find('[data-testid="no-project"]');
    expect(await path(app)).toBe('/planner');
  });

  it('closing while the page cannot answer still asks about unsaved work, natively', async () => {
    app = await launchVorlith(home);
    await plannerWithUnsavedWork(app);
    // What every load does: the page's close interception is gone until its script runs again.
    await app.invoke('window_intercept_close', { enabled: false });

    pressInMain('ctrl+q');
    xdotool(UNSAVED_QUESTION, 'key', 'Escape');
    await new Promise((r) => setTimeout(r, 500));
    expect(windowShown(UNSAVED_QUESTION)).toBe(false);
    expect(await path(app)).toBe('/planner'); // still open, work kept

    pressInMain('ctrl+q');
    xdotool(UNSAVED_QUESTION, 'key', 'Return'); // "Close without Saving" is the default answer
    expect(await eventually(async () => !windowShown('Vorlith$'), (gone) => gone)).toBe(true);
  });

  it('a page without a project of its own asks through the shell before closing over unsaved work', async () => {
    app = await launchVorlith(home);
    await plannerWithUnsavedWork(app);
    await app.driver.executeScript('location.href = "/archive"');
    await app.waitForText('main.unavailable', '/archive');

    pressInMain('ctrl+q');
    xdotool(UNSAVED_QUESTION, 'key', 'Escape');
    await new Promise((r) => setTimeout(r, 500));
    expect(await path(app)).toBe('/archive');
  });
});
