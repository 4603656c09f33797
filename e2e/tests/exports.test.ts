import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { By } from 'selenium-webdriver';
import { chooseInFileDialog, pressInMain } from '../support/fileDialogs';
import { eventually, launchVorlith, type RunningApp, TempHome, untilGone } from '../support/vorlith';

/** Keys through the X server to the main window (its title follows the file name), so they pass the menu's accelerators. */

/** Two boards; the first has two chapters, a research scene and a stacked beat. */
const PROJECT = {
  version: 1,
  activeId: '6f1c1d52-8c1b-4a47-9a54-3c3c2f0c2a01',
  planners: [
    {
      id: '6f1c1d52-8c1b-4a47-9a54-3c3c2f0c2a01',
      name: 'Salt Road',
      slotIds: [-1, -1, -1],
      titles: ['Arrival', 'Tide tables', 'Storm'],
      notes: [
        '<p>The boat came in at dawn with salt on every rope.</p>',
        'High water at six, low water at noon.',
        '<p>The <b>storm</b> broke at midnight and nobody slept.</p>',
      ],
      slotModes: ['writing', 'research', 'writing'],
      slotChapterTags: ['Harbour', 'Harbour', 'Storm'],
      chapterOrder: ['Harbour', 'Storm'],
      chapterTitles: ['Track 1', null, null],
      slotStacks: [[-1], null, null],
      stackTitles: [['The letter'], null, null],
      stackNotes: [['<p>A letter waited on the quay, soaked through.</p>'], null, null],
    },
    { id: '0b6c8a3e-2f0e-4a8e-8a1e-9b0c4c7d2e11', name: 'Second Thread', slotIds: [-1], titles: ['Elsewhere'], notes: ['Far away.'] },
  ],
};

const zipEntries = (path: string): string[] => {
  const listing = spawnSync('python3', ['-c', 'import sys, zipfile; print("\\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))', path], { encoding: 'utf8' });
  if (listing.status !== 0) throw new Error(`not a ZIP: ${listing.stderr}`);
  return listing.stdout.trim().split('\n');
};

async function clickText(app: RunningApp, css: string, text: string): Promise<void> {
  const found = await app.driver.findElements(By.css(css));
  for (const element of found) {
    if ((await element.getText()).trim() === text) return element.click();
  }
  throw new Error(`no ${css} reading "${text}"`);
}

describe('exports in the real window', () => {
  const home = new TempHome();
  const projectFile = join(home.path, 'Salt Road.vlpf');
  let app: RunningApp;

  beforeAll(async () => {
    writeFileSync(projectFile, JSON.stringify(PROJECT));
    app = await launchVorlith(home, [projectFile]);
    await app.find('[data-testid="project"]');
  });
  afterAll(async () => {
    await app?.stop().catch(() => undefined);
    home.dispose();
  });

  it('Export → Plain Text of all boards writes the file the writer named in the save dialog', async () => {
    pressInMain('ctrl+e');
    await app.find('[data-testid="export-dialog"]');
    await app.waitForText('.vl-modal-subtitle', 'All boards — choose a format');
    await (await app.find('[data-format="txt"]')).click();
    const out = join(home.path, 'outline.txt');
    chooseInFileDialog('Export Plain Text', out, false);
    const text = await eventually(async () => (existsSync(out) ? readFileSync(out, 'utf8') : ''), (t) => t !== '', 15_000);
    expect(text.split('\n')[0]).toBe('SALT ROAD');
    expect(text).toContain('Full Project Export · ');
    expect(text).toContain('THREAD 1: SALT ROAD');
    expect(text).toContain('THREAD 2: SECOND THREAD');
    await untilGone(app, '[data-testid="export-dialog"]');
  });

  it('Compile Manuscript to Word writes a document package with the scene text and leaves research out', async () => {
    pressInMain('ctrl+e');
    await app.find('[data-testid="export-dialog"]');
    await clickText(app, '.ex-more-button .ex-format-title', 'Compile Manuscript');
    await app.find('[data-testid="compile-dialog"]');
    const compile = await app.driver.wait(async () => {
      const buttons = await app.driver.findElements(By.xpath('//button[normalize-space(.)="Compile"]'));
      return buttons.length === 1 && (await buttons[0]!.isEnabled()) ? buttons[0] : null;
    }, 10_000);
    await compile!.click();
    const out = join(home.path, 'salt-road.docx');
    chooseInFileDialog('Compile Manuscript', out, false);
    await eventually(async () => existsSync(out), (ok) => ok, 15_000);
    const entries = zipEntries(out);
    expect(entries).toContain('word/document.xml');
    expect(entries).toContain('[Content_Types].xml');
    const document = spawnSync('python3', ['-c', 'import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read("word/document.xml").decode())', out], { encoding: 'utf8' }).stdout;
    expect(document).toContain('salt on every rope');
    expect(document).toContain('soaked through');
    expect(document).not.toContain('High water at six');
    await untilGone(app, '[data-testid="compile-dialog"]');
  });

  it('Story Bible as Markdown saves a ZIP with one file per chosen section', async () => {
    await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-file-bible"))');
    await app.find('[data-testid="bible-dialog"]');
    await clickText(app, '.ex-output .ex-format-title', 'Markdown');
    await clickText(app, '.vl-button--primary', 'Generate (5)');
    const out = join(home.path, 'salt-road-bible.zip');
    chooseInFileDialog('Story Bible', out, false);
    await eventually(async () => existsSync(out), (ok) => ok, 15_000);
    const entries = zipEntries(out);
    expect(entries).toContain('00-overview.md');
    expect(entries).toContain('01-chapters.md');
    expect(entries).toContain('02-scenes.md');
    expect(entries).not.toContain('05-story-questions.md');
    await untilGone(app, '[data-testid="bible-dialog"]');
  });

  it('a cover is checked by its bytes, scaled to fit 1600 × 2560, stored for the board and embedded in the EPUB', async () => {
    pressInMain('ctrl+e');
    await app.find('[data-testid="export-dialog"]');
    await clickText(app, '.ex-more-button .ex-format-title', 'Compile Manuscript');
    await app.find('[data-testid="cover-input"]');
    // Hands the page's file input a file, as choosing one in the system's picker does.
    const pick = (script: string) =>
      app.driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         (async () => { ${script} })().then((file) => {
           const transfer = new DataTransfer();
           transfer.items.add(file);
           const input = document.querySelector('[data-testid="cover-input"]');
           input.files = transfer.files;
           input.dispatchEvent(new Event('change', { bubbles: true }));
           done();
         });`,
      );
    await pick(`return new File(['not a picture at all'], 'cover.png', { type: 'image/png' });`);
    await app.waitForText('.ex-cover-actions [role="alert"]', 'Only JPEG and PNG files are accepted.');
    await pick(`
      const canvas = document.createElement('canvas');
      canvas.width = 3200; canvas.height = 1000;
      const g = canvas.getContext('2d'); g.fillStyle = '#2a5888'; g.fillRect(0, 0, 3200, 1000);
      const blob = await new Promise((r) => canvas.toBlob(r, 'image/png'));
      return new File([blob], 'cover.png', { type: 'image/png' });`);
    const size = await eventually(
      () => app.driver.executeScript<string>('const i = document.querySelector(\'img[alt="EPUB cover preview"]\'); return i && i.complete ? i.naturalWidth + "x" + i.naturalHeight : "";'),
      (v) => v !== '',
    );
    expect(size).toBe('1600x500');
    const stored = join(home.path, 'data/com.vorlith.app', `fw-compile-cover-v1-${PROJECT.activeId}.json`);
    expect(JSON.parse(readFileSync(stored, 'utf8'))).toMatch(/^data:image\/jpeg;base64,/);

    await clickText(app, '[data-testid="compile-output"] button', 'EPUB');
    await clickText(app, '.vl-button--primary', 'Compile');
    const out = join(home.path, 'salt-road.epub');
    chooseInFileDialog('Compile Manuscript', out, false);
    await eventually(async () => existsSync(out), (ok) => ok, 15_000);
    expect(zipEntries(out)).toContain('OEBPS/images/cover.jpg');
  });
});
