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
    ['vwEdicaoVENCIMENTO', 'input.dateedit', (e) => e.fill('15/02/2027').then(() => e.press('Enter')), '15/02/2027'],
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
    if (name === 'vwEdicaoVENCIMENTO') assert.equal(await e.inputValue(), '10/01/2027', 'the cell\'s date, as the session writes it');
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

test('a grid row gives its cell the buttons and the hints of its own editor', async () => {
  const grid = s.ctl(F, 'grdLinhas');
  const vp = grid.locator('.viewport');
  await vp.evaluate((v) => { v.scrollTop = 0; });
  await page.waitForFunction(() => [...document.querySelectorAll('[data-name="grdLinhas"] .row')].some((r) => r.dataset.row === '1'));
  // row, whether its description has details (odd items)
  for (const [row, details] of [[0, true], [1, false]]) {
    await grid.locator(`.row[data-row="${row}"] .cell[data-col="0"]`).click();
    await s.settle();
    const cell = grid.locator(`.row[data-row="${row}"] .cell[data-col="1"]`);
    assert.equal(await cell.getAttribute('title'), details ? 'Clique no botão para ver os detalhes' : null, `row ${row}`);
    const button = cell.locator('button.cellbtn');
    assert.equal(await button.count(), details ? 1 : 0, `row ${row}`);
    if (details) assert.equal(await button.getAttribute('title'), 'Detalhes do item');
  }
});

// Answers the error box the server shows for a value a field cannot take, and says what it said.
async function told() {
  const box = s.dialog('message');
  await box.waitFor();
  const said = { caption: await box.locator('.titlebar .caption').innerText(), text: await box.locator('.text').innerText() };
  await box.locator('[data-button=OK]').click();
  await s.settle();
  return said;
}

test('a value a field cannot take is refused in Portuguese and stays as typed to be mended', async () => {
  await page.locator(`[data-form="${F}"] .tabs button[data-tab="tsDados"]`).click();
  await s.settle();
  const despesas = s.ctl(F, 'dbDespesas').locator('input');
  const vencimento = s.ctl(F, 'dtVencimento').locator('input');
  const held = await despesas.inputValue();
  // field, what is typed, what the box says
  const cases = [
    [despesas, 'abc', "'abc' não é um número válido."],
    [vencimento, '31/02/2027', "'31/02/2027' não é uma data válida."],
  ];
  for (const [input, typed, said] of cases) {
    await input.fill(typed);
    await input.press('Tab');
    assert.deepEqual(await told(), { caption: 'Erro', text: said }, typed);
    assert.equal(await input.inputValue(), typed, 'the field keeps what was typed');
    assert.match(await input.getAttribute('class'), /invalid/);
    assert.equal(await input.evaluate((i) => document.activeElement === i), true, 'and the focus, to mend it');
    // Leaving it again without mending it is refused again.
    await input.press('Tab');
    assert.equal((await told()).text, said);
    await s.shot(typed === 'abc' ? '26-numero-recusado' : '27-data-recusada');
    // The screen's polls, and a drawing made anew (the page loaded again), keep it too.
    await page.waitForTimeout(1500);
    await page.reload();
    await s.form(F).waitFor();
    await s.settle();
    assert.equal(await input.inputValue(), typed, 'drawn anew, the field still shows what was typed');
    assert.match(await input.getAttribute('class'), /invalid/);
    await input.press('Escape');
    await s.settle();
  }
  assert.equal(await despesas.inputValue(), held, 'Esc gives back what the field holds');
  await page.reload();
  await s.form(F).waitFor();
  await s.settle();
  assert.equal(await despesas.inputValue(), held, 'what was given up is not drawn again');
  assert.doesNotMatch((await despesas.getAttribute('class')) || '', /invalid/);
  // Mended, the values are taken; a thousands mark is only grouping.
  await despesas.fill('1.234,50');
  await despesas.press('Tab');
  await s.settle();
  assert.equal(await s.dialog('message').count(), 0);
  assert.match(await despesas.inputValue(), /^1\.?234,50?$/);
  await vencimento.fill('15/02/2027');
  await vencimento.press('Tab');
  await s.settle();
  assert.equal(await s.ctl(F, 'lbResposta').innerText(), 'Vencimento 15/02/2027');
});

test('dates are dd/mm/yyyy in fields, and their calendar speaks Portuguese', async () => {
  const field = s.ctl(F, 'dtVencimento');
  assert.equal(await field.locator('input').inputValue(), '15/02/2027');
  await field.locator('button.calbtn').click();
  const cal = page.locator('.menu.calendar');
  await cal.waitFor();
  assert.equal(await cal.locator('.calmonth').innerText(), 'fevereiro 2027');
  assert.deepEqual(await cal.locator('.calwd').allInnerTexts(), ['D', 'S', 'T', 'Q', 'Q', 'S', 'S']);
  // 1 February 2027 is a Monday: one blank before it.
  assert.equal(await cal.locator('.caldays > span:not(.calwd)').count(), 1);
  await cal.locator('.calnav', { hasText: '›' }).click();
  assert.equal(await cal.locator('.calmonth').innerText(), 'março 2027');
  await s.shot('28-calendario');
  await cal.locator('.calday[data-date="03/03/2027"]').click();
  await s.settle();
  assert.equal(await page.locator('.menu.calendar').count(), 0);
  assert.equal(await field.locator('input').inputValue(), '03/03/2027');
  assert.equal(await s.ctl(F, 'lbResposta').innerText(), 'Vencimento 03/03/2027');
});

test('a pop-up menu shows each caption whole, its accelerator underlined inside it', async () => {
  await s.ctl(F, 'edtProduto').locator('input').click({ button: 'right' });
  const menu = page.locator('.menu').last();
  await menu.waitFor();
  assert.deepEqual(await menu.locator('.menuitem').allInnerTexts(), ['Novo', 'Alterar', 'Excluir']);
  // The underlined letter sits against the rest of its word, as in "Novo", never "N ovo".
  const gaps = await menu.locator('.menuitem').evaluateAll((rows) => rows.map((r) => {
    const u = r.querySelector('u.acc');
    const range = document.createRange();
    range.selectNodeContents(u.nextSibling || u.previousSibling);
    const t = range.getBoundingClientRect(), b = u.getBoundingClientRect();
    return Math.abs(Math.round(u.nextSibling ? t.left - b.right : b.left - t.right));
  }));
  assert.deepEqual(gaps, [0, 0, 0]);
  await s.shot('29-menu');
  await menu.locator('.menuitem', { hasText: 'Alterar' }).click();
  await s.settle();
  assert.equal(await s.ctl(F, 'lbResposta').innerText(), 'Menu Alterar');
});

test('buttons drawn by their picture show what they do', async () => {
  const kinds = { SpeedButton3: 'first', SpeedButton4: 'prior', SpeedButton5: 'next', SpeedButton6: 'last',
    SpeedButton7: 'register', b_add_item: 'add', b_exclui_item: 'remove', b_fornecedor: 'search' };
  const drawn = {};
  for (const [name, kind] of Object.entries(kinds)) {
    const b = s.ctl(F, name).locator('button');
    assert.equal(await b.getAttribute('data-glyph'), kind, name);
    assert.equal((await b.innerText()).trim(), '', name + ' shows no name');
    drawn[kind] = await b.locator('svg').innerHTML();
  }
  assert.equal(new Set(Object.values(drawn)).size, Object.keys(kinds).length, 'each kind has a picture of its own');
  assert.equal(await s.ctl(F, 'SpeedButton7').locator('button').getAttribute('aria-label'), 'Cadastrar Bancos');
  assert.equal(await s.ctl(F, 'b_add_item').locator('button').getAttribute('aria-label'), 'Adicionar');
});

test('a long text put in a memo is read from its first line, at the height its form gave it', async () => {
  const memo = s.ctl(F, 'mmMensagem');
  const box = await memo.boundingBox();
  assert.equal(Math.round(box.height), 120);
  const t = memo.locator('textarea');
  await t.focus();
  await s.settle();
  assert.equal(await t.evaluate((x) => x.scrollTop), 0);
  assert.ok(await t.evaluate((x) => x.scrollHeight > x.clientHeight), 'the text is longer than the memo');
});

test('grid columns fit their heading and what they show, take the width dragged to, and show a cut text on hover', async () => {
  await page.locator(`[data-form="${F}"] .tabs button[data-tab="tsTitulos"]`).click();
  await s.settle();
  const grid = s.ctl(F, 'grdTitulos');
  await grid.waitFor();
  const cut = (loc) => loc.evaluate((x) => x.scrollWidth > x.clientWidth);
  for (const name of ['vwTitulosVENCIMENTO', 'vwTitulosVALOR', 'vwTitulosMATERIAL', 'vwTitulosHISTORICO']) {
    assert.equal(await cut(grid.locator(`.hcell[data-name="${name}"]`)), false, name + '\'s heading is whole');
  }
  const row = grid.locator('.row[data-row="0"]');
  for (const col of [0, 1, 2]) assert.equal(await cut(row.locator(`.cell[data-col="${col}"]`)), false, 'column ' + col);
  // A text wider than any column shows whole on hover.
  const historico = row.locator('.cell[data-col="3"]');
  assert.equal(await cut(historico), true);
  assert.match(await historico.getAttribute('title'), /^(parcela da nota 31457 ?){40}$/);
  assert.equal(await row.locator('.cell[data-col="1"]').getAttribute('title'), null, 'a whole text needs no hover');
  // Dragging the heading's edge sets the width, also for the drawing that follows.
  const head = grid.locator('.hcell[data-name="vwTitulosHISTORICO"]');
  const hb = await head.boundingBox();
  await page.mouse.move(hb.x + hb.width - 2, hb.y + hb.height / 2);
  await page.mouse.down();
  await page.mouse.move(hb.x + hb.width + 150, hb.y + hb.height / 2, { steps: 5 });
  await page.mouse.up();
  const wide = Math.round((await head.boundingBox()).width);
  assert.ok(Math.abs(wide - Math.round(hb.width + 152)) <= 2, `dragged to ${wide}`);
  assert.equal(Math.round((await historico.boundingBox()).width), wide, 'the cells follow their heading');
  await grid.locator('.row[data-row="1"] .cell[data-col="0"]').click();
  await s.settle();
  assert.equal(Math.round((await grid.locator('.hcell[data-name="vwTitulosHISTORICO"]').boundingBox()).width), wide);
  assert.doesNotMatch(await grid.locator('.hcell[data-name="vwTitulosHISTORICO"]').getAttribute('class'), /asc|desc/,
    'the drag sorted nothing');
  await s.shot('30-colunas');
});

test('a code the form drops is told, and the cell\'s editor opens again with what was typed', async () => {
  const grid = s.ctl(F, 'grdTitulos');
  const cell = grid.locator('.row[data-row="0"] .cell[data-col="2"]');
  await cell.dblclick();
  await grid.locator('input.editor').fill('abc');
  await grid.locator('input.editor').press('Enter');
  assert.deepEqual(await told(), { caption: 'Erro', text: "'abc' não foi aceito em Material." });
  const editor = grid.locator('input.editor');
  await editor.waitFor();
  assert.equal(await editor.inputValue(), 'abc');
  // Drawn anew, the cell's editor is open again with it, and Esc gives it up for good.
  await page.reload();
  await s.form(F).waitFor();
  await s.settle();
  assert.equal(await editor.inputValue(), 'abc');
  assert.match(await editor.getAttribute('class'), /invalid/);
  assert.equal(await editor.evaluate((i) => document.activeElement === i), true, 'the editor has the focus');
  await editor.press('Escape');
  await s.settle();
  await page.reload();
  await s.form(F).waitFor();
  await s.settle();
  assert.equal(await editor.count(), 0, 'what was given up is not drawn again');
  await cell.dblclick();
  await editor.fill('1004');
  await editor.press('Enter');
  await s.settle();
  assert.equal(await grid.locator('.row[data-row="0"] .cell[data-col="2"]').innerText(), '1004');
});

test('a refusal is told in Portuguese over the screen and takes no click from the controls under it', async () => {
  await page.locator(`[data-form="${F}"] .tabs button[data-tab="tsDados"]`).click();
  await s.settle();
  const produto = s.ctl(F, 'edtProduto').locator('input');
  const before = await produto.inputValue();
  await produto.fill('x'.repeat((1 << 20) + 1));
  await produto.dispatchEvent('change');
  await s.settle();
  // It stays while the person only looks (the screen asks the server every second meanwhile).
  await page.waitForTimeout(1500);
  const notice = page.locator('#notice');
  assert.equal(await notice.innerText(), 'O texto é longo demais para este campo.');
  // A control the notice lies over is still clicked, at once.
  const box = await notice.boundingBox();
  const under = await page.evaluate(([x, y]) => {
    const e = document.elementFromPoint(x, y);
    return e && e.closest('[data-name]') ? e.closest('[data-name]').dataset.name : e && e.id;
  }, [box.x + box.width / 2, box.y + box.height / 2]);
  assert.notEqual(under, 'notice');
  await produto.fill(before);
  await produto.press('Tab');
  await s.settle();
});

// A box drawn where its panel's layout puts it whatever was shown before: the second of two boxes
// holding grids hidden (the first then takes the room left) and shown again, the first is back
// as it was drawn at first.
test('a layout drawn again after a sibling comes and goes places each control as a first drawing does', async () => {
  await page.locator(`[data-form="${F}"] .tabs button[data-tab="tsGrupos"]`).click();
  await s.settle();
  const primeiro = s.ctl(F, 'gbPrimeiro');
  const como = async () => [await primeiro.evaluate((e) => [...e.classList].sort().join(' ')), await primeiro.boundingBox()];
  const antes = await como();
  const alterna = s.ctl(F, 'B_Alterna').locator('button');
  await alterna.click();
  await s.settle();
  assert.equal(await s.ctl(F, 'gbSegundo').count(), 0, 'the second box is hidden');
  assert.notDeepEqual(await como(), antes, 'alone, the first box takes the room left');
  await alterna.click();
  await s.settle();
  assert.deepEqual(await como(), antes);
  assert.deepEqual(await s.layoutFaults(), []);
  await page.locator(`[data-form="${F}"] .tabs button[data-tab="tsDados"]`).click();
  await s.settle();
});

// F3 in a DB grid cell's editor reaches the grid's own key handler on the server, with what was
// typed: the supplier its look-up picks is the cell's, over the letters typed.
test('F3 in a DB grid cell\'s editor runs the form\'s look-up, whose pick replaces what was typed', async () => {
  await page.locator(`[data-form="${F}"] .tabs button[data-tab="tsGrupos"]`).click();
  await s.settle();
  const grade = s.ctl(F, 'grdPrimeiro');
  const celula = grade.locator('.row[data-row="0"] .cell[data-col="0"]');
  const editor = grade.locator('input.editor');
  await celula.dblclick();
  await editor.waitFor();
  await editor.fill('9');
  await editor.press('F3');
  await s.settle();
  assert.equal(await editor.count(), 0, 'the editor closes on the supplier picked');
  assert.equal(await celula.innerText(), '202');
  await s.shot('31-grade-db-f3');
  await page.locator(`[data-form="${F}"] .tabs button[data-tab="tsDados"]`).click();
  await s.settle();
});

// A DB grid column whose cells pick with an ellipsis button shows it on the focused row only,
// beside the cell's text; pressed, it runs the form's pick with that row current.
test('a DB grid column\'s ellipsis button is drawn on the focused row and runs the pick for that row', async () => {
  await page.locator(`[data-form="${F}"] .tabs button[data-tab="tsGrupos"]`).click();
  await s.settle();
  const grade = s.ctl(F, 'grdSegundo');
  const botao = (row, col) => grade.locator(`.row[data-row="${row}"] .cell[data-col="${col}"] button.cellbtn`);
  await grade.locator('.row[data-row="1"] .cell[data-col="0"]').click();
  await s.settle();
  assert.equal(await botao(1, 1).count(), 1, 'the focused row shows the button');
  assert.equal(await botao(0, 1).count(), 0, 'another row shows none');
  assert.equal(await botao(1, 0).count(), 0, 'a column without one shows none');
  await botao(1, 1).click();
  await s.settle();
  assert.equal(await s.dialog('message').count(), 0);
  assert.equal(await s.ctl(F, 'lbBotaoCelula').innerText(), 'Escolhido HIGIQUIMICA');
  await s.shot('32-grade-db-botao');
  await page.locator(`[data-form="${F}"] .tabs button[data-tab="tsDados"]`).click();
  await s.settle();
});

// A cell or a data-aware field whose text the person selects and deletes, then leaves with Enter,
// is empty from then on (its field Null), in a DB grid, a view and a DB edit: the old value does
// not come back, nothing is told, and a page drawn anew shows it empty too.
test('a cell or a field emptied and left with Enter stays empty', async () => {
  const tab = (name) => page.locator(`[data-form="${F}"] .tabs button[data-tab="${name}"]`).click();
  const cellIn = async (grid, name) => {
    if (name === undefined) return grid.locator('.row[data-row="0"] .cell[data-col="1"]');
    const col = await grid.locator(`.hcell[data-name="${name}"]`).getAttribute('data-col');
    return grid.locator(`.row[data-row="0"] .cell[data-col="${col}"]`);
  };
  const empty = async (input) => {
    await input.press('Control+A');
    await input.press('Delete');
    await input.press('Enter');
    await s.settle();
  };
  // the page, the grid, its column (the DB grid's: its second, the supplier's name)
  const cells = [
    ['tsGrupos', 'grdPrimeiro', undefined],
    ['tsDados', 'grdEdicao', 'vwEdicaoREFERENCIA'],
    ['tsDados', 'grdEdicao', 'vwEdicaoVALOR'],
  ];
  for (const [sheet, name, column] of cells) {
    await tab(sheet);
    await s.settle();
    const grid = s.ctl(F, name);
    const cell = await cellIn(grid, column);
    assert.notEqual(await cell.innerText(), '', `${name} ${column}: a value to empty`);
    await cell.dblclick();
    const editor = grid.locator('.editor');
    await editor.waitFor({ timeout: 5000 });
    await empty(editor);
    assert.equal(await s.dialog('message').count(), 0, `${name} ${column}: nothing is told`);
    assert.equal(await editor.count(), 0, `${name} ${column}: the editor closed`);
    assert.equal(await (await cellIn(grid, column)).innerText(), '', `${name} ${column}`);
  }
  const despesas = s.ctl(F, 'dbDespesas').locator('input');
  assert.notEqual(await despesas.inputValue(), '');
  await despesas.click();
  await empty(despesas);
  assert.equal(await s.dialog('message').count(), 0, 'the DB edit: nothing is told');
  await page.reload();
  await s.form(F).waitFor();
  await s.settle();
  assert.equal(await despesas.inputValue(), '', 'the DB edit, drawn anew');
  assert.equal(await (await cellIn(s.ctl(F, 'grdEdicao'), 'vwEdicaoREFERENCIA')).innerText(), '', 'the view, drawn anew');
  await tab('tsGrupos');
  await s.settle();
  assert.equal(await (await cellIn(s.ctl(F, 'grdPrimeiro'))).innerText(), '', 'the DB grid, drawn anew');
  await s.shot('32-celulas-esvaziadas');
  await tab('tsDados');
  await s.settle();
});

// In an ordinary window a control's place counts from the top of the form's client area, which the
// bar docked at its top covers: a field at Top 44 under a bar 40 high stands 4 below the bar.
test('fields a window places under its docked tool bar and beside its left panel stand where their form put them', async () => {
  await s.ctl(F, 'B_Filho').locator('button').click();
  await s.form('F_Filho').waitFor();
  await s.ctl('F_Filho', 'B_Barra').locator('button').click();
  await s.form('F_Barra').waitFor();
  await s.settle();
  const W = 'F_Barra';
  const bar = await s.ctl(W, 'tbBarra').boundingBox();
  const lado = await s.ctl(W, 'pnLado').boundingBox();
  assert.ok(Math.abs(lado.width - 100) <= 1 && Math.abs(lado.y - (bar.y + bar.height)) <= 1, 'the left panel under the bar');
  // control, its Top and Left on the form (counted from the client area's top left corner)
  const placed = [['lbNumero', 47, 108], ['edtNumero', 44, 172], ['lbSerie', 75, 108], ['edtSerie', 72, 172]];
  for (const [name, top, left] of placed) {
    const r = await s.ctl(W, name).boundingBox();
    assert.ok(Math.abs(r.y - (bar.y + bar.height + top - 40)) <= 1, `${name} at ${r.y}, the bar ending at ${bar.y + bar.height}`);
    assert.ok(Math.abs(r.x - (lado.x + left)) <= 1, `${name} at ${r.x}, the client area from ${lado.x}`);
  }
  assert.deepEqual(await s.layoutFaults(), []);
  await s.shot('33-campos-sob-a-barra');
  await page.keyboard.press('Escape');
  await s.settle();
  await page.keyboard.press('Escape');
  await s.settle();
  assert.equal(await s.top().getAttribute('data-form'), F);
});
