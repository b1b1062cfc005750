// The page's sound and save controls in Debian's chromium, headless: a save
// exported in one browser profile and imported in a fresh one shows the same
// room after the reload, a refused import says why and changes nothing, the
// undo puts the old save back, sound off survives a reload, and the corner
// button covers none of the game's buttons.
//
//   node save_controls_test.mjs SITE_DIR [--shots DIR] [--import FILE] [--export-to FILE]
// --import FILE imports that save into the first profile before anything
// else; --export-to FILE writes the second profile's export there (the round
// trip with the desktop game).
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { check, cutShort, finish, serveSite, waitFor as waitIn } from './checks.mjs';

const args = process.argv.slice(2);
const site = args[0];
const option = (name) => (args.indexOf(name) >= 0 ? args[args.indexOf(name) + 1] : null);
const shots = option('--shots'), importFile = option('--import'), exportTo = option('--export-to');
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node save_controls_test.mjs SITE_DIR [--shots DIR] [--import FILE] [--export-to FILE]');
  process.exit(2);
}
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

const { server, origin } = await serveSite(site);

// A phone the picture fills, so that the corner button lies over it.
const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const profiles = [];
const pageErrors = [];

async function openProfile() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mofutama-saves-'));
  profiles.push(dir);
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath, headless: true, args: ['--no-sandbox'], ...phone,
  });
  const page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  await page.goto(origin);
  await started(page);
  return { context, page };
}
// A fresh profile's page takes its time.
const waitFor = (page, predicate, what, timeout = 20000) => waitIn(page, predicate, what, timeout);
const started = (page) => waitFor(page, () => window.mofutamaFirstFrameAt !== undefined && window.mofutama.state(),
                                   'the game to start', 30000);
const state = (page) => page.evaluate(() => window.mofutama.state());
const settled = (page) => waitFor(page, () => Module.mofutamaSyncIdle(), 'the saves to reach the storage');
// What a save is: the entries the game keeps, less those that say when.
const kept = (store) => Object.fromEntries(Object.entries(store).filter(([k]) => !['saveTime', 'NIBOSHI_BONUS'].includes(k)));

async function tapDesign(page, x, y) {
  const s = await state(page);
  const h = s.store['4s3_5'] === 1 ? 960 : 1136;
  const { width: vw, height: vh } = page.viewportSize();
  const scale = Math.min(vw / 640, vh / h);
  await page.touchscreen.tap((vw - 640 * scale) / 2 + x * scale, (vh - h * scale) / 2 + (h - y) * scale);
}
async function enterRoom(page) {
  const start = (await state(page)).nodes.find((n) => n.image === 'startButton.png');
  await tapDesign(page, start.x, start.y);
  await waitFor(page, () => window.mofutama.state().room && window.mofutama.state().room.playState === 1, 'play in the room');
}
// Imports through the page's API and waits for the reload it makes.
async function importAndReload(page, text) {
  const reloaded = page.waitForEvent('load', { timeout: 20000 });
  const r = await page.evaluate((t) => window.mofutama.importSave(t), text);
  if (!r.ok) return r;
  await reloaded;
  await started(page);
  return r;
}

// A document written here from its description, checksum and all, as another
// program would write it.
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return (~c >>> 0).toString(16).padStart(8, '0');
}
function sorted(v) {
  if (Array.isArray(v) || v === null || typeof v !== 'object') return v;
  return Object.fromEntries(Object.keys(v).sort().map((k) => [k, sorted(v[k])]));
}
function seal(doc) {
  const content = { ...doc };
  delete content.checksum;
  return JSON.stringify({ ...content, checksum: 'crc32:' + crc32(Buffer.from(JSON.stringify(sorted(content)))) });
}

// Button-like nodes of the running screen, as page rectangles.
async function gameButtons(page) {
  const s = await state(page);
  const h = s.store['4s3_5'] === 1 ? 960 : 1136;
  const { width: vw, height: vh } = page.viewportSize();
  const scale = Math.min(vw / 640, vh / h), left = (vw - 640 * scale) / 2, top = (vh - h * scale) / 2;
  return s.nodes.filter((n) => n.image && /button/i.test(n.image) && n.width).map((n) => ({
    image: n.image, x: left + (n.x - n.width / 2) * scale, y: top + (h - n.y - n.height / 2) * scale,
    w: n.width * scale, h: n.height * scale,
  }));
}
const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

try {
  // ---- the first profile: a cat with some history ----
  let first = await openProfile();
  let page = first.page;
  const corner = await page.locator('#mofu-open').boundingBox();
  const titleClash = (await gameButtons(page)).filter((b) => overlaps(b, { x: corner.x, y: corner.y, w: corner.width, h: corner.height }));
  check(titleClash.length === 0, 'the corner button covers no button of the title', JSON.stringify(titleClash));

  const history = importFile ? fs.readFileSync(importFile, 'utf8') : seal({
    format: 'mofutama-save', version: 1, exportedAt: Math.floor(Date.now() / 1000),
    settings: { firstBoot: 1, level: 2, exp: 7, stagenum: 2, alignment: 1, NIBOSHI: 250, nTsukare2: 5, nRibbon: 21,
                someLaterKey: 9, saveTime: Math.floor(Date.now() / 1000) },
    wallet: { nekokan_appc: 42 },
  });
  let r = await importAndReload(page, history);
  check(r.ok, 'a document written elsewhere is imported', JSON.stringify(r));
  let s = await state(page);
  if (!importFile)
    check(s.store.level === 2 && s.store.NIBOSHI === 250 && s.wallet.nekokan_appc === 42 && s.store.someLaterKey === 9,
          'after the reload the game holds it, unknown keys too', JSON.stringify(kept(s.store)));
  await enterRoom(page);
  const roomClash = (await gameButtons(page)).filter((b) => overlaps(b, { x: corner.x, y: corner.y, w: corner.width, h: corner.height }));
  check(roomClash.length === 0, 'the corner button covers no button of the room', JSON.stringify(roomClash));
  for (const [x, y] of [[150, 900], [500, 420]]) {
    await tapDesign(page, x, y);
    await page.waitForTimeout(150);
  }
  await settled(page);
  s = await state(page);
  const mine = { store: kept(s.store), wallet: s.wallet, level: s.room.level };
  if (shots) fs.writeFileSync(path.join(shots, 'room-with-corner.png'), await page.screenshot());

  // Both in one task, so no frame's save can come between them.
  const [documentText, code] = await page.evaluate(async () => {
    const text = window.mofutama.exportSave();
    const coded = window.mofutama.exportCode();  // takes its document now, compresses after
    return [text, await coded];
  });
  const exported = JSON.parse(documentText);
  check(exported.format === 'mofutama-save' && exported.version === 1 && exported.settings.level === 2 &&
        exported.wallet.nekokan_appc === 42,
        'exportSave() gives the document', documentText.replace(/\s+/g, ' ').slice(0, 80));
  const checksumOf = (doc) => 'crc32:' + crc32(Buffer.from(JSON.stringify(sorted({ ...doc, checksum: undefined }))));
  check(exported.checksum === checksumOf(exported), 'its checksum is the one its description gives');
  const unpacked = JSON.parse(zlib.inflateRawSync(Buffer.from(code.slice('MOFU1.'.length), 'base64url')).toString());
  // The two may straddle a second, so the stamp (and the checksum over it) may differ.
  const unstamped = (doc) => JSON.stringify({ ...doc, exportedAt: undefined, checksum: undefined });
  check(code.startsWith('MOFU1.') && /^[A-Za-z0-9_-]+$/.test(code.slice(6)) && code.length < 1000 &&
        unpacked.checksum === checksumOf(unpacked) && unstamped(unpacked) === unstamped(exported),
        'the code is the document, deflated, in base64url', `${code.length} characters`);

  // The card, looked at.
  await page.click('#mofu-open');
  await page.click('#mofu-copy');
  await waitFor(page, () => document.getElementById('mofu-code-out').value.startsWith('MOFU1.'), 'the code in the card');
  if (shots) fs.writeFileSync(path.join(shots, 'save-card.png'), await page.screenshot());
  await page.click('#mofu-close');
  await first.context.close();

  // ---- a fresh profile takes the code ----
  let second = await openProfile();
  page = second.page;
  const fresh = kept((await state(page)).store);
  r = await importAndReload(page, code);
  check(r.ok, 'the code imports in a fresh profile', JSON.stringify(r));
  s = await state(page);
  // The cat may have eaten since the look above: the document is what was carried.
  check(JSON.stringify(kept(s.store)) === JSON.stringify(kept(exported.settings)) &&
        JSON.stringify(s.wallet) === JSON.stringify(exported.wallet),
        'after the reload the settings and the wallet are the first profile\'s',
        `NIBOSHI ${s.store.NIBOSHI}, level ${s.store.level}, cans ${s.wallet.nekokan_appc}`);
  await enterRoom(page);
  s = await state(page);
  check(s.room.level === mine.level && s.room.niboshiNum >= exported.settings.NIBOSHI &&
        s.room.niboshiNum <= exported.settings.NIBOSHI + 3,
        'the room shows the same level and niboshi', `level ${s.room.level}, niboshi ${s.room.niboshiNum}`);

  // ---- refusals: said, and nothing changes ----
  await settled(page);
  const before = kept((await state(page)).store);
  const damaged = documentText.replace(`"NIBOSHI": ${exported.settings.NIBOSHI}`, `"NIBOSHI": ${exported.settings.NIBOSHI + 1000}`);
  if (damaged === documentText) throw new Error('the test could not damage the document');
  const cases = [
    ['a damaged checksum', damaged, 'セーブがこわれています'],
    ['an unknown version', seal({ ...exported, version: 2 }), '読めない版のセーブ'],
    ['a negative count', seal({ ...exported, wallet: { nekokan_appc: -5 } }), '数がおかしい'],
    ['a truncated document', documentText.slice(0, 60), 'とちゅうで切れているか'],
    ['a truncated code', code.slice(0, 40), 'コードがとちゅうで切れているか'],
    ['deep nesting', '['.repeat(100) + ']'.repeat(100), 'もふたまのセーブではない'],
  ];
  for (const [what, text, sentence] of cases) {
    r = await page.evaluate((t) => window.mofutama.importSave(t), text);
    check(!r.ok && r.reason.includes(sentence), `${what} is refused with its sentence`, r.reason);
  }
  await page.click('#mofu-open');
  await page.fill('#mofu-code-in', code.slice(0, 40));
  await page.click('#mofu-paste');
  await page.click('#mofu-yes');
  await waitFor(page, () => document.getElementById('mofu-message').textContent.length > 0, 'the card to answer');
  const said = await page.textContent('#mofu-message');
  check(said.includes('コードがとちゅうで切れているか'), 'the card shows the refusal', said);
  if (shots) fs.writeFileSync(path.join(shots, 'save-refused.png'), await page.screenshot());
  await page.waitForTimeout(800);
  check(JSON.stringify(kept((await state(page)).store)) === JSON.stringify(before), 'a refused import changes nothing');

  // ---- sound off survives a reload ----
  check(await page.textContent('#mofu-sound') === 'オン', 'sound starts on');
  await page.click('#mofu-sound');
  check(await page.evaluate(() => Module._mofutama_is_muted()) === 1, 'the switch mutes the game');
  await page.reload();
  await started(page);
  check(await page.evaluate(() => Module._mofutama_is_muted()) === 1 && (await page.evaluate(() => window.mofutama.soundOn())) === false,
        'sound off survives a reload');
  await page.click('#mofu-open');
  check(await page.textContent('#mofu-sound') === 'オフ', 'the switch says so');

  // ---- one step of undo ----
  check(await page.isVisible('#mofu-undo'), 'after an import the card offers the undo');
  await page.click('#mofu-undo');
  const reloaded = page.waitForEvent('load', { timeout: 20000 });
  await page.click('#mofu-yes');
  await reloaded;
  await started(page);
  s = await state(page);
  check(JSON.stringify(kept(s.store)) === JSON.stringify(fresh), 'the undo puts back the save the import replaced',
        `NIBOSHI ${s.store.NIBOSHI}, level ${s.store.level}`);
  if (exportTo) {
    // Back to the imported cat, and out to the desktop.
    const back = page.waitForEvent('load', { timeout: 20000 });
    r = await page.evaluate(() => window.mofutama.undoImport());
    check(r.ok, 'a second undo takes the import back in', JSON.stringify(r));
    await back;
    await started(page);
    fs.writeFileSync(exportTo, await page.evaluate(() => window.mofutama.exportCode()));
    console.log(`exported the second profile's save to ${exportTo}`);
  }
  await second.context.close();
  check(pageErrors.length === 0, 'no page errors', pageErrors.join(' | '));
} catch (e) {
  cutShort(e);
} finally {
  server.close();
  for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
}
finish('save controls test');
