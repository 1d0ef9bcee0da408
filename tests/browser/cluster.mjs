// The private PostgreSQL cluster of a run that is not C++ (vs_pg_cluster, VS_PG_CLUSTER_EXE, on the
// server module VS_PG_MODULE): the browser tests on the company's server and the server's bench.
import { spawn } from 'node:child_process';

// The private cluster: its socket folder, the module's copy the server reads, the company's
// login's password, and a new database on each call.
// A helper process's answers, a line at a time: the next one, or an error once it has ended.
export function childLines(child, name) {
  const lines = [];
  const waiting = [];
  let buffer = '';
  child.stdout.on('data', (d) => {
    buffer += d;
    for (let at; (at = buffer.indexOf('\n')) >= 0; buffer = buffer.slice(at + 1)) {
      const line = buffer.slice(0, at);
      if (waiting.length) waiting.shift().resolve(line);
      else lines.push(line);
    }
  });
  child.on('exit', (code) => { for (const w of waiting.splice(0)) w.reject(new Error(`${name} ended (${code})`)); });
  return () => (lines.length ? Promise.resolve(lines.shift())
    : new Promise((resolve, reject) => waiting.push({ resolve, reject })));
}

export async function startCluster() {
  const child = spawn(process.env.VS_PG_CLUSTER_EXE, [process.env.VS_PG_MODULE], { stdio: ['pipe', 'pipe', 'inherit'] });
  const next = childLines(child, 'vs_pg_cluster');
  const info = JSON.parse(await next());
  return {
    ...info,
    database() { child.stdin.write('\n'); return next(); },
    stop() { const done = new Promise((r) => child.on('exit', r)); child.stdin.end(); return done; },
  };
}
