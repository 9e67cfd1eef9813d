import {launchBrowser} from './browser.mjs';
const b = await launchBrowser('/usr/bin/chromium');
await b.openPage();
await b.navigate(process.argv[2] + '?promo=none');
await b.waitFor('window.salonFirstScreenMs', 20);
await new Promise(r => setTimeout(r, 1500));
const m = await b.send('Page.getAppManifest');
console.log(m.url, m.errors, m.manifestId || '', (m.data||'').slice(0, 80));
console.log(JSON.stringify(await b.send('Page.getInstallabilityErrors')));
try { console.log(JSON.stringify(await b.send('Page.getManifestIcons'))?.slice(0,100)); } catch (e) { console.log(e.message); }
try {
  const id = process.argv[2];
  console.log(await b.send('PWA.install', {manifestId: id}, null));
  const l = await b.send('PWA.launch', {manifestId: id}, null);
  console.log(l);
  console.log(JSON.stringify((await b.send('Target.getTargets', {}, null)).targetInfos.map(t => [t.type, t.url, t.targetId])));
} catch (e) { console.log('pwa', e.message); }
console.log(b.consoleErrors);
await b.close();
