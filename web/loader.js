// Fetches the game and its packed assets by the plan web/make_site.py wrote
// into the page (window.mofutamaPlan): the title's pictures first (the page
// paints the title with them while the rest loads), then the wasm and the
// first screen's pack, with the share loaded on the page's bar; the other
// files stand as stubs until their pack has come. After the first frame the packs of
// the player's screen class follow one at a time; a pack whose file a frame
// or a tune waits for (Module.mofutamaNeed) is fetched at once. Nothing is
// fetched twice. Pictures packed as SVG are drawn here at the screen's
// resolution when a frame first asks for them (many in one document, which
// costs a fraction of drawing each alone) and handed to the game as pixels
// (Module.mofutamaPixels); their files stay the stubs the game reads sizes
// from.
(function () {
  var plan = window.mofutamaPlan;
  var packs = plan.packs;
  var title = packs[0], first = packs[1];
  var pendingOf = {};  // '/assets/<path>' -> its pack, while it has not come
  var svgOf = {};      // '/assets/<path>' -> {svg, w, h}: come, not yet drawn
  var pixelsOf = {};   // '/assets/<path>' -> ImageData, drawn, not yet taken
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

  // ---- pictures drawn from SVG ----
  // Pixels per unit of a picture's viewBox: the game's pictures are made at
  // twice their nominal size for its design area, so twice the design
  // area's scale on this screen (said by the game once it runs).
  function density() {
    return Module.mofutamaPictureDensity || (window.mofutamaPageDensity ? window.mofutamaPageDensity() : 2);
  }
  var decoder = window.TextDecoder ? new TextDecoder() : null;
  function keepSvg(path, bytes, f) {
    var svg = decoder ? decoder.decode(new Uint8Array(bytes, f[1], f[2])) : '';
    svgOf[path] = { svg: svg, w: f[3][0], h: f[3][1] };
  }
  var SIDE = 4096;  // of one picture's pixels; every browser's canvas holds it
  // A sheet's side: a backdrop is drawn alone, the small pictures many to
  // a sheet, each sheet one task of a few tens of milliseconds on a phone.
  var SHEET = 1536;
  // Draws the pictures of `paths` (come, not drawn) into pixelsOf, as few
  // documents as fit; settles when all are there (or could not be drawn).
  function draw(paths) {
    var d = density(), items = [];
    paths.forEach(function (path) {
      var s = svgOf[path];
      if (!s || s.drawing || pixelsOf[path]) return;
      s.drawing = true;
      var k = Math.min(d, SIDE / s.w, SIDE / s.h);
      items.push({ path: path, s: s, w: Math.max(1, Math.ceil(s.w * k)), h: Math.max(1, Math.ceil(s.h * k)) });
    });
    items.sort(function (a, b) { return b.h - a.h; });
    // Shelves: rows of pictures, the tallest first, a gap between.
    var sheets = [], sheet = null, x = 0, y = 0, row = 0;
    items.forEach(function (it) {
      if (it.w > SHEET || it.h > SHEET) {
        sheets.push({ items: [it], w: it.w, h: it.h });
        it.x = it.y = 0;
        return;
      }
      if (sheet && x + it.w > SHEET) { y += row; x = 0; row = 0; }
      if (!sheet || y + it.h > SHEET) { sheet = { items: [], w: 0, h: 0 }; sheets.push(sheet); x = 0; y = 0; row = 0; }
      it.x = x; it.y = y;
      x += it.w + 2; row = Math.max(row, it.h + 2);
      sheet.w = Math.max(sheet.w, it.x + it.w); sheet.h = Math.max(sheet.h, it.y + it.h);
      sheet.items.push(it);
    });
    return sheets.reduce(function (done, sh) { return done.then(function () { return drawSheet(sh); }); }, Promise.resolve());
  }
  function drawSheet(sh) {
    var text = '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="' + sh.w +
      '" height="' + sh.h + '">' + sh.items.map(function (it) {
        return '<svg x="' + it.x + '" y="' + it.y + '" width="' + it.w + '" height="' + it.h + '" viewBox="0 0 ' +
          it.s.w + ' ' + it.s.h + '" preserveAspectRatio="none">' + it.s.svg + '</svg>';
      }).join('') + '</svg>';
    var url = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
    var img = new Image();
    img.src = url;
    return img.decode().then(function () {
      var canvas = document.createElement('canvas');
      canvas.width = sh.w;
      canvas.height = sh.h;
      sh.g = canvas.getContext('2d', { willReadFrequently: true });
      sh.g.drawImage(img, 0, 0);
      // Cut out when the game takes it: the page's title paints from the
      // sheet itself, sooner.
      sh.left = sh.items.length;
      sh.items.forEach(function (it) { pixelsOf[it.path] = { sheet: sh, x: it.x, y: it.y, width: it.w, height: it.h }; });
    }).catch(function (e) {
      // Left to the game's file: its placeholder, with a warning there.
      console.warn('pictures: ' + sh.items.length + ' could not be drawn: ' + e);
      sh.items.forEach(function (it) { delete svgOf[it.path]; });
    }).then(function () { URL.revokeObjectURL(url); });
  }
  // What frames ask for in one turn is drawn together in the next.
  var asked = [], drawing = null;
  function ask(path) {
    if (asked.indexOf(path) < 0) asked.push(path);
    if (drawing) return;
    drawing = new Promise(function (ok) { setTimeout(ok, 0); }).then(function () {
      var paths = asked;
      asked = [];
      return draw(paths);
    }).then(function () {
      drawing = null;
      if (asked.length) ask(asked[0]);
    });
  }
  // A drawn picture's ImageData, for the game to copy (app/window_front_web.cpp).
  Module.mofutamaPixels = function (path) {
    var p = pixelsOf[path];
    if (!p) return null;
    if (!p.image) p.image = p.sheet.g.getImageData(p.x, p.y, p.width, p.height);
    return p.image;
  };
  // The game has copied them: they go, and the sheet with its last one.
  Module.mofutamaPixelsTaken = function (path) {
    var p = pixelsOf[path];
    delete pixelsOf[path];
    delete svgOf[path];
    if (p && --p.sheet.left === 0) {
      p.sheet.g.canvas.width = 0;
      p.sheet.g = null;
    }
  };

  // ---- the title first, then the wasm (compiled as it streams) and the
  // first pack side by side ----
  var titleCame = fetchPack(title, 'title').then(function (bytes) {
    var paths = title.files.map(function (f) {
      var path = '/assets/' + f[0];
      if (f[3]) keepSvg(path, bytes, f);
      return path;
    });
    // Drawn now for the page's title; the game takes the same pixels.
    draw(paths).then(function () {
      if (Module.mofutamaTitle) Module.mofutamaTitle(title.files.map(function (f, i) {
        var p = pixelsOf[paths[i]];
        return p && { name: f[0], sheet: p.sheet.g.canvas, at: [p.x, p.y, p.width, p.height] };
      }).filter(function (p) { return p; }));
    });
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
      delete pendingOf[path];
      if (f[3]) {
        if (p !== title) keepSvg(path, bytes, f);
        return;  // its stub stays: the game reads its size there
      }
      mkdirs(FS, path);
      FS.writeFile(path, new Uint8Array(bytes, f[1], f[2]));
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
      var FS = Module.FS;
      mkdirs(FS, '/assets/x');
      // In slices, a browser task each: hundreds of files at once are one
      // long task on a slow phone.
      var rels = Object.keys(plan.stubs), SLICE = 64;
      function slice(from) {
        rels.slice(from, from + SLICE).forEach(function (rel) {
          var path = '/assets/' + rel, size = plan.stubs[rel];
          mkdirs(FS, path);
          FS.writeFile(path, size ? pngStub(size[0], size[1]) : new Uint8Array(0));
        });
        if (from + SLICE < rels.length) {
          setTimeout(slice, 0, from + SLICE);
          return;
        }
        unpack(title, both[0]);
        unpack(first, both[1]);
        Module.removeRunDependency('mofutama-first');
      }
      slice(0);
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
  // 1 when the file holds its contents (or its picture is drawn), else 0
  // (and its pack is on its way, or its picture being drawn).
  Module.mofutamaNeed = function (path) {
    var p = pendingOf[path];
    if (p) {
      get(p);
      return 0;
    }
    if (svgOf[path] && !pixelsOf[path]) {
      ask(path);
      return 0;
    }
    return 1;
  };
  Module.mofutamaPacks = function () {
    return packs.map(function (p) { return { name: p.name, state: p.state, bytes: p.bytes }; });
  };
})();
