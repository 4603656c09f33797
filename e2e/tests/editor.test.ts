import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { By, Key } from 'selenium-webdriver';
import { pressInMain } from '../support/fileDialogs';
import { clickButton, eventually, launchVorlith, pageTitle, TempHome, type RunningApp } from '../support/vorlith';

const board = {
  id: 'ed-main',
  name: 'The Salt Road',
  slotIds: [-1, -1, -8, -1, null],
  titles: ['Harbour', 'Letter', 'Crossing', 'Storm', null],
  notes: ['<p>Rain fell on the harbour.</p>', '<p>The letter came.</p>', 'Flashback\u001f\u001f\u001f', null, null],
  chapterTitles: ['Arrival', null, null, null, null],
};
const project = { version: 1, activeId: 'ed-main', planners: [board] };

const SHOTS = process.env.VORLITH_SHOTS;

type Stored = { notes: (string | null)[]; titles: (string | null)[] };
/** The working copy: the board in the store, its scene texts in their data file. */
async function stored(app: RunningApp): Promise<Stored | null> {
  const board = await app.driver.executeScript<Stored | null>('const p = JSON.parse(localStorage.getItem("fw-planners-v1") || "null"); return p ? p.planners.find((b) => b.id === p.activeId) : null;');
  const dirs = await app.invoke('fs_app_dirs');
  const notes = await app.invoke('fs_read_text', { path: `${(dirs as { value: { data: string } }).value.data}/fw-slotnotes-v1-ed-main.json` });
  return board && notes.ok ? { ...board, notes: JSON.parse(String(notes.value)) as (string | null)[] } : null;
}
const unsavedFlag = (app: RunningApp) => app.driver.executeScript<string | null>('return localStorage.getItem("vl-planner-unsaved")');
const editorText = (app: RunningApp) => app.driver.executeScript<string>('return document.querySelector(".ed-text")?.innerText ?? ""');
const editorOpen = (app: RunningApp) => app.driver.executeScript<boolean>('return !!document.querySelector(".ed-layer.is-open .ed-text")');

async function openCard(app: RunningApp, slot: number): Promise<void> {
  // A double click on the card, as the writer opens it.
  await app.driver.executeScript(`document.getElementById("scene-card-${slot}").dispatchEvent(new MouseEvent("dblclick", { bubbles: true }))`);
  expect(await eventually(() => editorOpen(app), (open) => open)).toBe(true);
  // The text takes the focus a moment after it opens.
  await eventually(() => app.driver.executeScript<boolean>('return document.activeElement?.classList.contains("ed-text") ?? false'), (focused) => focused);
}

/** Types into the text the way WebDriver types: real key events into the focused editor. */
async function type(app: RunningApp, text: string): Promise<void> {
  const area = await app.find('.ed-text');
  await area.sendKeys(text);
}

/** Ctrl+End, as a writer moves to the end of the text. */
async function caretToEnd(app: RunningApp): Promise<void> {
  await (await app.find('.ed-text')).sendKeys(Key.chord(Key.CONTROL, Key.END));
}

async function shot(app: RunningApp, name: string): Promise<void> {
  if (!SHOTS) return;
  writeFileSync(join(SHOTS, `${name}.png`), await app.driver.takeScreenshot(), 'base64');
}

describe('the manuscript editor in the real window', () => {
  const home = new TempHome();
  const file = join(home.path, 'Salt Road.vlpf');
  let app: RunningApp;

  beforeAll(async () => {
    writeFileSync(file, JSON.stringify(project));
    app = await launchVorlith(home, [file]);
    await eventually(() => pageTitle(app), (t) => t === 'Salt Road.vlpf — Vorlith', 30_000);
    await eventually(() => app.driver.executeScript<boolean>('return !!document.getElementById("scene-card-0")'), (found) => found, 30_000);
  });
  afterAll(async () => {
    await app?.stop().catch(() => undefined);
    home.dispose();
  });

  it('opens a card, marks the project unsaved on the first key, and a slot inserted before it while typing keeps the words with their scene', async () => {
    await openCard(app, 0);
    expect(await editorText(app)).toContain('Rain fell on the harbour.');
    await shot(app, 'editor-open');
    expect(await unsavedFlag(app)).not.toBe('1');
    await caretToEnd(app);
    await type(app, ' The boats');
    expect(await eventually(() => unsavedFlag(app), (v) => v === '1')).toBe('1');
    await type(app, ' rocked.');
    // "Beat Card Before" from the menu, on the card the writer last pointed at: the scene moves to slot 1.
    await app.driver.actions().move({ x: 1, y: 1 }).perform();
    await app.driver.executeScript('document.getElementById("scene-card-0").dispatchEvent(new MouseEvent("mouseover", { bubbles: true }))');
    await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-add-beat-before"))');
    await eventually(() => stored(app), (b) => b?.titles[1] === 'Harbour', 15_000);
    await type(app, ' Gulls cried.');
    // Escape saves and closes.
    await app.driver.executeScript('document.querySelector(".ed-close").click()');
    expect(await eventually(() => editorOpen(app), (open) => !open)).toBe(false);
    const board1 = await eventually(() => stored(app), (b) => (b?.notes[1] ?? '').includes('Gulls cried.'), 15_000);
    expect(board1?.notes[1]).toContain('<p>Rain fell on the harbour. The boats rocked. Gulls cried.</p>');
    expect(board1?.notes[1]).toMatch(/^<span data-beat-id="[^"]+" style="display:none"><\/span>/);
    expect(board1?.notes[0] ?? '').not.toContain('Gulls');
    expect(board1?.titles.slice(0, 3)).toEqual([null, 'Harbour', 'Letter']);
  });

  it('next skips the Time Craft card; a misspelt word gets a mark, and its suggestion replaces it', async () => {
    await openCard(app, 2); // "Letter", now at slot 2
    // Next: past the Time Craft card to "Storm".
    await (await app.find('[aria-label="Next beat"]')).click();
    await eventually(() => app.driver.executeScript<string>('return document.querySelector(".ed-title")?.textContent ?? ""'), (t) => t === 'Storm');
    await app.driver.executeScript('document.querySelector(".ed-text").focus()');
    await type(app, 'The wrold ended at the quay.');
    const marked = await eventually(
      () => app.driver.executeScript<number>('return CSS.highlights.get("vl-spell")?.size ?? 0'),
      (n) => n > 0,
      15_000,
    );
    expect(marked).toBe(1);
    await shot(app, 'editor-spelling');
    if (SHOTS) {
      // The looks: the editor's dark theme, and its warm page under the application's dark theme.
      await app.driver.executeScript('document.querySelector(".ed-head-actions .ed-tool").click()');
      await shot(app, 'editor-dark');
      await app.driver.executeScript('const b = document.querySelector(".ed-head-actions .ed-tool"); b.click(); b.click(); window.dispatchEvent(new CustomEvent("host-toggle-dark-mode"))');
      await shot(app, 'editor-warm');
      await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-toggle-dark-mode"))');
    }
    // A right-click on the marked word.
    const at = await app.driver.executeScript<{ x: number; y: number }>(`
      const walker = document.createTreeWalker(document.querySelector('.ed-text'), NodeFilter.SHOW_TEXT);
      for (let n = walker.nextNode(); n; n = walker.nextNode()) {
        const i = n.data.indexOf('wrold');
        if (i < 0) continue;
        const r = document.createRange(); r.setStart(n, i + 1); r.setEnd(n, i + 2);
        const b = r.getBoundingClientRect(); return { x: Math.round(b.left + b.width / 2), y: Math.round(b.top + b.height / 2) };
      }
      return null;`);
    await app.driver.executeScript('getSelection().collapseToEnd()');
    await app.driver.actions().move({ x: at.x, y: at.y }).contextClick().perform();
    await app.waitForText('.ed-menu', 'Spelling');
    await clickButton(app, 'world');
    expect(await eventually(() => editorText(app), (t) => t.includes('The world ended'))).toContain('The world ended at the quay.');
    expect(await eventually(() => app.driver.executeScript<number>('return CSS.highlights.get("vl-spell")?.size ?? 0'), (n) => n === 0, 15_000)).toBe(0);
  });

  it('pasting an image with a handler runs nothing and leaves no image', async () => {
    await app.driver.executeScript('window.__pwned = 0; document.querySelector(".ed-text").focus()');
    await app.driver.executeScript(`
      const data = new DataTransfer();
      data.setData('text/html', '<p>Pasted <img src=x onerror="window.__pwned = 1"><script>window.__pwned = 2</script>words</p>');
      data.setData('text/plain', 'Pasted words');
      document.querySelector('.ed-text').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));`);
    await new Promise((r) => setTimeout(r, 800));
    expect(await app.driver.executeScript('return window.__pwned')).toBe(0);
    expect(await app.driver.executeScript('return document.querySelectorAll(".ed-modal img, .ed-modal script").length')).toBe(0);
    expect(await editorText(app)).toContain('Pasted words');
  });

  it('the header strip sets act, chapter, location and characters; a sense steps word by word; Escape closes the innermost thing first', async () => {
    const strip = '.ed-meta';
    await (await app.find(`${strip} button[aria-label="Choose act"]`)).click();
    await (await app.driver.findElement(By.xpath('//*[contains(@class,"ed-meta-pop")]//button[normalize-space()="Act 2"]'))).click();
    // Lower-case names: under a loaded X server a typed capital sometimes loses its Shift, and the test is not about that.
    await (await app.find(`${strip} button[aria-label="Choose chapter"]`)).click();
    await (await app.find(`${strip} input[aria-label="Chapter name…"]`)).sendKeys('landfall', Key.ENTER);
    await (await app.find(`${strip} button[aria-label="Edit location"]`)).click();
    await (await app.find(`${strip} input[aria-label="Location…"]`)).sendKeys('quay', Key.ENTER);
    await (await app.find(`${strip} input[aria-label="Add character"]`)).sendKeys('mara', Key.ENTER);
    type Meta = Stored & { slotActTags: (string | null)[]; slotChapterTags: (string | null)[]; slotLocations: (string | null)[]; sceneChars: (string[] | null)[] };
    const meta = (await eventually(() => stored(app), (b) => JSON.stringify((b as Meta | null)?.sceneChars?.[4]) === '["mara"]', 15_000)) as Meta;
    expect([meta.slotActTags[4], meta.slotChapterTags[4], meta.slotLocations[4]]).toEqual(['Act 2', 'landfall', 'quay']);
    expect(await app.driver.executeScript<string>('return document.querySelector(".ed-meta").innerText')).toContain('landfall');

    // Sight: every seeing word lit, the buttons step through them.
    await app.driver.executeScript('document.querySelector(".ed-text").focus()');
    await caretToEnd(app);
    await type(app, ' she saw the sails and watched them go.');
    // The window takes the keys a little after WebDriver hands them over, and a key that
    // lands after the click changes the text, which takes the highlight off again.
    await eventually(() => editorText(app), (t) => t.includes('she saw the sails and watched them go.'));
    const sight = await eventually(() => app.driver.findElements(By.css('.ed-sense-chip[title^="Sight —"]:not([disabled])')), (els) => els.length === 1);
    await sight[0]!.click();
    const at = () => app.driver.executeScript<string>('return document.querySelector(".ed-sense-at")?.textContent ?? ""');
    const total = (await eventually(at, (t) => /^1\/\d+$/.test(t))).split('/')[1];
    await (await app.find('button[aria-label="Next highlighted word"]')).click();
    expect(await eventually(at, (t) => t.startsWith('2/'))).toBe(`2/${total}`);
    await (await app.find('button[aria-label="Previous highlighted word"]')).click();
    await (await app.find('button[aria-label="Previous highlighted word"]')).click();
    expect(await eventually(at, (t) => t === `${total}/${total}`)).toBe(`${total}/${total}`);
    expect(await app.driver.executeScript<number>('return document.querySelectorAll(".ed-sense--current").length')).toBe(1);

    // Find, Versions, Track Changes and Spell Check open together; each Escape closes one, the writer last.
    const escape = () => app.driver.actions().sendKeys(Key.ESCAPE).perform();
    const shown = () =>
      app.driver.executeScript<string[]>(`return [
        document.querySelector('.ed-spell-dialog') && 'spell',
        document.querySelector('.ed-diff') && 'diff',
        document.querySelector('.ed-find-bar') && 'find',
        document.querySelector('.ed-panel[aria-label="Versions"], .ed-versions') && 'versions',
        document.querySelector('.ed-layer.is-open') && 'editor',
      ].filter(Boolean)`);
    await (await app.find('button[title^="Find & Replace"]')).click();
    await (await app.find('button[title="Scene versions"]')).click();
    await (await app.find('button[title^="Track Changes"]')).click();
    await (await app.find('button[title="Spell check"]')).click();
    expect(await eventually(shown, (s) => s.length === 5)).toEqual(['spell', 'diff', 'find', 'versions', 'editor']);
    for (const left of [['diff', 'find', 'versions', 'editor'], ['find', 'versions', 'editor'], ['versions', 'editor'], ['editor'], []]) {
      await escape();
      expect(await eventually(shown, (s) => s.length === left.length)).toEqual(left);
    }
    await openCard(app, 4);
  });

  it('closing the window while typing asks about the unsaved project; Save & Close writes the prose, and reopening shows it', async () => {
    await caretToEnd(app);
    await type(app, ' final words before the close.');
    pressInMain('ctrl+q');
    await app.waitForText('[data-testid="unsaved-dialog"]', 'Your project has unsaved changes.');
    await shot(app, 'editor-unsaved-question');
    await clickButton(app, 'Save & Close');
    const saved = await eventually(async () => readFileSync(file, 'utf8'), (t) => t.includes('final words before the close.'), 15_000);
    const savedBoard = JSON.parse(saved).planners[0] as Stored;
    expect(savedBoard.notes[4]).toMatch(/^<span data-beat-id="[^"]+" style="display:none"><\/span><p>The world.*final words before the close\.<\/p>$/);
    await app.stop().catch(() => undefined);

    // Reopened the way the system hands a file over (named on the command line).
    app = await launchVorlith(home, [file]);
    expect(await eventually(() => pageTitle(app), (t) => t === 'Salt Road.vlpf — Vorlith', 30_000)).toBe('Salt Road.vlpf — Vorlith');
    await shot(app, 'reopened');
    await eventually(() => app.driver.executeScript<boolean>('return !!document.getElementById("scene-card-4")'), (found) => found, 30_000);
    await openCard(app, 4);
    expect(await editorText(app)).toContain('final words before the close.');
    // Opening and closing without typing leaves the project as saved.
    await app.driver.executeScript('document.querySelector(".ed-close").click()');
    expect(await eventually(() => editorOpen(app), (open) => !open)).toBe(false);
    await new Promise((r) => setTimeout(r, 600));
    expect(await unsavedFlag(app)).not.toBe('1');
  });
});
