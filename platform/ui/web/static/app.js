// The browser side of the plug-in's screens: draws the nodes the server sends and sends back
// what the person does, one event after the other. Every text from the server is set as text
// (textContent, value), never as markup.
'use strict';

(() => {
  const nodes = new Map();  // id -> node as last sent
  const els = new Map();    // id -> its element
  let forms = [];
  let words = {};
  let serverFocus = 0;
  let queue = [];
  let sending = false;
  let quiet = 0;            // >0 while focus moves that the server asked for
  const ROW = 22;

  const $ = (id) => document.getElementById(id);
  const make = (tag, cls, text) => {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined && text !== null) e.textContent = text;
    return e;
  };

  // "&Importar" as "Importar" with the I underlined; "&&" is a plain "&".
  function caption(el, text) {
    text = text || '';
    let acc = '';
    let i = 0;
    let plain = '';
    while (i < text.length) {
      const ch = text[i];
      if (ch === '&' && text[i + 1] === '&') { plain += '&'; i += 2; continue; }
      if (ch === '&' && i + 1 < text.length && !acc) {
        if (plain) el.appendChild(document.createTextNode(plain));
        plain = '';
        acc = text[i + 1];
        el.appendChild(make('u', 'acc', acc));
        i += 2;
        continue;
      }
      plain += ch;
      i++;
    }
    if (plain) el.appendChild(document.createTextNode(plain));
    if (acc) el.dataset.acc = acc.toLowerCase();
    return el;
  }

  // ---- talking to the server
  function send(...events) {
    queue.push(...events);
    pump();
  }

  // Work that takes a while shows the busy indicator, and after a second how long it has run.
  let busyTimer = 0;
  let busyClock = 0;
  function busy(on) {
    clearTimeout(busyTimer);
    clearInterval(busyClock);
    if (on) {
      const since = Date.now();
      busyTimer = setTimeout(() => { $('busy').hidden = false; document.body.classList.add('busy'); }, 250);
      busyClock = setInterval(() => {
        const s = Math.floor((Date.now() - since) / 1000);
        $('busytext').textContent = (words.busy || '') + (s >= 1 ? ' ' + s + ' s' : '');
      }, 500);
    } else {
      $('busy').hidden = true;
      $('busytext').textContent = words.busy || '';
      document.body.classList.remove('busy');
    }
  }

  // Whether a request is on its way, for whoever waits for the screens to settle: one queued or
  // sent, or work put off a moment that may send one (a scroll at rest, an editor left, an upload).
  let deferred = 0;
  const pending = () => { document.body.dataset.pending = sending || queue.length || deferred ? '1' : '0'; };
  const defer = (fn, ms) => {
    deferred++;
    pending();
    let done = false;
    const run = () => {
      if (done) return;
      done = true;
      deferred--;
      try { fn(); } finally { pending(); }
    };
    const t = setTimeout(run, ms);
    return () => { if (!done) { done = true; clearTimeout(t); deferred--; pending(); } };
  };

  async function pump() {
    pending();
    if (sending || !queue.length) return;
    sending = true;
    const batch = queue.splice(0);
    busy(true);
    try {
      const r = await fetch('/api/events', {
        method: 'POST', credentials: 'same-origin',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ events: batch }),
      });
      const data = await r.json().catch(() => ({}));
      if (!r.ok || data.error) notice(data.say || data.error || ((words.noAnswer || 'O servidor não respondeu') + ' (HTTP ' + r.status + ')'));
      else {
        // A drawing made while the code still works is drawn too; a bare "busy" draws nothing.
        if ('forms' in data) apply(data, batch.some((e) => e.t !== 'poll' && e.t !== 'scroll'));
        if (data.busy) queue.unshift({ t: 'poll' });
      }
    } catch (e) {
      notice((words.noAnswer || 'O servidor não respondeu') + ' (' + e.message + ')');
    } finally {
      sending = false;
      busy(false);
      pending();
      if (queue.length) setTimeout(pump, 0);
    }
  }

  // What the screen tells stays until the person acts again, or a while.
  let noticeTimer = 0;
  function notice(text) {
    const n = $('notice');
    n.textContent = text;
    n.hidden = !text;
    clearTimeout(noticeTimer);
    if (text) noticeTimer = setTimeout(() => notice(''), 8000);
  }

  // ---- applying what changed
  function apply(data, acted = true) {
    if (data.words) words = data.words;
    if (data.full) {
      nodes.clear();
      els.clear();
      $('desk').textContent = '';
    }
    const active = document.activeElement;
    // (a box's own id is no control's)
    const host = active && active.closest && active.closest('#desk [data-id]');
    const activeId = host ? Number(host.dataset.id) : 0;
    const sel = active && 'selectionStart' in active ? [active.selectionStart, active.selectionEnd] : null;
    const dirty = new Set();
    for (const n of data.nodes || []) { nodes.set(n.id, n); dirty.add(n.id); }
    for (const id of data.gone || []) {
      nodes.delete(id);
      const e = els.get(id);
      if (e) e.remove();
      els.delete(id);
    }
    const done = new Set();
    for (const id of dirty) {
      const n = nodes.get(id);
      if (n && !(dirty.has(n.p) && nodes.has(n.p))) render(id, dirty, done);
    }
    forms = data.forms || [];
    placeForms();
    const refused = (data.results || []).find((r) => r.refused);
    if (refused && !refused.keep) notice(refused.say || refused.refused);
    else if (acted) notice('');
    const hadBox = shownDialogs !== '' && shownDialogs !== '[]';
    dialogs(data.dialogs || []);
    // A box answered: the focus goes back where the screen has it.
    if (hadBox && !(data.dialogs || []).length) serverFocus = 0;
    const keep = refused && refused.keep && !(data.dialogs || []).length;
    offers(data.offers || []);
    $('start').hidden = forms.length > 0 || (data.dialogs || []).length > 0;
    $('reopen').textContent = words.open || '';
    // The focus goes where the server put it; else it stays where the person had it. A box
    // keeps it while it waits.
    quiet++;
    try {
      const box = (data.dialogs || []).length > 0;
      if (!box && editing && editing.refocus) {
        editing.refocus = false;
        if (editing.input.isConnected) editing.input.focus();
      }
      if (box) {
        // the box has it
      } else if (keep) {
        // The refused control keeps it, wherever the code put the focus meanwhile.
        serverFocus = data.focus || 0;
        keepTyped(refused.keep);
      } else if (document.activeElement && document.activeElement.classList.contains('invalid')) {
        // nor does a drawing take it from a refused text being mended
        serverFocus = data.focus || 0;
      } else if (data.focus && data.focus !== serverFocus) {
        serverFocus = data.focus;
        focusNode(data.focus);
      } else if (activeId && document.activeElement !== active) {
        const e = els.get(activeId);
        const f = e && (e.matches('.grid') ? e : (e.querySelector('input,textarea,select,button') || e));
        if (f && f.focus) {
          f.focus();
          if (sel && 'selectionStart' in f && !dirty.has(activeId)) f.setSelectionRange(sel[0], sel[1]);
        }
      }
    } finally { quiet--; }
    $('busytext').textContent = words.busy || '';
    if (data.busy) document.body.classList.add('busy');
  }

  function focusNode(id) {
    const e = els.get(id);
    if (!e || e.contains(document.activeElement)) return;
    const f = e.matches('.grid') ? e : (e.querySelector('input,textarea,select,button') || e);
    if (f.focus) f.focus();
  }

  function placeForms() {
    const desk = $('desk');
    const top = forms[forms.length - 1];
    let backdrop = desk.querySelector('.backdrop');
    const want = [];
    for (const id of forms) {
      const e = els.get(id);
      if (!e) continue;
      if (id === top && forms.length > 1) {
        if (!backdrop) backdrop = make('div', 'backdrop');
        want.push(backdrop);
      }
      want.push(e);
    }
    const same = want.length === desk.children.length && want.every((e, i) => desk.children[i] === e);
    for (const id of forms) {
      const e = els.get(id);
      if (!e) continue;
      const n = nodes.get(id);
      const first = id === forms[0];
      e.classList.toggle('main', first);
      e.classList.toggle('window', !first);
      // A window its form opens maximised takes the whole screen.
      e.classList.toggle('maximized', !first && !!n.wmax);
      // A window is at least as large as its form says; its controls flow rather than sit where
      // the form put them, so it takes more room than the form's own width. One without border
      // (no title bar, no frame to grow), or one whose size is fixed and whose controls all sit
      // where its form put them, is as large as the form says, centred when it asks.
      const own = !first && ownSize(n);
      e.classList.toggle('borderless', own && !!n.nb);
      e.style.width = first || n.wmax ? '' : 'min(96vw, ' + (own ? n.w || 0 : Math.max(n.w || 0, 1100)) + 'px)';
      // (the desk's height: the documents' strip below it takes the rest)
      const h = n.h ? 'min(' + n.h + 'px, calc(100% - 16px))' : '';
      e.style.height = own ? h : '';
      e.style.minHeight = !first && !n.wmax && !own ? h : '';
      e.style.top = own && n.mid && n.h ? 'max(0px, calc((100% - ' + n.h + 'px) / 2))' : '';
    }
    if (same) return;
    for (const e of [...desk.children]) if (!want.includes(e)) e.remove();
    for (const e of want) desk.appendChild(e);
  }

  // The classes a parent's layout gives a control (layout, flowBox).
  const LAID = ['fills', 'block', 'wide', 'shares', 'placed', 'underlay'];

  // Whether a window takes its form's own size (see placeForms).
  function ownSize(n) {
    if (n.wmax) return false;
    if (n.nb) return true;
    const flow = (n.ch || []).map((c) => nodes.get(c)).filter((c) => c && !c.a && c.k !== 'tab');
    return !!n.fix && !!n.w && !!n.h && flow.length > 0 && flow.every((c) => c.l !== undefined);
  }

  function render(id, dirty, done) {
    if (done.has(id)) return els.get(id);
    done.add(id);
    const n = nodes.get(id);
    const e = build(n);
    const old = els.get(id);
    const sc = old && old.querySelector(':scope > .kids > .scroller');
    const scrolled = sc && (sc.scrollTop || sc.scrollLeft) ? [sc.scrollTop, sc.scrollLeft] : null;
    const vp = old && old.classList.contains('grid') && old.querySelector(':scope > .viewport');
    if (vp && vp.scrollLeft) e._left = vp.scrollLeft;
    if (old && old.parentNode) {
      // Drawn again alone: it keeps the place its parent's layout gave it.
      for (const c of LAID) if (old.classList.contains(c)) e.classList.add(c);
      if (old.classList.contains('placed')) for (const p of ['left', 'top', 'width', 'height']) e.style[p] = old.style[p];
      old.replaceWith(e);
    }
    els.set(id, e);
    const kids = [];
    for (const c of n.ch || []) {
      if (!nodes.has(c)) continue;
      const ce = dirty.has(c) ? render(c, dirty, done) : els.get(c);
      if (ce) kids.push([nodes.get(c), ce]);
    }
    if (e._kids) layout(e._kids, kids);
    // A form drawn again stays scrolled where the person had it.
    if (scrolled) {
      const now = e.querySelector(':scope > .kids > .scroller');
      if (now) [now.scrollTop, now.scrollLeft] = scrolled;
    }
    return e;
  }

  // VCL docking: tops and bottoms take the whole width in order, lefts and rights the rest of
  // the height, the client control what is left; the others flow in their order.
  function layout(box, kids) {
    box.textContent = '';
    const tops = [], bottoms = [], lefts = [], rights = [], flow = [], sheets = [];
    let client = null;
    // What an earlier layout decided for a control drawn before is decided again: its place
    // follows what its siblings are now, not the order they came and went in.
    for (const [, e] of kids) {
      if (e.classList.contains('placed')) {
        e.style.left = e.style.top = '';
        e.style.width = e._w || '';
        e.style.height = e._h || '';
      }
      e.classList.remove(...LAID);
    }
    for (const [n, e] of kids) {
      // A page control's pages fill it, the inactive ones hidden.
      if (n.k === 'tab') { sheets.push(e); continue; }
      if (n.a === 'top') tops.push(e);
      else if (n.a === 'bottom') bottoms.push(e);
      else if (n.a === 'left') lefts.push(e);
      else if (n.a === 'right') rights.push(e);
      else if (n.a === 'client' && !client) client = e;
      else flow.push([n, e]);
    }
    // A form's own frame scrolls when its controls need more room than the window gives; its tool
    // bars (docked at its top or bottom, holding buttons only) stay in sight above and below.
    let into = box;
    let tail = null;
    if (box.parentElement && box.parentElement.classList.contains('form')) {
      const bars = (list) => { let i = 0; while (i < list.length && bar(list[i][0])) i++; return i; };
      const topList = kids.filter(([n]) => n.a === 'top' && n.k !== 'tab');
      const botList = kids.filter(([n]) => n.a === 'bottom' && n.k !== 'tab').reverse();
      const t = bars(topList), b = bars(botList);
      for (let i = 0; i < t; i++) box.appendChild(tops.shift());
      into = make('div', 'scroller');
      box.appendChild(into);
      tail = bottoms.splice(0, b);
    }
    for (const e of tops) into.appendChild(e);
    // The controls' places count from the corner of their parent's client area, as the bars
    // docked at its top and left do, which only cover it: drawn below and beside those, they
    // stand that much higher and further left.
    const docked = (side, size) => kids.filter(([n]) => n.a === side && n.k !== 'tab').reduce((t, [n]) => t + (n[size] || 0), 0);
    const dy = docked('top', 'h'), dx = docked('left', 'w');
    const mid = make('div', 'mid');
    for (const e of lefts) mid.appendChild(e);
    const center = make('div', 'center');
    // With no client control, the last grid among the flowing ones takes the height left, the
    // controls before and after it staying in their order.
    let g = client ? -1 : flow.findLastIndex(([n]) => fillable(n, 0));
    if (g >= 0 && flow.every(([n]) => n.l !== undefined)) g = -1;
    if (g >= 0) {
      const [, ge] = flow[g];
      if (g > 0) center.appendChild(flowBox(flow.slice(0, g), dy, dx));
      ge.classList.add('fills');
      center.appendChild(ge);
      if (g + 1 < flow.length) center.appendChild(flowBox(flow.slice(g + 1)));
    } else if (flow.length) center.appendChild(flowBox(flow, dy, dx));
    // A picture filling the client area lies under the controls placed over it, as a graphic
    // control does under its siblings.
    if (client && client.classList.contains('image') && flow.length) {
      client.classList.add('underlay');
      center.prepend(client);
    } else if (client) center.appendChild(client);
    for (const e of sheets) center.appendChild(e);
    mid.appendChild(center);
    for (const e of rights.reverse()) mid.appendChild(e);
    into.appendChild(mid);
    for (const e of bottoms.reverse()) into.appendChild(e);
    if (tail) for (const e of tail.reverse()) box.appendChild(e);
  }

  // A tool bar: buttons (and what separates or names them), nothing that takes a value.
  function bar(n, depth = 0) {
    if (['toolbar', 'button', 'toolbutton', 'separator', 'bevel', 'label'].includes(n.k)) return n.k !== 'label' || depth > 0;
    if (n.k !== 'panel' || depth > 3) return false;
    const kids = (n.ch || []).map((c) => nodes.get(c)).filter(Boolean);
    return kids.every((c) => bar(c, depth + 1)) && (depth > 0 || kids.some((c) => c.k !== 'bevel' && c.k !== 'label'));
  }

  // A grid, or a container not docked that holds one: what can take the height left.
  function fillable(n, depth) {
    if (n.k === 'cxgrid' || n.k === 'dbgrid') return true;
    if (depth > 4 || !['panel', 'groupbox', 'pages', 'tab'].includes(n.k) || n.a) return false;
    return (n.ch || []).some((c) => nodes.has(c) && !nodes.get(c).a && fillable(nodes.get(c), depth + 1));
  }

  const BLOCKS = ['panel', 'groupbox', 'pages', 'cxgrid', 'dbgrid', 'memo', 'radiogroup', 'cxradio', 'toolbar', 'navigator', 'image'];
  // A button drawn by its picture, or captioned "..." (a look-up): small, beside its field.
  const glyphOnly = (n) => (n.k === 'button' || n.k === 'toolbutton') && (!n.t || n.t === '...');

  // The controls not docked: where the form placed every one of them, there; else in tab
  // order, a label beside the control it names (or the one after it), a field with its
  // search button, buttons in a row, larger controls each on a line of their own.
  // (dy, dx: how much higher and further left than their places the placed controls stand)
  function flowBox(flow, dy = 0, dx = 0) {
    if (flow.every(([n]) => n.l !== undefined)) {
      const b = make('div', 'bounds');
      let w = 0, h = 0;
      for (const [n, e] of flow) {
        const top = Math.max(0, n.tp - dy);
        const left = Math.max(0, n.l - dx);
        e.classList.add('placed');
        e.style.left = left + 'px';
        e.style.top = top + 'px';
        if (n.w) e.style.width = n.w + 'px';
        if (n.h && (!BLOCKS.includes(n.k) || n.k === 'memo')) e.style.height = n.h + 'px';
        w = Math.max(w, left + (n.w || 80));
        h = Math.max(h, top + (n.h || 22));
        b.appendChild(e);
      }
      b.style.minWidth = w + 'px';
      b.style.height = h + 4 + 'px';
      return b;
    }
    const f = make('div', 'flow');
    let group = null;
    let kind = '';
    const open = (cls) => { group = make('div', cls); kind = cls; f.appendChild(group); };
    for (let i = 0; i < flow.length; i++) {
      const [n, e] = flow[i];
      if (n.k === 'label' && i + 1 < flow.length && flow[i + 1][0].k !== 'label' && !BLOCKS.includes(flow[i + 1][0].k)) {
        open('pair');
        group.appendChild(e);
        continue;
      }
      if (glyphOnly(n) && group && (kind === 'pair' || kind === 'field')) { group.appendChild(e); continue; }
      if (kind === 'pair' && group.children.length === 1) { group.appendChild(e); continue; }
      if (((n.k === 'button' || n.k === 'toolbutton') && !glyphOnly(n)) || (n.k === 'separator' && kind === 'buttons')) {
        if (kind !== 'buttons') open('buttons');
        group.appendChild(e);
        continue;
      }
      if (BLOCKS.includes(n.k)) {
        e.classList.add('block');
        // A grid takes its line, and so does a panel holding one; group boxes holding one share
        // theirs, each growing: else a box shrinks to its grid's least width and the columns
        // scroll sideways beside the line's room left empty.
        if (['cxgrid', 'dbgrid', 'pages', 'memo'].includes(n.k) || (n.k === 'panel' && fillable(n, 0))) e.classList.add('wide');
        else if (n.k === 'groupbox' && fillable(n, 0)) e.classList.add('shares');
        f.appendChild(e);
        group = null; kind = '';
        continue;
      }
      open('field');
      group.appendChild(e);
    }
    return f;
  }

  // ---- drawing one node
  function build(n) {
    const e = make(n.k === 'form' ? 'section' : 'div', 'ctl ' + n.k);
    e.dataset.id = n.id;
    e.dataset.name = n.n || '';
    e.dataset.class = n.c || '';
    if (n.k === 'form') { e.dataset.form = n.n || ''; delete e.dataset.name; e.dataset.name = n.n || ''; }
    if (n.hint) e.title = n.hint;
    // Docked as its parent lays it out (also when it is drawn again alone).
    if (n.a) e.classList.add('dock-' + n.a);
    if (n.k === 'tab') e.classList.add('dock-client');
    if (n.e === 0) e.classList.add('disabled');
    if (n.b) e.classList.add('b');
    if (n.fc) e.style.color = n.fc;
    if (n.bg) e.style.background = n.bg;
    if (n.nb) e.classList.add('nb');
    if (n.flat) e.classList.add('flat');
    // Containers not docked take the room their flowing controls need; the others keep their width.
    if (n.k !== 'form' && !n.a && n.w && !['label', 'check', 'radio', 'button', 'toolbutton', 'panel', 'groupbox', 'toolbar', 'pages', 'tab', 'cxgrid', 'dbgrid'].includes(n.k))
      e.style.width = n.w + 'px';
    if (!n.a && ['cxgrid', 'dbgrid'].includes(n.k) && n.h) e.style.height = Math.max(120, Math.min(n.h, 480)) + 'px';
    // A grid is as wide as its form made it (its columns scroll inside), or the line it fills.
    if (!n.a && ['cxgrid', 'dbgrid'].includes(n.k) && n.w) e.style.width = n.w + 'px';
    if ((n.a === 'top' || n.a === 'bottom') && n.h && !['pages', 'cxgrid', 'dbgrid', 'panel', 'toolbar'].includes(n.k)) e.style.height = n.h + 'px';
    if ((n.a === 'left' || n.a === 'right') && n.w) e.style.width = n.w + 'px';
    // The pop-up menu of the control clicked, not the one of its form around it.
    // (data-popup: which controls offer one, for whoever walks the screens)
    if (n.popup && n.popup.length) e.dataset.popup = '1';
    if (n.popup && n.popup.length) e.addEventListener('contextmenu', (ev) => { ev.preventDefault(); ev.stopPropagation(); popup(n.popup, ev.clientX, ev.clientY); });
    const fn = kinds[n.k] || kinds.panel;
    fn(e, n);
    // (the size it has of its own, for a layout that no longer places it)
    e._w = e.style.width;
    e._h = e.style.height;
    return e;
  }

  function kidsBox(e) {
    const k = make('div', 'kids');
    e.appendChild(k);
    e._kids = k;
    return k;
  }

  const disabled = (n) => n.e === 0;

  function input(n, tag, type) {
    const i = make(tag);
    if (type) i.type = type;
    i.value = n.t || '';
    // What the field refused stays as typed, marked, over every drawing until it is mended.
    if (n.kv) { i.value = n.kv.value; i.classList.add('invalid'); }
    i.readOnly = !!n.ro;
    i.disabled = disabled(n);
    if (n.max) i.maxLength = n.max;
    i.addEventListener('focus', () => { if (!quiet) send({ t: 'focus', id: n.id }); });
    i.addEventListener('change', () => flush(i, n));
    // A value the field refused stays as typed until it is mended: leaving the field offers it
    // again (and is refused again), Esc gives back what the field holds.
    i.addEventListener('blur', () => { if (i.classList.contains('invalid')) flush(i, n); });
    i.addEventListener('keydown', (ev) => {
      if (ev.key !== 'Escape' || !i.classList.contains('invalid')) return;
      // What was refused never reached the field: there is nothing there to give up.
      ev.preventDefault();
      ev.stopPropagation();
      i.value = n.t || '';
      i._sent = undefined;
      i.classList.remove('invalid');
      if (n.kv) send({ t: 'drop', id: n.id });
    });
    i.addEventListener('input', () => i.classList.remove('invalid'));
    i._node = n;
    return i;
  }

  // A value the server refused (it said why in a box): the field, or the grid cell's editor,
  // shows again what the person typed (its drawing carries it), and takes the focus for them to
  // mend it.
  function keepTyped(k) {
    const e = els.get(k.id);
    if (!e) return;
    if (k.row !== undefined) {
      if (editing && editing.id === k.id && editing.input && editing.input.isConnected) editing.input.focus();
      return;
    }
    const i = e.querySelector('input,textarea');
    if (i) i.focus();
  }

  // Sends the typed text of an edit that the server has not seen yet.
  function flush(i, n) {
    if (!i || !n || i.readOnly || i.disabled) return;
    const value = i._out ? i._out(i.value) : i.value;
    if (value !== (i._sent !== undefined ? i._sent : (n.t || ''))) {
      i._sent = value;
      send({ t: 'fill', id: n.id, value });
    }
  }

  // A check box or radio button: the click goes to the server, which says what it shows.
  function toggle(e, n, type) {
    const l = make('label');
    const c = make('input');
    c.type = type;
    c.checked = n.x === 1;
    c.indeterminate = n.x === 2;
    c.disabled = disabled(n) || (type === 'checkbox' && !!n.ro);
    c.addEventListener('click', (ev) => { ev.preventDefault(); send({ t: 'click', id: n.id }); });
    l.appendChild(c);
    const t = caption(make('span'), n.t);
    l.appendChild(t);
    if (t.dataset.acc) e.dataset.acc = t.dataset.acc;
    e.appendChild(l);
  }


  // ---- dates and masks
  const isDate = (n) => n.k === 'date' || n.ed === 'TcxDateEditProperties' || /DateEdit$/.test(n.c || '');
  // A date is typed and shown as dd/mm/yyyy, the session's format, whatever the browser's own
  // language; the calendar beside it is ours, in the session's words. A text that is no bare
  // date (a date with its time) is typed by hand.
  const BARE_DATE = /^(\d{2})\/(\d{2})\/(\d{4})$/;
  const dateText = (d) => String(d.getDate()).padStart(2, '0') + '/' + String(d.getMonth() + 1).padStart(2, '0') + '/' + d.getFullYear();
  function dateField(i, pick) {
    masked(i, '99/99/9999');
    i.placeholder = words.dateFormat || 'dd/mm/aaaa';
    i.inputMode = 'numeric';
    i.classList.add('dateedit');
    const b = make('button', 'calbtn');
    b.type = 'button';
    b.tabIndex = -1;
    b.dataset.glyph = 'calendar';
    b.appendChild(glyph('calendar'));
    b.setAttribute('aria-label', words.calendar || '');
    b.title = words.calendar || '';
    b.disabled = i.disabled || i.readOnly;
    // The field keeps the focus while its calendar is open.
    b.addEventListener('mousedown', (ev) => ev.preventDefault());
    b.addEventListener('click', (ev) => { ev.stopPropagation(); calendar(i, pick); });
    return b;
  }
  function calendar(i, pick) {
    closeMenus();
    const m = BARE_DATE.exec(i.value);
    const chosen = m ? new Date(Number(m[3]), Number(m[2]) - 1, Number(m[1])) : null;
    let month = chosen && !isNaN(chosen) ? new Date(chosen.getFullYear(), chosen.getMonth(), 1) : new Date(new Date().getFullYear(), new Date().getMonth(), 1);
    const box = make('div', 'menu calendar');
    box.addEventListener('click', (ev) => ev.stopPropagation());
    // Picking a day leaves the focus in the field (a cell's editor stays open until the pick).
    box.addEventListener('mousedown', (ev) => ev.preventDefault());
    const names = (words.months || '').split(',');
    const days = (words.days || 'D,S,T,Q,Q,S,S').split(',');
    const draw = () => {
      box.textContent = '';
      const head = make('div', 'calhead');
      const prev = make('button', 'calnav', '‹');
      const next = make('button', 'calnav', '›');
      prev.type = next.type = 'button';
      prev.addEventListener('click', () => { month = new Date(month.getFullYear(), month.getMonth() - 1, 1); draw(); });
      next.addEventListener('click', () => { month = new Date(month.getFullYear(), month.getMonth() + 1, 1); draw(); });
      head.append(prev, make('span', 'calmonth', (names[month.getMonth()] || String(month.getMonth() + 1)) + ' ' + month.getFullYear()), next);
      box.appendChild(head);
      const grid = make('div', 'caldays');
      for (const d of days) grid.appendChild(make('span', 'calwd', d));
      for (let k = 0; k < month.getDay(); k++) grid.appendChild(make('span'));
      const today = dateText(new Date());
      for (let d = 1; d <= new Date(month.getFullYear(), month.getMonth() + 1, 0).getDate(); d++) {
        const day = new Date(month.getFullYear(), month.getMonth(), d);
        const t = dateText(day);
        const b = make('button', 'calday' + (t === i.value ? ' chosen' : '') + (t === today ? ' today' : ''), String(d));
        b.type = 'button';
        b.dataset.date = t;
        b.addEventListener('click', () => { closeMenus(); pick(t); });
        grid.appendChild(b);
      }
      box.appendChild(grid);
      const t = make('button', 'caltoday', words.today || 'Hoje');
      t.type = 'button';
      t.addEventListener('click', () => { closeMenus(); pick(dateText(new Date())); });
      box.appendChild(t);
    };
    draw();
    const r = i.getBoundingClientRect();
    box.style.left = Math.min(r.left, innerWidth - 230) + 'px';
    box.style.top = (r.bottom + 250 < innerHeight ? r.bottom : Math.max(0, r.top - 250)) + 'px';
    document.body.appendChild(box);
  }
  // A date edit: typed as dd/mm/yyyy or picked in the calendar; false when its text is no bare
  // date (the plain edit takes it then).
  function dateInput(e, n) {
    if (n.t && !BARE_DATE.test(n.t)) return false;
    const i = input(n, 'input', 'text');
    const b = dateField(i, (t) => { i.value = t; flush(i, n); });
    e.append(i, b);
    return true;
  }
  // An edit mask ("!99.999.999/9999-99;1;_"): what is typed laid into the mask's places.
  const SLOT = { '0': /\d/, '9': /\d/, '#': /[\d+-]/, L: /\p{L}/u, l: /\p{L}/u, A: /[\p{L}\d]/u, a: /[\p{L}\d]/u, C: /./, c: /./ };
  function maskSlots(mask) {
    const m = mask.split(';')[0];
    const out = [];
    for (let i = 0; i < m.length; i++) {
      const ch = m[i];
      if ('!<>'.includes(ch)) continue;
      if (ch === '\\' && i + 1 < m.length) { out.push({ lit: m[++i] }); continue; }
      out.push(SLOT[ch] ? { re: SLOT[ch] } : { lit: ch });
    }
    return out;
  }
  function applyMask(slots, text) {
    const raw = [...text].filter((ch) => !slots.some((s) => s.lit === ch));
    let out = '';
    let k = 0;
    for (const s of slots) {
      if (k >= raw.length) break;
      if (s.lit) { out += s.lit; continue; }
      while (k < raw.length && !s.re.test(raw[k])) k++;
      if (k < raw.length) out += raw[k++];
    }
    return out;
  }
  function masked(i, mask) {
    const slots = maskSlots(mask);
    i.placeholder = slots.map((s) => s.lit || '_').join('');
    i.maxLength = slots.length;
    i.addEventListener('input', () => {
      const v = applyMask(slots, i.value);
      if (v !== i.value) i.value = v;
    });
  }

  // The pictures of buttons drawn without a caption, by what they do (16 × 16, filled with the
  // button's text colour; a stroke where the shape is a line).
  const GLYPHS = {
    search: [['c', 6.5, 6.5, 4], ['p', 'M9.5 10.5l1.5-1.5 4 4-1.5 1.5z']],
    checkall: [['s', 'M2.5 2.5h11v11h-11z'], ['p', 'M4 8l1.2-1.2 2 2 4-4L12.4 6l-5.2 5.2z']],
    uncheckall: [['s', 'M2.5 2.5h11v11h-11z']],
    invert: [['s', 'M2.5 2.5h11v11h-11z'], ['p', 'M3 13L13 3v10z']],
    first: [['p', 'M3 3h2v10H3zM13 3v10L6 8z']],
    prior: [['p', 'M11 3v10L4 8z']],
    next: [['p', 'M5 3l7 5-7 5z']],
    last: [['p', 'M11 3h2v10h-2zM3 3l7 5-7 5z']],
    add: [['p', 'M7 2.5h2v4.5h4.5v2H9v4.5H7V9H2.5V7H7z']],
    remove: [['p', 'M2.5 7h11v2h-11z']],
    edit: [['p', 'M11 1.5l3.5 3.5-8.5 8.5H2.5V10zM2 15h12v1H2z']],
    register: [['s', 'M2.5 2.5h8v11h-8zM4.5 5.5h4M4.5 8h4'], ['p', 'M12 8h1.5v2.5H16V12h-2.5v2.5H12V12H9.5v-1.5H12z']],
    clear: [['p', 'M3.5 2.5L8 7l4.5-4.5 1 1L9 8l4.5 4.5-1 1L8 9l-4.5 4.5-1-1L7 8 2.5 3.5z']],
    print: [['p', 'M4 1.5h8V5H4zM1.5 6h13v6H12v-2H4v2H1.5zM5 11h6v3.5H5z']],
    save: [['p', 'M2 2h10l2 2v10H2zM4.5 3v3.5h6V3zM4.5 9v4h7V9z']],
    refresh: [['s', 'M13 8a5 5 0 1 1-1.5-3.5'], ['p', 'M9 1.5h5v5z']],
    export: [['s', 'M2.5 2.5h11v11h-11zM2.5 6h11M2.5 9.5h11M6.5 2.5v11']],
    view: [['s', 'M1.5 8c2-3.5 11-3.5 13 0c-2 3.5-11 3.5-13 0z'], ['c', 8, 8, 1.8]],
    send: [['p', 'M1 7.5L15 2l-4 12-3-4.5zM8 9.5l3-4.5-4.5 3.5z']],
    ok: [['p', 'M2 8.5l1.5-1.5 3 3 6-6L14 5.5l-7.5 7.5z']],
    close: [['p', 'M2 2h7v3H7.5V3.5h-4v9h4V11H9v3H2zM10 5l4 3-4 3V9H6V7h4z']],
    calendar: [['s', 'M2.5 3.5h11v10h-11zM2.5 6.5h11'], ['p', 'M4.5 1.5H6v3H4.5zM10 1.5h1.5v3H10zM4.5 8.5h2V10h-2zM7.5 8.5h2V10h-2zM10.5 8.5H12V10h-1.5zM4.5 11h2v1.5h-2zM7.5 11h2v1.5h-2z']],
  };
  function glyph(kind) {
    const NS = 'http://www.w3.org/2000/svg';
    const svg = document.createElementNS(NS, 'svg');
    svg.setAttribute('viewBox', '0 0 16 16');
    svg.setAttribute('class', 'gl');
    for (const [shape, ...a] of GLYPHS[kind] || GLYPHS.search) {
      const el = document.createElementNS(NS, shape === 'c' ? 'circle' : 'path');
      if (shape === 'c') {
        el.setAttribute('cx', a[0]); el.setAttribute('cy', a[1]); el.setAttribute('r', a[2]);
        el.setAttribute('class', kind === 'view' ? 'fill' : 'line');
      } else {
        el.setAttribute('d', a[0]);
        el.setAttribute('class', shape === 's' ? 'line' : 'fill');
      }
      svg.appendChild(el);
    }
    return svg;
  }

  const NAV = ['|◀', '◀', '▶', '▶|', '+', '−', '✎', '✓', '✕', '↻'];
  const kinds = {
    form(e, n) {
      const bar = make('div', 'titlebar');
      bar.appendChild(make('span', 'caption', n.t || ''));
      if (!n.noclose) {
        const x = make('button', 'close', '×');
        x.type = 'button';
        x.title = words.close || 'Fechar';
        x.addEventListener('click', () => send({ t: 'close', id: n.id }));
        bar.appendChild(x);
      }
      // A form without border has no title bar.
      if (!n.nb) e.appendChild(bar);
      if (n.menu && n.menu.length) {
        const mb = make('div', 'menubar');
        for (const id of n.menu) {
          const it = nodes.get(id);
          if (!it) continue;
          const m = caption(make('span', 'menuitem'), it.t);
          m.dataset.name = it.n || '';
          m.addEventListener('click', (ev) => {
            if (it.ch && it.ch.length) { const r = m.getBoundingClientRect(); popup(it.ch, r.left, r.bottom); ev.stopPropagation(); }
            else send({ t: 'click', id });
          });
          mb.appendChild(m);
        }
        e.appendChild(mb);
      }
      kidsBox(e);
    },
    label(e, n) {
      caption(e, n.t);
      if (n.al) e.style.textAlign = n.al;
      if (n.for) e.addEventListener('click', () => focusNode(n.for));
    },
    edit(e, n) {
      if (isDate(n) && dateInput(e, n)) return;
      const i = input(n, 'input', n.pw ? 'password' : 'text');
      if (n.ph) i.placeholder = n.ph;
      if (n.mask) masked(i, n.mask);
      if (['TcxCurrencyEditProperties', 'TcxCalcEditProperties', 'TcxSpinEditProperties'].includes(n.ed)) {
        i.inputMode = 'decimal';
        i.classList.add('num');
      }
      e.appendChild(i);
      for (const [b, text] of (n.buttons || []).entries()) {
        const bt = make('button', 'editbtn', text);
        bt.type = 'button';
        bt.addEventListener('click', () => send({ t: 'key', id: n.id, key: 13, button: b }));
        e.appendChild(bt);
      }
    },
    cxedit(e, n) { kinds.edit(e, n); },
    memo(e, n) {
      const t = input(n, 'textarea');
      e.appendChild(t);
      // A text put in whole is read from its first line (the caret would take it to its end).
      t.setSelectionRange(0, 0);
    },
    date(e, n) {
      if (dateInput(e, n)) return;
      const i = input(n, 'input', 'text');
      i.placeholder = words.dateFormat || 'dd/mm/aaaa';
      e.appendChild(i);
    },
    combo(e, n) {
      if (n.free) {
        const i = input(n, 'input', 'text');
        const dl = make('datalist');
        dl.id = 'dl' + n.id;
        for (const it of n.items || []) { const o = make('option'); o.value = it; dl.appendChild(o); }
        i.setAttribute('list', dl.id);
        e.append(i, dl);
        return;
      }
      const s = make('select');
      s.disabled = disabled(n) || !!n.ro;
      for (const [k, it] of (n.items || []).entries()) {
        const o = make('option', '', it);
        o.value = String(k);
        s.appendChild(o);
      }
      s.value = String(n.i);
      if (n.i < 0) s.selectedIndex = -1;
      s.addEventListener('focus', () => { if (!quiet) send({ t: 'focus', id: n.id }); });
      s.addEventListener('change', () => send({ t: 'select', id: n.id, index: Number(s.value) }));
      e.appendChild(s);
    },
    list(e, n) {
      const s = make('select');
      s.size = Math.max(3, Math.min(12, (n.items || []).length));
      s.disabled = disabled(n);
      for (const [k, it] of (n.items || []).entries()) {
        const o = make('option', '', it);
        o.value = String(k);
        if (n.sel && n.sel.includes(k)) o.selected = true;
        s.appendChild(o);
      }
      if (!n.sel) s.value = String(n.i);
      s.addEventListener('change', () => send({ t: 'select', id: n.id, index: Number(s.value) }));
      e.appendChild(s);
    },
    lookup(e, n) {
      const s = make('select');
      s.disabled = disabled(n) || !!n.ro;
      const items = n.items || [];
      if (!items.includes(n.t)) { const o = make('option', '', n.t || ''); o.value = ''; s.appendChild(o); }
      for (const it of items) { const o = make('option', '', it); o.value = it; s.appendChild(o); }
      s.value = items.includes(n.t) ? n.t : '';
      s.addEventListener('focus', () => { if (!quiet) send({ t: 'focus', id: n.id }); });
      s.addEventListener('change', () => send({ t: 'fill', id: n.id, value: s.value }));
      e.appendChild(s);
    },
    check(e, n) { toggle(e, n, 'checkbox'); },
    cxcheck(e, n) { toggle(e, n, 'checkbox'); },
    radio(e, n) { toggle(e, n, 'radio'); },
    radiogroup(e, n) {
      const f = make('fieldset', 'radiogroup');
      f.style.gridTemplateColumns = 'repeat(' + Math.max(1, n.cols || 1) + ', auto)';
      if (n.t) f.appendChild(caption(make('legend'), n.t));
      for (const [k, it] of (n.items || []).entries()) {
        const l = make('label');
        const c = make('input');
        c.type = 'radio';
        c.name = 'rg' + n.id;
        c.checked = n.i === k;
        c.disabled = disabled(n) || !!n.ro;
        c.addEventListener('click', (ev) => { ev.preventDefault(); send({ t: 'select', id: n.id, index: k }); });
        l.appendChild(c);
        l.appendChild(caption(make('span'), it));
        f.appendChild(l);
      }
      e.appendChild(f);
    },
    cxradio(e, n) { kinds.radiogroup(e, n); },
    button(e, n) {
      const b = make('button');
      b.type = 'button';
      b.disabled = disabled(n);
      // A button without a caption shows the picture of what it does, never its component name.
      if (n.t) {
        caption(b, n.t);
        if (n.t === '...') e.classList.add('glyph');
      } else {
        e.classList.add('glyph');
        b.appendChild(glyph(n.g || 'search'));
        b.dataset.glyph = n.g || 'search';
        b.setAttribute('aria-label', n.hint || (words.glyphs || {})[n.g] || '');
      }
      if (b.dataset.acc) e.dataset.acc = b.dataset.acc;
      if (n.def) e.classList.add('def');
      if (n.down) e.classList.add('down');
      b.addEventListener('click', () => send({ t: 'click', id: n.id }));
      e.appendChild(b);
    },
    toolbutton(e, n) { kinds.button(e, n); },
    separator() {},
    toolbar(e) { kidsBox(e); },
    panel(e, n) {
      if (n.t && !(n.ch && n.ch.length)) e.appendChild(make('span', 'caption', n.t));
      kidsBox(e);
    },
    groupbox(e, n) {
      e.classList.add('groupbox');
      if (n.t) e.appendChild(caption(make('legend'), n.t));
      kidsBox(e);
    },
    bevel() {},
    splitter() {},
    // Its place only: a picture is not shipped, an image without one draws nothing.
    image(e, n) { if (n.w) e.style.width = n.w + 'px'; if (n.h) e.style.height = n.h + 'px'; if (n.pic) e.classList.add('pic'); },
    // A report's page on view: its texts, lines and frames where the page puts them, the sheet
    // as wide as the control (scrolled inside it when taller).
    page(e, n) {
      const p = n.page;
      if (!p || !p.w) return;
      const sheet = make('div', 'sheet');
      const width = Math.max(200, (n.w || 800) - 24);
      const k = width / p.w;
      sheet.style.width = width + 'px';
      sheet.style.height = Math.round(p.h * k) + 'px';
      for (const [kind, x, y, w, h, text, al, pt, bold, color] of p.items) {
        const it = make('div', 'it ' + kind);
        it.style.left = (x * k) + 'px';
        it.style.top = (y * k) + 'px';
        it.style.width = Math.max(1, w * k) + 'px';
        if (kind === 't') {
          it.textContent = text;
          it.style.fontSize = (pt * 96 / 72 * k) + 'px';
          it.style.textAlign = al || 'left';
          if (bold) it.style.fontWeight = 'bold';
          if (color) it.style.color = color;
        } else {
          it.style.height = Math.max(1, h * k) + 'px';
          if (color) it.style.borderColor = color;
        }
        sheet.appendChild(it);
      }
      e.appendChild(sheet);
    },
    progress(e, n) {
      const p = make('progress');
      p.max = Math.max(1, (n.max || 100) - (n.min || 0));
      p.value = (n.pos || 0) - (n.min || 0);
      e.appendChild(p);
    },
    navigator(e, n) {
      for (const b of n.buttons || []) {
        const bt = make('button', '', NAV[b.b] || '?');
        bt.type = 'button';
        bt.dataset.button = b.b;
        bt.disabled = !b.e || disabled(n);
        bt.addEventListener('click', () => send({ t: 'nav', id: n.id, button: b.b }));
        e.appendChild(bt);
      }
    },
    pages(e, n) {
      const bar = make('div', 'tabs');
      for (const t of n.tabs || []) {
        const b = caption(make('button'), t.t);
        b.type = 'button';
        b.dataset.tab = t.n || '';
        b.disabled = t.e === 0 || disabled(n);
        if (t.id === n.active) b.classList.add('active');
        b.addEventListener('click', () => { if (t.id !== n.active) send({ t: 'page', id: t.id }); });
        bar.appendChild(b);
      }
      e.appendChild(bar);
      kidsBox(e);
      e.classList.add('dock-host');
    },
    tab(e, n) {
      const p = nodes.get(n.p);
      if (!p || p.active !== n.id) e.classList.add('inactive');
      e.dataset.tabCaption = n.t || '';
      kidsBox(e);
    },
    cxgrid(e, n) { grid(e, n); },
    dbgrid(e, n) { grid(e, n); },
  };

  // ---- grids: only the window of rows in view comes from the server
  // Column widths: wide enough for the heading and for what the column has shown (never
  // narrower than the form made it), or what the person dragged them to. Kept per form, grid and
  // column while the page lives, so a column does not jump as rows scroll by.
  const widths = new Map();
  let measurer = null;
  function textWidth(text) {
    if (!measurer) {
      measurer = document.createElement('canvas').getContext('2d');
      const cs = getComputedStyle(document.body);
      measurer.font = cs.fontSize + ' ' + cs.fontFamily;
    }
    return text ? Math.ceil(measurer.measureText(text).width) : 0;
  }
  function formOf(n) {
    for (let p = n; p; p = nodes.get(p.p)) if (p.k === 'form') return p.n || '';
    return '';
  }
  const PAD = 10;      // a cell's padding and border
  const FIT_MAX = 420; // content wider than this is shown whole on hover
  function columnWidths(n) {
    const cols = n.cols || [];
    const key = formOf(n) + '/' + (n.n || '') + '/' + (n.vn || '');
    let kept = widths.get(key);
    if (!kept) widths.set(key, (kept = new Map()));
    return cols.map((c, k) => {
      const name = c.n || String(k);
      const was = kept.get(name);
      if (was && was.user) return was.w;
      let fit = textWidth(c.t) + PAD + (c.sort ? 14 : 0) + 6;
      if (c.ed === 'TcxCheckBoxProperties') fit = Math.max(fit, 28);
      else for (const r of n.rows || []) fit = Math.max(fit, textWidth(r[k]) + PAD);
      fit += (c.buttons || []).length * 22;
      const w = Math.max(24, c.w || 0, Math.min(fit, FIT_MAX), was ? was.w : 0);
      kept.set(name, { w, user: false });
      return w;
    });
  }
  // The heading's right edge dragged: the column takes the width the person gives it (at least
  // 24 px); a double-click there fits it to its text again.
  function resizer(e, n, k, h) {
    const grip = make('span', 'grip');
    grip.addEventListener('click', (ev) => ev.stopPropagation());
    grip.addEventListener('mousedown', (ev) => {
      ev.preventDefault();
      ev.stopPropagation();
      const x0 = ev.clientX, w0 = h.getBoundingClientRect().width;
      const move = (m) => setColumnWidth(e, n, k, Math.max(24, Math.round(w0 + m.clientX - x0)), true);
      const up = () => {
        document.removeEventListener('mousemove', move);
        document.removeEventListener('mouseup', up);
        // The click that ends a drag is no click on the heading (it would sort).
        e._dragged = Date.now();
      };
      document.addEventListener('mousemove', move);
      document.addEventListener('mouseup', up);
    });
    grip.addEventListener('dblclick', (ev) => {
      ev.stopPropagation();
      const c = (n.cols || [])[k] || {};
      widths.get(formOf(n) + '/' + (n.n || '') + '/' + (n.vn || ''))?.delete(c.n || String(k));
      const cur = nodes.get(n.id);
      if (cur) setColumnWidth(e, n, k, columnWidths(cur)[k], false);
    });
    h.appendChild(grip);
  }
  function setColumnWidth(e, n, k, w, user) {
    const c = (n.cols || [])[k] || {};
    const key = formOf(n) + '/' + (n.n || '') + '/' + (n.vn || '');
    if (!widths.has(key)) widths.set(key, new Map());
    widths.get(key).set(c.n || String(k), { w, user });
    for (const x of e.querySelectorAll(`.hcell[data-col="${k}"], .cell[data-col="${k}"], .fcell[data-col="${k}"]`)) {
      x.style.width = w + 'px';
      if (!x.classList.contains('hcell')) hover(x, x._text, w);
    }
    const h = e.querySelector(`.hcell[data-col="${k}"]`);
    if (h) hover(h, c.t, w - 6);
    const all = columnWidths(nodes.get(n.id) || n);
    const total = all.reduce((s, x) => s + x, 0);
    for (const x of e.querySelectorAll('.spacer, .rows')) x.style.width = total + 'px';
    const bands = e.querySelectorAll('.bcell');
    for (const b of bands) b.style.width = (n.cols || []).reduce((s, col, j) => s + ((col.band || 0) === Number(b.dataset.band) ? all[j] : 0), 0) + 'px';
  }
  // A text cut by its column's width shows whole on hover.
  function hover(el, text, w) {
    if (text && textWidth(text) + PAD > w) el.title = text;
    else el.removeAttribute('title');
  }

  function grid(e, n) {
    e.classList.add('grid');
    e.tabIndex = disabled(n) ? -1 : 0;
    if (n.vn) e.dataset.view = n.vn;
    const cols = n.cols || [];
    const ws = columnWidths(n);
    const width = (c, k) => ws[k];
    const total = ws.reduce((s, w) => s + w, 0);
    if (!n.a && !n.w) e.style.width = total + 2 + 'px';
    if (n.bands) {
      const br = make('div', 'bandrow');
      for (const [k, b] of n.bands.entries()) {
        if (!b.v) continue;
        const w = cols.reduce((s, c, j) => s + ((c.band || 0) === k ? ws[j] : 0), 0);
        if (!w) continue;
        const bc = make('div', 'bcell', b.t);
        bc.style.width = w + 'px';
        bc.dataset.band = k;
        hover(bc, b.t, w);
        br.appendChild(bc);
      }
      e.appendChild(br);
    }
    let head = null;
    if (!n.nohead) {
      head = make('div', 'head');
      for (const [k, c] of cols.entries()) {
        const h = make('div', 'hcell ' + (c.al || '') + (c.sort ? ' ' + c.sort : ''), c.t);
        h.style.width = width(c, k) + 'px';
        h.dataset.col = k;
        h.dataset.name = c.n || '';
        hover(h, c.t, width(c, k) - 6);
        h.addEventListener('click', (ev) => { if (!(Date.now() - (e._dragged || 0) < 400)) send({ t: 'title', id: n.id, col: k, shift: mods(ev) }); });
        resizer(e, n, k, h);
        head.appendChild(h);
      }
      e.appendChild(head);
    }
    const vp = make('div', 'viewport');
    const spacer = make('div', 'spacer');
    spacer.style.height = (n.count || 0) * ROW + 'px';
    spacer.style.width = total + 'px';
    const rows = make('div', 'rows');
    rows.style.top = (n.top || 0) * ROW + 'px';
    rows.style.width = total + 'px';
    for (const [k, r] of (n.rows || []).entries()) {
      const idx = (n.top || 0) + k;
      const row = make('div', 'row');
      row.dataset.row = idx;
      if (idx === n.focus) row.classList.add('focus');
      const rs = n.rs && n.rs[k];
      if (rs && rs.length && idx !== n.focus) {
        if (rs[0]) row.style.background = rs[0];
        if (rs[1]) row.style.color = rs[1];
      }
      if (n.sel && n.sel.includes(idx)) row.classList.add('sel');
      for (const [j, text] of r.entries()) {
        const c = cols[j] || {};
        const cell = make('div', 'cell ' + (c.al || ''));
        cell.dataset.col = j;
        cell.style.width = width(c, j) + 'px';
        cell._text = text;
        if (c.ed !== 'TcxCheckBoxProperties') hover(cell, text, width(c, j) - (c.buttons && idx === n.focus ? c.buttons.length * 22 : 0));
        if (c.ed === 'TcxCheckBoxProperties') {
          const cb = make('input', 'cb');
          cb.type = 'checkbox';
          cb.tabIndex = -1;
          cb.checked = text !== '' && text !== '0' && text.toLowerCase() !== 'false';
          cell.appendChild(cb);
        } else {
          cell.textContent = text;
        }
        if (idx === n.focus && j === n.fcol) cell.classList.add('fcol');
        // A row may give a cell editor and a hint of its own.
        const own = n.rc && n.rc[k] && n.rc[k][j];
        const buttons = own && own.b ? own.b : (c.buttons || []);
        const tips = own && own.bt ? own.bt : (c.tips || []);
        if (own && own.h) cell.title = own.h;
        if (buttons.length && idx === n.focus) {
          for (const [b, t] of buttons.entries()) {
            const bt = make('button', 'cellbtn', t);
            bt.type = 'button';
            if (tips[b]) bt.title = tips[b];
            bt.addEventListener('click', (ev) => { ev.stopPropagation(); send({ t: 'cellbutton', id: n.id, row: idx, col: j, button: b }); });
            cell.appendChild(bt);
          }
        }
        cell.addEventListener('click', (ev) => send({ t: 'cell', id: n.id, row: idx, col: j, shift: mods(ev) }));
        cell.addEventListener('dblclick', () => {
          if (c.edit && c.ed !== 'TcxCheckBoxProperties') {
            editing = { id: n.id, row: idx, col: j, value: text };
            editCell(n, cell);
          } else {
            send({ t: 'celldbl', id: n.id, row: idx, col: j });
          }
        });
        if (editing && editing.id === n.id && editing.row === idx && editing.col === j) adoptEditor(cell);
        else if (n.kv && n.kv.row === idx && n.kv.col === j && !(editing && editing.id === n.id)) {
          // The cell's refused text: its editor open again with it, marked; or the editor a
          // function key went through, going on with its text.
          editing = { id: n.id, row: idx, col: j, value: n.kv.value, refocus: true };
          editCell(n, cell);
          if (!n.kv.open) editing.input.classList.add('invalid');
        }
        row.appendChild(cell);
      }
      rows.appendChild(row);
    }
    vp.append(spacer, rows);
    e.appendChild(vp);
    if (n.footer) {
      const f = make('div', 'foot');
      for (const [k, c] of cols.entries()) {
        const fc = make('div', 'fcell ' + (c.al || ''), n.footer[k] || '');
        fc.style.width = width(c, k) + 'px';
        fc.dataset.col = k;
        fc._text = n.footer[k] || '';
        hover(fc, fc._text, width(c, k));
        f.appendChild(fc);
      }
      e.appendChild(f);
    }
    // Scrolling asks for the rows in view, once the wheel rests.
    let cancel = null;
    const want = () => {
      if (!e.isConnected) return;  // drawn again meanwhile: the new drawing asks for itself
      const size = Math.ceil(vp.clientHeight / ROW) + 2;
      const top = Math.max(0, Math.min(Math.floor(vp.scrollTop / ROW), (n.count || 0) - size));
      if (top !== n.top || size > (n.rows || []).length && (n.top + (n.rows || []).length) < n.count)
        send({ t: 'scroll', id: n.id, top, size });
    };
    // The new drawing is put back where the old one was scrolled to; the scroll events that
    // causes are not the person's.
    let restoring = 0;
    let restoredTo = -1;
    vp.addEventListener('scroll', () => {
      if (head) head.scrollLeft = vp.scrollLeft;
      // Only the scroll the putting back caused is not the person's: one made meanwhile is.
      if (restoring && vp.scrollTop === restoredTo) return;
      if (cancel) cancel();
      cancel = defer(want, 60);
    });
    // Until it is put back, the drawing is work on its way for whoever waits for the screens.
    deferred++;
    pending();
    let held = true;
    const release = () => { if (held) { held = false; deferred--; pending(); } };
    const restore = (tries) => {
      if (!e.isConnected) { release(); return; }
      if (!vp.clientHeight && tries > 0) { requestAnimationFrame(() => restore(tries - 1)); return; }
      restoring++;
      vp.scrollTop = (n.top || 0) * ROW;
      restoredTo = vp.scrollTop;
      // Sideways it stays where the person had the drawing before (a cell just typed stays in view).
      if (e._left) {
        vp.scrollLeft = e._left;
        if (head) head.scrollLeft = vp.scrollLeft;
      }
      requestAnimationFrame(() => { restoring--; release(); });
      const size = Math.ceil(vp.clientHeight / ROW) + 2;
      if (vp.clientHeight && (n.rows || []).length < Math.min(size, (n.count || 0) - (n.top || 0)))
        send({ t: 'scroll', id: n.id, top: n.top || 0, size });
    };
    requestAnimationFrame(() => restore(10));
    e.addEventListener('focus', () => { if (!quiet) send({ t: 'focus', id: n.id }); });
  }

  // The cell editor stays open over the grid's redrawings until Enter, Esc or leaving it: the
  // same element moves into the new drawing, with what is being typed and its focus, so no key
  // lands between two drawings. It is the one the column's properties ask for: a list, a calendar, a number, a memo, a field with
  // its buttons, or plain text.
  let editing = null;
  function cellEditor(n, c, ed) {
    const items = c.items || [];
    if (items.length && (c.ed === 'TcxComboBoxProperties' || c.ed === 'TcxImageComboBoxProperties')) {
      const s = make('select', 'editor');
      if (!items.includes(ed.value)) s.appendChild(make('option', '', ed.value));
      for (const it of items) { const o = make('option', '', it); o.value = it; s.appendChild(o); }
      s.value = ed.value;
      return s;
    }
    if (c.look) {
      const s = make('select', 'editor');
      if (!c.look.some(([k]) => k === ed.value)) s.appendChild(make('option', '', ed.value));
      for (const [k, t] of c.look) { const o = make('option', '', t); o.value = k; s.appendChild(o); }
      s.value = ed.value;
      return s;
    }
    if (c.ed === 'TcxMemoProperties') return make('textarea', 'editor');
    const i = make('input', 'editor');
    if (c.ed === 'TcxDateEditProperties' && (!ed.value || BARE_DATE.test(ed.value))) i._date = true;
    if (['TcxCurrencyEditProperties', 'TcxCalcEditProperties', 'TcxSpinEditProperties'].includes(c.ed)) {
      i.inputMode = 'decimal';
      i.classList.add('num');
    }
    if (c.mask) masked(i, c.mask);
    return i;
  }
  function editCell(n, cell) {
    const ed = editing;
    if (!ed || cell.querySelector('.editor')) return;
    const c = (n.cols || [])[ed.col] || {};
    const i = cellEditor(n, c, ed);
    if (i.tagName !== 'SELECT') i.value = i._in ? i._in(ed.value) : ed.value;
    // A button edit keeps its buttons beside the text being typed.
    ed.buttons = [];
    for (const [b, t] of (c.buttons || []).entries()) {
      const bt = make('button', 'cellbtn', t);
      bt.type = 'button';
      bt.addEventListener('mousedown', (ev) => ev.preventDefault());
      bt.addEventListener('click', (ev) => { ev.stopPropagation(); finish(true); send({ t: 'cellbutton', id: n.id, row: ed.row, col: ed.col, button: b }); });
      ed.buttons.push(bt);
    }
    if (i._date) ed.buttons.push(dateField(i, (t) => { i.value = t; take(); finish(true); }));
    ed.input = i;
    place(cell);
    quiet++;
    try { i.focus(); if (i.setSelectionRange && i.type === 'text') i.setSelectionRange(0, i.value.length); } finally { quiet--; }
    const finish = (accept) => {
      if (editing !== ed) return;
      editing = null;
      if (accept) send({ t: 'celltext', id: n.id, row: ed.row, col: ed.col, value: ed.value });
      else {
        // Given up: the cell shows again what it held, its buttons too.
        ed.cell.classList.remove('editing');
        ed.cell.replaceChildren(...ed.kept);
        const now = nodes.get(n.id);
        if (now && now.kv) send({ t: 'drop', id: n.id });
      }
    };
    const take = () => { ed.value = i._out ? i._out(i.value) : i.value; };
    i.addEventListener('input', take);
    i.addEventListener('change', () => { take(); if (i.tagName === 'SELECT') finish(true); });
    i.addEventListener('keydown', (ev) => {
      ev.stopPropagation();
      // A function key (F3: the column's look-up) is the cell's own editor's, on the server: it
      // goes there with the text typed, and the cell shows what comes of it.
      const key = vk(ev);
      if (key >= 0x70 && key <= 0x7b && c.edit) {
        ev.preventDefault();
        take();
        editing = null;
        const cell = ed.cell;
        cell.classList.remove('editing');
        cell.replaceChildren(...ed.kept);
        const e = { t: 'cellkey', id: n.id, row: ed.row, col: ed.col, key, shift: mods(ev) };
        // (what the cell holds, untouched, is no text typed)
        if (ed.value !== cell._text) e.value = ed.value;
        send(e);
        return;
      }
      // A memo takes Enter as a new line; Ctrl+Enter accepts it.
      if (ev.key === 'Enter' && (i.tagName !== 'TEXTAREA' || ev.ctrlKey)) { ev.preventDefault(); take(); finish(true); }
      if (ev.key === 'Escape') { ev.preventDefault(); finish(false); }
    });
    // Leaving the editor accepts it; a redrawing of the grid that puts another editor in its
    // place does not.
    i.addEventListener('blur', () => defer(() => {
      if (ed.input === i && i.isConnected && document.activeElement !== i) { take(); finish(true); }
    }, 0));
  }

  function place(cell) {
    editing.kept = [...cell.childNodes];
    cell.textContent = '';
    cell.classList.add('editing');
    cell.append(editing.input, ...editing.buttons);
    editing.cell = cell;
  }
  // A redrawing of the grid: the open editor moves into the new cell; apply() gives it back its
  // focus once the drawing is in the page.
  function adoptEditor(cell) {
    if (!editing.input) return;
    editing.refocus = editing.refocus || document.activeElement === editing.input;
    place(cell);
  }

  function mods(ev) { return (ev.shiftKey ? 's' : '') + (ev.ctrlKey ? 'c' : '') + (ev.altKey ? 'a' : ''); }

  // ---- menus
  function closeMenus() { for (const m of document.querySelectorAll('.menu')) m.remove(); }
  function popup(ids, x, y) {
    closeMenus();
    const m = make('div', 'menu');
    for (const id of ids) {
      const it = nodes.get(id);
      if (!it) continue;
      if (it.k === 'line') { m.appendChild(make('hr')); continue; }
      // The caption in one piece (its accelerator underlined inside it), the shortcut beside it.
      const row = make('div', 'menuitem' + (it.e === 0 ? ' disabled' : ''));
      const text = caption(make('span', 'mt'), (it.x ? '✓ ' : '') + it.t);
      row.appendChild(text);
      if (text.dataset.acc) row.dataset.acc = text.dataset.acc;
      row.dataset.name = it.n || '';
      if (it.sc) row.appendChild(make('span', 'sc', it.sc));
      row.addEventListener('click', (ev) => {
        ev.stopPropagation();
        if (it.ch && it.ch.length) { const r = row.getBoundingClientRect(); popup(it.ch, r.right, r.top); return; }
        closeMenus();
        send({ t: 'click', id });
      });
      m.appendChild(row);
    }
    m.style.left = x + 'px';
    m.style.top = y + 'px';
    document.body.appendChild(m);
  }
  document.addEventListener('click', (ev) => { if (!ev.target.closest('.menu')) closeMenus(); });

  // ---- the driver's boxes
  let shownDialogs = '';
  function dialogs(list) {
    const key = JSON.stringify(list);
    if (key === shownDialogs) return;
    shownDialogs = key;
    const box = $('dialogs');
    box.textContent = '';
    if (!list.length) return;
    box.appendChild(make('div', 'modalbg'));
    const d = list[list.length - 1];
    const w = make('div', 'dialog');
    w.dataset.kind = d.kind;
    w.dataset.id = d.id;
    w.setAttribute('role', 'dialog');
    const bar = make('div', 'titlebar');
    bar.appendChild(make('span', 'caption', d.caption || document.title));
    w.appendChild(bar);
    const answer = (a) => send(Object.assign({ t: 'answer', id: d.id }, a));
    const buttons = make('div', 'buttons');
    const okCancel = (onOk) => {
      const ok = make('button', 'ok', words.ok || 'OK');
      ok.type = 'button';
      ok.dataset.button = 'OK';
      ok.addEventListener('click', onOk);
      const cancel = make('button', 'cancel', words.cancel || 'Cancel');
      cancel.type = 'button';
      cancel.dataset.button = 'Cancel';
      cancel.addEventListener('click', () => answer({ cancel: true }));
      buttons.append(ok, cancel);
      w._cancel = () => answer({ cancel: true });
      w._ok = onOk;
      return ok;
    };
    let first = null;
    if (d.kind === 'message') {
      const body = make('div', 'body');
      const icons = { warning: '!', error: '×', information: 'i', confirmation: '?' };
      body.appendChild(make('span', 'icon ' + d.type, icons[d.type] || ''));
      // A line ends at a CR, an LF or both, as in the system's own boxes.
      body.appendChild(make('div', 'text', String(d.text ?? '').replace(/\r\n?/g, '\n')));
      w.appendChild(body);
      for (const b of d.buttons) {
        const bt = caption(make('button'), b.t);
        bt.type = 'button';
        bt.dataset.button = b.b;
        bt.addEventListener('click', () => answer({ button: b.b }));
        buttons.appendChild(bt);
        if (b.b === d.def) first = bt;
        if (b.b === 'Cancel' || (b.b === 'No' && !d.buttons.some((x) => x.b === 'Cancel'))) w._cancel = () => answer({ button: b.b });
      }
      if (!w._cancel && d.buttons.length === 1) w._cancel = () => answer({ button: d.buttons[0].b });
    } else if (d.kind === 'input' || d.kind === 'save') {
      const f = make('div', 'fields');
      f.appendChild(make('label', '', d.kind === 'input' ? d.prompt : (words.file || '')));
      const i = make('input');
      i.value = d.kind === 'input' ? (d.value || '') : (d.name || '');
      f.appendChild(i);
      w.appendChild(f);
      okCancel(() => answer(d.kind === 'input' ? { value: i.value } : { name: i.value }));
      first = i;
    } else if (d.kind === 'open') {
      const f = make('div', 'fields');
      f.appendChild(make('label', '', words.file || ''));
      const i = make('input');
      i.type = 'file';
      i.multiple = !!d.multi;
      const filters = d.filters || [];
      const sel = make('select');
      for (const [k, flt] of filters.entries()) { const o = make('option', '', flt.t); o.value = String(k); sel.appendChild(o); }
      const accept = () => {
        const flt = filters[Number(sel.value)];
        const pats = flt ? flt.p.split(';').map((p) => p.trim()).filter((p) => p && p !== '*.*' && p.startsWith('*.')) : [];
        i.accept = pats.map((p) => p.slice(1)).join(',');
      };
      if (filters.length) { sel.value = String(Math.max(0, (d.index || 1) - 1)); accept(); sel.addEventListener('change', accept); }
      f.appendChild(i);
      if (filters.length) { f.appendChild(make('span')); f.appendChild(sel); }
      w.appendChild(f);
      okCancel(async () => {
        if (!i.files.length) return;
        const form = new FormData();
        for (const file of i.files) form.append('file', file, file.name);
        busy(true);
        deferred++;
        pending();
        try {
          const r = await fetch('/api/upload', { method: 'POST', body: form, credentials: 'same-origin' });
          if (!r.ok) {
            // the server says why in the person's words (a full session, a name it cannot take)
            const said = await r.json().then((x) => x.error).catch(() => '');
            notice(said || (r.status === 413 ? 'Arquivo grande demais.' : 'HTTP ' + r.status));
            return;
          }
          const names = (await r.json()).files;
          answer({ files: names });
        } finally { busy(false); deferred--; pending(); }
      });
      first = i;
    } else if (d.kind === 'folder') {
      const f = make('div', 'fields');
      const s = make('select');
      for (const p of d.folders || []) { const o = make('option', '', p); o.value = p; s.appendChild(o); }
      if ((d.folders || []).includes(d.value)) s.value = d.value;
      f.append(make('label', '', d.caption || ''), s);
      w.appendChild(f);
      okCancel(() => answer({ value: s.value }));
      first = s;
    } else if (d.kind === 'print') {
      const f = make('div', 'fields');
      const s = make('select');
      const def = make('option', '', '—');
      def.value = '';
      s.appendChild(def);
      for (const p of d.printers || []) { const o = make('option', '', p); o.value = p; s.appendChild(o); }
      s.value = (d.printers || []).includes(d.printer) ? d.printer : ((d.printers || [])[0] || '');
      const copies = make('input');
      copies.type = 'number';
      copies.min = 1;
      copies.max = 999;
      copies.value = d.copies || 1;
      copies.name = 'copies';
      f.append(make('label', '', words.printer || ''), s, make('label', '', words.copies || ''), copies);
      let from = null, to = null;
      if (d.max > 0) {
        from = make('input'); from.type = 'number'; from.min = d.min; from.max = d.max; from.value = d.from || d.min; from.name = 'from';
        to = make('input'); to.type = 'number'; to.min = d.min; to.max = d.max; to.value = d.to || d.max; to.name = 'to';
        const span = make('span');
        span.append(document.createTextNode((words.from || '') + ' '), from, document.createTextNode(' ' + (words.to || '') + ' '), to);
        f.append(make('label', '', words.pages || ''), span);
      }
      w.appendChild(f);
      first = okCancel(() => answer(Object.assign({ printer: s.value, copies: Number(copies.value) || 1 },
        from ? { from: Number(from.value), to: Number(to.value) } : {})));
    }
    w.appendChild(buttons);
    box.appendChild(w);
    (first || buttons.querySelector('button'))?.focus();
  }

  // ---- documents the code opened, printed or saved
  function offers(list) {
    if (!list.length) return;
    const docs = $('docs');
    docs.hidden = false;
    // The list of documents offered can be put away: it lies over the screen's corner.
    if (!docs.querySelector('.close')) {
      const x = make('button', 'close', '×');
      x.type = 'button';
      x.title = words.close || 'Fechar';
      x.addEventListener('click', () => {
        docs.hidden = true;
        for (const a of docs.querySelectorAll('a')) a.remove();
        document.body.style.removeProperty('--docs');
      });
      docs.appendChild(x);
    }
    for (const o of list) {
      const a = make('a', '', (o.title && o.title !== o.name ? o.title + ' — ' : '') + o.name);
      a.href = o.url + (o.why === 'save' ? '?download=1' : '');
      a.dataset.why = o.why;
      if (o.why === 'save') a.download = o.name;
      else a.target = '_blank';
      a.rel = 'noopener';
      docs.appendChild(a);
      if (o.why === 'save') a.click();
      else window.open(a.href, '_blank', 'noopener');
    }
    // The screens end where the strip begins.
    document.body.style.setProperty('--docs', docs.offsetHeight + 'px');
  }

  // ---- keys
  const KEYS = { Enter: 13, Escape: 27, Tab: 9, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, PageUp: 33,
    PageDown: 34, Home: 36, End: 35, Delete: 46, Insert: 45, ' ': 32, Backspace: 8 };
  function vk(ev) {
    if (/^F([1-9]|1[0-2])$/.test(ev.key)) return 0x6f + Number(ev.key.slice(1));
    if (KEYS[ev.key] !== undefined) return KEYS[ev.key];
    if (/^[a-z0-9]$/i.test(ev.key)) return ev.key.toUpperCase().charCodeAt(0);
    return 0;
  }

  function topForm() { return els.get(forms[forms.length - 1]); }

  document.addEventListener('keydown', (ev) => {
    const dlg = $('dialogs').querySelector('.dialog');
    if (dlg) {
      if (ev.key === 'Escape' && dlg._cancel) { ev.preventDefault(); dlg._cancel(); }
      else if (ev.key === 'Enter' && dlg._ok && ev.target.tagName === 'INPUT' && ev.target.type !== 'file') { ev.preventDefault(); dlg._ok(); }
      else if (ev.altKey && ev.key.length === 1) {
        const b = [...dlg.querySelectorAll('button')].find((x) => x.dataset.acc === ev.key.toLowerCase() || (x.querySelector('u.acc') || {}).textContent?.toLowerCase() === ev.key.toLowerCase());
        if (b) { ev.preventDefault(); b.click(); }
      }
      return;
    }
    const form = topForm();
    if (!form) return;
    // Alt+letter: the control whose caption underlines it.
    if (ev.altKey && !ev.ctrlKey && ev.key.length === 1) {
      const k = ev.key.toLowerCase();
      const tab = [...form.querySelectorAll('.tabs button')].find((b) => b.dataset.acc === k && !b.disabled);
      const hit = [...form.querySelectorAll('[data-acc]')].find((x) => x.dataset.acc === k && !x.closest('.inactive') && !x.classList.contains('disabled'));
      if (tab || hit) {
        ev.preventDefault();
        if (tab) tab.click();
        else if (hit.matches('.label')) hit.click();
        else (hit.querySelector('button,input') || hit).click();
        return;
      }
    }
    const key = vk(ev);
    const target = ev.target;
    const inGridEditor = target.classList && target.classList.contains('editor');
    if (inGridEditor) return;
    const host = target.closest && target.closest('[data-id]');
    const id = host && form.contains(host) && host !== form ? Number(host.dataset.id) : 0;
    const n = id ? nodes.get(id) : null;
    const isText = target.tagName === 'INPUT' || target.tagName === 'TEXTAREA';
    const fkey = key >= 0x70 && key <= 0x7b;
    // (a read-only memo takes no new line: Enter is the window's, its pop-up menu's shortcut)
    let sendIt = fkey || key === 27 || key === 9 || (key === 13 && !(target.tagName === 'TEXTAREA' && !target.readOnly)) ||
      (ev.ctrlKey && key >= 65 && key <= 90 && !['C', 'V', 'X', 'A', 'Z'].includes(ev.key.toUpperCase()));
    // Keys of a grid: moving, toggling, editing.
    if (n && (n.k === 'cxgrid' || n.k === 'dbgrid') && !isText && [13, 32, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 113].includes(key)) sendIt = true;
    if (!sendIt || !key) return;
    if (key === 13 && target.tagName === 'BUTTON') return;  // the button's own click
    ev.preventDefault();
    if (isText) flush(target, target._node);
    if (n && n.k !== 'form') send({ t: 'key', id, key, shift: mods(ev) });
    else send({ t: 'key', key, shift: mods(ev) });
  });

  $('reopen').addEventListener('click', () => send({ t: 'open' }));

  // Timers of the screens run on the server: their changes are fetched while the person looks.
  setInterval(() => { if (!sending && !queue.length && !document.hidden) send({ t: 'poll' }); }, 1000);
  send({ t: 'hello' });
})();
