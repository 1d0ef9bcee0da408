// The plug-in's screens as a person works them in Chromium: `velmorra-host serve` on the demo
// company, the main road of an inbound NF-e from the list to the closed invoice, and how the
// session and its requests are guarded. Screenshots of each form go to VS_BROWSER_OUT.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { startHost, startBrowser, screens, pdfText } from './harness.mjs';

let host;
let browser;
let page;
let s;
let carregado;  // the day the host loaded the demo company

before(async () => {
  host = await startHost({ VS_WEB_PRINTERS: 'EPSON_LX300,HP_LASER', VS_WEB_UPLOAD_LIMIT: String(1 << 20) });
  carregado = new Date();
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

// The access key of one of the company's own documents, issued `dias` days before the demo was
// loaded, by the manual's rule: state 41, the YYMM, the CNPJ, the model, series 1, the
// number, emission form 1, the code, and the modulo-11 digit (weights 2 to 9 from the right, 0 for
// a remainder of 0 or 1).
function chaveDoDemo(cnpj, modelo, numero, codigo, dias) {
  const d = new Date(carregado);
  d.setDate(d.getDate() - dias);
  const aamm = String(d.getFullYear() % 100).padStart(2, '0') + String(d.getMonth() + 1).padStart(2, '0');
  const k = '41' + aamm + cnpj + modelo + '001' + String(numero).padStart(9, '0') + '1' + codigo;
  let soma = 0;
  [...k].reverse().forEach((c, i) => { soma += Number(c) * (2 + (i % 8)); });
  const r = soma % 11;
  return k + (r < 2 ? 0 : 11 - r);
}

// The error dialog as its form draws it at 1366×768: a window 479 × 208 in the middle of the
// screen, without title bar or frame, white; the message in a memo without border, navy; "OK"
// flat, navy and bold; its pictures (none is shipped) draw nothing; the memo's pop-up menu offers
// "Copiar informações técnicas" and "Fechar" (Enter).
async function dialogoDeErroComoOFormulario(T) {
  const erro = s.form('F_Erro');
  const caixa = await erro.boundingBox(T);
  const mesa = await page.locator('#desk').boundingBox(T);
  assert.deepEqual([caixa.width, caixa.height], [479, 208], 'the dialog is as large as its form');
  assert.ok(Math.abs(caixa.x + caixa.width / 2 - (mesa.x + mesa.width / 2)) <= 1 &&
    Math.abs(caixa.y + caixa.height / 2 - (mesa.y + mesa.height / 2)) <= 1, `the dialog is centred: ${JSON.stringify(caixa)}`);
  const estilo = (loc) => loc.evaluate((e) => {
    const c = getComputedStyle(e);
    return { borda: [c.borderTopWidth, c.borderRightWidth, c.borderBottomWidth, c.borderLeftWidth].join(' '), fundo: c.backgroundColor,
      figura: c.backgroundImage, cor: c.color, peso: c.fontWeight };
  }, null, T);
  const janela = await estilo(erro);
  assert.equal(await erro.locator(':scope > .titlebar').count(), 0, 'a form without border has no title bar');
  assert.equal(janela.borda, '0px 0px 0px 0px', 'nor a frame');
  assert.equal(janela.fundo, 'rgb(255, 255, 255)', 'the form is white');
  const memo = await estilo(s.ctl('F_Erro', 'Memo1').locator('textarea'));
  assert.equal(memo.borda, '0px 0px 0px 0px', 'the memo has no border');
  assert.equal(memo.cor, 'rgb(0, 0, 128)', 'the message is navy');
  assert.equal(await s.ctl('F_Erro', 'Memo1').locator('textarea').evaluate((t) => t.readOnly, null, T), true);
  const ok = s.ctl('F_Erro', 'SpeedButton1').locator('button');
  assert.equal(await ok.innerText(T), 'OK');
  const botao = await estilo(ok);
  assert.deepEqual([botao.cor, botao.peso, botao.fundo, botao.figura], ['rgb(0, 0, 128)', '700', 'rgba(0, 0, 0, 0)', 'none'],
    '"OK" is navy, bold and flat');
  for (const imagem of ['Image1', 'Image2']) {
    const i = s.ctl('F_Erro', imagem);
    assert.deepEqual([(await estilo(i)).fundo, await i.evaluate((e) => e.childElementCount, null, T)], ['rgba(0, 0, 0, 0)', 0],
      `${imagem} without a picture draws nothing`);
  }
  // The background picture takes the client area, under the controls.
  assert.deepEqual(await s.ctl('F_Erro', 'Image1').boundingBox(T), caixa);
  const [m, b] = [await s.ctl('F_Erro', 'Memo1').boundingBox(T), await ok.boundingBox(T)];
  for (const [nome, r] of [['Memo1', m], ['SpeedButton1', b]])
    assert.ok(r.x >= caixa.x && r.y >= caixa.y && r.x + r.width <= caixa.x + caixa.width && r.y + r.height <= caixa.y + caixa.height,
      `${nome} lies inside the dialog`);
  await s.ctl('F_Erro', 'Memo1').locator('textarea').click({ button: 'right', ...T });
  const menu = page.locator('.menu');
  await menu.waitFor(T);
  assert.deepEqual(await menu.locator('.menuitem').evaluateAll((l) => l.map((i) => [i.dataset.name, i.querySelector('.mt').textContent,
    i.querySelector('.sc')?.textContent || ''])), [['Copiarinformaestcnicas1', 'Copiar informações técnicas', ''], ['Fechar1', 'Fechar', 'Enter']]);
  await page.locator('#desk').click({ position: { x: 5, y: 5 }, ...T });
  await menu.waitFor({ state: 'detached', ...T });
}

// The import form's "Títulos a Pagar" as a clerk mends them at 1366×768, every step bounded in
// time. A due date and a value their fields cannot take are told by the error dialog,
// the cell's editor comes back with the text, and Esc gives the cell its value again, still in
// view in the grid. A supplier code that names no supplier is told the same way ("Fornecedor
// não existe!") and the row keeps its name; given up with Esc, the code stays in the row and
// "Importar" asks about a title of another supplier; "Não" stops the import, and the right code
// typed over it lets the import go on.
async function titulosComFornecedorErrado() {
  const T = { timeout: 20000 };
  const tela = page.viewportSize();
  await page.setViewportSize({ width: 1366, height: 768 });
  try {
    const grade = s.ctl(IMPORT, 'cxGrid2');
    const col = {};
    for (const c of ['Fornedeor', 'RazaoSocial', 'DataVencimento', 'Valor'])
      col[c] = await grade.locator(`.hcell[data-name="cxGrid2DBTableView1${c}"]`).getAttribute('data-col', T);
    const celula = (linha, c) => grade.locator(`.row[data-row="${linha}"] .cell[data-col="${col[c]}"]`);
    const editor = grade.locator('input.editor');
    // The titles' box takes the room its line gives: the four columns a clerk mends are in sight
    // whole, with no sideways scroll.
    const caixa = await grade.boundingBox(T);
    for (const c of Object.keys(col)) {
      const h = await grade.locator(`.hcell[data-col="${col[c]}"]`).boundingBox(T);
      assert.ok(h.x >= caixa.x && h.x + h.width <= caixa.x + caixa.width, `${c} in sight in the titles grid: ${JSON.stringify([h, caixa])}`);
    }
    // A cell's own text (the selected row's supplier cell holds its look-up button besides).
    const textoDe = (cell) => cell.evaluate((c) => (c.firstChild && c.firstChild.nodeType === 3 ? c.firstChild.textContent : ''), null, T);
    const TORVALE = 'EMBALAGENS TORVALE INDUSTRIA E COMERCIO S.A.';
    // The cell clicked by its text (the selected row's supplier cell shows a look-up button on its
    // right), then double-clicked: its editor opens.
    const abre = async (linha, c) => {
      await celula(linha, c).click({ position: { x: 10, y: 8 }, ...T });
      await s.settle(T);
      await celula(linha, c).dblclick({ position: { x: 10, y: 8 }, ...T });
      await editor.waitFor(T);
    };
    // A text typed into the cell and left with the key given.
    const digita = async (linha, c, texto, tecla) => {
      await abre(linha, c);
      await editor.fill(texto, T);
      await editor.press(tecla, T);
    };
    // The error dialog's text, answered with its OK clicked, with Enter in its memo or with its
    // pop-up menu's "Fechar"; the cell's editor is back with what was typed.
    const erro = async (foto, fecha = 'ok') => {
      await s.form('F_Erro').waitFor(T);
      const texto = (await s.ctl('F_Erro', 'Memo1').locator('textarea').inputValue(T)).trimEnd();
      await s.shot(foto, T);
      if (fecha === 'ok') await s.ctl('F_Erro', 'SpeedButton1').locator('button').click(T);
      else if (fecha === 'enter') await s.ctl('F_Erro', 'Memo1').locator('textarea').press('Enter', T);
      else {
        await s.ctl('F_Erro', 'Memo1').locator('textarea').click({ button: 'right', ...T });
        await page.locator('.menu .menuitem[data-name="Fechar1"]').click(T);
      }
      await s.form('F_Erro').waitFor({ state: 'detached', ...T });
      await editor.waitFor(T);
      await s.settle(T);
      return texto;
    };
    // Nothing else came up: neither a box nor the error dialog.
    const nadaMais = async (onde) => {
      await s.settle(T);
      assert.equal(await s.form('F_Erro').count(), 0, onde + ': the error dialog');
      assert.deepEqual(await page.locator('#dialogs .dialog').allInnerTexts(), [], onde);
    };
    // Most of the cell shows inside the grid's scrolled rows.
    const mostra = async (cell) => {
      const [c, v] = [await cell.boundingBox(T), await grade.locator('.viewport').boundingBox(T)];
      const visto = c && v ? Math.min(c.x + c.width, v.x + v.width) - Math.max(c.x, v.x) : 0;
      return visto >= 0.8 * Math.min(c.width, v.width);
    };

    for (const [linha, c, texto, dito, antes, fecha] of [
      [0, 'DataVencimento', '31/02/2027', "'31/02/2027' não é uma data válida", '09/01/2027', 'ok'],
      [1, 'Valor', 'abc', "'abc' não é um número válido", '10.679,40', 'enter'],
    ]) {
      await digita(linha, c, texto, 'Enter');
      if (fecha === 'ok') {
        await s.form('F_Erro').waitFor(T);
        await s.settle(T);
        await dialogoDeErroComoOFormulario(T);
      }
      assert.equal(await erro(`04a-titulo-${c}-recusado`, fecha), dito, c);
      assert.equal(await editor.inputValue(T), texto, `${c}: the editor keeps what was typed`);
      assert.match(await editor.getAttribute('class', T), /invalid/);
      await editor.press('Escape', T);
      await editor.waitFor({ state: 'detached', ...T });
      await nadaMais(c);
      assert.equal(await textoDe(celula(linha, c)), antes, `${c}: Esc gives the cell its value back`);
      assert.ok(await mostra(celula(linha, c)), `${c}: the cell stays in view in the grid drawn again`);
    }
    await s.shot('04b-titulos-datas-valores', T);

    // A code that names no supplier, left with Tab on the second title, then with Enter on the
    // first: told each time, the editor back with the code, the row's name its supplier's still.
    const inexistente = async (linha, tecla) => {
      await digita(linha, 'Fornedeor', '999', tecla);
      assert.equal(await erro(`04c-fornecedor-inexistente-${tecla}`, tecla === 'Tab' ? 'menu' : 'ok'), 'Fornecedor não existe!', tecla);
      assert.equal(await editor.inputValue(T), '999', tecla);
      assert.match(await editor.getAttribute('class', T), /invalid/, tecla);
      assert.equal(await textoDe(celula(linha, 'RazaoSocial')), TORVALE, `${tecla}: the row keeps its supplier's name`);
    };
    // An editor opened and given up leaves the cell as it was, its look-up button too.
    await abre(1, 'Fornedeor');
    await editor.press('Escape', T);
    await editor.waitFor({ state: 'detached', ...T });
    assert.equal(await textoDe(celula(1, 'Fornedeor')), '201');
    assert.equal(await celula(1, 'Fornedeor').locator('button.cellbtn').count(), 1);
    await inexistente(1, 'Tab');
    // The right code typed over it is taken.
    await editor.fill('201', T);
    await editor.press('Enter', T);
    await editor.waitFor({ state: 'detached', ...T });
    await nadaMais('201 typed over 999');
    assert.equal(await textoDe(celula(1, 'Fornedeor')), '201');
    await inexistente(0, 'Enter');
    // Given up, the row keeps the code until it is mended: the import asks about it and stops.
    await editor.press('Escape', T);
    await editor.waitFor({ state: 'detached', ...T });
    await s.settle(T);
    assert.equal(await textoDe(celula(0, 'Fornedeor')), '999');
    assert.equal(await textoDe(celula(0, 'RazaoSocial')), TORVALE);
    await s.ctl(IMPORT, 'B_Grava').locator('button').click(T);
    const pergunta = s.dialog('message');
    await pergunta.waitFor(T);
    assert.equal(await pergunta.locator('.text').innerText(T),
      'O Fornecedor informado no Título a Pagar é diferente do Fornecedor da Nota de Entrada.\n' +
      'Deseja realmente importar a nota, sendo o fornecedor do título diferente do fornecedor da nota?');
    assert.deepEqual(await pergunta.locator('.buttons button').allInnerTexts(), ['Sim', 'Não']);
    await s.shot('04d-fornecedor-diferente', T);
    await pergunta.locator('[data-button=No]').click(T);
    const parou = s.dialog('message');
    await parou.locator('.text', { hasText: 'Operação não realizada!' }).waitFor(T);
    assert.equal(await parou.locator('.text').innerText(T), 'Operação não realizada!');
    await parou.locator('[data-button=OK]').click(T);
    await nadaMais('the import stopped');
    assert.equal(await s.top().getAttribute('data-form', T), IMPORT, 'the import form stays');
    // The right supplier typed in its place.
    await digita(0, 'Fornedeor', '201', 'Enter');
    await editor.waitFor({ state: 'detached', ...T });
    await nadaMais('201');
    assert.equal(await textoDe(celula(0, 'Fornedeor')), '201');
    assert.equal(await textoDe(celula(0, 'RazaoSocial')), TORVALE);
    await s.shot('04e-fornecedor-corrigido', T);

    // F3 in the supplier cell's editor opens the supplier search, as its "..." does: the supplier
    // picked there is the row's. A code typed before F3 stays in the editor when the search is
    // given up, unmarked, for the person to go on typing.
    const busca = s.ctl(SEARCH5, 'Word_Search').locator('input');
    await abre(1, 'Fornedeor');
    await editor.press('F3', T);
    await s.form(SEARCH5).waitFor(T);
    await s.settle(T);
    await busca.fill('HIGIQUIMICA', T);
    await busca.press('Enter', T);
    await s.form(SEARCH5).waitFor({ state: 'detached', ...T });
    await nadaMais('the supplier picked with F3');
    assert.equal(await editor.count(), 0, 'the cell shows the supplier picked');
    assert.equal(await textoDe(celula(1, 'Fornedeor')), '202');
    assert.equal(await textoDe(celula(1, 'RazaoSocial')), 'HIGIQUIMICA PRODUTOS DE LIMPEZA LTDA');
    await s.shot('04f-fornecedor-pela-tecla-f3', T);
    await abre(1, 'Fornedeor');
    await editor.fill('20', T);
    await editor.press('F3', T);
    await s.form(SEARCH5).waitFor(T);
    await s.settle(T);
    await busca.press('Escape', T);
    await s.form(SEARCH5).waitFor({ state: 'detached', ...T });
    await editor.waitFor(T);
    await s.settle(T);
    assert.equal(await editor.inputValue(T), '20', 'the editor goes on with what was typed');
    assert.doesNotMatch(await editor.getAttribute('class', T), /invalid/);
    assert.equal(await textoDe(celula(1, 'RazaoSocial')), 'HIGIQUIMICA PRODUTOS DE LIMPEZA LTDA');
    await editor.press('End', T);
    await editor.type('1', T);
    await editor.press('Enter', T);
    await editor.waitFor({ state: 'detached', ...T });
    await nadaMais('201 typed on after F3');
    assert.equal(await textoDe(celula(1, 'Fornedeor')), '201');
    assert.equal(await textoDe(celula(1, 'RazaoSocial')), TORVALE);

    // Letters typed in the supplier cell, then F3: the supplier picked in the search is the
    // cell's, over what was typed.
    await abre(1, 'Fornedeor');
    await editor.fill('abc', T);
    await editor.press('F3', T);
    await s.form(SEARCH5).waitFor(T);
    await s.settle(T);
    await busca.fill('TORVALE', T);
    await busca.press('Enter', T);
    await s.form(SEARCH5).waitFor({ state: 'detached', ...T });
    await nadaMais('TORVALE picked with F3 over "abc"');
    assert.equal(await editor.count(), 0, 'the cell shows the supplier picked, not what was typed');
    assert.equal(await textoDe(celula(1, 'Fornedeor')), '201');
    assert.equal(await textoDe(celula(1, 'RazaoSocial')), TORVALE);
    await s.shot('04g-fornecedor-f3-sobre-digitado', T);
  } finally {
    await page.setViewportSize(tela);
  }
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

// (a step that waits for ever fails the road in its time, not the whole run)
test('the main road: an NF-e uploaded, turned into an inbound invoice and closed', { timeout: 300000 }, async () => {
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
  assert.deepEqual(await s.layoutFaults(), [], 'the import form at 1366×768, its items shown');
  // Letters as the material's code name no material: told, and the cell's editor opens again
  // with them, where before the row's material was wiped without a word.
  const col = await items.locator('.hcell[data-name="cxGrid1DBBandedTableView1ProdutoPara"]').getAttribute('data-col');
  await items.locator('.row', { hasText: 'TV-4105' }).locator(`.cell[data-col="${col}"]`).dblclick();
  await items.locator('input.editor').fill('abc');
  await items.locator('input.editor').press('Enter');
  const refused = s.dialog('message');
  await refused.waitFor();
  assert.equal(await refused.locator('.text').innerText(), "'abc' não foi aceito em Código.");
  await s.shot('04-codigo-recusado');
  await refused.locator('[data-button=OK]').click();
  await items.locator('input.editor').waitFor();
  assert.equal(await items.locator('input.editor').inputValue(), 'abc');
  await items.locator('input.editor').press('Escape');
  await s.settle();
  const cell = await s.typeInCell(items, 'TV-4105', 'cxGrid1DBBandedTableView1ProdutoPara', '1004');
  assert.equal(await cell.evaluate((c) => c.firstChild.textContent), '1004');
  await s.shot('04-material-escolhido');
  await titulosComFornecedorErrado();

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
  // Each saved title is the supplier's the titles' grid ended with.
  await page.locator(`[data-form="${EDITOR}"] .tabs button[data-tab="TabSheetCusto"]`).click();
  await s.settle();
  const titulos = s.ctl(EDITOR, 'grd_Titulo_Pagar').locator('.row');
  assert.equal(await titulos.count(), 2, 'both titles saved');
  for (let i = 0; i < 2; i++) {
    await titulos.nth(i).locator('.cell').first().click();
    await s.settle();
    await s.ctl(EDITOR, 'b_modifica_vencimento').locator('button').click();
    await s.form('F_Titulo_Pagar_Detalhe').waitFor();
    await s.settle();
    assert.equal(await s.ctl('F_Titulo_Pagar_Detalhe', 'DBEdit2').locator('input').inputValue(), '201', `title ${i + 1}'s supplier`);
    await s.ctl('F_Titulo_Pagar_Detalhe', 'B_Sair').locator('button').click();
    await s.form('F_Titulo_Pagar_Detalhe').waitFor({ state: 'detached' });
    await s.settle();
  }
  const reopen = s.ctl(EDITOR, 'b_conferir_nota').locator('button');
  assert.equal(await reopen.innerText(), 'Reabrir Nota');
  assert.equal(await reopen.isEnabled(), true);
  await page.locator(`[data-form="${EDITOR}"] .tabs button[data-tab="TabSheetImpostos"]`).click();
  await s.settle();
  assert.match(await page.locator(`[data-form="${EDITOR}"] .tabs button[data-tab="TabSheetImpostos"]`).getAttribute('class'), /active/);
  // The tax lines show their amounts in their display formats ("#,###,###,##0.00" and
  // "#,###,###,##0.0000"), and the columns after the long description within the laptop's screen.
  const tributacao = s.ctl(EDITOR, 'grdTributacao');
  const linhas = tributacao.locator('.row');
  assert.ok(await linhas.count() > 0, 'tax lines');
  const dinheiro = /^\d{1,3}(\.\d{3})*,\d{2}$/, taxa = /^\d{1,3}(\.\d{3})*,\d{4}$/;
  for (const [col, format] of [['Base Cálculo', dinheiro], ['Alíquota', taxa], ['Valor Imposto', dinheiro]]) {
    const k = await tributacao.locator('.hcell', { hasText: col }).first().getAttribute('data-col');
    for (const cell of await linhas.locator(`.cell[data-col="${k}"]`).all())
      assert.match((await cell.innerText()).trim(), format, col);
    const head = await tributacao.locator(`.hcell[data-col="${k}"]`).boundingBox();
    assert.ok(head && head.x + head.width <= 1366, `${col} is on the screen`);
  }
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

test('the closed invoice printed from the list: a search picks the branch, its PDF opens', async () => {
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
  await s.ctl(SEARCH, 'Word_Search').locator('input').fill('MARINGA');
  await s.ctl(SEARCH, 'Word_Search').locator('input').press('Enter');
  await s.settle();
  await s.shot('07-pesquisa-global');
  assert.equal(await s.ctl(SEARCH, 'DBGrid1').locator('.row').count(), 1);
  await page.keyboard.press('Enter');
  await s.settle();
  assert.equal(await s.form(SEARCH).count(), 0, 'Enter chose the row and closed the search');
  assert.equal(await s.ctl(REPORT, 'EmpresaDestinoID').locator('input').inputValue(), '2', 'the branch in Maringá');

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
  // The report's page as laid out: each text where the page puts it, not its texts joined by bars.
  const texto = pdfText(bytes);
  assert.match(texto, /\(31457\)/, 'the invoice is on the printed page');
  assert.doesNotMatch(texto, / \| /);
  await pdfPage.close();
  await s.settle();
  await s.shot('09-impresso-pdf');
  // The PDF stays offered on a strip below the screens, over none of their controls.
  const docs = await page.locator('#docs').boundingBox();
  const desk = await page.locator('#desk').boundingBox();
  assert.ok(docs && desk && desk.y + desk.height <= docs.y + 1, `the offered documents lie below the screens (${JSON.stringify({ docs, desk })})`);
  assert.deepEqual(await s.layoutFaults(), [], 'the report window with the PDF offered');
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
  assert.equal(FILTER, 'F_FiltroGlobal', 'the dialog is the top form, named as its code names it');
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

// ---------------------------------------------------------------- the road, as a person walks it
// On from the main road's state: the packaging maker's NF-e imported and closed.

const SEARCH5 = 'F_PesquisaGlobal5';

// A grid column's place by its column name.
async function coluna(grid, name) {
  return grid.locator(`.hcell[data-name="${name}"]`).getAttribute('data-col');
}
// A grid cell's editor opened by a double click, the value typed and Enter.
async function digitaNaCelula(grid, row, col, value) {
  await row.locator(`.cell[data-col="${col}"]`).dblclick();
  await grid.locator('input.editor').fill(value);
  await grid.locator('input.editor').press('Enter');
  await s.settle();
}
// No error box and no error form came up.
async function semErro(onde) {
  assert.equal(await s.form('F_Erro').count(), 0, onde + ': the error dialog came up');
  const boxes = await page.locator('#dialogs .dialog[data-kind="message"]').allInnerTexts();
  assert.deepEqual(boxes, [], onde);
}
// No error came up; the one box shown is the expected one, answered.
async function semErroOuAviso(onde, esperado) {
  assert.equal(await s.form('F_Erro').count(), 0, onde + ': the error dialog came up');
  const box = page.locator('#dialogs .dialog[data-kind="message"]');
  if (await box.count()) {
    assert.match(await box.first().innerText(), esperado);
    await box.first().locator('[data-button=OK]').click();
    await s.settle();
  }
}
// The inbox's document loaded by hand, as the person picks the file.
async function carregaNaCaixa(file) {
  await s.ctl(LIST, 'btnImportarManual').locator('button').click();
  const open = s.dialog('open');
  await open.waitFor();
  await open.locator('input[type=file]').setInputFiles(file);
  await open.locator('[data-button=OK]').click();
  await s.settle();
}
// A date box set as a person does: the calendar's date, then on to the next control.
async function mudaData(formName, name, date) {
  const input = s.ctl(formName, name).locator('input');
  await input.fill(date);
  await input.press('Tab');
  await s.settle();
}
// The inbox's document ticked and turned into an import form, given its entry date and category.
async function geraNota(numero, categoria) {
  await s.ctl(LIST, 'grdImportaXML').locator('.row', { hasText: numero }).locator('.cell[data-col="0"]').click();
  await s.settle();
  await s.ctl(LIST, 'b_importa_nota').locator('button').click();
  await s.form(IMPORT).waitFor();
  await s.settle();
  await dataECategoria(categoria);
}
// The import form's entry date and category, confirmed by leaving it.
async function dataECategoria(categoria) {
  await s.ctl(IMPORT, 'edt_Data').locator('input').fill(today());
  await s.ctl(IMPORT, 'edt_CategoriaEntrada').locator('input').fill(categoria);
  await s.ctl(IMPORT, 'edt_CategoriaEntrada').locator('input').press('Tab');
  await s.settle();
}
// A line of the item's cost distribution: its value and its expense account.
async function distribuicao(valor, conta) {
  await s.ctl(IMPORT, 'BIncluirDistribuicao').locator('button').click();
  await s.settle();
  const dist = s.ctl(IMPORT, 'cxGrid5');
  const linha = dist.locator('.row').last();
  await digitaNaCelula(dist, linha, await coluna(dist, 'cxGrid5DBValor'), valor);
  const c = await coluna(dist, 'cxGrid5DBCodigoContaContabil');
  if (conta) return digitaNaCelula(dist, dist.locator('.row').last(), c, conta);
  // The account picked in its search, which opens clean every time.
  const cell = dist.locator('.row').last().locator(`.cell[data-col="${c}"]`);
  await cell.click();
  await s.settle();
  await cell.locator('button.cellbtn').click();
  await s.form(SEARCH5).waitFor();
  await s.settle();
  assert.equal(await s.ctl(SEARCH5, 'Word_Search').locator('input').inputValue(), '', 'the account search opens clean');
  assert.ok(await s.ctl(SEARCH5, 'DBGrid1').locator('.row').count() > 0, 'the account search lists the accounts');
  await s.ctl(SEARCH5, 'Word_Search').locator('input').fill('LIMPEZA');
  await s.ctl(SEARCH5, 'Word_Search').locator('input').press('Enter');
  await s.settle();
  assert.equal(await s.form(SEARCH5).count(), 0, 'one account found is the answer');
  assert.match(await dist.locator('.row').last().innerText(), /4201[\s\S]*MATERIAIS DE LIMPEZA/);
}
// "&Importar": the success box, and the editor that opens on the closed invoice.
async function importa(numero) {
  await s.ctl(IMPORT, 'B_Grava').locator('button').click();
  const msg = s.dialog('message');
  await msg.waitFor();
  assert.match(await msg.locator('.text').innerText(), new RegExp(`Documento ${numero} - Dados Importados com sucesso\\.`));
  await msg.locator('[data-button=OK]').click();
  await s.form(EDITOR).waitFor();
  await s.settle();
}

test('a document loaded by hand is listed in the inbox at once; a changed period lists the tab again', async () => {
  await page.locator(`[data-form="${LIST}"] .tabs button[data-tab="tsImportacaoXML"]`).click();
  await s.settle();
  // The search by key of the main road is put aside: the inbox lists today's documents.
  await s.ctl(LIST, 'ComboCampo').locator('select').selectOption({ label: 'Documento' });
  await s.settle();
  await s.ctl(LIST, 'btnLocaliza').locator('button').click();
  await s.settle();
  const inbox = s.ctl(LIST, 'grdImportaXML');
  await carregaNaCaixa(host.home + '/documentos/nfe-higiquimica-2208.xml');
  // On a loaded machine the inbox's drawing can follow the load's answer by a poll.
  await inbox.locator('.row', { hasText: '2208' }).first().waitFor({ timeout: 10000 }).catch(() => {});
  assert.equal(await inbox.locator('.row', { hasText: '2208' }).count(), 1, 'the document just loaded is listed');
  const inicio = (await s.ctl(LIST, 'cxDataInicial').locator('input').inputValue()).split('/').reverse().join('-');
  assert.ok(/^\d{4}-\d{2}-\d{2}$/.test(inicio) && inicio <= '2026-12-11', `the period takes in its day (${inicio})`);
  await s.shot('12-caixa-carregada');
  await mudaData(LIST, 'cxDataInicial', today());
  assert.equal(await inbox.locator('.row', { hasText: '2208' }).count(), 0, 'a period after its day lists it no longer');
  await mudaData(LIST, 'cxDataInicial', '01/12/2026');
  assert.equal(await inbox.locator('.row', { hasText: '2208' }).count(), 1);
});

test('an unlearned material picked through its cell\'s search stays in the row; the editor\'s conference tab opens', async () => {
  await geraNota('2208', '1');
  const items = s.ctl(IMPORT, 'cxGrid1');
  const col = await coluna(items, 'cxGrid1DBBandedTableView1ProdutoPara');
  const cell = items.locator('.row', { hasText: 'HQ-010' }).locator(`.cell[data-col="${col}"]`);
  await cell.click();
  await s.settle();
  await cell.locator('button.cellbtn').click();
  await s.form(SEARCH5).waitFor();
  await s.settle();
  await s.ctl(SEARCH5, 'Word_Search').locator('input').fill('DETERGENTE');
  await s.ctl(SEARCH5, 'Word_Search').locator('input').press('Enter');
  await s.settle();
  assert.equal(await s.form(SEARCH5).count(), 0);
  assert.equal(await cell.evaluate((c) => c.firstChild.textContent), '2001', 'the code the search chose stays in the row');
  assert.match(await items.locator('.row', { hasText: 'HQ-010' }).innerText(), /DETERGENTE ALCALINO/);
  await s.typeInCell(items, 'HQ-022', 'cxGrid1DBBandedTableView1ProdutoPara', '2002');
  await s.typeInCell(items, 'HQ-105', 'cxGrid1DBBandedTableView1ProdutoPara', '2003');
  await s.shot('13-material-pela-pesquisa');
  // The cleaning supplies are consumed at once: each charged to its expense account.
  for (const [produto, valor, conta] of [['HQ-010', '4678,80', ''], ['HQ-022', '2032,00', ''], ['HQ-105', '1275,00', '4201']]) {
    await items.locator('.row', { hasText: produto }).locator('.cell').first().click();
    await s.settle();
    await distribuicao(valor, conta);
  }
  await semErro('the import form');
  await importa('2208');
  await page.locator(`[data-form="${EDITOR}"] .tabs button[data-tab="TabSheetConferencia"]`).click();
  await s.settle();
  await semErro('the conference tab');
  assert.match(await page.locator(`[data-form="${EDITOR}"] .tabs button[data-tab="TabSheetConferencia"]`).getAttribute('class'), /active/);
  await s.shot('14-conferencia');
  await s.ctl(EDITOR, 'B_Sair').locator('button').click();
  await s.settle();
});

test('a CT-e\'s title is its installment, due when the document says, after its category', async () => {
  await carregaNaCaixa(host.home + '/documentos/cte-rodavia-88214.xml');
  await geraNota('88214', '2');
  const titulos = s.ctl(IMPORT, 'cxGrid2');
  const linhas = (await titulos.locator('.row').allInnerTexts()).map((t) => t.replace(/\s+/g, ' '));
  assert.equal(linhas.length, 1, 'one title: ' + JSON.stringify(linhas));
  assert.match(linhas[0], /09\/01\/2027/);
  assert.match(linhas[0], /1\.180,00/);
  await s.shot('15-titulos-cte');
  await s.ctl(IMPORT, 'cxGrid1').locator('.row').first().locator('.cell').first().click();
  await s.settle();
  await distribuicao('1180,00', '4101');
  await importa('88214');
  await s.ctl(EDITOR, 'B_Sair').locator('button').click();
  await s.settle();
});

test('after the imports the list shows every invoice of the period the boxes ask for', async () => {
  await page.locator(`[data-form="${LIST}"] .tabs button[data-tab="tsNotasEntrada"]`).click();
  await s.settle();
  await s.ctl(LIST, 'CkbFechadas').locator('input').click();
  await s.settle();
  await s.ctl(LIST, 'btnLocaliza').locator('button').click();
  await s.settle();
  const texto = await s.ctl(LIST, 'grdNotasEntrada').innerText();
  for (const numero of ['31457', '2208', '88214', '1201']) assert.match(texto, new RegExp(numero), numero);
  await s.shot('16-lista-todas');
});

test('the XML export ticks every invoice, writes their files into the base folder, and offers no "Novo"', async () => {
  await page.locator(`[data-form="${LIST}"] .tabs button[data-tab="tsImportacaoXML"]`).click();
  await s.settle();
  await s.ctl(LIST, 'btnExportarXML').locator('button').click();
  const X = 'F_Nota_Entrada_ExportarXml';
  await s.form(X).waitFor();
  await s.settle();
  const grid = s.ctl(X, 'grdNotasEntrada');
  await grid.locator('.row').first().locator('.cell').nth(2).click({ button: 'right' });
  const menu = await page.locator('.menu .menuitem').allInnerTexts();
  assert.ok(!menu.some((t) => /Novo/.test(t.replace(/\s/g, ''))), 'no "Novo" on the pop-up: ' + menu);
  await s.form(X).locator('.titlebar').first().click();  // the menu closed, nothing chosen
  await s.settle();
  await s.ctl(X, 'b_SelecionarTodos').locator('button').click();
  await s.settle();
  const marcas = await grid.locator('.row input.cb').evaluateAll((l) => l.map((c) => c.checked));
  assert.ok(marcas.length >= 3 && marcas.every(Boolean), 'every row ticked: ' + marcas);
  await s.shot('17-exportar-xml');
  await s.ctl(X, 'B_Grava').locator('button').click();
  const pergunta = s.dialog('message');
  await pergunta.waitFor();
  assert.match(await pergunta.locator('.text').innerText(), /Deseja exportar o arquivo XML das Notas selecionadas\?/);
  await pergunta.locator('[data-button=Yes]').click();
  const pasta = path.join(host.home, 'xml-exportado');
  // The answer's box once the question's is gone.
  const ok = page.locator('#dialogs .dialog[data-kind="message"]', { hasText: 'Arquivos exportados' });
  await ok.waitFor();
  assert.equal(await ok.locator('.text').innerText(), `Arquivos exportados com sucesso no caminho "${pasta}"!`);
  await ok.locator('[data-button=OK]').click();
  await s.settle();
  const meses = readdirSync(path.join(pasta, '41552780000160'));
  const arquivos = meses.flatMap((m) => readdirSync(path.join(pasta, '41552780000160', m)));
  assert.ok(arquivos.includes('NF35261218734205000166550010000314571528164932.xml'), String(arquivos));
  await s.ctl(X, 'B_Sair').locator('button').click();
  await s.settle();
});

// A print asked for: the printer dialog answered, and the PDF the browser is offered (its text).
async function impresso(clique) {
  const tab = browser.waitForEvent('page');
  await clique();
  const dlg = s.dialog('print');
  await dlg.waitFor();
  await dlg.locator('select').selectOption('HP_LASER');
  await dlg.locator('[data-button=OK]').click();
  const pdfPage = await tab;
  const pdf = await page.request.get(pdfPage.url());
  assert.equal(pdf.headers()['content-type'], 'application/pdf');
  await pdfPage.close();
  await s.settle();
  return pdfText(await pdf.body());
}

test('printing from the tool bar: the invoice after its client is picked, the report for a typed destination, the receipt after the supervisor', async () => {
  await page.locator(`[data-form="${LIST}"] .tabs button[data-tab="tsNotasEntrada"]`).click();
  await s.settle();
  const row = s.ctl(LIST, 'grdNotasEntrada').locator('.row', { hasText: '31457' });
  await row.locator('.cell').first().click();
  await s.settle();

  // The invoice on the customer's form: the dialog asks for the client, found in its search.
  await s.ctl(LIST, 'b_imprime_nota').locator('button').click();
  const P = 'F_Nota_Entrada_Impressao';
  await s.form(P).waitFor();
  await s.settle();
  await s.ctl(P, 'b_Cliente').locator('button').click();
  const SEARCH = 'F_PesquisaGlobal2';
  await s.form(SEARCH).waitFor();
  await s.settle();
  assert.equal(await s.ctl(SEARCH, 'Word_Search').locator('input').inputValue(), '', 'the search opens clean');
  await s.ctl(SEARCH, 'DBGrid1').locator('.row', { hasText: 'BOA MESA' }).first().dblclick();
  await s.settle();
  await s.shot('18-impressao-nota');
  const texto = await impresso(async () => {
    await s.ctl(P, 'B_OK').locator('button').click();
    // The company issues NF-e in homologation: the NF-e's own print is refused for a category
    // that prints no notes, then the customer's layout prints.
    const aviso = s.dialog('message');
    await aviso.waitFor();
    assert.match(await aviso.locator('.text').innerText(), /Não foi possível gerar o arquivo NF-e!/);
    await aviso.locator('[data-button=OK]').click();
  });
  assert.match(texto, /31457/);
  assert.equal(await s.form(P).count(), 0);

  // The single-invoice report: a destination typed is taken as it stands; its preview shows the page.
  await s.ctl(LIST, 'BtnImprime1').locator('button').click();
  const REPORT = 'F_Rel_Nota_Entrada_Unica';
  await s.form(REPORT).waitFor();
  await s.ctl(REPORT, 'EmpresaDestinoID').locator('input').fill('1');
  await page.locator(`[data-form="${REPORT}"] .button`, { hasText: 'Visualiza' }).locator('button').click();
  const PREVIEW = 'F_Preview';
  const folha = page.locator('#desk > [data-form]').last().locator('.page .sheet');
  await folha.waitFor();
  await s.settle();
  const pagina = await folha.innerText();
  assert.match(pagina, /Nota de Entrada/);
  assert.match(pagina, /31457/);
  assert.match(pagina, /ETIQUETA TERMICA/);
  await s.shot('19-visualizacao');
  await page.locator('#desk > [data-form]').last().locator('[data-name="B_Sair"] button').click();
  await s.settle();
  assert.match(await impresso(() => page.locator(`[data-form="${REPORT}"] .button`, { hasText: 'Imprime' }).locator('button').click()),
    /\(31457\)/);
  await page.locator(`[data-form="${REPORT}"] .button`, { hasText: 'Sair' }).locator('button').click();
  await s.settle();
  void PREVIEW;

  // The receipt, once the supervisor confirms with the password: its page as laid out.
  const senha = readFileSync(path.join(host.home, 'velmorra.ini'), 'utf8').match(/\[database\][^[]*?\npassword=(.*)/)[1].trim();
  await s.ctl(LIST, 'b_recibo').locator('button').click();
  const LOGIN = 'F_Login_Confirmacao';
  await s.form(LOGIN).waitFor();
  await s.settle();
  // The dialog as its form draws it: 330 × 190 in the middle of the screen, its fields where the
  // form put them, none over another.
  const caixa = await s.form(LOGIN).boundingBox();
  const mesa = await page.locator('#desk').boundingBox();
  assert.deepEqual([caixa.width, caixa.height], [330, 190], 'the dialog is as large as its form');
  assert.ok(Math.abs(caixa.x + caixa.width / 2 - (mesa.x + mesa.width / 2)) <= 1 &&
    Math.abs(caixa.y + caixa.height / 2 - (mesa.y + mesa.height / 2)) <= 1, `the dialog is centred: ${JSON.stringify(caixa)}`);
  for (const nome of ['Label1', 'Label2', 'Usuario', 'Label3', 'Senha', 'B_OK', 'B_Cancela']) {
    const r = await s.ctl(LOGIN, nome).boundingBox();
    assert.ok(r.x >= caixa.x && r.y >= caixa.y && r.x + r.width <= caixa.x + caixa.width && r.y + r.height <= caixa.y + caixa.height,
      `${nome} lies inside the dialog: ${JSON.stringify(r)}`);
  }
  const [usuario, senhaCampo] = [await s.ctl(LOGIN, 'Usuario').boundingBox(), await s.ctl(LOGIN, 'Senha').boundingBox()];
  assert.ok(senhaCampo.y >= usuario.y + usuario.height && Math.abs(senhaCampo.x - usuario.x) <= 1, 'the password under the user name');
  assert.deepEqual(await s.layoutFaults(), []);
  await s.shot('18a-login-confirmacao');
  // A wrong password is told, and the dialog stays for the right one.
  await s.ctl(LOGIN, 'Senha').locator('input').fill('errada');
  await s.ctl(LOGIN, 'Senha').locator('input').press('Enter');
  const recusa = s.dialog('message');
  await recusa.waitFor();
  assert.equal(await recusa.locator('.text').innerText(), 'Senha e usuário não combinam !');
  await s.shot('18b-login-senha-errada');
  await recusa.locator('[data-button=OK]').click();
  await s.settle();
  assert.equal(await s.top().getAttribute('data-form'), LOGIN);
  const recibo = await impresso(async () => {
    await s.ctl(LOGIN, 'Senha').locator('input').fill(senha);
    await s.ctl(LOGIN, 'Senha').locator('input').press('Enter');
  });
  assert.match(recibo, /\(Recibo Materiais\)/);
  assert.match(recibo, /\(ETIQUETA TERMICA 100X150\)/);
  assert.doesNotMatch(recibo, / \| /, 'texts where the page puts them, not lines of "label | value"');
});

// From the list, the e-document manager of an entry's own NF-e: the company, the entry found by
// its number, its row and "eDoc".
async function abreEdoc(empresa, numero, gerenciador) {
  const combo = s.ctl(LIST, 'Combo_Empresa').locator('select');
  await combo.selectOption(await combo.locator('option', { hasText: empresa }).first().getAttribute('value'));
  await s.settle();
  await s.ctl(LIST, 'ComboCampo').locator('select').selectOption({ label: 'Documento' });
  await s.settle();
  await s.ctl(LIST, 'Word_Search').locator('input').fill(numero);
  await s.ctl(LIST, 'Word_Search').locator('input').press('Enter');
  await s.settle();
  const row = s.ctl(LIST, 'grdNotasEntrada').locator('.row', { hasText: numero });
  assert.equal(await row.count(), 1, `the entry ${numero} of company${empresa}`);
  await row.locator('.cell').first().click();
  await s.settle();
  await s.ctl(LIST, 'BtneDoc').locator('button').click();
  await s.form(gerenciador).waitFor();
  await s.settle();
}

test('the e-document managers open on the entries\' own NF-e: the plant\'s in-process, the branch\'s through the manager service', async () => {
  for (const [empresa, numero, gerenciador] of [[' 01)', '1201', 'F_eDoc_Nativo'], [' 02)', '307', 'F_eDoc']]) {
    await abreEdoc(empresa, numero, gerenciador);
    await semErro(gerenciador);
    assert.match(await s.form(gerenciador).innerText(), new RegExp(numero));
    if (gerenciador === 'F_eDoc') {
      // The service answers its mode and its status: no communication failure, and "Atualiza"
      // shows the environment and the authority's services as the service tells them.
      assert.doesNotMatch(await s.form(gerenciador).innerText(), /Falha de comunicação/);
      await s.ctl(gerenciador, 'btnAtualizaStatus').locator('button').click();
      await s.settle();
      assert.match(await s.ctl(gerenciador, 'lblAmbiente').innerText(), /Homologação/);
      assert.match(await s.ctl(gerenciador, 'lblSefaz').innerText(), /Em operação/);
      assert.doesNotMatch(await s.form(gerenciador).innerText(), /Falha de comunicação|Not Found/);
      // The service keeps the branch's authorised note and draws its DANFE: "Preview" opens it.
      const antes = await page.locator('a', { hasText: /\.pdf$/ }).count();
      await s.ctl(gerenciador, 'btnPreview').locator('button').click();
      await s.settle();
      await semErro(`${numero}: Preview`);
      await page.waitForFunction((n) => [...document.querySelectorAll('a')].filter((a) => /\.pdf$/.test(a.textContent)).length > n, antes);
      const link = page.locator('a', { hasText: /\.pdf$/ }).last();
      const pdf = await page.request.get(new URL(await link.getAttribute('href'), page.url()).toString());
      assert.equal(pdf.headers()['content-type'], 'application/pdf');
      const texto = pdfText(await pdf.body());
      assert.match(texto, /\b307\b/, 'the branch\'s DANFE: the number');
      const chave = chaveDoDemo('41552780000240', '55', 307, '52917348', 1);
      assert.ok(texto.includes(chave) || texto.includes(chave.replace(/(\d{4})(?=\d)/g, '$1 ')), 'the branch\'s DANFE: the access key');
    }
    await s.shot(`20-${gerenciador}`);
    await s.ctl(gerenciador, 'B_Sair').locator('button').click();
    await s.settle();
    assert.equal(await s.top().getAttribute('data-form'), LIST);
  }
});

// Itaú's check digits (FEBRABAN): module 10 of a field, weights 2 and 1 from the right.
function modulo10(digits) {
  let total = 0;
  [...digits].reverse().forEach((c, i) => {
    const p = Number(c) * (i % 2 === 0 ? 2 : 1);
    total += Math.floor(p / 10) + (p % 10);
  });
  return (10 - (total % 10)) % 10;
}

test('the plant\'s NF-e page issues the pending boleto of its sale: "Gerar Boleto" lays it out as the bank\'s form', async () => {
  const EDOC = 'F_eDoc_Nativo';
  await abreEdoc(' 01)', '1201', EDOC);
  await s.ctl(EDOC, 'btnGerarBoleto').locator('button').click();
  await s.settle();
  const link = page.locator('a', { hasText: /\.pdf$/ }).last();
  await link.waitFor();
  const pdf = await page.request.get(new URL(await link.getAttribute('href'), page.url()).toString());
  assert.equal(pdf.headers()['content-type'], 'application/pdf');
  const texto = pdfText(await pdf.body());
  await s.shot('21-boleto-gerado');
  assert.match(texto, /\(341-7\)/);
  assert.match(texto, /\(18\.640,00\)/);
  assert.match(texto, /\(SUPERMERCADOS BOA MESA LTDA\)/);
  assert.match(texto, /\(3817\\05740219-7\)/, 'the agency and the beneficiary\'s account');
  // Nosso número: wallet, number and its digit over agency, account, wallet and number.
  const nn = texto.match(/\(109\\057(\d{8})-(\d)\)/);
  assert.ok(nn, 'the wallet 109 and the nosso número');
  assert.equal(Number(nn[2]), modulo10('3817' + '40219' + '109' + nn[1]));
  // The typed line: each of its three first fields ends in its own digit.
  const linha = texto.match(/\((341\d{2}\.\d{5}) (\d{5}\.\d{6}) (\d{5}\.\d{6}) (\d) (\d{14})\)/);
  assert.ok(linha, 'the typed line');
  for (const campo of linha.slice(1, 4)) {
    const d = campo.replace('.', '');
    assert.equal(Number(d.slice(-1)), modulo10(d.slice(0, -1)), campo);
  }
  assert.match(linha[5], /0001864000$/, 'the value in the typed line');
  // The supermarket's CEP, kept with its hyphen, prints once hyphenated on the recibo and the ficha.
  assert.equal((texto.match(/\(87501-100    ZONA I    UMUARAMA    PR\)/g) || []).length, 2);
  // The Itaú account charges by Pix too: the bank's Pix API gave the boleto its location, whose QR
  // code (square, apart from the bar code and the logos) is on the recibo and on the ficha.
  const imagens = (await pdf.body()).toString('latin1').matchAll(/\/Height (\d+) \/Subtype \/Image \/Type \/XObject \/Width (\d+)/g);
  const quadradas = [...imagens].filter((m) => m[1] === m[2]);
  assert.equal(quadradas.length, 2, 'the Pix QR code on the recibo and on the ficha');
  // The title has its boleto now: a second press finds nothing pending.
  await s.ctl(EDOC, 'btnGerarBoleto').locator('button').click();
  const aviso = s.dialog('message');
  await aviso.waitFor();
  assert.match(await aviso.innerText(), /somente para notas que possuem Boletos Pendentes/);
  await aviso.locator('[data-button=OK]').click();
  await s.settle();
  await s.ctl(EDOC, 'B_Sair').locator('button').click();
  await s.settle();
  assert.equal(await s.top().getAttribute('data-form'), LIST);
});

test('"Monitoramento" on the plant\'s NF-e page sends the trip of the load that carried its sale to the monitoring service', async () => {
  const EDOC = 'F_eDoc_Nativo';
  await abreEdoc(' 01)', '1201', EDOC);
  await s.ctl(EDOC, 'BtnMonitoramento').locator('button').click();
  const pergunta = s.dialog('message');
  await pergunta.waitFor();
  assert.match(await pergunta.innerText(), /Confirma o envio do XML Viagem para Monitoramento\?/);
  await pergunta.locator('[data-button=Yes]').click();
  await s.settle();
  const progresso = await s.ctl(EDOC, 'RichProgresso').locator('textarea').inputValue();
  assert.match(progresso, /Iniciando o envio do XML da Viagem\.\.\. Romaneio: 1/);
  assert.match(progresso, /Envio do XML Concluído!/);
  assert.doesNotMatch(progresso, /Erro|Falha/);
  await s.shot('22-monitoramento');
  await s.ctl(EDOC, 'B_Sair').locator('button').click();
  await s.settle();
  assert.equal(await s.top().getAttribute('data-form'), LIST);
});

test('the plant\'s NF-e opens with the load that carried its sale: its page sends the card-paid note, captures the card and exports the load for traceability', async () => {
  const EDOC = 'F_eDoc_Nativo';
  // on a laptop's screen
  const tela = page.viewportSize();
  await page.setViewportSize({ width: 1366, height: 768 });
  try {
    await abreEdoc(' 01)', '1201', EDOC);
    const abas = await s.form(EDOC).locator('.tabs button[data-tab]').evaluateAll((l) => l.map((b) => b.dataset.tab));
    assert.deepEqual(abas.filter((t) => ['TabSheetNFe', 'TabSheetRomaneio'].includes(t)), ['TabSheetNFe', 'TabSheetRomaneio'], String(abas));
    // The NF-e page shows its one note without the selection bar; the load page lists the load.
    assert.equal(await s.ctl(EDOC, 'Panel4').isVisible(), false);
    await s.form(EDOC).locator('.tabs button[data-tab="TabSheetRomaneio"]').click();
    await s.settle();
    assert.equal(await s.ctl(EDOC, 'Panel4').isVisible(), true);
    assert.equal(await s.ctl(EDOC, 'LblDanfeDacte').innerText(), 'DANFE');
    const grade = s.ctl(EDOC, 'cxGridRomaneio');
    const venda = grade.locator('.row', { hasText: '1201' });
    const cartao = grade.locator('.row', { hasText: '10419' });
    assert.equal(await venda.count(), 1, 'the supermarket\'s authorised note on the load');
    assert.equal(await cartao.count(), 1, 'the butcher\'s note in typing on the load');
    // A note in typing comes ticked, an authorised one not.
    assert.equal(await cartao.locator('input.cb').first().isChecked(), true);
    assert.equal(await venda.locator('input.cb').first().isChecked(), false);
    await s.shot('23-edoc-romaneio');
    // The load's trip CT-e and its manifest on their own pages, each with its own print label.
    for (const [aba, grade, numero, rotulo] of [['TabSheetViagem', 'cxGridViagem', '512', 'DACTE'], ['TabSheetMDFe', 'cxGridMDFe', '88', 'DAMDFE']]) {
      await s.form(EDOC).locator(`.tabs button[data-tab="${aba}"]`).click();
      await s.settle();
      const linha = s.ctl(EDOC, grade).locator('.row', { hasText: numero });
      assert.equal(await linha.count(), 1, `${aba}: ${numero}`);
      assert.equal(await linha.locator('input.cb').count(), 1, `${aba}: the row's tick is a box`);
      if (aba === 'TabSheetMDFe') assert.match(await linha.innerText(), /FRIGORIFICO CAMPO ALTO LTDA[\s\S]*FRV4C21[\s\S]*18\.640,00/);
      assert.equal(await s.ctl(EDOC, 'LblDanfeDacte').innerText(), rotulo);
      await semErro(EDOC);
      await s.shot(`23-edoc-${aba}`);
    }
    await s.form(EDOC).locator('.tabs button[data-tab="TabSheetRomaneio"]').click();
    await s.settle();
    await s.ctl(EDOC, 'btnEnvia').locator('button').click();
    // The authorised note's pallet voucher is shown on the way, then the send goes on.
    await s.form('F_Preview').waitFor();
    await s.settle();
    const vale = await s.form('F_Preview').innerText();
    assert.match(vale, /Vale Palete PBR/);
    // The butcher's shop the note was sold to, as its customer record has it.
    for (const dado of ['CASA DE CARNES PRIMOR LTDA', '34.567.891/0001-84', 'MARINGA', '(44) 3226-7015']) assert.ok(vale.includes(dado), dado);
    await s.ctl('F_Preview', 'B_Sair').locator('button').click();
    await s.settle();
    await s.shot('24-edoc-romaneio-enviado');
    const progresso = await s.ctl(EDOC, 'RichProgresso').locator('textarea').inputValue();
    assert.match(progresso, /NFe 10419 adicionado ao lote\./);
    assert.match(progresso, /Integração Vendas Cartão - Atualizando valor da transação \.\.\.NFE 10419/);
    assert.match(progresso, /Integração Vendas Cartão - Transação OK/);
    assert.match(progresso, /Iniciando o envio do XML da Safe Trace\.\.\. Romaneio: 1/);
    assert.match(progresso, /Envio do XML Concluído!/);
    assert.doesNotMatch(progresso, /Erro|Falha|expirou|ultrapassa/);
    // Sent and authorised, the note is no longer in typing: a second send is refused.
    assert.match(await cartao.innerText(), /AUTORIZADA/);
    await s.ctl(EDOC, 'B_Sair').locator('button').click();
    await s.settle();
    assert.equal(await s.top().getAttribute('data-form'), LIST);
  } finally {
    await page.setViewportSize(tela);
  }
});

test('"Imprime" on the trip\'s CT-e 512 and MDF-e 88 prints the DACTE and the DAMDFE from the XML kept with each: the PDF shows the document\'s number and key', async () => {
  const EDOC = 'F_eDoc_Nativo';
  const tela = page.viewportSize();
  await page.setViewportSize({ width: 1366, height: 768 });
  try {
    await abreEdoc(' 01)', '1201', EDOC);
    for (const [aba, grade, numero, titulo, chave] of [
      ['TabSheetViagem', 'cxGridViagem', '512', 'DACTE', chaveDoDemo('41552780000160', '57', 512, '30518274', 5)],
      ['TabSheetMDFe', 'cxGridMDFe', '88', 'DAMDFE', chaveDoDemo('41552780000160', '58', 88, '00000001', 5)]]) {
      await s.form(EDOC).locator(`.tabs button[data-tab="${aba}"]`).click();
      await s.settle();
      const linha = s.ctl(EDOC, grade).locator('.row', { hasText: numero });
      // ticked as a person ticks it, by its cell
      if (!(await linha.locator('input.cb').first().isChecked())) await linha.locator('.cell').first().click();
      await s.settle();
      assert.ok(await linha.locator('input.cb').first().isChecked(), `${aba}: ${numero} ticked`);
      const antes = await page.locator('a', { hasText: /\.pdf$/ }).count();
      await s.ctl(EDOC, 'btnImprime').locator('button').click();
      await s.settle();
      await semErroOuAviso(`${aba}: ${numero}`, /Documentos impressos na impressora padrão!/);
      await page.waitForFunction((n) => [...document.querySelectorAll('a')].filter((a) => /\.pdf$/.test(a.textContent)).length > n, antes);
      const link = page.locator('a', { hasText: /\.pdf$/ }).last();
      assert.match(await link.innerText(), new RegExp(`^${titulo} `));
      const pdf = await page.request.get(new URL(await link.getAttribute('href'), page.url()).toString());
      assert.equal(pdf.headers()['content-type'], 'application/pdf');
      const texto = pdfText(await pdf.body());
      assert.match(texto, new RegExp(`\\b${numero}\\b`), `${titulo}: the number`);
      assert.ok(texto.includes(chave) || texto.includes(chave.replace(/(\d{4})(?=\d)/g, '$1 ')), `${titulo}: the access key`);
      await s.shot(`23-edoc-${titulo.toLowerCase()}`);
    }
    await s.ctl(EDOC, 'B_Sair').locator('button').click();
    await s.settle();
  } finally {
    await page.setViewportSize(tela);
  }
});

test('"Encerra" on the MDF-e page with no manifest ticked says so and asks nothing; ticked, it asks, and "Não" closes nothing', async () => {
  const EDOC = 'F_eDoc_Nativo';
  const tela = page.viewportSize();
  await page.setViewportSize({ width: 1366, height: 768 });
  try {
    await abreEdoc(' 01)', '1201', EDOC);
    await s.form(EDOC).locator('.tabs button[data-tab="TabSheetMDFe"]').click();
    await s.settle();
    const linha = s.ctl(EDOC, 'cxGridMDFe').locator('.row', { hasText: '88' });
    const situacao = await linha.innerText();
    if (await linha.locator('input.cb').first().isChecked()) await linha.locator('.cell').first().click();
    await s.settle();
    assert.ok(!(await linha.locator('input.cb').first().isChecked()), '88 unticked');
    await s.ctl(EDOC, 'btnEncerra').locator('button').click();
    const aviso = s.dialog('message');
    await aviso.waitFor();
    assert.match(await aviso.innerText(), /Atenção! Selecione uma MDFe para prosseguir!/);
    assert.equal(await aviso.locator('[data-button=Yes]').count(), 0, 'no question with nothing ticked');
    await s.shot('23-edoc-encerra-sem-selecao');
    await aviso.locator('[data-button=OK]').click();
    await s.settle();
    await semErro('Encerra with nothing ticked');
    // Ticked, the question comes; answered "Não", the manifest stays as it was.
    await linha.locator('.cell').first().click();
    await s.settle();
    await s.ctl(EDOC, 'btnEncerra').locator('button').click();
    const pergunta = s.dialog('message');
    await pergunta.waitFor();
    assert.match(await pergunta.innerText(), /Deseja realmente Encerrar esta\(s\) MDFe\(s\)\?/);
    await pergunta.locator('[data-button=No]').click();
    await s.settle();
    await semErro('Encerra answered Não');
    assert.equal(await s.ctl(EDOC, 'cxGridMDFe').locator('.row', { hasText: '88' }).innerText(), situacao);
    await s.ctl(EDOC, 'B_Sair').locator('button').click();
    await s.settle();
  } finally {
    await page.setViewportSize(tela);
  }
});

test('"Imprime" and "Preview" on the plant\'s NF-e 1201 and 1202 print and show the DANFE from the XML kept with each: the PDF shows the note\'s number and key', async () => {
  const EDOC = 'F_eDoc_Nativo';
  const tela = page.viewportSize();
  await page.setViewportSize({ width: 1366, height: 768 });
  try {
    for (const [numero, chave] of [['1201', chaveDoDemo('41552780000160', '55', 1201, '73018264', 3)],
      ['1202', chaveDoDemo('41552780000160', '55', 1202, '52840917', 2)]]) {
      await abreEdoc(' 01)', numero, EDOC);
      assert.equal(await s.ctl(EDOC, 'LblDanfeDacte').innerText(), 'DANFE');
      for (const botao of ['btnImprime', 'btnPreview']) {
        const antes = await page.locator('a', { hasText: /\.pdf$/ }).count();
        await s.ctl(EDOC, botao).locator('button').click();
        await s.settle();
        await semErroOuAviso(`${numero}: ${botao}`, /Documentos impressos na impressora padrão!/);
        await page.waitForFunction((n) => [...document.querySelectorAll('a')].filter((a) => /\.pdf$/.test(a.textContent)).length > n, antes);
        const link = page.locator('a', { hasText: /\.pdf$/ }).last();
        const pdf = await page.request.get(new URL(await link.getAttribute('href'), page.url()).toString());
        assert.equal(pdf.headers()['content-type'], 'application/pdf');
        const texto = pdfText(await pdf.body());
        assert.doesNotMatch(texto, /Nenhum documento a imprimir/, `${numero}: ${botao}`);
        assert.match(texto, new RegExp(`\\b${numero}\\b`), `${numero}: ${botao}: the number`);
        assert.ok(texto.includes(chave) || texto.includes(chave.replace(/(\d{4})(?=\d)/g, '$1 ')), `${numero}: ${botao}: the access key`);
        await semErro(`${numero}: ${botao}`);
        await s.shot(`23-edoc-danfe-${numero}-${botao}`);
      }
      await s.ctl(EDOC, 'B_Sair').locator('button').click();
      await s.settle();
    }
  } finally {
    await page.setViewportSize(tela);
  }
});

test('the plant\'s NF-e 1202 page registers its sale\'s boleto with the boleto service of its Banco do Brasil account', async () => {
  const EDOC = 'F_eDoc_Nativo';
  await abreEdoc(' 01)', '1202', EDOC);
  await s.ctl(EDOC, 'btnGerarBoleto').locator('button').click();
  await s.settle();
  const progresso = await s.ctl(EDOC, 'RichProgresso').locator('textarea').inputValue();
  assert.match(progresso, /Integração PlugBoleto\. Incluindo boletos, Aguarde\.\.\./);
  assert.match(progresso, /Boleto com título nosso número \d+ foi incluído\./, 'the service\'s answer');
  assert.doesNotMatch(progresso, /Erro|Falha|Atenção/);
  // The PDF the service laid out for it is stored with the title and offered.
  const link = page.locator('a', { hasText: /\.pdf$/ }).last();
  await link.waitFor();
  const pdf = await page.request.get(new URL(await link.getAttribute('href'), page.url()).toString());
  assert.equal(pdf.headers()['content-type'], 'application/pdf');
  assert.match(pdfText(await pdf.body()), /\(Boleto pb\d+\)/);
  await s.shot('23-boleto-servico');
  await s.ctl(EDOC, 'B_Sair').locator('button').click();
  await s.settle();
  assert.equal(await s.top().getAttribute('data-form'), LIST);
});

test('the close box and Esc ask before a changed editor closes, as the editor asks on closing', async () => {
  await s.ctl(LIST, 'B_Novo').locator('button').click();
  await s.form(EDITOR).waitFor();
  await s.settle();
  // The empty supplier's code and CNPJ show their placeholders inside them, no boxes beside them.
  assert.equal(await s.ctl(EDITOR, 'DBEdit1').locator('input').getAttribute('placeholder'), 'Código');
  assert.equal(await s.ctl(EDITOR, 'DBEdtCNPJPessoa').locator('input').getAttribute('placeholder'), 'CNPJ');
  assert.equal(await s.ctl(EDITOR, 'edtCodTransparente').count(), 0);
  // Both fields entered and left empty: the placeholders are gone while either has the focus and
  // come back once the focus has left them both.
  const hints = (v) => page.waitForFunction(
    ([f, v]) => ['DBEdit1', 'DBEdtCNPJPessoa'].every((n) =>
      (document.querySelector(`[data-form="${f}"] [data-name="${n}"] input`)?.getAttribute('placeholder') ?? '') === v[n]),
    [EDITOR, v], { timeout: 10000 });
  await s.ctl(EDITOR, 'DBEdit1').locator('input').click();
  await s.ctl(EDITOR, 'DBEdit1').locator('input').press('Tab');
  await s.settle();
  await hints({ DBEdit1: '', DBEdtCNPJPessoa: '' });
  await s.ctl(EDITOR, 'DBEdtCNPJPessoa').locator('input').press('Tab');
  await s.settle();
  await hints({ DBEdit1: 'Código', DBEdtCNPJPessoa: 'CNPJ' });
  const field = s.ctl(EDITOR, 'DBEdit1').locator('input');
  await field.fill('201');
  await field.press('Tab');
  await s.settle();
  // The field is looked up again on each try: a drawing may replace it meanwhile.
  const holds = (value) => page.waitForFunction(
    ([f, v]) => document.querySelector(`[data-form="${f}"] [data-name="DBEdit1"] input`)?.value === v, [EDITOR, value], { timeout: 10000 });
  await holds('201');
  assert.equal(await s.ctl(EDITOR, 'DBEdit1').locator('input').getAttribute('placeholder'), null);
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
  await holds('201').catch(() => {});
  assert.equal(await field.inputValue(), '201');
  // Esc asks the same; No gives up what was typed and closes.
  await page.keyboard.press('Escape');
  assert.deepEqual(await asked(), question);
  await s.dialog('message').locator('[data-button=No]').click();
  await s.settle();
  assert.equal(await s.form(EDITOR).count(), 0);
  assert.equal(await s.top().getAttribute('data-form'), LIST);
});
