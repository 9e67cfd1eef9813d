// A small driver for headless Chromium over the DevTools protocol, with no packages beyond
// Node itself (run node with --experimental-websocket on Node 20). It starts Chromium with a
// fresh profile, opens one page and offers what the browser test needs: navigate, evaluate,
// touches, screenshots, and the console's errors.

import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

export async function launchBrowser(executable, {width = 960, height = 640, extraArgs = []} = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'salon-chromium-'));
  // The screen is larger than any page a test emulates, so that in fullscreen (which the page
  // asks for on the first tap) every touch still lands on the page.
  const args = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--remote-debugging-port=0', `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
    '--screen-info={2560x1600}',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--no-default-browser-check', '--disable-extensions', '--mute-audio', '--hide-scrollbars',
    '--autoplay-policy=no-user-gesture-required', '--disable-features=Translate,MediaRouter',
  ];
  // Chromium refuses to run as root with its sandbox; only then is it turned off.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push(...extraArgs);
  if (!extraArgs.some((a) => a.startsWith('--app='))) args.push('about:blank');
  const child = spawn(executable, args, {stdio: ['ignore', 'ignore', 'pipe']});
  let stderr = '';
  const endpoint = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('Chromium did not start within 20 s:\n' + stderr)), 20000);
    child.stderr.on('data', (d) => {
      stderr += d.toString();
      const m = stderr.match(/DevTools listening on (ws:\/\/\S+)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`Chromium exited (${code}):\n${stderr}`)); });
  });
  const browser = new Browser(child, profile, endpoint);
  await browser.connect();
  return browser;
}

class Browser {
  constructor(child, profile, endpoint) {
    this.child = child;
    this.profile = profile;
    this.endpoint = endpoint;
    this.nextId = 0;
    this.waiting = new Map();
    this.listeners = [];
    this.consoleErrors = [];
    this.consoleLines = [];
  }

  connect() {
    return new Promise((resolve, reject) => {
      this.ws = new WebSocket(this.endpoint);
      this.ws.onopen = resolve;
      this.ws.onerror = (e) => reject(new Error('cannot reach Chromium: ' + e.message));
      this.ws.onmessage = (event) => this.received(JSON.parse(event.data));
    });
  }

  received(message) {
    if (message.id !== undefined) {
      const w = this.waiting.get(message.id);
      if (!w) return;
      this.waiting.delete(message.id);
      if (message.error) w.reject(new Error(`${w.method}: ${message.error.message}`));
      else w.resolve(message.result);
      return;
    }
    for (const l of this.listeners) l(message);
  }

  send(method, params = {}, sessionId = this.session) {
    const id = ++this.nextId;
    const body = {id, method, params};
    if (sessionId) body.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, {resolve, reject, method});
      this.ws.send(JSON.stringify(body));
    });
  }

  // Opens the one page and starts collecting its console.
  async openPage({width = 960, height = 640} = {}) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'}, null);
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true}, null);
    this.session = sessionId;
    this.listeners.push((m) => {
      if (m.sessionId !== this.session) return;
      if (m.method === 'Runtime.consoleAPICalled') {
        const text = m.params.args.map((a) => a.value !== undefined ? String(a.value) : a.description || '').join(' ');
        this.consoleLines.push(`${m.params.type}: ${text}`);
        if (m.params.type === 'error' || m.params.type === 'assert') this.consoleErrors.push(text);
      } else if (m.method === 'Runtime.exceptionThrown') {
        const d = m.params.exceptionDetails;
        this.consoleErrors.push('uncaught: ' + ((d.exception && d.exception.description) || d.text));
      } else if (m.method === 'Log.entryAdded' && m.params.entry.level === 'error') {
        this.consoleErrors.push(`${m.params.entry.source}: ${m.params.entry.text} ${m.params.entry.url || ''}`);
      }
    });
    await this.send('Runtime.enable');
    await this.send('Log.enable');
    await this.send('Page.enable');
    await this.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: false});
    await this.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  }

  async navigate(url) {
    const loaded = this.once('Page.loadEventFired');
    await this.send('Page.navigate', {url});
    await loaded;
  }

  async reload() {
    const loaded = this.once('Page.loadEventFired');
    await this.send('Page.reload', {ignoreCache: false});
    await loaded;
  }

  once(method) {
    return new Promise((resolve) => {
      const l = (m) => {
        if (m.method !== method || m.sessionId !== this.session) return;
        this.listeners.splice(this.listeners.indexOf(l), 1);
        resolve(m.params);
      };
      this.listeners.push(l);
    });
  }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) throw new Error(`evaluate ${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Waits until `expression` is truthy (polled), at most `seconds`.
  async waitFor(expression, seconds, what) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const v = await this.evaluate(expression);
      if (v) return v;
      if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what || expression}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  // One touch phase ('touchStart', 'touchMove', 'touchEnd') of finger 1 at page pixel (x, y).
  touch(type, x, y) {
    const touchPoints = type === 'touchEnd' ? [] : [{x, y, id: 1, radiusX: 1, radiusY: 1, force: 1}];
    return this.send('Input.dispatchTouchEvent', {type, touchPoints});
  }

  async screenshot() {
    const r = await this.send('Page.captureScreenshot', {format: 'png', captureBeyondViewport: false});
    return Buffer.from(r.data, 'base64');
  }

  async close() {
    try { await this.send('Browser.close', {}, null); } catch (e) { /* already gone */ }
    await new Promise((resolve) => {
      const timer = setTimeout(() => { this.child.kill('SIGKILL'); resolve(); }, 5000);
      this.child.on('exit', () => { clearTimeout(timer); resolve(); });
      if (this.child.exitCode !== null) { clearTimeout(timer); resolve(); }
    });
    try { this.ws.close(); } catch (e) { /* closed */ }
    rmSync(this.profile, {recursive: true, force: true});
  }
}
