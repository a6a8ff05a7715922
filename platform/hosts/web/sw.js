// The page's service worker: the page's files kept in the browser's cache,
// so that the page (and the app a home screen made of it) starts with no
// network. The build writes the list of the files and a version, a hash of
// them all: a new build gives a new worker, which fetches the new files and
// then removes the cache of the old ones. Drive C: and the settings are in
// the browser's IndexedDB, which this worker never touches.
"use strict";
const Version = "@PAGE_VERSION@";
const Files = [@PAGE_FILES@];
// One cache per place of the page (its scope) and version.
const Prefix = "pelmora " + self.registration.scope + " ";
const Kept = Prefix + Version;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(Kept).then(function (cache) {
    return cache.addAll(Files.map(function (file) { return new Request(file, { cache: "no-cache" }); }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.startsWith(Prefix) && name !== Kept; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// A file of the page from the cache, whatever the address's options; the
// network for anything else (a script fetched beside the page).
self.addEventListener("fetch", function (event) {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const file = url.pathname.slice(scope.pathname.length) || "index.html";
  if (Files.indexOf(file) < 0) return;
  event.respondWith(caches.open(Kept).then(function (cache) {
    return cache.match(file);
  }).then(function (kept) {
    return kept || fetch(event.request);
  }));
});
