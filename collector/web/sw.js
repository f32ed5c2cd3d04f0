// Keeps the application's own files so the page opens without network; the API is never
// cached.
const CACHE = 'coletor-v3';
const ARQUIVOS = ['/', '/app.js', '/app.css', '/manifest.webmanifest', '/icone.svg',
  '/dom.mjs', '/banco.mjs', '/servico.mjs', '/envio.mjs', '/sessao.mjs', '/listas.mjs', '/entrada.mjs', '/telas.mjs',
  '/camera.mjs'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(ARQUIVOS)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((nomes) => Promise.all(nomes.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin || url.pathname.startsWith('/api/')) return;
  const chave = url.pathname === '/index.html' ? '/' : url.pathname;
  // Network first (a new version shows at once), the kept copy when there is no network.
  e.respondWith(fetch(e.request)
    .then((r) => {
      if (r.ok) { const copia = r.clone(); caches.open(CACHE).then((c) => c.put(chave, copia)); }
      return r;
    })
    .catch(() => caches.match(chave)));
});
