// Fetches the game and its packed assets by the plan web/make_site.py wrote
// into the page (window.mofutamaPlan): the title's pictures first (the page
// paints the title with them while the rest loads), then the wasm and the
// first screen's pack, with the share loaded on the page's bar; the other
// files stand as stubs until their pack has come. After the first frame the packs of
// the player's screen class follow one at a time; a pack whose file a frame
// or a tune waits for (Module.mofutamaNeed) is fetched at once. Nothing is
// fetched twice.
(function () {
  var plan = window.mofutamaPlan;
  var packs = plan.packs;
  var title = packs[0], first = packs[1];
  var pendingOf = {};  // '/assets/<path>' -> its pack, while it has not come
  packs.forEach(function (p) {
    p.state = 'waiting';
    if (p !== first && p !== title) p.files.forEach(function (f) { pendingOf['/assets/' + f[0]] = p; });
  });

  // ---- the bar: the title, the wasm and the first pack, by bytes ----
  var total = title.bytes + plan.wasmBytes + first.bytes, loaded = {};
  function progress(what, n) {
    loaded[what] = n;
    var sum = 0;
    for (var k in loaded) sum += loaded[k];
    if (Module.mofutamaProgress) Module.mofutamaProgress(Math.min(sum / total, 1));
  }

  // A fetch whose body is counted as it comes; its mofutamaCame settles
  // when the whole body has come (at once where bodies cannot be counted).
  function counted(url, what) {
    return fetch(url).then(function (res) {
      if (!res.ok) throw new Error(url + ': ' + res.status);
      if (!what || !res.body || !window.ReadableStream) return res;
      var n = 0, came;
      var reader = res.body.getReader();
      var stream = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (r) {
            if (r.done) { controller.close(); came(); return; }
            n += r.value.byteLength;
            progress(what, n);
            controller.enqueue(r.value);
          });
        }
      });
      var out = new Response(stream, { headers: res.headers });
      out.mofutamaCame = new Promise(function (ok) { came = ok; });
      return out;
    });
  }

  // ---- the title first, then the wasm (compiled as it streams) and the
  // first pack side by side ----
  var titleCame = fetchPack(title, 'title').then(function (bytes) {
    if (Module.mofutamaTitle) Module.mofutamaTitle(title.files.map(function (f) {
      return { name: f[0], blob: new Blob([new Uint8Array(bytes, f[1], f[2])], { type: 'image/png' }) };
    }));
    return bytes;
  });
  var afterTitle = titleCame.catch(function () {});
  var wasm = afterTitle.then(function () { return counted('mofutama.wasm', 'wasm'); });
  var wasmCame = wasm.then(function (res) { return res.mofutamaCame; });
  afterTitle.then(function () { fetchPack(first, 'first'); });
  // While the game compiles and starts, the link would be idle: the rest
  // begins as soon as what the first screen needs has come.
  Promise.all([wasmCame, afterTitle.then(function () { return first.body; })]).then(function () {
    Module.mofutamaLoadRest();
  }, function () {});
  Module.instantiateWasm = function (imports, done) {
    wasm.then(function (res) {
      if (WebAssembly.instantiateStreaming && (res.headers.get('Content-Type') || '').indexOf('application/wasm') === 0) {
        return WebAssembly.instantiateStreaming(res, imports);
      }
      return res.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (out) { done(out.instance, out.module); }, function (e) {
      if (Module.mofutamaLoadFailed) Module.mofutamaLoadFailed(e);
    });
    return {};
  };

  // ---- packs ----
  function fetchPack(p, what) {
    p.state = 'fetching';
    p.body = counted(p.url, what).then(function (res) { return res.arrayBuffer(); });
    return p.body;
  }
  function mkdirs(FS, path) {
    var dir = '';
    path.split('/').slice(1, -1).forEach(function (part) {
      dir += '/' + part;
      try { FS.mkdir(dir); } catch (e) { /* there already */ }
    });
  }
  function unpack(p, bytes) {
    var FS = Module.FS;
    p.files.forEach(function (f) {
      var path = '/assets/' + f[0];
      mkdirs(FS, path);
      FS.writeFile(path, new Uint8Array(bytes, f[1], f[2]));
      delete pendingOf[path];
    });
    p.state = 'here';
  }
  // A picture's stub: the PNG signature and the start of its header, all
  // the game reads before it draws one.
  function pngStub(w, h) {
    var b = new Uint8Array(24);
    b.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52]);
    new DataView(b.buffer).setUint32(16, w);
    new DataView(b.buffer).setUint32(20, h);
    return b;
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    Module.addRunDependency('mofutama-first');
    Promise.all([titleCame, afterTitle.then(function () { return first.body; })]).then(function (both) {
      var bytes = both[1];
      var FS = Module.FS;
      mkdirs(FS, '/assets/x');
      Object.keys(plan.stubs).forEach(function (rel) {
        var path = '/assets/' + rel, size = plan.stubs[rel];
        mkdirs(FS, path);
        FS.writeFile(path, size ? pngStub(size[0], size[1]) : new Uint8Array(0));
      });
      unpack(title, both[0]);
      unpack(first, bytes);
      Module.removeRunDependency('mofutama-first');
    }, function (e) {
      if (Module.mofutamaLoadFailed) Module.mofutamaLoadFailed(e);
    });
  });

  // The rest, after the first frame: one pack at a time, the player's
  // screen class only.
  var idleRunning = false;
  function wanted(p) {
    return p.state === 'waiting' && (!p['class'] || p['class'] === Module.mofutamaScreenClass);
  }
  function next() {
    var p = packs.filter(wanted)[0];
    if (!p) {
      idleRunning = false;
      // Before the game has said its screen class, its packs are still to come.
      if (Module.mofutamaScreenClass && Module.mofutamaAllLoaded) Module.mofutamaAllLoaded();
      return;
    }
    get(p).then(next, next);
  }
  function get(p) {
    var retry = p.state === 'failed' && Date.now() - p.failedAt > 2000;
    if (p.state === 'waiting' || retry) {
      fetchPack(p).then(function (bytes) { unpack(p, bytes); }, function (e) {
        // Left to the idle round; asked for again when a frame needs it.
        p.state = 'failed';
        p.failedAt = Date.now();
        console.warn('assets: ' + p.url + ' did not come: ' + e);
      });
    }
    return p.body;
  }
  Module.mofutamaLoadRest = function () {
    if (idleRunning) return;
    idleRunning = true;
    next();
  };
  // 1 when the file holds its contents, else 0 (and its pack is on its way).
  Module.mofutamaNeed = function (path) {
    var p = pendingOf[path];
    if (!p) return 1;
    get(p);
    return 0;
  };
  Module.mofutamaPacks = function () {
    return packs.map(function (p) { return { name: p.name, state: p.state, bytes: p.bytes }; });
  };
})();
