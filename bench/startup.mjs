// Start-up benchmark: from spawning the process to the planner page's first paint
// (the page reports it over the bridge; the shell prints it and quits when run
// with --exit-after-first-paint). Prints every run and the median.
//
//   node bench/startup.mjs [runs] [binary]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { performance } from 'node:perf_hooks';

const runs = Number(process.argv[2] ?? 9);
const binary = resolve(process.argv[3] ?? join(import.meta.dirname, '../build/shell/vorlith'));
const home = mkdtempSync(join(tmpdir(), 'vorlith-bench-'));
const env = {
  ...process.env,
  HOME: home,
  XDG_CONFIG_HOME: join(home, 'config'),
  XDG_DATA_HOME: join(home, 'data'),
  XDG_CACHE_HOME: join(home, 'cache'),
};

function once() {
  return new Promise((resolveRun, reject) => {
    const start = performance.now();
    const child = spawn(binary, ['--exit-after-first-paint'], { env, stdio: ['ignore', 'pipe', 'ignore'] });
    let painted = null;
    let reported = null;
    let buffer = '';
    child.stdout.on('data', (chunk) => {
      buffer += chunk;
      const match = /first paint after ([\d.]+) ms/.exec(buffer);
      if (match && painted === null) {
        painted = performance.now() - start;
        reported = Number(match[1]);
      }
    });
    const timer = setTimeout(() => child.kill('SIGKILL'), 30_000);
    child.on('exit', () => {
      clearTimeout(timer);
      if (painted === null) reject(new Error('the planner never reported its first paint'));
      else resolveRun({ painted, reported });
    });
  });
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

try {
  await once(); // the first start creates the profile folders; it is not what a writer sees daily
  const results = [];
  for (let i = 0; i < runs; i += 1) {
    const result = await once();
    results.push(result);
    console.log(`run ${i + 1}: ${result.painted.toFixed(0)} ms (shell's own count from main(): ${result.reported.toFixed(0)} ms)`);
  }
  console.log(`median start-up to first paint: ${median(results.map((r) => r.painted)).toFixed(0)} ms over ${runs} runs`);
} finally {
  rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}
