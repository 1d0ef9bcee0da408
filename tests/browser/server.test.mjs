// The department's server (`velmorra-host server`) in Chromium: logins checked against the ERP
// database's users, one worker process per session, two people at once each importing their own
// supplier's NF-e, and the front's guards (request token, origin, cookies, headers, limits).
// With VS_BROWSER_ENGINE=postgresql the same on a PostgreSQL server (a private cluster the test
// starts through vs_pg_cluster, a database of its own per server, the users the server's
// logins), and two fronts on one server database, as two machines of the department.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, statSync, existsSync, rmSync, writeFileSync, renameSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import http from 'node:http';
import https from 'node:https';
import net from 'node:net';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';
import { chromiumPath, screens, outDir } from './harness.mjs';
import { login } from './protocol.mjs';
import { startCluster } from './cluster.mjs';

const USERS = { ANA: 'Ana-senha-1', BRUNO: 'Bruno-senha-2' };
const ON_SERVER = process.env.VS_BROWSER_ENGINE === 'postgresql';

let cluster;
// The company's login's password: the cluster's on the server.
const databasePassword = () => (ON_SERVER ? cluster.password : 'Senha-do-banco-7');

// The servers' data folders this run made, removed at its end.
const homes = [];
const made = (home) => { homes.push(home); return home; };

// The server on a database of its own (or `database`, another server's); resolves once it printed
// its address.
async function startServer(env = {}, { database } = {}) {
  const exe = process.env.VS_HOST_EXE;
  if (!exe || !existsSync(exe)) throw new Error('VS_HOST_EXE does not name the host');
  const home = env.VELMORRA_HOME || made(mkdtempSync(path.join(tmpdir(), 'velmorra-server-')));
  const demo = Object.entries(USERS).map(([u, p]) => `${u}:${p}`).join(',');
  const settings = path.join(home, 'velmorra.ini');
  if (ON_SERVER && !existsSync(settings)) {
    writeFileSync(settings, `[database]\nengine=postgresql\nhost=${cluster.folder}\n` +
      `database=${database || await cluster.database()}\nmodule=${cluster.module}\n`);
  }
  const onDatabase = ON_SERVER ? readFileSync(settings, 'utf8').match(/^database=(.*)$/m)[1] : path.join(home, 'erp.db');
  const child = spawn(exe, ['serve'], {
    env: { ...process.env, VELMORRA_HOME: home, VS_SERVER_PORT: '0', VS_SERVER_DEMO_USERS: demo,
      VS_SERVER_FAIL_DELAY: '2', VS_ERP_PASSWORD: databasePassword(), VS_ROLE_PASSWORD: 'Papel-do-banco-8', ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  let err = '';
  child.stderr.on('data', (d) => { err += d; });
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the server did not start:\n' + out + err)), 60000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/listens at (https?:\/\/\S+)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', (code) => reject(new Error(`the server ended (${code}):\n` + out + err)));
  });
  return {
    url, home, child, database: onDatabase,
    log: () => err,
    // The worker process of the last login of `user` (its line may come a moment after the login).
    async workerOf(user) {
      const line = `login of ${user} from \\S+: worker (\\d+)`;
      for (let i = 0; i < 100 && !new RegExp(line).test(err); ++i) await new Promise((r) => setTimeout(r, 50));
      return Number([...err.matchAll(new RegExp(line, 'g'))].pop()[1]);
    },
    async waitLog(re, ms = 20000) {
      const end = Date.now() + ms;
      while (!re.test(err)) {
        if (Date.now() > end) throw new Error(`no ${re} in the log:\n` + err.slice(-3000));
        await new Promise((r) => setTimeout(r, 100));
      }
    },
    async stop() {
      if (child.exitCode !== null || child.signalCode !== null) return child.exitCode ?? child.signalCode;
      const done = new Promise((r) => child.on('exit', r));
      child.kill('SIGTERM');
      const t = setTimeout(() => child.kill('SIGKILL'), 30000);
      const code = await done;
      clearTimeout(t);
      return code;
    },
  };
}

const alive = (pid) => { try { process.kill(pid, 0); return true; } catch { return false; } };
// Still a worker serving from `home`: on a busy machine a worker's number is soon another process's.
const servingFrom = (pid, home) => {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('serve-worker') &&
      readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes(`VELMORRA_HOME=${home}`);
  } catch { return false; }
};
async function waitGone(pid, ms = 20000) {
  const end = Date.now() + ms;
  while (alive(pid)) {
    if (Date.now() > end) return false;
    await new Promise((r) => setTimeout(r, 100));
  }
  return true;
}

// The front's own protocol from outside a browser: JSON login, then the cookie.
async function apiLogin(base, user, password, extra = {}) {
  const r = await fetch(new URL('/login', base), {
    method: 'POST', headers: { 'Content-Type': 'application/json', Origin: new URL(base).origin },
    body: JSON.stringify({ Usuario: user, Senha: password, Empresa: '1', Idioma: '1', ...extra }),
  });
  const cookie = (r.headers.get('set-cookie') || '').split(';')[0];
  return { status: r.status, cookie, body: await r.json(), headers: r.headers };
}

let server;
let browser;

before(async () => {
  if (ON_SERVER) cluster = await startCluster();
  // the tests' people close their pages without leaving: their sessions stay open meanwhile
  server = await startServer({ VS_SERVER_USER_SESSIONS: '10' });
  browser = await chromium.launch({
    executablePath: chromiumPath(), headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  try {
    if (browser) await browser.close();
    if (server) {
      const pids = [...server.log().matchAll(/: worker (\d+)/g)].map((m) => Number(m[1]));
      const code = await server.stop();
      assert.equal(code, 0, 'the server stops cleanly on SIGTERM:\n' + server.log().slice(-2000));
      for (const pid of pids) assert.equal(servingFrom(pid, server.home), false, `worker ${pid} ended with the server`);
    }
  } finally {
    if (cluster) await cluster.stop();
    for (const home of homes) rmSync(home, { recursive: true, force: true });
  }
});

// A person's page and the server it works on (the shared one unless told).
const serverOf = new WeakMap();
async function newPerson(srv = server) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 860 }, acceptDownloads: true });
  context.setDefaultTimeout(120000);  // a loaded machine may take long over one step
  const page = await context.newPage();
  serverOf.set(page, srv);
  page.on('pageerror', (e) => { throw e; });
  return { context, page, s: screens(page) };
}

async function logIn(page, user, password, language = '1') {
  await page.goto(serverOf.get(page).url);
  const login = page.locator('[data-form="Login"]');
  await login.locator('[data-name="Usuario"]').fill(user);
  await login.locator('[data-name="Senha"]').fill(password);
  await login.locator('[data-name="Empresa"]').fill('1');
  await login.locator('[data-name="Idioma"]').selectOption(language);
  await login.locator('[data-name="Entrar"]').click();
}

// A request of the page that goes past its own fetch (which adds the session's token): with
// `token` or none; its status.
function bareEvents(page, token) {
  return page.evaluate((t) => new Promise((res) => {
    const x = new XMLHttpRequest();
    x.open('POST', '/api/events');
    x.setRequestHeader('Content-Type', 'application/json');
    if (t) x.setRequestHeader('X-CSRF-Token', t);
    x.onload = () => res(x.status);
    x.send('{"events":[{"t":"poll"}]}');
  }), token);
}

const LIST = 'F_Nota_Entrada_Novo';
const IMPORT = 'F_Nota_Entrada_DE_PARA_Produtos_V3_Novo';
const EDITOR = 'F_Nota_Entrada_Detalhe_Novo';

// Today as a person types it in a date field: dd/mm/yyyy.
function today() {
  const d = new Date();
  return String(d.getDate()).padStart(2, '0') + '/' + String(d.getMonth() + 1).padStart(2, '0') + '/' + d.getFullYear();
}

// The person's road through the screens: the NF-e uploaded into the inbox, its unknown products
// given the company's materials, recorded, and the closed invoice in its editor.
async function importNFe({ page, s }, file, materials, accounts, number, interrupt) {
  const { home } = serverOf.get(page);
  await s.form(LIST).waitFor();
  const { key, open } = await s.openManualLoad(LIST, home + '/documentos/' + file);
  await open.locator('input[type=file]').setInputFiles(home + '/documentos/' + file);
  await open.locator('[data-button=OK]').click();
  await s.settle();
  const inbox = s.ctl(LIST, 'grdImportaXML');
  const row = inbox.locator('.row', { hasText: key.slice(0, 20) });
  assert.equal(await row.count(), 1, 'the uploaded document is listed');
  await row.locator('.cell[data-col="0"]').click();
  await s.settle();
  await s.ctl(LIST, 'b_importa_nota').locator('button').click();
  await s.form(IMPORT).waitFor();
  await s.settle();
  await s.ctl(IMPORT, 'edt_Data').locator('input').fill(today());
  await s.ctl(IMPORT, 'edt_CategoriaEntrada').locator('input').fill('1');
  await s.ctl(IMPORT, 'edt_CategoriaEntrada').locator('input').press('Tab');
  await s.settle();
  const items = s.ctl(IMPORT, 'cxGrid1');
  for (const [product, material] of materials)
    await s.typeInCell(items, product, 'cxGrid1DBBandedTableView1ProdutoPara', material);
  // What is consumed at once is charged to its expense account for what the item is worth.
  const colOf = async (grid, name) => grid.locator(`.hcell[data-name="${name}"]`).getAttribute('data-col');
  const charges = s.ctl(IMPORT, 'cxGrid5');
  for (const [product, account] of accounts) {
    const row = items.locator('.row', { hasText: product });
    const worth = await row.locator(`.cell[data-col="${await colOf(items, 'cxGrid1DBBandedTableView1ProdutoValorLiquido')}"]`).innerText();
    await row.locator('.cell[data-col="0"]').click();
    await s.settle();
    await s.ctl(IMPORT, 'BIncluirDistribuicao').locator('button').click();
    await s.settle();
    for (const [name, value] of [['cxGrid5DBCodigoContaContabil', account], ['cxGrid5DBValor', worth.replace(/\./g, '')]]) {
      // the item grid's panel is drawn over the charges' right-hand columns: the double click
      // goes to the cell itself
      await charges.locator('.row').last().locator(`.cell[data-col="${await colOf(charges, name)}"]`).dispatchEvent('dblclick');
      await charges.locator('input.editor').fill(value);
      await charges.locator('input.editor').press('Enter');
      await s.settle();
    }
  }
  if (interrupt) {
    // once the click is on its way to the worker
    const sent = page.waitForRequest((r) => r.url().endsWith('/api/events') && r.method() === 'POST');
    await s.ctl(IMPORT, 'B_Grava').locator('button').click({ noWaitAfter: true });
    await sent;
    await interrupt();
    return key;
  }
  await s.ctl(IMPORT, 'B_Grava').locator('button').click();
  const msg = s.dialog('message');
  await msg.waitFor().catch(async (e) => { await page.screenshot({ path: path.join(outDir, 'server-' + file + '.png') }); throw e; });
  assert.match(await msg.locator('.text').innerText(), new RegExp(`Documento ${number} - Dados Importados com sucesso\\.`));
  await msg.locator('[data-button=OK]').click();
  await s.form(EDITOR).waitFor();
  await s.settle();
  return key;
}

test('the login page: the screens\' contract, a wrong pair refused without saying which half, failures slowed and logged without the password', async () => {
  const { context, page } = await newPerson();
  const r = await page.goto(server.url);
  assert.equal(r.status(), 200);
  const login = page.locator('[data-form="Login"]');
  for (const name of ['Usuario', 'Senha', 'Empresa', 'Idioma', 'Entrar']) {
    assert.equal(await login.locator(`[data-name="${name}"]`).count(), 1, name);
  }
  assert.deepEqual(await login.locator('[data-name="Idioma"] option').evaluateAll((o) => o.map((x) => x.value)), ['1', '2', '3']);
  // A known user with a wrong password and an unknown user read the same.
  const said = [];
  for (const [user, password] of [['ANA', 'errada-1'], ['NINGUEM', USERS.ANA]]) {
    if (said.length) await new Promise((res) => setTimeout(res, 2100));  // past the slow-down of the try before
    await logIn(page, user, password);
    const m = login.locator('[data-name="Mensagem"]');
    await m.waitFor();
    said.push(await m.innerText());
  }
  assert.equal(said[0], said[1]);
  assert.match(said[0], /Usuário ou senha inválidos/);
  assert.equal((await context.cookies()).length, 0, 'a failed login gets no cookie');
  // Right after a failure the next try from that address waits, even with the right password.
  const slowed = await apiLogin(server.url, 'ANA', USERS.ANA);
  assert.equal(slowed.status, 429);
  assert.ok(Number(slowed.headers.get('retry-after')) >= 1);
  assert.match(server.log(), /login failed for 'ANA' from 127\.0\.0\.1/);
  assert.match(server.log(), /login failed for 'NINGUEM'/);
  for (const secret of ['errada-1', USERS.ANA]) assert.ok(!server.log().includes(secret), 'no password in the log');
  await new Promise((res) => setTimeout(res, 4100));  // the second failure's 4 s
  await context.close();
});

test('two people at once, each importing their own supplier\'s NF-e, see only their own screens', async () => {
  const ana = await newPerson();
  const bruno = await newPerson();
  await Promise.all([logIn(ana.page, 'ana', USERS.ANA), logIn(bruno.page, 'BRUNO', USERS.BRUNO)]);
  await Promise.all([ana.s.form(LIST).waitFor(), bruno.s.form(LIST).waitFor()]);
  const pids = [await server.workerOf('ANA'), await server.workerOf('BRUNO')];
  assert.notEqual(pids[0], pids[1], 'a process of its own for each login');
  // A worker's environment holds no password: its own user's came through the pipe.
  for (const pid of pids) {
    const env = readFileSync(`/proc/${pid}/environ`, 'latin1').split('\0');
    for (const name of ['VS_ERP_PASSWORD', 'VS_ROLE_PASSWORD', 'VS_SERVER_DEMO_USERS'])
      assert.ok(!env.some((e) => e.startsWith(name + '=')), `${name} in the environment of worker ${pid}`);
    const seen = env.join('\n') + readFileSync(`/proc/${pid}/cmdline`, 'latin1');
    for (const secret of [USERS.ANA, USERS.BRUNO, databasePassword(), 'Papel-do-banco-8'])
      assert.ok(!seen.includes(secret), `a password in the environment or command line of worker ${pid}`);
  }

  const [cookieA] = await ana.context.cookies();
  assert.equal(cookieA.name, 'vs_sessao');
  assert.match(cookieA.value, /^[0-9a-f]{32}$/, '128 random bits');
  assert.equal(cookieA.httpOnly, true);
  assert.equal(cookieA.sameSite, 'Strict');

  const [keyA, keyB] = await Promise.all([
    importNFe(ana, 'nfe-torvale-31457.xml', [['TV-4105', '1004']], [], 31457),
    importNFe(bruno, 'nfe-higiquimica-2208.xml', [['HQ-010', '2001'], ['HQ-022', '2002'], ['HQ-105', '2003']],
      [['HQ-010', '4201'], ['HQ-022', '4201'], ['HQ-105', '4201']], 2208),
  ]);
  // Each editor shows its own document only.
  for (const [p, own, other] of [[ana, '31457', '2208'], [bruno, '2208', '31457']]) {
    assert.equal(await p.s.ctl(EDITOR, 'b_conferir_nota').locator('button').innerText(), 'Reabrir Nota', 'closed');
    const shown = (await p.page.locator(`[data-form="${EDITOR}"]`).innerText()) + ' ' +
      (await p.page.locator(`[data-form="${EDITOR}"] input`).evaluateAll((i) => i.map((x) => x.value).join(' ')));
    assert.match(shown, new RegExp(`\\b${own}\\b`), 'its own invoice');
    assert.doesNotMatch(shown, new RegExp(`\\b${other}\\b`), 'nothing of the other user\'s invoice');
  }
  assert.equal(await ana.page.getByText(keyB.slice(0, 20)).count(), 0, 'nothing of the other user\'s document');
  assert.equal(await bruno.page.getByText(keyA.slice(0, 20)).count(), 0, 'nothing of the other user\'s document');

  // Ana's cookie and her page's token do not reach Bruno's session, and the reverse.
  const tokenA = await ana.page.locator('meta[name="vs-csrf"]').getAttribute('content');
  const tokenB = await bruno.page.locator('meta[name="vs-csrf"]').getAttribute('content');
  assert.notEqual(tokenA, tokenB);
  const crossed = await bareEvents(bruno.page, tokenA);
  assert.equal(crossed, 403, 'another session\'s token acts on nothing');
  // The session folders are private to their session.
  const folders = readdirSync(server.home + '/sessoes');
  assert.ok(folders.length >= 2);
  for (const f of folders) assert.equal(statSync(path.join(server.home, 'sessoes', f)).mode & 0o777, 0o700, f);
  await ana.context.close();
  await bruno.context.close();
});

test('a forged request without the session\'s token, or from another origin, is refused', async () => {
  const p = await newPerson();
  await logIn(p.page, 'ANA', USERS.ANA);
  await p.s.form(LIST).waitFor();
  const results = {
    noToken: await bareEvents(p.page, null),
    wrongToken: await bareEvents(p.page, '0'.repeat(32)),
    withToken: await p.page.evaluate(async () => (await fetch('/api/events', { method: 'POST',
      headers: { 'Content-Type': 'application/json' }, body: '{"events":[{"t":"poll"}]}' })).status),
  };
  assert.deepEqual(results, { noToken: 403, wrongToken: 403, withToken: 200 });
  // Another site's page: its Origin is refused, whatever it carries.
  const [cookie] = await p.context.cookies();
  const token = await p.page.locator('meta[name="vs-csrf"]').getAttribute('content');
  const foreign = await fetch(new URL('/api/events', server.url), {
    method: 'POST', body: '{"events":[{"t":"poll"}]}',
    headers: { 'Content-Type': 'application/json', Cookie: `vs_sessao=${cookie.value}`, 'X-CSRF-Token': token, Origin: 'http://evil.example' },
  });
  assert.equal(foreign.status, 403);
  // Screens and API answers: no inline script, no framing, no caching, no sniffing.
  const r = await p.page.goto(server.url);
  const h = r.headers();
  assert.match(h['content-security-policy'], /script-src 'self'/);
  assert.match(h['content-security-policy'], /frame-ancestors 'none'/);
  assert.doesNotMatch(h['content-security-policy'], /unsafe-inline|unsafe-eval/);
  assert.equal(h['x-content-type-options'], 'nosniff');
  assert.match(h['cache-control'], /no-store/);
  // A path that climbs out of the session's folder is no request of the screens.
  // and a file the session never offered is no download
  for (const bad of ['/files/..%2F..%2Ferp.db', '/files/../../erp.db', '/files/1.pdf/../../x', '/files/7.pdf']) {
    const t = await fetch(new URL(bad, server.url), { headers: { Cookie: `vs_sessao=${cookie.value}` } });
    assert.equal(t.status, 404, bad);
  }
  await p.context.close();
});

test('a login renews the id; logout ends the worker; a dead worker tells its user the session ended', async () => {
  const p = await newPerson();
  await logIn(p.page, 'ANA', USERS.ANA);
  await p.s.form(LIST).waitFor();
  const [first] = await p.context.cookies();
  const firstPid = await server.workerOf('ANA');
  // A login from a browser that has a session already.
  const again = await p.page.evaluate(async (pw) => (await fetch('/login', { method: 'POST',
    headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ Usuario: 'ANA', Senha: pw }) })).status, USERS.ANA);
  assert.equal(again, 200);
  await p.page.reload();
  await p.s.form(LIST).waitFor();
  const [second] = await p.context.cookies();
  assert.notEqual(first.value, second.value, 'a new id at login');
  assert.ok(await waitGone(firstPid), 'the session the browser had before ended with its worker');

  // Logout: the worker ends cleanly (LibExit) and the old cookie opens nothing.
  const pid = await server.workerOf('ANA');
  await p.page.locator('#logout[data-name="Sair"]').click();
  await p.page.locator('[data-form="Login"]').waitFor();
  assert.ok(await waitGone(pid), 'the worker ended');
  await server.waitLog(new RegExp(`worker ${pid} of ANA ended \\(exit code 0\\)`));
  const logs = readdirSync(server.home + '/logs').filter((f) => f.startsWith('sessao-ANA-' + second.value.slice(0, 8)));
  assert.match(readFileSync(path.join(server.home, 'logs', logs[0]), 'utf8'), /LibExit/);
  const stale = await fetch(new URL('/', server.url), { headers: { Cookie: `vs_sessao=${second.value}` } });
  assert.match(await stale.text(), /data-form="Login"/, 'the old cookie gets the login page');
  const staleEvents = await fetch(new URL('/api/events', server.url), {
    method: 'POST', body: '{"events":[{"t":"poll"}]}',
    headers: { 'Content-Type': 'application/json', Cookie: `vs_sessao=${second.value}`, Origin: new URL(server.url).origin },
  });
  assert.equal(staleEvents.status, 401);

  // A worker that dies: its user is told, the log says why, the user logs in again.
  await logIn(p.page, 'ANA', USERS.ANA);
  await p.s.form(LIST).waitFor();
  const victim = await server.workerOf('ANA');
  const marked = await p.page.evaluate(async () => {
    const f = new FormData();
    f.append('file', new Blob(['<nota/>']), 'marca-morta.xml');
    return (await fetch('/api/upload', { method: 'POST', body: f })).status;
  });
  assert.equal(marked, 200);
  const folder = folderWith(server.home, '1-marca-morta.xml');
  assert.ok(folder, 'the upload is in the session\'s folder');
  process.kill(victim, 'SIGKILL');
  await server.waitLog(new RegExp(`worker ${victim} of ANA died: killed by signal 9`));
  assert.equal(existsSync(folder), false, 'the killed worker\'s folder, with the user\'s uploads, is removed');
  await p.s.ctl(LIST, 'btnImportarManual').locator('button').click({ timeout: 5000 }).catch(() => {});
  await p.page.locator('[data-form="SessaoEncerrada"]').waitFor();
  assert.match(await p.page.locator('[data-form="SessaoEncerrada"]').innerText(), /A sessão terminou/);
  await p.page.locator('[data-form="SessaoEncerrada"] [data-name="EntrarDeNovo"]').click();
  await p.page.locator('[data-form="Login"]').waitFor();
  const told = p.page.locator('[data-form="Login"] [data-name="Mensagem"]');
  await told.waitFor();
  assert.match(await told.innerText(), /A sessão terminou/);
  assert.equal((await p.context.cookies()).length, 0, 'the dead session\'s cookie is let go');
  await p.context.close();
});

// What the list's inbox, searched by the access key, says of the document's import ('' none yet).
async function inboxState(p, key) {
  await p.s.form(LIST).waitFor();
  await p.page.locator(`[data-form="${LIST}"] .tabs button[data-tab="tsImportacaoXML"]`).click();
  await p.s.settle();
  await p.s.ctl(LIST, 'ComboCampo').locator('select').selectOption({ label: 'Chave de Acesso' });
  await p.s.settle();
  await p.s.ctl(LIST, 'Word_Search').locator('input').fill(key);
  await p.s.ctl(LIST, 'Word_Search').locator('input').press('Enter');
  await p.s.settle();
  const inbox = p.s.ctl(LIST, 'grdImportaXML');
  const col = await inbox.locator('.hcell', { hasText: /^Importação$/ }).getAttribute('data-col');
  const row = inbox.locator('.row', { hasText: key.slice(0, 20) });
  assert.equal(await row.count(), 1, 'the document is in the inbox');
  return (await row.locator(`.cell[data-col="${col}"]`).innerText()).trim();
}

test('a worker killed in the middle of an import: the inbox tells what was kept, and its user logs in again', async () => {
  const srv = await startServer();
  try {
    const p = await newPerson(srv);
    await logIn(p.page, 'ANA', USERS.ANA);
    const file = 'nfe-torvale-31457.xml';
    const key = await importNFe(p, file, [['TV-4105', '1004']], [], 31457, async () => {
      process.kill(await srv.workerOf('ANA'), 'SIGKILL');
    });
    await srv.waitLog(/worker \d+ of ANA died: killed by signal 9/);
    await p.page.locator('[data-form="SessaoEncerrada"]').waitFor();

    await logIn(p.page, 'ANA', USERS.ANA);
    const state = await inboxState(p, key);
    // Nothing half-written: either the invoice was written whole (and the column says how far it
    // got) or nothing was, and the document imports again.
    assert.ok(['', 'Salva e não fechada', 'Fechada sem a confirmação'].includes(state), state);
    if (state === '') await importNFe(p, file, [['TV-4105', '1004']], [], 31457);
    await p.context.close();
  } finally {
    assert.equal(await srv.stop(), 0);
  }
});

test('two fronts on two ports serve one server database at once, as two machines of the department', { skip: !ON_SERVER && 'a file database is one machine\'s' }, async () => {
  const one = await startServer();
  const other = await startServer({}, { database: one.database });
  try {
    assert.notEqual(one.url, other.url);
    const ana = await newPerson(one);
    const bruno = await newPerson(other);
    await Promise.all([logIn(ana.page, 'ANA', USERS.ANA), logIn(bruno.page, 'BRUNO', USERS.BRUNO)]);
    await Promise.all([
      importNFe(ana, 'nfe-torvale-31457.xml', [['TV-4105', '1004']], [], 31457),
      importNFe(bruno, 'nfe-higiquimica-2208.xml', [['HQ-010', '2001'], ['HQ-022', '2002'], ['HQ-105', '2003']],
        [['HQ-010', '4201'], ['HQ-022', '4201'], ['HQ-105', '4201']], 2208),
    ]);
    await ana.context.close();
    await bruno.context.close();
    // Each front lists, closed, the invoice the other front's user imported: one database holds both.
    for (const [srv, user, number] of [[one, 'BRUNO', '2208'], [other, 'ANA', '31457']]) {
      const p = await newPerson(srv);
      await logIn(p.page, user, USERS[user]);
      await p.s.form(LIST).waitFor();
      await p.page.locator(`[data-form="${LIST}"] .tabs button[data-tab="tsNotasEntrada"]`).click();
      await p.s.settle();
      // (the worker says what the box shows once it took the click)
      await p.s.ctl(LIST, 'CkbFechadas').locator('input').click();
      await p.s.settle();
      assert.equal(await p.s.ctl(LIST, 'CkbFechadas').locator('input').isChecked(), true);
      await p.s.ctl(LIST, 'btnLocaliza').locator('button').click();
      await p.s.settle();
      const row = p.s.ctl(LIST, 'grdNotasEntrada').locator('.row', { hasText: number });
      assert.equal(await row.count(), 1, `invoice ${number} on the other front`);
      assert.match(await row.innerText(), /FECHADA/);
      await p.context.close();
    }
  } finally {
    assert.equal(await other.stop(), 0);
    assert.equal(await one.stop(), 0);
  }
});

// The front's protocol spoken by a client of its own, on a server with small limits.
function client(base, cookie, token) {
  const origin = new URL(base).origin;
  const headers = (extra = {}) => ({ Cookie: cookie, Origin: origin, ...(token ? { 'X-CSRF-Token': token } : {}), ...extra });
  return {
    events: (events, raw) => fetch(new URL('/api/events', base), {
      method: 'POST', headers: headers({ 'Content-Type': 'application/json' }), body: raw ?? JSON.stringify({ events }),
    }),
    upload(name, bytes) {
      const form = new FormData();
      form.append('file', new Blob([bytes]), name);
      return fetch(new URL('/api/upload', base), { method: 'POST', headers: headers(), body: form });
    },
  };
}

async function sessionOf(srv, user) {
  const l = await apiLogin(srv.url, user, USERS[user]);
  assert.equal(l.status, 200, JSON.stringify(l.body));
  const page = await (await fetch(new URL('/', srv.url), { headers: { Cookie: l.cookie } })).text();
  return { cookie: l.cookie, token: page.match(/name="vs-csrf" content="([0-9a-f]{32})"/)[1] };
}

test('limits on sessions, events per second, request and upload size, and the idle time, each with a clear status', async () => {
  const srv = await startServer({ VS_SERVER_SESSIONS: '1', VS_SERVER_EVENTS: '5', VS_SERVER_REQUEST_LIMIT: '4096',
    VS_SERVER_UPLOAD_LIMIT: '8192', VS_SERVER_IDLE: '6' });
  try {
    const ana = await sessionOf(srv, 'ANA');
    const full = await apiLogin(srv.url, 'BRUNO', USERS.BRUNO);
    assert.equal(full.status, 503);
    assert.match(full.body.error, /número máximo de sessões/);

    const c = client(srv.url, ana.cookie, ana.token);
    const cases = [
      ['six events at once', () => c.events(Array(6).fill({ t: 'poll' })), 429, /Eventos demais/],
      ['a request over its limit', () => c.events(null, JSON.stringify({ events: [{ t: 'poll', pad: 'x'.repeat(5000) }] })), 413, /grande demais/],
      ['an upload over its limit', () => c.upload('grande.xml', 'x'.repeat(9000)), 413, /tamanho permitido/],
      ['an upload within it', () => c.upload('nota.xml', '<x/>'), 200, /"files"/],
    ];
    for (const [what, send, status, said] of cases) {
      await new Promise((r) => setTimeout(r, 1100));  // a new second of events
      const r = await send();
      assert.equal(r.status, status, what);
      assert.match(await r.text(), said, what);
    }
    // Idle: the worker ends by itself, the session says it ended.
    const pid = await srv.workerOf('ANA');
    assert.ok(await waitGone(pid, 15000), 'the idle session\'s worker ended');
    await srv.waitLog(/session of ANA ended: idle/);
    await srv.waitLog(new RegExp(`worker ${pid} of ANA ended \\(exit code 0\\)`));
    const late = await c.events([{ t: 'poll' }]);
    assert.equal(late.status, 410);
    assert.match((await late.json()).error, /A sessão terminou/);
    assert.equal((await apiLogin(srv.url, 'BRUNO', USERS.BRUNO)).status, 200, 'the ended session frees its place');
  } finally {
    assert.equal(await srv.stop(), 0);
  }
});

test('a full or unwritable session folder is told to the user; the front killed ends its workers, and starts again', async () => {
  const srv = await startServer();
  let again;
  try {
    // The uploads' folder cannot be written (a file stands where it should be): the user is told.
    const ana = await sessionOf(srv, 'ANA');
    const folders = readdirSync(srv.home + '/sessoes');
    const uploads = path.join(srv.home, 'sessoes', folders[0], 'uploads');
    rmSync(uploads, { recursive: true, force: true });
    writeFileSync(uploads, '');
    const up = await client(srv.url, ana.cookie, ana.token).upload('nota.xml', '<x/>');
    assert.equal(up.status, 507);
    assert.match((await up.json()).error, /disco cheio ou pasta sem permissão/);
    // No session folder can be made: the login says so instead of starting a worker.
    renameSync(srv.home + '/sessoes', srv.home + '/sessoes.ok');
    writeFileSync(srv.home + '/sessoes', '');
    const refused = await apiLogin(srv.url, 'BRUNO', USERS.BRUNO);
    assert.equal(refused.status, 503);
    assert.match(refused.body.error, /pasta da sessão/);
    rmSync(srv.home + '/sessoes');
    renameSync(srv.home + '/sessoes.ok', srv.home + '/sessoes');

    // The front dies at once, Bruno's worker with it: Ana's worker ends by itself, cleanly;
    // Bruno's folder and the front's own run folder of the authority's settings stay behind.
    const bruno = await sessionOf(srv, 'BRUNO');
    assert.equal((await client(srv.url, bruno.cookie, bruno.token).upload('marca-bruno.xml', '<nota/>')).status, 200);
    const brunoFolder = folderWith(srv.home, '1-marca-bruno.xml');
    const pid = await srv.workerOf('ANA');
    srv.child.kill('SIGSTOP');
    process.kill(await srv.workerOf('BRUNO'), 'SIGKILL');
    srv.child.kill('SIGKILL');
    assert.ok(await waitGone(pid), 'the worker ended with the front');
    const log = readdirSync(srv.home + '/logs').find((f) => f.startsWith('sessao-ANA-' + ana.cookie.slice(10, 18)));
    assert.match(readFileSync(path.join(srv.home, 'logs', log), 'utf8'), /LibExit/);
    const runsOf = (p) => readdirSync(srv.home + '/sefaz').filter((f) => f.startsWith(`execucao-${p}-`));
    assert.equal(runsOf(srv.child.pid).length, 1, 'the killed front left its run folder');
    assert.ok(existsSync(brunoFolder), 'the killed worker left its folder');
    // Started again on the same data: what the killed processes left is gone, the user logs in.
    again = await startServer({ VELMORRA_HOME: srv.home });
    assert.equal(existsSync(brunoFolder), false, 'a killed worker\'s folder is removed at start');
    assert.deepEqual(runsOf(srv.child.pid), [], 'a killed front\'s run folder is removed at start');
    assert.equal(runsOf(again.child.pid).length, 1, 'the running front keeps its own');
    assert.equal((await apiLogin(again.url, 'ANA', USERS.ANA)).status, 200);
  } finally {
    await srv.stop();
    if (again) assert.equal(await again.stop(), 0);
  }
});

test('HTTPS when a certificate and key are set: Secure cookie and HSTS', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'velmorra-tls-'));
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=127.0.0.1',
    '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', dir + '/chave.pem', '-out', dir + '/certificado.pem'], { stdio: 'ignore' });
  const srv = await startServer({ VS_SERVER_CERT: dir + '/certificado.pem', VS_SERVER_KEY: dir + '/chave.pem' });
  try {
    assert.match(srv.url, /^https:\/\/127\.0\.0\.1:\d+\/$/);
    const ca = readFileSync(dir + '/certificado.pem');
    const post = (body) => new Promise((resolve, reject) => {
      const u = new URL('/login', srv.url);
      const req = https.request(u, { method: 'POST', ca, headers: { 'Content-Type': 'application/json', Origin: u.origin } }, (res) => {
        res.resume();
        res.on('end', () => resolve(res));
      });
      req.on('error', reject);
      req.end(JSON.stringify(body));
    });
    const r = await post({ Usuario: 'ANA', Senha: USERS.ANA, Empresa: '1', Idioma: '3' });
    assert.equal(r.statusCode, 200);
    const cookie = r.headers['set-cookie'][0];
    for (const attr of [/; Secure/, /; HttpOnly/, /; SameSite=Strict/]) assert.match(cookie, attr);
    assert.match(r.headers['strict-transport-security'], /max-age=\d+/);
    // Plain HTTP on the same port gets no session.
    await assert.rejects(fetch(new URL('/', srv.url.replace('https:', 'http:'))));
  } finally {
    assert.equal(await srv.stop(), 0);
  }
});

test('load: twenty people at once on the front\'s own protocol, each with a worker of its own, nothing lost or crossed', async () => {
  const people = Array.from({ length: 20 }, (_, i) => [`CARGA${String(i + 1).padStart(2, '0')}`, `Carga-senha-${i + 1}`]);
  const srv = await startServer({ VS_SERVER_DEMO_USERS: people.map(([u, p]) => `${u}:${p}`).join(','), VS_SERVER_EVENTS: '1000' });
  try {
    const results = await Promise.all(people.map(async ([user, password]) => {
      const s = await login(srv.url, user, password);
      await s.settle([{ t: 'hello' }]);
      // the person goes back and forth between the list's pages, then hands in a document
      for (let round = 0; round < 5; ++round) {
        await s.settle([{ t: 'page', id: s.id('tsImportacaoXML') }]);
        await s.settle([{ t: 'page', id: s.id('tsNotasEntrada') }]);
      }
      const stored = await s.upload(`${user}.xml`, `<nota de="${user}"/>`);
      return { user, shown: s.shown, stored };
    }));
    for (const r of results) {
      assert.deepEqual(r.shown, ['F_Nota_Entrada_Novo'], r.user);
      assert.deepEqual(r.stored, [`1-${r.user}.xml`], `${r.user}: its own folder, its own first upload`);
    }
    const pids = await Promise.all(people.map(([u]) => srv.workerOf(u)));
    assert.equal(new Set(pids).size, 20, 'a process for each');
    // every upload sits in its own session's folder, and only there
    const found = readdirSync(srv.home + '/sessoes').flatMap((f) => readdirSync(path.join(srv.home, 'sessoes', f, 'uploads')));
    assert.deepEqual(found.sort(), people.map(([u]) => `1-${u}.xml`).sort());
  } finally {
    assert.equal(await srv.stop(), 0);
  }
});

// ---- the front as anyone on the network reaches it

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// An answer whose body came whole (by its Content-Length).
function whole(got) {
  const end = got.indexOf('\r\n\r\n');
  if (end < 0) return false;
  const m = got.slice(0, end).match(/\r\ncontent-length: *(\d+)/i);
  return !!m && got.length - end - 4 >= Number(m[1]);
}

// Bytes (a latin1 string) on a connection of their own, from `from` (an address of the loopback
// network); what came back until the answer was whole, the server closed or `ms` passed.
function rawHttp(base, text, { from = '127.0.0.1', ms = 5000 } = {}) {
  const u = new URL(base);
  return new Promise((resolve) => {
    let got = '';
    const sock = net.connect({ host: u.hostname, port: Number(u.port), localAddress: from });
    const done = () => { clearTimeout(timer); sock.destroy(); resolve(got); };
    const timer = setTimeout(done, ms);
    sock.on('data', (d) => { got += d.toString('latin1'); if (whole(got)) done(); });
    sock.on('close', done);
    sock.on('error', done);
    if (text) sock.write(Buffer.from(text, 'latin1'));
  });
}
const statusOf = (reply) => Number((reply.match(/^HTTP\/1\.1 (\d{3})/) || [])[1] || 0);
const bodyOf = (reply) => Buffer.from(reply.slice(reply.indexOf('\r\n\r\n') + 4), 'latin1').toString('utf8');

// A request's head as a client of its own writes it.
function headOf(base, method, p, headers = {}) {
  const u = new URL(base);
  return `${method} ${p} HTTP/1.1\r\nHost: ${u.host}\r\nOrigin: ${u.origin}\r\n` +
    Object.entries(headers).map(([k, v]) => `${k}: ${v}\r\n`).join('') + '\r\n';
}

// A login as the login page sends it, from `from`: its status, body and how long it took.
function loginFrom(base, user, password, { from = '127.0.0.1', cookie } = {}) {
  const u = new URL('/login', base);
  const body = JSON.stringify({ Usuario: user, Senha: password, Empresa: '1', Idioma: '1' });
  const t0 = performance.now();
  return new Promise((resolve, reject) => {
    const req = http.request(u, {
      method: 'POST', localAddress: from, agent: false,
      headers: { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(body), Origin: u.origin,
        ...(cookie ? { Cookie: cookie } : {}) },
    }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (d) => { text += d; });
      res.on('end', () => resolve({ status: res.statusCode, body: text, ms: performance.now() - t0,
        cookie: (res.headers['set-cookie'] || [''])[0].split(';')[0] }));
    });
    req.on('error', reject);
    req.end(body);
  });
}

// The session folder holding the file `name` uploaded into it.
function folderWith(home, name) {
  return readdirSync(home + '/sessoes').map((f) => path.join(home, 'sessoes', f))
    .find((f) => existsSync(path.join(f, 'uploads', name)));
}

test('a hundred connections sending a byte every 2 s, or never ending their request, leave the login page to a person', async () => {
  const srv = await startServer({ VS_SERVER_REQUEST_TIME: '4' });
  const u = new URL(srv.url);
  const open = new Set();
  let stopped = false;
  let timedOut = 0;
  // Each slow connection that ends is replaced by another at once.
  const slow = () => {
    if (stopped) return;
    const sock = net.connect({ host: u.hostname, port: Number(u.port) });
    const head = `GET / HTTP/1.1\r\nHost: ${u.host}\r\nX-Lento: ${'a'.repeat(200)}`;
    let i = 0;
    sock.on('connect', () => sock.write(head[i++]));
    const tick = setInterval(() => { if (i < head.length && !sock.destroyed) sock.write(head[i++]); }, 2000);
    sock.on('data', (d) => { if (/^HTTP\/1\.1 408/.test(String(d))) ++timedOut; });
    sock.on('error', () => {});
    sock.once('close', () => { clearInterval(tick); open.delete(sock); slow(); });
    open.add(sock);
  };
  try {
    for (let i = 0; i < 100; ++i) slow();
    await sleep(1000);
    for (let round = 0; round < 6; ++round) {
      const r = await fetch(srv.url, { signal: AbortSignal.timeout(3000) });
      assert.equal(r.status, 200, `round ${round}`);
      assert.match(await r.text(), /data-form="Login"/);
      await sleep(1000);
    }
    assert.ok(timedOut > 0, 'a request whose head does not come in time is answered 408 and its connection closed');
  } finally {
    stopped = true;
    for (const s of open) s.destroy();
    assert.equal(await srv.stop(), 0);
  }
});

test('a request is refused on its head, before its body is read; a body in chunks counts as one of declared size; one user\'s sessions and a session\'s folder are capped', async () => {
  const srv = await startServer({ VS_SERVER_REQUEST_LIMIT: '4096', VS_SERVER_UPLOAD_LIMIT: '8192',
    VS_SERVER_SESSION_QUOTA: '20000', VS_SERVER_USER_SESSIONS: '2' });
  try {
    const ana = await sessionOf(srv, 'ANA');
    const mine = { Cookie: ana.cookie, 'X-CSRF-Token': ana.token };
    const mb20 = String(20 << 20);
    const form = 'multipart/form-data; boundary=x';
    // Only the head is sent: each answer comes without waiting for a body.
    const cases = [
      ['an upload of 20 MiB without a session', { 'Content-Type': form, 'Content-Length': mb20 }, '/api/upload', 401, /Sessão não iniciada/],
      ['an upload of 20 MiB past the limit', { ...mine, 'Content-Type': form, 'Content-Length': mb20 }, '/api/upload', 413, /tamanho permitido/],
      ['an upload without the session\'s token', { Cookie: ana.cookie, 'Content-Type': form, 'Content-Length': String(5 << 20) }, '/api/upload', 403, /token da sessão/],
      ['a login of 15 MiB', { 'Content-Type': 'application/json', 'Content-Length': String(15 << 20) }, '/login', 413, /grande demais/],
      ['a login in chunks', { 'Content-Type': 'application/json', 'Transfer-Encoding': 'chunked' }, '/login', 411, /tamanho do conteúdo/],
      ['a body for no route', { 'Content-Length': mb20 }, '/api/outra', 404, /Não encontrado/],
      ['a compressed body', { ...mine, 'Content-Type': 'application/json', 'Content-Encoding': 'gzip', 'Content-Length': '100000' }, '/api/events', 415, /compactada/],
      ['a body without its size', { ...mine, 'Content-Type': 'application/json' }, '/api/events', 411, /tamanho do conteúdo/],
    ];
    for (const [what, headers, p, status, said] of cases) {
      const t0 = performance.now();
      const reply = await rawHttp(srv.url, headOf(srv.url, 'POST', p, headers), { ms: 4000 });
      assert.equal(statusOf(reply), status, `${what}:\n${reply}`);
      assert.match(bodyOf(reply), said, what);
      assert.ok(performance.now() - t0 < 3000, `${what}: answered on its head`);
    }
    // In chunks: past the limit by what came, within it served.
    const chunked = (text) => text.match(/[\s\S]{1,1000}/g).map((c) => c.length.toString(16) + '\r\n' + c + '\r\n').join('') + '0\r\n\r\n';
    const eventsHead = headOf(srv.url, 'POST', '/api/events', { ...mine, 'Content-Type': 'application/json', 'Transfer-Encoding': 'chunked' });
    const over = await rawHttp(srv.url, eventsHead + chunked(JSON.stringify({ events: [{ t: 'poll', pad: 'x'.repeat(8000) }] })));
    assert.equal(statusOf(over), 413, over);
    assert.match(bodyOf(over), /grande demais/);
    const within = await rawHttp(srv.url, eventsHead + chunked(JSON.stringify({ events: [{ t: 'poll' }] })));
    assert.equal(statusOf(within), 200, within);
    assert.match(bodyOf(within), /"results"/);

    // Eight requests of one session on their way (uploads whose bodies are still coming): a ninth
    // is told to wait, and the session goes on once they are done.
    const coming = [];
    for (let i = 0; i < 8; ++i) {
      const sock = net.connect({ host: '127.0.0.1', port: Number(new URL(srv.url).port) });
      sock.on('error', () => {});
      sock.write(headOf(srv.url, 'POST', '/api/upload', { ...mine, 'Content-Type': form, 'Transfer-Encoding': 'chunked' }) + '5\r\n--x\r\n');
      coming.push(sock);
    }
    await sleep(500);
    const ninth = await rawHttp(srv.url, headOf(srv.url, 'POST', '/api/events', { ...mine, 'Content-Type': 'application/json',
      'Transfer-Encoding': 'chunked' }) + '0\r\n\r\n');
    assert.equal(statusOf(ninth), 429, ninth);
    assert.match(bodyOf(ninth), /Requisições demais desta sessão ao mesmo tempo/);
    for (const sock of coming) sock.destroy();
    await sleep(500);

    // A session's folder: full after three uploads of 6,000 bytes, each within the upload limit.
    const c = client(srv.url, ana.cookie, ana.token);
    const statuses = [];
    let said = '';
    for (let i = 0; i < 4; ++i) {
      const r = await c.upload(`nota-${i}.xml`, 'x'.repeat(6000));
      statuses.push(r.status);
      said = await r.text();
    }
    assert.deepEqual(statuses, [200, 200, 200, 507]);
    assert.match(JSON.parse(said).error, /espaço desta sessão para arquivos \(20 KB\) está cheio/);

    // One user's sessions: two at most, the third login told why; another user still gets in, and
    // a login from a browser that holds one of them takes its place.
    const second = await loginFrom(srv.url, 'ANA', USERS.ANA);
    assert.equal(second.status, 200);
    const third = await loginFrom(srv.url, 'ANA', USERS.ANA);
    assert.equal(third.status, 429);
    assert.match(JSON.parse(third.body).error, /ANA já tem 2 sessões abertas, o máximo por usuário/);
    assert.equal((await loginFrom(srv.url, 'BRUNO', USERS.BRUNO)).status, 200);
    assert.equal((await loginFrom(srv.url, 'ANA', USERS.ANA, { cookie: second.cookie })).status, 200);
  } finally {
    assert.equal(await srv.stop(), 0);
  }
});

test('only the server\'s own names reach it: a page of another name that resolves to it (DNS rebinding) gets nothing', async () => {
  const srv = await startServer({ VS_SERVER_NAMES: 'fiscal.example' });
  const port = new URL(srv.url).port;
  const rebinding = await chromium.launch({
    executablePath: chromiumPath(), headless: true,
    args: ['--disable-gpu', '--no-first-run', `--host-resolver-rules=MAP rebind.example 127.0.0.1, MAP fiscal.example 127.0.0.1`],
  });
  try {
    const page = await (await rebinding.newContext()).newPage();
    const evil = await page.goto(`http://rebind.example:${port}/`);
    assert.equal(evil.status(), 421);
    assert.match(await page.innerText('body'), /não atende por esse endereço/);
    // its script logs in from its own origin: refused all the same
    const tried = await page.evaluate(async (pw) => (await fetch('/login', { method: 'POST',
      headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ Usuario: 'ANA', Senha: pw }) })).status, USERS.ANA);
    assert.equal(tried, 421);
    // the configured name and the address serve the login page
    for (const base of [`http://fiscal.example:${port}/`, srv.url]) {
      const r = await page.goto(base);
      assert.equal(r.status(), 200, base);
      await page.locator('[data-form="Login"]').waitFor();
    }
    assert.match(srv.log(), /unknown Host 'rebind\.example:\d+'/);
  } finally {
    await rebinding.close();
    assert.equal(await srv.stop(), 0);
  }
});

test('logins: another\'s failures never lock the user out, tries at once count as tries in a row, an unknown user takes as long as a known one', async () => {
  const srv = await startServer({ VS_SERVER_FAIL_DELAY: '3' });
  try {
    // Someone tries Ana's password from addresses of their own, and is slowed down there...
    for (const from of ['127.0.0.2', '127.0.0.3']) assert.equal((await loginFrom(srv.url, 'ANA', 'adivinha-1', { from })).status, 401);
    assert.equal((await loginFrom(srv.url, 'ANA', 'adivinha-2', { from: '127.0.0.2' })).status, 429);
    // ...while Ana at hers gets in.
    assert.equal((await loginFrom(srv.url, 'ANA', USERS.ANA, { from: '127.0.0.1' })).status, 200);

    // Forty wrong passwords at once from one address: one is checked, as of forty in a row.
    const atOnce = await Promise.all(Array.from({ length: 40 }, (_, i) => loginFrom(srv.url, 'BRUNO', `errada-${i}`, { from: '127.0.0.4' })));
    const counts = {};
    for (const r of atOnce) counts[r.status] = (counts[r.status] || 0) + 1;
    assert.deepEqual(counts, { 401: 1, 429: 39 });

    // A known user's wrong password and a user who does not exist, each from an address of its own.
    const known = [];
    const unknown = [];
    for (let i = 0; i < 8; ++i) {
      known.push((await loginFrom(srv.url, 'BRUNO', 'errada', { from: `127.0.1.${2 * i + 1}` })).ms);
      unknown.push((await loginFrom(srv.url, `NINGUEM${i}`, 'errada', { from: `127.0.1.${2 * i + 2}` })).ms);
    }
    const median = (a) => a.slice().sort((x, y) => x - y)[a.length >> 1];
    const ratio = median(unknown) / median(known);
    assert.ok(ratio > 0.6 && ratio < 1.6, `median ${median(unknown).toFixed(1)} ms unknown, ${median(known).toFixed(1)} ms known`);
  } finally {
    assert.equal(await srv.stop(), 0);
  }
});

test('only the person\'s actions keep a session open: the tab\'s own polling does not', async () => {
  const srv = await startServer({ VS_SERVER_IDLE: '4' });
  try {
    const [quiet, busy] = [await sessionOf(srv, 'ANA'), await sessionOf(srv, 'BRUNO')];
    const q = client(srv.url, quiet.cookie, quiet.token);
    const b = client(srv.url, busy.cookie, busy.token);
    // the open tab polls every half second; Bruno acts now and then
    const end = Date.now() + 7000;
    let last = { quiet: 0, busy: 0 };
    while (Date.now() < end) {
      last = { quiet: (await q.events([{ t: 'poll' }])).status, busy: (await b.events([{ t: 'hello' }])).status };
      await sleep(500);
    }
    assert.deepEqual(last, { quiet: 410, busy: 200 });
    await srv.waitLog(/session of ANA ended: idle/);
    assert.doesNotMatch(srv.log(), /session of BRUNO ended/);
  } finally {
    assert.equal(await srv.stop(), 0);
  }
});

test('events the browser could not have sent are answered 400 and the worker goes on; an upload whose name is not UTF-8 is refused whole', async () => {
  const p = await sessionOf(server, 'ANA');
  const c = client(server.url, p.cookie, p.token);
  const deep = '{"events":[' + '['.repeat(200000) + ']'.repeat(200000) + ']}';  // 400 KB
  for (const [what, raw] of [['nested lists', deep], ['a key whose shift is a number', '{"events":[{"t":"key","key":13,"shift":1}]}'],
    ['a box\'s answer whose copies are a text', '{"events":[{"t":"answer","id":1,"copies":"2"}]}']]) {
    const r = await c.events(null, raw);
    assert.equal(r.status, 400, what);
    assert.match((await r.json()).error, /malformada/, what);
  }
  assert.equal((await c.events([{ t: 'hello' }])).status, 200, 'the worker answers');
  const pid = await server.workerOf('ANA');
  assert.ok(alive(pid));

  // A name of bytes that are no UTF-8: nothing of the upload is stored.
  assert.equal((await c.upload('marca.xml', '<nota/>')).status, 200);
  const folder = folderWith(server.home, '1-marca.xml');
  const body = '--vsx\r\nContent-Disposition: form-data; name="file"; filename="boa.xml"\r\nContent-Type: text/xml\r\n\r\n<a/>\r\n' +
    '--vsx\r\nContent-Disposition: form-data; name="file"; filename="nota-\xff\xfe.xml"\r\nContent-Type: text/xml\r\n\r\n<b/>\r\n--vsx--\r\n';
  const reply = await rawHttp(server.url, headOf(server.url, 'POST', '/api/upload', { Cookie: p.cookie, 'X-CSRF-Token': p.token,
    'Content-Type': 'multipart/form-data; boundary=vsx', 'Content-Length': String(body.length) }) + body);
  assert.equal(statusOf(reply), 400, reply);
  assert.match(bodyOf(reply), /nome do arquivo enviado não é um texto válido/);
  assert.deepEqual(readdirSync(path.join(folder, 'uploads')), ['1-marca.xml']);
});

// A reply's bytes as they cross the wire, undecoded.
function rawRequest(base, method, where, headers, body) {
  return new Promise((resolve, reject) => {
    const r = http.request(new URL(where, base), { method, headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, bytes: Buffer.concat(parts) }));
    });
    r.on('error', reject);
    r.end(body);
  });
}

test('replies are compressed only where that pays and only as the client takes: a whole drawing as gzip, a poll and a client without gzip as they are', async () => {
  const p = await sessionOf(server, 'ANA');
  const origin = new URL(server.url).origin;
  const events = (list, accept) => rawRequest(server.url, 'POST', '/api/events', {
    Cookie: p.cookie, Origin: origin, 'X-CSRF-Token': p.token, 'Content-Type': 'application/json',
    ...(accept === undefined ? {} : { 'Accept-Encoding': accept }) }, JSON.stringify({ events: list }));
  // a browser offers brotli too; what comes is what it takes
  const whole = await events([{ t: 'hello' }], 'gzip, deflate, br, zstd');
  assert.equal(whole.status, 200);
  assert.equal(whole.headers['content-encoding'], 'gzip');
  const drawn = JSON.parse(zlib.gunzipSync(whole.bytes).toString('utf8'));
  assert.equal(drawn.full, 1);
  assert.ok(drawn.nodes.some((n) => n.n === 'F_Nota_Entrada_Novo'), 'the list is drawn');
  assert.ok(whole.bytes.length < zlib.gunzipSync(whole.bytes).length / 2, 'the drawing is smaller as it crosses');
  // nothing changed since: a reply that fits in a packet goes as it is
  const poll = await events([{ t: 'poll' }], 'gzip, deflate, br');
  assert.equal(poll.status, 200);
  assert.equal(poll.headers['content-encoding'], undefined);
  assert.ok(poll.bytes.length < 1400, `a poll's reply of ${poll.bytes.length} bytes`);
  assert.deepEqual(JSON.parse(poll.bytes.toString('utf8')).nodes, []);
  // a client that names no coding, or refuses gzip, gets the drawing as it is
  for (const accept of [undefined, 'identity', 'br', 'gzip;q=0, br', 'br, gzip; q=0.0']) {
    const plain = await events([{ t: 'hello' }], accept);
    assert.equal(plain.status, 200, String(accept));
    assert.equal(plain.headers['content-encoding'], undefined, String(accept));
    assert.equal(JSON.parse(plain.bytes.toString('utf8')).full, 1, String(accept));
  }
  // gzip taken at a lower preference is still taken
  for (const accept of ['br;q=1.0, gzip;q=0.5', 'GZIP', '*']) {
    const z = await events([{ t: 'hello' }], accept);
    assert.equal(z.headers['content-encoding'], 'gzip', accept);
    assert.equal(JSON.parse(zlib.gunzipSync(z.bytes).toString('utf8')).full, 1, accept);
  }
  // the screens' script as well
  const script = await rawRequest(server.url, 'GET', '/app.js', { Cookie: p.cookie, 'Accept-Encoding': 'br, gzip' });
  assert.equal(script.status, 200);
  assert.equal(script.headers['content-encoding'], 'gzip');
  const asIs = await rawRequest(server.url, 'GET', '/app.js', { Cookie: p.cookie });
  assert.equal(asIs.headers['content-encoding'], undefined);
  assert.ok(asIs.bytes.length > 10000);
  assert.ok(zlib.gunzipSync(script.bytes).equals(asIs.bytes), 'the script decodes to itself');
});

test('a person whose session\'s folder is full is told so on the screen, in words', async () => {
  const srv = await startServer({ VS_SERVER_SESSION_QUOTA: '30000' });
  try {
    const p = await newPerson(srv);
    await logIn(p.page, 'ANA', USERS.ANA);
    await p.s.form(LIST).waitFor();
    const [cookie] = await p.context.cookies();
    const token = await p.page.locator('meta[name="vs-csrf"]').getAttribute('content');
    assert.equal((await client(srv.url, `vs_sessao=${cookie.value}`, token).upload('grande.xml', 'x'.repeat(29000))).status, 200);
    const file = srv.home + '/documentos/nfe-torvale-31457.xml';
    const { open } = await p.s.openManualLoad(LIST, file);
    await open.locator('input[type=file]').setInputFiles(file);
    await open.locator('[data-button=OK]').click();
    const notice = p.page.locator('#notice');
    await p.page.waitForFunction(() => !document.getElementById('notice').hidden);
    assert.match(await notice.innerText(), /O espaço desta sessão para arquivos \(29 KB\) está cheio/);
    await p.context.close();
  } finally {
    assert.equal(await srv.stop(), 0);
  }
});

// The server's bench (bench/server/bench_server.mjs) kept from rotting: one clerk imports one
// supplier's NF-e made and signed for the run, told to the fake authority as it is uploaded
// (serve --as-authorised), and the invoice ends closed.
test('the server\'s bench: one clerk imports one NF-e of its own into a closed invoice', async () => {
  const bench = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../bench/server/bench_server.mjs');
  const child = spawn(process.execPath, [bench, ...(ON_SERVER ? ['--postgresql'] : [])], {
    env: { ...process.env, VS_BENCH_SESSIONS: '1', VS_BENCH_IMPORTING: '1', VS_BENCH_IMPORTS: '1', VS_BENCH_CLIENTS: '1' },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  child.stdout.on('data', (d) => { out += d; });
  child.stderr.on('data', (d) => { out += d; });
  const code = await new Promise((r) => child.on('exit', r));
  assert.equal(code, 0, out);
  assert.match(out, /imports: 1 closed invoices, [0-9.]+ per minute; 0 failed/);
  assert.match(out, /event to update, importing: 1[0-9] events: p50 [0-9.]+ ms/);
});
