import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { By, Key } from 'selenium-webdriver';
import { describe, expect, it } from 'vitest';
import { chooseInFileDialog, pressInMain } from '../support/fileDialogs';
import { appForSuite } from '../support/suite';
import { clickButton, eventually, pageTitle, TempHome, untilGone, type RunningApp } from '../support/vorlith';

const PANEL = '[data-testid="story-questions-panel"]';
const text = (app: RunningApp, css: string) => app.driver.executeScript<string>('return document.querySelector(arguments[0])?.textContent ?? ""', css);

/** Opens the question picker of a scene card and returns once it is shown. */
async function openPicker(app: RunningApp, slot: number): Promise<void> {
  await (await app.find(`#scene-card-${slot} .sq-card-button`)).click();
  await app.find('.sq-picker');
}

async function toggleInPicker(app: RunningApp, label: 'raised' | 'stage' | 'answered'): Promise<void> {
  const row = await app.find('.sq-picker-row');
  await (await row.findElement(By.xpath(`.//button[normalize-space(.)="${label}"]`))).click();
  await eventually(
    () => app.driver.executeScript<boolean>('return [...document.querySelectorAll(".sq-picker-row .sq-toggle.is-on")].some((b) => b.textContent === arguments[0])', label),
    (on) => on,
  );
  await (await app.find('.sq-picker-head button')).click();
  expect(await untilGone(app, '.sq-picker')).toBe(0);
}

describe('story questions in the real window', () => {
  const home = new TempHome();
  const file = join(home.path, 'Heist.vlpf');
  const app = appForSuite(home);

  it('raised on one card, staged on another, answered on a third: saved, reopened, the panel shows the chain', async () => {
    await app.find('[data-testid="no-project"]');
    await clickButton(app, 'New Project');
    await (await app.find('[data-starter="novel-save-the-cat"]')).click();
    await clickButton(app, 'Create Project');
    await app.find('[data-testid="project"]');
    await app.find('#scene-card-2 .sq-card-button');

    await openPicker(app, 0);
    const field = await app.find('.sq-picker input[aria-label="Raise a new question"]');
    await field.sendKeys('Will the heist succeed?', Key.ENTER);
    expect(await untilGone(app, '.sq-picker')).toBe(0);
    expect(await text(app, '#scene-card-0 .sq-card-button')).toBe('1 Question');
    expect(await text(app, '#scene-card-0 .sq-chip')).toContain('Will the heist succeed?');

    await openPicker(app, 1);
    await toggleInPicker(app, 'stage');
    await openPicker(app, 2);
    await toggleInPicker(app, 'answered');
    expect(await text(app, '#scene-card-2 .sq-card-button')).toBe('1 Question');

    pressInMain('ctrl+s');
    chooseInFileDialog('Save Project', file, false);
    expect(await eventually(() => pageTitle(app), (t) => t === 'Heist.vlpf — Vorlith', 15_000)).toBe('Heist.vlpf — Vorlith');
    expect(existsSync(file)).toBe(true);
    const saved = JSON.parse(readFileSync(file, 'utf8'));
    expect(saved.storyQuestions).toHaveLength(1);
    expect(saved.storyQuestions[0]).toMatchObject({ text: 'Will the heist succeed?', type: 'central', status: 'open', raisedAt: 0, stages: [1], answeredAt: 2 });

    await clickButton(app, 'File');
    await clickButton(app, 'Close Project');
    await app.find('[data-testid="no-project"]');
    pressInMain('ctrl+o');
    chooseInFileDialog('Open Project', file, true);
    expect(await eventually(() => pageTitle(app), (t) => t === 'Heist.vlpf — Vorlith', 15_000)).toBe('Heist.vlpf — Vorlith');

    // The toolbar button opens the panel; the question row expands to its arc.
    await (await app.find('button[aria-label="Story Questions: Open Story Questions"]')).click();
    await app.find(PANEL);
    expect(await text(app, `${PANEL} .arc-badge`)).toBe('1');
    await clickButton(app, 'Will the heist succeed?');
    const chosen = (label: string) =>
      app.driver.executeScript<string>('const s = document.querySelector(`[data-testid="story-questions-panel"] select[aria-label="${arguments[0]}"]`); return s ? s.selectedOptions[0].textContent : ""', label);
    expect(await eventually(() => chosen('Raised in'), (v) => v !== '')).toBe('Opening Image');
    expect(await chosen('Answered in')).toBe(await app.driver.executeScript<string>('return document.querySelector(\'#scene-card-2 input[aria-label="Title"]\')?.value ?? ""'));
    expect(await text(app, `${PANEL} .arc-slot-row .arc-chip`)).toBe('Theme Stated');
    expect(await app.driver.executeScript('return document.querySelector("button[aria-pressed=true][title=\\"Close Story Questions\\"]") !== null')).toBe(true);
  });

  it('the menu\u2019s Add Story Question opens the quick-add dialog; the new question shows in the panel and is kept in the working copy', async () => {
    pressInMain('ctrl+alt+q');
    await app.find('[data-testid="quick-add"]');
    expect(await text(app, '[data-testid="quick-add"] h2')).toBe('New Story Question');
    await (await app.find('[data-testid="quick-add"] input')).sendKeys('Who betrays the crew?', Key.ENTER);
    expect(await untilGone(app, '[data-testid="quick-add"]')).toBe(0);
    await eventually(() => text(app, `${PANEL} .arc-badge`), (t) => t === '2');
    expect(await text(app, `${PANEL} .arc-panel-list`)).toContain('Who betrays the crew?');
    const stored = () =>
      app.driver.executeScript<string>('return Object.keys(localStorage).filter((k) => k.startsWith("fw-story-questions-v1-")).map((k) => localStorage.getItem(k)).join("")');
    expect(await eventually(stored, (v) => v.includes('Who betrays the crew?'))).toContain('Who betrays the crew?');
  });
});
