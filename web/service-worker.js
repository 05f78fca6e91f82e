// Tovertal works offline after its first visit: every file of the page is kept in a cache as it
// is fetched. The network goes first, so a new version on the server is taken at once; without
// a network the kept copy serves.
'use strict';
const CACHE = 'tovertal';
const PAGE = ['./', './index.html', './tovertal-page.js', './data-bar.js', './print-view.js',
              './vendor/fflate/fflate.js', './tovertal.js',
              './tovertal.wasm', './manifest.webmanifest',
              './icons/hicolor/32x32/apps/tovertal.png',
              './icons/hicolor/192x192/apps/tovertal.png',
              './icons/hicolor/512x512/apps/tovertal.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PAGE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, {ignoreSearch: true})));
});
