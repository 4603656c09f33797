import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { spawnSync } from 'node:child_process';
import { chooseInFileDialog, pressInMain } from '../support/fileDialogs';
import { clickButton, eventually, launchVorlith, pageTitle, TempHome, untilGone, type RunningApp } from '../support/vorlith';

const board = {
  id: 'ds-main',
  name: 'The Salt Road',
  slotIds: [-1, -1, -1, null],
  titles: ['Harbour', 'Letter', 'Storm', null],
  notes: ['<p>text of Harbour</p>', '<p>text of Letter</p>', '<p>text of Storm</p>', null],
  chapterTitles: ['Arrival', null, null, null],
};
const project = { version: 1, activeId: 'ds-main', planners: [board] };

/**
 * Answers the system's message box titled `title` with a key once it is shown.
 * Its focus is not waited for: with no window manager the box may never report
 * it, yet it takes the key.
 */
async function answer(title: string, key: string): Promise<void> {
  const search = () => spawnSync('xdotool', ['search', '--onlyvisible', '--name', title], { encoding: 'utf8', timeout: 5_000 }).stdout.trim();
  const shown = await eventually(async () => search(), (ids) => ids !== '', 20_000);
  const id = shown.split('\n')[0] as string;
  // The key is sent again until the box has gone: one sent while it is still being built can be lost.
  await eventually(
    async () => {
      spawnSync('xdotool', ['windowfocus', id], { timeout: 5_000 });
      spawnSync('xdotool', ['key', key], { timeout: 5_000 });
      await new Promise((r) => setTimeout(r, 400));
      return search();
    },
    (ids) => ids === '',
    20_000,
  );
}

/** Waits, longer than a plain look, for the board to show `text` (the machine may be busy). */
const boardShows = (app: RunningApp, text: string) =>
  eventually(
    () => app.driver.executeScript<string>('return document.querySelector(\'[data-testid="project"]\')?.textContent ?? ""'),
    (t) => t.includes(text),
    30_000,
  );

const menu = (app: RunningApp, event: string) => app.driver.executeScript(`window.dispatchEvent(new CustomEvent("${event}"))`);
const titles = (app: RunningApp) =>
  app.driver.executeScript<string[]>(
    'const b = JSON.parse(localStorage.getItem("fw-planners-v1") || "{}").planners?.[0]; return b ? b.titles.filter((t) => t !== null) : [];',
  );

/** The features load after the first frame: their keys work once the File menu button is drawn. */
const featuresReady = (app: RunningApp) =>
  eventually(
    () => app.driver.executeScript<boolean>("return [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'File ▾')"),
    (ready) => ready,
    20_000,
  );

describe('paths that used to lose a writer\'s work', () => {
  const home = new TempHome();
  const file = join(home.path, 'Salt Road.vlpf');
  let app: RunningApp;
  let notesFile = '';

  const open = async (path: string, name: string) => {
    pressInMain('ctrl+o');
    chooseInFileDialog('Open Project', path, true);
    await eventually(() => pageTitle(app), (t) => t === `${name} — Vorlith`, 15_000);
  };
  const sceneTexts = async () => {
    const read = await app.invoke('fs_read_text', { path: notesFile });
    return read.ok ? (JSON.parse(String(read.value)) as (string | null)[]).filter((t) => t !== null) : [];
  };

  beforeAll(async () => {
    writeFileSync(file, JSON.stringify(project));
    app = await launchVorlith(home);
    const dirs = await app.invoke('fs_app_dirs');
    notesFile = `${(dirs as { value: { data: string } }).value.data}/fw-slotnotes-v1-ds-main.json`;
  });
  afterAll(async () => {
    await app?.stop().catch(() => undefined);
    home.dispose();
  });

  it('Clear Track with no track chosen asks first; a snapshot restore brings every scene back with its own text', async () => {
    await app.find('[data-testid="no-project"]');
    await featuresReady(app);
    await open(file, 'Salt Road.vlpf');
    await boardShows(app, 'Harbour');
    await menu(app, 'host-snapshots');
    const name = await app.find('#snapshot-name');
    await name.sendKeys('Three scenes');
    await (await app.find('#snapshots-panel button[type="submit"]')).click();
    await app.waitForText('[data-testid="snapshot-list"]', 'Three scenes');

    // The questions are the system's own message boxes, found by their titles.
    await menu(app, 'host-clear-track');
    await answer('^Clear the whole board\\?$', 'Escape');
    await new Promise((r) => setTimeout(r, 500));
    expect(await titles(app)).toEqual(['Harbour', 'Letter', 'Storm']);
    await menu(app, 'host-clear-track');
    await answer('^Clear the whole board\\?$', 'Return');
    await eventually(() => titles(app), (t) => t.length === 0);

    await clickButton(app, 'Restore');
    await answer('^Arc Snapshots$', 'Return');
    await app.waitForText('[data-testid="unsaved-dialog"]', 'Your project has unsaved changes.');
    await clickButton(app, 'Open without Saving');
    await eventually(() => titles(app), (t) => t.length === 3);
    expect(await titles(app)).toEqual(['Harbour', 'Letter', 'Storm']);
    expect(await eventually(sceneTexts, (t) => t.length === 3)).toEqual(['<p>text of Harbour</p>', '<p>text of Letter</p>', '<p>text of Storm</p>']);
    // Still the same file, and not what it holds.
    expect(await pageTitle(app)).toBe('Salt Road.vlpf — Vorlith');
    expect(await app.driver.executeScript('return localStorage.getItem("vl-planner-unsaved")')).toBe('1');
  });

  it('Start fresh leaves an untitled project: Save asks where instead of writing over the file', async () => {
    const before = readFileSync(file, 'utf8');
    await menu(app, 'host-clear-all');
    await answer('^Start fresh\\?$', 'Return');
    await eventually(() => pageTitle(app), (t) => t === 'Vorlith');
    pressInMain('ctrl+s');
    // The save dialog comes up; cancelling it writes nothing.
    await answer('^Save Project$', 'Escape');
    await new Promise((r) => setTimeout(r, 500));
    expect(readFileSync(file, 'utf8')).toBe(before);
  });

  it('a collaborator saving the collaboration file keeps it one, so Merge Story accepts it', async () => {
    const collab = join(home.path, 'Salt Road_Bea_2026-01-02.vlpf');
    writeFileSync(collab, JSON.stringify({ ...project, collaborator: { name: 'Bea', createdAt: '2026-01-02T10:00:00Z' }, baseSnapshot: { plannerNames: ['The Salt Road'] } }));
    await untilGone(app, '[data-testid="unsaved-dialog"]');
    pressInMain('ctrl+o');
    await clickButton(app, 'Open without Saving');
    chooseInFileDialog('Open Project', collab, true);
    await eventually(() => pageTitle(app), (t) => t.startsWith('Salt Road_Bea'), 15_000);
    await menu(app, 'host-titles-upper');
    await eventually(() => titles(app), (t) => t[0] === 'HARBOUR');
    const before = readFileSync(collab, 'utf8');
    pressInMain('ctrl+s');
    const saved = JSON.parse(await eventually(async () => readFileSync(collab, 'utf8'), (t) => t !== before, 15_000));
    expect(saved.collaborator).toMatchObject({ name: 'Bea' });
    expect(saved.baseSnapshot).toBeTruthy();

    await menu(app, 'host-file-merge');
    await clickButton(app, 'Choose File...');
    chooseInFileDialog('Merge Story', collab, true);
    await eventually(
      () => app.driver.executeScript<string>('return document.querySelector(\'[data-testid="merge-dialog"]\')?.textContent ?? ""'),
      (text) => text.includes('Bea'),
      15_000,
    );
    expect(await app.driver.executeScript<string>('return document.querySelector(\'[data-testid="merge-dialog"]\').textContent')).not.toContain(
      'was not saved using',
    );
  });
});
