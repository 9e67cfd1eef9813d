// What a family's browser downloads, measured in headless Chromium over the DevTools protocol
// (tests/web/transfer.mjs: encodedDataLength of every response, the page's and its service
// worker's, summed) against tools/web/serve.py on this machine. Each visit is made twice in
// the same run: the site as built now, served as docs/web.md says (precompressed copies,
// validators, immutable hashed names, each language's voices a pack of their own), and the
// baseline: the same page and program with one pack holding every language, served as the
// first web builds were (serve.py --plain: no compression, no validators, every answer no-cache).
//
//   node --experimental-websocket bench/web/transfer.mjs --chromium PATH --site DIR
//        --baseline-site DIR --promo DIR [--json]
//
// Prints the rows of ./benchmark's table (measure | engine | baseline | ratio).

import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, existsSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {launchBrowser} from '../../tests/web/browser.mjs';
import {watchTransfers} from '../../tests/web/transfer.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function options() {
  const o = {json: false};
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; ++i) {
    if (a[i] === '--json') o.json = true;
    else o[a[i].replace(/^--/, '')] = a[++i];
  }
  for (const k of ['chromium', 'site', 'baseline-site', 'promo'])
    if (!o[k]) throw new Error(`transfer: --${k} is missing`);
  return o;
}

async function serve(site, promo, extra) {
  const work = mkdtempSync(join(tmpdir(), 'salon-serve-'));
  const portFile = join(work, 'port');
  const child = spawn('python3', [join(ROOT, 'tools/web/serve.py'), site, promo, '--port-file', portFile, ...extra],
                      {stdio: ['ignore', 'ignore', 'inherit']});
  for (let i = 0; i < 200 && !existsSync(portFile); ++i) await sleep(25);
  const port = Number(readFileSync(portFile, 'utf8'));
  return {
    base: `http://127.0.0.1:${port}`,
    stop: () => new Promise((done) => {
      child.on('exit', () => { rmSync(work, {recursive: true, force: true}); done(); });
      child.kill('SIGTERM');
    }),
  };
}

// Opens the game in `language` in a fresh browser: the first visit until the main menu and
// the service worker's install are done, a reload (the worker answering), and a reload past
// the worker (the browser's HTTP cache alone, as on a host without https).
async function visits(chromium, base, language) {
  const browser = await launchBrowser(chromium);
  try {
    await browser.openPage();
    const transfers = await watchTransfers(browser);
    const started = async () => {
      await browser.waitFor('window.salonFirstScreenMs || window.salonFailure', 60, 'the first frame');
      const failure = await browser.evaluate('window.salonFailure || ""');
      if (failure) throw new Error('the page says: ' + failure);
      await browser.evaluate('navigator.serviceWorker ? navigator.serviceWorker.ready.then(() => true) : true');
      await transfers.settle();
    };
    await browser.navigate(`${base}/?language=${language}&promo=none`);
    await started();
    const first = transfers.bytes();
    transfers.reset();
    await browser.reload();
    await started();
    const reload = transfers.bytes();
    transfers.reset();
    await browser.send('Network.setBypassServiceWorker', {bypass: true});
    await browser.reload();
    await started();
    const httpReload = transfers.bytes();
    return {first, reload, httpReload};
  } finally {
    await browser.close();
  }
}

const kib = (n) => n >= 1024 * 1024 ? (n / 1024 / 1024).toFixed(2) + ' MiB' : (n / 1024).toFixed(1) + ' KiB';

async function main() {
  const o = options();
  const figures = {};
  for (const [which, site, extra] of [['engine', o.site, []], ['baseline', o['baseline-site'], ['--plain']]]) {
    const server = await serve(site, o.promo, extra);
    try {
      for (const language of ['en', 'de']) figures[`${which}-${language}`] = await visits(o.chromium, server.base, language);
    } finally {
      await server.stop();
    }
  }
  if (o.json) { console.log(JSON.stringify(figures)); return; }
  const baseline = 'one pack, plain server';
  const rows = [];
  for (const language of ['en', 'de']) {
    const e = figures[`engine-${language}`], b = figures[`baseline-${language}`];
    const name = language === 'en' ? 'English' : 'German';
    rows.push([`browser: first visit, ${name} (target <= 3 MB)`, kib(e.first), `${kib(b.first)} ${baseline}`, (e.first / b.first).toFixed(3)]);
    rows.push([`browser: reload, ${name} (target <= 100 KB)`, kib(e.reload), `${kib(b.reload)} ${baseline}`, (e.reload / b.reload).toFixed(3)]);
    rows.push([`browser: reload past the worker, ${name}`, kib(e.httpReload), `${kib(b.httpReload)} ${baseline}`, (e.httpReload / b.httpReload).toFixed(3)]);
  }
  for (const r of rows) console.log(`| ${r.join(' | ')} |`);
}

main().catch((e) => { console.error('transfer: ' + (e.stack || e)); process.exit(1); });
