// The player's scenario table (tests/player/scenarios.json) in headless Chromium: the same
// scenarios the runner and the window play (tests/player/scenarios_test.py), here through real
// touch and key events on the page, with the tab hidden as a browser hides it and the viewport
// sized as the scenario says (a phone's tab emulated as a handheld). Each dump's expectations
// are checked against the page's state report; when the game has ended the goodbye picture
// must cover the tab, the frames stop and the sound is held. A picture of every dump and of the
// goodbye picture goes to OUT.
//
//   node --experimental-websocket tests/web/player_core_test.mjs --chromium PATH
//        --url http://127.0.0.1:PORT/ --out DIR

import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {launchBrowser} from './browser.mjs';
import {readPng} from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const table = JSON.parse(readFileSync(join(here, '../player/scenarios.json'), 'utf8'));
const BANNER_SECONDS = 20;

function options() {
  const o = {};
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; ++i) o[a[i].replace(/^--/, '')] = a[++i];
  for (const k of ['chromium', 'url', 'out']) if (!o[k]) throw new Error(`player_core_test: --${k} is missing`);
  return o;
}

// The page pixel where the fitted game shows design point (x, y): the same fit as the core's.
function toPage(size, x, y) {
  const [w, h] = size;
  const s = Math.min(w / 960, h / 640);
  return [(w - 960 * s) / 2 + x * s, (h - 640 * s) / 2 + (640 - y) * s];
}

function dialogShown(report) {
  return report.nodes.some((n) => n.path.endsWith('exitMenu/text') && n.visible && n.box[1] < 640 &&
                                  n.box[1] + n.box[3] > 0);
}

async function main() {
  const o = options();
  mkdirSync(o.out, {recursive: true});
  const misses = [];
  const browser = await launchBrowser(o.chromium);
  let played = 0;
  try {
    await browser.openPage();
    const origin = new URL(o.url).origin;
    const scenarios = table.scenarios.filter((s) => (s.on || ['runner', 'desktop', 'browser']).includes('browser'));
    for (const [index, scenario] of scenarios.entries()) {
      if (o.only !== undefined && Number(o.only) !== index) continue;
      const miss = (text) => misses.push(`${scenario.name}: ${text}`);
      let size = scenario.size || [960, 640];
      const mobile = !!scenario.handheld;
      const metrics = () => browser.send('Emulation.setDeviceMetricsOverride',
                                         {width: size[0], height: size[1], deviceScaleFactor: 1, mobile});
      await metrics();
      // A fresh launch: nothing kept from the scenario before.
      await browser.send('Storage.clearDataForOrigin', {origin, storageTypes: 'indexeddb,local_storage'});
      const firstLine = browser.consoleLines.length;
      // A tab opened on the game, with no page before it: at the end the goodbye picture stays
      // (with a page before, the page goes back to it; tests/web/pwa_test.mjs).
      await browser.send('Page.resetNavigationHistory');
      const opened = browser.once('Page.loadEventFired');
      await browser.evaluate(`location.replace(${JSON.stringify(o.url + '?clock=manual')}), true`);
      await opened;
      await browser.waitFor('window.Module && Module.calledRun || window.salonFailure', 20, 'the game to start');
      const failure = await browser.evaluate('window.salonFailure || ""');
      if (failure) { miss('the page says: ' + failure); continue; }
      ++played;
      const step = (n) => browser.evaluate(`Module._salon_web_step(${n}), true`);
      const report = async () => JSON.parse(await browser.evaluate('UTF8ToString(Module._salon_web_report())'));
      const setHidden = (hidden) => browser.evaluate(`(function() {
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => ${hidden}});
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}'});
        document.dispatchEvent(new Event('visibilitychange'));
        return true; })()`);
      // The page fits the canvas on the browser's next animation frame.
      const settle = () => browser.evaluate('new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))');
      await settle();
      let dumps = 0;
      for (const raw of scenario.steps) {
        if (typeof raw === 'object') {
          const want = raw.dump;
          const ended = await browser.evaluate('!!Module.salonEnded');
          const r = ended ? null : await report();
          const got = ended ? {ended: true} : {
            scene: r.scene, exitVisible: r.settings.exitVisible, dialog: dialogShown(r), banner: r.player.bannerVisible,
            gate: r.gate.shown, background: r.player.background, window: r.player.window,
            turnPicture: r.player.turnPicture, ended: false,
            held: await browser.evaluate('!!Module.salonAudioHeld'),
          };
          for (const [key, value] of Object.entries(want))
            if (got[key] !== value) miss(`dump ${dumps}: ${key} is ${JSON.stringify(got[key])}, want ${JSON.stringify(value)}`);
          if (want.window && !browser.consoleLines.slice(firstLine).some((l) => l.includes(want.window)))
            miss(`the log does not say '${want.window}'`);
          const png = await browser.screenshot();
          writeFileSync(join(o.out, `scenario-${index}-dump-${dumps}-${size[0]}x${size[1]}.png`), png);
          if (want.ended) {
            // The goodbye picture covers the tab with its play button; nothing runs or sounds.
            const goodbye = await browser.evaluate(`(function() {
              const g = document.getElementById('goodbye'), b = document.getElementById('goodbye-play');
              if (!g || !b) return null;
              const r = b.getBoundingClientRect();
              return {cover: g.getBoundingClientRect().width >= innerWidth, w: r.width, x: r.left + r.width / 2,
                      y: r.top + r.height / 2}; })()`);
            if (!goodbye || !goodbye.cover || goodbye.w < 80) miss(`no goodbye picture with a big play button: ${JSON.stringify(goodbye)}`);
            const frames = await browser.evaluate('Module._salon_web_counter(0)');
            await step(10);
            await new Promise((done) => setTimeout(done, 200));
            if (await browser.evaluate('Module._salon_web_counter(0)') !== frames) miss('frames still run after the end');
            if (!await browser.evaluate('!!Module.salonAudioHeld')) miss('the sound is not held after the end');
            const picture = readPng(png);
            if (picture.width !== size[0]) miss(`the goodbye screenshot is ${picture.width} wide`);
            writeFileSync(join(o.out, 'goodbye.png'), png);
            // Its play button starts the game again.
            if (goodbye) {
              const loaded = browser.once('Page.loadEventFired');
              for (const type of ['mousePressed', 'mouseReleased'])
                await browser.send('Input.dispatchMouseEvent', {type, x: goodbye.x, y: goodbye.y, button: 'left', clickCount: 1});
              await loaded;
              await browser.waitFor('window.Module && Module.calledRun', 20, 'the game to start again');
              if (await browser.evaluate('!!Module.salonEnded || !!document.getElementById("goodbye")'))
                miss('the play button did not start the game again');
            }
          }
          ++dumps;
          if (got.ended) break;
          continue;
        }
        const words = raw.split(/\s+/);
        const place = (name) => table.places[name];
        switch (words[0]) {
          case 'wait': await step(Math.ceil(Number(words[1]) * 30 - 1e-6)); break;
          case 'tap': {
            const [dx, dy] = words.length === 2 ? place(words[1]) : [Number(words[1]), Number(words[2])];
            const [x, y] = toPage(size, dx, dy);
            await browser.touch('touchStart', x, y); await step(1);
            await browser.touch('touchEnd', x, y); await step(1);
            break;
          }
          case 'key': {
            for (let i = 0; i < Number(words[2] || 1); ++i) {
              await browser.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27});
              await browser.send('Input.dispatchKeyEvent', {type: 'keyUp', key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27});
            }
            await step(1);
            break;
          }
          case 'background': await setHidden(true); break;
          case 'foreground': await setHidden(false); break;
          case 'resize':
            size = [Number(words[1]), Number(words[2])];
            await metrics();
            await settle();
            await step(1);
            break;
          case 'await':
            await step(150);
            for (let i = 0; ; ++i) {
              if ((await report()).player.bannerVisible) break;
              if (i > BANNER_SECONDS * 10) { miss('the banner never came'); break; }
              await step(3);
              await new Promise((done) => setTimeout(done, 100));
            }
            break;
          default: throw new Error(`player_core_test: unknown step '${raw}'`);
        }
      }
      if (browser.consoleErrors.length) miss('console errors: ' + browser.consoleErrors.splice(0).join(' | '));
      if (o.verbose) console.log(browser.consoleLines.slice(firstLine).join('\n'));
    }
  } finally {
    await browser.close();
  }
  for (const m of misses) console.log('player core (browser): ' + m);
  console.log(`player core (browser): ${played} scenarios played, ${misses.length} misses`);
  process.exit(misses.length ? 1 : 0);
}

main().catch((e) => {
  console.log('player core (browser): ' + (e.stack || e));
  process.exit(1);
});
