// Fetches the game and its packed assets by the plan web/make_site.py wrote
// into the page (window.mofutamaPlan): the title's pictures first (the page
// paints the title with them while the rest loads), then the wasm and the
// first screen's pack, with the share loaded on the page's bar; the other
// files stand as stubs until their pack has come. After the first frame the packs of
// the player's screen class follow one at a time; a pack whose file a frame
// or a tune waits for (Module.mofutamaNeed) is fetched at once. Nothing is
// fetched twice. Pictures packed as SVG are drawn here at the size a frame
// shows them when it first asks for them (many in one document, which costs
// a fraction of drawing each alone), again finer when shown larger, and
// ahead while the page is idle; they are handed to the game as pixels
// (Module.mofutamaPixels); their files stay the stubs the game reads sizes
// from.
(function () {
  var plan = window.mofutamaPlan;
  var packs = plan.packs;
  var title = packs[0], first = packs[1];
  var pendingOf = {};  // '/assets/<path>' -> its pack, while it has not come
  var svgOf = {};      // '/assets/<path>' -> {svg, w, h, want, drawn, taken, bad}: its source, kept to draw it finer
  var pixelsOf = {};   // '/assets/<path>' -> where on its sheet (and its ImageData once read): drawn, not yet taken
  // Bytes of pixels in pixelsOf: all, and those drawn ahead (what the cap bounds).
  var heldAll = 0, peakAll = 0, heldAhead = 0, peakAhead = 0;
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
  // Pixels per unit of a picture's viewBox (its nominal size) where the game
  // has not said how large it shows one: twice the design area's scale on
  // this screen, as a backdrop shown at twice its size needs (said by the
  // game once it runs). The game asks for each picture at the size it shows
  // it (Module.mofutamaNeed) and again when it shows it larger.
  function density() {
    return Module.mofutamaPictureDensity || (window.mofutamaPageDensity ? window.mofutamaPageDensity() : 2);
  }
  var decoder = window.TextDecoder ? new TextDecoder() : null;
  // svgOf[path]: {svg, w, h, drawn: the density of its last pixels (0:
  // none yet), want: the finest asked, drawing, taken: the game holds
  // pixels of it, bad: it cannot be drawn (the game's placeholder then)}.
  function keepSvg(path, bytes, f) {
    var svg = decoder ? decoder.decode(new Uint8Array(bytes, f[1], f[2])) : '';
    svgOf[path] = { svg: svg, w: f[3][0], h: f[3][1], drawn: 0, want: 0 };
  }
  var SIDE = 4096;  // of one picture's pixels; every browser's canvas holds it
  // A sheet's side: a backdrop is drawn alone, the small pictures many to
  // a sheet, each sheet one task of a few tens of milliseconds on a phone.
  var SHEET = 1536;
  // Draws the pictures of `paths` (come, and wanted finer than drawn) into
  // pixelsOf, each at its wanted density, as few documents of `side` as fit
  // (SHEET unless said); settles, with the sheets, when all are there (or
  // could not be drawn).
  function draw(paths, side) {
    var items = [];
    paths.forEach(function (path) {
      var s = svgOf[path];
      if (!s || s.drawing || s.bad || s.want <= s.drawn) return;
      s.drawing = true;
      var k = Math.min(s.want, SIDE / s.w, SIDE / s.h);
      items.push({ path: path, s: s, k: k, w: Math.max(1, Math.ceil(s.w * k)), h: Math.max(1, Math.ceil(s.h * k)) });
    });
    var sheets = pack(items, side === undefined ? SHEET : side);
    return Promise.all(sheets.map(function (sh) { return drawSheet(sh); })).then(function () { return sheets; });
  }
  // Shelves: rows of pictures, the tallest first, a gap between.
  function pack(items, side) {
    items.sort(function (a, b) { return b.h - a.h; });
    var sheets = [], sheet = null, x = 0, y = 0, row = 0;
    items.forEach(function (it) {
      if (it.w > side || it.h > side) {
        sheets.push({ items: [it], w: it.w, h: it.h });
        it.x = it.y = 0;
        return;
      }
      if (sheet && x + it.w > side) { y += row; x = 0; row = 0; }
      if (!sheet || y + it.h > side) { sheet = { items: [], w: 0, h: 0 }; sheets.push(sheet); x = 0; y = 0; row = 0; }
      it.x = x; it.y = y;
      x += it.w + 2; row = Math.max(row, it.h + 2);
      sheet.w = Math.max(sheet.w, it.x + it.w); sheet.h = Math.max(sheet.h, it.y + it.h);
      sheet.items.push(it);
    });
    return sheets;
  }
  // One sheet at a time, in turn: each is one task of its own.
  var sheetsDone = Promise.resolve();
  function drawSheet(sh) {
    var next = function () { return rasterise(sh); };
    sheetsDone = sheetsDone.then(next, next);
    return sheetsDone;
  }
  var redrawn = [];  // pictures the game holds older pixels of, drawn finer
  function rasterise(sh) {
    var text = '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="' + sh.w +
      '" height="' + sh.h + '">' + sh.items.map(function (it) {
        return '<svg x="' + it.x + '" y="' + it.y + '" width="' + it.w + '" height="' + it.h + '" viewBox="0 0 ' +
          it.s.w + ' ' + it.s.h + '" preserveAspectRatio="none">' + it.s.svg + '</svg>';
      }).join('') + '</svg>';
    var url = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
    var img = new Image();
    img.src = url;
    return img.decode().then(function () {
      URL.revokeObjectURL(url);
      var startedAt = performance.now();
      var canvas = document.createElement('canvas');
      canvas.width = sh.w;
      canvas.height = sh.h;
      sh.g = canvas.getContext('2d', { willReadFrequently: true });
      sh.g.drawImage(img, 0, 0);
      // Cut out when the game takes it: the page's title paints from the
      // sheet itself, sooner.
      sh.left = sh.items.length;
      sh.items.forEach(function (it) {
        hold({ sheet: sh, x: it.x, y: it.y, width: it.w, height: it.h, ahead: !!it.ahead }, it.path);
        it.s.drawing = false;
        it.s.drawn = it.k;
        if (it.s.taken) redrawn.push(it.path);
        // Asked for finer while this was drawn.
        if (it.s.want > it.k) ask(it.path);
      });
      sh.ms = performance.now() - startedAt;
    }).catch(function (e) {
      // Not decoded, or no canvas to draw it into.
      URL.revokeObjectURL(url);
      if (sh.items.length > 1) {
        // One bad picture spoils its whole document: the others are drawn
        // one by one, so that only the bad one is lost.
        return sh.items.reduce(function (done, it) {
          it.x = it.y = 0;
          return done.then(function () { return rasterise({ items: [it], w: it.w, h: it.h }); });
        }, Promise.resolve());
      }
      var it = sh.items[0];
      it.s.drawing = false;
      if (it.s.drawn) {
        // Its coarser pixels stay; no finer ones are tried again.
        it.s.want = it.s.drawn;
        console.warn('pictures: ' + it.path + ' could not be drawn finer: ' + e);
        return;
      }
      // Left to the game's file: its placeholder, with a warning there.
      it.s.bad = true;
      console.warn('pictures: ' + it.path + ' could not be drawn: ' + e);
    });
  }
  function hold(p, path) {
    var old = pixelsOf[path];
    if (old) letGo(old);
    pixelsOf[path] = p;
    p.bytes = p.width * p.height * 4;
    heldAll += p.bytes;
    peakAll = Math.max(peakAll, heldAll);
    if (p.ahead) {
      heldAhead += p.bytes;
      peakAhead = Math.max(peakAhead, heldAhead);
    }
  }
  // Pixels no longer held here (taken, or drawn again): the sheet goes
  // with its last picture.
  function letGo(p) {
    if (--p.sheet.left === 0 && p.sheet.g) {
      p.sheet.g.canvas.width = 0;
      p.sheet.g = null;
    }
    heldAll -= p.bytes;
    if (!p.ahead) return;
    heldAhead -= p.bytes;
    aheadGoesOn();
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
    }).then(function (sheets) {
      // Read out in a task of their own: until then a frame waits for the
      // ones it has no pixels of yet (mofutamaNeed), so that it only copies.
      sheets.forEach(function (sh) {
        sh.items.forEach(function (it) { it.s.reading = true; });
        setTimeout(function () {
          cutOut(sh);
          sh.items.forEach(function (it) { it.s.reading = false; });
        }, 0);
      });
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
  // The game has copied them: they go, and the sheet with its last one. The
  // picture's source stays, to be drawn finer if it is shown larger.
  Module.mofutamaPixelsTaken = function (path) {
    var p = pixelsOf[path];
    delete pixelsOf[path];
    if (svgOf[path]) svgOf[path].taken = true;
    if (p) letGo(p);
  };
  // The pictures drawn finer since the last call, one path a line.
  Module.mofutamaRedrawn = function () {
    var out = redrawn.filter(function (path) { return pixelsOf[path]; }).join('\n');
    redrawn = [];
    return out;
  };
  // Every picture the page draws, as far as it has: for tests.
  Module.mofutamaPictures = function () {
    var out = {};
    Object.keys(svgOf).forEach(function (path) {
      var s = svgOf[path];
      out[path] = { drawn: s.drawn, want: s.want, bad: !!s.bad, taken: !!s.taken,
                    ahead: !!(pixelsOf[path] && pixelsOf[path].ahead) };
    });
    return out;
  };

  // ---- drawn ahead while idle ----
  // Once the player is past the title, the pictures that have come and that
  // no frame has asked for yet are drawn in idle time, a small sheet a task,
  // at the size most of them are shown: their own, or twice it for a
  // backdrop made half as wide as the design area; one shown larger is drawn
  // again when first shown so. Their first frame then only copies them.
  // The order is the plan's (plan.ahead, web/make_site.py): what the room
  // shows, then what its buttons open, the far scenes last; within a pack
  // the tallest first, as the shelves take them.
  var IDLE_SHEET = 512;
  // Pixels drawn ahead stay in the page until a frame takes them: at most
  // this many bytes. The room's own pictures not shown yet and what its
  // buttons open (the store, the diary and its tricks' pictures) take
  // about 47 MB on a tall phone 390 pixels wide at a pixel ratio of 3; all
  // of them, about 170 MB, too much for a phone. Drawing ahead pauses there
  // and goes on as frames take them.
  // Pictures frames ask for are drawn whatever is held (and taken by the
  // next frame); they do not count here. A test may set a smaller cap
  // (window.mofutamaAheadBytes).
  var AHEAD_BYTES = 48 << 20;
  function aheadCap() {
    return window.mofutamaAheadBytes || AHEAD_BYTES;
  }
  var aheadOrder = (plan.ahead || packs.map(function (p, i) { return i; })).map(function (i) { return packs[i]; });
  // Past the title: a scene shown after the player's first touch (the
  // title's own story plays untouched, and a page only looked at draws
  // nothing ahead).
  var touched = false;
  // null: not begun; 'drawing' (or waiting for packs on their way); 'cap':
  // paused, as much held as the cap allows; 'done': nothing left to draw.
  var ahead = null;
  ['pointerdown', 'touchstart', 'mousedown'].forEach(function (kind) {
    window.addEventListener(kind, function () { touched = true; }, { capture: true, passive: true });
  });
  Module.mofutamaSceneShown = function () {
    if (touched && !window.mofutamaNoDrawAhead) drawAhead();
  };
  // Idle time, or a quarter of a second at most: a slow phone's frames can fill
  // every moment (the loop runs once a browser frame), and what is drawn
  // ahead must still come before it is needed.
  function idle(then) {
    if (window.requestIdleCallback) requestIdleCallback(then, { timeout: 250 });
    else setTimeout(then, 50);
  }
  // A sheet's pictures read out as the game takes them, and the sheet let
  // go: the game's first frame of them only copies.
  // (How long it took, in ms; undefined when the sheet had gone.)
  function cutOut(sh) {
    if (!sh.g) return undefined;
    var startedAt = performance.now();
    sh.items.forEach(function (it) {
      var p = pixelsOf[it.path];
      if (p && p.sheet === sh && !p.image) p.image = sh.g.getImageData(p.x, p.y, p.width, p.height);
    });
    sh.g.canvas.width = 0;
    sh.g = null;
    return performance.now() - startedAt;
  }
  function coming(p) {
    return ours(p) && (p.state === 'waiting' || p.state === 'fetching');
  }
  // How long each of its tasks took (ms): for tests.
  var aheadTasks = [];
  Module.mofutamaAheadTasks = function () { return aheadTasks; };
  // Bytes of pixels held drawn ahead (now, at most so far, the cap), of
  // all pictures held (drawn ahead or asked for), and whether drawing
  // ahead is done for now (all drawn, or paused at the cap): for tests.
  Module.mofutamaAheadState = function () {
    return { heldBytes: heldAhead, peakBytes: peakAhead, capBytes: aheadCap(), allHeldBytes: heldAll,
             allPeakBytes: peakAll, state: ahead || 'off', waiting: (ahead === 'cap' && !again) || ahead === 'done' };
  };
  // Not at once: a scene's first frames take its pictures together and
  // its entrance plays on for about a second, which a sheet drawn then
  // would stall. Two seconds after the last one taken.
  var AHEAD_AGAIN_MS = 2000, again = null;
  function aheadGoesOn() {
    if (ahead !== 'cap') return;
    clearTimeout(again);
    again = setTimeout(function () {
      again = null;
      if (ahead !== 'cap' || heldAhead >= aheadCap()) return;
      ahead = 'drawing';
      aheadRound();
    }, AHEAD_AGAIN_MS);
  }
  function drawAhead() {
    if (ahead === 'drawing' || ahead === 'cap') return;
    ahead = 'drawing';
    aheadRound();
  }
  function aheadItem(path, base) {
    var s = svgOf[path], k = Math.min(base * (2 * s.w === Module.mofutamaDesignWidth ? 2 : 1), SIDE / s.w, SIDE / s.h);
    var w = Math.max(1, Math.ceil(s.w * k)), h = Math.max(1, Math.ceil(s.h * k));
    return { path: path, s: s, k: k, w: w, h: h, ahead: true, bytes: w * h * 4 };
  }
  function aheadRound() {
    idle(function () {
      var base = density() / 2, cap = aheadCap(), items = [];
      // The first pack in order with pictures left; one larger than the
      // whole cap is left to the frame that shows it.
      aheadOrder.some(function (p) {
        if (p.state !== 'here' || !ours(p)) return false;
        p.files.forEach(function (f) {
          var path = '/assets/' + f[0], s = svgOf[path];
          if (!s || s.drawn || s.drawing || s.bad || s.want) return;
          var it = aheadItem(path, base);
          if (it.bytes <= cap) items.push(it);
        });
        return items.length > 0;
      });
      if (!items.length) {
        // More may come with the packs still on their way.
        if (packs.some(coming)) setTimeout(aheadRound, 500);
        else ahead = 'done';
        return;
      }
      // The tallest first, as many as the cap leaves room for.
      items.sort(function (a, b) { return b.h - a.h; });
      var room = cap - heldAhead, fit = [];
      for (var i = 0; i < items.length && items[i].bytes <= room; i++) {
        fit.push(items[i]);
        room -= items[i].bytes;
      }
      if (!fit.length) {
        ahead = 'cap';
        return;
      }
      // Only as many as make one sheet: the next waits for the next idle time.
      var one = pack(fit, IDLE_SHEET)[0];
      one.items.forEach(function (it) { it.s.want = it.k; it.s.drawing = true; });
      drawSheet(one).then(function () {
        if (one.ms !== undefined) aheadTasks.push(Math.round(one.ms));
        idle(function () {
          var ms = cutOut(one);
          if (ms !== undefined) aheadTasks.push(Math.round(ms));
          aheadRound();
        });
      }, aheadRound);
    });
  }

  // ---- the title first, then the wasm (compiled as it streams) and the
  // first pack side by side ----
  var titleCame = fetchPack(title, 'title').then(function (bytes) {
    var paths = title.files.map(function (f) {
      var path = '/assets/' + f[0];
      if (f[3]) {
        keepSvg(path, bytes, f);
        svgOf[path].want = density();
      }
      return path;
    });
    // Drawn now for the page's title, each picture a document and a task of
    // its own (the page is loading the game meanwhile: no task of a slow
    // phone's may be long); the game takes the same pixels, read out while
    // the page waits for the game.
    draw(paths, 0).then(function () {
      var sheets = [];
      if (Module.mofutamaTitle) Module.mofutamaTitle(title.files.map(function (f, i) {
        var p = pixelsOf[paths[i]];
        if (p && sheets.indexOf(p.sheet) < 0) sheets.push(p.sheet);
        return p && { name: f[0], sheet: p.sheet.g.canvas, at: [p.x, p.y, p.width, p.height] };
      }).filter(function (p) { return p; }));
      sheets.forEach(function (sh) {
        (function once() {
          // After the page has painted its title from the sheet (or the game
          // has drawn its own).
          if (window.mofutamaTitleAt === undefined && window.mofutamaFirstFrameAt === undefined) idle(once);
          else cutOut(sh);
        })();
      });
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
    var waiting = p.waiters || [];
    p.waiters = [];
    waiting.forEach(function (then) { then(); });
  }
  // `then` once the file at `path` holds its contents (at once if it does);
  // its pack is not fetched sooner for it.
  Module.mofutamaWhenHere = function (path, then) {
    var p = pendingOf[path];
    if (!p) return then();
    (p.waiters = p.waiters || []).push(then);
  };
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
  function ours(p) {
    return !p['class'] || p['class'] === Module.mofutamaScreenClass;
  }
  function wanted(p) {
    return p.state === 'waiting' && ours(p);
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
  // 1 when the file holds its contents (or its picture is drawn, at any
  // density), else 0 (and its pack is on its way, or its picture being
  // drawn). `shown`: the pixels per unit of its nominal size a frame shows
  // the picture at; finer than it was drawn, it is drawn again so.
  Module.mofutamaNeed = function (path, shown) {
    var p = pendingOf[path];
    if (p) {
      get(p);
      return 0;
    }
    var s = svgOf[path];
    if (!s || s.bad) return 1;
    var k = Math.min(shown || density(), SIDE / s.w, SIDE / s.h);
    // (the game's and the page's figures for one size may differ in the
    // last digits: not a reason to draw it again)
    if (k > s.want * 1.01) {
      s.want = k;
      ask(path);
    }
    return s.drawn && !(s.reading && !s.taken) ? 1 : 0;
  };
  Module.mofutamaPacks = function () {
    return packs.map(function (p) { return { name: p.name, state: p.state, bytes: p.bytes }; });
  };
})();
