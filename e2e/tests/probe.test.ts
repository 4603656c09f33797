import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { Key } from 'selenium-webdriver';
import { describe, expect, it } from 'vitest';
import { chooseInFileDialog, pressInMain } from '../support/fileDialogs';
import { appForSuite } from '../support/suite';
import { clickButton, eventually, pageTitle, TempHome, untilGone, type RunningApp } from '../support/vorlith';

const DIALOG = '[role="dialog"]:not([hidden])[data-testid="probe-search"]';
const activeBoardId = (app: RunningApp): Promise<string | null> =>
  app.driver.executeScript<string | null>('const raw = localStorage.getItem("fw-planners-v1"); return raw ? JSON.parse(raw).activeId : null');
/** Whether the card is drawn and its centre lies inside the window. */
const cardInView = (app: RunningApp, slot: number): Promise<boolean> =>
  app.driver.executeScript<boolean>(
    `const c = document.getElementById("scene-card-" + arguments[0]);
     if (!c) return false;
     const r = c.getBoundingClientRect(); const x = r.left + r.width / 2, y = r.top + r.height / 2;
     return x > 0 && x < innerWidth && y > 0 && y < innerHeight;`,
    slot,
  );

describe('the Probe search in the real window', () => {
  const home = new TempHome();
  const app = appForSuite(home);
  const file = join(home.path, 'Probe.vlpf');

  it('finds a phrase on another board, shows its snippet as text, and Enter jumps to the scene', async () => {
    // Two boards of 40 scenes; the phrase sits far along the second board, with markup in the title that must stay text.
    execFileSync(resolve(import.meta.dirname, '../../bench/gen-project'), ['--boards', '2', '--slots', '40', '--stack', '0', '--words', '30', '--chars', '3', file], { stdio: 'ignore' });
    const project = JSON.parse(readFileSync(file, 'utf8'));
    const second = project.planners[1];
    second.titles[33] = 'The <img src=x onerror="document.title=1"> Zanzibar letter';
    second.notes[33] = '<p>She burns the letter from Zanzibar before anyone reads it.</p>';
    writeFileSync(file, JSON.stringify(project));

    await app.find('#planner-root[data-features="ready"]');
    pressInMain('ctrl+o');
    chooseInFileDialog('Open Project', file, true);
    expect(await eventually(() => pageTitle(app), (t) => t === 'Probe.vlpf — Vorlith', 15_000)).toBe('Probe.vlpf — Vorlith');
    await app.find('#scene-card-0');
    const firstBoard = await activeBoardId(app);
    expect(firstBoard).toBe(project.planners[0].id);

    // The toolbar button opens it; an empty query shows the hint.
    await (await app.find('button[aria-label^="Probe: Probe your tracks"]')).click();
    await app.waitForText(DIALOG, 'Type to search across all your scenes');
    await (await app.find(`${DIALOG} input[type="search"]`)).sendKeys('qqxyzzy');
    await app.waitForText(DIALOG, 'No results for');
    await (await app.find(`${DIALOG} input[type="search"]`)).sendKeys(Key.ESCAPE);
    expect(await untilGone(app, DIALOG)).toBe(0);

    // Ctrl+K, pressed as the keyboard does, opens it again.
    pressInMain('ctrl+k');
    const field = await app.find(`${DIALOG} input[type="search"]`);
    await field.sendKeys('zanzibar');
    await app.waitForText(`${DIALOG} [role="option"]`, 'Zanzibar letter');
    const shown = await app.driver.executeScript<{ title: string; snippet: string; images: number; chips: string[] }>(
      `const row = document.querySelector(arguments[0] + ' [role="option"]');
       return { title: row.querySelector('.pr-title').textContent, snippet: row.querySelector('.pr-snippet').textContent,
                images: document.querySelectorAll(arguments[0] + ' img').length, chips: [...row.querySelectorAll('.pr-chip')].map((c) => c.textContent) };`,
      DIALOG,
    );
    expect(shown.title).toContain('<img src=x');
    expect(shown.images).toBe(0);
    expect(shown.chips).toEqual(['Title', 'Notes']);
    expect(shown.snippet).toContain('Zanzibar letter');
    expect(await pageTitle(app)).toBe('Probe.vlpf — Vorlith');

    await field.sendKeys(Key.ENTER);
    expect(await untilGone(app, DIALOG)).toBe(0);
    expect(await eventually(() => activeBoardId(app), (id) => id === second.id)).toBe(second.id);
    expect(await eventually(() => cardInView(app, 33), (shownNow) => shownNow)).toBe(true);
  });
});

describe('the Photo Card and the Note/List card in the real window', () => {
  const home = new TempHome();
  const app = appForSuite(home);
  const fixtures = resolve(import.meta.dirname, '../../ui/planner/board/fixtures');
  const file = join(home.path, 'Cards.vlpf');

  it('takes a real PNG through the file dialog (a GIF is refused), keeps a checklist, and both come back after saving and reopening', async () => {
    await app.find('#planner-root[data-features="ready"]');
    await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-file-new"))');
    await app.find('[data-testid="board"]');
    await (await app.find('.bd-starter-card[data-card="-10"]')).click();
    await (await app.find('#scene-card-0 button.sc-photo--empty')).click();
    chooseInFileDialog('Choose Photo', join(fixtures, 'photo.gif'), true);
    await app.waitForText('#scene-card-0 [role="alert"]', 'Only JPEG or PNG photos can be used.');

    await (await app.find('#scene-card-0 button.sc-photo--empty')).click();
    chooseInFileDialog('Choose Photo', join(fixtures, 'photo-alpha.png'), true);
    await app.waitForText('[role="dialog"]:not([hidden])', 'Frame photo');
    await clickButton(app, 'Set');
    const photoSrc = (): Promise<string> => app.driver.executeScript<string>('return document.querySelector("#scene-card-0 .sc-photo img")?.getAttribute("src") ?? ""');
    expect((await eventually(photoSrc, (src) => src !== '', 15_000)).startsWith('data:image/jpeg;base64,')).toBe(true);
    expect(await untilGone(app, '#scene-card-0 [role="alert"]')).toBe(0);

    // A Note/List card made a checklist with one ticked item.
    await (await app.find('.bd-starter-card[data-card="-9"]')).click();
    await (await app.find('#scene-card-1 select[aria-label="Select list type"] option[value="check"]')).click();
    const item = await app.find('#scene-card-1 input[aria-label="Item"]');
    await item.sendKeys('Buy rope');
    await app.driver.executeScript('arguments[0].blur()', item);
    await (await app.find('#scene-card-1 input[type="checkbox"]')).click();
    expect(await eventually(() => app.driver.executeScript<boolean>('return document.querySelector("#scene-card-1 input[type=checkbox]")?.checked === true'), (on) => on)).toBe(true);

    pressInMain('ctrl+s');
    chooseInFileDialog('Save Project', file, false);
    expect(await eventually(() => pageTitle(app), (t) => t === 'Cards.vlpf — Vorlith', 15_000)).toBe('Cards.vlpf — Vorlith');
    const saved = JSON.parse(readFileSync(file, 'utf8'));
    expect(saved.planners[0].slotPhotos[0]).toMatchObject({ cropX: 0, cropY: 0, scale: 1, subtitle: null });
    expect(saved.planners[0].slotPhotos[0].dataUrl).toBe(await photoSrc());
    expect(JSON.parse(saved.planners[0].notes[1])).toEqual({ t: 'check', i: [{ x: 'Buy rope', c: true }] });

    await clickButton(app, 'File');
    await clickButton(app, 'Close Project');
    await app.find('[data-testid="no-project"]');
    pressInMain('ctrl+o');
    chooseInFileDialog('Open Project', file, true);
    expect(await eventually(() => pageTitle(app), (t) => t === 'Cards.vlpf — Vorlith', 15_000)).toBe('Cards.vlpf — Vorlith');
    await app.find('#scene-card-0 .sc-photo img');
    expect(await app.driver.executeScript<boolean>('return document.querySelector("#scene-card-1 input[type=checkbox]").checked')).toBe(true);
    expect(await app.driver.executeScript<string>('return document.querySelector("#scene-card-1 input[aria-label=Item]").value')).toBe('Buy rope');
  });
});
