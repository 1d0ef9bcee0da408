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
  // Waits until no request is on its way and the drawing has settled.
  const settle = async () => {
    await page.waitForFunction(() => document.body.dataset.pending === '0');
    await page.waitForTimeout(100);
    await page.waitForFunction(() => document.body.dataset.pending === '0');
  };
  const shot = async (name) => {
    await settle();
    await page.screenshot({ path: path.join(outDir, name + '.png') });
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
  return { form, top, ctl, dialog, settle, shot, typeInCell, openManualLoad };
}
