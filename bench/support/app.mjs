// What the benchmarks that drive the real application share: the generated
// board, the application launched in a throw-away home, the page-side helper
// that waits for the next frame, and the floor measured in the same run.
//
// tsx loads the end-to-end support (TypeScript) and its WebDriver client (cd e2e && npm ci first).
import { spawnSync } from 'node:child_process';
import { readFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

export const root = resolve(import.meta.dirname, '../..');
const support = await import(pathToFileURL(join(root, 'e2e/support/vorlith.ts')).href);
export const { eventually } = support;

export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/** Page-side: `nextFrame()` resolves once the frame after the current one has been produced. */
export const NEXT_FRAME = 'const nextFrame = () => new Promise((r) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = () => r(); c.port2.postMessage(0); }));';

/**
 * One board of `slots` slots from bench/gen-project, as the local store holds
 * the board list. Scene texts live in their own files; the board alone decides
 * what is drawn.
 */
export function generatedBoard(slots, name = 'board') {
  const out = join(mkdtempSync(join(tmpdir(), 'vorlith-bench-')), `${name}.vlpf`);
  const gen = spawnSync(process.execPath, [join(root, 'bench/gen-project'), '--boards', '1', '--slots', String(slots), '--stack', '0', '--words', '60', out], { stdio: 'inherit' });
  if (gen.status !== 0) process.exit(1);
  const board = JSON.parse(readFileSync(out, 'utf8')).planners[0];
  const list = { planners: [{ ...board, notes: board.notes.map(() => null), stackNotes: board.stackNotes?.map(() => null) ?? null }], activeId: board.id };
  return { board, list };
}

/**
 * Launches the application in a fresh home, waits for its first page and runs
 * `body(app)`; the application is stopped and the home removed whatever happens.
 * `scriptTimeout` is for a loaded machine running a series of edits in one script.
 */
export async function withApp(body, { scriptTimeout = 300_000 } = {}) {
  const home = new support.TempHome();
  const app = await support.launchVorlith(home);
  try {
    await app.driver.manage().setTimeouts({ script: scriptTimeout });
    await app.find('[data-testid="no-project"]');
    return await body(app);
  } finally {
    await app.stop();
    home.dispose();
  }
}

/**
 * The floor: the smallest visible change (one card number rewritten) to the
 * next frame, on this machine; no change can reach the screen sooner. Times in ms.
 */
export function measureFloor(app, runs = 30) {
  return app.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    ${NEXT_FRAME}
    const times = [];
    (async () => {
      await nextFrame();
      const num = document.querySelector('.bd-track .bd-num') ?? document.querySelector('.bd-num');
      const text = num.textContent;
      for (let i = 0; i < ${runs}; i++) {
        const t0 = performance.now();
        num.textContent = i % 2 ? text : text + ' ';
        await nextFrame();
        times.push(performance.now() - t0);
        for (let f = 0; f < 6; f++) await nextFrame();
      }
      num.textContent = text;
      done(times);
    })();`);
}
