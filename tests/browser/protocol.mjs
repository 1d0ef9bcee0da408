// The department server's own protocol from a client outside the browser: the JSON login, the
// screens' page for the request token, then the screens' events and uploads, as app.js and
// front.js send them.
export async function login(base, user, password) {
  const origin = new URL(base).origin;
  const r = await fetch(new URL('/login', base), {
    method: 'POST', headers: { 'Content-Type': 'application/json', Origin: origin },
    body: JSON.stringify({ Usuario: user, Senha: password, Empresa: '1', Idioma: '1' }),
  });
  if (r.status !== 200) throw new Error(`login of ${user}: ${r.status} ${await r.text()}`);
  const cookie = (r.headers.get('set-cookie') || '').split(';')[0];
  const page = await (await fetch(new URL('/', base), { headers: { Cookie: cookie } })).text();
  const token = page.match(/name="vs-csrf" content="([0-9a-f]{32})"/)[1];
  return new Session(base, cookie, token);
}

export class Session {
  constructor(base, cookie, token) {
    this.base = base;
    this.headers = { Cookie: cookie, Origin: new URL(base).origin, 'X-CSRF-Token': token };
    this.ids = new Map();  // control name -> id, from every reply
    this.names = new Map();
    this.shown = [];  // the forms on the screen, by name, as the last reply had them
  }

  // Names and ids of everything a reply drew.
  learn(node, top = true) {
    if (Array.isArray(node)) { for (const n of node) this.learn(n, false); return; }
    if (!node || typeof node !== 'object') return;
    if (typeof node.n === 'string' && node.n && Number.isInteger(node.id)) {
      this.ids.set(node.n, node.id);
      this.names.set(node.id, node.n);
    }
    for (const v of Object.values(node)) if (v && typeof v === 'object') this.learn(v, false);
    if (top && Array.isArray(node.forms)) this.shown = node.forms.map((id) => this.names.get(id));
  }

  async events(events) {
    const r = await fetch(new URL('/api/events', this.base), {
      method: 'POST', headers: { ...this.headers, 'Content-Type': 'application/json' }, body: JSON.stringify({ events }),
    });
    const body = await r.json();
    if (r.status !== 200) throw new Error(`events: ${r.status} ${JSON.stringify(body)}`);
    this.learn(body);
    return body;
  }

  // Sends events until the screens' thread answered (a busy reply is asked again).
  async settle(events) {
    let reply = await this.events(events);
    while (reply.busy) reply = await this.events([{ t: 'poll' }]);
    return reply;
  }

  async upload(name, text) {
    const form = new FormData();
    form.append('file', new Blob([text]), name);
    const r = await fetch(new URL('/api/upload', this.base), { method: 'POST', headers: this.headers, body: form });
    if (r.status !== 200) throw new Error(`upload: ${r.status} ${await r.text()}`);
    return (await r.json()).files;
  }

  id(name) {
    const id = this.ids.get(name);
    if (id === undefined) throw new Error(`no control ${name} drawn`);
    return id;
  }
}
