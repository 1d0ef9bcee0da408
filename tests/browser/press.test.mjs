// Every form a person reaches from the inbound-invoice list, on the demo company at 1366×768:
// each visible, enabled control and menu item pressed once (each box answered with its default),
// the forms they open pressed in turn, in one browser session. It fails on a host that dies, the
// library's error dialog or an uncaught exception, a text in English, a control another covers or
// out of reach, and a form that cannot be closed again. A screenshot of each form is kept.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { readFileSync } from 'node:fs';
import { startHost, startBrowser, screens, outDir } from './harness.mjs';

const LIST = 'F_Nota_Entrada_Novo';
const VIEW = { width: 1366, height: 768 };
// Forms opened inside forms opened from the list: deeper ones are pressed all the same, up to this.
const DEPTH = 6;

// What the pressing meets that is what the form is meant to do, by the fault's text.
const EXCEPTIONS = [
  // [pattern on the fault's text, why it is no fault]
  [/(Iniciado por|Finalizado por|Contendo)": the error dialog: .*Nenhum campo foi selecionado !/,
    'the filter\'s like operators raise their error, shown by the error dialog, when no field is chosen'],
  [/Erro no filtro!.*ORA-\d{5}: /, 'the filter\'s refusal carries the database\'s own error text after its message'],
];

// Words a Portuguese screen never shows (a text in English), and the names a control has in code
// but a person never reads.
const ENGLISH = /\b(the|is|not|of|and|with|invalid|error|operation|aborted|cancel|confirm|warning|information|value|valid|must|cannot|failed|exception|violation|yes|true|false|null|undefined|NaN|object|select|file|open|save|close|print|search|new|edit|delete|loading|unknown|field|record|dataset|table|query|missing|found|please|unable|index|range|out of|empty|access|denied|list|none|odd|even|custom)\b/i;
const CODE_NAME = /\b(Button|BitBtn|SpeedButton|Label|Edit|DBEdit|Panel|GroupBox|CheckBox|DBCheckBox|TabSheet|Memo|ComboBox|RadioButton|RadioGroup|cxGrid\w*|DBGrid|ToolButton|MenuItem|PopupMenu)\d+\b|\bT[A-Z][A-Za-z]+(Form|Edit|Grid|Query|Table)\b/;

// Faults the pressing found that are not mended yet, each to be taken off once it is.
const OPEN_FAULTS = [
];

let host;
let browser;
let page;
let s;
const faults = [];
const visited = [];
const known = [];
const fault = (text) => {
  if (EXCEPTIONS.some(([re]) => re.test(text))) return;
  if (OPEN_FAULTS.some(([re]) => re.test(text))) known.push(text);
  else faults.push(text);
  if (process.env.VS_PRESS_LOG) console.log('    FAULT ' + text);
};

before(async () => {
  host = await startHost({ VS_WEB_PRINTERS: 'HP_LASER' });
  browser = await startBrowser();
  page = await browser.newPage();
  await page.setViewportSize(VIEW);
  page.on('pageerror', (e) => fault('the page threw: ' + e.message));
  // A print or a document offered opens a tab of its own: put away once it came.
  browser.on('page', (p) => { if (p !== page) p.close().catch(() => {}); });
  s = screens(page);
});

after(async () => {
  if (browser) await browser.close();
  if (host) await host.stop();
});

const stack = () => page.evaluate(() => [...document.querySelectorAll('#desk > [data-form]')].map((f) => f.dataset.form));
const alive = () => host.child.exitCode === null && host.child.signalCode === null;
function mustLive(where) {
  if (!alive()) throw new Error(`the host died (${host.child.exitCode ?? host.child.signalCode}) after ${where}:\n` + host.errors().slice(-3000));
}

// Texts of what is on top that no Portuguese screen shows.
async function english(where) {
  const texts = await page.evaluate(() => {
    const top = [...document.querySelectorAll('#desk > [data-form]')].pop();
    const out = [];
    const take = (e) => { if (e && e.innerText) out.push(...e.innerText.split('\n')); };
    if (top) {
      out.push(top.querySelector('.titlebar .caption')?.textContent || '');
      take(top.querySelector('.kids'));
      for (const e of top.querySelectorAll('[title]')) out.push(e.title);
      for (const e of top.querySelectorAll('input[placeholder]')) out.push(e.placeholder);
    }
    for (const e of document.querySelectorAll('#dialogs .dialog, .menu, #notice:not([hidden])')) take(e);
    return out.map((t) => t.trim()).filter(Boolean);
  });
  for (const t of new Set(texts)) if (ENGLISH.test(t) || CODE_NAME.test(t)) fault(`${where}: English or a code name: ${JSON.stringify(t)}`);
}

// The boxes a press brought, each answered with its default button (a file asked for: none
// picked); the library's error dialog is a fault, closed with its own button.
async function aftermath(where) {
  let last = null;
  for (let i = 0; i < 40; i++) {
    await s.settle();
    mustLive(where);
    const box = page.locator('#dialogs .dialog').last();
    if (await box.count()) {
      const kind = await box.getAttribute('data-kind');
      // Its default refused (the screen says why): the person gives up.
      const id = await box.getAttribute('data-id');
      if (id === last && (await box.locator('[data-button=Cancel]').count())) {
        await english(`${where}, the box's refusal`);
        await box.locator('[data-button=Cancel]').click();
        last = null;
        continue;
      }
      last = id;
      const text = (await box.innerText()).replace(/\s+/g, ' ').trim();
      if (process.env.VS_PRESS_LOG) console.log(`    box ${kind}: ${text.slice(0, 160)}`);
      await english(`${where}, box ${JSON.stringify(text.slice(0, 80))}`);
      if (kind === 'message' && (await box.locator('.icon.error').count()) && /Exception|Access violation|Operação cancelada/.test(text))
        fault(`${where}: an uncaught exception: ${text}`);
      if (kind === 'open') await box.locator('[data-button=Cancel]').click();
      else if (kind === 'message') {
        // The default button is the one the box gave the focus.
        const def = await box.evaluate((d) => (d.contains(document.activeElement) && document.activeElement.tagName === 'BUTTON'
          ? document.activeElement.dataset.button : d.querySelector('.buttons button').dataset.button));
        await box.locator(`.buttons [data-button="${def}"]`).click();
      } else {
        // A file to save is given the name the box proposes, or one.
        if (kind === 'save' && !(await box.locator('input').inputValue())) await box.locator('input').fill('exportado.xls');
        await box.locator('[data-button=OK]').click();
      }
      continue;
    }
    const forms = await stack();
    if (forms.at(-1) === 'F_Erro') {
      const said = (await s.top().innerText()) + ' ' + (await s.top().locator('textarea').evaluateAll((l) => l.map((t) => t.value).join(' ')));
      fault(`${where}: the error dialog: ${said.replace(/\s+/g, ' ').slice(0, 300)}`);
      await s.ctl('F_Erro', 'SpeedButton1').locator('button').click();
      continue;
    }
    return forms;
  }
  throw new Error(`${where}: boxes without end`);
}

// The top form closed by its close box (its question answered by default, then with "No"), else
// by Esc: true when it went.
async function shut(name, where) {
  for (const how of ['default', 'no', 'esc']) {
    const before = (await stack()).length;
    if ((await stack()).at(-1) !== name) return true;
    if (how === 'esc') await page.keyboard.press('Escape');
    else {
      const x = s.top().locator(':scope > .titlebar button.close');
      if (!(await x.count())) continue;
      await x.click();
    }
    if (how === 'no') {
      await s.settle();
      const box = page.locator('#dialogs .dialog[data-kind="message"]');
      if (await box.locator('[data-button=No]').count()) await box.locator('[data-button=No]').click();
    }
    const forms = await aftermath(`closing ${name} (${where})`);
    if (forms.length < before || forms.at(-1) !== name) return true;
  }
  return false;
}

// What can be pressed on the top form now, in the order a person meets it: fields' own buttons,
// buttons, boxes to tick, menus, pop-up menus; then the pages not seen yet; the buttons that
// leave the form last. Each is marked (data-pk) for the press that follows at once.
function pressables() {
  return page.evaluate(() => {
    const form = [...document.querySelectorAll('#desk > [data-form]')].pop();
    for (const e of document.querySelectorAll('[data-pk]')) delete e.dataset.pk;
    const shown = (e) => e.getClientRects().length > 0 && !e.closest('.inactive') && getComputedStyle(e).visibility !== 'hidden';
    const out = [];
    const owner = (e) => e.closest('.ctl[data-name]')?.dataset.name || '';
    const add = (e, kind, name, extra = {}) => {
      if (!shown(e) || e.disabled || e.closest('.disabled')) return;
      e.dataset.pk = String(out.length);
      out.push({ pk: out.length, kind, name, ...extra });
    };
    const leaves = /^(&?Sair|&?Fechar|&?Cancela(r)?|&?Voltar|&?OK|&?Ok|&?Confirma(r)?|&?Retorna(r)?)$/;
    // What changes the rows others work on (ticks them all, deletes, cancels, the editor that
    // closes or reopens the current invoice) goes after the rest.
    const late = /Selecionar Todos|Inverter|Desmarcar|Marcar|Exclu|Cancela Nota|Estorn|Apaga|Remove|Limpa|^&?Novo$|^&?Altera$/i;
    for (const b of form.querySelectorAll('.ctl.button > button, .ctl.toolbutton > button')) {
      const name = owner(b);
      const text = b.textContent.trim();
      const kind = leaves.test(text) || /^(B_Sair|B_OK|B_Cancela|BtnSair|btnSair|B_Fechar)$/.test(name) ? 'leave'
        : late.test(text) || /Exclui|exclui|Remove|remove|del_/.test(name) ? 'late' : 'button';
      add(b, kind, name, { text });
    }
    for (const b of form.querySelectorAll('.ctl button.editbtn, .ctl button.calbtn')) add(b, 'button', owner(b) + '/' + b.className);
    for (const b of form.querySelectorAll('.navigator button')) add(b, 'button', owner(b) + '/' + b.dataset.button);
    for (const c of form.querySelectorAll('.ctl.check input, .ctl.cxcheck input, .ctl.radio input')) add(c, 'tick', owner(c));
    // A grid's first row ticked, as a person picks what a button works on.
    for (const g of form.querySelectorAll('.grid')) {
      const c = g.querySelector('.row[data-row="0"] input.cb');
      if (c) add(c.closest('.cell'), 'rowtick', owner(g) + '/' + c.closest('.cell').dataset.col);
    }
    for (const [k, c] of [...form.querySelectorAll('.radiogroup input')].entries()) add(c, 'tick', owner(c) + '/' + k);
    for (const m of form.querySelectorAll(':scope > .menubar > .menuitem')) add(m, 'menubar', m.dataset.name || m.textContent);
    for (const g of [form, ...form.querySelectorAll('[data-popup]')].filter((e) => e.dataset.popup)) {
      if (!shown(g)) continue;
      const at = g === form ? form.querySelector(':scope > .titlebar') : g.querySelector('.row .cell') || g;
      if (!shown(at)) continue;
      at.dataset.pk = String(out.length);
      out.push({ pk: out.length, kind: 'popup', name: g.dataset.name || g.dataset.form || '' });
    }
    for (const t of form.querySelectorAll('.tabs button')) {
      if (t.classList.contains('active')) continue;
      add(t, 'page', owner(t) + '/' + t.dataset.tab);
    }
    return out;
  });
}

// The items of the pop-up menu now open (and of its submenus), each by its path of captions.
async function menuItems() {
  return page.evaluate(() => [...document.querySelectorAll('.menu .menuitem')].map((m, k) => {
    m.dataset.mk = String(k);
    return { mk: k, name: m.dataset.name || m.querySelector('.mt')?.textContent || m.textContent, enabled: !m.classList.contains('disabled') };
  }));
}
// A menu opened as a person opens it: a right click on the control (its first row for a grid), a
// click on the menu bar's item.
async function openMenu(p) {
  await page.locator(`[data-pk="${p.pk}"]`).click(p.kind === 'popup' ? { button: 'right' } : {});
}
// Put away without choosing (Esc would reach the form).
const closeMenus = () => page.evaluate(() => { for (const m of document.querySelectorAll('.menu')) m.remove(); });

// The e-document manager's pages (notes, loads, CT-e, MDF-e) share its buttons.
const PER_PAGE = new Set(['F_eDoc_Nativo']);
const pressed = new Map();  // form -> keys pressed
const reopened = new Map();
let steps = 0;

// Presses everything of the form on top, opening what it opens; 'closed' when a press closed it.
async function visit(name, depth, route, opener = '') {
  // A form opened by another control shows other rows and states (the editor of a new invoice,
  // of one with items): the first two openers of a form each get a pass of their own.
  const passes = [...pressed.keys()].filter((k) => k.startsWith(name + '@'));
  const pass = pressed.has(name + '@' + opener) || passes.length < 2 ? name + '@' + opener : passes.at(-1);
  const keys = pressed.get(pass) || new Set();
  pressed.set(pass, keys);
  if (!visited.includes(name)) {
    if (process.env.VS_PRESS_LOG) console.log(`  form ${name} (${route})`);
    visited.push(name);
    await s.settle();
    await page.screenshot({ path: path.join(outDir, `press-${String(visited.length).padStart(2, '0')}-${name}.png`) });
    await english(name);
    for (const f of await s.layoutFaults()) fault(`${route}: ${f}`);
  }
  for (let presses = 0; presses < 400; presses++) {
    const now = await stack();
    if (now.at(-1) !== name) return now.includes(name) ? 'covered' : 'closed';
    const all = await pressables();
    // On a form whose pages share its buttons, each acting on its page's own rows, the buttons
    // are pressed again on every page.
    const at = PER_PAGE.has(name) ? await page.evaluate((f) =>
      document.querySelector(`#desk > [data-form="${f}"] .tabs button.active`)?.dataset.tab || '', name) : '';
    const key = (p) => `${p.kind === 'page' || p.kind === 'leave' ? '' : at + '|'}${p.kind}:${p.name}:${p.text || ''}`;
    const order = ['rowtick', 'button', 'tick', 'menubar', 'popup', 'late', 'page', 'leave'];
    const todo = all.filter((p) => !keys.has(key(p)))
      .sort((a, b) => order.indexOf(a.kind) - order.indexOf(b.kind));
    let next = null;
    let item = null;
    for (const p of todo) {
      if (p.kind !== 'popup' && p.kind !== 'menubar') { next = p; break; }
      // A menu: its first item not pressed yet.
      await openMenu(p);
      const items = await menuItems();
      const left = items.filter((m) => m.enabled && !keys.has(`${p.kind}:${p.name}:${m.name}`));
      if (items.length) await english(`${name} menu of ${p.name}`);
      if (left.length) { next = p; item = left[0]; break; }
      await closeMenus();
      keys.add(key(p));
    }
    if (!next) return 'done';
    const what = item ? `${name} ${next.kind} ${next.name} → ${item.name}` : `${name} ${next.kind} ${next.name}${next.text ? ' "' + next.text + '"' : ''}`;
    keys.add(item ? `${next.kind}:${next.name}:${item.name}` : key(next));
    if (process.env.VS_PRESS_LOG) console.log(`[${Math.round(performance.now() / 1000)}] ${what}`);
    try {
      if (item) await page.locator(`.menu .menuitem[data-mk="${item.mk}"]`).click({ timeout: 5000 });
      else await page.locator(`[data-pk="${next.pk}"]`).click({ timeout: 5000 });
    } catch (e) {
      // Drawn again between the look and the press, or something lies over it.
      if (await page.locator(`[data-pk="${next.pk}"]`).count()) fault(`${what}: cannot be pressed (${e.message.split('\n')[0]})`);
      continue;
    }
    const after = await aftermath(what);
    // A calendar opened by its button is read, then put away as a person leaves it unpicked.
    if (await page.locator('.menu.calendar').count()) {
      await english(`${what}, its calendar`);
      await closeMenus();
    }
    if (process.env.VS_PRESS_SHOTS) await page.screenshot({ path: path.join(outDir, `step-${String(++steps).padStart(4, '0')}.png`) });
    if (next.kind === 'page') for (const f of await s.layoutFaults()) fault(`${route} ${next.name}: ${f}`);
    // A form it opened: pressed in turn, then closed.
    while (after.length && after.at(-1) !== name && !now.includes(after.at(-1))) {
      const opened = after.at(-1);
      let went = 'done';
      const by = `${name}/${next.name}`;
      if (depth < DEPTH && (!visited.includes(opened) || await unpressedLeft(opened, by)))
        went = await visit(opened, depth + 1, `${route} → ${next.name}${item ? '/' + item.name : ''} → ${opened}`, by);
      const forms = await stack();
      if (went !== 'closed' && forms.includes(opened)) {
        while ((await stack()).at(-1) !== opened && (await stack()).includes(opened)) {
          const top = (await stack()).at(-1);
          if (!(await shut(top, what))) { fault(`${top} (from ${what}) cannot be closed again`); return 'stuck'; }
        }
        if (!(await shut(opened, what))) { fault(`${opened} (from ${what}) cannot be closed again`); return 'stuck'; }
      }
      after.splice(0, after.length, ...(await stack()));
      // A press closed it before the rest was pressed: the same press opens it again.
      const again = (reopened.get(opened) || 0) + 1;
      if (went === 'closed' && after.at(-1) === name && again <= 12) {
        reopened.set(opened, again);
        keys.delete(item ? `${next.kind}:${next.name}:${item.name}` : key(next));
      }
    }
    if (!after.includes(name)) {
      // The press closed the form: opened again by the press that opened it, for what is left.
      return 'closed';
    }
  }
  return 'done';
}

// Whether a form seen before (opened again from elsewhere) still has what it showed unpressed.
async function unpressedLeft(name, opener) {
  const passes = [...pressed.keys()].filter((k) => k.startsWith(name + '@'));
  if (!pressed.has(name + '@' + opener) && passes.length < 2) return true;
  const keys = pressed.get(pressed.has(name + '@' + opener) ? name + '@' + opener : passes.at(-1));
  const key = (p) => `${p.kind}:${p.name}:${p.text || ''}`;
  return (await pressables()).some((p) => !keys.has(key(p)));
}

test('a grid drawn again with other rows keeps the height its form gives it', async () => {
  await page.goto(host.url);
  await s.form(LIST).waitFor();
  await s.settle();
  const grid = s.ctl(LIST, 'grdNotasEntrada');
  const bottom = async () => { const b = await grid.boundingBox(); return Math.round(b.y + b.height); };
  const whole = await bottom();
  assert.ok(whole > VIEW.height - 80, `the list's grid takes the window's height: it ends at ${whole}`);
  const search = s.ctl(LIST, 'Word_Search').locator('input');
  for (const text of ['99999', '']) {
    await search.fill(text);
    await search.press('Enter');
    await s.settle();
    assert.equal(await bottom(), whole, `after searching ${JSON.stringify(text)}`);
  }
});

// The forms whose rows depend on where the list stands are each pressed on a start of their own:
// the list brought back to the imported invoice (or the inbox to the document not imported yet)
// and the road a person takes to the form walked again, as often as a press closes it.
const EDITOR = 'F_Nota_Entrada_Detalhe_Novo';
const tab = (form, name) => page.locator(`[data-form="${form}"] .tabs button[data-tab="${name}"]`);
// Everything above the list closed, the list opened again where it went.
async function backToList(where) {
  for (let top; (top = (await stack()).at(-1)) && top !== LIST;)
    if (!(await shut(top, where))) throw new Error(`${top} cannot be closed (${where})\n` + faults.join('\n'));
  if (!(await stack()).includes(LIST)) {
    await page.locator('#reopen').click();
    await s.form(LIST).waitFor();
    await aftermath('the list opened again');
  }
}
// The list's closed invoices searched, the imported one current.
async function onInvoice(where) {
  await backToList(where);
  await tab(LIST, 'tsNotasEntrada').click();
  await aftermath(where);
  // The search the inbox's road left (a key) is the list's too: the word search cleared.
  await s.ctl(LIST, 'ComboCampo').locator('select').selectOption({ index: 0 });
  await s.ctl(LIST, 'Word_Search').locator('input').fill('');
  const closed = s.ctl(LIST, 'CkbFechadas').locator('input');
  if (!(await closed.isChecked())) await closed.click();
  await s.ctl(LIST, 'btnLocaliza').locator('button').click();
  await aftermath(where);
  await s.ctl(LIST, 'grdNotasEntrada').locator('.row', { hasText: '31457' }).locator('.cell').nth(1).click();
  await aftermath(where);
}
// The imported invoice in its editor, reopened so that its items and titles can be changed.
async function inEditor(where) {
  await onInvoice(where);
  await s.ctl(LIST, 'B_Altera').locator('button').click();
  await s.form(EDITOR).waitFor();
  await aftermath(where);
  const closing = s.ctl(EDITOR, 'b_conferir_nota').locator('button');
  if ((await closing.innerText()) === 'Reabrir Nota') {
    await closing.click();
    await aftermath(where);
  }
}
const FRESH = [
  // [form, the form and button that open it, the road to that button]
  ['F_Nota_Entrada_Detalhe_Item_Novo', EDITOR, 'b_modifica_item', async (where) => {
    await inEditor(where);
    await tab(EDITOR, 'TabSheetItens').click();
    await aftermath(where);
    await s.ctl(EDITOR, 'grd_ItensEntrada').locator('.row').first().locator('.cell').nth(1).click();
    await aftermath(where);
  }],
  ['F_Titulo_Pagar_Detalhe', EDITOR, 'b_modifica_vencimento', async (where) => {
    await inEditor(where);
    await tab(EDITOR, 'TabSheetCusto').click();
    await aftermath(where);
    await s.ctl(EDITOR, 'grd_Titulo_Pagar').locator('.row').first().locator('.cell').nth(1).click();
    await aftermath(where);
  }],
  // The cleaning supplier's NF-e, left in the inbox: found by its key whatever the tab's period, ticked.
  ['F_Nota_Entrada_DE_PARA_Produtos_V3_Novo', LIST, 'b_importa_nota', async (where) => {
    await backToList(where);
    const key = readFileSync(path.join(host.home, 'documentos', 'nfe-higiquimica-2208.xml'), 'utf8').match(/Id="NFe(\d{44})"/)[1];
    await tab(LIST, 'tsImportacaoXML').click();
    await aftermath(where);
    await s.ctl(LIST, 'ComboCampo').locator('select').selectOption({ label: 'Chave de Acesso' });
    await s.ctl(LIST, 'Word_Search').locator('input').fill(key);
    await s.ctl(LIST, 'Word_Search').locator('input').press('Enter');
    await aftermath(where);
    const row = s.ctl(LIST, 'grdImportaXML').locator('.row', { hasText: '2208' });
    const tick = row.locator('input.cb');
    if (!(await tick.isChecked())) await row.locator('.cell[data-col="0"]').click();
    await aftermath(where);
    assert.ok(await tick.isChecked(), 'the document is ticked');
  }],
  // The plant's own NF-e 1201, whose load, trip CT-e 512 and MDF-e 88 the manager's pages show.
  ['F_eDoc_Nativo', LIST, 'BtneDoc', async (where) => {
    await backToList(where);
    await tab(LIST, 'tsNotasEntrada').click();
    await aftermath(where);
    const combo = s.ctl(LIST, 'Combo_Empresa').locator('select');
    await combo.selectOption(await combo.locator('option', { hasText: ' 01)' }).first().getAttribute('value'));
    await aftermath(where);
    await s.ctl(LIST, 'ComboCampo').locator('select').selectOption({ label: 'Documento' });
    await s.ctl(LIST, 'Word_Search').locator('input').fill('1201');
    await s.ctl(LIST, 'Word_Search').locator('input').press('Enter');
    await aftermath(where);
    await s.ctl(LIST, 'grdNotasEntrada').locator('.row', { hasText: '1201' }).locator('.cell').nth(1).click();
    await aftermath(where);
  }],
];

async function pressOnItsOwn(form, openerForm, button, road) {
  const route = `${openerForm} → ${button} → ${form}`;
  for (let i = 0; i < 5; i++) {
    await road(route);
    await s.ctl(openerForm, button).locator('button').click();
    const forms = await aftermath(route);
    if (forms.at(-1) !== form) { fault(`${route}: ${form} did not open (${forms.join(', ')})`); return; }
    const went = await visit(form, 1, route, `${openerForm}/${button}`);
    if (went === 'stuck') return;
    if (went === 'done') break;
  }
  await backToList(route);
}

test('every form reachable from the list, every control and menu item pressed once', async () => {
  await s.form(LIST).waitFor();
  await s.settle();
  // The inbox holds the demo's documents, as a person leaves it before pressing on.
  await page.locator(`[data-form="${LIST}"] .tabs button[data-tab="tsImportacaoXML"]`).click();
  await s.settle();
  await s.ctl(LIST, 'btnImportarManual').locator('button').click();
  const open = s.dialog('open');
  await open.waitFor();
  await open.locator('input[type=file]').setInputFiles(['nfe-torvale-31457.xml', 'nfe-higiquimica-2208.xml', 'cte-rodavia-88214.xml']
    .map((f) => path.join(host.home, 'documentos', f)));
  await open.locator('[data-button=OK]').click();
  await aftermath('the manual load');
  // One imported and closed, so that the editor, its items and titles have rows.
  await s.importTorvale(LIST);
  await s.form(EDITOR).waitFor();
  assert.ok(await shut(EDITOR, 'the import'));

  const started = Date.now();
  for (const [form, openerForm, button, road] of FRESH) await pressOnItsOwn(form, openerForm, button, road);
  // The closed invoice listed and current: its editor has items and titles to open.
  await onInvoice('the list');
  let result;
  // The list closed by its own exit: the screen's button opens it again.
  for (let i = 0; i < 5 && (result = await visit(LIST, 0, LIST)) === 'closed'; i++) {
    await page.locator('#reopen').click();
    await s.form(LIST).waitFor();
    await aftermath('the list opened again');
  }
  mustLive('the pressing');
  console.log(`pressed ${[...pressed.values()].reduce((n, k) => n + k.size, 0)} controls and items over ${visited.length} forms in ${Math.round((Date.now() - started) / 1000)} s: ${visited.join(', ')}`);
  if (known.length) console.log('faults known and not mended yet:\n' + [...new Set(known)].join('\n'));
  for (const [form] of FRESH) assert.ok(visited.includes(form), `${form} pressed`);
  assert.notEqual(result, 'stuck', faults.join('\n'));
  assert.deepEqual(faults, []);
});
