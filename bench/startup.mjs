// Start-up benchmark: from main() to the planner page's first paint (the page
// reports it over the bridge; the shell prints it and quits when run with
// --exit-after-first-paint), beside the platform's floor measured in the same run:
// bench/startup/floor.cpp, a bare GTK window with a WebKitGTK view loading a tiny
// page. The two alternate, so a busy moment of the machine weighs on both alike.
// Prints every run, both medians and their ratio, then where the application's
// start-up went: the median moment (from main()) of each phase the shell and the
// page report in a benchmark run, in order.
//
//   node bench/startup.mjs [runs] [binary] [floor binary] [baseline binary]
//
// With a baseline binary (an older build), it runs in the same loop and its
// median and ratio are printed beside the others: a change's before and after
// come from the same moment of the machine.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const runs = Number(process.argv[2] ?? 9);
const binary = resolve(process.argv[3] ?? join(import.meta.dirname, '../build/shell/vorlith'));
const floorBinary = resolve(process.argv[4] ?? join(import.meta.dirname, '../build/bench/startup/startup_floor'));
const baselineBinary = process.argv[5] ? resolve(process.argv[5]) : null;
const home = mkdtempSync(join(tmpdir(), 'vorlith-bench-'));
const env = {
  ...process.env,
  HOME: home,
  XDG_CONFIG_HOME: join(home, 'config'),
  XDG_DATA_HOME: join(home, 'data'),
  XDG_CACHE_HOME: join(home, 'cache'),
};

const phases = new Map();

/** Runs one program to its first paint; resolves with its own count from main(), in ms. */
function once(program, args, pattern, keepPhases = true) {
  return new Promise((resolveRun, reject) => {
    const child = spawn(program, args, { env, stdio: ['ignore', 'pipe', 'ignore'] });
    let reported = null;
    let buffer = '';
    child.stdout.on('data', (chunk) => {
      buffer += chunk;
      const match = pattern.exec(buffer);
      if (match && reported === null) reported = Number(match[1]);
    });
    const timer = setTimeout(() => child.kill('SIGKILL'), 30_000);
    child.on('exit', () => {
      clearTimeout(timer);
      for (const [, name, at] of keepPhases ? buffer.matchAll(/vorlith: phase (.+) at ([\d.-]+) ms/g) : []) {
        phases.set(name, [...(phases.get(name) ?? []), Number(at)]);
      }
      if (reported === null) reject(new Error(`${program} never reported its first paint`));
      else resolveRun(reported);
    });
  });
}

const firstPaint = /vorlith: first paint after ([\d.]+) ms/;
const vorlith = () => once(binary, ['--exit-after-first-paint'], firstPaint);
const baseline = () => once(baselineBinary, ['--exit-after-first-paint'], firstPaint, false);
const floor = () => once(floorBinary, [], /floor: first paint after ([\d.]+) ms/);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

try {
  // The first starts create the profile folders and warm the disk cache; they are
  // not what a writer sees daily.
  await vorlith();
  await floor();
  if (baselineBinary) await baseline();
  phases.clear();
  const app = [];
  const bare = [];
  const before = [];
  // The order turns every run: a program started right after an application
  // shares the machine with that application's page processes going away.
  const programs = [async () => app.push(await vorlith()), async () => bare.push(await floor())];
  if (baselineBinary) programs.push(async () => before.push(await baseline()));
  for (let i = 0; i < runs; i += 1) {
    for (let k = 0; k < programs.length; k += 1) await programs[(i + k) % programs.length]();
    const then = baselineBinary ? `, baseline ${before[i].toFixed(0)} ms` : '';
    console.log(`run ${i + 1}: vorlith ${app[i].toFixed(0)} ms, floor ${bare[i].toFixed(0)} ms${then} (from main() to first paint)`);
  }
  const appMedian = median(app);
  const floorMedian = median(bare);
  console.log(`median start-up to first paint over ${runs} runs: vorlith ${appMedian.toFixed(0)} ms, floor ${floorMedian.toFixed(0)} ms`);
  console.log(`ratio vorlith / floor: ${(appMedian / floorMedian).toFixed(2)}`);
  if (baselineBinary) {
    const beforeMedian = median(before);
    console.log(`baseline ${beforeMedian.toFixed(0)} ms, ratio baseline / floor: ${(beforeMedian / floorMedian).toFixed(2)}`);
  }
  const breakdown = [...phases].map(([name, times]) => [name, median(times)]).sort((a, b) => a[1] - b[1]);
  if (breakdown.length > 0) console.log('where vorlith\'s start-up went (median ms from main()):');
  for (const [name, at] of breakdown) console.log(`  ${at.toFixed(0).padStart(6)}  ${name}`);
} finally {
  // A page process that is still going away may write into the profile meanwhile.
  try {
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  } catch (error) {
    console.warn(`could not remove ${home}: ${error.message}`);
  }
}
