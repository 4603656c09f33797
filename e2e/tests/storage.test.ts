import { afterAll, describe, expect, it } from 'vitest';
import { launchVorlith, TempHome } from '../support/vorlith';

describe('the local store', () => {
  const home = new TempHome();
  afterAll(() => home.dispose());

  it('survives a restart of the application', async () => {
    const before = await launchVorlith(home);
    await before.find('[data-testid="no-project"]');
    await before.driver.executeScript('localStorage.setItem("fw-e2e-probe", "still here")');
    await before.stop();

    const after = await launchVorlith(home);
    try {
      await after.find('[data-testid="no-project"]');
      expect(await after.driver.executeScript('return localStorage.getItem("fw-e2e-probe")')).toBe('still here');
    } finally {
      await after.stop();
    }
  });
});
