#!/usr/bin/env node
// vorlith-service under 200 concurrent clients over loopback for 30 s, each
// asking the sign-in check (GET /api/auth/me with a real token) as fast as it is
// answered: requests per second, p99 latency, errors, and the server's memory
// before and after. Goals: 0 errors, p99 ≤ 50 ms. The floor is the same load on
// /api/version (no storage, no token) against the same server, in the same run.
//
//   node bench/service/standalone.mjs [build/service/vorlith-service] [seconds] [clients]
// Traffic goes to 127.0.0.1 only; every loop stops by itself when its time is up.
import { spawn } from 'node:child_process';
import { mkdtempSync, openSync, readFileSync, rmSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const root = resolve(import.meta.dirname, '../..');
const binary = resolve(process.argv[2] ?? join(root, 'build/service/vorlith-service'));
const SECONDS = Number(process.argv[3] ?? 30);
const CLIENTS = Number(process.argv[4] ?? 200);
const PORT = 20000 + Math.floor(Math.random() * 20000);
const folder = mkdtempSync(join(tmpdir(), 'vorlith-service-bench-'));

// The server's log goes to a file: read through a pipe, its line per request
// would cost the load generator as much as a request.
const serverLog = openSync(join(folder, 'server.log'), 'w');
const server = spawn(binary, ['--listen', `127.0.0.1:${PORT}`, '--db', join(folder, 'bench.sqlite')], { stdio: ['ignore', 'ignore', serverLog] });
const rss = () => Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${server.pid}/status`, 'utf8'))?.[1] ?? 0) / 1024;

const agent = new http.Agent({ keepAlive: true, maxSockets: CLIENTS });
function call(method, path, body, token) {
  return new Promise((resolveCall) => {
    const t0 = process.hrtime.bigint();
    const headers = { 'Content-Type': 'application/json', Origin: 'https://pages.vorlith.test' };
    if (token) headers.Authorization = `Bearer ${token}`;
    const req = http.request({ host: '127.0.0.1', port: PORT, method, path, headers, agent }, (res) => {
      let text = '';
      res.on('data', (d) => (text += d));
      res.on('end', () => resolveCall({ status: res.statusCode, text, ms: Number(process.hrtime.bigint() - t0) / 1e6 }));
    });
    req.on('error', (error) => resolveCall({ status: 0, text: String(error), ms: Number(process.hrtime.bigint() - t0) / 1e6 }));
    req.setTimeout(10_000, () => req.destroy(new Error('timeout')));
    if (body) req.write(JSON.stringify(body));
    req.end();
  });
}

// One client: a kept-alive connection sending the request again as soon as the
// reply is whole. Written on raw sockets: Node's http client costs more CPU per
// request than the server does, and on a shared two-core machine a generator that
// is itself the bottleneck measures its own queue, not the server.
function client(path, token, end, latencies, counts) {
  const request = Buffer.from(
    `GET ${path} HTTP/1.1\r\nHost: 127.0.0.1:${PORT}\r\nOrigin: https://pages.vorlith.test\r\n` +
      (token ? `Authorization: Bearer ${token}\r\n` : '') +
      'Connection: keep-alive\r\n\r\n',
  );
  return new Promise((done) => {
    const socket = net.connect({ host: '127.0.0.1', port: PORT, noDelay: true });
    let buffer = Buffer.alloc(0);
    let t0 = 0n;
    const send = () => {
      if (Date.now() >= end) return socket.end();
      t0 = process.hrtime.bigint();
      socket.write(request);
    };
    socket.on('connect', send);
    socket.on('data', (chunk) => {
      buffer = buffer.length ? Buffer.concat([buffer, chunk]) : chunk;
      const head = buffer.indexOf('\r\n\r\n');
      if (head < 0) return;
      const headers = buffer.subarray(0, head).toString('latin1');
      const length = Number(/content-length:\s*(\d+)/i.exec(headers)?.[1] ?? 0);
      if (buffer.length < head + 4 + length) return;
      latencies.push(Number(process.hrtime.bigint() - t0) / 1e6);
      if (!headers.startsWith('HTTP/1.1 200')) counts.errors++;
      buffer = buffer.subarray(head + 4 + length);
      send();
    });
    socket.on('error', () => {
      counts.errors++;
      done();
    });
    socket.on('close', done);
  });
}

async function load(path, token, seconds) {
  const latencies = [];
  const counts = { errors: 0 };
  const end = Date.now() + seconds * 1000;
  const t0 = Date.now();
  await Promise.all(Array.from({ length: CLIENTS }, () => client(path, token, end, latencies, counts)));
  const elapsed = (Date.now() - t0) / 1000;
  latencies.sort((a, b) => a - b);
  const at = (q) => latencies[Math.min(latencies.length - 1, Math.floor(latencies.length * q))];
  return { requests: latencies.length, rps: latencies.length / elapsed, p50: at(0.5), p99: at(0.99), errors: counts.errors };
}

try {
  for (let i = 0; i < 100 && (await call('GET', '/api/version')).status !== 200; i++) await new Promise((r) => setTimeout(r, 50));
  // One signed-in account: registered, verified through the outbox's link, signed in.
  const account = { email: 'bench@vorlith.test', password: 'a long bench password' };
  await call('POST', '/api/auth/register', account);
  const sqlite = spawn('sqlite3', [join(folder, 'bench.sqlite'), 'SELECT link FROM outbox ORDER BY id DESC LIMIT 1']);
  let link = '';
  sqlite.stdout.on('data', (d) => (link += d));
  await new Promise((r) => sqlite.on('close', r));
  const verification = new URL(link.trim());
  await call('GET', `/api/auth/verify-email${verification.search}`);
  const login = await call('POST', '/api/auth/login', { ...account, rememberMe: true });
  const token = JSON.parse(login.text).token;
  if (!token) throw new Error(`sign-in failed: ${login.text}`);
  if (!JSON.parse((await call('GET', '/api/auth/me', null, token)).text).user) throw new Error('the token finds no user');

  const before = rss();
  const floor = await load('/api/version', null, Math.max(5, Math.round(SECONDS / 3)));
  const me = await load('/api/auth/me', token, SECONDS);
  const after = rss();
  const line = (name, r) =>
    `  ${name.padEnd(16)} ${r.requests} requests   ${r.rps.toFixed(0)} req/s   p50 ${r.p50.toFixed(1)} ms   p99 ${r.p99.toFixed(1)} ms   errors ${r.errors}`;
  console.log(`vorlith-service, ${CLIENTS} concurrent clients over loopback`);
  console.log(line('/api/auth/me', me) + `   (${SECONDS} s; goals: 0 errors, p99 <= 50 ms)`);
  console.log(line('floor /api/version', floor));
  console.log(`  throughput ratio to the floor ${(me.rps / floor.rps).toFixed(2)}`);
  console.log(`  server memory (RSS) before ${before.toFixed(1)} MB, after ${after.toFixed(1)} MB`);
} finally {
  agent.destroy();
  server.kill('SIGTERM');
  rmSync(folder, { recursive: true, force: true });
}
