// Runs inside the game's module before main: the save folder on the
// browser's storage, the page's lifecycle, the back gesture and sharing.
// The page (index.html) sets Module.canvas and the notices.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // Settings and wallet live in /save, copied to IndexedDB. The game starts
  // only once the last copy is read back, so it finds itself where it was.
  FS.mkdir('/save');
  function refused(err) {
    // Private modes and full disks refuse; the game still plays from memory.
    Module.mofutamaStorageError = String(err && err.message || err);
    console.warn('saves: the browser storage cannot be used: ' + Module.mofutamaStorageError);
  }
  var idb = typeof indexedDB !== 'undefined' ? indexedDB : window.indexedDB;
  if (!idb) {
    refused('this browser keeps no IndexedDB here');
  } else {
    FS.mount(IDBFS, {}, '/save');
    Module.mofutamaStorageMounted = true;
    addRunDependency('mofutama-saves');
    FS.syncfs(true, function (err) {
      if (err) refused(err);
      removeRunDependency('mofutama-saves');
    });
  }
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().catch(function () {});
  }
});

// One copy to IndexedDB at a time, and at most one more after it: each copy
// takes whatever the folder holds when it starts. An IndexedDB transaction
// is whole or absent, so the stored files are always those of one moment.
(function () {
  var running = false, again = false;
  Module.mofutamaSync = function () {
    if (running) { again = true; return; }
    running = true;
    var sync = Module.mofutamaStorageMounted ? function (done) { FS.syncfs(false, done); }
                                             : function (done) { setTimeout(done, 0, Module.mofutamaStorageError); };
    sync(function (err) {
      running = false;
      var message = err ? String(err && err.message || err) : '';
      if (Module._mofutama_sync_done) {
        var ptr = 0;
        if (message) {
          var bytes = lengthBytesUTF8(message) + 1;
          ptr = _malloc(bytes);
          stringToUTF8(message, ptr, bytes);
        }
        Module._mofutama_sync_done(err ? 0 : 1, ptr);
        if (ptr) _free(ptr);
      }
      if (again) { again = false; Module.mofutamaSync(); }
    });
  };
  Module.mofutamaSyncIdle = function () { return !running && !again; };
})();

// Hidden is the app's background (the time is saved), shown its foreground
// (the time away is credited). pagehide covers pages closed or frozen
// without a visibility change.
(function () {
  var hidden = false;
  function hide() {
    if (hidden || !Module._mofutama_page_hidden || !runtimeInitialized) return;
    hidden = true;
    Module._mofutama_page_hidden();
  }
  function show() {
    if (!hidden || !Module._mofutama_page_shown || !runtimeInitialized) return;
    hidden = false;
    Module._mofutama_page_shown();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hide(); else show();
  });
  window.addEventListener('pagehide', hide);
  window.addEventListener('pageshow', function (e) { if (e.persisted) show(); });
})();

// The back gesture: one extra history entry, taken back by each back and
// handed to the game as its back key.
(function () {
  var armed = false;
  function arm() {
    if (armed) return;
    armed = true;
    history.pushState({ mofutama: true }, '');
  }
  // Browsers only keep entries pushed after the player touched the page.
  window.addEventListener('pointerdown', arm, { once: true });
  window.addEventListener('popstate', function () {
    if (!armed) return;
    armed = false;
    if (Module._mofutama_back) Module._mofutama_back();
    arm();
  });
  Module.mofutamaLeaveHistory = function () {
    if (armed) { armed = false; history.back(); }
  };
})();

// The share sheet where there is one, else the share link in a new tab.
Module.mofutamaShare = function (text) {
  if (navigator.share) {
    navigator.share({ text: text }).catch(function () {});
    return;
  }
  window.open('https://twitter.com/intent/tweet?text=' + encodeURIComponent(text), '_blank', 'noopener');
};
