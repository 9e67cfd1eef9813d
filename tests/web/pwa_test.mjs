// The web site as a family keeps it on a tablet, in headless Chromium: the built site copied
// into a folder served by Python's plain `http.server` (no server of ours), with the sample
// promotion feeds beside it and a site.json naming them.
//
//   node --experimental-websocket tests/web/pwa_test.mjs --chromium PATH --site build/web/site
//        --promo resources/promo-sample --out DIR
//
// 0. The built site as it is (its site.json names no promotion server) asks nothing of one.
// 1. The page plays to the main menu with no console error; the manifest parses, meets
//    Chromium's install criteria and names icons that exist at their sizes; the service worker
//    keeps the build's files and never a feed.
// 2. With the server stopped, a reload reaches the main menu (picture: pwa-offline.png); the
//    feeds fail instead of coming stale from a cache.
// 3. A second build on the host: its page replaces the first's, its cache the first's (the old
//    files dropped), and it too starts offline.
// 4. The back button: the exit dialog, "no" keeps one history entry, "yes" goes back to the page
//    before, or stays on the goodbye picture when there is none.
// 5. A phone in landscape: the first tap asks for fullscreen and a landscape lock
//    (pwa-phone-landscape.png); a mouse click on a desktop asks nothing.
// 6. Each language: the page's words, its manifest, a failed load's retry button that loads again.
// 7. The installed app's window (--app=URL): pwa-app-window.png.

import {spawn, execFileSync} from 'node:child_process';
import {cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {launchBrowser} from './browser.mjs';
import {readPng} from './png.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
// The words a family sees on a failed load, and the app's short name, per language.
const LANGUAGES = [
  {code: 'en', retry: 'Try again', title: 'The game could not load.', shortName: 'Salon'},
  {code: 'es', retry: 'Volver a intentarlo', title: 'No se ha podido cargar el juego.', shortName: 'Salón'},
  {code: 'fr', retry: 'Réessayer', title: 'Le jeu n’a pas pu se charger.', shortName: 'Salon'},
  {code: 'de', retry: 'Noch einmal versuchen', title: 'Das Spiel konnte nicht geladen werden.', shortName: 'Salon'},
  {code: 'pt', retry: 'Tentar de novo', title: 'Não foi possível carregar o jogo.', shortName: 'Salão'},
];
// The main menu takes the back key once it has come in (the runner's script waits as long).
const MENU_SETTLES_MS = 3500;
// The exit dialog's buttons in page pixels (design space 960 by 640, origin bottom left).
const YES = [388, 640 - 168];
const NO = [572, 640 - 168];

function options() {
  const o = {};
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; i += 2) o[a[i].replace(/^--/, '')] = a[i + 1];
  for (const k of ['chromium', 'site', 'promo', 'out'])
    if (!o[k]) throw new Error(`pwa_test: --${k} is missing`);
  return o;
}

const failures = [];
function check(ok, message) {
  if (!ok) failures.push(message);
  return ok;
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const started = Date.now();
const progress = (what) => { if (process.env.SALON_PWA_VERBOSE) console.log(`pwa: ${((Date.now() - started) / 1000).toFixed(1)} s ${what}`); };

// Waits until `expression` is truthy, also across the page's own navigations (a reload the
// page asks for, a page the history goes back to).
async function poll(browser, expression, seconds, what) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await browser.evaluate(expression).catch(() => undefined);
    if (v) return v;
    if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what || expression}`);
    await sleep(100);
  }
}

function freePort() {
  return new Promise((done, fail) => {
    const s = createServer();
    s.on('error', fail);
    s.listen(0, '127.0.0.1', () => { const {port} = s.address(); s.close(() => done(port)); });
  });
}

// Python's own static server on `folder`; stop() ends it.
async function staticServer(folder, port) {
  const child = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', folder],
                      {stdio: ['ignore', 'ignore', 'pipe']});
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  for (let i = 0; i < 100; ++i) {
    try {
      if ((await fetch(`http://127.0.0.1:${port}/site.json`)).ok) break;
    } catch (e) { /* not yet */ }
    if (child.exitCode !== null) throw new Error('http.server did not start:\n' + log);
    await sleep(50);
  }
  return {
    stop: () => new Promise((done) => {
      if (child.exitCode !== null) return done();
      child.on('exit', () => done());
      child.kill('SIGTERM');
    }),
  };
}

// The site with the published names undone: plain name -> file, as the builder takes them.
function plainFiles(site) {
  const files = {};
  for (const name of readdirSync(site)) {
    const m = name.match(/^(.*)\.[0-9a-f]{10}\.([a-z]+)$/);
    if (m && !m[1].startsWith('manifest-')) files[`${m[1]}.${m[2]}`] = join(site, name);
  }
  return files;
}

// A second build of the same program: the page and one of its scripts changed (the languages'
// voice packs as they are).
function secondBuild(site, work) {
  const files = plainFiles(site);
  const changed = join(work, 'page_text.js');
  writeFileSync(changed, readFileSync(files['page_text.js'], 'utf8') + '\n// the second build\n');
  files['page_text.js'] = changed;
  const page = join(work, 'index.html');
  writeFileSync(page, readFileSync(join(ROOT, 'web/index.html'), 'utf8').replace('<head>', '<head>\n<!-- the second build -->'));
  const out = join(work, 'site-b');
  execFileSync('python3', [join(ROOT, 'tools/web/make_site.py'), '--out', out, '--page', page,
    '--worker', join(ROOT, 'web/sw.js'), '--manifest', join(ROOT, 'web/manifest.json'),
    ...Object.entries(files).flatMap(([name, path]) => ['--file', `${name}=${path}`])], {stdio: 'ignore'});
  return out;
}

function buildOf(folder) {
  const page = readFileSync(join(folder, 'index.html'), 'utf8');
  return JSON.parse(page.match(/<script id="site-files" type="application\/json">(.*?)<\/script>/)[1]);
}

// The served folder: the site, the sample feeds under /promo (their "@BASE@" filled in), the
// site settings naming them, and a page to come from.
// With `half`, a host caught half-way through an update: the new build's files and worker
// already there, the old page still.
function publish(live, site, promo, base, half = null) {
  rmSync(live, {recursive: true, force: true});
  cpSync(site, live, {recursive: true});
  if (half) for (const name of readdirSync(half)) if (name !== 'index.html') cpSync(join(half, name), join(live, name));
  cpSync(promo, join(live, 'promo'), {recursive: true});
  const fill = (dir) => {
    for (const name of readdirSync(dir)) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) fill(path);
      else if (/\.(xml|html)$/.test(name)) writeFileSync(path, readFileSync(path, 'utf8').replaceAll('@BASE@', base + '/promo'));
    }
  };
  fill(join(live, 'promo'));
  writeFileSync(join(live, 'site.json'), JSON.stringify({promotion: base + '/promo', privacy: base + '/promo/privacy-mobile.html'}));
  writeFileSync(join(live, 'before.html'), '<!doctype html><title>before</title><p>The page before the game.</p>');
}

async function main() {
  const o = options();
  mkdirSync(o.out, {recursive: true});
  const work = mkdtempSync(join(tmpdir(), 'salon-pwa-'));
  const live = join(work, 'live');
  const port = await freePort();
  const base = `http://127.0.0.1:${port}`;
  const siteA = o.site;
  const siteB = secondBuild(siteA, work);
  const buildA = buildOf(siteA), buildB = buildOf(siteB);
  const figures = {buildA: buildA.build, buildB: buildB.build};
  publish(live, siteA, o.promo, base);
  let server = await staticServer(live, port);
  const browser = await launchBrowser(o.chromium);
  const report = () => browser.evaluate('window.Module && Module._salon_web_report ? UTF8ToString(Module._salon_web_report()) : "{}"')
    .then((t) => JSON.parse(t)).catch(() => ({}));
  const mainMenu = async (what) => {
    await poll(browser, 'window.salonFirstScreenMs || window.salonFailure', 20, `the first screen (${what})`);
    const failure = await browser.evaluate('window.salonFailure || ""');
    if (!check(!failure, `${what}: the page says ${failure}`)) return false;
    for (let i = 0; i < 100; ++i) {
      if ((await report()).scene === 'MainMenu') return true;
      await sleep(100);
    }
    return check(false, `${what}: the main menu did not come (scene ${(await report()).scene})`);
  };
  // The dialog's panel: design y 130 when open, above the screen when closed.
  const dialogY = async () => {
    const n = ((await report()).nodes || []).find((x) => /exitMenu\/text$/.test(x.path));
    return n ? n.box[1] : NaN;
  };
  const waitDialog = async (open, what) => {
    for (let i = 0; i < 60; ++i) {
      const y = await dialogY();
      if (open ? Math.abs(y - 130) < 2 : y >= 640) return true;
      await sleep(100);
    }
    return check(false, `${what}: the exit dialog is not ${open ? 'open' : 'closed'} (its panel at y ${await dialogY()})`);
  };
  const tap = async ([x, y]) => {
    await browser.touch('touchStart', x, y);
    await sleep(50);
    await browser.touch('touchEnd', x, y);
  };
  const cached = () => browser.evaluate(`(async () => {
    const out = {};
    for (const k of await caches.keys()) out[k] = (await (await caches.open(k)).keys()).map((r) => r.url);
    return JSON.stringify(out); })()`).then(JSON.parse);
  try {
    await browser.openPage();

    // ---- 0. the built site as it is: no promotion server named, no request for one -----------
    progress('part 0');
    const asBuiltPort = await freePort();
    const asBuilt = await staticServer(siteA, asBuiltPort);
    await browser.navigate(`http://127.0.0.1:${asBuiltPort}/`);
    await mainMenu('the site as built');
    await sleep(2000);
    const elsewhere = await browser.evaluate(`performance.getEntriesByType('resource').map((e) => e.name)
      .filter((n) => !n.startsWith(location.origin + '/') || n.includes('/promo'))`);
    check(elsewhere.length === 0, 'the site as built, which names no promotion server, asked for ' + JSON.stringify(elsewhere));
    check(browser.consoleErrors.length === 0, 'console errors on the site as built:\n  ' + browser.consoleErrors.join('\n  '));
    await asBuilt.stop();

    // ---- 1. the first visit, from a plain static server --------------------------------------
    progress('part 1');
    await browser.navigate(base + '/');
    await mainMenu('the first visit');
    await poll(browser, `caches.keys().then((k) => k.includes('salon-${buildA.build}'))`, 30, 'the service worker to keep the game');
    await poll(browser, 'navigator.serviceWorker.controller !== null', 10, 'the service worker to take the page');
    const manifest = await browser.send('Page.getAppManifest');
    check(manifest.errors.length === 0, 'the manifest has errors: ' + JSON.stringify(manifest.errors));
    check(manifest.url === `${base}/${buildA.files['manifest-en.webmanifest']}`, 'the page links the manifest ' + manifest.url);
    const app = JSON.parse(manifest.data);
    check(app.display === 'fullscreen' && app.orientation === 'landscape' && app.short_name === 'Salon' &&
          app.theme_color === '#ff6f91' && app.background_color === '#fde2e4',
          'the manifest is ' + manifest.data.slice(0, 400));
    const {installabilityErrors} = await browser.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, 'Chromium would not install it: ' + JSON.stringify(installabilityErrors));
    const wanted = [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']];
    for (const [sizes, purpose] of wanted) {
      const icon = app.icons.find((i) => i.sizes === sizes && (i.purpose || 'any') === purpose);
      if (!check(icon, `the manifest has no ${purpose} icon of ${sizes}`)) continue;
      const answer = await fetch(new URL(icon.src, manifest.url));
      const png = answer.ok ? readPng(Buffer.from(await answer.arrayBuffer())) : null;
      check(png && `${png.width}x${png.height}` === sizes,
            `the ${purpose} icon ${icon.src} is ${png ? png.width + 'x' + png.height : 'HTTP ' + answer.status}, not ${sizes}`);
    }
    const kept = await cached();
    const keptA = kept[`salon-${buildA.build}`] || [];
    const mustKeep = ['index.html', 'salon.wasm', 'salon.js', 'salon.data', 'salon-data.js', 'pwa.js', 'page_text.js',
                      'manifest-en.webmanifest'].map((n) => `${base}/${buildA.files[n] || n}`);
    for (const url of mustKeep) check(keptA.includes(url), `the service worker did not keep ${url}`);
    const feeds = await browser.evaluate(`performance.getEntriesByType('resource').map((e) => e.name).filter((n) => n.includes('/promo/')).length`);
    figures.feedRequests = feeds;
    check(feeds > 0, 'the game asked for no feed of the promotion server site.json names');
    check(!Object.values(kept).flat().some((u) => u.includes('/promo/')), 'a feed was kept: ' + JSON.stringify(kept));
    check(browser.consoleErrors.length === 0, 'console errors on the first visit:\n  ' + browser.consoleErrors.join('\n  '));

    // ---- 2. offline --------------------------------------------------------------------------
    progress('part 2');
    await server.stop();
    browser.consoleErrors.length = 0;
    await browser.reload();
    await mainMenu('the reload offline');
    await sleep(4000);
    writeFileSync(join(o.out, 'pwa-offline.png'), await browser.screenshot());
    const feedOffline = await browser.evaluate(`fetch('promo/privacy-mobile.html').then(() => 'answered', () => 'failed')`);
    check(feedOffline === 'failed', 'offline, a promotion page came from a cache');
    const offlineErrors = browser.consoleErrors.filter((e) => !e.includes('/promo/'));
    check(offlineErrors.length === 0, 'console errors offline (other than the feeds):\n  ' + offlineErrors.join('\n  '));

    // ---- 3. a second build on the host ------------------------------------------------------
    progress('part 3');
    // A host half-way through the update: the new worker does not take over with the old page.
    publish(live, siteA, o.promo, base, siteB);
    server = await staticServer(live, port);
    await browser.reload();
    await mainMenu('the host half-way through an update');
    await browser.evaluate('navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => true, () => true)');
    await sleep(2000);
    const halfKept = Object.keys(await cached());
    check(halfKept.length === 1 && halfKept[0] === `salon-${buildA.build}`,
          `with the new worker but the old page on the host, the caches are ${halfKept} (want the first build's alone)`);
    await server.stop();
    publish(live, siteB, o.promo, base);
    server = await staticServer(live, port);
    browser.consoleErrors.length = 0;
    await browser.reload();
    await mainMenu('the second build');
    const pageBuild = await browser.evaluate(`JSON.parse(document.getElementById('site-files').textContent).build`);
    check(pageBuild === buildB.build, `online, the page is of build ${pageBuild}, not the new ${buildB.build}`);
    await poll(browser, `caches.keys().then((k) => k.length === 1 && k[0] === 'salon-${buildB.build}')`, 30,
                          'the second build\'s cache to replace the first\'s').catch((e) => check(false, e.message));
    const keptB = (await cached())[`salon-${buildB.build}`] || [];
    check(keptB.includes(`${base}/${buildB.files['page_text.js']}`), 'the second build\'s changed script is not kept');
    check(!keptB.includes(`${base}/${buildA.files['page_text.js']}`), 'the first build\'s old script is still kept');
    check(browser.consoleErrors.length === 0, 'console errors with the second build:\n  ' + browser.consoleErrors.join('\n  '));
    // The voices of the game's language only: none of the browser's (English, in the pack),
    // then German's once the game speaks German.
    const voices = (kept, code) => kept.includes(`${base}/${buildB.files[`voices-${code}.data`]}`);
    check(!voices(keptB, 'de') && !voices(keptB, 'fr'), 'voices of a language not spoken were kept');
    await browser.navigate(base + '/?language=de&promo=none');
    await mainMenu('the game in German');
    await poll(browser, `caches.open('salon-${buildB.build}').then((c) => c.match('${buildB.files['voices-de.data']}')).then(Boolean)`,
               10, 'the German voices to be kept').catch((e) => check(false, e.message));
    check(!voices((await cached())[`salon-${buildB.build}`] || [], 'fr'), 'the French voices were kept for a German game');
    await server.stop();
    await browser.reload();
    await mainMenu('the second build offline');
    const offlineBuild = await browser.evaluate(`JSON.parse(document.getElementById('site-files').textContent).build`);
    check(offlineBuild === buildB.build, `offline, the page is of build ${offlineBuild}, not ${buildB.build}`);
    server = await staticServer(live, port);

    // ---- 4. the back button ------------------------------------------------------------------
    progress('part 4');
    // (Without feeds: the sample's interstitial would take the back key.)
    await browser.navigate(base + '/before.html');
    await browser.navigate(base + '/?promo=none');
    await mainMenu('the back-button play');
    await sleep(MENU_SETTLES_MS);
    const [entries, own] = JSON.parse(await browser.evaluate('JSON.stringify([history.length, history.state])'));
    check(own && own.salon === 'guard' && own.before === entries - 2,
          `coming from a page, the history's last entry is ${JSON.stringify(own)} of ${entries} (want the game's own above the game)`);
    const back = () => browser.evaluate(`new Promise((done) => {
      addEventListener('popstate', () => setTimeout(() => done(true), 0), {once: true}); history.back(); })`);
    const sequence = [];
    await back();
    progress('back pressed');
    await waitDialog(true, 'the first back press');
    sequence.push(await browser.evaluate('history.length'));
    await tap(NO);
    await waitDialog(false, '"no"');
    sequence.push(await browser.evaluate('history.length'));
    await back();
    await waitDialog(true, 'the second back press');
    sequence.push(await browser.evaluate('history.length'));
    figures.historyLengths = sequence;
    check(sequence.every((n) => n === entries), `the history's length went ${entries} -> ${sequence.join(' -> ')} (want it to stay)`);
    const presses = await browser.evaluate('salonPwa.backPresses');
    check(presses === 2, `the game was handed ${presses} back presses (want 2)`);
    // "Yes": the game ends and says so ('salon-ended'), and the page goes back.
    const leaving = browser.once('Page.frameNavigated');
    progress('yes');
    await tap(YES);
    const arrived = await Promise.race([leaving.then((p) => p.frame.url), sleep(5000).then(() => '')]);
    progress('arrived ' + arrived);
    check(arrived === base + '/before.html', `"yes" led to ${JSON.stringify(arrived)}, not back to the page before`);

    // No page before (a tab opened on the game): "yes" stays, with the goodbye picture.
    const firstTab = browser.session;
    const {targetId} = await browser.send('Target.createTarget', {url: base + '/?promo=none'}, null);
    browser.session = (await browser.send('Target.attachToTarget', {targetId, flatten: true}, null)).sessionId;
    await browser.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await browser.send('Emulation.setDeviceMetricsOverride', {width: 960, height: 640, deviceScaleFactor: 1, mobile: false});
    await mainMenu('the tab opened on the game');
    await sleep(MENU_SETTLES_MS);
    const alone = await browser.evaluate('JSON.stringify([history.length, history.state])');
    check(alone === '[2,{"salon":"guard","before":0}]', `a tab opened on the game has the history ${alone} (want the game and its own entry)`);
    await back();
    await waitDialog(true, 'the back press in a new tab');
    await tap(YES);
    await poll(browser, 'salonPwa.ended === true', 5, '"yes" to end the game').catch((e) => check(false, e.message));
    await sleep(1500);
    const stayed = await browser.evaluate('JSON.stringify([location.href, !!document.getElementById("goodbye")])');
    check(stayed === JSON.stringify([base + '/?promo=none', true]),
          `with no page before the game, "yes" left [the page, the goodbye picture] ${stayed}`);
    writeFileSync(join(o.out, 'pwa-goodbye.png'), await browser.screenshot());
    await browser.send('Target.closeTarget', {targetId}, null);
    browser.session = firstTab;

    // ---- 5. fullscreen and landscape on the first tap ---------------------------------------
    progress('part 5');
    // A mouse click on a desktop asks nothing.
    await browser.navigate(base + '/');
    await mainMenu('the desktop');
    await browser.send('Input.dispatchMouseEvent', {type: 'mousePressed', x: 480, y: 320, button: 'left', buttons: 1, clickCount: 1});
    await browser.send('Input.dispatchMouseEvent', {type: 'mouseReleased', x: 480, y: 320, button: 'left', buttons: 0, clickCount: 1});
    await sleep(300);
    const clicked = await browser.evaluate('JSON.stringify([salonPwa.fullscreen, !!document.fullscreenElement])');
    check(clicked === '["",false]', `a mouse click asked for fullscreen: ${clicked}`);
    // A phone held sideways.
    await browser.send('Emulation.setDeviceMetricsOverride', {width: 844, height: 390, deviceScaleFactor: 2, mobile: true,
      screenWidth: 844, screenHeight: 390, screenOrientation: {type: 'landscapePrimary', angle: 90}});
    await browser.navigate(base + '/');
    await mainMenu('the phone');
    await sleep(3000);
    await tap([600, 60]);
    await poll(browser, 'salonPwa.fullscreen !== "asked" && salonPwa.orientation !== "asked"', 5, 'fullscreen and the lock');
    const phone = JSON.parse(await browser.evaluate('JSON.stringify([salonPwa.fullscreen, salonPwa.orientation, !!document.fullscreenElement])'));
    figures.phone = phone;
    check(phone[0] === 'granted' && phone[2], `the first tap on a phone: fullscreen ${phone[0]}`);
    check(phone[1] === 'locked' || /^refused/.test(phone[1]), `the first tap on a phone did not ask for landscape (${phone[1]})`);
    await sleep(1000);
    writeFileSync(join(o.out, 'pwa-phone-landscape.png'), await browser.screenshot());
    await browser.send('Emulation.setDeviceMetricsOverride', {width: 960, height: 640, deviceScaleFactor: 1, mobile: false});

    // ---- 6. the page's words in each language, and the retry button -------------------------
    progress('part 6');
    await browser.send('Network.enable');
    await browser.send('Network.setBypassServiceWorker', {bypass: true});
    await browser.send('Fetch.enable', {patterns: [{urlPattern: '*/salon.*.data'}]});
    let refuse = true;
    const handler = (m) => {
      if (m.method !== 'Fetch.requestPaused') return;
      if (refuse) browser.send('Fetch.fulfillRequest', {requestId: m.params.requestId, responseCode: 503, body: ''});
      else browser.send('Fetch.continueRequest', {requestId: m.params.requestId});
    };
    browser.listeners.push(handler);
    for (const l of LANGUAGES) {
      await browser.navigate(`${base}/?language=${l.code}`);
      const shown = JSON.parse(await poll(browser, `document.getElementById('message').style.display === 'block' &&
        JSON.stringify({title: document.getElementById('message-title').textContent,
                        text: document.getElementById('message-text').textContent,
                        retry: document.getElementById('retry').textContent, lang: document.documentElement.lang,
                        visible: document.getElementById('retry').getBoundingClientRect().height})`, 15, `the ${l.code} message`));
      check(shown.title === l.title && shown.retry === l.retry && shown.lang === l.code && shown.visible >= 60 &&
            shown.text.includes('salon.data') && shown.text.includes('503'),
            `${l.code}: the failed load says ${JSON.stringify(shown)}`);
      const m = await browser.send('Page.getAppManifest');
      const data = m.data ? JSON.parse(m.data) : {};
      check(m.errors.length === 0 && data.lang === l.code && data.short_name === l.shortName && data.name,
            `${l.code}: the page's manifest ${m.url} has lang ${data.lang}, short name ${data.short_name}`);
      if (l.code === 'de') writeFileSync(join(o.out, 'pwa-retry-de.png'), await browser.screenshot());
    }
    // The retry button loads the page again, which now comes.
    refuse = false;
    const box = JSON.parse(await browser.evaluate(`JSON.stringify(document.getElementById('retry').getBoundingClientRect())`));
    const again = browser.once('Page.loadEventFired');
    await tap([box.x + box.width / 2, box.y + box.height / 2]);
    const reloaded = await Promise.race([again.then(() => true), sleep(5000).then(() => false)]);
    check(reloaded, 'the retry button did not load the page again');
    if (reloaded) await mainMenu('after the retry');
    browser.listeners.splice(browser.listeners.indexOf(handler), 1);
    await browser.send('Fetch.disable');
  } finally {
    await browser.close();
  }

  // ---- 7. the installed app's window ---------------------------------------------------------
    progress('part 7');
  const appWindow = await launchBrowser(o.chromium, {extraArgs: [`--app=${base}/`]});
  try {
    const {targetInfos} = await appWindow.send('Target.getTargets', {}, null);
    const page = targetInfos.find((t) => t.type === 'page' && t.url.startsWith(base));
    if (check(page, 'no app window: ' + JSON.stringify(targetInfos.map((t) => t.url)))) {
      const {sessionId} = await appWindow.send('Target.attachToTarget', {targetId: page.targetId, flatten: true}, null);
      appWindow.session = sessionId;
      await poll(appWindow, 'window.salonFirstScreenMs || window.salonFailure', 20, 'the app window\'s first screen');
      await sleep(6000);
      writeFileSync(join(o.out, 'pwa-app-window.png'), await appWindow.screenshot());
      figures.appWindow = await appWindow.evaluate(`JSON.stringify({w: innerWidth, h: innerHeight,
        mode: ['fullscreen', 'standalone', 'minimal-ui', 'browser'].find((m) => matchMedia('(display-mode: ' + m + ')').matches)})`);
    }
  } finally {
    await appWindow.close();
    await server.stop();
    rmSync(work, {recursive: true, force: true});
  }

  console.log('pwa figures: ' + JSON.stringify(figures));
  if (failures.length) {
    console.error('pwa test FAILED:\n- ' + failures.join('\n- '));
    process.exit(1);
  }
  console.log('pwa test passed');
}

main().catch((e) => {
  console.error('pwa test FAILED: ' + (e.stack || e));
  process.exit(1);
});
