// The page's service worker: every file of this build is kept in one cache, so the game starts
// and plays offline. The big files carry a hash of their content in their names and are served
// from the cache first; the page itself is asked of the network first, so a new build is seen
// as soon as there is a connection, and comes from the cache when there is none.
const VERSION = '@VERSION@';
const FILES = "@PAGE_FILES@";
const CACHE = 'swarmfire-' + VERSION;
const HASHED = /\.[0-9a-f]{12}\.(js|wasm|data)$/;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('swarmfire-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

async function cacheFirst(request) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(request, { ignoreSearch: true });
  if (hit) return hit;
  const response = await fetch(request);
  if (response.ok) cache.put(request, response.clone());
  return response;
}

async function networkFirst(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    // Kept under its path alone: the address's run options do not make another copy.
    const url = new URL(request.url);
    if (response.ok) cache.put(url.origin + url.pathname, response.clone());
    return response;
  } catch (offline) {
    const hit = await cache.match(request, { ignoreSearch: true }) ||
      (request.mode === 'navigate' ? await cache.match('index.html') : undefined);
    if (hit) return hit;
    throw offline;
  }
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(HASHED.test(url.pathname) ? cacheFirst(event.request) : networkFirst(event.request));
});
