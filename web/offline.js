// Keeps the page for use with no network: once the page has loaded, its service worker (sw.js)
// is registered, and it keeps the site's files. Opened from disk (the single file) there is no
// worker to register, and none is needed.
'use strict';

if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.protocol === 'http:')) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch(() => {
      // Without a worker the page works as before, only not offline.
    });
  });
}
