#!/usr/bin/env node
// The manuscript editor over a 20,000-word scene in the real application: the
// time from the open request to the first frame with the text, one keystroke to
// the next frame (as a ratio to the machine's floor, the smallest visible change
// to the next frame, measured in the same run), the same keystroke while the
// spell checker works through the whole scene on the shell's worker thread, and
// the time until that pass has marked the text.
// Goals: open ≤ 150 ms; keystroke ≤ 1.3× the floor; the spell pass never in the keystroke's way.
//
//   DISPLAY=:N VORLITH_BIN=build/shell/vorlith dbus-run-session -- ui/node_modules/.bin/tsx bench/editor/run.mjs
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const root = resolve(import.meta.dirname, '../..');
const { launchVorlith, TempHome, eventually } = await import(pathToFileURL(join(root, 'e2e/support/vorlith.ts')).href);

const WORDS = 20000;
const out = join(mkdtempSync(join(tmpdir(), 'vorlith-bench-')), 'scene.vlpf');
const gen = spawnSync(process.execPath, [join(root, 'bench/gen-project'), '--boards', '1', '--slots', '3', '--stack', '0', '--words', String(WORDS), out], { stdio: 'inherit' });
if (gen.status !== 0) process.exit(1);
// A scene as a writer has it: paragraphs of about 120 words (the generator writes one long paragraph).
const project = JSON.parse(readFileSync(out, 'utf8'));
const words = project.planners[0].notes[0].replace(/<\/?p>/g, '').split(' ');
const paragraphs = [];
for (let i = 0; i < words.length; i += 120) paragraphs.push(`<p>${words.slice(i, i + 120).join(' ')}</p>`);
project.planners[0].notes[0] = paragraphs.join('');
project.planners[0].notes[1] = paragraphs.join('');
writeFileSync(out, JSON.stringify(project));

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const NEXT_FRAME = `const nextFrame = () => new Promise((r) => requestAnimationFrame(() => { const c = new MessageChannel(); c.port1.onmessage = () => r(); c.port2.postMessage(0); }));`;
const home = new TempHome();
const app = await launchVorlith(home, [out]);
try {
  await eventually(() => app.driver.executeScript('return !!document.getElementById("scene-card-0")'), (ok) => ok, 60_000);
  // The end-to-end support audits every new screen with axe-core on the page's thread; a benchmark measures the editor alone.
  await app.driver.executeScript('if (window.__vorlithAudit) window.__vorlithAudit.seen.has = () => true');
  await app.driver.manage().setTimeouts({ script: 300_000 });
  const opens = [];
  for (let run = 0; run < 5; run++) {
    const t = await app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      ${NEXT_FRAME}
      (async () => {
        await nextFrame();
        const t0 = performance.now();
        document.getElementById('scene-card-' + (${run} % 2)).dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
        await nextFrame();
        const shown = (document.querySelector('.ed-text')?.textContent ?? '').length;
        done({ ms: performance.now() - t0, shown });
      })();`);
    opens.push(t);
    await app.driver.executeScript('document.querySelector(".ed-close").click()');
    await new Promise((r) => setTimeout(r, 500));
  }
  await app.driver.executeScript('document.getElementById("scene-card-0").dispatchEvent(new MouseEvent("dblclick", { bubbles: true }))');
  await new Promise((r) => setTimeout(r, 1500));
  const typing = (label, beforeEach) => app.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    ${NEXT_FRAME}
    (async () => {
      const text = document.querySelector('.ed-text');
      text.focus();
      // The caret in the middle of the scene.
      const p = text.children[Math.floor(text.children.length / 2)];
      const r = document.createRange(); r.selectNodeContents(p); r.collapse(false);
      getSelection().removeAllRanges(); getSelection().addRange(r);
      await nextFrame();
      const times = [];
      for (let i = 0; i < 12; i++) {
        ${beforeEach}
        const t0 = performance.now();
        document.execCommand('insertText', false, 'a');
        await nextFrame();
        times.push(performance.now() - t0);
        for (let f = 0; f < 4; f++) await nextFrame();
      }
      done(times);
    })();`);
  const keys = await typing('idle', '');
  console.log('keystrokes', keys.map((k) => k.toFixed(1)).join(' '));
  // While a spell pass of the whole scene is in flight: a change, the 700 ms pause, then the keystroke.
  const duringSpell = await typing('spell', 'await new Promise((r) => setTimeout(r, 720));');
  const floor = await app.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    ${NEXT_FRAME}
    (async () => {
      const count = document.querySelector('[data-testid="editor-word-count"]');
      const text = count.textContent;
      const times = [];
      for (let i = 0; i < 20; i++) {
        const t0 = performance.now();
        count.textContent = i % 2 ? text : text + ' ';
        await nextFrame();
        times.push(performance.now() - t0);
        for (let f = 0; f < 4; f++) await nextFrame();
      }
      count.textContent = text;
      done(times);
    })();`);
  // One misspelling in the middle; the time until the pass has marked it.
  const spell = await app.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const t0 = performance.now();
    document.execCommand('insertText', false, ' wroldx ');
    const poll = () => (CSS.highlights.get('vl-spell')?.size ?? 0) > 0 ? done(performance.now() - t0) : performance.now() - t0 > 30000 ? done(-1) : setTimeout(poll, 10);
    poll();`);
  const f = median(floor);
  console.log(`scene of ${WORDS} words: open → first frame with the text: median ${median(opens.map((o) => o.ms)).toFixed(1)} ms (runs ${opens.map((o) => o.ms.toFixed(0)).join(', ')}; ${opens[0].shown} characters shown); goal ≤ 150 ms`);
  console.log(`floor, one number rewritten → next frame: median ${f.toFixed(1)} ms`);
  console.log(`keystroke → next frame: median ${median(keys).toFixed(1)} ms = ${(median(keys) / f).toFixed(2)}× the floor; goal ≤ 1.3×`);
  console.log(`keystroke while the spell pass runs → next frame: median ${median(duringSpell).toFixed(1)} ms = ${(median(duringSpell) / f).toFixed(2)}× the floor`);
  console.log(`change → spell marks drawn (700 ms pause + the pass off the page's thread): ${spell.toFixed(0)} ms`);
  if (process.env.BENCH_VERBOSE) console.log({ opens, keys, duringSpell, floor });
} finally {
  await app.stop();
  home.dispose();
}
