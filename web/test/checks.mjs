// What the page tests share: the built site served as any web host would
// serve it, checks that print one line each and count what failed, and a
// wait that says what it waited for.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves the folder `site` on a free port of 127.0.0.1 ("/" is its
// index.html); `onSent(rel, bytes)` hears of every file sent.
export async function serveSite(site, onSent = () => {}) {
  const root = path.resolve(site);
  const server = http.createServer((req, res) => {
    const pathname = new URL(req.url, 'http://x').pathname;
    let file = null;
    try {
      file = path.join(root, pathname === '/' ? 'index.html' : decodeURIComponent(pathname.slice(1)));
    } catch {}  // a malformed escape names no file
    if (!file || !file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const body = fs.readFileSync(file);
    onSent(path.relative(root, file), body.length);
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    res.end(body);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { server, origin: `http://127.0.0.1:${server.address().port}/` };
}

let failures = 0;
export function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
}
// A test cut short by `error`: said, and counted as one failure.
export function cutShort(error) {
  console.log(`FAIL ${error.message}`);
  failures++;
}
// The closing line; ends the process with 1 when a check failed, else with `exitCode`.
export function finish(name, exitCode = 0) {
  console.log(failures ? `${name}: ${failures} check(s) failed` : `${name}: all checks held`);
  process.exit(failures ? 1 : exitCode);
}

// Waits until `predicate` holds in the page; else throws, saying for what.
export async function waitFor(page, predicate, what, timeout = 10000) {
  try {
    await page.waitForFunction(predicate, null, { timeout, polling: 50 });
  } catch (e) {
    throw new Error(`waiting for ${what}: ${e.message.split('\n')[0]}`);
  }
}
