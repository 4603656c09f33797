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
  const board = await eventually(() => storedBoard(app), (b) => b !== null && accept(b), 15_000);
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
  return { x: x + 5 - (seen[2] as number), y: y + 5 - (seen[3] as number) };
}

/** A point of an element, in the page's coordinates: `dx` from its left edge, halfway down. */
async function pointOf(app: RunningApp, css: string, dx: number): Promise<{ x: number; y: number }> {
  const rect = await app.driver.executeScript<{ left: number; top: number; height: number } | null>(
    'const e = document.querySelector(arguments[0]); if (!e) return null; e.scrollIntoView({ block: "center", inline: "nearest" }); const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, height: r.height };',
    css,
  );
  if (!rect) throw new Error(`nothing matches ${css}`);
  return { x: Math.round(rect.left + dx), y: Math.round(rect.top + Math.min(rect.height / 2, 80)) };
}

/** Presses the real mouse button on `from`, moves it in steps to `to` and lets go. */
async function mouseDrag(origin: { x: number; y: number }, from: { x: number; y: number }, to: { x: number; y: number }): Promise<void> {
  const at = (p: { x: number; y: number }) => [String(origin.x + p.x), String(origin.y + p.y)];
  xdotool('mousemove', ...at(from));
  await sleep(100);
  xdotool('mousedown', '1');
  const steps = 12;
  for (let k = 1; k <= steps; k++) {
    xdotool('mousemove', ...at({ x: from.x + ((to.x - from.x) * k) / steps, y: from.y + ((to.y - from.y) * k) / steps }));
    await sleep(40);
  }
  await sleep(150);
  xdotool('mouseup', '1');
  await sleep(150);
}

async function focusCard(app: RunningApp, slot: number): Promise<void> {
  await app.driver.executeScript(`const c = document.getElementById('scene-card-${slot}'); c.scrollIntoView({ block: 'center' }); c.focus();`);
}

async function titleCard(app: RunningApp, slot: number, title: string): Promise<void> {
  await app.driver.executeScript(
    `const f = document.querySelector('#scene-card-${slot} input.sc-title, #scene-card-${slot} textarea.sc-title');
     f.focus();
     const set = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(f), 'value').set;
     set.call(f, arguments[0]);
     f.dispatchEvent(new Event('input', { bubbles: true }));
     f.blur();`,
    title,
  );
}

describe('dragging cards on the board in the real window', () => {
  const app = appForSuite(new TempHome());

  it('drags a card into a gap and onto another card with the mouse, each drop one undo step kept in the working copy', async () => {
    await app.find('#planner-root[data-features="ready"]');
    await app.driver.executeScript('window.dispatchEvent(new CustomEvent("host-file-new"))');
    await app.find('[data-testid="board"]');
    for (const title of ['Arrival', 'Bargain', 'Crossing']) {
      await (await app.find('.bd-starter-card[data-card="-1"]')).click();
      const board = await savedWhen(app, (b) => b.slotIds.filter((c) => c === -1).length >= ['Arrival', 'Bargain', 'Crossing'].indexOf(title) + 2);
      const slot = board.slotIds.findIndex((c, i) => c === -1 && board.titles[i] === null && board.chapterTitles?.[i] !== 'Orphan Scenes');
      await titleCard(app, slot, title);
    }
    const start = await savedWhen(app, (b) => titles(b, 3).join() === 'Arrival,Bargain,Crossing');
    expect(start.chapterTitles?.[0]).toBe('Track 1');

    const origin = await viewportOrigin(app);
    // "Crossing" into the gap before the track's first card: it becomes the first card, still in the track.
    await mouseDrag(origin, await pointOf(app, '#scene-card-2', 100), await pointOf(app, '[data-drag-slot="0"]', -3));
    const moved = await savedWhen(app, (b) => titles(b, 3).join() === 'Crossing,Arrival,Bargain');
    expect(moved.chapterTitles?.[0]).toBe('Track 1');
    expect(moved.chapterTitles?.[1] ?? null).toBeNull();

    // "Bargain" onto "Arrival": it joins Arrival's stack and its slot is left empty.
    await mouseDrag(origin, await pointOf(app, '#scene-card-2', 100), await pointOf(app, '#scene-card-1', 100));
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
    // "Arrival" (slot 1) one place left, into the gap before "Crossing".
    await focusCard(app, 1);
    pressKeys('space', 'Left', 'space');
    await savedWhen(app, (b) => titles(b, 3).join() === 'Arrival,Crossing,Bargain');

    // "Bargain" (slot 2) left past the gap onto "Crossing": a merge.
    await focusCard(app, 2);
    pressKeys('space', 'Left', 'Left', 'space');
    const merged = await savedWhen(app, (b) => b.stackTitles?.[1]?.[0] === 'Bargain');
    expect(merged.titles[1]).toBe('Crossing');
    expect(merged.slotIds[2]).toBeNull();

    // Escape puts a picked-up card back: nothing changes.
    await focusCard(app, 0);
    pressKeys('space', 'Right', 'Escape');
    await sleep(500);
    const after = await storedBoard(app);
    expect(titles(after as StoredBoard, 2)).toEqual(['Arrival', 'Crossing']);
  });
});
