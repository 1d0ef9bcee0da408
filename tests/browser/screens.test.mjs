// The plug-in's screens as a person works them in Chromium: `velmorra-host serve` on the demo
// company, the main road of an inbound NF-e from the list to the closed invoice, and how the
// session and its requests are guarded. Screenshots of each form go to VS_BROWSER_OUT.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { startHost, startBrowser, screens } from './harness.mjs';

let host;
let browser;
let page;
let s;

before(async () => {
  host = await startHost({ VS_WEB_PRINTERS: 'EPSON_LX300,HP_LASER', VS_WEB_UPLOAD_LIMIT: String(1 << 20) });
  browser = await startBrowser();
  page = await browser.newPage();
  page.on('pageerror', (e) => { throw e; });
  s = screens(page);
});

after(async () => {
  if (browser) await browser.close();
  if (host) {
    const code = await host.stop();
    assert.equal(code, 0, 'the host stops cleanly on SIGTERM:\n' + host.errors().slice(-2000));
  }
});

const LIST = 'F_Nota_Entrada_Novo';
const IMPORT = 'F_Nota_Entrada_DE_PARA_Produtos_V3_Novo';
const EDITOR = 'F_Nota_Entrada_Detalhe_Novo';

// Today as a person types it in a date field: dd/mm/yyyy.
function today() {
  const d = new Date();
  return String(d.getDate()).padStart(2, '0') + '/' + String(d.getMonth() + 1).padStart(2, '0') + '/' + d.getFullYear();
}

test('without the token nothing of the screens is served', async () => {
  const bare = new URL(host.url);
  bare.search = '';
  for (const [path, method] of [['/', 'GET'], ['/app.js', 'GET'], ['/api/events', 'POST'], ['/files/1.pdf', 'GET']]) {
    const r = await fetch(new URL(path, bare), { method, headers: { 'Content-Type': 'application/json' }, body: method === 'POST' ? '{"events":[]}' : undefined });
    assert.equal(r.status, 403, `${method} ${path}`);
  }
  const wrong = new URL(host.url);
  wrong.searchParams.set('token', 'x'.repeat(32));
  assert.equal((await fetch(wrong, { redirect: 'manual' })).status, 403);
});

test('the token buys an HttpOnly, SameSite=Strict cookie once', async () => {
  const r = await page.goto(host.url);
  assert.equal(r.status(), 200);
  const [cookie] = await browser.cookies();
  assert.equal(cookie.name, 'vs_session');
  assert.equal(cookie.httpOnly, true);
  assert.equal(cookie.sameSite, 'Strict');
  assert.ok(!page.url().includes('token'), 'the token leaves the address bar');
  const again = await fetch(host.url, { redirect: 'manual' });
  assert.equal(again.status, 403, 'a used token buys nothing');
  const csp = r.headers()['content-security-policy'];
  assert.match(csp, /script-src 'self'/);
  assert.doesNotMatch(csp, /unsafe-inline|unsafe-eval/);
});

test('the main road: an NF-e uploaded, turned into an inbound invoice and closed', async () => {
  await s.form(LIST).waitFor();
  await s.shot('01-lista-notas-entrada');

  // Importação XML: the document searched by its access key and loaded by hand.
  const { key, open } = await s.openManualLoad(LIST, host.home + '/documentos/nfe-torvale-31457.xml');
  // The dialog lets the person pick several files, as the code's dialog does.
  assert.equal(await open.locator('input[type=file]').evaluate((i) => i.multiple), true);
  await open.locator('input[type=file]').setInputFiles(host.home + '/documentos/nfe-torvale-31457.xml');
  await open.locator('[data-button=OK]').click();
  await s.settle();
  await s.shot('02-importacao-xml');

  // The document in the inbox, checked, and turned into an invoice.
  const inbox = s.ctl(LIST, 'grdImportaXML');
  const row = inbox.locator('.row', { hasText: key.slice(0, 20) });
  assert.equal(await row.count(), 1, 'the uploaded document is listed');
  await row.locator('.cell[data-col="0"]').click();
  await s.settle();
  assert.equal(await inbox.locator('.row', { hasText: key.slice(0, 20) }).locator('input.cb').isChecked(), true);
  await s.ctl(LIST, 'b_importa_nota').locator('button').click();
  await s.form(IMPORT).waitFor();
  await s.settle();
  await s.shot('03-importacao-de-para');

  // Entry date and category, then the material of the product the system has not learned.
  const date = s.ctl(IMPORT, 'edt_Data').locator('input');
  assert.equal(await date.getAttribute('placeholder'), 'dd/mm/aaaa', 'a date is typed as the session writes it');
  assert.equal(await s.ctl(IMPORT, 'edt_Data').locator('button.calbtn').count(), 1, 'a date edit offers a calendar');
  await date.fill(today());
  await s.ctl(IMPORT, 'edt_CategoriaEntrada').locator('input').fill('1');
  await s.ctl(IMPORT, 'edt_CategoriaEntrada').locator('input').press('Tab');
  await s.settle();
  const items = s.ctl(IMPORT, 'cxGrid1');
  const cell = await s.typeInCell(items, 'TV-4105', 'cxGrid1DBBandedTableView1ProdutoPara', '1004');
  assert.equal(await cell.evaluate((c) => c.firstChild.textContent), '1004');
  await s.shot('04-material-escolhido');

  await s.ctl(IMPORT, 'B_Grava').locator('button').click();
  const msg = s.dialog('message');
  await msg.waitFor();
  assert.match(await msg.locator('.text').innerText(), /Documento 31457 - Dados Importados com sucesso\./);
  await s.shot('05-mensagem');
  await msg.locator('[data-button=OK]').click();

  // The editor shows the invoice closed: what it offers now is to reopen it.
  await s.form(EDITOR).waitFor();
  await s.settle();
  await s.shot('06-editor-nota-fechada');
  // A caption sits just before the field it names, on its line, even when made after it.
  for (const field of ['DBEdit7', 'DBEdit10', 'DBEdit5']) {
    const label = await s.ctl(EDITOR, 'lbl' + field).boundingBox();
    const box = await s.ctl(EDITOR, field).boundingBox();
    assert.ok(label && box, field);
    assert.ok(box.x - (label.x + label.width) >= 0 && box.x - (label.x + label.width) < 24, `${field}'s caption is beside it`);
    assert.ok(Math.abs(label.y + label.height / 2 - (box.y + box.height / 2)) < 8, `${field}'s caption is on its line`);
  }
  // A button drawn by its glyph alone never shows its component name.
  for (const name of ['b_fornecedor', 'b_categoria', 'b_empresa']) {
    const b = s.ctl(EDITOR, name);
    assert.equal((await b.innerText()).trim(), '', name);
    assert.equal(await b.locator('button').getAttribute('data-glyph'), 'search', name);
  }
  const reopen = s.ctl(EDITOR, 'b_conferir_nota').locator('button');
  assert.equal(await reopen.innerText(), 'Reabrir Nota');
  assert.equal(await reopen.isEnabled(), true);
  await page.locator(`[data-form="${EDITOR}"] .tabs button[data-tab="TabSheetImpostos"]`).click();
  await s.settle();
  assert.match(await page.locator(`[data-form="${EDITOR}"] .tabs button[data-tab="TabSheetImpostos"]`).getAttribute('class'), /active/);
  await s.ctl(EDITOR, 'B_Sair').locator('button').click();
  await s.settle();
});

// Every page of a window, one after the other: no control drawn over another, each one brought
// into view inside its window and not hidden under anything.
async function everyPageReachable(what) {
  const faults = [];
  const form = s.top();
  const tabs = await form.locator('.tabs button').evaluateAll((b) => b.map((x) => x.dataset.tab));
  faults.push(...(await s.layoutFaults()).map((f) => what + ': ' + f));
  for (const tab of tabs) {
    const b = form.locator(`.tabs button[data-tab="${tab}"]`).first();
    // The conference page opens a window of its own.
    if (tab === 'TabSheetConferencia' || !(await b.isVisible()) || await b.isDisabled()) continue;
    await b.click();
    await s.settle();
    faults.push(...(await s.layoutFaults()).map((f) => what + ' ' + tab + ': ' + f));
  }
  return faults;
}

test('on a laptop (1366×768 and 1280×720) the editor, its item editor and the payable title show every control within reach', async () => {
  const invoices = s.ctl(LIST, 'grdNotasEntrada');
  for (const [width, height] of [[1366, 768], [1280, 720]]) {
    await page.setViewportSize({ width, height });
    const faults = await everyPageReachable(`${width}×${height} list`);
    await page.locator(`[data-form="${LIST}"] .tabs button[data-tab="tsNotasEntrada"]`).click();
    await s.settle();
    await invoices.locator('.row', { hasText: '31457' }).locator('.cell').first().click();
    await s.ctl(LIST, 'B_Altera').locator('button').click();
    await s.form(EDITOR).waitFor();
    await s.settle();
    faults.push(...await everyPageReachable(`${width}×${height} editor`));
    if (width === 1366) await s.shot('12-editor-1366x768');
    // An item, from the items' page.
    await page.locator(`[data-form="${EDITOR}"] .tabs button[data-tab="TabSheetItens"]`).click();
    await s.settle();
    await s.ctl(EDITOR, 'grd_ItensEntrada').locator('.row').first().locator('.cell').nth(1).click();
    await s.ctl(EDITOR, 'b_modifica_item').locator('button').click();
    await s.form('F_Nota_Entrada_Detalhe_Item_Novo').waitFor();
    await s.settle();
    faults.push(...await everyPageReachable(`${width}×${height} item`));
    if (width === 1280) await s.shot('13-item-1280x720');
    await s.ctl('F_Nota_Entrada_Detalhe_Item_Novo', 'B_Sair').locator('button').click();
    await s.settle();
    // A payable title, from the financial page: over the editor, which lies over the list.
    await page.locator(`[data-form="${EDITOR}"] .tabs button[data-tab="TabSheetCusto"]`).click();
    await s.settle();
    await s.ctl(EDITOR, 'grd_Titulo_Pagar').locator('.row').first().locator('.cell').first().click();
    await s.ctl(EDITOR, 'b_modifica_vencimento').locator('button').click();
    await s.form('F_Titulo_Pagar_Detalhe').waitFor();
    await s.settle();
    faults.push(...await everyPageReachable(`${width}×${height} title`));
    if (width === 1366) await s.shot('14-titulo-1366x768');
    await s.ctl('F_Titulo_Pagar_Detalhe', 'B_Sair').locator('button').click();
    await s.settle();
    await s.ctl(EDITOR, 'B_Sair').locator('button').click();
    await s.settle();
    assert.deepEqual(faults, []);
  }
  await page.setViewportSize({ width: 1400, height: 860 });
});

test('the closed invoice printed from the list: a search picks the company, its PDF opens', async () => {
  // The list shows the invoice closed.
  await page.locator(`[data-form="${LIST}"] .tabs button[data-tab="tsNotasEntrada"]`).click();
  await s.settle();
  const invoices = s.ctl(LIST, 'grdNotasEntrada');
  const row = invoices.locator('.row', { hasText: '31457' });
  assert.equal(await row.count(), 1);
  assert.match(await row.innerText(), /FECHADA/);

  // Its pop-up menu's report; the destination company picked in the search dialog with Enter.
  await row.locator('.cell').first().click({ button: 'right' });
  await page.locator('.menu .menuitem', { hasText: 'latório da Nota' }).click();
  const REPORT = 'F_Rel_Nota_Entrada_Unica';
  await s.form(REPORT).waitFor();
  await s.ctl(REPORT, 'BtnPesquisaEmpresaDestino').locator('button').click();
  const SEARCH = 'F_PesquisaGlobal2';
  await s.form(SEARCH).waitFor();
  await s.settle();
  await s.ctl(SEARCH, 'Word_Search').locator('input').fill('CAMPO');
  await s.ctl(SEARCH, 'Word_Search').locator('input').press('Enter');
  await s.settle();
  await s.shot('07-pesquisa-global');
  assert.equal(await s.ctl(SEARCH, 'DBGrid1').locator('.row').count(), 1);
  await page.keyboard.press('Enter');
  await s.settle();
  assert.equal(await s.form(SEARCH).count(), 0, 'Enter chose the row and closed the search');
  assert.equal(await s.ctl(REPORT, 'EmpresaDestinoID').locator('input').inputValue(), '1');

  // The preview: a window named as the code names it, its page buttons drawn by what they do.
  await page.locator(`[data-form="${REPORT}"] .button`, { hasText: 'Visualiza' }).locator('button').click();
  await s.form('F_Preview').waitFor();
  await s.settle();
  const pages = {};
  for (const b of ['SpeedButton3', 'SpeedButton4', 'SpeedButton5', 'SpeedButton6'])
    pages[b] = await s.ctl('F_Preview', b).locator('button').getAttribute('data-glyph');
  assert.deepEqual(pages, { SpeedButton3: 'first', SpeedButton4: 'prior', SpeedButton5: 'next', SpeedButton6: 'last' });
  const whole = await s.form('F_Preview').boundingBox();
  const view = page.viewportSize();
  assert.ok(whole.width >= view.width - 2 && whole.height >= view.height - 2, 'the preview opens maximised, as its form says');
  await s.shot('08-visualizacao');
  await s.ctl('F_Preview', 'B_Sair').locator('button').click();
  await s.settle();
  assert.equal(await s.form('F_Preview').count(), 0);

  // Printed on the printer the person picks: the job's PDF opens in a new tab.
  await page.locator(`[data-form="${REPORT}"] .button`, { hasText: 'Imprime' }).locator('button').click();
  const dlg = s.dialog('print');
  await dlg.waitFor();
  assert.deepEqual(await dlg.locator('select option').allInnerTexts(), ['—', 'EPSON_LX300', 'HP_LASER']);
  await dlg.locator('select').selectOption('HP_LASER');
  await s.shot('09-impressora');
  const tab = browser.waitForEvent('page');
  await dlg.locator('[data-button=OK]').click();
  const pdfPage = await tab;
  assert.match(pdfPage.url(), /\/files\/\d+\.pdf$/);
  const pdf = await page.request.get(pdfPage.url());
  assert.equal(pdf.headers()['content-type'], 'application/pdf');
  const bytes = await pdf.body();
  assert.equal(bytes.subarray(0, 5).toString(), '%PDF-');
  assert.match(bytes.toString('latin1'), /31457/, 'the invoice is on the printed page');
  await pdfPage.close();
  await s.settle();
  await s.shot('09-impresso-pdf');
});

test('malformed requests get 400 and events a person could not send are refused', async () => {
  const post = (body, type = 'application/json') => page.evaluate(async ([b, t]) => {
    const r = await fetch('/api/events', { method: 'POST', headers: { 'Content-Type': t }, body: b });
    return { status: r.status, body: await r.text() };
  }, [body, type]);
  for (const bad of ['{', '[]', '{"events":{}}', '{"events":[{"x":1}]}', '{"events":[{"t":7}]}']) {
    assert.equal((await post(bad)).status, 400, bad);
  }
  assert.equal((await post('{"events":[]}', 'text/plain')).status, 400);
  // A control of a form that a modal form covers, and one never drawn.
  const listButton = Number(await s.ctl(LIST, 'B_Novo').getAttribute('data-id'));
  for (const [ev, why] of [[{ t: 'click', id: listButton }, /not on top/], [{ t: 'click', id: 999999 }, /not shown/]]) {
    const r = await post(JSON.stringify({ events: [ev] }));
    assert.equal(r.status, 200);
    assert.match(JSON.parse(r.body).results[0].refused, why);
  }
});

test('an upload over the size limit is refused before it is stored', async () => {
  const web = path.join(host.home, 'web');
  const uploads = path.join(web, readdirSync(web)[0], 'uploads');
  const stored = readdirSync(uploads).length;
  const status = await page.evaluate(async (size) => {
    const form = new FormData();
    form.append('file', new Blob([new Uint8Array(size)]), 'grande.xml');
    const r = await fetch('/api/upload', { method: 'POST', body: form });
    return r.status;
  }, (1 << 20) + 1024);
  assert.equal(status, 413);
  assert.equal(readdirSync(uploads).length, stored);
  assert.match(host.errors(), /refused an upload over the size limit/);
});

test('the list\'s criteria dialog: on top of the list, its operators where the form put them, a value asked in an input box', async () => {
  // The report's window printed from goes first.
  await page.locator('[data-form="F_Rel_Nota_Entrada_Unica"] .button', { hasText: 'Sair' }).locator('button').click();
  await s.settle();
  assert.equal(await s.top().getAttribute('data-form'), LIST);
  await s.ctl(LIST, 'B_Filtro').locator('button').click();
  await s.settle();
  const filter = s.top();
  const FILTER = await filter.getAttribute('data-form');
  assert.notEqual(FILTER, LIST, 'the dialog is the top form');
  assert.equal(await page.locator('#desk > .backdrop + [data-form]').getAttribute('data-form'), FILTER, 'the list lies under a backdrop');
  // The operator buttons sit four to a row, 80 px apart, rows 26 px apart, as the form places them.
  const at = async (name) => s.ctl(FILTER, name).boundingBox();
  const [eq, ne, lt, and] = await Promise.all(['B_Igual', 'B_Diferente', 'B_Menor', 'B_E'].map(at));
  assert.equal(Math.round(ne.x - eq.x), 80);
  assert.equal(Math.round(lt.x - eq.x), 160);
  assert.equal(Math.round(and.y - eq.y), 52);
  assert.equal(Math.round(and.x - eq.x), 0);
  await s.shot('10-filtro');
  // A field chosen, "=" asks its value in an input box; the value lands in the criteria text.
  await s.ctl(FILTER, 'ListFieldWhere').locator('select').selectOption({ index: 0 });
  await s.settle();
  await s.ctl(FILTER, 'B_Igual').locator('button').click();
  const box = s.dialog('input');
  await box.waitFor();
  assert.equal(await box.locator('.titlebar .caption').innerText(), 'Valor igual a');
  await box.locator('input').fill('31457');
  await s.shot('11-caixa-de-entrada');
  await box.locator('[data-button=OK]').click();
  await s.settle();
  assert.match(await s.ctl(FILTER, 'MemoWhere').locator('textarea').inputValue(), /= '?31457'?\s*$/);
  await s.ctl(FILTER, 'B_Cancela').locator('button').click();
  await s.settle();
  assert.equal(await s.form(FILTER).count(), 0);
  assert.equal(await s.top().getAttribute('data-form'), LIST);
});

test('the close box and Esc ask before a changed editor closes, as the editor asks on closing', async () => {
  await s.ctl(LIST, 'B_Novo').locator('button').click();
  await s.form(EDITOR).waitFor();
  await s.settle();
  const field = s.ctl(EDITOR, 'DBEdit1').locator('input');
  await field.fill('201');
  await field.press('Tab');
  await s.settle();
  const asked = async () => {
    const box = s.dialog('message');
    await box.waitFor();
    return [await box.locator('.text').innerText(), await box.locator('.buttons button').allInnerTexts()];
  };
  const question = ['Dados alterados. Deseja gravar o registro?', ['Sim', 'Não', 'Cancelar']];
  // The close box: Cancel keeps the editor and what was typed.
  await s.top().locator('.titlebar button.close').click();
  assert.deepEqual(await asked(), question);
  await s.dialog('message').locator('[data-button=Cancel]').click();
  await s.settle();
  assert.equal(await s.top().getAttribute('data-form'), EDITOR);
  assert.equal(await field.inputValue(), '201');
  // Esc asks the same; No gives up what was typed and closes.
  await page.keyboard.press('Escape');
  assert.deepEqual(await asked(), question);
  await s.dialog('message').locator('[data-button=No]').click();
  await s.settle();
  assert.equal(await s.form(EDITOR).count(), 0);
  assert.equal(await s.top().getAttribute('data-form'), LIST);
});
