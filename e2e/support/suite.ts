import { afterAll, beforeAll } from 'vitest';
import { launchVorlith, type RunningApp, type TempHome } from './vorlith';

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
