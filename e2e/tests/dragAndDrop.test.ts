import { spawnSync } from 'node:child_process';
import { describe, expect, it } from 'vitest';
import { eventually, pressKeys, TempHome, type RunningApp } from '../support/vorlith';
import { appForSuite } from '../support/suite';

interface StoredBoard {
  slotIds: (number | null)[];
  titles: (string | null)[];
  chapterTitles: (string | null)[] | null;
  slotStacks: (number[] | null)[];
  stackTitles: ((string | null)[] | null)[] | null;
}

async function storedBoard(app: RunningApp): Promise<StoredBoard | null> {
  const raw = await app.driver.executeScript<string | null>('return localStorage.getItem("fw-planners-v1")');
  if (!raw) return null;
  const list = JSON.parse(raw) as { planners: (StoredBoard & { id: string })[]; activeId: string };
  return list.planners.find((b) => b.id === list.activeId) ?? null;
}

/** The working copy once it shows what `accept` wants. */
async function savedWhen(app: RunningApp, accept: (b: StoredBoard) => boolean): Promise<StoredBoard> {
  const board = await eventually(() => storedBoard(app), (b) => b !== null && accept(b), 30_000);
  if (!board || !accept(board)) throw new Error(`the working copy never reached the expected board: ${JSON.stringify({ titles: board?.titles, stacks: board?.stackTitles })}`);
  return board;
}

const titles = (b: StoredBoard, n: number): (string | null)[] => b.titles.slice(0, n);

function xdotool(...args: string[]): void {
  const result = spawnSync('xdotool', args, { encoding: 'utf8', timeout: 10_000 });
  if (result.status !== 0) throw new Error(`xdotool ${args.join(' ')} failed: ${result.stderr}`);
}

const sleep = (ms: number): Promise<void> => new Promise((r) => setTimeout(r, ms));

/** Where the page's viewport starts on the screen: the pointer put somewhere in the window, then read back by the page. */
async function viewportOrigin(app: RunningApp): Promise<{ x: number; y: number }> {
  await app.driver.executeScript('window.__lastPointer = null; addEventListener("mousemove", (e) => (window.__lastPointer = [e.screenX, e.screenY, e.clientX, e.clientY]), { capture: true })');
  const win = spawnSync('xdotool', ['search', '--onlyvisible', '--name', '^Vorlith$', 'getwindowgeometry', '--shell'], { encoding: 'utf8' }).stdout;
  const x = Number(/X=(\d+)/.exec(win)?.[1] ?? 0) + 300;
  const y = Number(/Y=(\d+)/.exec(win)?.[1] ?? 0) + 300;
  xdotool('mousemove', String(x), String(y));
  await sleep(100);
  xdotool('mousemove', String(x + 5), String(y + 5));
  const seen = await eventually(() => app.driver.executeScript<number[] | null>('return window.__lastPointer'), (p) => p !== null);
  if (!seen) throw new Error('the page never saw the pointer');
  return { x: (seen[0] as number) - (seen[2] as number), y: (seen[1] as number) - (seen[3] as number) };
}

/** A point of an element, in the page's coordinates: `dx` from its left edge, `dy` down (halfway when absent). */
async function pointOf(app: RunningApp, css: string, dx: number, dy?: number): Promise<{ x: number; y: number }> {
  const rect = await app.driver.executeScript<{ left: number; top: number; height: number } | null>(
    'const e = document.querySelector(arguments[0]); if (!e) return null; e.scrollIntoView({ block: "center", inline: "nearest" }); const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, height: r.height };',
    css,
  );
  if (!rect) throw new Error(`nothing matches ${css}`);
  return { x: Math.round(rect.left + dx), y: Math.round(rect.top + (dy ?? Math.min(rect.height / 2, 80))) };
}

/** A card's grip for the mouse: its number, clear of its fields and buttons. */
const cardBody = (app: RunningApp, slot: number) => pointOf(app, `#scene-card-${slot} .bd-num`, 4, 6);

/** Whether the page comes to show something matching `css`. */
const shown = (app: RunningApp, css: string): Promise<boolean> =>
  eventually(() => app.driver.executeScript<boolean>('return document.querySelector(arguments[0]) !== null', css), (yes) => yes, 20_000);

/**
 * Presses the real mouse button on `from`, moves it in steps to `to` and lets
 * go once the page shows the drop place `over` lit (a loaded machine delivers
 * pointer moves late; the hand of a writer waits for the highlight too).
 */
async function mouseDrag(app: RunningApp, origin: { x: number; y: number }, from: { x: number; y: number }, to: { x: number; y: number }, over: string): Promise<void> {
  const at = (p: { x: number; y: number }) => [String(Math.round(origin.x + p.x)), String(Math.round(origin.y + p.y))];
  xdotool('mousemove', ...at(from));
  await sleep(100);
  xdotool('mousedown', '1');
  xdotool('mousemove', ...at({ x: from.x + 12, y: from.y }));
  expect(await shown(app, '.bd-dnd.is-dragging')).toBe(true);
  const steps = 8;
  for (let k = 1; k <= steps; k++) {
    xdotool('mousemove', ...at({ x: from.x + ((to.x - from.x) * k) / steps, y: from.y + ((to.y - from.y) * k) / steps }));
    await sleep(60);
  }
  expect(await shown(app, `${over}.is-over`)).toBe(true);
  xdotool('mouseup', '1');
  await shown(app, '.bd-dnd:not(.is-dragging)');
}

async function focusCard(app: RunningApp, slot: number): Promise<void> {
  await app.driver.executeScript(`const c = document.getElementById('scene-card-${slot}'); c.scrollIntoView({ block: 'center' }); c.focus();`);
}

/** A keyboard drag of the card in `slot`: Space, the arrow keys until `over` is lit, Space. */
async function keyDrag(app: RunningApp, slot: number, arrows: string[], over: string): Promise<void> {
  await focusCard(app, slot);
  pressKeys('space');
  expect(await shown(app, '.bd-dnd.is-dragging')).toBe(true);
  for (const arrow of arrows) {
    pressKeys(arrow);
    await sleep(200);
  }
  expect(await shown(app, `${over}.is-over`)).toBe(true);
  pressKeys('space');
  await shown(app, '.bd-dnd:not(.is-dragging)');
}

describe('dragging cards on the board in the real window', () => {
  const app = appForSuite(new TempHome());

  it('drags a card into a gap and onto another card with the mouse, each drop one undo step kept in the working copy', async () => {
    await app.find('#planner-root[data-features="ready"]');
    // A board in the working copy, as the writer left it: one track of three scenes and an empty cell.
    const seeded = { id: 'b1', name: 'Board', slotIds: [-1, -1, -1, null], titles: ['Arrival', 'Bargain', 'Crossing', null], notes: [null, null, null, null], statuses: [null, null, null, null], chapterTitles: ['Track 1', null, null, null], slotStacks: [null, null, null, null] };
    await app.driver.executeScript('localStorage.setItem("fw-planners-v1", arguments[0]); location.reload()', JSON.stringify({ planners: [seeded], activeId: 'b1' }));
    await app.find('#scene-card-2');
    const start = await savedWhen(app, (b) => titles(b, 3).join() === 'Arrival,Bargain,Crossing');
    expect(start.chapterTitles?.[0]).toBe('Track 1');

    const origin = await viewportOrigin(app);
    // "Crossing" into the gap before the track's first card: it becomes the first card, still in the track.
    await mouseDrag(app, origin, await cardBody(app, 2), await pointOf(app, '[data-drag-slot="0"]', -3), '.bd-gap[data-gap="0"]');
    const moved = await savedWhen(app, (b) => titles(b, 3).join() === 'Crossing,Arrival,Bargain');
    expect(moved.chapterTitles?.[0]).toBe('Track 1');
    expect(moved.chapterTitles?.[1] ?? null).toBeNull();

    // "Bargain" onto "Arrival": it joins Arrival's stack and its slot is left empty.
    await mouseDrag(app, origin, await cardBody(app, 2), await pointOf(app, '#scene-card-1', 100, 20), '[data-drag-slot="1"]');
    const merged = await savedWhen(app, (b) => b.stackTitles?.[1]?.[0] === 'Bargain');
    expect(merged.slotIds[2]).toBeNull();
    expect(merged.slotStacks[1]).toEqual([-1]);

    // One Ctrl+Z takes the merge back whole.
    await focusCard(app, 0);
    pressKeys('ctrl+z');
    const undone = await savedWhen(app, (b) => titles(b, 3).join() === 'Crossing,Arrival,Bargain');
    expect(undone.slotStacks[1] ?? null).toBeNull();
  });

  it('does the same from the keyboard: Space picks a card up, the arrow keys move it, Space drops it', async () => {
    // "Arrival" (slot 1) into the gap before "Crossing": past its own gap and Crossing's card.
    await keyDrag(app, 1, ['Left', 'Left', 'Left'], '.bd-gap[data-gap="0"]');
    await savedWhen(app, (b) => titles(b, 3).join() === 'Arrival,Crossing,Bargain');

    // "Bargain" (slot 2) past its own gap onto "Crossing": a merge.
    await keyDrag(app, 2, ['Left', 'Left'], '[data-drag-slot="1"]');
    const merged = await savedWhen(app, (b) => b.stackTitles?.[1]?.[0] === 'Bargain');
    expect(merged.titles[1]).toBe('Crossing');
    expect(merged.slotIds[2]).toBeNull();

    // Escape puts a picked-up card back: nothing changes.
    await focusCard(app, 0);
    pressKeys('space');
    expect(await shown(app, '.bd-dnd.is-dragging')).toBe(true);
    pressKeys('Right');
    await sleep(200);
    pressKeys('Escape');
    await shown(app, '.bd-dnd:not(.is-dragging)');
    await sleep(500);
    expect(titles((await storedBoard(app)) as StoredBoard, 2)).toEqual(['Arrival', 'Crossing']);
  });
});
