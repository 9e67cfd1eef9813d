// The four activities' demo scripts (tools/demo) played in headless Chromium to their ends, on
// the page's stepped clock and through real touch events, and held against the headless
// runner playing the same scripts: at every `dump` the same scene and the same nodes, at every
// `screenshot` the same picture within the browser test's limits. A script that leans on
// something a real screen does not do (a move to where the finger already is makes no event)
// sticks in the page and fails here.
//
//   node --experimental-websocket tests/web/demo_scripts_test.mjs --chromium PATH
//        --url http://127.0.0.1:PORT/ --demo tools/demo --reference DIR --out DIR [--scripts a,b]
// REFERENCE holds the runner's play of each script: DIR/NAME/report.jsonl and its pictures;
// --scripts plays only the named ones (all four by default).

import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {launchBrowser} from './browser.mjs';
import {comparePictures, readPng} from './png.mjs';
import {parseScript, playInput} from './script_play.mjs';

// Each script's end, as its last dump must show it in the page (the runner agreeing is not
// enough: a script that sticks on both sides would agree too): make-up's last category, the
// lens, put on; the other activities' level-complete popup.
const popupShown = (n) => n.visible && n.path.endsWith('/levelUpMenu/popup');
const ENDS = {
  makeup: {what: 'the lens of the last category put on',
           shows: (n) => n.visible && n.path.endsWith('lensBone/lens') && (n.picture || '').startsWith('makeUp/item_3/')},
  grooming: {what: 'the level-complete popup', shows: popupShown},
  garden: {what: 'the level-complete popup', shows: popupShown},
  kitchen: {what: 'the level-complete popup', shows: popupShown},
};
const DEMO_SCRIPTS = Object.keys(ENDS);
// Identical scenes differ by 0.4-1.3 levels on average with under 1.5 % of pixels far off
// (browser_test.mjs); the completion bursts' confetti, which the page scatters otherwise than
// the runner, add up to 4.5 levels and 5.3 % far off (measured on these scripts). A wrong
// scene, a missing layer or a stage that did not finish is 20 levels and more. The host's top
// band (96 rows) is not compared.
const MAX_MEAN_LEVELS = 8.0;
const MAX_FAR_SHARE = 0.1;
const HOST_BAND_ROWS = 96;

function options() {
  const o = {};
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; i += 2) o[a[i].replace(/^--/, '')] = a[i + 1];
  for (const k of ['chromium', 'url', 'demo', 'reference', 'out'])
    if (!o[k]) throw new Error(`demo_scripts_test: --${k} is missing`);
  return o;
}

const nodeList = (report) => report.nodes.map((n) => `${n.path} ${n.type} ${n.visible}`);

/// The first line where two node lists part, for the failure message.
function firstDifference(got, want) {
  for (let i = 0; i < Math.max(got.length, want.length); ++i)
    if (got[i] !== want[i]) return `page: ${got[i] ?? '(none)'} / runner: ${want[i] ?? '(none)'}`;
  return '';
}

async function playScript(browser, o, name, failures) {
  const fail = (message) => failures.push(`${name}: ${message}`);
  const reference = join(o.reference, name);
  const wanted = readFileSync(join(reference, 'report.jsonl'), 'utf8').split('\n').filter(Boolean)
    .map((l) => JSON.parse(l));
  const out = join(o.out, name);
  mkdirSync(out, {recursive: true});

  // A fresh writable folder, as the runner's: the page's IndexedDB of the last script goes.
  await browser.navigate('about:blank');
  await browser.send('Storage.clearDataForOrigin', {origin: new URL(o.url).origin, storageTypes: 'all'});
  await browser.navigate(o.url + '?promo=none&clock=manual');
  await browser.waitFor('window.Module && Module.calledRun || window.salonFailure', 20, 'the game to start');
  const failure = await browser.evaluate('window.salonFailure || ""');
  if (failure) throw new Error(`${name}: the page says: ${failure}`);

  let dumps = 0;
  let last = null;
  const pictures = [];
  for (const c of parseScript(readFileSync(join(o.demo, name + '.script'), 'utf8'))) {
    if (await playInput(browser, c)) continue;
    if (c.kind === 'screenshot') {
      const png = await browser.screenshot();
      writeFileSync(join(out, c.args[0]), png);
      const d = comparePictures(readPng(png), readPng(readFileSync(join(reference, c.args[0]))), {fromRow: HOST_BAND_ROWS});
      pictures.push(+d.meanLevels.toFixed(2));
      if (d.meanLevels > MAX_MEAN_LEVELS || d.farShare > MAX_FAR_SHARE)
        fail(`line ${c.line}: ${c.args[0]} differs from the runner's by ${d.meanLevels.toFixed(2)} levels on average ` +
             `with ${(d.farShare * 100).toFixed(2)} % of pixels far off`);
    } else if (c.kind === 'dump') {
      const got = JSON.parse(await browser.evaluate('UTF8ToString(Module._salon_web_report())'));
      const want = wanted[dumps++];
      if (!want) { fail(`line ${c.line}: the runner wrote no report line for this dump`); continue; }
      if (got.scene !== want.scene) fail(`line ${c.line}: the page shows ${got.scene}, the runner ${want.scene}`);
      const diff = firstDifference(nodeList(got), nodeList(want));
      if (diff) fail(`line ${c.line}: the nodes differ (${diff})`);
      last = got;
    } else {
      throw new Error(`${name}.script:${c.line}: '${c.kind}' is not played by the browser`);
    }
  }
  if (dumps !== wanted.length) fail(`${dumps} dumps played, the runner wrote ${wanted.length}`);
  const ended = !!last && last.nodes.some(ENDS[name].shows);
  if (!ended) fail(`the last dump does not show the script's end (${ENDS[name].what}): it stuck on the way`);
  return {dumps, pictures, ended};
}

async function main() {
  const o = options();
  mkdirSync(o.out, {recursive: true});
  const failures = [];
  const figures = {};
  const browser = await launchBrowser(o.chromium);
  try {
    await browser.openPage();
    const names = o.scripts ? o.scripts.split(',') : DEMO_SCRIPTS;
    for (const name of names) {
      if (!ENDS[name]) throw new Error(`--scripts: '${name}' is not one of ${DEMO_SCRIPTS.join(', ')}`);
      figures[name] = await playScript(browser, o, name, failures);
    }
    if (browser.consoleErrors.length) failures.push('console errors:\n  ' + browser.consoleErrors.join('\n  '));
  } finally {
    await browser.close();
  }
  console.log('demo scripts in the browser: ' + JSON.stringify(figures));
  if (failures.length) {
    console.error('demo scripts test FAILED:\n- ' + failures.join('\n- '));
    process.exit(1);
  }
  console.log('demo scripts test passed');
}

main().catch((e) => {
  console.error('demo scripts test FAILED: ' + (e.stack || e));
  process.exit(1);
});
