// Runs inside the game's module before main: the save folder on the
// browser's storage, the page's lifecycle, the back gesture and sharing.
// The page (index.html) sets Module.canvas and the notices.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // Settings and wallet live in /save, copied to IndexedDB. The game starts
  // only once this page holds the save (one game per save, see
  // mofutamaSave below) and the last copy is read back, so it finds itself
  // where it was and no other tab writes over it.
  FS.mkdir('/save');
  function refused(err) {
    // Private modes and full disks refuse; the game still plays from memory.
    Module.mofutamaStorageError = String(err && err.message || err);
    console.warn('saves: the browser storage cannot be used: ' + Module.mofutamaStorageError);
  }
  var reconcile = IDBFS.reconcile;
  IDBFS.reconcile = function (src, dst, callback) {
    try {
      // A stored record whose time is not a Date (written by something else)
      // cannot be compared: counted as changed, the good file replaces it.
      [src, dst].forEach(function (set) {
        if (set.type !== 'remote') return;
        Object.keys(set.entries).forEach(function (key) {
          if (!(set.entries[key].timestamp instanceof Date)) set.entries[key].timestamp = new Date(0);
        });
      });
      reconcile(src, dst, callback);
    } catch (e) {
      // Thrown inside IndexedDB's callbacks it would end the copy silently.
      callback(e);
    }
  };
  addRunDependency('mofutama-saves');
  Module.mofutamaSave.whenHeld(function () {
    var idb = typeof indexedDB !== 'undefined' ? indexedDB : window.indexedDB;
    if (!idb) {
      refused('this browser keeps no IndexedDB here');
      Module.mofutamaSave.started();
      return;
    }
    function read(err) {
      // Progress that could not be read back is not overwritten by a new game.
      if (err) {
        refused(err);
        Module.mofutamaStorageMounted = false;
      } else {
        Module.mofutamaJournal.putBack();
      }
      Module.mofutamaSave.started();
    }
    try {
      FS.mount(IDBFS, {}, '/save');
      Module.mofutamaStorageMounted = true;
      FS.syncfs(true, read);
    } catch (e) {
      read(e);
    }
  });
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().catch(function () {});
  }
});

// One game per save: the page that plays holds an exclusive Web Lock for its
// whole life, and only it writes to the storage. Another page (a second tab,
// the installed app beside a tab) waits with the page's notice; taking over
// asks the holder to copy its last state and let go (or, if it does not
// answer, steals the lock), and only then reads the save and starts, so
// food left on the floor is handed back once. The page that lost the save
// stops its game and says so.
Module.mofutamaSave = (function () {
  var LOCK = 'mofutama-save';
  // 'waiting' (not started), 'holding', 'leaving' (the last copy runs),
  // 'gone' (the save is another page's), 'unlocked' (no Web Locks here).
  var state = 'waiting', release = null, onHeld = null, queued = null, started = false, answered = false;
  var locks = navigator.locks;
  var channel = locks && typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel(LOCK) : null;

  function notice(kind) {
    if (Module.mofutamaElsewhere) Module.mofutamaElsewhere(kind);
  }
  function hold() {
    if (state !== 'waiting') return null;  // a steal and a queued request both granted
    state = 'holding';
    if (queued) queued.abort();
    notice('');
    var held = new Promise(function (resolve) { release = resolve; });
    onHeld();
    return held;
  }
  // The page holds the lock only through the request that was granted; that
  // request ends early only when another page steals the lock.
  function request(options, unavailable) {
    var mine = false;
    function settled(e) {
      if (!mine || state === 'gone') return;
      console.warn('saves: another page took the save' + (e && e.name ? ' (' + e.name + ')' : ''));
      stop();
    }
    locks.request(LOCK, options, function (lock) {
      if (!lock) {
        unavailable();
        return null;
      }
      if (options.signal) queued = null;  // granted: nothing left to call off
      var held = hold();
      mine = held !== null;
      return held;
    }).then(settled, settled);
  }
  function stop() {
    if (state === 'gone') return;
    state = 'gone';
    if (release) release();
    if (started && Module._mofutama_save_elsewhere) Module._mofutama_save_elsewhere();
    notice('gone');
  }
  // The holder, asked to let go: the game stops (the time of leaving is
  // saved), the last state is copied, and only then the lock goes.
  function handOver() {
    if (state !== 'holding') return;
    state = 'leaving';
    channel.postMessage('leaving');
    if (!started) {
      stop();
      return;
    }
    if (Module._mofutama_save_elsewhere) Module._mofutama_save_elsewhere();
    // Kept in localStorage too, should the last copy be refused.
    Module.mofutamaJournal.write();
    Module.mofutamaSync();
    Module.mofutamaSyncWhenIdle(stop);
  }
  function steal() {
    if (state === 'waiting') request({ steal: true });
  }
  // Queued, the lock comes as soon as its holder lets it go.
  function queue() {
    queued = new AbortController();
    request({ signal: queued.signal }, function () {});
  }
  function takeOver() {
    if (state !== 'waiting') return;
    notice('asking');
    if (!channel) {
      steal();
      return;
    }
    if (!queued) queue();
    // A holder that does not answer (frozen, hung) loses the lock at once;
    // one that answers has its last copy's time, which the copy's watchdog
    // bounds.
    channel.postMessage('handover');
    setTimeout(function () { if (!answered) steal(); }, 3000);
    setTimeout(steal, 15000);
  }
  if (channel) {
    channel.onmessage = function (e) {
      if (e.data === 'handover') handOver();
      else if (e.data === 'leaving') answered = true;
    };
  }

  return {
    whenHeld: function (callback) {
      onHeld = callback;
      if (!locks) {
        console.warn('saves: this browser has no Web Locks; two pages on one save would write over each other');
        state = 'unlocked';
        callback();
        return;
      }
      var takingOver = false;
      try {
        takingOver = sessionStorage.getItem(LOCK) === 'take over';
        sessionStorage.removeItem(LOCK);
      } catch (e) {}
      request({ ifAvailable: true }, function () {
        if (takingOver) {
          takeOver();
          return;
        }
        // Held by another page, or for a moment more by this page's last
        // document (a reload). Only a page that asked waits on: the lock
        // that another page lets go is not granted to one that did not.
        queue();
        setTimeout(function () {
          if (state !== 'waiting') return;
          queued.abort();
          queued = null;
          notice('waiting');
        }, 1000);
      });
    },
    // The save is read back: the game may start, unless the save went meanwhile.
    started: function () {
      if (state === 'gone') return;
      started = true;
      removeRunDependency('mofutama-saves');
    },
    writable: function () { return state === 'holding' || state === 'leaving' || state === 'unlocked'; },
    playing: function () { return started && (state === 'holding' || state === 'leaving' || state === 'unlocked'); },
    state: function () { return state; },
    takeOver: takeOver,
    // From the page that lost the save: the next load takes it back.
    takeBackOnReload: function () {
      try { sessionStorage.setItem(LOCK, 'take over'); } catch (e) {}
      location.reload();
    }
  };
})();

// One copy to IndexedDB at a time, and at most one more after it: each copy
// takes whatever the folder holds when it starts. An IndexedDB transaction
// is whole or absent, so the stored files are always those of one moment.
// A copy that throws or never answers (a broken record, a stuck database) is
// counted as refused: the cannot-save notice shows and the next copy runs.
(function () {
  var WATCHDOG_MS = 10000;
  var running = 0, again = false, copies = 0, idle = [];
  function report(err) {
    var message = err ? String(err && err.message || err) : '';
    if (!Module._mofutama_sync_done) return;
    var ptr = 0;
    try {
      if (message) {
        var bytes = lengthBytesUTF8(message) + 1;
        ptr = _malloc(bytes);
        stringToUTF8(message, ptr, bytes);
      }
      Module._mofutama_sync_done(err ? 0 : 1, ptr);
    } catch (e) {
      console.warn('saves: the game did not take the copy\'s outcome: ' + e);
    } finally {
      if (ptr) _free(ptr);
    }
  }
  Module.mofutamaSync = function () {
    if (!Module.mofutamaSave.writable()) return;
    if (running) { again = true; return; }
    var copy = running = ++copies;
    var watchdog = setTimeout(function () {
      finish('a copy to the browser storage did not finish in ' + WATCHDOG_MS / 1000 + ' s');
    }, WATCHDOG_MS);
    function finish(err) {
      if (running !== copy) return;  // a late or second answer of a copy given up on
      running = 0;
      clearTimeout(watchdog);
      if (!err && journalBefore >= 0 && copy > journalBefore) dropJournal();
      report(err);
      if (again) {
        again = false;
        Module.mofutamaSync();
      }
      if (!running) idle.splice(0).forEach(function (f) { f(); });
    }
    try {
      if (Module.mofutamaStorageMounted) FS.syncfs(false, finish);
      else setTimeout(finish, 0, Module.mofutamaStorageError);
    } catch (e) {
      finish(e);
    }
  };
  Module.mofutamaSyncIdle = function () { return !running && !again; };
  Module.mofutamaSyncWhenIdle = function (f) {
    if (Module.mofutamaSyncIdle()) f(); else idle.push(f);
  };
  // Browsers drop the IndexedDB work of a page being unloaded, so a copy
  // begun as the page goes (a reload right after a tap) never lands. The
  // page being left therefore also keeps its folder in localStorage, which
  // is written at once; the next start puts that back, and it goes as soon
  // as a copy begun after it is stored.
  var JOURNAL = 'mofutama-save-journal';
  var journalBefore = -1;  // copies begun before the journal was written or put back
  // Each file of the save folder, with its stat.
  function walk(visit) {
    var dirs = ['/save'];
    while (dirs.length) {
      var dir = dirs.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name, stat = FS.stat(path);
        if (FS.isDir(stat.mode)) dirs.push(path);
        else if (FS.isFile(stat.mode)) visit(path, stat);
      });
    }
  }
  function dropJournal() {
    journalBefore = -1;
    try { localStorage.removeItem(JOURNAL); } catch (e) {}
  }
  Module.mofutamaJournal = {
    write: function () {
      // Not before the stored copy is read back and put together: a page
      // hidden while it starts would keep a partial folder.
      if (!Module.mofutamaSave.playing() || !Module.mofutamaStorageMounted) return;
      try {
        var files = {};
        walk(function (path, stat) {
          var bytes = FS.readFile(path), text = '';
          for (var i = 0; i < bytes.length; i += 8192)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
          files[path] = { mtime: stat.mtime.getTime(), bytes: text };
        });
        localStorage.setItem(JOURNAL, JSON.stringify({ files: files }));
        journalBefore = copies;
      } catch (e) {
        console.warn('saves: the copy kept on leaving the page failed: ' + e);
      }
    },
    // At the start, holding the save and with the stored copy read back.
    putBack: function () {
      var text = null;
      try { text = localStorage.getItem(JOURNAL); } catch (e) {}
      if (!text) return;
      try {
        var files = JSON.parse(text).files, paths = Object.keys(files);
        paths.forEach(function (path) {
          var f = files[path];
          if (!/^\/save\/[^\0]+$/.test(path) || path.split('/').indexOf('..') >= 0 || !f || typeof f.bytes !== 'string' ||
              typeof f.mtime !== 'number')
            throw new Error('a bad entry for ' + JSON.stringify(path).slice(0, 80));
        });
        // The folder as it was when the page was left: a file made since
        // the last stored copy and removed before leaving goes again.
        walk(function (path) { if (!files.hasOwnProperty(path)) FS.unlink(path); });
        paths.forEach(function (path) {
          FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          FS.writeFile(path, Uint8Array.from(files[path].bytes, function (c) { return c.charCodeAt(0) & 255; }));
          FS.utime(path, files[path].mtime, files[path].mtime);
        });
        journalBefore = copies;
        console.warn('saves: ' + paths.length + ' file(s) kept when the page was last left are put back');
        Module.mofutamaSync();  // stored at once, not only at the game's next save
      } catch (e) {
        console.warn('saves: the copy kept on leaving the page cannot be read, left aside: ' + e);
        dropJournal();
      }
    }
  };
})();

// Hidden is the app's background (the time is saved), shown its foreground
// (the time away is credited). pagehide covers pages closed or frozen
// without a visibility change.
(function () {
  var hidden = false;
  function hide() {
    if (!hidden && Module._mofutama_page_hidden && runtimeInitialized) {
      hidden = true;
      Module._mofutama_page_hidden();
    }
    Module.mofutamaJournal.write();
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

// Sound opens at the player's first touch or key: before it a browser
// keeps a page silent, and opening it is a long task on a slow phone.
(function () {
  var events = ['pointerup', 'touchend', 'mousedown', 'keydown'];
  var touched = false;
  function open() {
    touched = true;
    if (!runtimeInitialized || !Module._mofutama_open_audio || !Module._mofutama_open_audio()) return;
    events.forEach(function (type) { window.removeEventListener(type, open, true); });
  }
  events.forEach(function (type) { window.addEventListener(type, open, true); });
  // A touch on the page's own title comes before the game can take it: the
  // browser remembers it, so sound opens once the game is there.
  Module.mofutamaOpenAudioIfTouched = function () { if (touched) open(); };
  // ... when the page is next idle, `ms` at the latest: opening it is a long
  // task, kept out of the way of a scene's first showing.
  Module.mofutamaOpenAudioSoon = function (ms) {
    if (window.requestIdleCallback) requestIdleCallback(Module.mofutamaOpenAudioIfTouched, { timeout: ms });
    else setTimeout(Module.mofutamaOpenAudioIfTouched, 0);
  };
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
