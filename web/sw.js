// The game's service worker: after the first visit the page, the program, the pack and the
// chosen language's voices are kept in one cache per build, so the game starts without a
// network. The site builder (tools/web/make_site.py) writes the SITE line below: the build's
// id, the page, the site settings file, the files every language needs and each language's own.
//
// - The page is asked of the network first (at most PAGE_WAIT_MS), else the kept one, so an
//   online visit always gets the newest page and an offline one the last kept.
// - The build's other files have names that change with their content: kept ones are answered
//   at once, never asked again.
// - The site settings are asked of the network first, else the kept ones.
// - Everything else (promotion feeds and pictures, pages of other servers) is the network's
//   alone: never kept, never answered stale; offline the game shows its placeholders.
// A new build installs its cache complete (or not at all), takes over, and drops the old ones.
'use strict';

const SITE = {build: 'unbuilt', page: 'index.html', settings: 'site.json', core: [], languages: {}};
const CACHE_PREFIX = 'salon-';
const CACHE = CACHE_PREFIX + SITE.build;
// The languages kept, under a name of its own in the cache, so the next build keeps them too.
const KEPT_LANGUAGES = '.salon-languages';
const PAGE_WAIT_MS = 4000;

const scope = () => self.registration.scope;
const address = (name) => new URL(name, scope()).href;
const built = new Set([...SITE.core, ...Object.values(SITE.languages).flat()].map(address));

function spoken(code) {
  const base = String(code || '').toLowerCase().split(/[-_.]/)[0];
  return Object.prototype.hasOwnProperty.call(SITE.languages, base) ? base : '';
}

async function keptLanguages(cache) {
  const answer = await cache.match(address(KEPT_LANGUAGES));
  return answer ? answer.json().catch(() => []) : [];
}

// Adds `languages`' own files to `cache` (those missing), and notes them as kept.
async function keepLanguages(cache, languages) {
  const wanted = [...new Set([...(await keptLanguages(cache)), ...languages.map(spoken).filter(Boolean)])];
  const files = wanted.flatMap((l) => SITE.languages[l]).map(address);
  const missing = [];
  for (const file of files) if (!(await cache.match(file))) missing.push(file);
  await cache.addAll(missing);
  await cache.put(address(KEPT_LANGUAGES), new Response(JSON.stringify(wanted),
                                                        {headers: {'Content-Type': 'application/json'}}));
}

async function install() {
  // The languages the builds before kept; the page tells which it speaks once this worker is
  // active (its voices come from the browser's cache then: the page has just fetched them).
  const languages = [];
  for (const name of await caches.keys())
    if (name.startsWith(CACHE_PREFIX) && name !== CACHE) languages.push(...await keptLanguages(await caches.open(name)));
  // The page must be this build's: a host still being updated may hand out the old one.
  const page = await fetch(address(SITE.page), {cache: 'reload'});
  const text = await page.clone().text();
  if (!page.ok || !text.includes('"build":"' + SITE.build + '"'))
    throw new Error(`the page at ${page.url} is not of build ${SITE.build} (HTTP ${page.status}); trying again later`);
  // All of the build's files or none: a cache half filled is dropped.
  await caches.delete(CACHE);
  const cache = await caches.open(CACHE);
  try {
    await cache.put(address(SITE.page), page);
    await cache.addAll(SITE.core.map((name) => new Request(address(name), {cache: name === SITE.settings ? 'reload' : 'default'})));
    await keepLanguages(cache, languages);
  } catch (e) {
    await caches.delete(CACHE);
    throw e;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page tells which language the game speaks; its voices are kept from then on.
self.addEventListener('message', (event) => {
  const data = event.data || {};
  if (data.type !== 'language') return;
  event.waitUntil(caches.open(CACHE).then((cache) => keepLanguages(cache, [data.language]))
    .catch((e) => console.warn(`salon: the voices of '${data.language}' are not kept offline: ${e.message}`)));
});

// The network's answer within `waitMs` (a server error counts as none), else the kept one;
// `store` keeps a good answer for the next time.
async function networkFirst(request, kept, waitMs, store) {
  const cache = await caches.open(CACHE);
  const asked = fetch(request).then((answer) => {
    if (answer.status >= 500) throw new Error('HTTP ' + answer.status);
    if (store && answer.ok) cache.put(kept, answer.clone());
    return answer;
  });
  let timer;
  const late = new Promise((resolve, reject) => { timer = setTimeout(() => reject(new Error('no answer in time')), waitMs); });
  try {
    return await Promise.race([asked, late]);
  } catch (e) {
    const answer = await cache.match(kept);
    if (answer) return answer;
    return asked;  // nothing kept: the network's own answer or error, whenever it comes
  } finally {
    clearTimeout(timer);
  }
}

async function keptFirst(request) {
  const answer = await caches.match(request, {cacheName: CACHE});
  return answer || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const plain = url.origin + url.pathname;
  if (request.mode === 'navigate') {
    if (plain === scope() || plain === address(SITE.page))
      event.respondWith(networkFirst(request, address(SITE.page), PAGE_WAIT_MS, false));
    return;
  }
  if (plain === address(SITE.settings)) {
    event.respondWith(networkFirst(request, address(SITE.settings), PAGE_WAIT_MS, true));
  } else if (built.has(plain) && !url.search) {
    event.respondWith(keptFirst(request));
  }
});
