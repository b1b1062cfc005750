// Plays the browser build in Debian's chromium, headless: the page loads and
// shows the title, Start leads to the room, taps put out food, a reload and
// a browser restart keep the saves, a hidden minute is credited, and the
// console stays free of errors. Then a first visit on a slow phone link
// (first_visit.mjs): what comes before Start works is at most 1.5 MB, no
// file comes twice, a second visit fetches nothing. Drawing ahead under a
// small cap holds no more than it, in order, and goes on as frames take
// what it drew. Prints the load and frame figures it saw; times are
// printed, not checked.
//
//   node browser_test.mjs SITE_DIR [--shots DIR]
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { check, cutShort, finish, serveSite, waitFor } from './checks.mjs';
import { firstVisit, LINK, PHONE, CPU_SLOWDOWN } from './first_visit.mjs';
import { firstUse } from './first_use.mjs';

const args = process.argv.slice(2);
const site = args[0];
const shots = args.indexOf('--shots') >= 0 ? args[args.indexOf('--shots') + 1] : null;
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node browser_test.mjs SITE_DIR [--shots DIR] (SITE_DIR holds index.html)');
  process.exit(2);
}
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

const transferred = {};
const { server, origin } = await serveSite(site, (rel, bytes) => { transferred[rel] = bytes; });

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mofutama-browser-'));
const consoleErrors = [];
// A phone's portrait viewport, at a phone's pixel ratio.
const phone = { viewport: { width: 390, height: 780 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

async function openGame() {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
    ...phone,
  });
  const page = context.pages()[0] || (await context.newPage());
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
  const started = Date.now();
  await page.goto(origin);
  await waitFor(page, () => window.mofutamaFirstFrameAt !== undefined, 'the first frame', 30000);
  const firstFrameMs = await page.evaluate(() => window.mofutamaFirstFrameAt);
  return { context, page, firstFrameMs, wallMs: Date.now() - started };
}

const state = (page) => page.evaluate(() => window.mofutama.state());
// Runs until the game has stepped `seconds` of its own time.
async function play(page, seconds) {
  const until = (await state(page)).time + seconds;
  await page.waitForFunction((t) => window.mofutama.state().time >= t, until, { timeout: 30000 + seconds * 4000 });
}
const savesSettled = (page) => waitFor(page, () => Module.mofutamaSyncIdle(), 'the saves to reach the storage');
// Whether the predicate came true in time; for checks that report a failure
// and go on to the next one.
async function soon(page, predicate, arg = null, timeout = 10000) {
  try {
    await page.waitForFunction(predicate, arg, { timeout, polling: 50 });
    return true;
  } catch {
    return false;
  }
}
// The settings' record as IndexedDB holds it: whether its time is a Date,
// and its stock.
const storedSettings = (page) => page.evaluate(() => new Promise((ok) => {
  const open = indexedDB.open('/save');
  open.onsuccess = () => {
    const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/settings.json');
    get.onsuccess = () => {
      open.result.close();
      ok({ dated: get.result.timestamp instanceof Date,
           niboshi: JSON.parse(new TextDecoder().decode(get.result.contents)).NIBOSHI });
    };
  };
}));
// With no copy running or queued, the settings file as the game last wrote
// it beside the stored record, both taken in one task: a copy that a later
// frame starts cannot come between them. Null while a copy is on its way.
const settledSettings = (page) => page.evaluate(() => new Promise((ok) => {
  if (!Module.mofutamaSyncIdle()) return ok(null);
  const path = '/save/settings.json';
  const local = { text: new TextDecoder().decode(Module.FS.readFile(path)), at: Module.FS.stat(path).mtime.getTime() };
  const open = indexedDB.open('/save');
  open.onsuccess = () => {
    const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
    get.onsuccess = () => {
      open.result.close();
      ok({ local, stored: { text: new TextDecoder().decode(get.result.contents), at: get.result.timestamp.getTime() } });
    };
  };
}));
const kept = (st) => Object.fromEntries(Object.entries(st.store).filter(([k]) => !['saveTime', 'NIBOSHI_BONUS'].includes(k)));

// Design units (origin bottom-left) to page pixels, through the same show-all
// fit the game draws with; a finger where the page has touch, else the mouse.
async function tapDesign(page, x, y, how = 'touch') {
  const s = await state(page);
  const design = { w: 640, h: s.store['4s3_5'] === 1 ? 960 : 1136 };
  const { width: vw, height: vh } = page.viewportSize();
  const scale = Math.min(vw / design.w, vh / design.h);
  const left = (vw - design.w * scale) / 2, top = (vh - design.h * scale) / 2;
  const px = left + x * scale, py = top + (design.h - y) * scale;
  if (how === 'touch') await page.touchscreen.tap(px, py);
  else await page.mouse.click(px, py);
}

async function enterRoom(page) {
  const start = (await state(page)).nodes.find((n) => n.image === 'startButton.png');
  if (!start) throw new Error('the title has no Start button');
  await tapDesign(page, start.x, start.y);
  await waitFor(page, () => window.mofutama.state().room && window.mofutama.state().room.playState === 1, 'play in the room');
}

// The panel a page shows when another one plays on the save: its headline,
// or null while it is not shown.
const elsewhereShown = (page) => page.evaluate(() => {
  const panel = document.getElementById('elsewhere');
  return panel && getComputedStyle(panel).display !== 'none' ? panel.textContent.replace(/\s+/g, ' ').trim() : null;
});

// The screenshot's pixels, read back through a 2D canvas in the page: for
// each named rectangle (page pixels), its colours in coarse buckets and the
// share of its pixels brighter than the page's black.
// Gives the page window.shotCanvas(b64): a screenshot decoded into a 2D
// canvas, whose pixels the page then reads back.
const installShotCanvas = (page) => page.evaluate(() => {
  window.shotCanvas = async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return g;
  };
});
async function pixelsOf(page, png, rects) {
  await installShotCanvas(page);
  return page.evaluate(async ([b64, rects]) => {
    const g = await window.shotCanvas(b64);
    const out = { width: g.canvas.width, height: g.canvas.height };
    for (const [name, [x, y, w, h]] of Object.entries(rects)) {
      const d = g.getImageData(Math.round(x), Math.round(y), Math.max(1, Math.round(w)), Math.max(1, Math.round(h))).data;
      const buckets = new Set();
      let lit = 0;
      for (let i = 0; i < d.length; i += 4) {
        buckets.add(((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4));
        if (d[i] + d[i + 1] + d[i + 2] > 60) lit++;
      }
      out[name] = { colours: buckets.size, lit: lit / (d.length / 4) };
    }
    return out;
  }, [png.toString('base64'), rects]);
}

// A design rectangle (centre, size) in screenshot pixels.
function designRect(s, cx, cy, w, h) {
  const dh = s.store['4s3_5'] === 1 ? 960 : 1136;
  const r = phone.deviceScaleFactor, vw = phone.viewport.width, vh = phone.viewport.height;
  const scale = Math.min(vw / 640, vh / dh);
  const left = (vw - 640 * scale) / 2, top = (vh - dh * scale) / 2;
  return [(left + (cx - w / 2) * scale) * r, (top + (dh - cy - h / 2) * scale) * r, w * scale * r, h * scale * r];
}

// A phone (pixel ratio 3, touch) showing the page's own title, the game held
// back until `letGo()`; `body(page, letGo)` gives the result.
async function pageTitleOnly(viewport, body) {
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ['--no-sandbox'] });
  try {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    let letGo;
    const held = new Promise((ok) => { letGo = ok; });
    await page.route('**/mofutama.wasm', async (route) => { await held; await route.continue(); });
    await page.goto(origin);
    await waitFor(page, () => window.mofutamaTitleAt !== undefined, "the page's own title", 30000);
    return await body(page, letGo);
  } finally {
    await browser.close();
  }
}

// The title the page paints while the game loads against the game's own,
// on a fresh phone of `viewport` at a pixel ratio of 3: the game is held
// back (its wasm not answered) while the page's painting is taken, then let
// go. The share of the design area's pixels that differ by more than a
// little in any channel, and the screen class the game chose.
async function titlesCompared(viewport) {
  return pageTitleOnly(viewport, async (page, letGo) => {
    // The pictures of the title the loading line's text or bar covers.
    const covered = await page.evaluate(() => {
      const line = document.getElementById('loading'), range = document.createRange();
      range.selectNodeContents(line.firstChild);
      const boxes = [range.getBoundingClientRect(), document.getElementById('bar').getBoundingClientRect()];
      const pictures = window.mofutamaTitleRects(innerWidth, innerHeight, devicePixelRatio).pictures;
      return ['startButton.png', 'htpButton.png', 'caution.png'].filter((name) => {
        const [x, y, w, h] = pictures[name];
        return boxes.some((b) => b.left < x + w && b.right > x && b.top < y + h && b.bottom > y);
      });
    });
    // The loading line is the page's own, over the title, not part of it.
    await page.evaluate(() => { document.getElementById('loading').style.visibility = 'hidden'; });
    const painted = await page.screenshot();
    await page.evaluate(() => { document.getElementById('loading').style.visibility = ''; });
    letGo();
    // The game's first shown frame, still before the title's own animation.
    await waitFor(page, () => {
      const st = window.mofutamaFirstFrameAt !== undefined && window.mofutama.state();
      return st && st.web.drawnFrames > 0 && st.web.sceneShown && !st.web.heldBack;
    }, 'the game', 30000);
    const drawn = await page.screenshot();
    // Pictures the game asks for later are drawn as finely as the page's own.
    const densities = await page.evaluate(() => [Module.mofutamaPictureDensity, window.mofutamaPageDensity()]);
    const s = await state(page);
    const clip = (await page.evaluate(() => window.mofutamaTitleRects(innerWidth, innerHeight, 3))).clip.map((v) => v * 3);
    await installShotCanvas(page);
    const differing = await page.evaluate(async ([a, b, [x, y, w, h]]) => {
      const read = async (b64) =>
        (await window.shotCanvas(b64)).getImageData(Math.round(x), Math.round(y), Math.round(w), Math.round(h)).data;
      const pa = await read(a), pb = await read(b);
      let n = 0;
      for (let i = 0; i < pa.length; i += 4) {
        if (Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2])) > 24) n++;
      }
      return n / (pa.length / 4);
    }, [painted.toString('base64'), drawn.toString('base64'), clip]);
    if (shots) {
      const name = `${viewport.width}x${viewport.height}`;
      fs.writeFileSync(path.join(shots, `title-page-${name}.png`), painted);
      fs.writeFileSync(path.join(shots, `title-game-${name}.png`), drawn);
    }
    return { differing, short: s.store['4s3_5'] === 1, densities, covered };
  });
}

// One picture of a pack spoiled on its way (its SVG made unreadable): the
// pictures drawn beside it in one document are drawn all the same, the
// spoiled one is left to the game's placeholder, with a warning naming it.
// `shown`: pictures the room shows from the start; the victim is a small one.
async function oneBadPicture(shown) {
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const plan = JSON.parse(html.match(/window\.mofutamaPlan = (\{.*?\});\s*\n/s)[1]);
  let victim = null, victimPack = null;
  for (const p of plan.packs.slice(2)) {
    for (const f of p.files) {
      if (!victim && f[3] && f[3][0] < 200 && f[3][1] < 200 && shown.includes(f[0])) { victim = f; victimPack = p; }
    }
  }
  if (!victim) throw new Error('no small picture of the room to spoil');
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ['--no-sandbox'] });
  try {
    // No service worker: its fetches would pass the route by.
    const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
    const page = await context.newPage();
    // Only what frames ask for: nothing drawn ahead comes between.
    await page.addInitScript(() => { window.mofutamaNoDrawAhead = true; });
    const warnings = [];
    page.on('console', (m) => { if (/^pictures: /.test(m.text())) warnings.push(m.text()); });
    await page.route(`**/${victimPack.url}`, async (route) => {
      const response = await route.fetch();
      const body = Buffer.from(await response.body());
      body.fill('<'.charCodeAt(0), victim[1], victim[1] + victim[2]);
      await route.fulfill({ response, body });
    });
    await page.goto(origin);
    await waitFor(page, () => window.mofutamaFirstFrameAt !== undefined, 'the first frame', 30000);
    await enterRoom(page);
    await waitFor(page, () => window.mofutama.state().web.sceneShown, 'the room shown');
    const pictures = await page.evaluate(() => Module.mofutamaPictures());
    const path0 = `/assets/${victim[0]}`;
    const besides = victimPack.files.filter((f) => f[3] && f !== victim && pictures[`/assets/${f[0]}`]?.want > 0);
    const asked = besides.map((f) => [`/assets/${f[0]}`, pictures[`/assets/${f[0]}`]]);
    await context.close();
    return { victim: victim[0], pictures, warnings, bad: pictures[path0], undrawn: asked.filter(([, v]) => !v.drawn).map(([p]) => p),
             besides: besides.length };
  } finally {
    await browser.close();
  }
}

// Drawing ahead under a small cap (the page's window.mofutamaAheadBytes):
// as much as the room's and the store's pictures would take drawn ahead, so
// that the store's are drawn before it pauses with pictures left, the packs
// taken in the plan's ahead order. The pixels held drawn ahead, summed from
// the pictures' own sizes, never pass the cap; the store's frames take
// theirs and drawing ahead goes on; the store shows every picture it asks
// for.
const STORE_BUTTON = 212;  // the room's store button, by its tag
async function aheadUnderCap() {
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const plan = JSON.parse(html.match(/window\.mofutamaPlan = (\{.*?\});\s*\n/s)[1]);
  const storePaths = new Set(plan.packs.filter((p) => /^store(-|$)/.test(p.name)).flatMap((p) => p.files.map((f) => `/assets/${f[0]}`)));
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ['--no-sandbox'] });
  try {
    const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(origin);
    await waitFor(page, () => window.mofutamaFirstFrameAt !== undefined && Module.mofutamaPictureDensity, 'the first frame', 30000);
    // Set before the first touch: nothing is drawn ahead until then.
    const cap = await page.evaluate(() => {
      const k = Module.mofutamaPictureDensity / 2;
      let bytes = 0;
      for (const p of window.mofutamaPlan.packs) {
        if (!/^(room|store)(-|$)/.test(p.name) || (p['class'] && p['class'] !== Module.mofutamaScreenClass)) continue;
        for (const f of p.files) {
          if (!f[3]) continue;
          const [w, h] = f[3], kk = Math.min(k * (2 * w === Module.mofutamaDesignWidth ? 2 : 1), 4096 / w, 4096 / h);
          bytes += Math.ceil(w * kk) * Math.ceil(h * kk) * 4;
        }
      }
      window.mofutamaAheadBytes = bytes;
      return bytes;
    });
    // The bytes of pictures held drawn ahead, summed from their sizes in
    // the plan, beside the page's own figures.
    const sample = () => page.evaluate(() => {
      const size = {};
      for (const p of window.mofutamaPlan.packs) for (const f of p.files) if (f[3]) size[`/assets/${f[0]}`] = f[3];
      const pictures = Module.mofutamaPictures();
      let held = 0;
      for (const [path, p] of Object.entries(pictures)) {
        if (p.ahead) held += Math.ceil(size[path][0] * p.drawn) * Math.ceil(size[path][1] * p.drawn) * 4;
      }
      return { held, state: Module.mofutamaAheadState(), pictures, tasks: Module.mofutamaAheadTasks().length };
    });
    let most = 0, mismatch = null;
    // The first sample for which `done` holds, else the last of a minute
    // (the checks then say what was not so).
    const until = async (done) => {
      const deadline = Date.now() + 60000;
      for (;;) {
        const now = await sample();
        most = Math.max(most, now.held, now.state.heldBytes, now.state.peakBytes);
        if (now.held !== now.state.heldBytes && !mismatch) mismatch = `${now.held} summed, ${now.state.heldBytes} said`;
        if (done(now) || Date.now() > deadline) return now;
        await page.waitForTimeout(50);
      }
    };
    await enterRoom(page);
    await waitFor(page, () => window.mofutamaAllLoadedAt !== undefined, 'every pack', 60000);
    const paused = await until((now) => now.state.waiting);
    const storeAhead = [...storePaths].filter((p) => paused.pictures[p]?.ahead).length;
    // In the plan's order: after the first pack with a picture left, none
    // drawn ahead.
    const screenClass = await page.evaluate(() => Module.mofutamaScreenClass);
    let gap = null;
    const outOfOrder = [];
    for (const p of plan.ahead.map((i) => plan.packs[i]).filter((p) => !p['class'] || p['class'] === screenClass)) {
      const pictures = p.files.filter((f) => f[3]).map((f) => `/assets/${f[0]}`);
      if (gap) outOfOrder.push(...pictures.filter((q) => paused.pictures[q]?.ahead));
      else if (pictures.some((q) => !paused.pictures[q]?.drawn && !paused.pictures[q]?.bad)) gap = p.name;
    }
    const store = (await state(page)).nodes.find((n) => n.tag === STORE_BUTTON);
    if (!store) throw new Error('the room has no store button');
    await tapDesign(page, store.x, store.y);
    await waitFor(page, () => window.mofutama.state().scene !== 'GameLayer' && !window.mofutama.state().transition &&
                  window.mofutama.state().web.sceneShown, 'the store shown', 30000);
    const after = await until((now) => now.state.waiting && now.tasks > paused.tasks);
    await page.waitForTimeout(1000);
    const last = await sample();
    // Every picture the store asked for, drawn as fine as asked.
    const asked = [...storePaths].filter((p) => last.pictures[p]?.want > 0);
    const undrawn = asked.filter((p) => last.pictures[p].bad || last.pictures[p].drawn * 1.01 < last.pictures[p].want);
    await context.close();
    return { cap, most, mismatch, paused: paused.state, after: after.state, storeAhead, gap, outOfOrder, pausedTasks: paused.tasks,
             afterTasks: after.tasks, asked: asked.length, undrawn };
  } finally {
    await browser.close();
  }
}

// One tap on the page's own Start, made before the game has come; no other
// tap after it. The game takes the tap, and the sound opens once it can.
async function anEarlyTap() {
  return pageTitleOnly({ width: 390, height: 844 }, async (page, letGo) => {
    const [x, y, w, h] = await page.evaluate(
      () => window.mofutamaTitleRects(innerWidth, innerHeight, devicePixelRatio).pictures['startButton.png']);
    await page.touchscreen.tap(x + w / 2, y + h / 2);
    letGo();
    await waitFor(page, () => (window.mofutama.state() || {}).scene === 'GameLayer', 'the room after the early tap', 30000);
    const sound = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    for (let i = 0; i < 50 && (await sound()) !== 'running'; i++) await page.waitForTimeout(100);
    return { sound: String(await sound()) };
  });
}

let exitCode = 0;
try {
  // ---- first visit: the title, then the room ----
  let { context, page, firstFrameMs, wallMs } = await openGame();
  check(true, 'the page loads and draws', `first frame ${firstFrameMs.toFixed(0)} ms after navigation (${wallMs} ms wall)`);
  let s = await state(page);
  check(s.scene === 'TitleScene', 'the title runs', s.scene);
  await play(page, 1);
  const titleShot = await page.screenshot();
  if (shots) fs.writeFileSync(path.join(shots, 'title.png'), titleShot);
  const start = s.nodes.find((n) => n.image === 'startButton.png');
  if (!start) throw new Error('the title has no Start button');
  const title = await pixelsOf(page, titleShot, {
    design: designRect(s, 320, s.store['4s3_5'] === 1 ? 480 : 568, 620, s.store['4s3_5'] === 1 ? 940 : 1116),
    start: designRect(s, start.x, start.y, start.width, start.height),
    letterbox: [0, 0, phone.viewport.width * phone.deviceScaleFactor, 30],
  });
  check(title.width === phone.viewport.width * phone.deviceScaleFactor, 'the canvas is drawn at the device pixel ratio',
        `${title.width}x${title.height}`);
  check(title.design.lit > 0.5 && title.design.colours >= 8, 'the title fills the design area',
        JSON.stringify(title.design));
  check(title.start.colours >= 3, 'the Start button is drawn', JSON.stringify(title.start));
  check(title.letterbox.lit < 0.05, 'the rest of a taller screen is letterbox', JSON.stringify(title.letterbox));

  // The page paints the same title while the game loads: each picture where
  // the game puts it, to the CSS pixel.
  const pageTitle = await page.evaluate(() => window.mofutamaTitleRects(innerWidth, innerHeight, devicePixelRatio));
  const titleOffsets = ['storyWhite.png', 'startButton.png', 'htpButton.png', 'caution.png'].map((name) => {
    const n = s.nodes.find((m) => m.image === name);
    const w = n.width * n.scaleX, h = n.height * n.scaleY;
    const cx = n.x + (0.5 - n.anchor[0]) * w, cy = n.y + (0.5 - n.anchor[1]) * h;
    const [x, y] = designRect(s, cx, cy, w, h).map((v) => v / phone.deviceScaleFactor);
    const [, , sw, sh] = designRect(s, cx, cy, w, h).map((v) => v / phone.deviceScaleFactor);
    const [px, py, pw, ph] = pageTitle.pictures[name];
    return Math.max(Math.abs(x - px), Math.abs(y - py), Math.abs(sw - pw), Math.abs(sh - ph));
  });
  check(Math.max(...titleOffsets) <= 1, "the page's own title puts each picture where the game does",
        titleOffsets.map((d) => d.toFixed(2)).join(', '));

  const audioState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  // Opened by the first tap, not at the start: before it a browser keeps
  // the page silent anyway.
  check(!(await audioState()), 'no sound device before the first tap', String(await audioState()));
  await tapDesign(page, start.x, start.y);
  await waitFor(page, () => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running',
                'the sound to run after the first tap');
  await waitFor(page, () => window.mofutama.state().scene === 'GameLayer', 'the room');
  await waitFor(page, () => window.mofutama.state().room.playState === 1, 'play after the countdown');
  check(true, 'a tap on Start reaches the room');

  // ---- food on the floor ----
  s = await state(page);
  const before = s.store.NIBOSHI;
  const floor = [[150, 900], [500, 420], [320, 600]];
  for (const [x, y] of floor) {
    await tapDesign(page, x, y);
    await play(page, 0.1);
  }
  s = await state(page);
  check(s.store.NIBOSHI === before - floor.length, 'each tap on the floor puts out one niboshi',
        `${before} -> ${s.store.NIBOSHI}`);
  check(s.room.touchPos && Math.abs(s.room.touchPos[0] - 320) < 4 && Math.abs(s.room.touchPos[1] - 600) < 4,
        'the last tap is where the cat heads', JSON.stringify(s.room.touchPos));
  // Feed the cat where it stands, so that counters move too.
  for (let i = 0; i < 3; i++) {
    const cat = (await state(page)).nodes.find((n) => n.tag === 2);
    await tapDesign(page, cat.x, cat.y);
    await play(page, 1.5);
  }

  // ---- frames per second in the room ----
  // The game runs and draws at most once a browser frame: no more calls
  // (but those that finish a scene's new pictures at once) nor draws than
  // the page's own animation frames over the same time.
  await page.evaluate(() => {
    window.pageFrames = 0;
    (function tick() { window.pageFrames++; requestAnimationFrame(tick); })();
  });
  const f0 = await state(page), t0 = Date.now();
  await page.waitForTimeout(2000);
  const f1 = await state(page), pageFrames = await page.evaluate(() => window.pageFrames);
  const fps = (f1.web.browserFrames - f0.web.browserFrames) / ((Date.now() - t0) / 1000);
  check(fps > 2, 'the room animates', `${fps.toFixed(1)} frames per second`);
  const calls = f1.web.browserFrames - f0.web.browserFrames, draws = f1.web.drawnFrames - f0.web.drawnFrames;
  const sliced = f1.web.slicedCalls - f0.web.slicedCalls;
  check(calls - sliced <= pageFrames + 2 && draws <= calls, 'the game runs and draws at most once a browser frame',
        `${calls} calls (${sliced} of them for new pictures), ${draws} draws, ${pageFrames} browser frames`);
  if (shots) fs.writeFileSync(path.join(shots, 'room.png'), await page.screenshot());

  // ---- a spoiled picture spoils no other ----
  const roomShown = s.nodes.map((n) => n.image).filter((n) => n);
  const spoiled = await oneBadPicture(roomShown);
  check(spoiled.bad && spoiled.bad.bad && spoiled.undrawn.length === 0 && spoiled.besides > 0,
        'a picture that cannot be drawn leaves the others of its pack drawn',
        `${spoiled.victim}: ${JSON.stringify(spoiled.bad)}; ${spoiled.besides} asked beside it; undrawn: ${spoiled.undrawn.join(' ') || 'none'}`);
  check(spoiled.warnings.length === 1 && spoiled.warnings[0].includes(spoiled.victim),
        'one warning names the picture that cannot be drawn', spoiled.warnings.join(' | '));

  // ---- a reload, then a browser restart, keep the saves ----
  // Away from the room's niboshi credit: one landing as the page goes is kept
  // too, and would differ from the state read here.
  await waitFor(page, () => window.mofutama.state().room.niboshiTimer < 5, 'a while before the next credit');
  await savesSettled(page);
  const saved = kept(await state(page));
  check(saved.NIBOSHI < 100, 'there is progress to keep', JSON.stringify(saved));
  await page.reload();
  await waitFor(page, () => window.mofutamaFirstFrameAt !== undefined && window.mofutama.state(), 'the game after a reload');
  s = await state(page);
  check(JSON.stringify(kept(s)) === JSON.stringify(saved), 'a reload finds the niboshi and counters as they were',
        `NIBOSHI ${s.store.NIBOSHI}`);
  // The service worker keeps the game: it starts again with no network.
  await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker to take the page');
  // The other screen class's pictures are kept too, for a turned phone or a
  // window of the other shape: they come while the player plays, before
  // the network goes.
  const otherPacks = fs.readdirSync(path.join(site, 'packs')).filter((f) => /-short-/.test(f)).map((f) => `packs/${f}`);
  const otherKept = await soon(page, (want) => caches.keys().then((names) => Promise.all(names.map((n) => caches.open(n)
    .then((c) => c.keys())))).then((lists) => {
    const have = new Set(lists.flat().map((r) => new URL(r.url).pathname.slice(1)));
    return want.every((u) => have.has(u));
  }), otherPacks, 30000);
  check(otherPacks.length > 0 && otherKept, "the other screen class's packs are kept for offline play", otherPacks.join(', '));
  await context.setOffline(true);
  await page.reload();
  await waitFor(page, () => window.mofutamaFirstFrameAt !== undefined && window.mofutama.state(), 'the game offline');
  check((await state(page)).scene === 'TitleScene', 'with no network the game starts from its cache');
  await context.setOffline(false);
  await savesSettled(page);
  await context.close();
  ({ context, page } = await openGame());
  s = await state(page);
  check(JSON.stringify(kept(s)) === JSON.stringify(saved), 'a browser restart finds them too',
        `NIBOSHI ${s.store.NIBOSHI}`);
  check(s.wallet.nekokan_appc === 30, 'the wallet is kept', JSON.stringify(s.wallet));

  // ---- a hidden minute is credited ----
  await tapDesign(page, start.x, start.y);
  await waitFor(page, () => window.mofutama.state().room && window.mofutama.state().room.playState === 1, 'the room again');
  // Below the cap, so that the whole credit shows.
  for (let i = 0; i < 12 && (await state(page)).store.NIBOSHI > 90; i++) {
    await tapDesign(page, 100 + 40 * i, 700);
    await play(page, 0.1);
  }
  const leaveAt = new Date(Math.floor(Date.now() / 1000) * 1000 + 5000);
  await page.clock.setFixedTime(leaveAt);
  const away = await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
    return window.mofutama.state();
  });
  check(away.web.background && away.paused, 'a hidden page is the app in the background');
  check(away.store.saveTime === leaveAt.getTime() / 1000, 'the time of leaving is saved', String(away.store.saveTime));
  await page.clock.setFixedTime(new Date(leaveAt.getTime() + 60000));
  const back = await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
    document.dispatchEvent(new Event('visibilitychange'));
    return window.mofutama.state();
  });
  check(!back.web.background && !back.paused, 'shown again, the game runs');
  check(back.store.NIBOSHI_BONUS === 3 && back.store.NIBOSHI === away.store.NIBOSHI + 3,
        'a minute away credits three niboshi', `${away.store.NIBOSHI} -> ${back.store.NIBOSHI}`);

  // ---- Escape on a computer's keyboard is not the way out in a browser ----
  await page.clock.resume();
  await play(page, 0.2);
  await page.keyboard.press('Escape');
  await play(page, 0.5);
  s = await state(page);
  check(!s.ended && s.scene === 'GameLayer', 'Escape in the room leaves the game running', `${s.scene}, ended ${s.ended}`);
  await savesSettled(page);

  check(back.web.syncFailures === 0 && back.save.notice === false, 'every save reached the storage, no notice',
        back.web.syncError);
  check(consoleErrors.length === 0, 'no console errors', consoleErrors.join(' | '));
  await context.close();

  // ---- one game per save: a reload right after acting, two tabs, a broken record, a stuck copy ----
  // A profile of its own, so that the copies' failures seen here stay out of
  // the checks above.
  const saveProfile = fs.mkdtempSync(path.join(os.tmpdir(), 'mofutama-browser-'));
  const saveErrors = [];
  const shared = await chromium.launchPersistentContext(saveProfile, {
    executablePath: chromiumPath, headless: true, args: ['--no-sandbox'], ...phone,
  });
  const watched = async (page) => {
    page.on('console', (m) => { if (m.type() === 'error') saveErrors.push(m.text()); });
    page.on('pageerror', (e) => saveErrors.push(String(e)));
    await page.goto(origin);
    return page;
  };
  const started = (page) => waitFor(page, () => window.mofutamaFirstFrameAt !== undefined && window.mofutama.state(),
                                    'the game to start', 30000);
  const first = await watched(shared.pages()[0] || (await shared.newPage()));
  let second = null, third = null;
  // Each part reports its own failure and the next one still runs.
  const part = async (what, body) => {
    try {
      await body();
    } catch (e) {
      check(false, `${what}: ${e.message.split('\n')[0]}`);
    }
  };
  try {
    await started(first);
    await part('a reload right after acting', async () => {
      await enterRoom(first);
      // Away from the room's own niboshi credit, so that only the taps count.
      await waitFor(first, () => window.mofutama.state().room.niboshiTimer < 5, 'a while before the next credit');
      const before = (await state(first)).store.NIBOSHI;
      const taps = [[150, 900], [500, 420], [150, 300], [500, 900]];
      for (const [i, [x, y]] of taps.entries()) {
        await tapDesign(first, x, y);
        if (i < taps.length - 1) await first.waitForTimeout(50);
      }
      await first.reload();
      await started(first);
      const after = await state(first);
      check(after.store.NIBOSHI === before - 4 && after.store.amariNiboshi > 0,
            'a reload right after four taps keeps all four', `${before} -> ${after.store.NIBOSHI} after the reload`);
      // What the page keeps on leaving, damaged: set aside, the stored copy stands.
      await savesSettled(first);
      await first.evaluate(() => {
        // After the page's own handlers of the same events.
        const damage = () => localStorage.setItem('mofutama-save-journal',
                                                  '{"files":{"/save/settings.json":{"bytes":"{}","mtime":1},"/save/../x":{}}}');
        window.addEventListener('pagehide', damage);
        document.addEventListener('visibilitychange', damage);
      });
      await first.reload();
      await started(first);
      const damaged = await state(first);
      check(damaged.store.NIBOSHI === after.store.NIBOSHI && damaged.store.firstBoot === 1 &&
            (await first.evaluate(() => localStorage.getItem('mofutama-save-journal'))) === null,
            'a damaged copy kept on leaving is set aside',
            `NIBOSHI ${damaged.store.NIBOSHI}, firstBoot ${damaged.store.firstBoot}, kept ` +
            String(await first.evaluate(() => localStorage.getItem('mofutama-save-journal'))).slice(0, 60));
    });

    await part('two tabs on one save', async () => {
      await enterRoom(first);
      second = await watched(await shared.newPage());
      const waiting = await soon(second, () => {
        const panel = document.getElementById('elsewhere');
        return panel && getComputedStyle(panel).display !== 'none';
      }, null, 15000);
      check(waiting && (await state(second)) === null, 'a second tab on the same save says so and does not start',
            `${await elsewhereShown(second)}; game ${JSON.stringify((await state(second)) && (await state(second)).scene)}`);
      if (shots) fs.writeFileSync(path.join(shots, 'elsewhere.png'), await second.screenshot());
      // The first plays on meanwhile, food left on the floor: its last state
      // is the second's start.
      for (const [x, y] of [[150, 900], [500, 420], [500, 900]]) {
        await tapDesign(first, x, y);
        await play(first, 0.1);
      }
      await second.click('#elsewhere button');
      await started(second);
      await waitFor(first, () => window.mofutama.state().web.elsewhere, 'the first tab to stop');
      const left = await state(first);
      const firstSays = await elsewhereShown(first);
      check(left.web.background && firstSays !== null, 'taking over stops the first tab, which says so', firstSays);
      if (shots) fs.writeFileSync(path.join(shots, 'taken-over.png'), await first.screenshot());
      let took = await state(second);
      check(JSON.stringify(kept(took)) === JSON.stringify(kept(left)) && left.store.amariNiboshi > 0,
            'the tab that took over starts from the first one\'s last state', JSON.stringify(kept(took)));
      // The stopped tab neither plays again nor writes, hidden and shown again.
      await first.evaluate(() => {
        Module.FS.writeFile('/save/from-the-stopped-tab', 'x');
        Module.mofutamaSync();
        for (const shown of ['hidden', 'visible']) {
          Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => shown });
          document.dispatchEvent(new Event('visibilitychange'));
        }
      });
      await savesSettled(first);
      check((await state(first)).web.background, 'the stopped tab does not play again when shown');
      // The floor's food is handed back once, by the one tab that plays.
      await enterRoom(second);
      took = await state(second);
      check(took.store.NIBOSHI === left.store.NIBOSHI + left.store.amariNiboshi && took.store.amariNiboshi === 0,
            'the food on the floor is handed back once', `${left.store.NIBOSHI} + ${left.store.amariNiboshi} -> ${took.store.NIBOSHI}`);
      await savesSettled(second);
      // From here on the second tab never hears a request to let go, as a
      // frozen or hung tab would not.
      await second.addInitScript(() => {
        window.BroadcastChannel = class { postMessage() {} close() {} };
      });
      await second.reload();
      await started(second);
      const strays = await second.evaluate(() => Module.FS.analyzePath('/save/from-the-stopped-tab').exists);
      check(!strays, 'what the stopped tab wrote never reaches the storage');
      const kept2 = await state(second);
      third = await watched(await shared.newPage());
      await waitFor(third, () => getComputedStyle(document.getElementById('elsewhere')).display !== 'none',
                    'the third tab to wait', 15000);
      await third.click('#elsewhere button');
      await started(third);
      await waitFor(second, () => window.mofutama.state().web.elsewhere, 'the tab that did not answer to stop');
      check(JSON.stringify(kept(await state(third))) === JSON.stringify(kept(kept2)) && (await elsewhereShown(second)) !== null,
            'a tab that does not answer loses the save and says so; the new one starts from its state');
    });

    const playing = third || second || first;
    await part('a copy that never finishes', async () => {
      await enterRoom(playing);
      await savesSettled(playing);
      // Another connection keeps a write transaction open: every copy waits.
      await playing.evaluate(() => new Promise((ok) => {
        const open = indexedDB.open('/save');
        open.onsuccess = () => {
          const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
          window.blockStorage = true;
          (function spin() {
            if (window.blockStorage) store.get('/save/settings.json').onsuccess = spin;
            else open.result.close();
          })();
          ok();
        };
      }));
      await tapDesign(playing, 150, 900);
      const shown = await soon(playing, () => window.mofutama.state().save.notice && window.mofutama.state().web.syncFailures > 0,
                               null, 25000);
      const stuck = await state(playing);
      check(shown, 'a copy that does not finish shows the cannot-save notice',
            `${stuck.web.syncFailures} refused: ${stuck.web.syncError}`);
      await playing.evaluate(() => { window.blockStorage = false; });
      await tapDesign(playing, 500, 900);
      const cleared = await soon(playing, () => Module.mofutamaSyncIdle() && !window.mofutama.state().save.notice, null, 25000);
      // What the storage holds, read straight from it (a reload would add
      // its own time-away credit), against what the game last wrote.
      let both = null;
      for (let i = 0; i < 40 && !both; i++) {
        await savesSettled(playing);
        both = await settledSettings(playing);
      }
      const niboshi = (side) => side && JSON.parse(side.text).NIBOSHI;
      check(cleared && both && both.stored.text === both.local.text,
            'once the storage answers again the next copy runs, is kept, and the notice goes',
            `notice gone ${cleared}; ${niboshi(both && both.local)} niboshi written at ${both && both.local.at}, ` +
            `${niboshi(both && both.stored)} stored with the time ${both && both.stored.at}`);
      // And so is the next credit of time, which the game writes on its own.
      const before = (await state(playing)).store.NIBOSHI;
      const credited = await soon(playing, (n) => window.mofutama.state().store.NIBOSHI > n, before, 15000);
      both = null;
      for (let i = 0; i < 40 && !both; i++) {
        await savesSettled(playing);
        both = await settledSettings(playing);
      }
      check(credited && both && both.stored.text === both.local.text, 'a credit of time after it is stored too',
            `${before} -> ${niboshi(both && both.local)} niboshi written at ${both && both.local.at}, ` +
            `${niboshi(both && both.stored)} stored with the time ${both && both.stored.at}`);
    });
    await part('a broken record in the storage', async () => {
      if ((await state(playing)).scene !== 'GameLayer') await enterRoom(playing);
      await savesSettled(playing);
      // The settings' record with its time as a number, not a Date: the
      // storage library's comparison throws on it.
      await playing.evaluate(() => new Promise((ok, fail) => {
        const open = indexedDB.open('/save');
        open.onsuccess = () => {
          const tx = open.result.transaction('FILE_DATA', 'readwrite');
          const store = tx.objectStore('FILE_DATA');
          store.get('/save/settings.json').onsuccess = (e) => {
            const record = e.target.result;
            record.timestamp = record.timestamp.getTime();
            store.put(record, '/save/settings.json');
          };
          tx.oncomplete = () => { open.result.close(); ok(); };
          tx.onerror = () => fail(tx.error);
        };
        open.onerror = () => fail(open.error);
      }));
      await waitFor(playing, () => window.mofutama.state().room.niboshiTimer < 5, 'a while before the next credit');
      const before = await state(playing);
      await tapDesign(playing, 150, 900);
      await play(playing, 0.1);
      const acted = await state(playing);
      const settled = await soon(playing, () => Module.mofutamaSyncIdle(), null, 20000);
      const after = await state(playing);
      const stored = await storedSettings(playing);
      await playing.reload();
      await started(playing);
      const reloaded = await state(playing);
      check(acted.store.NIBOSHI === before.store.NIBOSHI - 1 && settled && stored.dated &&
            stored.niboshi === after.store.NIBOSHI && reloaded.store.NIBOSHI === after.store.NIBOSHI && !after.save.notice,
            'a broken record in the storage is written over: the next save is stored and kept',
            `${before.store.NIBOSHI} -> ${acted.store.NIBOSHI}, stored ${JSON.stringify(stored)}, ` +
            `after a reload ${reloaded.store.NIBOSHI}; copies ${settled ? 'settled' : 'stuck'}, ${after.web.syncFailures} refused`);
    });

    check(saveErrors.length === 0, 'no console errors with two tabs and broken storage', saveErrors.join(' | '));
  } finally {
    await shared.close();
    fs.rmSync(saveProfile, { recursive: true, force: true });
  }

  // ---- storage refused (private modes, a full quota): said, and still played ----
  const refused = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ['--no-sandbox'] });
  // A desktop browser's landscape window, a mouse and no touch.
  const refusedPage = await refused.newPage({ viewport: { width: 900, height: 600 } });
  const refusedErrors = [];
  refusedPage.on('pageerror', (e) => refusedErrors.push(String(e)));
  // Nor Web Locks: the game then plays as the only page it knows of.
  await refusedPage.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined });
    Object.defineProperty(navigator, 'locks', { configurable: true, get: () => undefined });
  });
  await refusedPage.goto(origin);
  await waitFor(refusedPage, () => window.mofutamaFirstFrameAt !== undefined, 'the first frame without storage');
  // The game's own cannot-save notice, as the state reports it.
  const noticeShown = async () => (await state(refusedPage)).save.notice === true;
  check(await noticeShown(), 'storage that cannot be read shows the cannot-save notice');
  s = await state(refusedPage);
  check(s.store['4s3_5'] === 1, 'a landscape window takes the short-screen layout');
  const startAgain = s.nodes.find((n) => n.image === 'startButton.png');
  await tapDesign(refusedPage, startAgain.x, startAgain.y, 'mouse');
  await waitFor(refusedPage, () => window.mofutama.state().scene === 'GameLayer', 'the room by a mouse click');
  await waitFor(refusedPage, () => window.mofutama.state().web.syncFailures > 0, 'a refused save');
  s = await state(refusedPage);
  if (shots) fs.writeFileSync(path.join(shots, 'refused.png'), await refusedPage.screenshot());
  check(s.store.NIBOSHI === 100 && (await noticeShown()), 'a refused save keeps the game going and the notice up',
        `${s.web.syncFailures} refused: ${s.web.syncError}`);
  // The browser's back (gesture or button) is the back key: the room ends.
  await waitFor(refusedPage, () => window.mofutama.state().room.playState === 1, 'play without storage');
  await refusedPage.goBack();
  await waitFor(refusedPage, () => window.mofutama.state().ended, 'the end after the browser\'s back');
  check(refusedPage.url().startsWith(origin), 'the browser\'s back stays on the game\'s page', refusedPage.url());
  check(refusedErrors.length === 0, 'no page errors without storage', refusedErrors.join(' | '));
  await refused.close();

  // ---- the page's own title is the game's, on both screen classes ----
  for (const [viewport, short] of [[{ width: 400, height: 600 }, true], [{ width: 390, height: 844 }, false]]) {
    const { differing, short: isShort, densities: [game, page], covered } = await titlesCompared(viewport);
    const what = `${viewport.width}x${viewport.height}, ${short ? 'short' : 'tall'}`;
    check(covered.length === 0, `the loading line covers none of the title's buttons and notice (${what})`,
          covered.join(', '));
    check(isShort === short, `the game takes ${what} for its screen class`);
    check(Math.abs(game - page) < 0.01 * page, `the game draws its pictures in the screen's pixels, as the page does (${what})`,
          `${game} pixels a unit, the page ${page}`);
    check(differing < 0.01, `the page paints the title the game then draws (${what})`,
          `${(differing * 100).toFixed(2)} % of the pixels differ`);
  }

  // ---- a tap on the page's title, before the game could take it ----
  const early = await anEarlyTap();
  check(early.sound === 'running', "a tap on the page's own Start leads to the room and opens the sound", early.sound);

  // ---- a first visit on a slow phone link ----
  const visit = await firstVisit(site);
  check(visit.startMs !== null, 'on a slow link Start leads to the room');
  check(visit.bytesBeforeStart <= 1.5e6, 'at most 1.5 MB comes before Start works',
        `${visit.bytesBeforeStart} bytes`);
  check(visit.twice.length === 0, 'no file is fetched twice', visit.twice.join(' '));
  check(visit.secondBytes === 0, 'a second visit takes nothing from the network', visit.secondRequests.join(', '));
  check(visit.errors.length === 0, 'no console errors on the slow link', visit.errors.join(' | '));
  console.log(`slow link (${LINK.bitsPerSecond / 1e6} Mbit/s, ${LINK.delayMs} ms, CPU ${CPU_SLOWDOWN}x, ` +
              `${PHONE.viewport.width}x${PHONE.viewport.height}@${PHONE.deviceScaleFactor}): title ` +
              `${visit.titleMs.toFixed(0)} ms, Start works ${visit.startMs?.toFixed(0)} ms, ${visit.bytesBeforeStart} bytes ` +
              `before; second visit title ` +
              `${visit.secondTitleMs.toFixed(0)} ms; by file: ` +
              Object.entries(visit.byFile).map(([k, v]) => `${k} ${(v / 1024).toFixed(0)} KB`).join(', '));

  // ---- a scene's first showing: its longest frame, drawn ahead or not ----
  const hitch = {};
  for (const drawAhead of [false, true]) hitch[drawAhead] = await firstUse(site, { drawAhead });
  const hitchText = (r) => `longest frame ${r.longestFrameMs.toFixed(0)} ms, shown ${r.tapToShownMs.toFixed(0)} ms after the tap`;
  console.log(`the store's first showing (${PHONE.viewport.width}x${PHONE.viewport.height}@${PHONE.deviceScaleFactor}, ` +
              `CPU ${CPU_SLOWDOWN}x): nothing drawn ahead: ${hitchText(hitch.false)}; drawn ahead while idle ` +
              `(${hitch.true.drawnAheadMs} ms): ${hitchText(hitch.true)}`);

  // ---- drawing ahead under a cap ----
  const capped = await aheadUnderCap();
  const mb = (n) => `${(n / (1 << 20)).toFixed(1)} MB`;
  check(capped.most <= capped.cap && capped.mismatch === null, 'the pixels drawn ahead and held stay under the cap',
        `at most ${mb(capped.most)} of ${mb(capped.cap)}${capped.mismatch ? '; ' + capped.mismatch : ''}`);
  check(capped.paused.state === 'cap' && capped.storeAhead > 0, "drawing ahead pauses at the cap, the store's pictures drawn",
        `${capped.paused.state} at ${mb(capped.paused.heldBytes)}, ${capped.storeAhead} of the store's drawn ahead`);
  check(capped.gap !== null && !/^store/.test(capped.gap) && capped.outOfOrder.length === 0,
        "drawing ahead takes the packs in the plan's order", `pictures left from ${capped.gap} on; drawn ahead after it: ` +
        (capped.outOfOrder.join(' ') || 'none'));
  check(capped.afterTasks > capped.pausedTasks, 'drawing ahead goes on once the store takes its pictures',
        `${capped.pausedTasks} tasks before, ${capped.afterTasks} after; ${capped.after.state} at ${mb(capped.after.heldBytes)}`);
  check(capped.asked > 0 && capped.undrawn.length === 0, 'the store shows every picture it asks for under the cap',
        `${capped.asked} asked; undrawn: ${capped.undrawn.join(' ') || 'none'}`);

  const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
  console.log(`figures: first frame ${firstFrameMs.toFixed(0)} ms; ${fps.toFixed(1)} fps in the room; served ` +
              Object.entries(transferred).map(([k, v]) => `${k} ${kb(v)}`).join(', '));
} catch (e) {
  cutShort(e);
} finally {
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
finish('browser test', exitCode);
