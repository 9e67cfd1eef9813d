// How the site crosses the network, in headless Chromium against tools/web/serve.py:
//
// 1. Without a service worker (the page on a host name that is no secure origin, as a plain
//    http host): the first visit gets the program and the packs compressed (Content-Encoding,
//    Vary: Accept-Encoding), hashed names cached for a year as immutable, the page no-cache with
//    an ETag; the German game fetches the German voices and no other language's, and says its
//    welcome in German. A reload gets the page as a 304 and nothing else from the server.
// 2. The language changed in the privacy panel while that language's pack is held back on its
//    way (DevTools' Fetch domain): the next voice line is not said, in no language, and the log
//    says why; once the pack is let through, the lines are said in the new language.
//    A language whose voices cannot come (the request fails): the game starts all the same,
//    says none of its lines and warns.
// 3. With the service worker (127.0.0.1): a reload takes every hashed file from the worker and
//    asks the network for none of them.
//
//   node --experimental-websocket tests/web/site_transfer_test.mjs --chromium PATH --port N
//        --out DIR

import {mkdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {launchBrowser} from './browser.mjs';
import {plainName, watchTransfers} from './transfer.mjs';

const FOREVER = 'public, max-age=31536000, immutable';
const HOST = 'salon.test';
// The flags of the privacy panel (design space, origin bottom left): en, es, fr, de, pt.
const FLAG_Y = 55;
const FLAG_X = {en: 279, es: 377, fr: 475, de: 573, pt: 671};
const PRIVACY = [912, 44], CLOSE = [890, 552], PLAY = [480, 218], MAKE_UP = [330, 400];

function options() {
  const o = {};
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; i += 2) o[a[i].replace(/^--/, '')] = a[i + 1];
  for (const k of ['chromium', 'port', 'out'])
    if (!o[k]) throw new Error(`site_transfer_test: --${k} is missing`);
  return o;
}

const failures = [];
function check(ok, message) {
  if (!ok) failures.push(message);
  return ok;
}

// The game on the stepped clock: frames, taps in design space, what it said.
function game(browser) {
  const step = (seconds) => browser.evaluate(`Module._salon_web_step(${Math.round(seconds * 30)}), true`);
  return {
    step,
    tap: async ([x, y], then = 1.0) => {
      await browser.touch('touchStart', x, 640 - y);
      await step(1 / 30);
      await browser.touch('touchEnd', x, 640 - y);
      await step(then);
    },
    said: () => browser.evaluate('(Module.salonSaid || []).slice()'),
    start: () => browser.waitFor('window.Module && Module.calledRun || window.salonFailure', 30, 'the game to start')
      .then(() => browser.evaluate('window.salonFailure || ""'))
      .then((failure) => { if (failure) throw new Error('the page says: ' + failure); }),
  };
}

function byName(transfers, by = 'page') {
  const out = {};
  for (const r of transfers.responses()) if (r.by === by && r.url) (out[plainName(r.url)] ||= []).push(r);
  return out;
}

async function withoutWorker(o) {
  const browser = await launchBrowser(o.chromium, {extraArgs: [`--host-resolver-rules=MAP ${HOST} 127.0.0.1`]});
  try {
    await browser.openPage();
    const transfers = await watchTransfers(browser);
    const base = `http://${HOST}:${o.port}`;
    await browser.navigate(`${base}/?language=de&promo=none&clock=manual&seed=1`);
    const g = game(browser);
    await g.start();
    await transfers.settle(500);
    const first = byName(transfers);
    check(await browser.evaluate(`window.salonPwa.worker === 'unsupported'`), `${base} has a service worker: it should be no secure origin`);
    const one = (name) => (first[name] || [])[0] || {headers: {}};
    for (const name of ['salon.wasm', 'salon.data', 'salon.js', 'voices-de.data', 'index.html']) {
      const r = one(name);
      check(r.status === 200, `${name}: HTTP ${r.status} on the first visit`);
      check(r.headers['content-encoding'] === 'gzip', `${name}: sent with encoding '${r.headers['content-encoding']}', not gzip`);
      check(/accept-encoding/i.test(r.headers.vary || ''), `${name}: no "Vary: Accept-Encoding" (${r.headers.vary})`);
      check(/^"[0-9a-f]{20}-gzip"$/.test(r.headers.etag || ''), `${name}: ETag ${r.headers.etag}`);
      check(r.headers['cache-control'] === (name === 'index.html' ? 'no-cache' : FOREVER),
            `${name}: Cache-Control '${r.headers['cache-control']}'`);
    }
    for (const name of ['icon-192.png', 'site.json']) {
      const r = one(name);
      check(r.status === 200 && !r.headers['content-encoding'], `${name}: HTTP ${r.status}, encoding '${r.headers['content-encoding']}' (want none)`);
    }
    check(one('icon-192.png').headers['cache-control'] === FOREVER, `icon-192.png: Cache-Control '${one('icon-192.png').headers['cache-control']}'`);
    check(one('site.json').headers['cache-control'] === 'no-cache', `site.json: Cache-Control '${one('site.json').headers['cache-control']}'`);
    for (const code of ['en', 'es', 'fr', 'pt'])
      check(!first[`voices-${code}.data`], `a German game fetched the ${code} voices`);

    // The main menu says its welcome in German.
    await g.step(5);
    const menuSaid = await g.said();
    check(menuSaid.includes('/resources/languages/de/sounds/welcome.mp3'),
          `the main menu said ${JSON.stringify(menuSaid)}, not the German welcome`);
    check(menuSaid.every((p) => p.startsWith('/resources/languages/de/')), `lines not in German: ${JSON.stringify(menuSaid)}`);

    // A reload: the page revalidated (304), the hashed files from the browser's cache.
    transfers.reset();
    await browser.reload();
    await g.start();
    await transfers.settle(500);
    const again = byName(transfers);
    const page = (again['index.html'] || [])[0] || {};
    // The browser shows a revalidated answer with the kept one's status: its bytes tell the
    // 304 (headers only); and the server answers the page's own ETag with one.
    const firstPage = one('index.html');
    check(page.headers && page.headers.etag === firstPage.headers.etag && page.bytes < 1024,
          `the reloaded page was sent again (${page.bytes} bytes, ETag ${page.headers && page.headers.etag}), not revalidated`);
    const revalidated = await browser.evaluate(`fetch('/', {cache: 'no-store', headers: {'If-None-Match': ${JSON.stringify(firstPage.headers.etag)}}})
      .then((r) => r.status)`);
    check(revalidated === 304, `the page's ETag asked again got HTTP ${revalidated}, not 304`);
    for (const [name, list] of Object.entries(again)) {
      if (name === 'index.html' || name === 'site.json') continue;
      for (const r of list)
        check(r.bytes === 0, `${name} crossed the network again on a reload (${r.bytes} bytes, HTTP ${r.status})`);
    }
    check(transfers.bytes() < 100 * 1024, `a reload took ${transfers.bytes()} bytes`);

    // ---- 2. Spanish chosen while its voices are held back on their way -----------------------
    await g.step(6);  // the main menu is ready for taps
    let release = null;
    const held = new Promise((done) => {
      browser.listeners.push((m) => {
        if (m.method === 'Fetch.requestPaused' && m.sessionId === browser.session) done(m.params.requestId);
      });
    });
    await browser.send('Fetch.enable', {patterns: [{urlPattern: '*voices-es.*.data'}]});
    const saidBefore = (await g.said()).length;
    await g.tap(PRIVACY);
    await g.tap([FLAG_X.es, FLAG_Y]);
    release = await Promise.race([held, new Promise((done) => setTimeout(() => done(null), 10000))]);
    check(release !== null, 'no request for the Spanish voices after the Spanish flag was tapped');
    await g.tap(CLOSE, 2.5);  // the menu looks for the panel's end every 2 s
    await g.tap(PLAY, 4.0);  // the selection, which asks for its line after a second
    const whileHeld = (await g.said()).slice(saidBefore);
    check(whileHeld.length === 0, `lines said while the Spanish voices were on their way: ${JSON.stringify(whileHeld)}`);
    check(browser.consoleLines.some((l) => l.includes("'sounds/game-mode-choose.mp3' is not said: the 'es' voices are not in yet")),
          'no log line saying the selection\'s line was not said');
    check(!(await browser.evaluate(`Module.salonVoicesReady('es')`)), 'the Spanish voices count as in while held back');
    if (release) await browser.send('Fetch.continueRequest', {requestId: release});
    await browser.send('Fetch.disable');
    await browser.waitFor(`Module.salonVoicesReady('es')`, 10, 'the Spanish voices to come');
    await g.tap(MAKE_UP, 4.0);
    const inSpanish = (await g.said()).slice(saidBefore);
    check(inSpanish.length > 0 && inSpanish.every((p) => p.startsWith('/resources/languages/es/')),
          `in the make-up activity after the Spanish voices came the game said ${JSON.stringify(inSpanish)}`);
    writeFileSync(join(o.out, 'site-transfer-spanish.png'), await browser.screenshot());
    check(browser.consoleErrors.length === 0, 'console errors:\n  ' + browser.consoleErrors.join('\n  '));

    // ---- Portuguese, whose voices cannot come: the game starts and says nothing -----------
    browser.listeners.push((m) => {
      if (m.method === 'Fetch.requestPaused' && m.sessionId === browser.session)
        browser.send('Fetch.failRequest', {requestId: m.params.requestId, errorReason: 'ConnectionReset'}).catch(() => {});
    });
    await browser.send('Fetch.enable', {patterns: [{urlPattern: '*voices-pt.*.data'}]});
    const linesBefore = browser.consoleLines.length;
    await browser.navigate(`${base}/?language=pt&promo=none&clock=manual&seed=1`);
    await g.start();
    await g.step(5);
    const lines = browser.consoleLines.slice(linesBefore);
    check(lines.some((l) => l.startsWith('warning: salon: the pt voices could not be loaded')),
          'no warning that the Portuguese voices could not come');
    check(lines.some((l) => l.includes("'sounds/welcome.mp3' is not said: the 'pt' voices are not in yet")),
          'no log line saying the welcome was not said');
    const saidWithout = await g.said();
    check(saidWithout.length === 0, `without its voices the Portuguese game said ${JSON.stringify(saidWithout)}`);
    await browser.send('Fetch.disable');
  } finally {
    await browser.close();
  }
}

async function withWorker(o) {
  const browser = await launchBrowser(o.chromium);
  try {
    await browser.openPage();
    const transfers = await watchTransfers(browser);
    const base = `http://127.0.0.1:${o.port}`;
    const started = async () => {
      await game(browser).start();
      await browser.evaluate('navigator.serviceWorker.ready.then(() => true)');
      await transfers.settle();
    };
    await browser.navigate(`${base}/?language=fr&promo=none`);
    await started();
    const installed = byName(transfers, 'worker');
    check((installed['salon.wasm'] || []).length > 0, 'the worker did not keep the program');
    transfers.reset();
    await browser.reload();
    await started();
    const fromNetwork = byName(transfers, 'worker');
    for (const name of Object.keys(fromNetwork))
      check(['index.html', 'site.json', 'sw.js'].includes(name), `on a reload the worker asked the network for ${name}`);
    for (const [name, list] of Object.entries(byName(transfers, 'page')))
      if (!['index.html', 'site.json'].includes(name))
        for (const r of list) check(r.fromServiceWorker && r.bytes === 0, `on a reload ${name} did not come from the worker`);
    check(transfers.bytes() < 100 * 1024, `a reload with the worker took ${transfers.bytes()} bytes`);
    check(browser.consoleErrors.length === 0, 'console errors:\n  ' + browser.consoleErrors.join('\n  '));
  } finally {
    await browser.close();
  }
}

async function main() {
  const o = options();
  mkdirSync(o.out, {recursive: true});
  await withoutWorker(o);
  await withWorker(o);
  if (failures.length) {
    console.log('site transfer: FAILED\n  ' + failures.join('\n  '));
    process.exit(1);
  }
  console.log('site transfer: ok');
}

main().catch((e) => { console.log('site transfer: FAILED: ' + (e.stack || e)); process.exit(1); });
