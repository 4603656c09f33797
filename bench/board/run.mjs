#!/usr/bin/env node
// The board with 1,000 slots in the real application: the time from the page's
// load to the board drawn, and from one structural edit to the next frame (at the
// end of the long track, and a card moved with Alt+arrow near its start).
// Goals: draw ≤ 300 ms, edit ≤ 16 ms (median); a card's field edit, a theme
// switch, New Track and a card dragged along the track ≤ 1.3 × the floor. Each change waits a few frames
// after the last one, as a writer's edits do; the floor (the smallest visible
// change to the next frame) shows what the machine's own frame costs.
//
//   DISPLAY=:N VORLITH_BIN=build/shell/vorlith dbus-run-session -- ui/node_modules/.bin/tsx bench/board/run.mjs
//
// tsx loads the end-to-end support (TypeScript) and its WebDriver client (cd e2e && npm ci first).
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const { NEXT_FRAME, eventually, generatedBoard, measureFloor, median, withApp } = await import(pathToFileURL(join(import.meta.dirname, '../support/app.mjs')).href);

const SLOTS = 1000;
const { board, list } = generatedBoard(SLOTS);

await withApp(async (app) => {
  await app.driver.executeScript('localStorage.setItem("fw-planners-v1", arguments[0])', JSON.stringify(list));
  const draws = [];
  for (let run = 0; run < 5; run++) {
    // The old page must be gone before its marks count.
    await app.driver.executeScript('window.__benchOld = true; location.reload()');
    await eventually(
      () => app.driver.executeScript('return !window.__benchOld && performance.getEntriesByName("vorlith-board-drawn").length > 0').catch(() => false),
      (ready) => ready === true,
      30_000,
    );
    const t = await app.driver.executeScript(`
      const drawn = performance.getEntriesByName('vorlith-board-drawn')[0].startTime;
      const loaded = performance.getEntriesByName('vorlith-project-loaded')[0]?.startTime ?? 0;
      return { drawn, loaded, cards: document.querySelectorAll('.bd-slot').length };`);
    draws.push(t);
  }
  // The writer works at the end of the long track: the row is scrolled there, so
  // the added cell and the empty cell to remove are on screen.
  await app.driver.executeScript('const row = document.querySelector(".bd-track .bd-row"); row.scrollLeft = row.scrollWidth;');
  await eventually(
    () => app.driver.executeScript('return document.querySelector(".bd-track .bd-slot--empty [aria-label=\\"Remove this beat\\"]") !== null'),
    (shown) => shown === true,
    10_000,
  );
  const edits = await app.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const times = [];
    ${NEXT_FRAME}
    (async () => {
      await nextFrame();
      for (let i = 0; i < 30; i++) {
        const add = i % 2 === 0;
        const target = add ? document.querySelector('.bd-track .bd-add--empty') : document.querySelector('.bd-track .bd-slot--empty [aria-label="Remove this beat"]');
        if (!target) break;
        const t0 = performance.now();
        target.click();
        await nextFrame();
        times.push(performance.now() - t0);
        // A writer's pace: the window finishes presenting the frame before the next edit.
        for (let f = 0; f < 6; f++) await nextFrame();
      }
      done(times);
    })();`);
  const floor = await measureFloor(app);
  // A card moved along the track from the keyboard (Alt+→): every later number
  // stays, but the two cards trade places and the focus follows the moved one.
  await app.driver.executeScript('const row = document.querySelector(".bd-track .bd-row"); row.scrollLeft = 0;');
  const moves = await app.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const times = [];
    ${NEXT_FRAME}
    (async () => {
      await nextFrame();
      await nextFrame();
      for (let i = 0; i < 20; i++) {
        const card = document.getElementById('scene-card-' + (i % 2 === 0 ? 1 : 2));
        if (!card) break;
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
  // A card dragged along the long track with the pointer, one move a frame as a
  // writer's hand gives them: each move to the next frame, the drop place under
  // the pointer lit as it goes. It ends back on its own card, which changes nothing.
  const drags = await app.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const times = [];
    const nextFrame = () => new Promise((r) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = () => r(); c.port2.postMessage(0); }));
    const pointer = (type, target, x, y) => target.dispatchEvent(new PointerEvent(type, { bubbles: true, cancelable: true, isPrimary: true, pointerId: 1, pointerType: 'mouse', button: 0, buttons: type === 'pointerup' ? 0 : 1, clientX: x, clientY: y }));
    (async () => {
      document.querySelector('.bd-track .bd-row').scrollLeft = 0;
      for (let f = 0; f < 3; f++) await nextFrame();
      const card = document.querySelector('.bd-track .sc-card[data-slot]');
      const r = card.getBoundingClientRect();
      const home = r.left + 100;
      const y = r.top + 60;
      pointer('pointerdown', card, home, y);
      await nextFrame();
      for (let i = 0; i < 80; i++) {
        const x = home + 14 * (i < 40 ? i + 1 : 80 - i);
        const t0 = performance.now();
        pointer('pointermove', document, x, y);
        await nextFrame();
        times.push(performance.now() - t0);
      }
      pointer('pointermove', document, home, y);
      await nextFrame();
      pointer('pointerup', document, home, y);
      await nextFrame();
      done({ times, dragged: document.querySelector('.bd-drag-chip') === null });
    })();`);
  // The card's own edits and the slow actions a new writer meets, each to the next frame.
  const timed = (body) => app.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const times = [];
    ${NEXT_FRAME}
    const setValue = (el, v) => { Object.getOwnPropertyDescriptor(el.constructor.prototype, 'value').set.call(el, v); el.dispatchEvent(new Event('input', { bubbles: true })); };
    (async () => {
      await nextFrame();
      for (let i = 0; i < 12; i++) {
        ${body}
        for (let f = 0; f < 6; f++) await nextFrame();
      }
      done(times);
    })();`);
  // One field edit: a title typed on a card and written (the field's leaving
  // event, without moving the focus, whose cost is the web view's own).
  const fieldEdits = await timed(`
        const field = document.querySelector('.bd-track .sc-card input[aria-label="Title"]');
        if (!field) break;
        setValue(field, 'Title ' + i);
        await nextFrame();
        const t0 = performance.now();
        field.dispatchEvent(new FocusEvent('focusout', { bubbles: true }));
        await nextFrame();
        times.push(performance.now() - t0);`);
  const statusClicks = await timed(`
        const chip = document.querySelector('.bd-track .sc-card .sc-status');
        if (!chip) break;
        const t0 = performance.now();
        chip.click();
        await nextFrame();
        times.push(performance.now() - t0);`);
  const themes = await timed(`
        const t0 = performance.now();
        window.dispatchEvent(new CustomEvent('host-toggle-dark-mode'));
        await nextFrame();
        times.push(performance.now() - t0);`);
  const tracks = await timed(`
        const t0 = performance.now();
        window.dispatchEvent(new CustomEvent('host-add-track'));
        await nextFrame();
        times.push(performance.now() - t0);`);
  const drawn = draws.map((d) => d.drawn - d.loaded);
  const total = draws.map((d) => d.drawn);
  console.log(`board of ${board.slotIds.length} slots (${draws[0].cards} cards drawn), project in store → board on screen: median ${median(drawn).toFixed(1)} ms (runs ${drawn.map((x) => x.toFixed(0)).join(', ')}); goal ≤ 300 ms`);
  console.log(`page start → board on screen: median ${median(total).toFixed(1)} ms`);
  console.log(`structural edit → next frame: median ${median(edits).toFixed(1)} ms, worst ${Math.max(...edits).toFixed(1)} ms over ${edits.length} edits; goal ≤ 16 ms`);
  console.log(`floor, one number rewritten → next frame: median ${median(floor).toFixed(1)} ms`);
  console.log(`card moved with Alt+arrow → next frame: median ${median(moves).toFixed(1)} ms, worst ${Math.max(...moves).toFixed(1)} ms over ${moves.length} moves`);
  const f = median(floor);
  const moves90 = [...drags.times].sort((a, b) => a - b)[Math.floor(drags.times.length * 0.9)];
  console.log(`card dragged along the track (pointer move → next frame): median ${median(drags.times).toFixed(1)} ms = ${(median(drags.times) / f).toFixed(2)} × floor, 90th percentile ${moves90.toFixed(1)} ms = ${(moves90 / f).toFixed(2)} × floor, worst ${Math.max(...drags.times).toFixed(1)} ms over ${drags.times.length} moves; goal ≤ 1.3 × floor`);
  for (const [label, list] of [['one field edit (title written on leaving the field)', fieldEdits], ['status chip cycled', statusClicks], ['theme switched', themes], ['New Track', tracks]]) {
    console.log(`${label} → next frame: median ${median(list).toFixed(1)} ms = ${(median(list) / f).toFixed(2)} × floor, worst ${Math.max(...list).toFixed(1)} ms over ${list.length}; goal ≤ 1.3 × floor`);
  }
  if (process.env.BENCH_VERBOSE) console.log({ edits, moves, drags: drags.times, floor, fieldEdits, statusClicks, themes, tracks });
});
