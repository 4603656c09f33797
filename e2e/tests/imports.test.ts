import { mkdirSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { By } from 'selenium-webdriver';
import { chooseHomeFolderInDialog, chooseInFileDialog, pressInMain } from '../support/fileDialogs';
import { clickButton, eventually, launchVorlith, pageTitle, type RunningApp, TempHome, untilGone } from '../support/vorlith';

interface StoredBoard {
  id: string;
  name: string;
  titles: (string | null)[];
  slotIds: (number | null)[];
  stackTitles: ((string | null)[] | null)[];
}

const MARKDOWN = `# Part One

## Arrival
She came in with the rain.

## The Letter
It was addressed to her mother.

# Part Two

## The Crossing
The ferry left at dawn.
`;

/** A small Scrivener package as the program writes one: the binder file and one RTF text per item. */
function writeScrivenerPackage(root: string): string {
  const pkg = join(root, 'Lighthouse.scriv');
  const texts: Record<string, string> = {
    'CH-1': 'The keeper counts the ships.',
    'SC-A': 'Storm over the point.',
    'SC-B': 'A light in the wrong place.',
    'SC-C': 'Morning, and a body on the rocks.',
    ADA: 'Ada Voss, the keeper.',
  };
  const item = (uuid: string, type: string, title: string, children = '', icon = '') =>
    `<BinderItem UUID="${uuid}" Type="${type}"><Title>${title}</Title>${icon ? `<MetaData><IconFileName>${icon}</IconFileName></MetaData>` : ''}${children ? `<Children>${children}</Children>` : ''}</BinderItem>`;
  const scrivx = `<?xml version="1.0" encoding="UTF-8"?>
<ScrivenerProject Version="2.0"><Binder>
${item('DRAFT', 'DraftFolder', 'Draft', item('CH-1', 'Folder', 'Chapter 1', item('SC-A', 'Text', 'The Storm') + item('SC-B', 'Text', 'The Light')) + item('CH-2', 'Folder', 'Chapter 2', item('SC-C', 'Text', 'Morning')))}
${item('CAST', 'Folder', 'Characters', item('ADA', 'Text', 'Ada Voss'), 'Characters')}
${item('RESEARCH', 'ResearchFolder', 'Research', item('NOTES', 'Text', 'Tides'))}
</Binder></ScrivenerProject>`;
  mkdirSync(pkg, { recursive: true });
  writeFileSync(join(pkg, 'Lighthouse.scrivx'), scrivx);
  for (const [uuid, text] of Object.entries(texts)) {
    const dir = join(pkg, 'Files', 'Data', uuid);
    mkdirSync(dir, { recursive: true });
    writeFileSync(join(dir, 'content.rtf'), `{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Times;}} ${text}\\par}`);
  }
  return pkg;
}

/** The same kind of package as older versions wrote it: items by ID, texts in Files/Docs. */
function writeOlderScrivenerPackage(root: string): string {
  const pkg = join(root, 'Harbour.scriv');
  const scrivx = `<?xml version="1.0" encoding="UTF-8"?>
<ScrivenerProject Version="2.0"><Binder>
<BinderItem ID="0" Type="DraftFolder"><Title>Draft</Title><Children>
<BinderItem ID="3" Type="Text"><Title>Harbour</Title></BinderItem>
</Children></BinderItem>
<BinderItem ID="1" Type="ResearchFolder"><Title>Research</Title><Children>
<BinderItem ID="7" Type="Text"><Title>Tides</Title></BinderItem>
</Children></BinderItem>
</Binder></ScrivenerProject>`;
  const docs = join(pkg, 'Files', 'Docs');
  mkdirSync(docs, { recursive: true });
  writeFileSync(join(pkg, 'Harbour.scrivx'), scrivx);
  writeFileSync(join(docs, '3.rtf'), '{\\rtf1\\ansi The boats came home.\\par}');
  writeFileSync(join(docs, '3_synopsis.txt'), 'Boats return');
  writeFileSync(join(docs, '7.rtf'), '{\\rtf1\\ansi High water at noon.\\par}');
  return pkg;
}

async function storedBoards(app: RunningApp): Promise<StoredBoard[]> {
  const raw = await app.driver.executeScript<string | null>('return localStorage.getItem("fw-planners-v1")');
  return raw ? (JSON.parse(raw) as { planners: StoredBoard[] }).planners : [];
}

const title = pageTitle;
const bodyText = (app: RunningApp, css: string) =>
  app.driver.executeScript<string>('const e = document.querySelector(arguments[0]); return e ? e.textContent : "";', css);

describe('imports and collaboration in the real window', () => {
  const home = new TempHome();
  let app: RunningApp;

  beforeAll(async () => {
    app = await launchVorlith(home);
  });
  afterAll(async () => {
    await app?.stop().catch(() => undefined);
    home.dispose();
  });

  it('imports a Markdown outline through the open dialog: one board, a chapter per part with its scenes as the stack', async () => {
    const file = join(home.path, 'Salt_Road.md');
    writeFileSync(file, MARKDOWN);
    await app.find('[data-testid="no-project"]');
    await clickButton(app, 'Import');
    await clickButton(app, 'MultiMarkdown / OPML…');
    chooseInFileDialog('Import MultiMarkdown / OPML', file, true);

    await app.find('[data-testid="board"]');
    await app.waitForText('[data-testid="board-name"]', 'Salt Road');
    await app.waitForText('[data-testid="board"]', 'Part Two');
    const [board] = await eventually(() => storedBoards(app), (list) => list[0]?.name === 'Salt Road');
    expect(board?.titles.slice(0, 2)).toEqual(['Part One', 'Part Two']);
    expect(board?.stackTitles.slice(0, 2)).toEqual([['Arrival', 'The Letter'], ['The Crossing']]);
    const version = await app.driver.executeScript<string | null>('return localStorage.getItem("vl:snap:0:1")');
    expect(JSON.parse(version ?? '[]')[0]).toMatchObject({ label: 'Imported', html: '<p>It was addressed to her mother.</p>' });
  });

  it('imports a Scrivener package through the routing dialog, after asking about the unsaved outline', async () => {
    const pkg = writeScrivenerPackage(home.path);
    // An unsaved change: the import must ask before it replaces the project.
    await app.driver.executeScript('document.querySelector("#scene-card-1 [aria-label=\\"Delete from track\\"]").click()');
    await eventually(() => app.driver.executeScript<string | null>('return localStorage.getItem("vl-planner-unsaved")'), (v) => v === '1');

    await clickButton(app, 'File');
    await clickButton(app, 'Import Scrivener Project…');
    chooseHomeFolderInDialog('Import Scrivener Project', 'Lighthouse.scriv');
    await app.waitForText('[data-testid="scrivener-dialog"]', 'Your binder is on the left. Route each group and choose its chapters on the right.');
    const dialog = '[data-testid="scrivener-dialog"]';
    await app.waitForText(`${dialog} [data-group="Draft"]`, '2 chapters · 3 scenes');
    expect(await bodyText(app, `${dialog} [data-group="Research"]`)).toContain('Not imported');
    expect(await bodyText(app, dialog)).toContain('Replaces the current project.');

    // The second board gets a name of its own.
    const other = await app.driver.findElement(By.css(`${dialog} input[aria-label="Name of board 2"]`));
    await other.sendKeys(...Array.from({ length: 5 }, () => '\uE003'), 'Cast');
    await app.waitForText(dialog, '→ Cast');

    await clickButton(app, 'Import');
    await app.waitForText('[data-testid="unsaved-dialog"]', 'Your project has unsaved changes.');
    await clickButton(app, 'Open without Saving');

    const boards = await eventually(() => storedBoards(app), (list) => list[0]?.name === 'Manuscript');
    expect(boards.map((b) => b.name)).toEqual(['Manuscript', 'Cast']);
    expect(boards[0]?.titles.slice(0, 2)).toEqual(['Chapter 1', 'Chapter 2']);
    expect(boards[0]?.stackTitles.slice(0, 2)).toEqual([['The Storm', 'The Light'], ['Morning']]);
    expect(boards[1]?.titles[0]).toBe('Ada Voss');
    // The outline's scene versions went with the project it replaced.
    expect(await app.driver.executeScript('return localStorage.getItem("vl:snap:0:1")')).toBeNull();
  });

  it('saves a copy for a collaborator and merges their copy back into the changed project', async () => {
    const working = join(home.path, 'Lighthouse.vlpf');
    const copy = join(home.path, 'Lighthouse_Maya.vlpf');
    pressInMain('ctrl+shift+s');
    chooseInFileDialog('Save Project', working, false);
    expect(await eventually(() => title(app), (t) => t === 'Lighthouse.vlpf — Vorlith', 15_000)).toBe('Lighthouse.vlpf — Vorlith');

    await clickButton(app, 'File');
    await clickButton(app, 'Save for Collaboration…');
    const save = await app.find('[data-testid="collab-save-dialog"]');
    expect(await save.getText()).toContain('Your name and notes travel with the file so collaborators know what you changed.');
    const name = await app.driver.findElement(By.css('[data-testid="collab-save-dialog"] input'));
    await name.sendKeys('Maya');
    await app.driver.findElement(By.css('[data-testid="collab-save-dialog"] textarea')).sendKeys('Rewrote chapter 2.');
    await clickButton(app, 'Save File…');
    chooseInFileDialog('Save for Collaboration', copy, false);
    await eventually(async () => existsSync(copy), (v) => v, 15_000);
    const sent = JSON.parse(readFileSync(copy, 'utf8'));
    expect(sent.collaborator).toMatchObject({ name: 'Maya', sessionNotes: 'Rewrote chapter 2.' });
    expect(Object.keys(sent.baseSnapshot.planners)).toHaveLength(2);
    expect(await title(app)).toBe('Lighthouse.vlpf — Vorlith');
    expect(await app.driver.executeScript('return localStorage.getItem("fw-collab-name")')).toBe('Maya');

    // Maya's work on her copy: a new character and chapter 2 rewritten.
    sent.extraChars = ['Inspector Hale'];
    sent.planners[0].notes[1] = '<p>Maya rewrote the morning.</p>';
    writeFileSync(copy, JSON.stringify(sent));
    // Meanwhile the writer removes chapter 1's card from her own project.
    await app.driver.executeScript('document.querySelector("#scene-card-0 [aria-label=\\"Delete from track\\"]").click()');
    await eventually(async () => (await storedBoards(app))[0]?.slotIds[0], (v) => v === null);

    await clickButton(app, 'File');
    await clickButton(app, 'Merge Story…');
    await app.waitForText('[data-testid="merge-dialog"]', 'Choose a collaboration .vlpf file to compare against your current project.');
    await clickButton(app, 'Choose File...');
    chooseInFileDialog('Merge Story', copy, true);
    const merge = '[data-testid="merge-dialog"]';
    await app.waitForText(merge, 'Changes by Maya');
    expect(await bodyText(app, merge)).toContain('Note from Maya');
    expect(await bodyText(app, merge)).toContain('New character: Inspector Hale');
    // Her copy still has chapter 1's card: putting it back would undo the writer's newer change.
    const conflict = await app.driver.findElement(By.css(`${merge} [data-conflict] input`));
    expect(await conflict.isSelected()).toBe(false);
    expect(await bodyText(app, `${merge} [data-conflict]`)).toContain('Scene: 1');
    expect(await bodyText(app, `${merge} [data-kind="slot-changed"]:not([data-conflict])`)).toContain('Scene: 2');

    await app.driver.findElement(By.css(`${merge} [data-kind="char-new"] input`)).click();
    await app.driver.findElement(By.css(`${merge} [data-kind="slot-changed"]:not([data-conflict]) input`)).click();
    await clickButton(app, 'Merge (2)');
    await untilGone(app, merge);
    expect(await title(app)).toBe('Lighthouse.vlpf — Vorlith');
    expect(await app.driver.executeScript('return localStorage.getItem("vl-planner-unsaved")')).toBe('1');

    // The merged project, as Save writes it to the working file.
    const before = readFileSync(working, 'utf8');
    pressInMain('ctrl+s');
    const saved = JSON.parse(await eventually(async () => readFileSync(working, 'utf8'), (text) => text !== before, 15_000));
    expect(saved.extraChars).toEqual(['Inspector Hale']);
    expect(saved.planners[0].notes[1]).toBe('<p>Maya rewrote the morning.</p>');
    expect(saved.planners[0].slotIds[0]).toBeNull();
    expect(saved.collaborator).toBeUndefined();
  });

  it('imports an older Scrivener package with its text, and says what it leaves out before importing (runs last: it replaces the project)', async () => {
    writeOlderScrivenerPackage(home.path);
    await clickButton(app, 'File');
    await clickButton(app, 'Import Scrivener Project…');
    chooseHomeFolderInDialog('Import Scrivener Project', 'Harbour.scriv');
    const dialog = '[data-testid="scrivener-dialog"]';
    await app.waitForText(`${dialog} [data-group="Draft"] [data-testid="group-counts"]`, '1 document · 4 words');
    await app.waitForText(`${dialog} [data-testid="import-left-out"]`, '1 document, 4 words will not be imported: Research (1 document, 4 words).');

    await clickButton(app, 'Import');
    // The project it replaces may have unsaved changes of the test before.
    const unsaved = '[data-testid="unsaved-dialog"]';
    const next = await eventually(
      () => app.driver.executeScript<string>(`return document.querySelector('${unsaved}') ? 'ask' : document.querySelector('${dialog}') ? '' : 'done'`),
      (v) => v !== '',
    );
    if (next === 'ask') await clickButton(app, 'Open without Saving');
    await eventually(() => storedBoards(app), (list) => list[0]?.titles[0] === 'Harbour');
    // Saved to a file, the project holds the package's text and synopsis.
    const file = join(home.path, 'Harbour.vlpf');
    pressInMain('ctrl+shift+s');
    chooseInFileDialog('Save Project', file, false);
    const saved = JSON.parse(await eventually(async () => (existsSync(file) ? readFileSync(file, 'utf8') : ''), (text) => text !== '', 15_000));
    expect(saved.planners[0].notes[0]).toBe('<p>The boats came home.</p>');
    expect(saved.planners[0].slotSynopses[0]).toBe('Boats return');
  });
});
