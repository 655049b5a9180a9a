// The page's service worker: it keeps the site's files, so that after one visit the page opens
// and runs with no network. The build puts SITE_FILES (every file of the site) and SITE_CACHE
// (a name made of their contents) in front of this text, so each build is a new worker with a
// cache of its own.
//
// The network comes first, for a few seconds: while the server answers, the page is always the
// server's current build, whole. The kept copy answers when the network fails, and when it has not
// begun to answer within networkWait (a weak signal, or a server that takes the connection and
// says nothing), so that the page opens all the same; the request to the network is then
// abandoned. A file the worker does not keep is waited for as long as the network takes. A new
// worker keeps its build before it takes over, and then deletes every other cache: an old build
// is never served again.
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

const networkWait = 3000;  // milliseconds

function kept(request) {
  return caches.open(SITE_CACHE).then((cache) => cache.match(request, { ignoreSearch: true }));
}

function fromNetworkOrKept(request) {
  const abandon = new AbortController();
  const network = fetch(request, { signal: abandon.signal });
  let timer;
  const waited = new Promise((resolve) => { timer = setTimeout(resolve, networkWait); });
  return Promise.race([network.then(() => null, () => null), waited.then(() => kept(request))])
    .then((keptCopy) => {
      clearTimeout(timer);
      if (keptCopy) {
        abandon.abort();
        return keptCopy;
      }
      return network.catch(() => kept(request).then((copy) => copy || Response.error()));
    });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fromNetworkOrKept(request));
});
