import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { By, Key } from 'selenium-webdriver';
import { chooseInFileDialog, pressInMain } from '../support/fileDialogs';
import { appForSuite } from '../support/suite';
import { eventually, pageTitle, shownText, TempHome, type RunningApp } from '../support/vorlith';

const words = (n: number) => Array.from({ length: n }, () => 'plain').join(' ');
// Three scenes of 40, 40 and 30 words; each speaks to sight, the second also to sound.
const board = {
  id: 'an-main',
  name: 'The Lamp Room',
  slotIds: [-1, -1, -1],
  titles: ['Harbour', 'Letter', 'Storm'],
  notes: [`<p>${words(37)} red light glow</p>`, `<p>${words(36)} bright rain thunder see</p>`, `${words(28)} the dark`],
  slotSwt: [{ s: 'Acceleration', w: 'High', t: 5 }, { s: 'Static', w: 'Medium', t: 3 }, { s: 'Deceleration', w: 'Low', t: 1 }],
  actMarkers: [1, 2],
};
const project = { version: 1, activeId: 'an-main', planners: [board] };

const text = (app: RunningApp, css: string) =>
  app.driver.executeScript<string>('const e = document.querySelector(arguments[0]); return e ? e.textContent : "";', css);
const count = (app: RunningApp, css: string) => app.driver.executeScript<number>('return document.querySelectorAll(arguments[0]).length', css);
const click = async (app: RunningApp, css: string) => (await app.find(css)).click();
const buttonByText = (app: RunningApp, scope: string, label: string) =>
  app.driver.findElement(By.xpath(`//*[@data-testid="${scope}"]//button[normalize-space(.)="${label}"]`));
const shoot = async (app: RunningApp, name: string) => {
  const dir = process.env.VORLITH_SHOTS;
  if (dir) writeFileSync(join(dir, `${name}.png`), await app.driver.takeScreenshot(), 'base64');
};

describe('text analysis in the real window', () => {
  const home = new TempHome();
  const app = appForSuite(home);
  const file = join(home.path, 'Lamp Room.vlpf');

  it('counts the words of the open project in the Word Count panel and draws them on the waveform; deleting a card and typing in a scene reach both; ticks and act markers follow the writer’s moves', async () => {
    writeFileSync(file, JSON.stringify(project));
    await app.find('[data-testid="no-project"]');
    expect(await eventually(() => count(app, '[aria-label^="Word Count:"]'), (n) => n === 1, 30_000)).toBe(1);
    pressInMain('ctrl+o');
    chooseInFileDialog('Open Project', file, true);
    // The machine may be busy: the open is given time, and must happen.
    expect(await eventually(() => pageTitle(app), (t) => t === 'Lamp Room.vlpf — Vorlith', 45_000)).toBe('Lamp Room.vlpf — Vorlith');
    expect(await eventually(() => shownText(app.driver, '[data-testid="board"]'), (t) => t.includes('Storm'), 30_000)).toContain('Storm');
    // The panel opens from its toolbar button.
    await click(app, '[aria-label^="Word Count:"]');
    await app.waitForText('[data-testid="wc-total"]', '110');
    expect(await text(app, '.an-figure-row')).toContain('3 scenes');

    // A preset sets the target; a scene's own target is typed into its field.
    // Numbers are grouped as the page's locale groups them.
    const grouped = (n: number) => app.driver.executeScript<string>('return arguments[0].toLocaleString()', n);
    await (await buttonByText(app, 'word-count', `Short ${await grouped(7500)}`)).click();
    await app.waitForText('[data-testid="wc-progress"]', `1% · 110 / ${await grouped(7500)} written · ${await grouped(7390)} to go`);
    const target = await app.find('input[aria-label="Target word count of scene 1"]');
    await target.sendKeys('800', Key.ENTER);
    await app.waitForText('.an-figure', '/ 800');

    // The waveform under the board, from the toolbar's toggle; the sight chip draws a line through all three scenes.
    await click(app, 'button[aria-label="Expand waveform"]');
    await app.find('[data-testid="waveform"]');
    expect(await count(app, '.an-line-speed')).toBe(1);
    await (await buttonByText(app, 'waveform', 'Sight')).click();
    expect(await eventually(() => count(app, '.an-dot-sight'), (n) => n === 3)).toBe(3);
    // Only the second scene speaks to sound: the others sit at the bottom of the sound line.
    await (await buttonByText(app, 'waveform', 'Sound')).click();
    expect(await eventually(() => count(app, '.an-dot-sound'), (n) => n === 3)).toBe(3);
    await shoot(app, 'analysis-light');

    // The second act-marker handle, taken by the keyboard: the right arrow moves act 3's start one slot on; Ctrl+Z takes it back.
    const actStart = () => app.driver.executeScript<string | null>('return document.querySelectorAll(".an-act-handle")[1]?.getAttribute("aria-valuenow") ?? null');
    expect(await actStart()).toBe('3');
    await app.driver.executeScript('document.querySelectorAll(".an-act-handle")[1].focus()');
    await app.driver.actions().sendKeys(Key.ARROW_RIGHT).perform();
    expect(await eventually(actStart, (v) => v === '4')).toBe('4');
    await app.driver.executeScript('document.activeElement?.blur()');
    pressInMain('ctrl+z');
    expect(await eventually(actStart, (v) => v === '3')).toBe('3');

    // Removing the second scene's card takes its text with it: the total and the sound line follow.
    await app.driver.executeScript('document.querySelector("#scene-card-1 [aria-label=\\"Delete from track\\"]").click()');
    await app.waitForText('[data-testid="wc-total"]', '70');
    // No scene speaks to sound any more: no sound line at all.
    expect(await eventually(() => count(app, '.an-dot-sound'), (n) => n === 0)).toBe(0);
    expect(await eventually(() => count(app, '.an-dot-sight'), (n) => n === 2)).toBe(2);
    // Undo brings the text back, and the figures with it.
    await app.driver.executeScript('document.activeElement?.blur()');
    pressInMain('ctrl+z');
    await app.waitForText('[data-testid="wc-total"]', '110');
    expect(await eventually(() => count(app, '.an-dot-sound'), (n) => n === 3)).toBe(3);

    // The writer types into the third scene through the manuscript editor: the
    // total grows by the words typed, and the sound line rises where it sat at the bottom.
    const soundDots = () =>
      app.driver.executeScript<string>('return [...document.querySelectorAll("circle.an-dot-sound")].map((c) => c.getAttribute("cy")).join("|")');
    const soundBefore = await soundDots();
    await app.driver.executeScript('document.getElementById("scene-card-2").dispatchEvent(new MouseEvent("dblclick", { bubbles: true }))');
    expect(await eventually(() => app.driver.executeScript<boolean>('return document.activeElement?.classList.contains("ed-text") ?? false'), (f) => f)).toBe(true);
    const prose = await app.find('.ed-text');
    await prose.sendKeys(Key.chord(Key.CONTROL, Key.END));
    await prose.sendKeys(' Thunder rolled and the bells rang.');
    await app.waitForText('[data-testid="wc-total"]', '116');
    const soundAfter = await eventually(soundDots, (now) => now !== soundBefore);
    expect(soundAfter).not.toBe(soundBefore);
    expect(await count(app, '.an-dot-sound')).toBe(3);
    await app.driver.executeScript('document.querySelector(".ed-close").click()');
    expect(await eventually(() => app.driver.executeScript<boolean>('return !!document.querySelector(".ed-layer.is-open .ed-text")'), (open) => !open)).toBe(false);
    await app.waitForText('[data-testid="wc-total"]', '116');

    // The heat-map takes the waves' place; the menu's command closes the panel.
    await (await buttonByText(app, 'waveform', 'H · Heatmap')).click();
    await app.find('[data-testid="heatmap"]');
    await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-toggle-dark-mode"))');
    await shoot(app, 'analysis-dark-heatmap');
    await (await buttonByText(app, 'waveform', 'H · Heatmap')).click();
    await shoot(app, 'analysis-dark');
    // A ticked scene of the custom selection stays ticked when a beat is inserted before it from the menu.
    const tickedTitles = () =>
      app.driver.executeScript<string>('return [...document.querySelectorAll(".an-scene-block")].filter((b) => b.querySelector(".an-scene-name input")?.checked).map((b) => b.dataset.slot + ":" + b.querySelector(".an-title").textContent).join(",")');
    await app.driver.executeScript('[...document.querySelectorAll(".an-scene-block")].find((b) => b.dataset.slot === "2").querySelector(".an-scene-name input").click()');
    expect(await eventually(tickedTitles, (t) => t === '2:Storm')).toBe('2:Storm');
    await app.driver.executeScript('document.getElementById("scene-card-1").dispatchEvent(new MouseEvent("mouseover", { bubbles: true }))');
    await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-add-beat-before"))');
    expect(await eventually(tickedTitles, (t) => t === '3:Storm', 15_000)).toBe('3:Storm');

    await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-view-wc"))');
    expect(await eventually(() => count(app, '[data-testid="word-count"]'), (n) => n === 0)).toBe(0);
  });
});
