#!/usr/bin/env node
// The Arcs overlay in the real application, on the 1,000-slot board of
// bench/gen-project with 300 arc elements (100 questions, 100 plants, 100
// knowledge items): from the toolbar button's click to the overlay drawn (goal
// ≤ 300 ms, median), and the overlay toggled (shown, then hidden) against the
// floor, the smallest visible change to the next frame, measured in the same run
// (goal ≤ 1.3×).
//
//   DISPLAY=:N VORLITH_BIN=build/shell/vorlith dbus-run-session -- ui/node_modules/.bin/tsx bench/arcs/overlay.mjs
import { spawnSync } from 'node:child_process';
import { readFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const root = resolve(import.meta.dirname, '../..');
const { launchVorlith, TempHome, eventually } = await import(pathToFileURL(join(root, 'e2e/support/vorlith.ts')).href);

const SLOTS = 1000;
const EACH = 100;
const out = join(mkdtempSync(join(tmpdir(), 'vorlith-bench-')), 'arcs.vlpf');
const gen = spawnSync(process.execPath, [join(root, 'bench/gen-project'), '--boards', '1', '--slots', String(SLOTS), '--stack', '0', '--words', '60', out], { stdio: 'inherit' });
if (gen.status !== 0) process.exit(1);
const board = JSON.parse(readFileSync(out, 'utf8')).planners[0];
const list = { planners: [{ ...board, notes: board.notes.map(() => null), stackNotes: null }], activeId: board.id };
const arc = (k, start, steps, close) => ({ status: k % 5 === 0 ? 'paid-off' : 'open', stackIdx: null, notes: '', [start]: (k * 7) % SLOTS, [steps]: [(k * 3) % SLOTS, (k * 11) % SLOTS], [close]: k % 3 === 0 ? (k * 13) % SLOTS : null, arcNotes: { [String((k * 7) % SLOTS)]: { note: 'beat', color: '#22c55e' } } });
const questions = Array.from({ length: EACH }, (_, k) => ({ id: `sq-${k}`, text: `Question ${k}`, type: 'central', ...arc(k, 'raisedAt', 'stages', 'answeredAt') }));
const plants = Array.from({ length: EACH }, (_, k) => ({ id: `pp-${k}`, name: `Plant ${k}`, type: 'object', ...arc(k, 'plantedAt', 'appearances', 'payoffAt') }));
const knowledge = Array.from({ length: EACH }, (_, k) => ({ id: `kn-${k}`, name: `Secret ${k}`, type: 'reveal', ...arc(k, 'raisedAt', 'stages', 'resolvedAt') }));

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const NEXT_FRAME = 'const nextFrame = () => new Promise((r) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = () => r(); c.port2.postMessage(0); }));';
const home = new TempHome();
const app = await launchVorlith(home);
await app.driver.manage().setTimeouts({ script: 300_000 });
try {
  await app.find('[data-testid="no-project"]');
  await app.driver.executeScript(
    `localStorage.setItem("fw-planners-v1", arguments[0]);
     localStorage.setItem("fw-story-questions-v1-" + arguments[1], arguments[2]);
     localStorage.setItem("pp_v1_" + arguments[1], arguments[3]);
     localStorage.setItem("kn_v1_" + arguments[1], arguments[4]);
     location.reload();`,
    JSON.stringify(list), board.id, JSON.stringify(questions), JSON.stringify(plants), JSON.stringify(knowledge),
  );
  await eventually(() => app.driver.executeScript('return document.querySelector("button[aria-label^=\\"Arcs:\\"]") !== null && document.querySelector("#scene-card-0") !== null').catch(() => false), (v) => v === true, 30_000);
  const result = await app.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    ${NEXT_FRAME}
    const opens = [], toggles = [], floor = [];
    (async () => {
      for (let f = 0; f < 10; f++) await nextFrame();
      const button = () => document.querySelector('button[aria-label^="Arcs:"]');
      for (let i = 0; i < 10; i++) {
        const t0 = performance.now();
        button().click();
        // Drawn: the first frame with its rows in the page.
        let waited = 0;
        do await nextFrame(); while (document.querySelectorAll('[data-testid="arcs-overlay"] .av-row').length === 0 && ++waited < 600);
        if (waited >= 600) { done('overlay not drawn; overlay=' + !!document.querySelector('[data-testid="arcs-overlay"]')); return; }
        opens.push(performance.now() - t0);
        for (let f = 0; f < 6; f++) await nextFrame();
        const t1 = performance.now();
        document.querySelector('[data-testid="arcs-overlay"] button[aria-label="Close"]').click();
        await nextFrame();
        toggles.push(performance.now() - t1);
        for (let f = 0; f < 6; f++) await nextFrame();
      }
      const num = document.querySelector('.bd-num');
      const text = num.textContent;
      for (let i = 0; i < 30; i++) {
        const t0 = performance.now();
        num.textContent = i % 2 ? text : text + ' ';
        await nextFrame();
        floor.push(performance.now() - t0);
        for (let f = 0; f < 6; f++) await nextFrame();
      }
      num.textContent = text;
      done({ opens, toggles, floor, rows: document.querySelectorAll('.av-row').length });
    })();`);
  if (typeof result !== 'object') throw new Error(`measurement failed: ${result}`);
  const { opens, toggles, floor } = result;
  console.log(`${EACH * 3} arc elements on a ${SLOTS}-slot board`);
  console.log(`Arcs overlay opened from the toolbar → drawn: median ${median(opens).toFixed(1)} ms, worst ${Math.max(...opens).toFixed(1)} ms over ${opens.length}; goal ≤ 300 ms`);
  console.log(`Arcs overlay closed → next frame: median ${median(toggles).toFixed(1)} ms (ratio to floor ${(median(toggles) / median(floor)).toFixed(2)}×; goal ≤ 1.3×)`);
  console.log(`floor, one number rewritten → next frame: median ${median(floor).toFixed(1)} ms`);
} finally {
  await app.stop();
  home.dispose();
}
