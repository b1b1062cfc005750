// The hitch of a scene's first showing on a slow phone: the phone of
// first_visit.mjs (390x844 at a pixel ratio of 3, touch, the processor slowed
// 4x) on an unthrottled link, so that only drawing counts. Start leads to the
// room; once every pack of the screen class has come and the page is done
// drawing ahead for now (all drawn, or as much as it keeps), the store's
// button is tapped. Figures: the longest gap between two of the browser's
// frames from the tap until a second after the store shows, the time from
// the tap to the store shown, the page's own tasks of drawing ahead, the
// most bytes of pixels it held (drawn ahead, and with those frames asked
// for and had not taken yet), and the memory the browser
// holds then (after a garbage collection): the page's JavaScript heap, its
// array buffers (where pixels read out live) and, where /proc tells, the
// resident memory of the browser's processes. With { drawAhead: false }
// the page draws nothing ahead.
//
//   node first_use.mjs SITE_DIR [--runs N] [--no-draw-ahead]
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PHONE, CPU_SLOWDOWN, median } from './first_visit.mjs';
import { startServer } from './throttle_server.mjs';

const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const MB = 1 << 20;

// The resident bytes of the descendants of the process `pid` (Linux's
// /proc), or null where that cannot be read: this process's are the
// browser's, one at a time.
function residentBytes(pid) {
  try {
    const children = {};
    for (const name of fs.readdirSync('/proc')) {
      if (!/^\d+$/.test(name)) continue;
      try {
        const ppid = Number(fs.readFileSync(`/proc/${name}/stat`, 'utf8').replace(/^.*\) /s, '').split(' ')[1]);
        (children[ppid] ||= []).push(Number(name));
      } catch {}  // gone meanwhile
    }
    let sum = 0;
    for (const todo = [...(children[pid] || [])]; todo.length;) {
      const p = todo.pop();
      try {
        sum += Number(fs.readFileSync(`/proc/${p}/status`, 'utf8').match(/^VmRSS:\s+(\d+) kB/m)[1]) * 1024;
      } catch {}
      todo.push(...(children[p] || []));
    }
    return sum;
  } catch {
    return null;
  }
}

// The page's drawing ahead: whether it is done for now, and what it held
// (an older page without the figures: done when every picture is drawn).
const aheadState = (page) => page.evaluate(() => {
  if (!Module.mofutamaPictures || window.mofutamaNoDrawAhead) return { waiting: true };
  if (Module.mofutamaAheadState) return Module.mofutamaAheadState();
  return { waiting: Object.values(Module.mofutamaPictures()).every((p) => p.drawn || p.bad) };
});

// What the browser holds, after a garbage collection.
async function memory(cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  const heap = await cdp.send('Runtime.getHeapUsage');
  return { jsHeapBytes: heap.usedSize, arrayBufferBytes: heap.backingStorageSize ?? null,
           residentBytes: residentBytes(process.pid) };
}
const STORE_BUTTON = 212;  // the room's store button, by its tag

// A node of the game's state where the page shows it, in CSS pixels.
const nodePoint = (page, match) => page.evaluate((match) => {
  const s = window.mofutama && window.mofutama.state && window.mofutama.state();
  const n = s && s.nodes && s.nodes.find((x) => (match.tag !== undefined ? x.tag === match.tag : x.image === match.image));
  if (!n) return null;
  const dh = s.store['4s3_5'] === 1 ? 960 : 1136, k = Math.min(innerWidth / 640, innerHeight / dh);
  return [(innerWidth - 640 * k) / 2 + n.x * k, (innerHeight - dh * k) / 2 + (dh - n.y) * k];
}, match);

const shownScene = (page) => page.evaluate(() => {
  const s = window.mofutama && window.mofutama.state && window.mofutama.state();
  return s && !s.transition && (s.web.sceneShown ?? true) ? s.scene : null;
});

async function until(page, what, test, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (await test()) return;
    await page.waitForTimeout(100);
  }
  throw new Error(`first use: no ${what} in ${timeoutMs} ms`);
}

export async function firstUse(site, { drawAhead = true, timeoutMs = 120000 } = {}) {
  const server = await startServer({ root: site });
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ['--no-sandbox'] });
  try {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    if (!drawAhead) await page.addInitScript(() => { window.mofutamaNoDrawAhead = true; });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
    await page.goto(server.origin);
    await until(page, 'title', () => page.evaluate(() => window.mofutamaFirstFrameAt !== undefined), timeoutMs);
    let nextTap = 0;
    await until(page, 'room', async () => {
      if ((await shownScene(page)) === 'GameLayer') return true;
      const at = await nodePoint(page, { image: 'startButton.png' });
      if (at && Date.now() >= nextTap) {
        await page.touchscreen.tap(at[0], at[1]);
        nextTap = Date.now() + 1000;
      }
      return false;
    }, timeoutMs);
    await until(page, 'play in the room', () => page.evaluate(() => window.mofutama.state().room.playState === 1), timeoutMs);
    // Every pack here, and nothing left to draw ahead (a page that draws
    // nothing ahead is given the same time).
    await until(page, 'packs', () => page.evaluate(() => window.mofutamaAllLoadedAt !== undefined), timeoutMs);
    const idleSince = Date.now();
    let ahead = null;
    await until(page, 'idle', async () => (ahead = await aheadState(page)).waiting, timeoutMs);
    const drawnAheadMs = Date.now() - idleSince;
    const held = await memory(cdp);
    // The page's own tasks of drawing ahead (a picture sheet drawn, a
    // sheet read out), in milliseconds.
    const aheadTasks = await page.evaluate(() => (Module.mofutamaAheadTasks ? Module.mofutamaAheadTasks() : []));
    await page.waitForTimeout(1000);
    const at = await nodePoint(page, { tag: STORE_BUTTON });
    if (!at) throw new Error('first use: the room has no store button');
    // The browser's frames, from the tap on.
    await page.evaluate(() => {
      window.frameTimes = [performance.now()];
      (function tick(t) { window.frameTimes.push(t); requestAnimationFrame(tick); })(performance.now());
    });
    const tappedAt = await page.evaluate(() => performance.now());
    await page.touchscreen.tap(at[0], at[1]);
    await until(page, 'store', async () => !['GameLayer', null].includes(await shownScene(page)), timeoutMs);
    const shownAt = await page.evaluate(() => performance.now());
    await page.waitForTimeout(1000);
    const times = await page.evaluate(() => window.frameTimes);
    let longest = 0;
    for (let i = 1; i < times.length; i++) longest = Math.max(longest, times[i] - times[i - 1]);
    await context.close();
    return { longestFrameMs: longest, tapToShownMs: shownAt - tappedAt, drawnAheadMs,
             aheadTasks: aheadTasks.length, aheadOver50: aheadTasks.filter((t) => t > 50).length,
             aheadLongestTaskMs: Math.max(0, ...aheadTasks),
             aheadPeakBytes: ahead.peakBytes ?? null, aheadCapBytes: ahead.capBytes ?? null,
             heldPeakBytes: ahead.allPeakBytes ?? null, ...held };
  } finally {
    await browser.close();
    await server.close();
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const site = args[0];
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
    console.error('usage: node first_use.mjs SITE_DIR [--runs N] [--no-draw-ahead]');
    process.exit(2);
  }
  const runs = Number(args.indexOf('--runs') >= 0 ? args[args.indexOf('--runs') + 1] : 1);
  const out = [];
  const mb = (n) => (n === null || n === undefined ? '-' : `${(n / MB).toFixed(1)} MB`);
  for (let i = 0; i < runs; i++) {
    const r = await firstUse(site, { drawAhead: !args.includes('--no-draw-ahead') });
    console.log(`run ${i + 1}: longest frame ${r.longestFrameMs.toFixed(0)} ms, store shown ` +
                `${r.tapToShownMs.toFixed(0)} ms after the tap (drawn ahead in ${r.drawnAheadMs} ms, ` +
                `${r.aheadTasks} tasks, ${r.aheadOver50} over 50 ms, the longest ${r.aheadLongestTaskMs.toFixed(0)} ms; ` +
                `${mb(r.aheadPeakBytes)} of pixels held drawn ahead at most, cap ${mb(r.aheadCapBytes)}, ` +
                `${mb(r.heldPeakBytes)} with frames' own; then JS heap ` +
                `${mb(r.jsHeapBytes)}, array buffers ${mb(r.arrayBufferBytes)}, the browser's resident memory ` +
                `${mb(r.residentBytes)})`);
    out.push(r);
  }
  if (runs > 1) {
    console.log(`median: longest frame ${median(out.map((r) => r.longestFrameMs)).toFixed(0)} ms, store shown ` +
                `${median(out.map((r) => r.tapToShownMs)).toFixed(0)} ms after the tap; resident memory ` +
                `${mb(median(out.map((r) => r.residentBytes ?? 0)))}, array buffers ` +
                `${mb(median(out.map((r) => r.arrayBufferBytes ?? 0)))}`);
  }
}
