// The control families the main road does not meet, in Chromium: a window of them served as the
// plug-in's screens are (tests/browser/fixture).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startHost, startBrowser, screens } from './harness.mjs';

let host;
let browser;
let page;
let s;
const dialogsSeen = [];
const F = 'F_Amostra';
const MARKUP = '<img src=x onerror=alert(1)>';

before(async () => {
  host = await startHost({}, process.env.VS_FIXTURE_EXE, []);
  browser = await startBrowser();
  page = await browser.newPage();
  page.on('pageerror', (e) => { throw e; });
  // A script that ran would open a browser dialog (alert).
  page.on('dialog', async (d) => { dialogsSeen.push(d.message()); await d.dismiss(); });
  s = screens(page);
  await page.goto(host.url);
  await s.form(F).waitFor();
  await s.settle();
});

after(async () => {
  if (browser) await browser.close();
  if (host) assert.equal(await host.stop(), 0);
});

test('texts with markup show as their characters and run nothing', async () => {
  assert.equal(await s.ctl(F, 'lbProduto').innerText(), 'Produto ' + MARKUP);
  assert.equal(await s.ctl(F, 'edtProduto').locator('input').inputValue(), MARKUP);
  assert.equal(await page.locator('#desk img').count(), 0);
  await page.waitForTimeout(300);
  assert.deepEqual(dialogsSeen, []);
  await s.shot('20-marcacao-como-texto');
});

test('a confirmation asked under the hourglass, answered No, then Yes', async () => {
  for (const [button, shown] of [['No', 'Mantido'], ['Yes', 'Excluído']]) {
    await s.ctl(F, 'B_Exclui').locator('button').click();
    const box = s.dialog('message');
    await box.waitFor();
    assert.equal(await box.locator('.text').innerText(), 'Deseja excluir registro?');
    assert.equal(await box.locator('.icon').getAttribute('class'), 'icon confirmation');
    assert.deepEqual(await box.locator('.buttons button').evaluateAll((b) => b.map((x) => x.dataset.button)), ['Yes', 'No']);
    if (button === 'No') await s.shot('21-confirmacao');
    await box.locator(`[data-button=${button}]`).click();
    await s.settle();
    assert.equal(await s.dialog('message').count(), 0);
    assert.equal(await s.ctl(F, 'lbResposta').innerText(), shown);
  }
});

test('a look-up combo picks a row of its list', async () => {
  const combo = s.ctl(F, 'cbFornecedor');
  assert.equal(await combo.getAttribute('data-class'), 'TDBLookupComboBox');
  await combo.locator('select').selectOption('HIGIQUIMICA');
  await s.settle();
  assert.equal(await s.ctl(F, 'lbFornecedor').innerText(), 'Fornecedor 202');
});

test('an F-key reaches the form through its key preview; Alt+letter clicks the captioned button', async () => {
  await s.ctl(F, 'edtProduto').locator('input').focus();
  await s.settle();
  await page.keyboard.press('F5');
  await s.settle();
  assert.equal(await s.ctl(F, 'lbTecla').innerText(), 'F5 pressionada');
  // Esc closes the modal child (its Sair shortcut); its owner hears it closed.
  await page.keyboard.press('Alt+a');
  await s.form('F_Filho').waitFor();
  await s.settle();
  await s.shot('22-janela-filha');
  await page.keyboard.press('Escape');
  await s.settle();
  assert.equal(await s.form('F_Filho').count(), 0);
  assert.equal(await s.ctl(F, 'lbResposta').innerText(), 'Janela fechada');
});

test('a masked edit lays what is typed into its mask', async () => {
  const cep = s.ctl(F, 'edtCEP').locator('input');
  assert.equal(await cep.getAttribute('placeholder'), '_____-___');
  await cep.pressSequentially('12345678x9');
  assert.equal(await cep.inputValue(), '12345-678');
  await cep.press('Tab');
  await s.settle();
  assert.equal(await s.ctl(F, 'lbResposta').innerText(), 'CEP 12345-678');
});

test('grid cells are edited by the editor their column asks for', async () => {
  const grid = s.ctl(F, 'grdEdicao');
  const cellOf = async (name) => {
    const col = await grid.locator(`.hcell[data-name="${name}"]`).getAttribute('data-col');
    return grid.locator(`.row[data-row="0"] .cell[data-col="${col}"]`);
  };
  // column, the editor drawn, how the person answers it, what the cell shows after
  const cases = [
    ['vwEdicaoVENCIMENTO', 'input[type=date]', (e) => e.fill('2027-02-15').then(() => e.press('Enter')), '15/02/2027'],
    ['vwEdicaoUF', 'select', (e) => e.selectOption('PR'), 'PR'],
    ['vwEdicaoVALOR', 'input.num[inputmode=decimal]', (e) => e.fill('12,50').then(() => e.press('Enter')), /^12,5/],
    ['vwEdicaoFORNECEDOR', 'select', (e) => e.selectOption({ label: 'HIGIQUIMICA' }), '202'],
    ['vwEdicaoOBS', 'textarea', (e) => e.fill('linha 1\nlinha 2').then(() => e.press('Control+Enter')), /^linha 1/],
  ];
  for (const [name, editor, answer, shown] of cases) {
    await (await cellOf(name)).dblclick();
    // The editor the column asks for (the grid may be drawn again meanwhile: it comes back).
    const e = grid.locator(editor + '.editor');
    await e.waitFor({ timeout: 5000 });
    await s.settle();
    assert.equal(await grid.locator('.editor').count(), 1, name + ' draws one editor');
    if (name === 'vwEdicaoVENCIMENTO') assert.equal(await e.inputValue(), '2027-01-10', 'the calendar opens on the cell\'s date');
    await answer(e);
    await s.settle();
    assert.equal(await grid.locator('.editor').count(), 0, name + ' closed');
    const text = await (await cellOf(name)).innerText();
    if (shown instanceof RegExp) assert.match(text, shown, name);
    else assert.equal(text, shown, name);
  }
  await s.shot('24-editores-da-grade');
});

test('a grid drawn again while the person types in a cell keeps the editor, its focus and every key', async () => {
  const grid = s.ctl(F, 'grdEdicao');
  const cellOf = async (name) => {
    const col = await grid.locator(`.hcell[data-name="${name}"]`).getAttribute('data-col');
    return grid.locator(`.row[data-row="0"] .cell[data-col="${col}"]`);
  };
  const clicks = Number(await (await cellOf('vwEdicaoCLIQUES')).innerText());
  // The click's answer comes while the keys are typed (the fixture's click takes a while).
  await (await cellOf('vwEdicaoREFERENCIA')).dblclick();
  const editor = grid.locator('input.editor');
  await editor.waitFor({ timeout: 5000 });
  await page.keyboard.type('NF-31457/2027', { delay: 90 });
  await s.settle();
  assert.equal(await (await cellOf('vwEdicaoCLIQUES')).innerText(), String(clicks + 2), 'the grid was drawn again meanwhile');
  assert.equal(await editor.count(), 1, 'the editor is still open');
  assert.equal(await editor.evaluate((e) => document.activeElement === e), true, 'and has the focus');
  assert.equal(await editor.inputValue(), 'NF-31457/2027');
  await page.keyboard.press('Enter');
  await s.settle();
  assert.equal(await (await cellOf('vwEdicaoREFERENCIA')).innerText(), 'NF-31457/2027');
});

test('modal windows stack on their owners, three deep, and close from the top', async () => {
  await s.ctl(F, 'B_Filho').locator('button').click();
  await s.form('F_Filho').waitFor();
  await s.ctl('F_Filho', 'B_Neto').locator('button').click();
  await s.form('F_Neto').waitFor();
  await s.settle();
  const order = () => page.locator('#desk > *').evaluateAll((els) => els.map((e) => e.dataset.form || e.className));
  assert.deepEqual(await order(), [F, 'F_Filho', 'backdrop', 'F_Neto']);
  // The owner under the top window does not take clicks.
  const refused = await page.evaluate(async (id) => {
    const r = await fetch('/api/events', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ events: [{ t: 'click', id }] }) });
    return (await r.json()).results[0].refused;
  }, Number(await s.ctl('F_Filho', 'B_Neto').getAttribute('data-id')));
  assert.match(refused, /not on top/);
  await s.shot('25-janelas-empilhadas');
  await page.keyboard.press('Escape');
  await s.settle();
  assert.deepEqual(await order(), [F, 'backdrop', 'F_Filho']);
  await page.keyboard.press('Escape');
  await s.settle();
  assert.deepEqual(await order(), [F]);
});

test('a page control shows the page whose tab is clicked; a 10,000-row grid scrolls to its end', async () => {
  await page.locator(`[data-form="${F}"] .tabs button[data-tab="tsGrade"]`).click();
  await s.settle();
  assert.match(await page.locator('.tabs button[data-tab="tsGrade"]').getAttribute('class'), /active/);
  assert.equal(await s.ctl(F, 'lbProduto').isVisible(), false, 'the other page\'s controls are not shown');
  const grid = s.ctl(F, 'grdLinhas');
  await grid.waitFor();
  const sent = await grid.locator('.row').count();
  assert.ok(sent > 0 && sent < 100, `only the rows in view are drawn (${sent})`);
  const vp = grid.locator('.viewport');
  await vp.evaluate((v) => { v.scrollTop = v.scrollHeight; });
  await page.waitForFunction(() => [...document.querySelectorAll('[data-name="grdLinhas"] .row')].some((r) => r.dataset.row === '9999'));
  await s.settle();
  const last = grid.locator('.row[data-row="9999"]');
  assert.equal(await last.locator('.cell[data-col="0"]').innerText(), '10000');
  assert.equal(await last.locator('.cell[data-col="1"]').innerText(), MARKUP);
  assert.ok(await grid.locator('.row').count() < 100);
  await last.locator('.cell[data-col="0"]').click();
  await s.settle();
  const focused = await grid.locator('.row.focus').getAttribute('data-row');
  assert.equal(focused, '9999', 'the clicked row is the focused one');
  await s.shot('23-grade-10000-linhas');
});

test('events the browser side could not have sent are answered 400, and the screens go on', async () => {
  const statuses = await page.evaluate(async () => {
    const send = async (body) => (await fetch('/api/events', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body })).status;
    return [
      await send('{"events":[' + '['.repeat(200000) + ']'.repeat(200000) + ']}'),  // 400 KB of nested lists
      await send('{"events":[{"t":"key","key":13,"shift":1}]}'),
      await send('{"events":[{"t":"poll"}]}'),
    ];
  });
  assert.deepEqual(statuses, [400, 400, 200]);
  await s.form(F).waitFor();
});
