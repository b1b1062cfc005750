// A new player's first visit on a slow phone, measured: a phone-shaped
// headless chromium (390x844 at a pixel ratio of 3, touch, the processor
// slowed 4x) over the throttled link of throttle_server.mjs (1.6 Mbit/s,
// 150 ms before each response). Start is tapped as soon as the title shows
// and again every second until the room shows (polled every 0.1 s).
//
// Figures: titleMs (the title drawn, by the page or the game), startMs (the
// room running after a tap on Start), bytesBeforeStart, the transfer by
// file, files fetched twice; then a second visit (the browser restarted on
// the same profile) with its title time and the bytes it fetched.
//
//   node first_visit.mjs SITE_DIR [--runs N] [--json OUT]
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './throttle_server.mjs';

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const LINK = { bitsPerSecond: 1.6e6, delayMs: 150 };
export const CPU_SLOWDOWN = 4;
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

async function launch(profile) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
    ...PHONE,
  });
  const page = context.pages()[0] || (await context.newPage());
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  return { context, page };
}

// The title is shown: the page's own painting of it, or the game's first
// frame where the page paints nothing.
const titleShown = () => window.mofutamaTitleAt ?? window.mofutamaFirstFrameAt;

// Where Start is on the page, in CSS pixels: the game's node where the game
// runs, else the page's own Start.
async function startPoint(page) {
  return page.evaluate(() => {
    const s = window.mofutama && window.mofutama.state && window.mofutama.state();
    if (s && s.nodes) {
      const n = s.nodes.find((x) => x.image === 'startButton.png');
      if (n) {
        const dh = s.store['4s3_5'] === 1 ? 960 : 1136;
        const vw = innerWidth, vh = innerHeight, k = Math.min(vw / 640, vh / dh);
        return [(vw - 640 * k) / 2 + n.x * k, (vh - dh * k) / 2 + (dh - n.y) * k];
      }
    }
    return window.mofutamaStartPoint ? window.mofutamaStartPoint() : null;
  });
}

const inRoom = (page) => page.evaluate(() => {
  const s = window.mofutama && window.mofutama.state && window.mofutama.state();
  return !!(s && s.scene === 'GameLayer' && !s.transition && (s.web.sceneShown ?? true));
});

export async function firstVisit(site, { timeoutMs = 180000 } = {}) {
  const server = await startServer({ root: site, ...LINK });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mofutama-visit-'));
  const errors = [];
  try {
    let { context, page } = await launch(profile);
    // A stub drawn or played would say so: a picture or sound unreadable.
    page.on('console', (m) => {
      if (m.type() === 'error' || /cannot load|cannot be read/.test(m.text())) errors.push(m.text());
    });
    page.on('pageerror', (e) => errors.push(String(e)));
    const navAt = server.now();
    await page.goto(server.origin, { waitUntil: 'commit' });
    await page.waitForFunction(titleShown, null, { timeout: timeoutMs, polling: 100 });
    const titleMs = await page.evaluate(titleShown);
    // Start, tapped until it works.
    const deadline = Date.now() + timeoutMs;
    let startMs = null, bytesBeforeStart = 0, nextTap = 0;
    while (Date.now() < deadline) {
      if (await inRoom(page)) {
        startMs = await page.evaluate(() => performance.now());
        bytesBeforeStart = server.bytesSince(0);
        break;
      }
      const at = await startPoint(page);
      if (at && Date.now() >= nextTap) {
        await page.touchscreen.tap(at[0], at[1]);
        nextTap = Date.now() + 1000;
      }
      await page.waitForTimeout(100);
    }
    const firstLog = server.log.map((e) => ({ ...e }));
    // What is left comes while idle; the visit ends when the link is quiet.
    let quietSince = Date.now(), lastBytes = server.bytesSince(0);
    while (Date.now() < deadline && Date.now() - quietSince < 4000) {
      await page.waitForTimeout(500);
      const b = server.bytesSince(0);
      if (b !== lastBytes) { lastBytes = b; quietSince = Date.now(); }
    }
    const totalBytes = server.bytesSince(0);
    const byFile = {};
    const fetched = {};
    for (const e of server.log) {
      byFile[e.path] = (byFile[e.path] || 0) + e.bytes;
      if (e.status === 200) fetched[e.path] = (fetched[e.path] || 0) + 1;
    }
    const twice = Object.entries(fetched).filter(([, n]) => n > 1).map(([p]) => p);
    await context.close();

    // The second visit: the browser restarted, the site from its cache.
    const mark = server.log.length;
    ({ context, page } = await launch(profile));
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(server.origin, { waitUntil: 'commit' });
    await page.waitForFunction(titleShown, null, { timeout: timeoutMs, polling: 100 });
    const secondTitleMs = await page.evaluate(titleShown);
    await page.waitForTimeout(2000);
    const second = server.log.slice(mark);
    await context.close();
    return {
      titleMs, startMs, bytesBeforeStart, totalBytes, byFile, twice, firstLog, navAt, errors,
      secondTitleMs, secondBytes: server.bytesSince(mark),
      secondRequests: second.map((e) => `${e.path} ${e.status} ${e.bytes}`),
    };
  } finally {
    await server.close();
    // The browser may still be closing its cache files.
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
export { median };

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const site = args[0];
  const opt = (name, dflt) => (args.indexOf(name) >= 0 ? args[args.indexOf(name) + 1] : dflt);
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
    console.error('usage: node first_visit.mjs SITE_DIR [--runs N] [--json OUT]');
    process.exit(2);
  }
  const runs = [];
  for (let i = 0; i < Number(opt('--runs', 1)); i++) {
    const r = await firstVisit(site);
    console.log(`run ${i + 1}: title ${r.titleMs?.toFixed(0)} ms, start ${r.startMs?.toFixed(0)} ms, ` +
                `${(r.bytesBeforeStart / 1024).toFixed(0)} KB before Start, ${(r.totalBytes / 1024).toFixed(0)} KB in all; ` +
                `second visit: title ${r.secondTitleMs?.toFixed(0)} ms, ${r.secondBytes} bytes; twice: ${r.twice.join(' ') || '-'}`);
    runs.push(r);
  }
  if (opt('--json')) fs.writeFileSync(opt('--json'), JSON.stringify(runs, null, 1));
}
