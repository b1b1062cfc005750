// Keeps the game for offline play. Each version of the site has its own
// cache. Installed after the page's first frame, it keeps what that frame
// needed (the browser's own cache answers: nothing comes twice), then what
// the page fetches through it, then, when the page says it has all it
// wants, the rest of its screen class, and last the other class's pictures
// (a turned phone or another window of the other shape plays offline too). The page lets a new version take
// over when the player leaves, and the old cache goes then.
const VERSION = '@VERSION@';
const CORE = @CORE@;
// Every file the site serves, with the screen class of those of one.
const FILES = @FILES@;
const CACHE = 'mofutama-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(CORE)));
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
  if (event.data && event.data.fill !== undefined) event.waitUntil(fill(event.data.fill));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => {
    const old = names.filter((n) => n.startsWith('mofutama-') && n !== CACHE);
    return Promise.all(old.map((n) => caches.delete(n))).then(() => {
      // The first version takes the page that installed it at once; a new
      // one only serves pages opened after it.
      if (old.length === 0) return self.clients.claim();
    });
  }));
});

// One file at a time: the player may still be playing.
async function fill(screenClass) {
  const cache = await caches.open(CACHE);
  const own = FILES.filter(([, cls]) => !cls || cls === screenClass);
  const other = FILES.filter(([, cls]) => cls && cls !== screenClass);
  for (const [url] of own.concat(other)) {
    if (await cache.match(url, { ignoreSearch: true })) continue;
    try {
      const res = await fetch(url);
      if (res.ok) await cache.put(url, res);
    } catch (e) {
      return;  // offline: tried again on the next visit
    }
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request).then((res) => {
      if (res.ok && !new URL(request.url).search) cache.put(request, res.clone());
      return res;
    }))));
});
