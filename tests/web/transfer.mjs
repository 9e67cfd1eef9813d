// What crosses the network while a page is used, as the DevTools protocol sees it: every
// response of the page and of its service worker (the worker's own requests are seen in a
// session of its own), with its status, headers, where it came from and its bytes on the wire
// (Network.loadingFinished's encodedDataLength: headers and body as sent, compressed or not).
// An answer the worker gave the page from its cache crossed no network: the worker's own
// request, if it made one, is what is counted.
//
//   const transfers = await watchTransfers(browser);   // before the first navigation
//   await browser.navigate(url); ...
//   transfers.bytes()          // bytes received since the last reset()
//   transfers.responses()      // [{url, status, headers, fromDiskCache, fromServiceWorker, by, bytes}]
//   transfers.reset()

export async function watchTransfers(browser) {
  const sessions = new Map([[browser.session, 'page']]);
  let responses = new Map();  // session + requestId -> entry
  const entry = (sessionId, requestId) => {
    const key = sessionId + ' ' + requestId;
    if (!responses.has(key)) responses.set(key, {url: '', status: 0, headers: {}, bytes: 0, done: false, by: sessions.get(sessionId)});
    return responses.get(key);
  };
  browser.listeners.push((m) => {
    if (m.method === 'Target.attachedToTarget') {
      const child = m.params.sessionId;
      if (m.params.targetInfo.type === 'service_worker') {
        sessions.set(child, 'worker');
        browser.send('Network.enable', {}, child).catch(() => {})
          .then(() => browser.send('Runtime.runIfWaitingForDebugger', {}, child).catch(() => {}));
      } else {
        browser.send('Runtime.runIfWaitingForDebugger', {}, child).catch(() => {});
      }
      return;
    }
    if (!sessions.has(m.sessionId)) return;
    const p = m.params;
    if (m.method === 'Network.requestWillBeSent') {
      entry(m.sessionId, p.requestId).url = p.request.url;
    } else if (m.method === 'Network.responseReceived') {
      const e = entry(m.sessionId, p.requestId);
      e.url = p.response.url;
      e.status = p.response.status;
      e.headers = Object.fromEntries(Object.entries(p.response.headers || {}).map(([k, v]) => [k.toLowerCase(), v]));
      e.fromDiskCache = !!p.response.fromDiskCache;
      e.fromServiceWorker = !!p.response.fromServiceWorker;
    } else if (m.method === 'Network.loadingFinished') {
      const e = entry(m.sessionId, p.requestId);
      e.bytes = e.fromServiceWorker ? 0 : p.encodedDataLength;
      e.done = true;
    } else if (m.method === 'Network.loadingFailed') {
      const e = entry(m.sessionId, p.requestId);
      e.failed = p.errorText;
      e.done = true;
    }
  });
  await browser.send('Network.enable');
  // Service workers are attached as they start, paused until their network is watched.
  await browser.send('Target.setAutoAttach', {autoAttach: true, waitForDebuggerOnStart: true, flatten: true,
                                              filter: [{type: 'service_worker', exclude: false}]}, null);
  return {
    responses: () => [...responses.values()],
    bytes: () => [...responses.values()].reduce((sum, e) => sum + e.bytes, 0),
    pending: () => [...responses.values()].filter((e) => !e.done).length,
    reset: () => { responses = new Map(); },
    // Waits until no request has been open for `quietMs` (at most `seconds`).
    settle: async (quietMs = 1500, seconds = 30) => {
      const end = Date.now() + seconds * 1000;
      let quietSince = Date.now(), count = -1;
      for (;;) {
        const open = [...responses.values()].filter((e) => !e.done).length;
        if (open || responses.size !== count) { quietSince = Date.now(); count = responses.size; }
        if (Date.now() - quietSince >= quietMs) return;
        if (Date.now() > end) throw new Error(`the network did not settle within ${seconds} s`);
        await new Promise((r) => setTimeout(r, 100));
      }
    },
  };
}

// The plain name of a published file ("salon.1f2e3d4c5b.wasm" -> "salon.wasm"), else its own.
export function plainName(url) {
  const file = new URL(url).pathname.split('/').pop() || 'index.html';
  return file.replace(/\.[0-9a-f]{10}(\.[a-z]+)$/, '$1');
}
