// The browser test: headless Chromium plays the web build from a local server and is compared
// with the headless runner playing the same script.
//
//   node --experimental-websocket tests/web/browser_test.mjs --chromium PATH --url http://127.0.0.1:PORT/
//        --script tests/web/play.script --reference DIR --out DIR [--bench]
//
// 1. The page is opened with the stepped clock and without a promotion server, the game's two
//    sides then run the same frames: every script line is played through real touch events
//    (Input.dispatchTouchEvent) and key events, `wait` steps whole frames. Each `screenshot`
//    is taken of the page and compared with the runner's picture of that moment (REFERENCE),
//    each `dump` with the runner's report line: the same scene and the same nodes.
// 2. The settings the game saved are read, the page is opened again on the real clock (a
//    reload): the first screen must come within 3 s and the settings must be the same.
// 3. The backends' checks (web_checks.cpp): network rules, downloads, links, keys.
// 4. Bad input: the pack missing, the program's wasm failing to load and a browser without
//    WebGL each give a message on the page.
// In 1 and 2 no console error, uncaught exception or failed load may appear (3 and 4 make
// failing loads on purpose).

import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {launchBrowser} from './browser.mjs';
import {comparePictures, readPng} from './png.mjs';

// Measured on this machine (docs/web.md): identical scenes differ by 0.4-1.3 levels on average
// (edge sampling of scaled pictures, text drawn by another rasteriser) with under 1.5 % of pixels
// far off; a wrong scene or a missing layer is 20 levels and more.
const MAX_MEAN_LEVELS = 4.0;
const MAX_FAR_SHARE = 0.04;
const FIRST_SCREEN_LIMIT_MS = 3000;
// The top band (design y 544-640) is the host's: the web player draws its stand-in banner
// there, the runner has no host shell. Pictures are compared below it.
const HOST_BAND_ROWS = 96;

function options() {
  const o = {bench: false};
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; ++i) {
    if (a[i] === '--bench') o.bench = true;
    else o[a[i].replace(/^--/, '')] = a[++i];
  }
  for (const k of ['chromium', 'url', 'privacy', 'script', 'reference', 'out'])
    if (!o[k]) throw new Error(`browser_test: --${k} is missing`);
  return o;
}

function parseScript(text) {
  const commands = [];
  text.split('\n').forEach((raw, index) => {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) return;
    const [kind, ...rest] = line.split(/\s+/);
    commands.push({kind, args: rest, line: index + 1});
  });
  return commands;
}

const failures = [];
function check(ok, message) {
  if (!ok) failures.push(message);
  return ok;
}

async function main() {
  const o = options();
  mkdirSync(o.out, {recursive: true});
  const figures = {};
  const referenceDumps = readFileSync(join(o.reference, 'report.jsonl'), 'utf8').split('\n').filter(Boolean)
    .map((l) => JSON.parse(l));
  const browser = await launchBrowser(o.chromium);
  try {
    await browser.openPage();

    // ---- 1. the scripted play, frame for frame with the runner -------------------------------
    const query = '?promo=none&privacy=' + encodeURIComponent(o.privacy);
    // The runner's fixed seed, so both sides draw the same random numbers.
    await browser.navigate(o.url + query + '&clock=manual&seed=1');
    await browser.waitFor('window.Module && Module.calledRun || window.salonFailure', 20, 'the game to start');
    const failure = await browser.evaluate('window.salonFailure || ""');
    if (failure) throw new Error('the page says: ' + failure);

    const step = (n) => browser.evaluate(`Module._salon_web_step(${n}), true`);
    const toPage = (x, y) => [Number(x), 640 - Number(y)];
    let dumps = 0, backKeys = 0;
    const music = {path: '', loop: false, volume: 1, playing: false};
    let launchSettings = null;  // the settings at the first dump: what a fresh launch holds
    const pictures = [];
    for (const c of parseScript(readFileSync(o.script, 'utf8'))) {
      const [x, y] = c.args.length >= 2 ? toPage(c.args[0], c.args[1]) : [0, 0];
      switch (c.kind) {
        case 'wait': await step(Math.ceil(Number(c.args[0]) * 30 - 1e-6)); break;
        case 'tap':
          await browser.touch('touchStart', x, y); await step(1);
          await browser.touch('touchEnd', x, y); await step(1);
          break;
        case 'down': await browser.touch('touchStart', x, y); await step(1); break;
        case 'move': await browser.touch('touchMove', x, y); await step(1); break;
        case 'up': await browser.touch('touchEnd', x, y); await step(1); break;
        case 'rub': {
          const [bx, by] = toPage(c.args[2], c.args[3]);
          for (let i = 0; i < Number(c.args[4]); ++i) {
            await browser.touch('touchMove', i % 2 === 0 ? x : bx, i % 2 === 0 ? y : by);
            await step(1);
          }
          break;
        }
        case 'key': {
          // Every second back key is the browser's own back button.
          if (c.args[0] === 'back' && backKeys++ % 2 === 1) {
            // The page's own listener came first and handed the game its back key.
            await browser.evaluate(`new Promise((done) => {
              addEventListener('popstate', () => done(true), {once: true}); history.back(); })`);
            await step(1);
            break;
          }
          const key = c.args[0] === 'backspace' ? 'Backspace' : 'Escape';
          const code = key === 'Backspace' ? 8 : 27;
          await browser.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key, code: key, windowsVirtualKeyCode: code});
          await browser.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code: key, windowsVirtualKeyCode: code});
          await step(1);
          break;
        }
        case 'screenshot': {
          const png = await browser.screenshot();
          writeFileSync(join(o.out, c.args[0]), png);
          const got = readPng(png);
          const want = readPng(readFileSync(join(o.reference, c.args[0])));
          const d = comparePictures(got, want, {fromRow: HOST_BAND_ROWS});
          pictures.push({file: c.args[0], meanLevels: +d.meanLevels.toFixed(2), farShare: +d.farShare.toFixed(4)});
          check(d.meanLevels <= MAX_MEAN_LEVELS && d.farShare <= MAX_FAR_SHARE,
                `${c.args[0]}: the page differs from the headless runner by ${d.meanLevels.toFixed(2)} levels on ` +
                `average with ${(d.farShare * 100).toFixed(2)} % of pixels far off (limits ${MAX_MEAN_LEVELS}, ` +
                `${MAX_FAR_SHARE * 100} %)`);
          break;
        }
        case 'dump': {
          const got = JSON.parse(await browser.evaluate('UTF8ToString(Module._salon_web_report())'));
          // The music the runner's game asked for so far must be what the page's Web Audio
          // plays: the same file, looping alike, at the same volume (0 with the sound off).
          for (const ev of (referenceDumps[dumps] || {}).audio || []) {
            if (ev.event === 'musicPlay') Object.assign(music, {path: ev.path, loop: ev.loop, playing: true});
            else if (ev.event === 'musicStop') music.playing = false;
            else if (ev.event === 'musicVolume') music.volume = ev.volume;
            else if (ev.event === 'duckOn') figures.runnerDucked = (figures.runnerDucked || 0) + 1;
          }
          // A voice line lowers the page's music too (its second gain); the page's lines end on
          // the browser's own clock, so only that it happened is compared.
          const duck = JSON.parse(await browser.evaluate('JSON.stringify(Module.salonMusic ? Module.salonMusic() : null)'));
          if (duck) figures.pageDucked = duck.ducks;
          if (music.playing) {
            const heard = JSON.parse(await browser.evaluate('JSON.stringify(Module.salonMusic ? Module.salonMusic() : null)'));
            check(heard && heard.path.endsWith('/' + music.path) && heard.loop === music.loop &&
                  Math.abs(heard.volume - music.volume) < 1e-3,
                  `line ${c.line}: the page's music is ${JSON.stringify(heard)}, the runner's ${JSON.stringify(music)}`);
            figures.musicChecked = (figures.musicChecked || 0) + 1;
          }
          if (!launchSettings) launchSettings = got.settings;
          const want = referenceDumps[dumps++];
          if (!check(want, `dump at line ${c.line}: the runner wrote no report line for it`)) break;
          check(got.scene === want.scene, `line ${c.line}: the page shows ${got.scene}, the runner ${want.scene}`);
          const names = (r) => r.nodes.map((n) => `${n.path} ${n.type} ${n.visible}`).join('\n');
          check(names(got) === names(want),
                `line ${c.line}: the nodes differ (${got.nodes.length} on the page, ${want.nodes.length} in the runner)`);
          // A web view on screen is an iframe with its page over the view's rectangle.
          const views = got.nodes.filter((n) => n.type === 'webView' && n.visible);
          const frames = await browser.evaluate(`JSON.stringify([...document.querySelectorAll('iframe')]
            .filter((f) => f.style.display !== 'none').map((f) => {
              const r = f.getBoundingClientRect(); return {src: f.src, x: r.left, y: r.top, w: r.width, h: r.height}; }))`);
          const shown = JSON.parse(frames);
          check(shown.length === views.length, `line ${c.line}: ${views.length} web views but ${shown.length} iframes shown`);
          views.forEach((v, i) => {
            const f = shown[i];
            if (!f) return;
            const [bx, by, bw, bh] = v.box;  // design space, origin bottom left
            const near = Math.abs(f.x - bx) <= 6 && Math.abs(f.y - (640 - by - bh)) <= 6 &&
                         Math.abs(f.w - bw) <= 8 && Math.abs(f.h - bh) <= 8;
            check(near, `line ${c.line}: the iframe at ${JSON.stringify(f)} is not over the web view's box ${v.box}`);
            check(f.src === o.privacy, `line ${c.line}: the iframe shows ${f.src}, not ${o.privacy}`);
            figures.webViewChecked = true;
          });
          // The first time a page is over the canvas its picture is kept, and the page must
          // show in its iframe (its text: dark pixels on the white page) within 10 s.
          if (shown.length && !figures.webViewPicture) {
            const f = shown[0];
            let dark = 0;
            for (let tries = 0; tries < 50 && dark < 0.005; ++tries) {
              if (tries) await new Promise((done) => setTimeout(done, 200));
              const png = await browser.screenshot();
              const {width, rgba} = readPng(png);
              let n = 0, count = 0;
              for (let y = Math.ceil(f.y); y < Math.floor(f.y + f.h); ++y)
                for (let x = Math.ceil(f.x); x < Math.floor(f.x + f.w); ++x, ++n) {
                  const i = (y * width + x) * 4;
                  if (rgba[i] + rgba[i + 1] + rgba[i + 2] < 3 * 128) ++count;
                }
              dark = n ? count / n : 0;
              writeFileSync(join(o.out, 'web-privacy-page.png'), png);
            }
            figures.webViewPicture = {file: 'web-privacy-page.png', darkShare: +dark.toFixed(4)};
            check(dark >= 0.005, `line ${c.line}: the privacy page does not show in its iframe (${(dark * 100).toFixed(2)} % dark pixels)`);
          }
          break;
        }
        default:
          throw new Error(`${o.script}:${c.line}: '${c.kind}' is not played by the browser test`);
      }
    }
    figures.pictures = pictures;
    check(!figures.runnerDucked || figures.pageDucked,
          `the runner lowered the music for ${figures.runnerDucked} voice lines, the page never did`);

    if (o.bench) {
      // Frame time of the scene reached (the make-up activity): 300 frames stepped one by one,
      // each the game's update and its WebGL drawing; once as submitted, once waited for until
      // the browser's rasteriser finished it (gl.finish).
      figures.browserFrameMs = await browser.evaluate(`(function() {
        var t = performance.now();
        for (var i = 0; i < 300; ++i) Module._salon_web_step(1);
        return (performance.now() - t) / 300; })()`);
      figures.browserFrameFinishedMs = await browser.evaluate(`(function() {
        var gl = Module.ctx, t = performance.now();
        for (var i = 0; i < 300; ++i) { Module._salon_web_step(1); gl.finish(); }
        return (performance.now() - t) / 300; })()`);
    }

    // ---- several fingers at once, the mouse as one more -----------------------------------------
    // (A mouse press while touches are down is a touch screen's made-up click and is dropped.)
    const fingers = () => browser.evaluate('Module._salon_web_counter(4)');
    const point = (x, y, id) => ({x, y, id, radiusX: 1, radiusY: 1, force: 1});
    const mouse = (type, buttons) => browser.send('Input.dispatchMouseEvent', {type, x: 450, y: 200, button: 'left', buttons, clickCount: 1});
    await mouse('mousePressed', 1);
    const mouseDown = await fingers();
    await browser.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point(300, 300, 1), point(600, 300, 2)]});
    const threeDown = await fingers();
    await browser.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: [point(600, 300, 2)]});
    const oneLifted = await fingers();
    await browser.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await mouse('mouseReleased', 0);
    const none = await fingers();
    check(mouseDown === 1 && threeDown === 3 && oneLifted === 2 && none === 0,
          `fingers down: the mouse ${mouseDown}, and two touches ${threeDown}, one lifted ${oneLifted}, ` +
          `all released ${none} (want 1, 3, 2, 0)`);
    figures.fingersChecked = true;
    // A finger still down when the tab is hidden is cancelled.
    await browser.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point(300, 300, 1)]});

    // ---- the tab hidden and shown again --------------------------------------------------------
    // Headless Chromium never hides its tab, so the page is told it is hidden as a browser
    // tells it: document.hidden and visibilityState, then a visibilitychange event.
    const setHidden = (hidden) => browser.evaluate(`(function() {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => ${hidden}});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}'});
      document.dispatchEvent(new Event('visibilitychange'));
      return [Module._salon_web_counter(3), Module.salonAudioHeld === true]; })()`);
    const [runsHidden, heldHidden] = await setHidden(true);
    check(runsHidden === 0 && heldHidden, `the tab hidden: frames run ${runsHidden}, sound held ${heldHidden} (want 0, true)`);
    const leftDown = await fingers();
    check(leftDown === 0, `the tab hidden: ${leftDown} fingers still down (want 0)`);
    await browser.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    const [runsShown, heldShown] = await setHidden(false);
    check(runsShown === 1 && !heldShown, `the tab shown again: frames run ${runsShown}, sound held ${heldShown} (want 1, false)`);
    figures.lifecycleChecked = true;

    // ---- 2. the settings survive a reload ----------------------------------------------------
    // The game resets some keys at every launch; what the play itself added must come back.
    const ended = JSON.parse(await browser.evaluate('UTF8ToString(Module._salon_web_report())')).settings;
    const before = Object.fromEntries(Object.entries(ended).filter(([k]) => !(launchSettings && k in launchSettings)));
    check(Object.keys(before).length > 0, 'the play saved no settings of its own to compare after the reload');
    figures.settingsKept = Object.keys(before);
    await browser.waitFor('Module.salonSyncs > 0 && !Module.salonSyncing', 10, 'the settings to reach IndexedDB');
    // A high-density screen: the drawing buffer follows the device pixel ratio, the canvas
    // still fills the window exactly.
    await browser.send('Emulation.setDeviceMetricsOverride', {width: 960, height: 640, deviceScaleFactor: 2, mobile: false});
    await browser.navigate(o.url + query);
    const firstScreen = await browser.waitFor('window.salonFirstScreenMs || window.salonFailure', 20, 'the first screen');
    check(typeof firstScreen === 'number', 'the page failed after the reload: ' + firstScreen);
    figures.firstScreenMs = Math.round(firstScreen);
    check(firstScreen <= FIRST_SCREEN_LIMIT_MS, `the first screen came after ${Math.round(firstScreen)} ms (limit 3000)`);
    const canvas = JSON.parse(await browser.evaluate(`JSON.stringify((function(c) { const r = c.getBoundingClientRect();
      return {w: c.width, h: c.height, x: r.left, y: r.top, cssW: r.width, cssH: r.height}; })(document.getElementById('canvas')))`));
    check(canvas.w === 1920 && canvas.h === 1280 && canvas.x === 0 && canvas.y === 0 && canvas.cssW === 960 && canvas.cssH === 640,
          'at device pixel ratio 2 the canvas is ' + JSON.stringify(canvas) + ' (want a 1920x1280 buffer over 960x640)');
    writeFileSync(join(o.out, 'web-reload-dpr2.png'), await browser.screenshot());
    await browser.send('Emulation.setDeviceMetricsOverride', {width: 960, height: 640, deviceScaleFactor: 1, mobile: false});
    const after = JSON.parse(await browser.evaluate('UTF8ToString(Module._salon_web_report())')).settings;
    for (const [key, value] of Object.entries(before))
      check(JSON.stringify(after[key]) === JSON.stringify(value),
            `setting ${key} was ${JSON.stringify(value)} before the reload and ${JSON.stringify(after[key])} after`);

    check(browser.consoleErrors.length === 0, 'console errors:\n  ' + browser.consoleErrors.join('\n  '));

    // ---- 3. the backends' own checks (network rules, downloads, links, keys) ------------------
    // Their failing fetches are meant to fail, so the console is no longer watched from here.
    await browser.navigate(o.url + 'checks/');
    const checks = await browser.waitFor('window.salonChecks', 30, 'the web backend checks').catch((e) => null);
    if (check(checks, 'the web backend checks did not finish: ' + browser.consoleLines.slice(-5).join(' | '))) {
      figures.backendChecks = checks.passed;
      check(checks.failures.length === 0, 'web backend checks failed:\n  ' + checks.failures.join('\n  '));
      check(checks.passed >= 30, `only ${checks.passed} web backend checks ran`);
    }

    // ---- 4. bad input: a clear message on the page -------------------------------------------
    const cases = [
      {what: 'the pack missing', file: 'web-bad-pack.png', pattern: '*/salon.*.data', answer: 404,
       expect: /salon\.data.*could not be loaded/},
      {what: 'the program failing to load', file: 'web-bad-program.png', pattern: '*/salon.*.wasm', fail: true,
       expect: /salon\.wasm.*could not be loaded/},
      {what: 'no WebGL', file: 'web-bad-webgl.png', noWebGL: true, expect: /WebGL/},
    ];
    // The files the service worker kept would come without the network: it is bypassed here.
    await browser.send('Network.enable');
    await browser.send('Network.setBypassServiceWorker', {bypass: true});
    for (const c of cases) {
      const intercept = c.pattern ? [{urlPattern: c.pattern}] : [];
      let handler = null;
      if (intercept.length) {
        await browser.send('Fetch.enable', {patterns: intercept});
        handler = (m) => {
          if (m.method !== 'Fetch.requestPaused') return;
          const id = m.params.requestId;
          if (c.fail) browser.send('Fetch.failRequest', {requestId: id, errorReason: 'ConnectionRefused'});
          else browser.send('Fetch.fulfillRequest', {requestId: id, responseCode: c.answer, body: ''});
        };
        browser.listeners.push(handler);
      }
      let script = null;
      if (c.noWebGL) {
        script = await browser.send('Page.addScriptToEvaluateOnNewDocument', {source:
          'HTMLCanvasElement.prototype.getContext = (function(get) { return function(kind) {' +
          ' return /webgl/.test(kind) ? null : get.apply(this, arguments); }; })(HTMLCanvasElement.prototype.getContext);'});
      }
      await browser.navigate(o.url + query);
      const text = await browser.waitFor(
        'document.getElementById("message").style.display === "block" && document.getElementById("message").textContent',
        15, `a message for ${c.what}`).catch((e) => '');
      check(c.expect.test(text), `${c.what}: the page shows ${JSON.stringify(text)}\n  ` +
            browser.consoleLines.slice(-8).join('\n  '));
      writeFileSync(join(o.out, c.file), await browser.screenshot());
      if (handler) { browser.listeners.splice(browser.listeners.indexOf(handler), 1); await browser.send('Fetch.disable'); }
      if (script) await browser.send('Page.removeScriptToEvaluateOnNewDocument', {identifier: script.identifier});
    }
  } finally {
    await browser.close();
  }
  console.log('web figures: ' + JSON.stringify(figures));
  if (failures.length) {
    console.error('browser test FAILED:\n- ' + failures.join('\n- '));
    process.exit(1);
  }
  console.log('browser test passed');
}

main().catch((e) => {
  console.error('browser test FAILED: ' + (e.stack || e));
  process.exit(1);
});
