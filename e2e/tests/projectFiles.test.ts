import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { chooseInFileDialog, pressInMain } from '../support/fileDialogs';
import { clickButton, eventually, launchVorlith, pageTitle, TempHome, type RunningApp } from '../support/vorlith';

const title = pageTitle;
const boardId = (app: RunningApp) =>
  app.driver.executeScript<string | null>('const e = document.querySelector(\'[data-testid="project"]\'); return e ? e.dataset.boardId : null;');

describe('project files in the real window', () => {
  const home = new TempHome();
  const file = join(home.path, 'Salt Road.vlpf');
  let app: RunningApp;

  beforeAll(async () => {
    app = await launchVorlith(home);
  });
  afterAll(async () => {
    await app?.stop().catch(() => undefined);
    home.dispose();
  });

  it('New Project → Save through the save dialog → Close → Open the same file gives the same project', async () => {
    await app.find('[data-testid="no-project"]');
    await clickButton(app, 'New Project');
    await app.find('[data-testid="starter-dialog"]');
    await app.waitForText('[data-testid="starter-footer"]', 'Select a template to continue');
    await (await app.find('[data-starter="novel-save-the-cat"]')).click();
    await app.waitForText('[data-testid="starter-footer"]', 'Starts with 15 scenes · 4 acts · 80k–110k words is typical for this format');
    await clickButton(app, 'Create Project');
    await app.find('[data-testid="project"]');
    const created = await boardId(app);
    expect(created).toBeTruthy();
    expect(await title(app)).toBe('Vorlith');

    pressInMain('ctrl+s');
    chooseInFileDialog('Save Project', file, false);
    expect(await eventually(() => title(app), (t) => t === 'Salt Road.vlpf — Vorlith', 15_000)).toBe('Salt Road.vlpf — Vorlith');
    expect(existsSync(file)).toBe(true);
    const saved = JSON.parse(readFileSync(file, 'utf8'));
    expect(saved.version).toBe(1);
    expect(saved.planners).toHaveLength(1);
    expect(saved.planners[0].id).toBe(created);
    expect(saved.planners[0].titles.slice(0, 2)).toEqual(['Opening Image', 'Theme Stated']);
    // The starter's 16 slots, plus the empty cells the board keeps in each group.
    expect(saved.planners[0].slotIds.length).toBeGreaterThanOrEqual(16);
    expect(saved.planners[0].titles).toHaveLength(saved.planners[0].slotIds.length);

    // Close Project from the planner's own File menu.
    await clickButton(app, 'File');
    await clickButton(app, 'Close Project');
    await app.find('[data-testid="no-project"]');
    expect(await eventually(() => title(app), (t) => t === 'Vorlith')).toBe('Vorlith');
    expect(await app.driver.executeScript('return localStorage.getItem("fw-project-closed")')).toBe('1');

    pressInMain('ctrl+o');
    chooseInFileDialog('Open Project', file, true);
    expect(await eventually(() => title(app), (t) => t === 'Salt Road.vlpf — Vorlith', 15_000)).toBe('Salt Road.vlpf — Vorlith');
    expect(await boardId(app)).toBe(created);
    const stored = await eventually(
      () => app.driver.executeScript<string | null>('return localStorage.getItem("fw-planners-v1")'),
      (v) => v !== null,
    );
    const board = JSON.parse(stored ?? '{}').planners[0];
    expect(board.id).toBe(created);
    expect(board.titles.slice(0, 2)).toEqual(['Opening Image', 'Theme Stated']);
    expect(board.chapterTitles).toContain('Orphan Scenes');

    // Saving again writes to the remembered path without asking.
    const before = readFileSync(file, 'utf8');
    await new Promise((r) => setTimeout(r, 20));
    pressInMain('ctrl+s');
    const after = await eventually(
      async () => readFileSync(file, 'utf8'),
      (text) => text !== before,
    );
    expect(JSON.parse(after).planners[0].id).toBe(created);
  });

  it('closing the window with unsaved changes asks first', async () => {
    // The project left unsaved, then the planner entered again: it comes back unsaved.
    await app.driver.executeScript('localStorage.setItem("vl-planner-unsaved", "1"); location.href = "/elsewhere";');
    await app.waitForText('main.unavailable', 'Not available yet');
    await clickButton(app, 'Back to the planner');
    await app.find('[data-testid="project"]');
    await new Promise((r) => setTimeout(r, 900));

    pressInMain('ctrl+q');
    await app.waitForText('[data-testid="unsaved-dialog"]', 'Your project has unsaved changes. Save to a .vlpf file before closing?');
    const labels = await app.driver.executeScript<string[]>(
      'return [...document.querySelectorAll(\'[data-testid="unsaved-dialog"] button\')].map((b) => b.textContent)',
    );
    expect(labels).toEqual(['Close without Saving', 'Cancel', 'Save & Close']);
    await clickButton(app, 'Cancel');
    await new Promise((r) => setTimeout(r, 500));
    expect(await title(app)).toBe('Salt Road.vlpf — Vorlith');

    pressInMain('ctrl+q');
    await app.find('[data-testid="unsaved-dialog"]');
    // The window goes away under the click, so WebDriver may report the command as failed.
    await clickButton(app, 'Close without Saving').catch(() => undefined);
    const gone = await eventually(
      async () => spawnSync('xdotool', ['search', '--onlyvisible', '--name', 'Vorlith$']).status !== 0,
      (v) => v,
    );
    expect(gone).toBe(true);
  });
});
