import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll } from 'vitest';
import { eventually, launchVorlith, pageTitle, TempHome, type RunningApp } from './vorlith';

/**
 * One application for a whole describe block: launched in `home` before its
 * first test, stopped and the home removed after its last. The value returned
 * stands for the running application from then on.
 */
export function appForSuite(home: TempHome, args: string[] = []): RunningApp {
  let launched: RunningApp | null = null;
  beforeAll(async () => {
    launched = await launchVorlith(home, args);
  });
  afterAll(async () => {
    await launched?.stop();
    home.dispose();
  });
  const running = (): RunningApp => {
    if (!launched) throw new Error('The application is not running yet.');
    return launched;
  };
  return {
    get driver() {
      return running().driver;
    },
    invoke: (cmd, callArgs) => running().invoke(cmd, callArgs),
    find: (css) => running().find(css),
    waitForText: (css, text) => running().waitForText(css, text),
    stop: () => running().stop(),
  };
}

/**
 * One application for a whole describe block, opened on `project` written as
 * "Salt Road.vlpf" in a new home: ready once the window shows the file's name
 * and the board's first card.
 */
export function appWithProjectForSuite(project: unknown): RunningApp {
  const home = new TempHome();
  const file = join(home.path, 'Salt Road.vlpf');
  writeFileSync(file, JSON.stringify(project));
  const app = appForSuite(home, [file]);
  beforeAll(async () => {
    await eventually(() => pageTitle(app), (t) => t === 'Salt Road.vlpf — Vorlith', 30_000);
    await eventually(() => app.driver.executeScript<boolean>('return !!document.getElementById("scene-card-0")'), (found) => found, 30_000);
  });
  return app;
}
