import { describe, expect, test } from 'vitest';
import { accessibilityFindings, discardFindings } from '../support/accessibility';
import { TempHome } from '../support/vorlith';
import { appForSuite } from '../support/suite';

// The check that every other test relies on must itself see a fault when one
// appears: a dialog opened on the planner with a button nobody can name.
describe('the accessibility check of every screen', () => {
  const home = new TempHome();
  const app = appForSuite(home);

  test('audits a dialog as it appears and names the rule, the screen and the element', async () => {
    await app.driver.executeScript(`
      const dialog = document.createElement('div');
      dialog.setAttribute('role', 'dialog');
      dialog.setAttribute('aria-label', 'Nameless');
      dialog.innerHTML = '<button><svg width="10" height="10"></svg></button>';
      document.body.appendChild(dialog);`);
    const findings = await accessibilityFindings(app.driver);
    expect(findings).toContainEqual(expect.objectContaining({ rule: 'button-name', impact: 'critical', screen: '/planner › Nameless' }));
    await app.driver.executeScript('document.querySelector("[aria-label=Nameless]").remove()');
    await discardFindings(app.driver);
  });
});
