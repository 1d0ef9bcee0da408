// The department server under load, run by hand: node bench/server/bench_server.mjs [--postgresql]
//
// `velmorra-host serve --as-authorised` on a fresh data folder (the embedded engine, or with
// --postgresql a private PostgreSQL cluster of the run's own), 50 sessions open, each its own demo
// user: 20 clerks import the supplier's NF-e through the screens' own protocol as a person does in
// the browser (the inbox's manual load of the file, its row ticked, "Gerar Nota Entrada", the entry
// date and category, the product's material where none is learned, "Importar", the success box,
// the editor on the closed invoice left), each document under a number of its own and signed again
// by the supplier (notas_assinadas), so that the fake authority, told of each upload, finds it
// authorised and none is refused as imported already; 10 more type into the list's search and move
// between its pages; the rest keep their tab open. The sessions are spread over client processes
// (worker threads) so that the client is not the limit.
//
// It reports the time from an event sent to the update that answers it (p50, p95, p99, max) of
// everyone, of the clerks and of the others, the clerks' slowest steps and what their slowest
// events waited on (the worker's parts and the front's own), imports per minute, every import
// that did not end in a closed invoice (a failure: the run exits 1), the CPU the server's front
// and its workers took, and the workers' resident memory.
//
// VS_BENCH_SESSIONS (50), VS_BENCH_IMPORTING (20), VS_BENCH_BROWSING (10), VS_BENCH_SECONDS (60:
// how long the clerks import), VS_BENCH_IMPORTS (imports each clerk makes, 0 for as many as the
// time takes), VS_BENCH_CLIENTS (client processes, 8), VS_BENCH_PAUSE (ms a person waits before
// each action, 0), VS_BENCH_SPREAD (1: each wait drawn from half to one and a half of the pause,
// so that the clerks, who start together, do not keep reaching the same step at the same moment)
// change the load; VS_HOST_EXE and VS_NOTAS_EXE name the programs (build/ by
// default), VS_PG_CLUSTER_EXE and VS_PG_MODULE the cluster's.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Worker } from 'node:worker_threads';
import { childLines, startCluster } from '../../tests/browser/cluster.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const num = (name, def) => (process.env[name] === undefined || process.env[name] === '' ? def : Number(process.env[name]));
const SESSIONS = num('VS_BENCH_SESSIONS', 50);
const IMPORTING = Math.min(SESSIONS, num('VS_BENCH_IMPORTING', 20));
const BROWSING = Math.min(SESSIONS - IMPORTING, num('VS_BENCH_BROWSING', 10));
const SECONDS = num('VS_BENCH_SECONDS', 60);
const IMPORTS = num('VS_BENCH_IMPORTS', 0);
const CLIENTS = Math.max(1, Math.min(SESSIONS, num('VS_BENCH_CLIENTS', 8)));
const PAUSE = num('VS_BENCH_PAUSE', 0);
const SPREAD = process.env.VS_BENCH_SPREAD === '1';
const ON_SERVER = process.argv.includes('--postgresql');
const exe = process.env.VS_HOST_EXE || path.join(root, 'build/host/velmorra-host');
const notasExe = process.env.VS_NOTAS_EXE || path.join(root, 'build/bench/server/notas_assinadas');
process.env.VS_PG_CLUSTER_EXE ||= path.join(root, 'build/tests/support/vs_pg_cluster');
process.env.VS_PG_MODULE ||= path.join(root, 'build/erpdb/postgres/vs_erpdb_pg.so');
for (const f of [exe, notasExe]) if (!existsSync(f)) throw new Error(`no ${f}: build first (./run build)`);

const home = mkdtempSync(path.join(tmpdir(), 'velmorra-bench-'));
const children = [];
let cluster;
async function cleanUp() {
  // the helper ends at the end of its input (and removes its CA's folder); the server on SIGTERM
  notas.stdin.end();
  for (const c of children) if (c !== notas && c.exitCode === null && c.signalCode === null) c.kill('SIGTERM');
  await Promise.all(children.map((c) => (c.exitCode === null && c.signalCode === null ? new Promise((r) => c.on('exit', r)) : null)));
  if (cluster) await cluster.stop();
  rmSync(home, { recursive: true, force: true });
}

// The supplier's documents: made and signed by the helper as the clerks ask for them.
const notas = spawn(notasExe, [path.join(home, 'notas'), path.join(home, 'ac')], { stdio: ['pipe', 'pipe', 'inherit'] });
children.push(notas);
const notasLine = childLines(notas, 'notas_assinadas');
if ((await notasLine()) !== 'pronto') throw new Error('notas_assinadas did not start');
let nextNumber = 200000;
// one document at a time: the helper answers in order
let making = Promise.resolve();
const makeDocument = () => {
  const number = nextNumber++;
  const made = making.then(async () => {
    notas.stdin.write(`${number}\n`);
    return { number, file: await notasLine() };
  });
  making = made;
  return made;
};

const users = Array.from({ length: SESSIONS }, (_, i) => [`BENCH${String(i + 1).padStart(2, '0')}`, `Bench-senha-${i + 1}`]);
const env = {
  ...process.env, VELMORRA_HOME: home, VS_SERVER_PORT: '0', VS_SERVER_EVENTS: '100000',
  VS_SERVER_SESSIONS: String(SESSIONS + 5), VS_SERVER_DEMO_USERS: users.map(([u, p]) => `${u}:${p}`).join(','),
  // each worker tells with its replies what it spent on the write lock and its CPU, the front
  // what it spent itself
  VS_SERVER_LOCK_TIMES: '1',
  // the supplier's signer chains to the helper's CA
  VS_AC_CONFIAVEIS: path.join(home, 'ac'),
};
if (ON_SERVER) {
  cluster = await startCluster();
  writeFileSync(path.join(home, 'velmorra.ini'), `[database]\nengine=postgresql\nhost=${cluster.folder}\n` +
    `database=${await cluster.database()}\nmodule=${cluster.module}\n`);
  env.VS_ERP_PASSWORD = cluster.password;
}
const server = spawn(exe, ['serve', '--as-authorised'], { env, stdio: ['ignore', 'pipe', 'pipe'] });
children.push(server);
let err = '';
server.stderr.on('data', (d) => { err += d; });
const url = await new Promise((resolve, reject) => {
  let out = '';
  server.stdout.on('data', (d) => {
    out += d;
    const m = out.match(/listens at (https?:\/\/\S+)/);
    if (m) resolve(m[1]);
  });
  server.on('exit', (c) => reject(new Error('the server ended ' + c + '\n' + out + err)));
});

// CPU seconds of a process (user and system), from /proc.
const ticks = 100;
const cpu = (pid) => {
  try {
    const f = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return (Number(f[11]) + Number(f[12])) / ticks;
  } catch { return 0; }
};
const rss = (pid) => {
  try { return Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1]) / 1024; } catch { return 0; }
};
const workerPids = () => [...new Set([...err.matchAll(/login of \S+ from \S+: worker (\d+)/g)].map((m) => Number(m[1])))];

// The people, spread over the client processes.
const roles = users.map((_, i) => (i < IMPORTING ? 'import' : i < IMPORTING + BROWSING ? 'browse' : 'idle'));
const groups = Array.from({ length: CLIENTS }, () => []);
users.forEach(([user, password], i) => groups[i % CLIENTS].push({ user, password, role: roles[i] }));
const workers = [];
const results = [];
let clerkGroups = groups.filter((g) => g.some((p) => p.role === 'import')).length;
const t0 = performance.now();
const loggedIn = [];
const ended = [];
for (const g of groups.filter((x) => x.length)) {
  const w = new Worker(new URL('./sessions.mjs', import.meta.url), { workerData: { url, people: g, importsEach: IMPORTS, pause: PAUSE, spread: SPREAD } });
  workers.push(w);
  let logged, done;
  loggedIn.push(new Promise((resolve, reject) => { logged = resolve; w.on('error', reject); }));
  ended.push(new Promise((resolve, reject) => { done = resolve; w.on('error', reject); }));
  w.on('message', async (m) => {
    if (m.loggedIn) logged();
    if (m.wantDoc) w.postMessage({ ask: m.wantDoc, doc: await makeDocument() });
    if (m.myClerksDone && --clerkGroups === 0) for (const x of workers) x.postMessage({ clerksDone: true });
    if (m.results) { results.push(...m.results); done(); }
  });
}
try {
  await Promise.all(loggedIn);
} catch (e) {
  await cleanUp();
  throw e;
}
const loginSeconds = (performance.now() - t0) / 1000;
// Every worker's CPU is read before the load starts: one whose login line is still on its way
// would otherwise count its login (the password's key derivation) as load.
for (let i = 0; i < 100 && workerPids().length < SESSIONS; ++i) await new Promise((r) => setTimeout(r, 20));
const pids = workerPids();
const mem = pids.map(rss).sort((a, b) => a - b);
const front = server.pid;
const cpuBefore = { front: cpu(front), workers: pids.reduce((a, p) => a + cpu(p), 0), client: process.cpuUsage() };
const started = performance.now();
for (const w of workers) w.postMessage({ go: true, deadline: Date.now() + SECONDS * 1000 });
// The workers' memory is read while they work: the sessions log out before they report, and a
// worker whose session ended is gone (read after, every one would weigh 0 MB).
const busyRss = new Map();
const readBusy = () => { for (const p of workerPids()) { const m = rss(p); if (m > 0) busyRss.set(p, m); } };
const sampler = setInterval(readBusy, 1000);
await Promise.all(ended);
clearInterval(sampler);
await Promise.all(workers.map((w) => w.terminate()));
const wall = (performance.now() - started) / 1000;
const allPids = workerPids();
const cpuAfter = { front: cpu(front), workers: allPids.reduce((a, p) => a + cpu(p), 0), client: process.cpuUsage(cpuBefore.client) };
const memBusy = [...busyRss.values()].sort((a, b) => a - b);
await cleanUp();

// ---- the report
const pct = (a, p) => (a.length ? a[Math.min(a.length - 1, Math.floor(a.length * p))] : NaN);
const f = (x) => x.toFixed(1);
const spread = (times) => {
  const a = times.map(([, ms]) => ms).sort((x, y) => x - y);
  return `${a.length} events: p50 ${f(pct(a, 0.5))} ms, p95 ${f(pct(a, 0.95))} ms, p99 ${f(pct(a, 0.99))} ms, max ${f(a[a.length - 1] ?? NaN)} ms`;
};
const of = (role) => results.filter((r) => r.role === role);
const clerks = of('import');
const imports = clerks.reduce((a, r) => a + r.imports, 0);
const failures = results.flatMap((r) => r.failures);
const clerkMinutes = clerks.reduce((a, r) => Math.max(a, r.minutes), 0);
const everyone = results.flatMap((r) => r.times.filter(([label]) => label !== 'poll da aba'));
console.log(`server: ${ON_SERVER ? 'PostgreSQL (a private cluster)' : 'the embedded engine'}; ${results.length} sessions in ${workers.length} client processes, logged in and drawn in ${f(loginSeconds)} s`);
console.log(`load: ${IMPORTING} importing, ${BROWSING} typing and browsing, ${SESSIONS - IMPORTING - BROWSING} with their tab open, for ${f(wall)} s${PAUSE ? `, ${SPREAD ? 'from half to one and a half of ' : ''}${PAUSE} ms before each action` : ', each action as soon as the last was answered'}`);
console.log(`imports: ${imports} closed invoices, ${f(imports / Math.max(clerkMinutes, 1e-9))} per minute; ${failures.length} failed`);
for (const x of failures) console.log(`  failed: ${x}`);
console.log(`event to update, everyone:  ${spread(everyone)}`);
console.log(`event to update, importing: ${spread(clerks.flatMap((r) => r.times))}`);
if (BROWSING) console.log(`event to update, browsing:  ${spread(of('browse').flatMap((r) => r.times))}`);
const polls = of('idle').flatMap((r) => r.times);
if (polls.length) console.log(`an open tab's poll:         ${spread(polls)}`);
const steps = new Map();
const told = new Map();  // label: the worker's lock wait, hold, transactions and CPU of each event
for (const [label, ms, ...w] of clerks.flatMap((r) => r.times)) {
  (steps.get(label) || steps.set(label, []).get(label)).push(ms);
  if (w.length) (told.get(label) || told.set(label, []).get(label)).push(w);
}
const slowest = [...steps].map(([label, a]) => [label, a.sort((x, y) => x - y)]).sort((x, y) => pct(y[1], 0.99) - pct(x[1], 0.99));
const column = (rows, i) => rows.map((w) => w[i]).sort((x, y) => x - y);
const mean = (a) => a.reduce((x, y) => x + y, 0) / Math.max(1, a.length);
console.log('the importing steps, slowest p99 first (the worker\'s write lock: waited for, held, in transactions; its CPU):');
for (const [label, a] of slowest) {
  const w = told.get(label) || [];
  const lock = w.length ? `  wait p50 ${f(pct(column(w, 0), 0.5)).padStart(5)} p99 ${f(pct(column(w, 0), 0.99)).padStart(6)}` +
    `  hold p50 ${f(pct(column(w, 1), 0.5)).padStart(5)} p99 ${f(pct(column(w, 1), 0.99)).padStart(6)} in ${f(mean(column(w, 2)))}` +
    `  cpu p50 ${f(pct(column(w, 3), 0.5)).padStart(5)} p99 ${f(pct(column(w, 3), 0.99)).padStart(6)}` : '';
  console.log(`  ${label.padEnd(22)} ${String(a.length).padStart(6)}  p50 ${f(pct(a, 0.5)).padStart(6)} ms  p99 ${f(pct(a, 0.99)).padStart(6)} ms${lock}`);
}
// The importing events at or past their p99: what they waited on, by step (means, ms).
const clerkEvents = clerks.flatMap((r) => r.times).filter((t) => t.length > 2);
if (clerkEvents.length) {
  const p99 = pct(clerkEvents.map((t) => t[1]).sort((x, y) => x - y), 0.99);
  const slow = new Map();
  for (const t of clerkEvents.filter((x) => x[1] >= p99)) (slow.get(t[0]) || slow.set(t[0], []).get(t[0])).push(t);
  console.log(`the importing events at or past their p99 (${f(p99)} ms), means in ms: the wall, the worker's wait for the ` +
    'write lock and its hold, its CPU, its threads\' wait for a CPU, its outside calls; the front\'s own part (its wait ' +
    'for a thread and its handling, the worker\'s round trip left out)');
  for (const [label, a] of [...slow].sort((x, y) => y[1].length - x[1].length)) {
    const m = (i) => f(mean(a.map((t) => t[i]))).padStart(6);
    console.log(`  ${label.padEnd(22)} ${String(a.length).padStart(4)}  wall ${m(1)}  lock wait ${m(2)}  held ${m(3)}  cpu ${m(5)}` +
      `  run queue ${m(6)}  outside ${m(7)}  front ${m(8)}`);
  }
}
// Each clerk's first import beside the later ones: the worker's one-time work shows there.
const firsts = new Map();
for (const [label, ms] of clerks.flatMap((r) => r.first || [])) (firsts.get(label) || firsts.set(label, []).get(label)).push(ms);
if (firsts.size) {
  const later = new Map(steps);
  console.log('the first import of each clerk (p50 and max of the first, p50 of all):');
  for (const [label, a] of [...firsts].sort((x, y) => pct(y[1].sort((p, q) => p - q), 0.5) - pct(x[1].sort((p, q) => p - q), 0.5)))
    console.log(`  ${label.padEnd(22)} ${String(a.length).padStart(6)}  p50 ${f(pct(a, 0.5)).padStart(6)} ms  max ${f(a[a.length - 1]).padStart(6)} ms  all ${f(pct(later.get(label) || [], 0.5)).padStart(6)} ms`);
}
const uploads = clerks.reduce((a, r) => a + r.uploads, 0);
if (imports) console.log(`uploads: ${f(uploads / Math.max(1, imports + failures.length))} ms each (not an event)`);
console.log(`CPU while loaded: front ${f(cpuAfter.front - cpuBefore.front)} s, workers ${f(cpuAfter.workers - cpuBefore.workers)} s, ` +
  `this client ${f((cpuAfter.client.user + cpuAfter.client.system) / 1e6)} s, over ${f(wall)} s` +
  (imports ? `; workers ${f(((cpuAfter.workers - cpuBefore.workers) * 1000) / imports)} ms per import (the browsing ones included)` : ''));
console.log(`worker resident memory: idle median ${f(pct(mem, 0.5))} MB, max ${f(mem[mem.length - 1] ?? NaN)} MB; ` +
  `loaded (the last reading) median ${f(pct(memBusy, 0.5))} MB, max ${f(memBusy[memBusy.length - 1] ?? NaN)} MB`);
if (failures.length) process.exitCode = 1;
