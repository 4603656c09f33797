#!/usr/bin/env node
// The sign-in check (GET /api/auth/me) as the page makes it in the real
// application: through the window's app://main/api/ scheme into the service
// inside the process. Goal: median ≤ 5 ms. The floor is the same page fetching a
// small asset of the same origin (the scheme's own cost) in the same run.
//
//   DISPLAY=:N VORLITH_BIN=build/shell/vorlith dbus-run-session -- ui/node_modules/.bin/tsx bench/service/embedded.mjs
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const root = resolve(import.meta.dirname, '../..');
const { launchVorlith, TempHome } = await import(pathToFileURL(join(root, 'e2e/support/vorlith.ts')).href);

const ROUNDS = 60; // batches of ten requests each
const home = new TempHome();
// The harness signs its test account in, so the check finds a user.
const app = await launchVorlith(home);
try {
  const result = await app.driver.executeAsyncScript(
    `const [rounds, done] = arguments;
     const host = (cmd, args) => window.webkit.messageHandlers.host.postMessage({ cmd, args });
     // The page's clock is coarse (1 ms): each figure is the mean of a batch of ten.
     const BATCH = 10;
     const time = async (url, init) => {
       const t0 = performance.now();
       for (let i = 0; i < BATCH; i++) await (await fetch(typeof url === 'function' ? url(i) : url, init)).text();
       return [(performance.now() - t0) / BATCH];
     };
     (async () => {
       const token = await host('credential_get', { key: 'auth-token' });
       const init = { headers: { Authorization: 'Bearer ' + token } };
       const me = [], floor = [];
       let users = 0;
       for (let i = 0; i < 20; i++) { await time('/api/auth/me', init); await time('/icons/vorlith.svg'); }
       for (let i = 0; i < rounds; i++) {
         me.push((await time('/api/auth/me', init))[0]);
         floor.push((await time((j) => '/icons/vorlith.svg?' + i + '-' + j))[0]);
       }
       const check = await (await fetch('/api/auth/me', init)).json();
       done({ me, floor, signedIn: check.user !== null });
     })().catch((e) => done({ error: String(e) }));`,
    ROUNDS,
  );
  if (result.error) throw new Error(result.error);
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const p95 = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * 0.95)];
  const m = median(result.me);
  const f = median(result.floor);
  console.log(`embedded sign-in check, ${ROUNDS * 10} requests from the page (signed in: ${result.signedIn})`);
  console.log(`  /api/auth/me   median ${m.toFixed(2)} ms   p95 ${p95(result.me).toFixed(2)} ms   (goal: median <= 5 ms)`);
  console.log(`  floor (asset)  median ${f.toFixed(2)} ms   p95 ${p95(result.floor).toFixed(2)} ms`);
  console.log(`  ratio          ${(m / f).toFixed(2)} x the floor`);
} finally {
  await app.stop();
  home.dispose();
}
