// A static server for the site that behaves like a slow phone link: one
// bandwidth shared by every connection (a page's parallel downloads split
// it, as they would on the radio), a round trip's delay before each
// response, gzip for what compresses, and ETag/Last-Modified so that a
// revalidation is a bodiless 304. Chromium's own throttling would not slow
// a service worker's fetches, so the link is made here.
//
// Every response is logged: path, status, body bytes sent so far (size:
// all of them), and when it started and finished (ms since the server started).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import crypto from 'node:crypto';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.ogg': 'audio/ogg', '.mp3': 'audio/mpeg', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.ttf': 'font/ttf',
};
// Already compressed: a host would not gzip them again.
const STORED = new Set(['.png', '.ogg', '.mp3']);
const CHUNK = 4096;
const TICK_MS = 10;

// options: root (the site), bitsPerSecond (0: unthrottled), delayMs,
// gzip (default true).
export async function startServer({ root, bitsPerSecond = 0, delayMs = 0, gzip = true }) {
  root = path.resolve(root);
  const started = Date.now();
  const log = [];
  const files = new Map(); // path -> {mtime, body, gzipped, etag}

  function load(file) {
    const stat = fs.statSync(file);
    const hit = files.get(file);
    if (hit && hit.mtimeMs === stat.mtimeMs && hit.size === stat.size) return hit;
    const body = fs.readFileSync(file);
    const entry = {
      mtimeMs: stat.mtimeMs, size: stat.size, body,
      etag: '"' + crypto.createHash('sha256').update(body).digest('hex').slice(0, 20) + '"',
      modified: new Date(Math.floor(stat.mtimeMs / 1000) * 1000).toUTCString(),
      gzipped: null,
    };
    files.set(file, entry);
    return entry;
  }

  // The shared link: each tick hands out the tick's bytes round-robin to
  // the responses waiting to send.
  const senders = [];
  let budget = 0;
  const bytesPerTick = bitsPerSecond / 8 * TICK_MS / 1000;
  const pump = bitsPerSecond > 0 ? setInterval(() => {
    if (senders.length === 0) { budget = 0; return; }
    budget = Math.min(budget + bytesPerTick, bytesPerTick * 4);
    while (budget >= 1 && senders.length > 0) {
      const s = senders.shift();
      const n = Math.min(CHUNK, s.body.length - s.sent, Math.floor(budget));
      if (n <= 0) { senders.push(s); break; }
      s.res.write(s.body.subarray(s.sent, s.sent + n));
      s.sent += n;
      s.entry.bytes = s.sent;
      budget -= n;
      if (s.sent >= s.body.length) s.done();
      else senders.push(s);
    }
  }, TICK_MS) : null;

  function send(res, body, entry) {
    if (!pump || body.length === 0) {
      res.end(body);
      entry.bytes = body.length;
      entry.end = Date.now() - started;
      return;
    }
    senders.push({
      res, body, entry, sent: 0,
      done() { res.end(); entry.end = Date.now() - started; },
    });
    res.on('close', () => {
      const i = senders.findIndex((s) => s.res === res);
      if (i >= 0) senders.splice(i, 1);
    });
  }

  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const rel = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname.slice(1));
    const file = path.join(root, rel);
    const entry = { path: rel, status: 0, bytes: 0, start: Date.now() - started, end: 0 };
    log.push(entry);
    setTimeout(() => {
      if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        entry.status = 404;
        res.writeHead(404);
        res.end();
        entry.end = Date.now() - started;
        return;
      }
      const f = load(file);
      const ext = path.extname(file);
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        ETag: f.etag, 'Last-Modified': f.modified, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding',
      };
      const inm = req.headers['if-none-match'];
      const ims = req.headers['if-modified-since'];
      if ((inm && inm.split(/\s*,\s*/).includes(f.etag)) || (!inm && ims && Date.parse(ims) >= Date.parse(f.modified))) {
        entry.status = 304;
        res.writeHead(304, headers);
        res.end();
        entry.end = Date.now() - started;
        return;
      }
      let body = f.body;
      if (gzip && !STORED.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        if (!f.gzipped) f.gzipped = zlib.gzipSync(f.body, { level: 9 });
        body = f.gzipped;
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      entry.status = 200;
      entry.size = body.length;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') { res.end(); entry.end = Date.now() - started; return; }
      send(res, body, entry);
    }, delayMs);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return {
    origin: `http://127.0.0.1:${server.address().port}/`,
    log,
    // Milliseconds since the server started, on the log's clock.
    now: () => Date.now() - started,
    // Body bytes sent (or being sent) for requests logged since `mark`.
    bytesSince(mark = 0) { return log.slice(mark).reduce((n, e) => n + e.bytes, 0); },
    close() {
      if (pump) clearInterval(pump);
      server.closeAllConnections?.();
      return new Promise((ok) => server.close(ok));
    },
  };
}
