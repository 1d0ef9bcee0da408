// One client process of bench_server.mjs (a worker thread): the sessions it was given, each as a
// person on the department server speaking the screens' own protocol (the JSON login, then the
// events and uploads the browser side sends). A clerk imports the supplier's NF-e over and over,
// each time a new document asked of the main thread; a browser types into the list's search and
// moves between its pages; the rest only keep their tab open (its poll once a second). Every
// request is timed from the event sent to the update that answers it (a busy reply asked again
// until the drawing comes); the figures go back to the main thread at the end.
import { parentPort, workerData } from 'node:worker_threads';
import { readFileSync } from 'node:fs';
import path from 'node:path';

const { url, people, importsEach, pause, spread } = workerData;
let deadline = 0;  // given with the start
const origin = new URL(url).origin;
const LIST = 'F_Nota_Entrada_Novo';
const IMPORT = 'F_Nota_Entrada_DE_PARA_Produtos_V3_Novo';
const EDITOR = 'F_Nota_Entrada_Detalhe_Novo';
// The demo supplier's products the company has not learned yet, and the material a clerk gives each.
const MATERIALS = { 'TV-4105': '1004' };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const now = () => performance.now();
const timeLeft = () => Date.now() < deadline;

// Documents asked of the main thread, which has them made and signed.
let asked = 0;
const waitingDocs = new Map();
parentPort.on('message', (m) => {
  if (m.doc) {
    waitingDocs.get(m.ask)(m.doc);
    waitingDocs.delete(m.ask);
  }
});
function nextDocument() {
  const ask = ++asked;
  return new Promise((resolve) => {
    waitingDocs.set(ask, resolve);
    parentPort.postMessage({ wantDoc: ask });
  });
}

class Failure extends Error {}

class Person {
  constructor(user, password) {
    this.user = user;
    this.password = password;
    this.times = [];  // [label, ms, and when the worker tells: lock wait, hold, transactions, CPU, run queue, outside calls]
  }

  async login() {
    const r = await fetch(new URL('/login', url), {
      method: 'POST', headers: { 'Content-Type': 'application/json', Origin: origin },
      body: JSON.stringify({ Usuario: this.user, Senha: this.password, Empresa: '1', Idioma: '1' }),
    });
    if (r.status !== 200) throw new Failure(`login of ${this.user}: ${r.status} ${await r.text()}`);
    const cookie = (r.headers.get('set-cookie') || '').split(';')[0];
    const page = await (await fetch(new URL('/', url), { headers: { Cookie: cookie } })).text();
    const token = page.match(/name="vs-csrf" content="([0-9a-f]{32})"/)[1];
    this.headers = { Cookie: cookie, Origin: origin, 'X-CSRF-Token': token };
    this.nodes = new Map();
    this.forms = [];
    this.dialogs = [];
    await this.send([{ t: 'hello' }], 'primeiro desenho');
  }

  async logout() {
    await fetch(new URL('/logout', url), { method: 'POST', headers: { ...this.headers, 'Content-Type': 'application/json' }, body: '{}' })
      .catch(() => {});
  }

  async post(events) {
    const r = await fetch(new URL('/api/events', url), {
      method: 'POST', headers: { ...this.headers, 'Content-Type': 'application/json' }, body: JSON.stringify({ events }),
    });
    const body = await r.json().catch(() => ({}));
    if (r.status !== 200) throw new Failure(`events answered ${r.status}: ${body.error || ''}`);
    const lock = r.headers.get('x-vs-lock');
    if (lock) this.lock = Object.fromEntries(lock.split(' ').map((kv) => kv.split('=')).map(([k, v]) => [k, Number(v)]));
    // the front's own part of the request, µs: its wait for a thread and its handling
    const front = r.headers.get('x-vs-front');
    if (front) this.front = (this.front || 0) + front.split(' ').reduce((a, kv) => a + Number(kv.split('=')[1]), 0);
    return body;
  }

  // What the worker spent since the reply before, when it says (VS_SERVER_LOCK_TIMES): ms waiting
  // for the database's write lock and holding it, the write transactions, ms of its CPU, of its
  // threads waiting for a CPU, and of its outside calls; then the front's own ms since frontBefore.
  lockSince(before, frontBefore) {
    if (!before || !this.lock) return [];
    const d = (k) => this.lock[k] - before[k];
    return [d('wait') / 1000, d('hold') / 1000, d('held'), d('cpu') / 1000, d('runq') / 1000, d('net') / 1000,
      ((this.front || 0) - frontBefore) / 1000];
  }

  // The events, and the drawing that answers them: kept as the browser keeps it.
  async send(events, label) {
    const t0 = now();
    const lockBefore = this.lock;
    const frontBefore = this.front || 0;
    let r = await this.post(events);
    while (r.busy && !('forms' in r)) r = await this.post([{ t: 'poll' }]);
    // a drawing made while the code still works is drawn, and asked again for the rest
    while (r.busy) {
      this.apply(r);
      r = await this.post([{ t: 'poll' }]);
    }
    this.times.push([label, now() - t0, ...this.lockSince(lockBefore, frontBefore)]);
    this.apply(r);
    const refused = (r.results || []).find((x) => x.refused);
    if (refused) throw new Failure(`${label}: refused (${refused.refused})`);
    return r;
  }

  apply(r) {
    if (r.full) this.nodes.clear();
    for (const n of r.nodes || []) this.nodes.set(n.id, n);
    for (const id of r.gone || []) this.nodes.delete(id);
    if (r.forms) this.forms = r.forms;
    this.dialogs = r.dialogs || [];
  }

  // The control of that name drawn now (the newest, where two forms hold one name).
  node(name) {
    let found;
    for (const n of this.nodes.values()) if (n.n === name && (!found || n.id > found.id)) found = n;
    if (!found) throw new Failure(`no control ${name} drawn`);
    return found;
  }
  id(name) { return this.node(name).id; }
  top() { const f = this.nodes.get(this.forms[this.forms.length - 1]); return f ? f.n : ''; }
  shows(form) { return this.forms.some((id) => this.nodes.get(id)?.n === form); }
  box() { return this.dialogs[this.dialogs.length - 1]; }

  // The texts a shown form holds, in the order drawn.
  texts(form) {
    const start = [...this.nodes.values()].filter((n) => n.n === form && this.forms.includes(n.id));
    const out = [];
    const walk = (n) => {
      if (!n) return;
      if (n !== start[0] && typeof n.t === 'string' && n.t.trim()) out.push(n.t.trim());
      for (const id of n.ch || []) walk(this.nodes.get(id));
    };
    walk(start[0]);
    return out.join(' | ');
  }

  // What the screens show that no step expects: a box or the error dialog.
  unexpected(where) {
    if (this.shows('F_Erro')) throw new Failure(`${where}: the error dialog (${this.texts('F_Erro')})`);
    const b = this.box();
    if (b) throw new Failure(`${where}: a box "${b.text || b.kind}"`);
  }

  async upload(file) {
    const form = new FormData();
    form.append('file', new Blob([readFileSync(file)]), path.basename(file));
    const t0 = now();
    const r = await fetch(new URL('/api/upload', url), { method: 'POST', headers: this.headers, body: form });
    if (r.status !== 200) throw new Failure(`upload: ${r.status} ${await r.text()}`);
    const files = (await r.json()).files;
    this.uploads = (this.uploads || 0) + (now() - t0);
    return files;
  }

  async act(events, label) {
    // spread: the wait drawn between half and one and a half of the pause, so that people who
    // started together do not keep acting at the same moment
    if (pause) await sleep(spread ? pause * (0.5 + Math.random()) : pause);
    return this.send(events, label);
  }

  async toImportPage() {
    const pages = this.node('pgPrincipal');
    const tab = pages.tabs.find((t) => t.n === 'tsImportacaoXML');
    if (pages.active !== tab.id) await this.act([{ t: 'page', id: tab.id }], 'aba Importação XML');
    const combo = this.node('ComboCampo');
    const byKey = combo.items.indexOf('Chave de Acesso');
    if (combo.i !== byKey) await this.act([{ t: 'select', id: combo.id, index: byKey }], 'pesquisa por chave');
  }

  // The supplier's NF-e imported as a clerk does it; the invoice must end closed.
  async importOne(doc) {
    const xml = readFileSync(doc.file, 'utf8');
    const key = xml.match(/Id="NFe(\d{44})"/)[1];
    if (this.top() !== LIST) throw new Failure(`the list is not on top (${this.top()})`);
    await this.toImportPage();
    const search = this.id('Word_Search');
    await this.act([{ t: 'fill', id: search, value: key }, { t: 'key', id: search, key: 13 }], 'chave pesquisada');
    await this.act([{ t: 'click', id: this.id('btnImportarManual') }], 'Importar XML manual');
    if (this.box()?.kind !== 'open') this.unexpected('Importar XML manual');
    const stored = await this.upload(doc.file);
    await this.act([{ t: 'answer', id: this.box().id, files: stored }], 'arquivo enviado');
    this.unexpected('the file loaded into the inbox');
    const inbox = this.node('grdImportaXML');
    const at = inbox.rows.findIndex((r) => r.includes(key));
    if (at < 0) throw new Failure('the document is not listed in the inbox');
    await this.act([{ t: 'cell', id: inbox.id, row: inbox.top + at, col: 0 }], 'documento marcado');
    await this.act([{ t: 'click', id: this.id('b_importa_nota') }], 'Gerar Nota Entrada');
    this.unexpected('Gerar Nota Entrada');
    if (this.top() !== IMPORT) throw new Failure(`Gerar Nota Entrada opened ${this.top()}`);
    const d = new Date();
    const today = [d.getDate(), d.getMonth() + 1].map((n) => String(n).padStart(2, '0')).join('/') + '/' + d.getFullYear();
    const category = this.id('edt_CategoriaEntrada');
    await this.act([{ t: 'fill', id: this.id('edt_Data'), value: today }, { t: 'fill', id: category, value: '1' },
      { t: 'key', id: category, key: 9 }], 'data e categoria');
    this.unexpected('the entry date and category');
    const items = this.node('cxGrid1');
    const to = items.cols.findIndex((c) => c.n === 'cxGrid1DBBandedTableView1ProdutoPara');
    for (const [i, row] of items.rows.entries()) {
      if (row[to]) continue;
      const material = MATERIALS[row[0]];
      if (!material) throw new Failure(`the product ${row[0]} has no material to give`);
      await this.act([{ t: 'celltext', id: items.id, row: items.top + i, col: to, value: material }], 'material');
      this.unexpected('the material typed');
    }
    await this.act([{ t: 'click', id: this.id('B_Grava') }], 'Importar');
    const said = this.box();
    if (!said || said.kind !== 'message') this.unexpected('Importar');
    if (!new RegExp(`Documento ${doc.number} - Dados Importados com sucesso\\.`).test(said.text || ''))
      throw new Failure(`Importar said "${said.text}"`);
    await this.act([{ t: 'answer', id: said.id, button: 'OK' }], 'OK do sucesso');
    this.unexpected('the editor shown');
    if (this.top() !== EDITOR) throw new Failure(`the import ended on ${this.top()}, not the editor`);
    // the editor offers to reopen only a closed invoice (a new one is never cancelled or denied)
    const closing = this.node('b_conferir_nota').t;
    if (closing !== '&Reabrir Nota') throw new Failure(`the invoice was left open (the editor offers "${closing}")`);
    await this.act([{ t: 'click', id: this.id('B_Sair') }], 'Sair do editor');
    this.unexpected('the editor left');
  }

  // Typing into the list's search and moving between its pages, as the old load did.
  async browseOnce(round) {
    if (this.top() !== LIST) throw new Failure(`the list is not on top (${this.top()})`);
    const pages = this.node('pgPrincipal');
    const tab = (n) => pages.tabs.find((t) => t.n === n).id;
    if (round === 0) await this.act([{ t: 'page', id: tab('tsImportacaoXML') }], 'aba Importação XML');
    await this.act([{ t: 'fill', id: this.id('Word_Search'), value: `3526${round}` }], 'digitação');
    if (round % 4 === 0) {
      await this.act([{ t: 'page', id: tab('tsNotasEntrada') }], 'aba Notas de Entrada');
      await this.act([{ t: 'page', id: tab('tsImportacaoXML') }], 'aba Importação XML');
    }
  }
}

async function clerk(p) {
  const out = { imports: 0, failures: [], minutes: 0 };
  const start = now();
  for (let i = 0; (importsEach ? i < importsEach : true) && timeLeft(); ++i) {
    const doc = await nextDocument();
    const from = p.times.length;
    try {
      await p.importOne(doc);
      ++out.imports;
      // the session's first import apart: what a worker does once shows there
      if (!out.first) out.first = p.times.slice(from);
    } catch (e) {
      out.failures.push(`${p.user}, NF-e ${doc.number}: ${e.message}`);
      // a fresh session, as a person whose screen is stuck logs in again
      await p.logout();
      try { await p.login(); } catch (e2) { out.failures.push(`${p.user}: ${e2.message}`); break; }
    }
  }
  out.minutes = (now() - start) / 60000;
  return out;
}

async function browser(p, clerksDone) {
  let failures = [];
  for (let round = 0; !clerksDone() && timeLeft(); ++round) {
    try {
      await p.browseOnce(round);
    } catch (e) {
      failures.push(`${p.user}: ${e.message}`);
      break;
    }
  }
  return { failures };
}

async function idle(p, clerksDone) {
  while (!clerksDone() && timeLeft()) {
    await sleep(1000);
    const t0 = now();
    await p.post([{ t: 'poll' }]).catch(() => {});
    p.times.push(['poll da aba', now() - t0]);
  }
  return { failures: [] };
}

const persons = people.map((x) => Object.assign(new Person(x.user, x.password), { role: x.role }));
for (const p of persons) await p.login();
parentPort.postMessage({ loggedIn: true });
await new Promise((r) => parentPort.on('message', (m) => { if (m.go) { deadline = m.deadline; r(); } }));
let clerksLeft = persons.filter((p) => p.role === 'import').length;
let everyClerkDone = false;
parentPort.on('message', (m) => { if (m.clerksDone) everyClerkDone = true; });
const results = await Promise.all(persons.map(async (p) => {
  let r;
  if (p.role === 'import') {
    r = await clerk(p);
    if (--clerksLeft === 0) parentPort.postMessage({ myClerksDone: true });
  } else if (p.role === 'browse') r = await browser(p, () => everyClerkDone);
  else r = await idle(p, () => everyClerkDone);
  return { user: p.user, role: p.role, times: p.times, uploads: p.uploads || 0, ...r };
}));
for (const p of persons) await p.logout();
parentPort.postMessage({ results });
