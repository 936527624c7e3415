// The page's service worker: it keeps every file of one build of the game in
// one cache, named after the build's content, and serves the page from it, so
// the game starts with the network off once it has been visited.
//
// A newer build is fetched whole into a cache of its own while the page plays
// (each file checked against the hash the build wrote here), and waits. The
// page hands over to it when it starts next, before it loads any of the game's
// files, so a page never runs a new script with an old wasm or data file. The
// older caches are deleted once the new one is complete and in use.
'use strict';

// Written by the build (web/stamp.cmake): the cache's name and each file with its SHA-256.
const CACHE = '@ROCKBORE_CACHE@';
const FILES = @ROCKBORE_FILES@;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(file) {
  // Past the HTTP cache: an older copy there must not end up in this build's cache.
  const response = await fetch(new Request(file.url, { cache: 'reload' }));
  if (!response.ok) throw new Error(`${file.url}: HTTP ${response.status}`);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== file.sha256) throw new Error(`${file.url} is not the file of this build`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      // Every file or none: a failed or mixed download leaves no cache behind,
      // and the install fails (the browser tries again later).
      const responses = await Promise.all(FILES.map(fetchChecked));
      const cache = await caches.open(CACHE);
      await Promise.all(FILES.map((file, i) => cache.put(file.url, responses[i])));
    })().catch(async (err) => {
      await caches.delete(CACHE);
      throw err;
    }),
  );
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith('rockbore-') && name !== CACHE) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      // The page is cached as "./" whatever its query (?seed=7) or name.
      const page = request.mode === 'navigate' || url.pathname.endsWith('/index.html');
      const hit = await cache.match(page ? './' : request, { ignoreSearch: true });
      return hit || fetch(request);
    })(),
  );
});
