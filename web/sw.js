// The game's copy on the device: the first visit stores one build's page, program, data and
// icons (each checked against the build's list of hashes, so two builds are never mixed), and
// later launches start from it, with or without a network. A new build is fetched in the
// background while the old one plays and is taken at the next launch. Everything else (the
// clock's requests) goes to the network as usual.
'use strict';
const BUILD = '__HF_BUILD__';
const FILES = __HF_FILES__;  // file name -> SHA-256 (hex) of its bytes in this build
const CACHE = 'hoopfall-' + BUILD;
const BASE = new URL('./', self.location).href;
// Names carrying their content's hash never change, so the HTTP cache may answer for them.
const HASHED = /\.[0-9a-f]{10}\.[a-z]+$/;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// This build's copy of `name`: the one already stored (a file unchanged since the last build,
// or stored by an install that was cut short) when its bytes match, else a download.
async function fetchVerified(name, hash) {
  const url = BASE + name;
  const stored = await caches.match(url);
  if (stored) {
    const bytes = await stored.clone().arrayBuffer();
    if ((await sha256(bytes)) === hash) return stored;
  }
  const res = await fetch(url, { cache: HASHED.test(name) ? 'default' : 'no-cache' });
  if (!res.ok) throw new Error(`${name}: ${res.status}`);
  const bytes = await res.arrayBuffer();
  // The server already has a newer build (or a proxy mangled it): this install fails and the
  // browser tries again at the next launch.
  if ((await sha256(bytes)) !== hash) throw new Error(`${name} is not of build ${BUILD}`);
  return new Response(bytes, { headers: { 'Content-Type': res.headers.get('Content-Type') || '' } });
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const entries = await Promise.all(Object.entries(FILES).map(async ([name, hash]) =>
      [name, await fetchVerified(name, hash)]));
    await Promise.all(entries.map(([name, res]) => cache.put(BASE + name, res)));
    // The old build's page has everything it needs loaded; the next launch takes this one.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith('hoopfall-') && key !== CACHE) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || !req.url.startsWith(BASE)) return;
  const url = new URL(req.url);
  let name = url.pathname.slice(new URL(BASE).pathname.length);
  if (req.mode === 'navigate') {
    if (name !== '' && name !== 'index.html') return;
    name = 'index.html';  // the knobs after "?" are the page's to read
  } else if (url.search) {
    return;  // a question for the server, never answered from the copy
  }
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(BASE + name)) || fetch(req);
  })());
});
