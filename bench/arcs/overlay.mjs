#!/usr/bin/env node
// The Arcs overlay in the real application, on the 1,000-slot board of
// bench/gen-project with 300 arc elements (100 questions, 100 plants, 100
// knowledge items): from the toolbar button's first click to the overlay drawn
// (goal ≤ 300 ms), and the overlay toggled (hidden, then shown again) against
// the floor, the smallest visible change to the next frame, measured in the
// same run (goal ≤ 1.3×).
//
//   DISPLAY=:N VORLITH_BIN=build/shell/vorlith dbus-run-session -- ui/node_modules/.bin/tsx bench/arcs/overlay.mjs
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const { NEXT_FRAME, eventually, generatedBoard, measureFloor, median, withApp } = await import(pathToFileURL(join(import.meta.dirname, '../support/app.mjs')).href);

const SLOTS = 1000;
const EACH = 100;
const { board, list } = generatedBoard(SLOTS, 'arcs');
const arc = (k, start, steps, close) => ({ status: k % 5 === 0 ? 'paid-off' : 'open', stackIdx: null, notes: '', [start]: (k * 7) % SLOTS, [steps]: [(k * 3) % SLOTS, (k * 11) % SLOTS], [close]: k % 3 === 0 ? (k * 13) % SLOTS : null, arcNotes: { [String((k * 7) % SLOTS)]: { note: 'beat', color: '#22c55e' } } });
const questions = Array.from({ length: EACH }, (_, k) => ({ id: `sq-${k}`, text: `Question ${k}`, type: 'central', ...arc(k, 'raisedAt', 'stages', 'answeredAt') }));
const plants = Array.from({ length: EACH }, (_, k) => ({ id: `pp-${k}`, name: `Plant ${k}`, type: 'object', ...arc(k, 'plantedAt', 'appearances', 'payoffAt') }));
const knowledge = Array.from({ length: EACH }, (_, k) => ({ id: `kn-${k}`, name: `Secret ${k}`, type: 'reveal', ...arc(k, 'raisedAt', 'stages', 'resolvedAt') }));

await withApp(async (app) => {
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
    const closes = [], reopens = [];
    (async () => {
      for (let f = 0; f < 10; f++) await nextFrame();
      const button = () => document.querySelector('button[aria-label^="Arcs:"]');
      const overlay = () => document.querySelector('[data-testid="arcs-overlay"]');
      const shownRows = () => overlay() && !overlay().hidden ? overlay().querySelectorAll('.av-row').length : 0;
      // The first opening builds the overlay: to the first frame with its rows.
      const t0 = performance.now();
      button().click();
      let waited = 0;
      do await nextFrame(); while (shownRows() === 0 && ++waited < 600);
      if (waited >= 600) { done('overlay not drawn'); return; }
      const firstOpen = performance.now() - t0;
      for (let f = 0; f < 6; f++) await nextFrame();
      for (let i = 0; i < 10; i++) {
        const t1 = performance.now();
        overlay().querySelector('button[aria-label="Close"]').click();
        await nextFrame();
        closes.push(performance.now() - t1);
        for (let f = 0; f < 6; f++) await nextFrame();
        const t2 = performance.now();
        button().click();
        await nextFrame();
        if (shownRows() === 0) { done('overlay not shown again'); return; }
        reopens.push(performance.now() - t2);
        for (let f = 0; f < 6; f++) await nextFrame();
      }
      overlay().querySelector('button[aria-label="Close"]').click();
      done({ firstOpen, closes, reopens });
    })();`);
  if (typeof result !== 'object') throw new Error(`measurement failed: ${result}`);
  const floor = await measureFloor(app);
  const { firstOpen, closes, reopens } = result;
  const f = median(floor);
  console.log(`${EACH * 3} arc elements on a ${SLOTS}-slot board`);
  console.log(`Arcs overlay first opened from the toolbar → drawn: ${firstOpen.toFixed(1)} ms; goal ≤ 300 ms`);
  console.log(`Arcs overlay opened again → next frame with its rows: median ${median(reopens).toFixed(1)} ms = ${(median(reopens) / f).toFixed(2)} × floor, worst ${Math.max(...reopens).toFixed(1)} ms over ${reopens.length}; goal ≤ 1.3 × floor`);
  console.log(`Arcs overlay closed → next frame: median ${median(closes).toFixed(1)} ms = ${(median(closes) / f).toFixed(2)} × floor; goal ≤ 1.3 × floor`);
  console.log(`floor, one number rewritten → next frame: median ${f.toFixed(1)} ms`);
});
