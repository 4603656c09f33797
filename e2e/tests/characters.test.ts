// The Character and Location Engines in the real window: the menu's keys open
// them, a fact linked to a scene follows an inserted slot and dates the right
// scene, and everything survives Save and reopening.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { By, Key } from 'selenium-webdriver';
import { describe, expect, it } from 'vitest';
import { chooseInFileDialog, pressInMain } from '../support/fileDialogs';
import { appForSuite } from '../support/suite';
import { clickButton, eventually, pageTitle, TempHome, untilGone, type RunningApp } from '../support/vorlith';

const ENGINE = '[data-testid="character-engine"]';
const LOCATIONS = '[data-testid="location-engine"]';
const text = (app: RunningApp, css: string) => app.driver.executeScript<string>('return document.querySelector(arguments[0])?.textContent ?? ""', css);
const titleOf = (app: RunningApp, slot: number) => app.driver.executeScript<string>(`return document.querySelector('#scene-card-${slot} input[aria-label="Title"]')?.value ?? ""`);

describe('the character and location engines', () => {
  const home = new TempHome();
  const file = join(home.path, 'Cast.vlpf');
  const app = appForSuite(home);

  it('a fact linked to a scene keeps its scene through an insert and dates it; saved and reopened', async () => {
    await app.find('[data-testid="no-project"]');
    await clickButton(app, 'New Project');
    await (await app.find('[data-starter="novel-save-the-cat"]')).click();
    await clickButton(app, 'Create Project');
    await app.find('#scene-card-3');
    const linkedTitle = await titleOf(app, 2);
    expect(linkedTitle).not.toBe('');

    // Characters ▸ Add ▸ Character (its accelerator): the quick-add dialog, then the engine narrow.
    pressInMain('ctrl+alt+c');
    await app.find('[data-testid="quick-add"]');
    expect(await text(app, '[data-testid="quick-add"] h2')).toBe('New Character');
    await (await app.find('[data-testid="quick-add"] input')).sendKeys('Zoë Hart', Key.ENTER);
    expect(await untilGone(app, '[data-testid="quick-add"]')).toBe(0);
    await app.find(`${ENGINE}[data-state="partial"]`);
    await clickButton(app, 'Zoë Hart');
    await app.find(`${ENGINE}[data-state="full"]`);

    await (await app.find(`${ENGINE} [aria-label="Character sections"] [role="tab"]:nth-child(2)`)).click();
    const field = await app.find(`${ENGINE} textarea[aria-label="Add a fact…"]`);
    await field.sendKeys('Broke her arm');
    await clickButton(app, '+ Add Fact Entry');
    await app.find(`${ENGINE} .ce-entry`);
    await (await app.find(`${ENGINE} .ce-entry .ce-links button:first-child`)).click();
    const picker = await app.find(`${ENGINE} .ce-entry select[aria-label="+ Link scene"]`);
    await (await picker.findElement(By.xpath(`.//option[normalize-space(.)="${linkedTitle}"]`))).click();
    await eventually(() => text(app, `${ENGINE} .ce-entry .ce-links`), (t) => t.includes(`${linkedTitle} ↗`));

    // A slot inserted before the linked scene moves the link with it.
    const card = await app.find('#scene-card-1');
    await app.driver.executeScript('arguments[0].focus(); arguments[0].click()', card);
    await app.driver.executeScript('document.querySelector("[data-testid=board]").dispatchEvent(new MouseEvent("mouseleave"))');
    await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-add-beat-before"))');
    await eventually(() => titleOf(app, 3), (t) => t === linkedTitle);
    expect(await text(app, `${ENGINE} .ce-entry .ce-links`)).toContain(`${linkedTitle} ↗`);

    // Dating the fact dates the linked scene, now slot 3.
    await (await app.find(`${ENGINE} .ce-date-chip`)).click();
    await clickButton(app, '1 year ago');
    await eventually(() => text(app, `${ENGINE} .ce-date-chip`), (t) => t === '1yr ago');

    pressInMain('ctrl+s');
    chooseInFileDialog('Save Project', file, false);
    expect(await eventually(() => pageTitle(app), (t) => t === 'Cast.vlpf — Vorlith', 15_000)).toBe('Cast.vlpf — Vorlith');
    expect(existsSync(file)).toBe(true);
    const saved = JSON.parse(readFileSync(file, 'utf8'));
    const fact = saved.charFacts['Zoë Hart'][0];
    expect(fact).toMatchObject({ category: 'personality', text: 'Broke her arm', sceneRefs: [3] });
    const board = saved.planners[0];
    expect(board.slotDateValues[3]).toBe(fact.date);
    expect(board.slotDateValues[2] ?? null).toBeNull();

    await clickButton(app, 'File');
    await clickButton(app, 'Close Project');
    await app.find('[data-testid="no-project"]');
    pressInMain('ctrl+o');
    chooseInFileDialog('Open Project', file, true);
    expect(await eventually(() => pageTitle(app), (t) => t === 'Cast.vlpf — Vorlith', 15_000)).toBe('Cast.vlpf — Vorlith');

    // Characters ▸ Profiles: the engine narrow; the character and its linked fact are back.
    pressInMain('ctrl+alt+shift+c');
    await app.find(`${ENGINE}[data-state="partial"]`);
    await clickButton(app, 'Zoë Hart');
    await (await app.find(`${ENGINE} [aria-label="Character sections"] [role="tab"]:nth-child(2)`)).click();
    expect(await eventually(() => text(app, `${ENGINE} .ce-entry`), (t) => t.includes('Broke her arm'))).toContain(`${linkedTitle} ↗`);
  });

  it('View ▸ Locations opens the Location Engine; a new location takes an entry', async () => {
    pressInMain('ctrl+shift+l');
    await app.find(LOCATIONS);
    await clickButton(app, '+ Add Location');
    await (await app.find(`${LOCATIONS} input[aria-label="Location name…"]`)).sendKeys('Lighthouse', Key.ENTER);
    await clickButton(app, 'Lighthouse');
    await app.find(`${LOCATIONS}[data-state="full"]`);
    const entry = await app.find(`${LOCATIONS} textarea[aria-label="Why does this place exist in the story?…"]`);
    await entry.sendKeys('Where the storm strands them', Key.ENTER);
    expect(await eventually(() => text(app, `${LOCATIONS} .ce-entry`), (t) => t.includes('Where the storm strands them'))).toContain('Where the storm strands them');
    expect(await text(app, `${LOCATIONS} .ce-group-title`)).toBe('Purpose — Why does this place exist in the story?');
  });
});
