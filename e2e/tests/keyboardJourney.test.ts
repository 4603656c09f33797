// A writer who never touches the mouse: every key below goes through the X
// server (xdotool), so it meets the native menu's accelerators exactly as a real
// keyboard does. After each step the test looks at where the focus is: on the
// thing just acted on, and never on the page's body. The page counts pointer
// presses, and there must be none.
import { spawnSync } from 'node:child_process';
import { describe, expect, it } from 'vitest';
import { watchAccessibility } from '../support/accessibility';
import { appForSuite } from '../support/suite';
import { eventually, pressKeys, TempHome, untilGone, type RunningApp } from '../support/vorlith';

interface Focus {
  tag: string;
  id: string;
  role: string;
  label: string;
  text: string;
  /** The track (its aria-label) holding the focused element, if any. */
  track: string | null;
  inDialog: boolean;
  inMenu: boolean;
}

const focusNow = (app: RunningApp): Promise<Focus> =>
  app.driver.executeScript<Focus>(`
    const a = document.activeElement;
    return {
      tag: a ? a.tagName : 'NONE',
      id: a?.id ?? '',
      role: a?.getAttribute('role') ?? '',
      label: a?.getAttribute('aria-label') ?? '',
      text: (a?.textContent ?? '').trim().slice(0, 80),
      track: a?.closest('.bd-track, .bd-orphans')?.getAttribute('aria-label') ?? null,
      inDialog: !!a?.closest('[role="dialog"]:not([hidden]), [role="alertdialog"]'),
      inMenu: !!a?.closest('[role="menu"]'),
    };`);

/** Waits for the focus to satisfy `accept`; fails with where it was. */
async function focusWhere(app: RunningApp, what: string, accept: (f: Focus) => boolean): Promise<Focus> {
  const f = await eventually(() => focusNow(app), accept, 10_000);
  expect(f.tag, `${what}: focus on the page's body`).not.toBe('BODY');
  expect(accept(f), `${what}: focus is on ${JSON.stringify(f)}`).toBe(true);
  return f;
}

const onCard = (f: Focus): boolean => f.id.startsWith('scene-card-');
const said = (app: RunningApp): Promise<string> => app.driver.executeScript<string>('return document.querySelector("[data-testid=live-region]")?.textContent ?? ""');
/** The cards whose title holds `title` (a copy is titled "… (copy)"). */
const cardsTitled = (app: RunningApp, title: string): Promise<number> =>
  app.driver.executeScript<number>('return [...document.querySelectorAll(\'[id^="scene-card-"]\')].filter((c) => (c.getAttribute("aria-label") ?? "").includes(" " + arguments[0])).length', title);

/** Types text as the X server delivers it, into the focused field. */
function typeText(text: string): void {
  const result = spawnSync('xdotool', ['search', '--onlyvisible', '--name', '^Vorlith$', 'windowfocus', '--sync', 'type', '--delay', '40', text], { encoding: 'utf8', timeout: 20_000 });
  if (result.status !== 0) throw new Error(`xdotool failed: ${result.stderr}`);
}

describe('a keyboard-only working session', () => {
  const app = appForSuite(new TempHome());

  it('creates a project, fills a new track, moves, duplicates, deletes and undoes, and opens and closes the dialogs — all from the keyboard', async () => {
    await app.find('[data-testid="no-project"]');
    await watchAccessibility(app.driver);
    await app.driver.executeScript('window.__pointerPresses = 0; window.addEventListener("pointerdown", () => window.__pointerPresses++, true);');

    // New Project from a starter is the first screen's button (the menu's Ctrl+N
    // makes a blank project): Tab reaches it, Enter opens the dialog, which takes
    // the keyboard on the chosen category's tab.
    for (let k = 0; k < 30 && !(await focusNow(app)).text.startsWith('New Project'); k++) pressKeys('Tab');
    await focusWhere(app, 'the first screen\'s New Project', (f) => f.tag === 'BUTTON' && f.text.startsWith('New Project'));
    pressKeys('Return');
    await focusWhere(app, 'New Project opened', (f) => f.inDialog && f.role === 'tab');
    pressKeys('Down');
    await focusWhere(app, 'the next category', (f) => f.role === 'tab' && f.text.startsWith('Series'));
    pressKeys('Up');
    await focusWhere(app, 'back to Fiction', (f) => f.role === 'tab' && f.text.startsWith('Fiction'));
    pressKeys('Tab', 'space');
    await focusWhere(app, 'a starter chosen', (f) => f.inDialog && f.tag === 'BUTTON' && f.role !== 'tab');
    // Shift+Tab to the tab list, once more round to the last button: Create Project.
    pressKeys('shift+Tab', 'shift+Tab');
    await focusWhere(app, 'Create Project', (f) => f.text === 'Create Project');
    pressKeys('Return');
    await app.find('[data-testid="project"]');
    await focusWhere(app, 'the new project', onCard);

    // A new track (the menu's key), then the focus goes down into it by the arrow keys.
    const tracksBefore = await app.driver.executeScript<number>('return document.querySelectorAll(".bd-track").length');
    pressKeys('ctrl+alt+t');
    await eventually(() => app.driver.executeScript<number>('return document.querySelectorAll(".bd-track").length'), (n) => n === tracksBefore + 1);
    const newTrack = await app.driver.executeScript<string>('const t = [...document.querySelectorAll(".bd-track")]; return t[t.length - 1].getAttribute("aria-label")');
    await focusWhere(app, 'after adding a track', onCard);
    for (let k = 0; k < 20 && (await focusNow(app)).track !== newTrack; k++) pressKeys('Down');
    await focusWhere(app, 'down into the new track', (f) => onCard(f) && f.track === newTrack);

    // Three cards: Tab to the track's "Add Blank Scene Card", Enter adds one and
    // the focus goes to it; F2 writes its title, Enter puts the keyboard back.
    for (const title of ['Harbour at dawn', 'The letter', 'Storm warning']) {
      pressKeys('Tab');
      await focusWhere(app, 'the add tile', (f) => f.text.startsWith('Add Blank Scene Card'));
      pressKeys('Return');
      await focusWhere(app, 'the added card', (f) => onCard(f) && f.track === newTrack && f.label.endsWith(' Scene'));
      pressKeys('F2');
      await focusWhere(app, 'its title', (f) => f.label === 'Title');
      typeText(title);
      pressKeys('Return');
      await focusWhere(app, `the card titled ${title}`, (f) => onCard(f) && f.label.endsWith(` ${title}`));
    }

    // Alt+Up: the card goes to the end of the track above, the focus with it.
    pressKeys('alt+Up');
    const moved = await focusWhere(app, 'the moved card', (f) => onCard(f) && f.label.endsWith(' Storm warning') && f.track !== newTrack);
    expect(await eventually(() => said(app), (s) => s.startsWith('Moved from'))).toContain('“Storm warning”');

    // Duplicate, delete and undo, each said in the live region, the focus staying on the card's place.
    pressKeys('ctrl+shift+d');
    expect(await eventually(() => cardsTitled(app, 'Storm warning'), (n) => n === 2)).toBe(2);
    expect(await eventually(() => said(app), (s) => s.startsWith('Duplicated'))).toContain('Storm warning');
    await focusWhere(app, 'after duplicating', (f) => f.id === moved.id);
    pressKeys('Delete');
    expect(await eventually(() => cardsTitled(app, 'Storm warning'), (n) => n === 1)).toBe(1);
    expect(await eventually(() => said(app), (s) => s.startsWith('Deleted'))).toContain('Storm warning');
    await focusWhere(app, 'after deleting', (f) => f.id === moved.id);
    pressKeys('ctrl+z');
    expect(await eventually(() => cardsTitled(app, 'Storm warning'), (n) => n === 2)).toBe(2);
    expect(await eventually(() => said(app), (s) => s === 'Undone')).toBe('Undone');
    await focusWhere(app, 'after undoing', onCard);

    // The card's actions (Shift+F10): a menu the arrow keys move in; Escape goes back to the card.
    const card = (await focusNow(app)).id;
    pressKeys('shift+F10');
    await focusWhere(app, 'the action menu', (f) => f.inMenu && f.role === 'menuitem');
    pressKeys('Down');
    await focusWhere(app, 'the second action', (f) => f.inMenu && f.text.startsWith('Move Left'));
    pressKeys('Escape');
    await focusWhere(app, 'back from the action menu', (f) => f.id === card);

    // Every dialog the keyboard opens takes the focus, keeps Tab inside, and gives it back on Escape.
    const dialogs: [string, string[]][] = [
      ['Go to slot', ['ctrl+shift+g']],
      ['Export', ['ctrl+e']],
      // With unsaved work, New Project asks first: that question is the dialog here.
      ['New Project', ['ctrl+n']],
      // The native menu bar: F10 opens its first menu (Vorlith), over File to Edit, up to its last item.
      ['Keyboard Shortcuts', ['F10', 'Right', 'Right', 'Up', 'Return']],
    ];
    for (const [name, keys] of dialogs) {
      pressKeys(...keys);
      await focusWhere(app, `${name} opened`, (f) => f.inDialog);
      if (name !== 'Go to slot') {
        // Go to slot is a field over the board, not a modal: leaving it closes it.
        pressKeys(...Array.from({ length: 40 }, () => 'Tab'));
        await focusWhere(app, `${name} after forty Tabs`, (f) => f.inDialog);
      }
      pressKeys('Escape');
      expect(await untilGone(app, '[role="dialog"]:not([hidden]), [role="alertdialog"]'), `${name} closed`).toBe(0);
      await focusWhere(app, `back from ${name}`, (f) => f.id === card);
    }

    expect(await app.driver.executeScript<number>('return window.__pointerPresses')).toBe(0);
  });
});
