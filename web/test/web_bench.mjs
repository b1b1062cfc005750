// The first visit's goals measured: three first visits on the slow phone
// link (first_visit.mjs) per site, their medians, the store's first showing
// after the room (first_use.mjs), and Lighthouse's default
// (mobile, simulated) run against the site served with compression, as
// many times as visits, medians. With --before, an older site is measured
// the same way, runs interleaved, so that both columns share the machine's
// moods.
//
//   node web_bench.mjs SITE_DIR [--before SITE_DIR] [--runs N] [--lighthouse DIR] [--out FILE.md]
//
// --lighthouse names the folder lighthouse is installed in (npm); without
// it Lighthouse is left out.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { firstVisit, median, LINK, PHONE, CPU_SLOWDOWN } from './first_visit.mjs';
import { firstUse } from './first_use.mjs';
import { startServer } from './throttle_server.mjs';

const args = process.argv.slice(2);
const opt = (name, dflt) => (args.indexOf(name) >= 0 ? args[args.indexOf(name) + 1] : dflt);
const sites = { after: args[0] };
if (opt('--before')) sites.before = opt('--before');
const runs = Number(opt('--runs', 3));
const lighthouseDir = opt('--lighthouse');
for (const dir of Object.values(sites)) {
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('usage: node web_bench.mjs SITE_DIR [--before SITE_DIR] [--runs N] [--lighthouse DIR] [--out FILE.md]');
    process.exit(2);
  }
}

// Lighthouse's figures, or { failed: why } (a busy machine can starve its
// protocol calls): the visits' figures are kept either way.
async function lighthouse(site) {
  const server = await startServer({ root: site });
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'mofutama-lh-')), 'report.json');
  try {
    // Not a synchronous child: the site is served from this process.
    await promisify(execFile)(path.join(lighthouseDir, 'node_modules', '.bin', 'lighthouse'),
                              [server.origin, '--chrome-flags=--headless=new --no-sandbox', '--output=json',
                               `--output-path=${out}`, '--max-wait-for-load=120000', '--quiet'],
                              { env: { ...process.env, CHROME_PATH: process.env.CHROMIUM || '/usr/bin/chromium' },
                                timeout: 300000 });
    const r = JSON.parse(fs.readFileSync(out, 'utf8'));
    if (r.runtimeError) return { failed: r.runtimeError.code };
    if (!r.categories.performance.score) return { failed: 'no performance score' };
    const a = (id) => r.audits[id].numericValue;
    return {
      score: Math.round(r.categories.performance.score * 100), tti: a('interactive'), si: a('speed-index'),
      tbt: a('total-blocking-time'), fcp: a('first-contentful-paint'), bytes: a('total-byte-weight'),
      work: a('mainthread-work-breakdown'),
    };
  } catch (e) {
    return { failed: String(e.message).split('\n')[0] };
  } finally {
    await server.close();
    fs.rmSync(path.dirname(out), { recursive: true, force: true });
  }
}

const results = {};
for (const name of Object.keys(sites)) results[name] = { visits: [] };
for (let i = 0; i < runs; i++) {
  for (const [name, dir] of Object.entries(sites)) {
    const v = await firstVisit(dir);
    console.log(`${name} run ${i + 1}: title ${v.titleMs.toFixed(0)} ms, Start ${v.startMs?.toFixed(0)} ms, ` +
                `${v.bytesBeforeStart} bytes before Start, second visit ${v.secondTitleMs.toFixed(0)} ms, ${v.secondBytes} bytes`);
    results[name].visits.push(v);
  }
}
// A scene's first showing after the room (first_use.mjs), interleaved too.
for (let i = 0; i < runs; i++) {
  for (const [name, dir] of Object.entries(sites)) {
    // A site older than the packs cannot say when all have come.
    let u;
    if (!fs.readFileSync(path.join(dir, 'index.html'), 'utf8').includes('mofutamaPlan')) u = { failed: 'a site without packs' };
    else {
      try {
        u = await firstUse(dir);
      } catch (e) {
        u = { failed: String(e.message).split('\n')[0] };
      }
    }
    console.log(u.failed ? `${name} first use ${i + 1}: not measured (${u.failed})`
                         : `${name} first use ${i + 1}: longest frame ${u.longestFrameMs.toFixed(0)} ms, shown ${u.tapToShownMs.toFixed(0)} ms after the tap`);
    (results[name].uses ||= []).push(u);
  }
}
// As many Lighthouse runs as visits, interleaved too, each figure their
// median: one run moves by a tenth of the score with the machine's load.
if (lighthouseDir) {
  const runsOf = {};
  for (let i = 0; i < runs; i++) {
    for (const [name, dir] of Object.entries(sites)) (runsOf[name] ||= []).push(await lighthouse(dir));
  }
  for (const [name, all] of Object.entries(runsOf)) {
    const ok = all.filter((r) => !r.failed);
    console.log(`${name} Lighthouse: ` + all.map((r) => (r.failed ? `failed (${r.failed})` : `${r.score}, TBT ${Math.round(r.tbt)} ms`)).join('; '));
    results[name].lighthouse = ok.length
      ? Object.fromEntries(Object.keys(ok[0]).map((k) => [k, median(ok.map((r) => r[k]))]))
      : all[0];
    results[name].lighthouse.runs = ok.length;
  }
}

const s = (ms) => (ms === null || ms === undefined ? '-' : `${(ms / 1000).toFixed(1)} s`);
const kb = (b) => `${Math.round(b / 1024).toLocaleString('en')} KB`;
const col = (name, f) => (results[name] ? f(results[name]) : '-');
const med = (r, key) => median(r.visits.map((v) => v[key] ?? Infinity));
// The first uses measured, or why none was.
const uses = (f) => (r) => {
  const ok = r.uses.filter((u) => !u.failed);
  return ok.length ? f(ok) : `not measured (${r.uses[0].failed})`;
};
const rows = [
  ['title shown', '≤ 2.5 s', (r) => s(med(r, 'titleMs'))],
  ['Start works (the room shown)', '≤ 8 s', (r) => s(med(r, 'startMs'))],
  ['transferred before Start works', '≤ 1.5 MB', (r) => kb(med(r, 'bytesBeforeStart'))],
  ['transferred in all (first visit)', '-', (r) => kb(med(r, 'totalBytes'))],
  ['files fetched twice', 'none', (r) => [...new Set(r.visits.flatMap((v) => v.twice))].join(', ') || 'none'],
  ['second visit: title shown', '≤ 1 s', (r) => s(med(r, 'secondTitleMs'))],
  ['second visit: bytes from the network', '0', (r) => String(med(r, 'secondBytes'))],
  ['wasm, gzipped', '≤ 600 KB', (r) => kb(r.visits[0].byFile['mofutama.wasm'] || 0)],
  ["the store's first showing: longest frame", '-', uses((u) => `${Math.round(median(u.map((x) => x.longestFrameMs)))} ms`)],
  ["the store's first showing: tap to shown", '-', uses((u) => s(median(u.map((x) => x.tapToShownMs))))],
];
const lh = (f) => (r) => (r.lighthouse.failed ? `failed (${r.lighthouse.failed})` : f(r.lighthouse));
if (lighthouseDir) {
  rows.push(
    ['Lighthouse performance', '≥ 95', lh((l) => `${l.score} (median of ${l.runs})`)],
    ['Lighthouse time to interactive', '≤ 8 s', lh((l) => s(l.tti))],
    ['Lighthouse total blocking time', '≤ 200 ms', lh((l) => `${Math.round(l.tbt)} ms`)],
    ['Lighthouse speed index', '-', lh((l) => s(l.si))],
    ['Lighthouse first contentful paint', '-', lh((l) => s(l.fcp))],
    ['Lighthouse main-thread work', '-', lh((l) => s(l.work))],
    ['Lighthouse bytes', '-', lh((l) => kb(l.bytes))],
  );
}
const load = os.loadavg().map((x) => x.toFixed(1)).join(' / ');
const lines = [
  `Measured ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC by \`scripts/web-bench\`: ${runs} first visits per ` +
  `site (medians), a fresh profile each, in Debian's headless chromium as a phone (${PHONE.viewport.width}x` +
  `${PHONE.viewport.height} at a pixel ratio of ${PHONE.deviceScaleFactor}, touch, the processor slowed ` +
  `${CPU_SLOWDOWN}x) over web/test/throttle_server.mjs (${LINK.bitsPerSecond / 1e6} Mbit/s shared by every ` +
  `connection, ${LINK.delayMs} ms before each response, gzip); Lighthouse 12's default mobile run against the site ` +
  `served with gzip and no throttle of ours, as many runs as visits (medians). Machine: ${os.cpus().length} cores, load average ${load} (1/5/15 min) at the end.`,
  '',
  `| goal | target | ${Object.keys(sites).join(' | ')} |`,
  `|---|---|${Object.keys(sites).map(() => '---').join('|')}|`,
  ...rows.map(([what, target, f]) => `| ${what} | ${target} | ${Object.keys(sites).map((n) => col(n, f)).join(' | ')} |`),
  '',
  'Transfer of the first visit by file (first run):',
  '',
  `| file | ${Object.keys(sites).join(' | ')} |`,
  `|---|${Object.keys(sites).map(() => '---').join('|')}|`,
];
const files = [...new Set(Object.values(results).flatMap((r) => Object.keys(r.visits[0].byFile)))].sort();
for (const f of files) lines.push(`| ${f} | ${Object.keys(sites).map((n) => (results[n].visits[0].byFile[f] !== undefined ? kb(results[n].visits[0].byFile[f]) : '-')).join(' | ')} |`);
const text = lines.join('\n') + '\n';
console.log('\n' + text);
if (opt('--out')) fs.writeFileSync(opt('--out'), text);
