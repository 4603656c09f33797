import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { By, Key } from 'selenium-webdriver';
import { describe, expect, it } from 'vitest';
import { pressInMain } from '../support/fileDialogs';
import { appForSuite } from '../support/suite';
import { eventually, clickButton, TempHome, untilGone, type RunningApp } from '../support/vorlith';

const PICKER = '.sq-picker[aria-label="Plants & Payoffs"]';
// Once opened the overlay stays in the page, hidden while closed: the one on screen is the one not hidden.
const OVERLAY = '[data-testid="arcs-overlay"]:not([hidden])';
/** With VORLITH_SHOTS set to a folder, the screen in both themes is kept there for a look. */
async function shots(app: RunningApp, name: string): Promise<void> {
  const dir = process.env['VORLITH_SHOTS'];
  if (!dir) return;
  for (const dark of [false, true]) {
    await app.driver.executeScript('document.documentElement.classList.toggle("theme-obsidian", arguments[0])', dark);
    await app.driver.sleep(1000);
    execFileSync('import', ['-window', 'root', join(dir, `${name}-${dark ? 'dark' : 'light'}.png`)]);
  }
  await app.driver.executeScript('document.documentElement.classList.remove("theme-obsidian")');
}

const text = (app: RunningApp, css: string) => app.driver.executeScript<string>('return document.querySelector(arguments[0])?.textContent ?? ""', css);

async function openPicker(app: RunningApp, slot: number): Promise<void> {
  await (await app.find(`#scene-card-${slot} .pp-card-button`)).click();
  await app.find(PICKER);
}

describe('plants and the Arcs overlay in the real window', () => {
  const home = new TempHome();
  const app = appForSuite(home);

  it('planted on one card, paid off on another: the card chip and the Arcs overlay read the chain', async () => {
    await app.find('[data-testid="no-project"]');
    await clickButton(app, 'New Project');
    await (await app.find('[data-starter="novel-save-the-cat"]')).click();
    await clickButton(app, 'Create Project');
    await app.find('[data-testid="project"]');

    await openPicker(app, 0);
    await (await app.find(`${PICKER} input[aria-label="Name a new plant"]`)).sendKeys('The gun on the wall', Key.ENTER);
    expect(await untilGone(app, PICKER)).toBe(0);
    expect(await eventually(() => text(app, '#scene-card-0 .pp-card-button'), (t) => t === '1 Plant')).toBe('1 Plant');
    expect(await text(app, '#scene-card-0 .pp-chip')).toContain('Object · Planted');

    await openPicker(app, 2);
    const row = await app.find(`${PICKER} .sq-picker-row`);
    await (await row.findElement(By.xpath('.//button[normalize-space(.)="payoff"]'))).click();
    await eventually(() => text(app, '#scene-card-2 .pp-card-button'), (t) => t === '1 Plant');
    await shots(app, 'plant-picker');
    await (await app.find(`${PICKER} .sq-picker-head button`)).click();
    expect(await untilGone(app, PICKER)).toBe(0);
    expect(await text(app, '#scene-card-2 .pp-chip')).toContain('Paid Off');

    // The chip opens the plant's arc view: two scenes in its chain.
    await (await app.find('#scene-card-2 .pp-chip')).click();
    await app.find('[data-testid="arc-view"]');
    expect(await text(app, '[data-testid="arc-view"] .av-head')).toContain('2 scenes in chain');
    const words = await app.driver.executeScript<string[]>('return [...document.querySelectorAll("[data-testid=arc-view] .av-card-bar")].map((b) => b.textContent)');
    expect(words).toEqual(['PLANTED', 'PAID OFF ✓']);
    await shots(app, 'arc-view');
    await (await app.find('[data-testid="arc-view"] .av-head button[aria-label="Close"]')).click();
    expect(await untilGone(app, '[data-testid="arc-view"]')).toBe(0);

    // The toolbar's Arcs button opens the overlay with the plant's row.
    await (await app.find('button[aria-label^="Arcs:"]')).click();
    await app.find(OVERLAY);
    const cells = () =>
      app.driver.executeScript<string[]>(
        'return [...document.querySelectorAll(`[data-testid=arcs-overlay] .av-row[data-kind=plantPayoffs] .av-cell`)].map((c) => c.querySelector(".av-cell-top").textContent)',
      );
    // Planted and paid off: no "Build a step" column.
    expect(await eventually(cells, (c) => c.length >= 2)).toEqual(['#01Planted', '#03Paid Off']);
    expect(await text(app, `${OVERLAY} .av-row[data-kind=plantPayoffs] .av-row-name`)).toBe('The gun on the wall');

    // An arc note typed in the overlay is kept on the plant.
    await (await app.find(`${OVERLAY} .av-row[data-kind=plantPayoffs] .av-cell textarea`)).sendKeys('Chekhov');
    await eventually(
      () => app.driver.executeScript<string>('return Object.keys(localStorage).filter((k) => k.startsWith("pp_v1_")).map((k) => localStorage.getItem(k)).join("")'),
      (v) => v.includes('Chekhov'),
    );
    await shots(app, 'arcs-overlay');
    await (await app.find(`${OVERLAY} button[aria-label="Close"]`)).click();
    expect(await untilGone(app, OVERLAY)).toBe(0);

    // The plant's panel from the toolbar: "Remove" asks nothing, and the undo key brings the plant back.
    await (await app.find('button[aria-label="Plant & Payoff: Open Plant & Payoff"]')).click();
    await app.find('[data-testid="plant-payoff-panel"]');
    expect(await text(app, '[data-testid="plant-payoff-panel"] .arc-badge')).toBe('1');
    await clickButton(app, 'The gun on the wall');
    await app.find('[data-testid="plant-payoff-panel"] input[aria-label="Plant name"]');
    await shots(app, 'plant-panel');
    await clickButton(app, 'Remove');
    await eventually(() => text(app, '[data-testid="plant-payoff-panel"] .arc-panel-list'), (t) => t.includes('No plants yet'));
    expect(await text(app, '#scene-card-0 .pp-card-button')).toBe('+ Plant');
    pressInMain('ctrl+z');
    expect(await eventually(() => text(app, '#scene-card-0 .pp-card-button'), (t) => t === '1 Plant')).toBe('1 Plant');
    await (await app.find('button[aria-label="Plant & Payoff: Close Plant & Payoff"]')).click();
    expect(await untilGone(app, '[data-testid="plant-payoff-panel"]')).toBe(0);

    // "View all Arcs" of the Story Questions panel opens the overlay; "Edit arc details" opens the plant in its panel.
    await (await app.find('button[aria-label="Story Questions: Open Story Questions"]')).click();
    await clickButton(app, 'View all Arcs');
    await app.find(OVERLAY);
    await (await app.find(`${OVERLAY} .av-row[data-kind=plantPayoffs] .av-row-head .arc-link-button`)).click();
    expect(await untilGone(app, OVERLAY)).toBe(0);
    const input = await app.find('[data-testid="plant-payoff-panel"] input[aria-label="Plant name"]');
    expect(await input.getAttribute('value')).toBe('The gun on the wall');

    // "Open beat writer" of a cell: the overlay gives way to the scene editor.
    await (await app.find('button[aria-label^="Arcs:"]')).click();
    await (await app.find(`${OVERLAY} .av-row[data-kind=plantPayoffs] button[aria-label="Open beat writer"]`)).click();
    expect(await untilGone(app, OVERLAY)).toBe(0);
    await app.find('.ed-text');
  });
});
