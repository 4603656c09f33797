import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { By, Key } from 'selenium-webdriver';
import { pressInMain } from '../support/fileDialogs';
import { appWithProjectForSuite } from '../support/suite';
import { clickButton, eventually, type RunningApp } from '../support/vorlith';

const board = {
  id: 'sp-main',
  name: 'The Salt Road',
  slotIds: [-1, -1, -1, null],
  titles: ['Harbour', 'Letter', 'Storm', null],
  notes: ['<p>Rain fell.</p>', '<p>The letter came.</p>', null, null],
  slotDates: ['zone-1', null, null, null],
  slotDateValues: ['1921-03-05', null, null, null],
};
const project = { version: 1, activeId: 'sp-main', planners: [board], storyDateZones: [{ id: 'zone-1', name: 'The Trial', color: '#ef4444', sortKey: 10 }] };

/** The sprint clock's test seam: moves the page's monotonic clock on (read only under WebDriver). */
const CLOCK_OFFSET_KEY = 'vl-test-sprint-clock-offset-ms';
const text = (app: RunningApp, css: string) => app.driver.executeScript<string>('return document.querySelector(arguments[0])?.textContent ?? ""', css);
const hostEvent = (app: RunningApp, name: string) => app.driver.executeScript(`window.dispatchEvent(new CustomEvent(arguments[0]))`, name);
const SHOTS = process.env.VORLITH_SHOTS;
async function shot(app: RunningApp, name: string): Promise<void> {
  if (SHOTS) writeFileSync(join(SHOTS, `${name}.png`), await app.driver.takeScreenshot(), 'base64');
}

async function openCard(app: RunningApp, slot: number): Promise<void> {
  await app.driver.executeScript(`document.getElementById("scene-card-${slot}").dispatchEvent(new MouseEvent("dblclick", { bubbles: true }))`);
  await eventually(() => app.driver.executeScript<boolean>('return document.activeElement?.classList.contains("ed-text") ?? false'), (focused) => focused);
  // The modal rises in from transparent: its buttons take clicks once it has.
  await eventually(() => app.driver.executeScript<number>('return document.getAnimations().filter((a) => a.playState === "running" && a.effect?.getComputedTiming().endTime !== Infinity).length'), (n) => n === 0);
}
/** Clicks a button of the editor's header once it takes clicks: the modal rises in, and its header settles a moment later. */
async function clickInEditor(app: RunningApp, label: string): Promise<void> {
  const clicked = await eventually(
    () => clickButton(app, label).then(() => true, () => false),
    (done) => done,
  );
  expect(clicked).toBe(true);
}

async function closeEditor(app: RunningApp): Promise<void> {
  await app.driver.executeScript('document.querySelector(".ed-close").click()');
  await eventually(() => app.driver.executeScript<boolean>('return !!document.querySelector(".ed-layer.is-open")'), (open) => !open);
}

describe('the timeline and writing sprints in the real window', () => {
  const app = appWithProjectForSuite(project);

  it('the toolbar opens the timeline: a dated scene in its zone; a slot assigned from its row moves there', async () => {
    await (await app.find('button[aria-label="Story Timeline: Open Story Timeline"]')).click();
    const panel = '[data-testid="timeline-panel"]';
    await app.waitForText(panel, 'The Trial');
    const zone = `${panel} [data-zone="The Trial"]`;
    expect(await text(app, zone)).toContain('#01Harbour');
    expect(await text(app, zone)).toContain('Saturday 5 March 1921');

    await clickButton(app, 'Unassigned 2 ▼');
    await (await app.find(`${panel} .tl-zone--unassigned .tl-row`)).click();
    await (await app.find(`${panel} .tl-menu`)).findElement(By.xpath('.//button[normalize-space(.)="The Trial"]')).then((b) => b.click());
    await app.waitForText(zone, '#02Letter');
    await shot(app, 'timeline-panel');
    await hostEvent(app, 'host-view-timeline');
    await eventually(() => app.driver.executeScript<number>('return document.querySelectorAll(arguments[0]).length', panel), (n) => n === 0);
  });

  it('the editor’s date picker writes the scene’s story date', async () => {
    await openCard(app, 2);
    await shot(app, 'editor-date-before');
    await clickInEditor(app, 'Add date…');
    await clickInEditor(app, '100 years earlier');
    const now = new Date();
    const month = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'][now.getMonth()];
    const expected = `${now.getDate()} ${month} ${now.getFullYear() - 100}`;
    await app.waitForText('.ed-meta-date', expected);
    await closeEditor(app);
  });

  it('a one-minute sprint against the test clock: start, type, the words counted, check in, the break', async () => {
    await app.driver.executeScript('localStorage.removeItem(arguments[0])', CLOCK_OFFSET_KEY);
    await hostEvent(app, 'host-view-pomodoro');
    const bar = '[data-testid="sprint-bar"]';
    await app.find(bar);
    await shot(app, 'sprint-bar');
    await clickButton(app, 'Custom');
    const work = await app.find(`${bar} input[aria-label="Work minutes"]`);
    await work.click();
    pressInMain('ctrl+a', '1', 'Return');
    await app.find('[role="timer"][aria-label="01:00"]');
    const goal = await app.find(`${bar} input[aria-label="Goal words"]`);
    await goal.sendKeys('3', Key.ENTER);
    await clickButton(app, 'START');
    await app.find('[data-testid="sprint-clock-small"], [data-testid="sprint-clock-large"]');

    await openCard(app, 0);
    await app.waitForText('[data-testid="sprint-footer"]', 'Sprint');
    await (await app.find('.ed-text')).sendKeys(Key.chord(Key.CONTROL, Key.END));
    await (await app.find('.ed-text')).sendKeys(' Boats rocked at anchor.');
    await app.waitForText('[data-testid="sprint-words"]', 'Sprint words: 4 / 3');
    await shot(app, 'sprint-editor');
    // Lock mode: the editor no longer offers to stop the running sprint.
    await closeEditor(app);
    await clickButton(app, 'Lock');
    await openCard(app, 0);
    expect(await app.driver.executeScript<boolean>('return [...document.querySelectorAll("[data-testid=sprint-footer] button")].some((b) => b.textContent === "Stop sprint")')).toBe(false);
    await closeEditor(app);

    await app.driver.executeScript('localStorage.setItem(arguments[0], "61000")', CLOCK_OFFSET_KEY);
    await app.waitForText(bar, 'Sprint complete — log your words ↓');
    const field = await app.find(`${bar} input[placeholder="e.g. 312"]`);
    await field.sendKeys('4', Key.ENTER);
    const stats = '[data-testid="sprint-stats"]';
    await app.waitForText(stats, '4 words today');
    expect(await text(app, stats)).toContain('avg 4 wpm');
    expect(await text(app, stats)).toContain('1 sprint this session');
    expect(await text(app, stats)).toContain('1 streak');
    await app.waitForText(bar, 'End');
    await shot(app, 'sprint-break');
    if (SHOTS) {
      // The same screen in the dark theme, the timeline beside it.
      await hostEvent(app, 'host-view-timeline');
      await app.find('[data-testid="timeline-panel"]');
      await app.driver.executeScript('document.documentElement.classList.add("theme-obsidian")');
      await shot(app, 'sprint-break-dark');
      await app.driver.executeScript('document.documentElement.classList.remove("theme-obsidian")');
      await hostEvent(app, 'host-view-timeline');
    }
    await clickButton(app, 'End');
    await app.waitForText(bar, 'START');
  });
});
