import { spawnSync } from 'node:child_process';
import { afterAll, afterEach, describe, expect, it } from 'vitest';
import { pressInMain } from '../support/fileDialogs';
import { clickButton, eventually, launchVorlith, TempHome, type RunningApp } from '../support/vorlith';

const path = (app: RunningApp) => app.driver.executeScript<string>('return location.pathname + location.search');
const windowShown = (name: string): boolean => spawnSync('xdotool', ['search', '--onlyvisible', '--name', name]).status === 0;
const UNSAVED_QUESTION = '^Unsaved Changes$';

/**
 * Answers the shell's own question with a key, once the question is shown. Its
 * focus is not waited for: with no window manager the dialog may never report
 * it, yet it takes the key.
 */
async function answerQuestion(key: string): Promise<void> {
  const shown = await eventually(
    async () => spawnSync('xdotool', ['search', '--onlyvisible', '--name', UNSAVED_QUESTION], { encoding: 'utf8', timeout: 5_000 }).stdout.trim(),
    (ids) => ids !== '',
    20_000,
  );
  const id = shown.split('\n')[0];
  if (!id) throw new Error('the question never came');
  spawnSync('xdotool', ['windowfocus', id], { timeout: 5_000 });
  spawnSync('xdotool', ['key', key], { timeout: 5_000 });
}

/**
 * xdotool walks every window while it searches; one that is torn down meanwhile
 * (a helper window of the web view) fails the walk with BadWindow. Searching
 * again is what a person's second look would be.
 */
function onceFound(action: () => void): void {
  for (let attempt = 1; ; attempt += 1) {
    try {
      action();
      return;
    } catch (error) {
      if (attempt >= 3 || !String(error).includes('BadWindow')) throw error;
    }
  }
}

/** Leaves the planner with its project unsaved, as a writer's edit would. */
async function plannerWithUnsavedWork(app: RunningApp): Promise<void> {
  await app.driver.executeScript('localStorage.setItem("vl-planner-unsaved", "1"); location.href = "/planner";');
  await app.find('#planner-root');
  // The planner tells the shell once its working copy is back (slow on a busy machine).
  await new Promise((r) => setTimeout(r, 5000));
}

describe('pages', () => {
  let home = new TempHome();
  let app: RunningApp | null = null;

  afterEach(async () => {
    await app?.stop().catch(() => undefined);
    app = null;
    home.dispose();
    home = new TempHome();
  });
  afterAll(() => home.dispose());

  it('a route whose page is not built yet says so and leads back to the planner', async () => {
    app = await launchVorlith(home);
    await app.find('[data-testid="no-project"]');
    onceFound(() => pressInMain('ctrl+3')); // The Clinic, from the native menu
    await app.waitForText('main.unavailable', 'Not available yet');
    expect(await path(app)).toBe('/unavailable?route=%2Fclinic');
    expect(await app.driver.executeScript<string>('return document.querySelector("main.unavailable code").textContent')).toBe('/clinic');
    await clickButton(app, 'Back to the planner');
    await app.find('#planner-root');
    expect(await path(app)).toBe('/planner');
  });

  it('closing while the page cannot answer still asks about unsaved work, natively', async () => {
    app = await launchVorlith(home);
    await plannerWithUnsavedWork(app);
    // A real load whose page never runs a script: the load drops the planner's
    // close interception and nothing takes it back, as during any page's start.
    await app.driver.executeScript('location.href = "/dictionaries/en_GB.aff"');
    await eventually(() => path(app!), (p) => p === '/dictionaries/en_GB.aff');
    await new Promise((r) => setTimeout(r, 1000));

    onceFound(() => pressInMain('ctrl+q'));
    await answerQuestion('Escape');
    await new Promise((r) => setTimeout(r, 500));
    expect(windowShown(UNSAVED_QUESTION)).toBe(false);
    expect(await path(app)).toBe('/dictionaries/en_GB.aff'); // still open, work kept

    onceFound(() => pressInMain('ctrl+q'));
    await answerQuestion('Return'); // "Close without Saving" is the default answer
    expect(await eventually(async () => !windowShown('Vorlith$'), (gone) => gone)).toBe(true);
  });

  it('a page without a project of its own asks through the shell before closing over unsaved work', async () => {
    app = await launchVorlith(home);
    await plannerWithUnsavedWork(app);
    await app.driver.executeScript('location.href = "/archive"');
    await app.waitForText('main.unavailable', '/archive');

    onceFound(() => pressInMain('ctrl+q'));
    await answerQuestion('Escape');
    await new Promise((r) => setTimeout(r, 500));
    expect(await path(app)).toBe('/archive');
  });
});
