#!/usr/bin/env node
// The Story Questions panel in the real application, on the 1,000-slot board of
// bench/gen-project with 500 questions: from the toolbar button's click to the
// panel on screen (goal ≤ 100 ms, median), a card's question picker opened, and
// a structural edit to the next frame with the question chips on the cards. The
// floor (the smallest visible change to the next frame) is measured in the same run.
//
//   DISPLAY=:N VORLITH_BIN=build/shell/vorlith dbus-run-session -- ui/node_modules/.bin/tsx bench/questions/panel.mjs
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const { NEXT_FRAME, eventually, generatedBoard, measureFloor, median, withApp } = await import(pathToFileURL(join(import.meta.dirname, '../support/app.mjs')).href);

const SLOTS = 1000;
const QUESTIONS = 500;
const { board, list } = generatedBoard(SLOTS, 'questions');
const types = ['central', 'theme', 'subplot', 'character'];
const questions = Array.from({ length: QUESTIONS }, (_, k) => ({
  id: `sq-${k}`,
  text: `Question ${k}: will the plan hold when the rain comes?`,
  type: types[k % 4],
  status: k % 5 === 0 ? 'answered' : k % 11 === 0 ? 'dropped' : 'open',
  raisedAt: (k * 7) % SLOTS,
  answeredAt: k % 3 === 0 ? (k * 13) % SLOTS : null,
  stages: [(k * 3) % SLOTS, (k * 11) % SLOTS],
  stackIdx: null,
  notes: '',
  ...(k % 4 === 3 ? { charNames: [`Character ${k % 12}`] } : {}),
}));

await withApp(async (app) => {
  await app.driver.executeScript(
    'localStorage.setItem("fw-planners-v1", arguments[0]); localStorage.setItem("fw-story-questions-v1-" + arguments[1], arguments[2]); location.reload();',
    JSON.stringify(list), board.id, JSON.stringify(questions),
  );
  await eventually(() => app.driver.executeScript('return document.querySelector("button[aria-label=\\"Story Questions: Open Story Questions\\"]") !== null && document.querySelector("#scene-card-0 .sq-card-button") !== null').catch(() => false), (v) => v === true, 30_000);
  const measureOpens = () => app.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    ${NEXT_FRAME}
    const times = [];
    (async () => {
      for (let f = 0; f < 10; f++) await nextFrame();
      for (let i = 0; i < 10; i++) {
        const button = document.querySelector('button[aria-label^="Story Questions: "]');
        const t0 = performance.now();
        button.click();
        await nextFrame();
        if (!document.querySelector('[data-testid="story-questions-panel"]')) { done('panel not drawn'); return; }
        times.push(performance.now() - t0);
        for (let f = 0; f < 6; f++) await nextFrame();
        document.querySelector('button[aria-label^="Story Questions: "]').click();
        for (let f = 0; f < 6; f++) await nextFrame();
      }
      done(times);
    })();`);
  const opens = await measureOpens();
  const pickers = await app.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    ${NEXT_FRAME}
    const times = [];
    (async () => {
      for (let i = 0; i < 10; i++) {
        const button = document.querySelector('#scene-card-' + (i % 3) + ' .sq-card-button');
        const t0 = performance.now();
        button.click();
        await nextFrame();
        if (!document.querySelector('.sq-picker')) { done('picker not drawn'); return; }
        times.push(performance.now() - t0);
        button.click();
        for (let f = 0; f < 6; f++) await nextFrame();
      }
      done(times);
    })();`);
  const edits = await app.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    ${NEXT_FRAME}
    const times = [];
    (async () => {
      for (let i = 0; i < 20; i++) {
        const card = document.getElementById('scene-card-' + (i % 2 === 0 ? 1 : 2));
        card.focus();
        await nextFrame();
        const t0 = performance.now();
        card.dispatchEvent(new KeyboardEvent('keydown', { key: i % 2 === 0 ? 'ArrowRight' : 'ArrowLeft', altKey: true, bubbles: true }));
        await nextFrame();
        times.push(performance.now() - t0);
        for (let f = 0; f < 6; f++) await nextFrame();
      }
      done(times);
    })();`);
  // The room alone: the page's room for one side panel given and taken back, no panel drawn.
  const room = await app.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    ${NEXT_FRAME}
    const times = [];
    const root = document.documentElement;
    (async () => {
      for (let i = 0; i < 10; i++) {
        const t0 = performance.now();
        root.dataset.sidePanels = '1';
        await nextFrame();
        times.push(performance.now() - t0);
        for (let f = 0; f < 6; f++) await nextFrame();
        delete root.dataset.sidePanels;
        for (let f = 0; f < 6; f++) await nextFrame();
      }
      done(times);
    })();`);
  const floor = await measureFloor(app);
  // The docking floor: the same panel opened without questions (the board still makes room for it).
  await app.driver.executeScript('localStorage.setItem("fw-story-questions-v1-" + arguments[0], "[]"); location.reload();', board.id);
  await eventually(() => app.driver.executeScript('return document.querySelector("#scene-card-0 .sq-card-button") !== null').catch(() => false), (v) => v === true, 30_000);
  const emptyOpens = await measureOpens();
  if (!Array.isArray(opens) || !Array.isArray(pickers) || !Array.isArray(emptyOpens)) throw new Error(`measurement failed: ${opens} ${pickers} ${emptyOpens}`);
  console.log(`${QUESTIONS} questions on a ${SLOTS}-slot board`);
  console.log(`panel opened from the toolbar → on screen: median ${median(opens).toFixed(1)} ms, worst ${Math.max(...opens).toFixed(1)} ms over ${opens.length}; goal ≤ 100 ms`);
  console.log(`floor, the panel opened without questions → on screen: median ${median(emptyOpens).toFixed(1)} ms (ratio ${(median(opens) / median(emptyOpens)).toFixed(2)}×)`);
  console.log(`room for one side panel given, no panel → next frame: median ${median(room).toFixed(1)} ms`);
  console.log(`card question picker opened → on screen: median ${median(pickers).toFixed(1)} ms over ${pickers.length}`);
  console.log(`card moved with Alt+arrow (questions remapped, chips redrawn) → next frame: median ${median(edits).toFixed(1)} ms over ${edits.length}`);
  console.log(`floor, one number rewritten → next frame: median ${median(floor).toFixed(1)} ms`);
});
