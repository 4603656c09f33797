#!/usr/bin/env node
// Does engine work hold up the window? The board animates (its first card slides a
// pixel further every frame) while the page opens a 45 MB project, saves it again and
// loads a dictionary for the first time; the figure is the longest gap between two
// frames during each. The floor is the longest gap while the board animates with
// nothing else to do, measured in the same run on the same page.
// Goal: each longest gap ≤ 1.3 × the floor.
//
// Each operation runs two ways in the same session: as the page calls the shell
// (JSON text, large values in parts, parsed in a worker: window.vorlithInvoke), and
// with whole values posted to the bridge directly, the way the page used to.
//
//   DISPLAY=:N VORLITH_BIN=build/shell/vorlith dbus-run-session -- ui/node_modules/.bin/tsx bench/frames/run.mjs [MB]
//
// tsx loads the end-to-end support (TypeScript) and its WebDriver client (cd e2e && npm ci first).
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const root = resolve(import.meta.dirname, '../..');
const { launchVorlith, TempHome, eventually } = await import(pathToFileURL(join(root, 'e2e/support/vorlith.ts')).href);

const sizeMb = Number(process.argv[2] ?? 45);
const RUNS = 3;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// A board to animate: one track of 300 scenes, kept in the working copy.
const boardFile = join(mkdtempSync(join(tmpdir(), 'vorlith-bench-')), 'board.vlpf');
const gen = (args, out) => {
  if (spawnSync(process.execPath, [join(root, 'bench/gen-project'), ...args, out], { stdio: 'inherit' }).status !== 0) process.exit(1);
};
gen(['--boards', '1', '--slots', '300', '--stack', '0', '--words', '60'], boardFile);
const board = JSON.parse(readFileSync(boardFile, 'utf8')).planners[0];
const list = { planners: [{ ...board, notes: board.notes.map(() => null), stackNotes: board.stackNotes?.map(() => null) ?? null }], activeId: board.id };

// Animates while `op` runs (300 ms either side) and returns the gaps between frames.
const MEASURE = `
  const [op, done] = [arguments[0], arguments[arguments.length - 1]];
  const host = window.webkit.messageHandlers.host;
  const card = document.querySelector('.bd-track .bd-slot');
  const stamps = [];
  let stop = false;
  const tick = (t) => {
    stamps.push(t);
    card.style.transform = 'translateX(' + (stamps.length % 24) + 'px)';
    if (!stop) requestAnimationFrame(tick);
    else card.style.transform = '';
  };
  requestAnimationFrame(tick);
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const call = op.direct ? (cmd, args) => host.postMessage({ cmd, args }) : window.vorlithInvoke;
  const run = async () => {
    if (op.kind === 'idle') return sleep(op.ms);
    if (op.kind === 'open') { window.__project = await call('project_read', { path: op.path }); return; }
    if (op.kind === 'save') { await call('project_write', { path: op.path, project: window.__project }); return; }
    if (op.kind === 'dictionary') { await call('spell_check_words', { lang: op.lang, words: ['colour', 'color'] }); return; }
  };
  (async () => {
    await sleep(300);
    const t0 = performance.now();
    let error = null;
    try { await run(); } catch (e) { error = String(e && e.message ? e.message : e); }
    const took = performance.now() - t0;
    await sleep(300);
    stop = true;
    // With fewer than two frames the whole measurement was one gap.
    const gaps = stamps.length > 1 ? stamps.slice(1).map((t, i) => t - stamps[i]) : [performance.now() - t0 + 600];
    done({ longest: Math.max(...gaps), median: gaps.sort((a, b) => a - b)[Math.floor(gaps.length / 2)], frames: gaps.length, took, error });
  })();`;

const home = new TempHome();
const app = await launchVorlith(home);
try {
  await app.driver.manage().setTimeouts({ script: 300_000 });
  await app.find('[data-testid="no-project"]');
  await app.driver.executeScript('localStorage.setItem("fw-planners-v1", arguments[0])', JSON.stringify(list));
  await app.driver.executeScript('window.__benchOld = true; location.reload()');
  await eventually(
    () => app.driver.executeScript('return !window.__benchOld && document.querySelector(".bd-track .bd-slot") !== null').catch(() => false),
    (ready) => ready === true,
    30_000,
  );
  const dirs = await app.invoke('fs_app_dirs');
  const big = join(dirs.value.data, 'big.vlpf');
  gen(['--size-mb', String(sizeMb)], big);
  const bytes = statSync(big).size;

  const measure = (op) => app.driver.executeAsyncScript(MEASURE, op);
  const results = { floor: [], open: [], save: [], openDirect: [], saveDirect: [], dictionary: [] };
  // Cold: the first use of each language in this process.
  for (const lang of ['en_US', 'en_GB']) results.dictionary.push({ ...(await measure({ kind: 'dictionary', lang })), lang });
  const saved = join(dirs.value.data, 'big-saved.vlpf');
  for (let run = 0; run < RUNS; run++) {
    results.floor.push(await measure({ kind: 'idle', ms: 1500 }));
    results.open.push(await measure({ kind: 'open', path: big }));
    results.save.push(await measure({ kind: 'save', path: saved }));
    results.openDirect.push(await measure({ kind: 'open', path: big, direct: true }));
    results.saveDirect.push(await measure({ kind: 'save', path: saved, direct: true }));
  }
  for (const [name, list] of Object.entries(results)) {
    const failed = list.find((r) => r.error);
    if (failed) throw new Error(`${name} failed: ${failed.error}`);
  }
  const floor = median(results.floor.map((r) => r.longest));
  const frame = median(results.floor.map((r) => r.median));
  console.log(`project ${(bytes / 1e6).toFixed(1)} MB; a frame every ${frame.toFixed(1)} ms while the board animates`);
  console.log(`floor, longest gap between frames with nothing else running: ${floor.toFixed(1)} ms (runs ${results.floor.map((r) => r.longest.toFixed(0)).join(', ')})`);
  const line = (label, list) => {
    const worst = Math.max(...list.map((r) => r.longest));
    console.log(
      `${label}: longest gap ${worst.toFixed(1)} ms = ${(worst / floor).toFixed(2)} × floor (runs ${list.map((r) => r.longest.toFixed(0)).join(', ')}; the work took ${list.map((r) => r.took.toFixed(0)).join(', ')} ms); goal ≤ 1.3 ×`,
    );
  };
  line(`open ${sizeMb} MB (project_read)`, results.open);
  line(`save ${sizeMb} MB (project_write)`, results.save);
  line(`open ${sizeMb} MB, whole value posted (as the page used to)`, results.openDirect);
  line(`save ${sizeMb} MB, whole value posted (as the page used to)`, results.saveDirect);
  for (const r of results.dictionary) line(`first dictionary use, ${r.lang} (spell_check_words)`, [r]);
  if (process.env.BENCH_VERBOSE) console.log(JSON.stringify(results, null, 1));
} finally {
  await app.stop();
  home.dispose();
}
