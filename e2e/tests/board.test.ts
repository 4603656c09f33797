import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { By } from 'selenium-webdriver';
import { clickButton, eventually, launchVorlith, pressKeys, TempHome, type RunningApp } from '../support/vorlith';

interface StoredBoard {
  id: string;
  slotIds: (number | null)[];
  chapterTitles: (string | null)[];
  [key: string]: unknown;
}

const PER_SLOT = ['notes', 'titles', 'statuses', 'chapterTitles', 'slotModes', 'slotStacks', 'stackTitles', 'stackNotes', 'stackStatuses'];

async function storedBoard(app: RunningApp): Promise<StoredBoard | null> {
  const raw = await app.driver.executeScript<string | null>('return localStorage.getItem("fw-planners-v1")');
  if (!raw) return null;
  const list = JSON.parse(raw) as { planners: StoredBoard[]; activeId: string };
  return list.planners.find((b) => b.id === list.activeId) ?? null;
}

/** The saved board once `accept` holds for it. */
async function savedWhen(app: RunningApp, accept: (b: StoredBoard) => boolean): Promise<StoredBoard> {
  const board = await eventually(() => storedBoard(app), (b) => b !== null && accept(b), 15_000);
  if (!board || !accept(board)) throw new Error(`the working copy never reached the expected board: ${JSON.stringify(board?.slotIds)}`);
  return board;
}

function expectAligned(board: StoredBoard): void {
  const n = board.slotIds.length;
  for (const key of PER_SLOT) {
    const list = board[key];
    if (Array.isArray(list)) expect(list, key).toHaveLength(n);
  }
}

const cards = (app: RunningApp) => app.driver.executeScript<number>('return document.querySelectorAll("[data-track=\\"Track 1\\"] .bd-slot").length');

describe('the board in the real window', () => {
  const home = new TempHome();
  let app: RunningApp;
  beforeAll(async () => {
    app = await launchVorlith(home);
  });
  afterAll(async () => {
    await app?.stop().catch(() => undefined);
    home.dispose();
  });

  it('a new project shows its track and the orphan lane; adding, moving and removing keep every list aligned; Ctrl+Z undoes a removal', async () => {
    await app.find('[data-testid="no-project"]');
    // The menu's events reach the features' actions once the features are in.
    await app.find('#planner-root[data-features="ready"]');
    await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-file-new"))');
    await app.find('[data-testid="board"]');
    await app.waitForText('[data-track="Track 1"]', 'TRACK 1');
    await app.waitForText('[aria-label="Orphan Scenes"]', 'Orphan Scenes');
    const initial = await savedWhen(app, (b) => b.chapterTitles[3] === 'Orphan Scenes');
    expectAligned(initial);
    const before = await cards(app);
    expect(before).toBe(3);

    // Add: a blank card at the end of Track 1.
    await (await app.driver.findElement(By.css('[data-track="Track 1"] .bd-add'))).click();
    // The lane keeps an empty slot beside its blank card.
    const added = await savedWhen(app, (b) => b.slotIds.length === 6 && b.slotIds[3] === -1);
    expectAligned(added);
    expect(added.chapterTitles.indexOf('Orphan Scenes')).toBe(4);
    expect(added.slotIds.slice(4)).toEqual([-1, null]);

    // Move: the new card one place to the left with the keyboard, through the X server.
    await app.driver.executeScript('document.getElementById("scene-card-3").focus()');
    pressKeys('alt+Left');
    const moved = await savedWhen(app, (b) => b.slotIds[2] === -1 && b.slotIds[3] === null);
    expectAligned(moved);

    // Remove: the card leaves its slot; Ctrl+Z brings it back.
    await app.driver.executeScript('document.querySelector("#scene-card-2 [aria-label=\\"Delete from track\\"]").click()');
    const removed = await savedWhen(app, (b) => b.slotIds[2] === null);
    expectAligned(removed);
    await app.driver.executeScript('document.activeElement && document.activeElement.blur()');
    pressKeys('ctrl+z');
    const restored = await savedWhen(app, (b) => b.slotIds[2] === -1);
    expectAligned(restored);
    // The restored slot draws its scene card again (the card's title field), not an empty cell.
    expect(await app.driver.executeScript<boolean>('return document.querySelector("#scene-card-2.sc-card input[aria-label=\\"Title\\"]") !== null')).toBe(true);
  });

  it('opens the Navigation menu and closes it by a click outside or a choice; a page not built yet says so and leads back', async () => {
    const menu = await app.find('[aria-label="Open navigation menu"]');
    await menu.click();
    await app.waitForText('nav.bd-nav', 'Switch to Night Mode');
    // The account entry: signed in by the harness, though the menu may open before the session check answers.
    expect(await eventually(() => app.driver.executeScript<string>('return document.querySelector("nav.bd-nav .bd-nav-account")?.textContent ?? ""'), (t) => /SIGN (IN|OUT)/.test(t))).toMatch(/SIGN (IN|OUT)/);
    await (await app.driver.findElement(By.css('.bd-board-name'))).click();
    await eventually(() => app.driver.executeScript<boolean>('return document.querySelector("nav.bd-nav") === null'), (gone) => gone);
    expect(await app.driver.executeScript<boolean>('return document.querySelector("nav.bd-nav") === null')).toBe(true);

    // A page that is not built yet: the "not available yet" page names it, and its
    // button brings the writer back to the planner with the board as it was.
    await menu.click();
    await (await app.find('.bd-nav-item[data-route="/clinic"]')).click();
    await app.waitForText('main.unavailable', '/clinic');
    expect(await app.driver.executeScript<string>('return location.pathname')).toBe('/unavailable');
    await clickButton(app, 'Back to the planner');
    await app.find('[data-testid="board"]');
    expect(await app.driver.executeScript<string>('return location.pathname')).toBe('/planner');
  });

  it('moves a card to another board, and the working copy holds it there', async () => {
    // A second board, then back to the first.
    await (await app.find('.bd-switcher')).click();
    await (await app.driver.findElement(By.xpath('//button[text()="New Board"]'))).click();
    await app.waitForText('[data-testid="board-name"]', 'Thread 2');
    await app.driver.executeScript('document.activeElement && document.activeElement.blur()');
    await (await app.driver.findElement(By.xpath('//button[contains(@class, "bd-list-name") and text()="Board"]'))).click();
    await app.waitForText('[data-testid="board-name"]', 'Board');
    const firstId = await app.driver.executeScript<string>('return document.querySelector("[data-testid=project]").dataset.boardId');

    await app.driver.executeScript('document.querySelector("#scene-card-2 [aria-label=\\"Move to board\\"]").click()');
    await app.waitForText('[data-testid="move-to-board"]', 'Move card to board');
    await (await app.driver.findElement(By.xpath('//button[contains(@class, "bd-move-board")][.//span[text()="Thread 2"]]'))).click();
    await app.waitForText('[data-testid="move-to-board"]', 'Move to “Thread 2”?');
    await app.waitForText('[data-testid="move-to-board"]', 'Everything that transfers:');
    await (await app.driver.findElement(By.xpath('//button[text()="Move card"]'))).click();

    const saved = await eventually(
      async () => JSON.parse((await app.driver.executeScript<string>('return localStorage.getItem("fw-planners-v1")')) ?? '{}') as { planners?: StoredBoard[] },
      (list) => (list.planners ?? []).some((b) => b.id !== firstId && b.slotIds.includes(-1)),
      15_000,
    );
    const source = saved.planners?.find((b) => b.id === firstId) as StoredBoard;
    const target = saved.planners?.find((b) => b.id !== firstId) as StoredBoard;
    expect(source.slotIds[2]).toBeNull();
    const lane = target.chapterTitles.indexOf('Orphan Scenes');
    expect(lane).toBeGreaterThanOrEqual(0);
    expect(target.slotIds.indexOf(-1)).toBeGreaterThanOrEqual(lane);
    expectAligned(source);
    expectAligned(target);
  });
});
