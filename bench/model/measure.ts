// Runs a step many times and reports the median, after a warm-up so the
// figures describe a page that has been in use for a while.
import { performance } from 'node:perf_hooks';

export interface Result {
  name: string;
  medianMs: number;
  p95Ms: number;
  runs: number;
  goalMs: number;
}

export function measure(name: string, goalMs: number, runs: number, step: (i: number) => void): Result {
  for (let i = 0; i < Math.min(200, runs); i++) step(i);
  const times: number[] = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    step(i);
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  const at = (q: number): number => times[Math.min(times.length - 1, Math.floor(q * times.length))] ?? 0;
  return { name, medianMs: at(0.5), p95Ms: at(0.95), runs, goalMs };
}

export function report(results: Result[]): void {
  let failed = false;
  for (const r of results) {
    const ok = r.medianMs <= r.goalMs;
    failed ||= !ok;
    console.log(`${r.name}: median ${r.medianMs.toFixed(3)} ms, p95 ${r.p95Ms.toFixed(3)} ms over ${r.runs} runs (goal ≤ ${r.goalMs} ms) ${ok ? 'ok' : 'OVER GOAL'}`);
  }
  if (failed) process.exitCode = 1;
}
