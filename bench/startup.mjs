// Start-up benchmark: from main() to the planner page's first paint (the page
// reports it over the bridge; the shell prints it and quits when run with
// --exit-after-first-paint), beside the platform's floor measured in the same run:
// bench/startup/floor.cpp, a bare GTK window with a WebKitGTK view loading a tiny
// page. The two alternate, so a busy moment of the machine weighs on both alike.
// Prints every run, both medians and their ratio.
//
//   node bench/startup.mjs [runs] [binary] [floor binary]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const runs = Number(process.argv[2] ?? 9);
const binary = resolve(process.argv[3] ?? join(import.meta.dirname, '../build/shell/vorlith'));
const floorBinary = resolve(process.argv[4] ?? join(import.meta.dirname, '../build/bench/startup/startup_floor'));
const home = mkdtempSync(join(tmpdir(), 'vorlith-bench-'));
const env = {
  ...process.env,
  HOME: home,
  XDG_CONFIG_HOME: join(home, 'config'),
  XDG_DATA_HOME: join(home, 'data'),
  XDG_CACHE_HOME: join(home, 'cache'),
};

/** Runs one program to its first paint; resolves with its own count from main(), in ms. */
function once(program, args, pattern) {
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
      if (reported === null) reject(new Error(`${program} never reported its first paint`));
      else resolveRun(reported);
    });
  });
}

const vorlith = () => once(binary, ['--exit-after-first-paint'], /vorlith: first paint after ([\d.]+) ms/);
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
  const app = [];
  const bare = [];
  for (let i = 0; i < runs; i += 1) {
    app.push(await vorlith());
    bare.push(await floor());
    console.log(`run ${i + 1}: vorlith ${app[i].toFixed(0)} ms, floor ${bare[i].toFixed(0)} ms (from main() to first paint)`);
  }
  const appMedian = median(app);
  const floorMedian = median(bare);
  console.log(`median start-up to first paint over ${runs} runs: vorlith ${appMedian.toFixed(0)} ms, floor ${floorMedian.toFixed(0)} ms`);
  console.log(`ratio vorlith / floor: ${(appMedian / floorMedian).toFixed(2)}`);
} finally {
  rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}
