// The page's service worker: it keeps the site's files, so that after one visit the page opens
// and runs with no network. The build puts SITE_FILES (every file of the site) and SITE_CACHE
// (a name made of their contents) in front of this text, so each build is a new worker with a
// cache of its own.
//
// The network comes first: while the server answers, the page is always the server's current
// build, whole; the kept copy answers only when the network fails. A new worker keeps its build
// before it takes over, and then deletes every other cache: an old build is never served again.
'use strict';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(SITE_CACHE)
    .then((cache) => cache.addAll(SITE_FILES.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== SITE_CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(() =>
    caches.open(SITE_CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((kept) => kept || Response.error())));
});
