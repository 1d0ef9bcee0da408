// The jobs of README's "What it does" that the main road does not walk, as a person walks them at
// 1366×768 on the demo company: an invoice reopened, closed again and cancelled from the list; a
// payable title's pages, its payment modality and, from it, the bank registry.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { existsSync, readdirSync, writeFileSync } from 'node:fs';
import { startHost, startBrowser, screens } from './harness.mjs';

const LIST = 'F_Nota_Entrada_Novo';
const EDITOR = 'F_Nota_Entrada_Detalhe_Novo';
const TITLE = 'F_Titulo_Pagar_Detalhe';
const MODALITY = 'F_Titulo_Pagar_Detalhe_Modalidade';

let host;
let browser;
let page;
let s;
const thrown = [];

before(async () => {
  host = await startHost({ VS_WEB_PRINTERS: 'HP_LASER' });
  browser = await startBrowser();
  page = await browser.newPage();
  await page.setViewportSize({ width: 1366, height: 768 });
  page.on('pageerror', (e) => thrown.push(e.message));
  s = screens(page);
  await page.goto(host.url);
  await s.form(LIST).waitFor();
  await s.settle();
  // The packaging maker's NF-e loaded into the inbox and imported: a closed invoice with titles.
  await page.locator(`[data-form="${LIST}"] .tabs button[data-tab="tsImportacaoXML"]`).click();
  await s.settle();
  await s.ctl(LIST, 'btnImportarManual').locator('button').click();
  await s.dialog('open').locator('input[type=file]').setInputFiles(path.join(host.home, 'documentos', 'nfe-torvale-31457.xml'));
  await s.dialog('open').locator('[data-button=OK]').click();
  await s.settle();
  await s.importTorvale(LIST);
  await s.ctl(EDITOR, 'B_Sair').locator('button').click();
  await s.settle();
});

after(async () => {
  if (browser) await browser.close();
  if (host) await host.stop();
});

const tab = (form, name) => page.locator(`[data-form="${form}"] .tabs button[data-tab="${name}"]`);
const button = (form, name) => s.ctl(form, name).locator('button');
// Neither the error dialog nor an error box came up, nor did the page throw.
async function noError(where) {
  assert.equal(await s.form('F_Erro').count(), 0, where + ': the error dialog');
  const boxes = await page.locator('#dialogs .dialog[data-kind="message"] .icon.error').count();
  assert.equal(boxes, 0, where + ': ' + await page.locator('#dialogs').innerText());
  assert.deepEqual(thrown, [], where);
}
// The list's closed invoices searched, the imported one made current.
async function invoiceRow() {
  await tab(LIST, 'tsNotasEntrada').click();
  await s.settle();
  if (!(await s.ctl(LIST, 'CkbFechadas').locator('input').isChecked())) await s.ctl(LIST, 'CkbFechadas').locator('input').click();
  if (!(await s.ctl(LIST, 'CkbCanceladas').locator('input').isChecked())) await s.ctl(LIST, 'CkbCanceladas').locator('input').click();
  await button(LIST, 'btnLocaliza').click();
  await s.settle();
  const row = s.ctl(LIST, 'grdNotasEntrada').locator('.row', { hasText: '31457' });
  await row.locator('.cell').nth(1).click();
  await s.settle();
  return row;
}
async function openEditor() {
  await invoiceRow();
  await button(LIST, 'B_Altera').click();
  await s.form(EDITOR).waitFor();
  await s.settle();
}

test('a payable title\'s pages, an attachment and its payment modality; the modality\'s "Cadastrar Bancos" opens the bank registry', async () => {
  // Titles of a closed invoice are only looked at: reopened, its title's modality can be kept.
  await openEditor();
  if ((await button(EDITOR, 'b_conferir_nota').innerText()) === 'Reabrir Nota') {
    await button(EDITOR, 'b_conferir_nota').click();
    await s.settle();
  }
  await tab(EDITOR, 'TabSheetCusto').click();
  await s.settle();
  const titles = s.ctl(EDITOR, 'grd_Titulo_Pagar');
  assert.ok(await titles.locator('.row').count() >= 1, 'the import wrote the document\'s installments as titles');
  await titles.locator('.row').first().locator('.cell').nth(1).click();
  await button(EDITOR, 'b_modifica_vencimento').click();
  await s.form(TITLE).waitFor();
  await s.settle();
  const pages = await page.locator(`[data-form="${TITLE}"] .tabs button`).evaluateAll((l) => l.filter((b) => !b.disabled).map((b) => b.dataset.tab));
  for (const p of ['TabDocumento', 'TabDistribuicao', 'TabModalidade', 'TabOcorrencias', 'TabAnexos'])
    assert.ok(pages.includes(p), `${p} among ${pages}`);
  for (const p of pages) {
    await tab(TITLE, p).click();
    await s.settle();
    await noError(`the title's ${p}`);
    assert.match(await tab(TITLE, p).getAttribute('class'), /active/, p);
    assert.deepEqual(await s.layoutFaults(), [], p);
  }
  // An attachment: saved without a file it is refused; with one, its file's cell shows its button
  // on the focused row, and pressed it opens the file — a kind the settings do not open is told.
  const ANEXO = 'F_Titulo_Pagar_Detalhe_Anexos';
  await tab(TITLE, 'TabAnexos').click();
  await s.settle();
  await button(TITLE, 'B_AdicionaAnexo').click();
  await s.form(ANEXO).waitFor();
  await s.settle();
  await button(ANEXO, 'B_Grava').click();
  await s.settle();
  const box = s.dialog('message');
  assert.match(await box.innerText(), /É Obrigatório anexar um arquivo/);
  await box.locator('button').first().click();
  await s.settle();
  const arquivo = path.join(host.home, 'recibo-frete.exe');
  writeFileSync(arquivo, 'MZ');
  await button(ANEXO, 'B_Anexo').click();
  await s.dialog('open').locator('input[type=file]').setInputFiles(arquivo);
  await s.dialog('open').locator('[data-button=OK]').click();
  await s.settle();
  await s.ctl(ANEXO, 'edtDescricao').locator('input').fill('Recibo do frete');
  await button(ANEXO, 'B_Grava').click();
  await s.settle();
  assert.equal(await s.form(ANEXO).count(), 0, 'the attachment saved');
  const anexos = s.ctl(TITLE, 'DBGridAnexos');
  assert.equal(await anexos.locator('.row').count(), 1);
  await anexos.locator('.row').first().locator('.cell').first().click();
  await s.settle();
  await anexos.locator('.row').first().locator('button.cellbtn').click();
  await s.settle();
  assert.match(await box.innerText(), /Tipo de arquivo não permitido para abertura: exe/);
  await s.shot('roads-anexo-tipo-recusado');
  await box.locator('button').first().click();
  await s.settle();
  await noError('the attachment');
  await tab(TITLE, 'TabModalidade').click();
  await s.settle();
  await button(TITLE, 'SpeedButton1').click();
  await s.form(MODALITY).waitFor();
  await s.settle();
  // A bank the modality cannot pay through is refused; Itaú's tab then shows its pages, each
  // captioned by its kind of payment, the reader's indicator on the collection page.
  const bank = s.ctl(MODALITY, 'DBEdit2').locator('input');
  if (await bank.isEditable()) {
    await bank.fill('1');
    await bank.press('Tab');
    const refused = s.dialog('message');
    await refused.waitFor();
    assert.match(await refused.locator('.text').innerText(), /Banco não Localizado! Por favor, verifique!/);
    await refused.locator('[data-button=OK]').click();
    await s.settle();
    await bank.fill('341');
    await bank.press('Tab');
    await s.settle();
    await noError('the modality on Itaú');
  }
  const itau = s.ctl(MODALITY, 'PageControlItau');
  const captions = await itau.locator(':scope > .tabs button').allInnerTexts();
  assert.ok(captions.length > 0 && captions.every((c) => c.trim() !== ''), `Itaú's pages are captioned: ${JSON.stringify(captions)}`);
  const loose = await s.form(MODALITY).locator('.ctl.label', { hasText: 'Leitor CodBar' })
    .evaluateAll((ls) => ls.filter((l) => !l.closest('.ctl.tab')).map((l) => l.dataset.name));
  assert.deepEqual(loose, [], 'every reader indicator sits on its bank\'s page');
  await s.shot('roads-modalidade');
  const register = s.ctl(MODALITY, 'SpeedButton7');
  assert.equal(await register.locator('button').getAttribute('data-glyph'), 'register');
  assert.equal(await register.getAttribute('title'), 'Cadastrar Bancos');
  await register.locator('button').click();
  await s.form('F_Banco').waitFor();
  await s.settle();
  await noError('the bank registry');
  assert.match(await s.form('F_Banco').innerText(), /341/, 'Itaú is there');
  await s.shot('roads-banco');
  // Back the way it came, each window closed by its own exit.
  for (const f of ['F_Banco', MODALITY, TITLE]) {
    await s.top().locator(':scope > .titlebar button.close').click();
    await s.settle();
    for (let i = 0; i < 3 && await page.locator('#dialogs .dialog').count(); i++) {
      await page.locator('#dialogs .dialog [data-button=No]').or(page.locator('#dialogs .dialog [data-button=OK]')).first().click();
      await s.settle();
    }
    assert.equal(await s.form(f).count(), 0, f + ' closed');
  }
  assert.equal(await s.top().getAttribute('data-form'), EDITOR);
  // The invoice's attachments: its tab, first shown now, lists the title's attachment saved since the
  // editor opened; one of the invoice's own saved without a file is refused, with one it is listed
  // beside it under its description.
  const NOTA_ANEXO = 'F_Nota_Entrada_Detalhe_Anexos_Novo';
  await tab(EDITOR, 'tabAnexos').click();
  await s.settle();
  const anexosNota = s.ctl(EDITOR, 'grd_Anexos');
  assert.equal(await anexosNota.locator('.row').count(), 1);
  assert.match(await anexosNota.locator('.row').first().innerText(), /Título - \S+\s+Recibo do frete\s+\S*recibo-frete\.exe/);
  await button(EDITOR, 'B_AdicionaAnexos').click();
  await s.form(NOTA_ANEXO).waitFor();
  await s.settle();
  await button(NOTA_ANEXO, 'B_Grava').click();
  await s.settle();
  const semArquivo = s.dialog('message');
  assert.match(await semArquivo.innerText(), /É Obrigatório anexar um arquivo/);
  await semArquivo.locator('button').first().click();
  await s.settle();
  const laudo = path.join(host.home, 'laudo-embalagem.pdf');
  writeFileSync(laudo, '%PDF-1.4\n');
  await button(NOTA_ANEXO, 'B_Anexo').click();
  await s.dialog('open').locator('input[type=file]').setInputFiles(laudo);
  await s.dialog('open').locator('[data-button=OK]').click();
  await s.settle();
  await s.ctl(NOTA_ANEXO, 'edtDescricao').locator('textarea, input').first().fill('Laudo da embalagem');
  await button(NOTA_ANEXO, 'B_Grava').click();
  await s.settle();
  assert.equal(await s.form(NOTA_ANEXO).count(), 0, 'the invoice\'s attachment saved');
  assert.equal(await anexosNota.locator('.row').count(), 2);
  assert.match(await anexosNota.locator('.row', { hasText: 'Nota Entrada' }).innerText(), /Nota Entrada\s+Laudo da embalagem\s+\S*laudo-embalagem\.pdf/);
  await noError('the invoice\'s attachment');
  // Closed again and left, for the next road.
  await button(EDITOR, 'b_conferir_nota').click();
  await s.settle();
  await noError('closing after the title');
  await button(EDITOR, 'B_Sair').click();
  await s.settle();
});

test('an invoice reopened in its editor, closed again, then cancelled from the list', async () => {
  await openEditor();
  const close = button(EDITOR, 'b_conferir_nota');
  assert.equal(await close.innerText(), 'Reabrir Nota');
  await close.click();
  await s.settle();
  await noError('reopening');
  assert.equal(await close.innerText(), 'Fechar Nota', 'reopened, the invoice can be closed again');
  assert.equal(await button(EDITOR, 'B_Grava').isEnabled(), true, 'and changed');
  await close.click();
  await s.settle();
  await noError('closing');
  assert.equal(await close.innerText(), 'Reabrir Nota');
  await button(EDITOR, 'B_Sair').click();
  await s.settle();
  assert.match(await (await invoiceRow()).innerText(), /FECHADA/);

  // The list's tool bar cancels the current invoice, once the person confirms.
  await button(LIST, 'b_cancela_nota').click();
  const asked = [];
  for (let i = 0; i < 5; i++) {
    const box = page.locator('#dialogs .dialog').last();
    if (!(await box.waitFor({ timeout: 5000 }).then(() => true, () => false))) break;
    asked.push((await box.innerText()).replace(/\s+/g, ' '));
    if (await box.locator('.icon.error').count()) break;
    if ((await box.getAttribute('data-kind')) === 'input') await box.locator('input').fill('Nota lançada em duplicidade pelo fornecedor');
    await box.locator(await box.locator('[data-button=Yes]').count() ? '[data-button=Yes]' : '[data-button=OK]').click();
    await s.settle();
  }
  await noError('cancelling: ' + asked.join(' / '));
  assert.match(await (await invoiceRow()).innerText(), /CANCELADA/, asked.join(' / '));
});

test('"Download DaNFe/DaCTe" on a demo without folders set offers the home\'s own, and writes the DaNFe into the one picked', async () => {
  const file = path.join(host.home, 'documentos', 'nfe-higiquimica-2208.xml');
  const { key, open } = await s.openManualLoad(LIST, file);
  await open.locator('input[type=file]').setInputFiles(file);
  await open.locator('[data-button=OK]').click();
  await s.settle();
  const row = s.ctl(LIST, 'grdImportaXML').locator('.row', { hasText: '2208' });
  await row.locator('.cell[data-col="0"]').click();
  await s.settle();
  assert.ok(await row.locator('input.cb').isChecked(), 'the document is ticked');
  await button(LIST, 'btnArquivoRTM').click();
  const box = s.dialog('folder');
  await box.waitFor();
  const offered = await box.locator('select option').evaluateAll((l) => l.map((o) => o.value));
  const home = ['impressoes', 'documentos', 'xml-exportado'].map((f) => path.join(host.home, f));
  assert.deepEqual(offered, home);
  await box.locator('select').selectOption(home[0]);
  await box.locator('[data-button=OK]').click();
  await s.settle();
  await noError('the DaNFe written');
  assert.ok(existsSync(path.join(home[0], `${key}-NFE.pdf`)), readdirSync(home[0]).join(', '));
});
