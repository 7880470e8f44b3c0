// The service worker: keeps the game's files so that it starts without a network (a match
// against the computer needs nothing else). The game's files are served from the cache
// and refreshed when a new build changes the cache name; the online service's requests
// always go to the network.
const CACHE = '@CACHE_NAME@';
const FILES = ['./', 'index.html', 'page.css', 'page.js', 'backgammon.js', 'backgammon.wasm',
               'backgammon.data', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name !== CACHE).map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const url = new URL(event.request.url);
  const own = url.origin === self.location.origin && event.request.method === 'GET';
  const name = url.pathname.substring(url.pathname.lastIndexOf('/') + 1);
  if (!own || !(name === '' || FILES.includes(name))) {
    return;  // the online service: straight to the network
  }
  event.respondWith(caches.open(CACHE).then(cache =>
    cache.match(event.request, { ignoreSearch: true }).then(hit => hit || fetch(event.request))));
});
