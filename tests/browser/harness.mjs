// Starts `velmorra-host serve --token` on a database of its own and Debian's Chromium (found on PATH or
// in VS_CHROMIUM) driven by playwright-core; finds controls by the names the code gives them.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, existsSync, rmSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

export function chromiumPath() {
  if (process.env.VS_CHROMIUM) return process.env.VS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (./run deps installs it) and VS_CHROMIUM not set');
}

export const outDir = process.env.VS_BROWSER_OUT || path.join(tmpdir(), 'velmorra-browser');
mkdirSync(outDir, { recursive: true });

// The host serving the demo company (or the fixture's window, with exe and no args); resolves once
// it printed its address.
export async function startHost(env = {}, exe = process.env.VS_HOST_EXE, args = ['serve', '--token']) {
  if (!exe || !existsSync(exe)) throw new Error('no such program: ' + exe);
  const home = mkdtempSync(path.join(tmpdir(), 'velmorra-serve-'));
  const child = spawn(exe, args, {
    env: { ...process.env, VELMORRA_HOME: home, VS_WEB_PORT: '0', ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  let err = '';
  child.stderr.on('data', (d) => { err += d; });
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the host did not start:\n' + out + err)), 60000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/served at (http:\/\/\S+)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', (code) => reject(new Error(`the host ended (${code}):\n` + out + err)));
  });
  return {
    url, home, child,
    output: () => out,
    errors: () => err,
    async stop() {
      if (child.exitCode !== null) return child.exitCode;
      const done = new Promise((r) => child.on('exit', r));
      child.kill('SIGTERM');
      const t = setTimeout(() => child.kill('SIGKILL'), 10000);
      const code = await done;
      clearTimeout(t);
      rmSync(home, { recursive: true, force: true });
      return code;
    },
  };
}

// The text a PDF's pages draw: its content streams, inflated where compressed, as Latin-1 (the
// texts stand in them as "(...) Tj").
export function pdfText(bytes) {
  const raw = bytes.toString('latin1');
  let out = '';
  for (let i = raw.indexOf('stream'); i >= 0; i = raw.indexOf('stream', i + 6)) {
    let start = i + 6;
    if (raw[start] === '\r') start++;
    if (raw[start] === '\n') start++;
    const end = raw.indexOf('endstream', start);
    if (end < 0) break;
    const data = bytes.subarray(start, end);
    try { out += inflateSync(data).toString('latin1'); } catch { out += data.toString('latin1'); }
    out += '\n';
    i = end;
  }
  return out;
}

export async function startBrowser() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  // A fresh profile each run: nothing of a person's own browser is used.
  const profile = mkdtempSync(path.join(tmpdir(), 'velmorra-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), args, headless: true, viewport: { width: 1400, height: 860 }, acceptDownloads: true,
  });
  // A loaded machine (a two-core CI runner, the sanitizer build) may take long over one step.
  context.setDefaultTimeout(120000);
  // The profile goes with the browser (Chromium may still be writing into it as it closes).
  const close = context.close.bind(context);
  context.close = async () => {
    await close();
    try { rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 }); } catch { /* left in TMPDIR */ }
  };
  return context;
}

// Screen helpers over the contract of the drawing: data-form, data-name, data-class, data-kind.
export function screens(page) {
  const form = (name) => page.locator(`[data-form="${name}"]`);
  const top = () => page.locator('#desk > [data-form]').last();
  const ctl = (formName, name) => form(formName).locator(`[data-name="${name}"]`).first();
  const dialog = (kind) => page.locator(`#dialogs .dialog[data-kind="${kind}"]`);
  // Waits until no request is on its way, nor put off to be sent, and the drawing has settled
  // (options: Playwright's, a timeout).
  const settle = (options) => page.waitForFunction(() => document.body.dataset.pending === '0', null, options);
  const shot = async (name, options) => {
    await settle(options);
    await page.screenshot({ path: path.join(outDir, name + '.png'), ...options });
  };
  // Types a value into a grid's cell as a person does: double-click, type, Enter; the cell then
  // shows it (else the test says what the cell and the screen showed).
  const typeInCell = async (grid, rowText, colName, value) => {
    const col = await grid.locator(`.hcell[data-name="${colName}"]`).getAttribute('data-col');
    const cell = grid.locator('.row', { hasText: rowText }).locator(`.cell[data-col="${col}"]`);
    await cell.dblclick();
    await grid.locator('input.editor').fill(value);
    await grid.locator('input.editor').press('Enter');
    await settle();
    const shown = await cell.filter({ hasText: value }).waitFor({ timeout: 15000 }).then(() => true, () => false);
    if (!shown) {
      const said = await page.locator('#notice').innerText().catch(() => '');
      throw new Error(`${value} typed into ${colName} of ${rowText}, the cell shows ${JSON.stringify(await cell.innerText())}` +
        (said ? ' and the screen says ' + JSON.stringify(said) : ''));
    }
    return cell;
  };
  // The list's "Importação XML" page searched by the document's access key, then its manual load
  // asked for: the open dialog it shows, and the key.
  const openManualLoad = async (list, file) => {
    const xml = readFileSync(file, 'utf8');
    const key = xml.match(/Id="NFe(\d{44})"/)[1];
    await page.locator(`[data-form="${list}"] .tabs button[data-tab="tsImportacaoXML"]`).click();
    await settle();
    await ctl(list, 'ComboCampo').locator('select').selectOption({ label: 'Chave de Acesso' });
    await settle();
    await ctl(list, 'Word_Search').locator('input').fill(key);
    await ctl(list, 'Word_Search').locator('input').press('Enter');
    await settle();
    await ctl(list, 'btnImportarManual').locator('button').click();
    const open = dialog('open');
    await open.waitFor();
    return { key, open };
  };
  // What keeps a person from a control of the top form: one drawn over another ("a~b"), or one
  // that cannot be brought into view or is hidden under something else once scrolled to ("a@b").
  // Containers hold controls and are not counted; a grid counts as one control.
  const layoutFaults = () => page.evaluate(() => {
    const form = [...document.querySelectorAll('#desk > [data-form]')].pop();
    const holders = ['panel', 'groupbox', 'pages', 'tab', 'toolbar', 'form'];
    const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
    const leaves = [...form.querySelectorAll('.ctl[data-name]')].filter((e) =>
      !holders.some((k) => e.classList.contains(k)) && !e.parentElement.closest('.grid') && shown(e) &&
      e.getBoundingClientRect().width > 0 && e.getBoundingClientRect().height > 0);
    const faults = [];
    // What shows of a control: its box cut by every ancestor that clips (a frame scrolled, a grid).
    const shownBox = (e) => {
      let { left, top, right, bottom } = e.getBoundingClientRect();
      for (let a = e.parentElement; a && a !== document.body; a = a.parentElement) {
        const st = getComputedStyle(a);
        if (st.overflowX === 'visible' && st.overflowY === 'visible') continue;
        const c = a.getBoundingClientRect();
        left = Math.max(left, c.left); top = Math.max(top, c.top);
        right = Math.min(right, c.right); bottom = Math.min(bottom, c.bottom);
      }
      return { left, top, right, bottom };
    };
    const boxes = leaves.map(shownBox);
    for (let i = 0; i < leaves.length; i++) {
      for (let j = i + 1; j < leaves.length; j++) {
        const a = boxes[i], b = boxes[j];
        if (Math.min(a.right, b.right) - Math.max(a.left, b.left) > 1 && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 1)
          faults.push(leaves[i].dataset.name + '~' + leaves[j].dataset.name);
      }
    }
    const at = (e) => {
      const r = e.getBoundingClientRect();
      const x = Math.min(r.left + r.width / 2, r.left + 10), y = r.top + Math.min(r.height / 2, 10);
      return x >= 0 && y >= 0 && x < innerWidth && y < innerHeight ? document.elementFromPoint(x, y) : null;
    };
    for (const e of leaves) {
      e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      let hit = at(e);
      // A control larger than the window's frame is brought in by its top left corner.
      if (!hit || !e.contains(hit)) {
        e.scrollIntoView({ block: 'start', inline: 'start' });
        hit = at(e);
      }
      if (!hit || !e.contains(hit)) {
        const over = hit && hit.closest('[data-name]');
        faults.push(e.dataset.name + '@' + (over ? over.dataset.name : hit ? hit.className || hit.tagName : 'outside'));
      }
    }
    return faults;
  });
  // The demo's packaging NF-e (nfe-torvale-31457) imported from the inbox as a person does it:
  // ticked, "Gerar Nota Entrada", today's entry date, category 1, the unlearned product's material,
  // "Importar"; resolves once its success box is answered and the editor is up.
  const importTorvale = async (list) => {
    const IMPORT = 'F_Nota_Entrada_DE_PARA_Produtos_V3_Novo';
    await ctl(list, 'grdImportaXML').locator('.row', { hasText: '31457' }).locator('.cell[data-col="0"]').click();
    await settle();
    await ctl(list, 'b_importa_nota').locator('button').click();
    await form(IMPORT).waitFor();
    await settle();
    const d = new Date();
    await ctl(IMPORT, 'edt_Data').locator('input').fill([d.getDate(), d.getMonth() + 1].map((n) => String(n).padStart(2, '0')).join('/') + '/' + d.getFullYear());
    await ctl(IMPORT, 'edt_CategoriaEntrada').locator('input').fill('1');
    await ctl(IMPORT, 'edt_CategoriaEntrada').locator('input').press('Tab');
    await settle();
    await typeInCell(ctl(IMPORT, 'cxGrid1'), 'TV-4105', 'cxGrid1DBBandedTableView1ProdutoPara', '1004');
    await ctl(IMPORT, 'B_Grava').locator('button').click();
    const msg = dialog('message');
    await msg.waitFor();
    const said = await msg.locator('.text').innerText();
    if (!/Documento 31457 - Dados Importados com sucesso\./.test(said)) throw new Error('the import said ' + JSON.stringify(said));
    await msg.locator('[data-button=OK]').click();
    await form('F_Nota_Entrada_Detalhe_Novo').waitFor();
    await settle();
  };
  return { form, top, ctl, dialog, settle, shot, typeInCell, openManualLoad, layoutFaults, importTorvale };
}
