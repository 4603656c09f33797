import { describe, expect, it } from 'vitest';
import { By, Key } from 'selenium-webdriver';
import { eventually, TempHome, type RunningApp } from '../support/vorlith';
import { appForSuite } from '../support/suite';

interface StoredBoard {
  slotIds: (number | null)[];
  slotStacks: (number[] | null)[];
  [key: string]: unknown;
}

const STACK_LISTS = ['slotStacks', 'stackTitles', 'stackNotes', 'stackStatuses', 'stackChars', 'stackModes', 'stackChapterTags', 'stackChapterExclude'];

async function storedBoard(app: RunningApp): Promise<StoredBoard | null> {
  const raw = await app.driver.executeScript<string | null>('return localStorage.getItem("fw-planners-v1")');
  if (!raw) return null;
  const list = JSON.parse(raw) as { planners: StoredBoard[]; activeId: string };
  return list.planners.find((b) => (b as unknown as { id: string }).id === list.activeId) ?? null;
}

async function savedWhen(app: RunningApp, accept: (b: StoredBoard) => boolean): Promise<StoredBoard> {
  const board = await eventually(() => storedBoard(app), (b) => b !== null && accept(b), 15_000);
  if (!board || !accept(board)) throw new Error(`the working copy never reached the expected board: ${JSON.stringify(board?.['stackTitles'])}`);
  return board;
}

/** Every per-entry list of slot 0 is as long as its stack. */
function expectEntriesAligned(board: StoredBoard): void {
  const size = board.slotStacks[0]?.length ?? 0;
  for (const key of STACK_LISTS) {
    const inner = (board[key] as (unknown[] | null)[] | null)?.[0];
    if (inner) expect(inner, key).toHaveLength(size);
  }
}

const titlesOf = (b: StoredBoard): unknown => (b['stackTitles'] as (unknown[] | null)[] | null)?.[0] ?? null;

async function typeInto(app: RunningApp, css: string, text: string): Promise<void> {
  const field = await app.find(css);
  await field.click();
  await field.clear();
  await field.sendKeys(text);
  // Leaving the field writes it.
  await app.driver.executeScript('arguments[0].blur()', field);
}

describe('the scene card and the stack panel in the real window', () => {
  const app = appForSuite(new TempHome());

  it('opens a stack panel, adds, reorders and removes entries through it; the working copy keeps every entry list aligned', async () => {
    await app.find('#planner-root[data-features="ready"]');
    await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-file-new"))');
    await app.find('[data-testid="board"]');
    // Starter Beats places a blank card into the first empty slot.
    await (await app.find('.bd-starter-card[data-card="-1"]')).click();
    await savedWhen(app, (b) => b.slotIds[0] === -1);
    const first = await app.find('#scene-card-0');
    // The focused card is where the menu's Add to Stack goes when the pointer is elsewhere.
    await app.driver.executeScript('arguments[0].focus(); arguments[0].click()', first);
    // The real pointer leaves the cards too (it rested where Starter Beats was clicked, and a card may now sit under it).
    await app.driver.actions().move({ x: 1, y: 1 }).perform();
    await app.driver.executeScript('document.querySelector("[data-testid=board]").dispatchEvent(new MouseEvent("mouseleave"))');
    await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-add-beat-to-stack"))');
    await savedWhen(app, (b) => (b.slotStacks[0]?.length ?? 0) === 1);

    // "View" opens the panel with the slot's card and its entry.
    await (await app.find('#scene-card-0 button[title="Open stack popup"]')).click();
    const panel = await app.find('[data-testid="stack-panel"]');
    expect(await panel.findElements(By.css('.sp-column'))).toHaveLength(2);

    // Add: "Duplicate card" on the entry makes a second entry after it.
    const title = (column: number) => `[data-testid="stack-panel"] .sp-column[data-column="${column}"] input[aria-label="Title"]`;
    await typeInto(app, title(1), 'Alpha');
    await savedWhen(app, (b) => JSON.stringify(titlesOf(b)) === '["Alpha"]');
    await (await panel.findElements(By.css('.sp-column[data-column="1"] button[aria-label="Duplicate card"]')))[0]!.click();
    let board = await savedWhen(app, (b) => (b.slotStacks[0]?.length ?? 0) === 2);
    expect(titlesOf(board)).toEqual(['Alpha', 'Alpha (copy)']);
    expectEntriesAligned(board);
    await typeInto(app, title(2), 'Beta');
    await savedWhen(app, (b) => JSON.stringify(titlesOf(b)) === '["Alpha","Beta"]');

    // Reorder: "Move right" on the first entry, and the keyboard on the moved column.
    await (await app.find('[data-testid="stack-panel"] .sp-column[data-column="1"] button[aria-label="Move right"]')).click();
    board = await savedWhen(app, (b) => JSON.stringify(titlesOf(b)) === '["Beta","Alpha"]');
    expectEntriesAligned(board);

    // Remove: "Remove card" on an entry takes it with all its values.
    await (await app.find('[data-testid="stack-panel"] .sp-column[data-column="2"] button[aria-label="Remove card"]')).click();
    board = await savedWhen(app, (b) => JSON.stringify(titlesOf(b)) === '["Beta"]');
    expectEntriesAligned(board);
    expect(board.slotStacks[0]).toHaveLength(1);

    // The card on the board shows the stack at once; Escape closes the panel.
    await app.waitForText('#scene-card-0 .sc-stack-count', '×2 cards');
    await app.driver.executeScript('document.querySelector("[data-testid=stack-panel]").dispatchEvent(new KeyboardEvent("keydown", {key: "Escape", bubbles: true}))');
    await eventually(() => app.driver.findElements(By.css('[data-testid="stack-panel"]')), (els) => els.length === 0);
  });

  it('the chapter picker tags a card; a name another card carries goes through the conflict dialog', async () => {
    // A second card, from Starter Beats into the next empty slot.
    await (await app.find('.bd-starter-card[data-card="-1"]')).click();
    await savedWhen(app, (b) => b.slotIds[1] === -1);
    const chapters = (b: StoredBoard) => (b['slotChapterTags'] as (string | null)[] | null) ?? [];

    await (await app.find('#scene-card-0 .sc-chapter')).click();
    const field = await app.find('#scene-card-0 input[aria-label="Chapter name"]');
    // Lower-case names: under a loaded X server a typed capital sometimes loses its Shift.
    await field.sendKeys('arrival', Key.ENTER);
    let board = await savedWhen(app, (b) => chapters(b)[0] === 'arrival');
    expect(board['chapterOrder']).toEqual(['arrival']);
    await app.waitForText('#scene-card-0 .sc-chapter', 'arrival');

    // The second card picks the same name: the dialog asks first.
    await (await app.find('#scene-card-1 .sc-chapter')).click();
    await (await app.driver.findElement(By.xpath('//*[@id="scene-card-1"]//div[@role="menu"]//button[normalize-space()="arrival"]'))).click();
    const dialog = await app.find('[role="dialog"]:not([hidden])');
    expect(await dialog.getText()).toContain('“arrival” is already assigned to another card. Choose how to handle this.');
    await (await dialog.findElement(By.css('.sc-conflict-choice'))).click();
    const rename = await app.find('[role="dialog"]:not([hidden]) input');
    await rename.sendKeys("arrival' again", Key.ENTER);
    board = await savedWhen(app, (b) => chapters(b)[1] === 'arrival again');
    expect(chapters(board).slice(0, 2)).toEqual(['arrival', 'arrival again']);
    expect(await app.driver.findElements(By.css('[role="dialog"]:not([hidden])'))).toHaveLength(0);

    // "✕" takes the first card out of its chapter, and the chapter leaves the order.
    await (await app.find('#scene-card-0 button[aria-label="Remove chapter arrival"]')).click();
    board = await savedWhen(app, (b) => chapters(b)[0] === null);
    expect(board['chapterOrder']).toEqual(['arrival again']);
  });

  it('changing the density changes what a card shows', async () => {
    const shows = () =>
      app.driver.executeScript<{ density: string; synopsis: boolean; identity: boolean; target: string; location: boolean }>(`
        const card = document.querySelector('#scene-card-0');
        return {
          density: card.dataset.density,
          synopsis: !!card.querySelector('textarea[aria-label="Synopsis"]'),
          identity: !!card.querySelector('.sc-identity'),
          target: card.querySelector('.sc-target span')?.textContent ?? '',
          location: !!card.querySelector('.sc-location'),
        };`);
    expect(await shows()).toEqual({ density: 'full', synopsis: true, identity: true, target: 'TWC', location: true });
    const density = async (label: string) => app.driver.findElement(By.xpath(`//button[normalize-space()="${label}" and starts-with(@title, "Switch to")]`));
    await (await density('Full')).click();
    await eventually(shows, (s) => s.density === 'mini');
    expect(await shows()).toEqual({ density: 'mini', synopsis: true, identity: true, target: 'TWC', location: false });
    await (await density('Mini')).click();
    await eventually(shows, (s) => s.density === 'compact');
    expect(await shows()).toEqual({ density: 'compact', synopsis: false, identity: false, target: 'WC', location: false });
  });
});
