// The department server under load, run by hand (node bench/server/bench_server.mjs): 50 sessions
// open, the resident memory of each worker; then 20 of them working the list's screens and
// handing in documents at once, the events the server answers per second and the time from an
// event to its update (median, 99th percentile). VS_HOST_EXE names the host (build/host/ by
// default); VS_BENCH_SESSIONS, VS_BENCH_BUSY and VS_BENCH_SECONDS change the figures' sizes.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { login } from '../../tests/browser/protocol.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const exe = process.env.VS_HOST_EXE || path.join(root, 'build/host/velmorra-host');
const SESSIONS = Number(process.env.VS_BENCH_SESSIONS || 50);
const BUSY = Number(process.env.VS_BENCH_BUSY || 20);
const SECONDS = Number(process.env.VS_BENCH_SECONDS || 20);

const users = Array.from({ length: SESSIONS }, (_, i) => [`BENCH${String(i + 1).padStart(2, '0')}`, `Bench-senha-${i + 1}`]);
const home = mkdtempSync(path.join(tmpdir(), 'velmorra-bench-'));
const server = spawn(exe, ['serve'], {
  env: { ...process.env, VELMORRA_HOME: home, VS_SERVER_PORT: '0', VS_SERVER_EVENTS: '100000',
    VS_SERVER_SESSIONS: String(SESSIONS + 5), VS_SERVER_DEMO_USERS: users.map(([u, p]) => `${u}:${p}`).join(',') },
  stdio: ['ignore', 'pipe', 'pipe'],
});
let err = '';
server.stderr.on('data', (d) => { err += d; });
const url = await new Promise((resolve, reject) => {
  let out = '';
  server.stdout.on('data', (d) => {
    out += d;
    const m = out.match(/listens at (https?:\/\/\S+)/);
    if (m) resolve(m[1]);
  });
  server.on('exit', (c) => reject(new Error('the server ended ' + c + '\n' + err)));
});

const rss = (pid) => Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1]) / 1024;
const pct = (a, p) => a[Math.min(a.length - 1, Math.floor(a.length * p))];

const t0 = performance.now();
const sessions = await Promise.all(users.map(async ([u, p]) => {
  const s = await login(url, u, p);
  await s.settle([{ t: 'hello' }]);
  return s;
}));
const loginSeconds = (performance.now() - t0) / 1000;
const pids = users.map(([u]) => Number([...err.matchAll(new RegExp(`login of ${u} from \\S+: worker (\\d+)`, 'g'))].pop()[1]));
const mem = pids.map(rss).sort((a, b) => a - b);

const times = [];
const pages = [];
let events = 0;
let uploads = 0;
const end = performance.now() + SECONDS * 1000;
await Promise.all(sessions.slice(0, BUSY).map(async (s, i) => {
  await s.settle([{ t: 'page', id: s.id('tsImportacaoXML') }]);
  for (let round = 0; performance.now() < end; ++round) {
    // typing into the search field, then a page of the list opened (which queries the database)
    let a = performance.now();
    await s.settle([{ t: 'fill', id: s.id('Word_Search'), value: `3526${round}` }]);
    times.push(performance.now() - a);
    ++events;
    if (round % 4 === 0) {
      a = performance.now();
      await s.settle([{ t: 'page', id: s.id('tsNotasEntrada') }]);
      pages.push(performance.now() - a);
      await s.settle([{ t: 'page', id: s.id('tsImportacaoXML') }]);
      events += 2;
    }
    if (round % 5 === 0) {
      await s.upload(`nota-${i}-${round}.xml`, '<nota/>'.repeat(200));
      ++uploads;
    }
  }
}));
const memBusy = pids.map(rss).sort((a, b) => a - b);
times.sort((a, b) => a - b);
pages.sort((a, b) => a - b);
server.kill('SIGTERM');
await new Promise((r) => server.on('exit', r));

const f = (x) => x.toFixed(1);
console.log(`sessions open: ${SESSIONS} (logged in and drawn in ${f(loginSeconds)} s)`);
console.log(`worker resident memory, idle: median ${f(pct(mem, 0.5))} MB, max ${f(mem[mem.length - 1])} MB`);
console.log(`worker resident memory, after the load: median ${f(pct(memBusy, 0.5))} MB, max ${f(memBusy[memBusy.length - 1])} MB`);
console.log(`${BUSY} busy for ${SECONDS} s: ${events} events answered (${f(events / SECONDS)}/s), ${uploads} uploads`);
console.log(`event to update, typing: median ${f(pct(times, 0.5))} ms, p99 ${f(pct(times, 0.99))} ms, max ${f(times[times.length - 1])} ms`);
console.log(`event to update, a page of the list opened: median ${f(pct(pages, 0.5))} ms, p99 ${f(pct(pages, 0.99))} ms`);
