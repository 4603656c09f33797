import { By, Key } from 'selenium-webdriver';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { eventually, clickButton, launchVorlith, TempHome, untilGone, type RunningApp } from '../support/vorlith';

const PICKER = '.sq-picker[aria-label="Plants & Payoffs"]';
const OVERLAY = '[data-testid="arcs-overlay"]';
const text = (app: RunningApp, css: string) => app.driver.executeScript<string>('return document.querySelector(arguments[0])?.textContent ?? ""', css);

async function openPicker(app: RunningApp, slot: number): Promise<void> {
  await (await app.find(`#scene-card-${slot} .pp-card-button`)).click();
  await app.find(PICKER);
}

describe('plants and the Arcs overlay in the real window', () => {
  const home = new TempHome();
  let app: RunningApp;

  beforeAll(async () => {
    app = await launchVorlith(home);
  });
  afterAll(async () => {
    await app?.stop().catch(() => undefined);
    home.dispose();
  });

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
    await (await app.find(`${PICKER} .sq-picker-head button`)).click();
    expect(await untilGone(app, PICKER)).toBe(0);
    expect(await text(app, '#scene-card-2 .pp-chip')).toContain('Paid Off');

    // The chip opens the plant's arc view: two scenes in its chain.
    await (await app.find('#scene-card-2 .pp-chip')).click();
    await app.find('[data-testid="arc-view"]');
    expect(await text(app, '[data-testid="arc-view"] .av-head')).toContain('2 scenes in chain');
    const words = await app.driver.executeScript<string[]>('return [...document.querySelectorAll("[data-testid=arc-view] .av-card-bar")].map((b) => b.textContent)');
    expect(words).toEqual(['PLANTED', 'PAID OFF ✓']);
    await (await app.find('[data-testid="arc-view"] .av-head button[aria-label="Close"]')).click();
    expect(await untilGone(app, '[data-testid="arc-view"]')).toBe(0);

    // The toolbar's Arcs button opens the overlay with the plant's row.
    await (await app.find('button[aria-label^="Arcs:"]')).click();
    await app.find(OVERLAY);
    const cells = () =>
      app.driver.executeScript<string[]>(
        'return [...document.querySelectorAll(`[data-testid=arcs-overlay] .av-row[data-kind=plantPayoffs] .av-cell`)].map((c) => c.querySelector(".av-cell-top").textContent)',
      );
    expect(await eventually(cells, (c) => c.length === 3)).toEqual(['#01Planted', '#03Paid Off', 'Build a step+ Arc Step']);
    expect(await text(app, `${OVERLAY} .av-row[data-kind=plantPayoffs] .av-row-name`)).toBe('The gun on the wall');

    // An arc note typed in the overlay is kept on the plant.
    await (await app.find(`${OVERLAY} .av-row[data-kind=plantPayoffs] .av-cell textarea`)).sendKeys('Chekhov');
    await eventually(
      () => app.driver.executeScript<string>('return Object.keys(localStorage).filter((k) => k.startsWith("pp_v1_")).map((k) => localStorage.getItem(k)).join("")'),
      (v) => v.includes('Chekhov'),
    );
    await (await app.find(`${OVERLAY} button[aria-label="Close"]`)).click();
    expect(await untilGone(app, OVERLAY)).toBe(0);
  });
});
