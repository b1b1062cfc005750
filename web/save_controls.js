// The page's own controls, beside the game's picture: sound on and off
// (remembered), the save out (a file, a code to copy) and in (a file, a
// pasted code), asked first. The checks are the game's own
// (app/web_save.cpp); the code is the document deflated here, with the
// browser's CompressionStream, in base64url after "MOFU1." (docs/SAVE_FORMAT.md).
// Loaded after the page's Module and before the game.
(function () {
  'use strict';
  var CODE_PREFIX = 'MOFU1.';
  var LIMIT = 1 << 20;  // bytes of a document, as the game bounds it
  var SOUND_KEY = 'mofutama.sound';
  var ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';

  // What the player reads when an import is refused, by the game's kind of refusal.
  var REFUSALS = {
    tooLarge: '大きすぎます。もふたまのセーブではないようです。',
    notOurs: 'もふたまのセーブではないようです。',
    damaged: 'セーブがとちゅうで切れているか、こわれています。',
    version: 'このもふたまでは読めない版のセーブです。ゲームを新しくしてから読みこんでください。',
    checksum: 'セーブがこわれています（中身とチェックの数字が合いません）。',
    numbers: 'セーブの中の数がおかしいので、読みこめません。',
    folder: 'いまのセーブを読み書きできないので、読みこみをやめました。',
    code: 'コードがとちゅうで切れているか、まちがっています。',
    empty: '読みこむセーブがありません。',
    noBackup: 'もとにもどせるセーブがありません。',
    elsewhere: 'ほかのタブで遊んでいるので、ここでは読みこめません。',
    notKept: 'ブラウザがセーブをしまえないので、読みこみをやめました。',
    notReady: 'ゲームのじゅんびがまだです。少し待ってください。'
  };

  function ready() { return typeof Module !== 'undefined' && !!Module._mofutama_import_save && !!window.mofutamaFirstFrameAt; }

  function call(name, text) {
    var ptr = 0;
    if (text !== undefined) {
      var bytes = lengthBytesUTF8(text) + 1;
      ptr = _malloc(bytes);
      stringToUTF8(text, ptr, bytes);
    }
    try {
      return JSON.parse(UTF8ToString(Module[name](ptr)));
    } finally {
      if (ptr) _free(ptr);
    }
  }

  // ---- the text code ----
  function toBase64url(bytes) {
    var out = '', bits = 0, held = 0;
    for (var i = 0; i < bytes.length; i++) {
      bits = ((bits << 8) | bytes[i]) & 0xffff;
      held += 8;
      while (held >= 6) { held -= 6; out += ALPHABET[(bits >> held) & 63]; }
    }
    if (held > 0) out += ALPHABET[(bits << (6 - held)) & 63];
    return out;
  }
  function fromBase64url(text) {
    if (text.length % 4 === 1) return null;
    var out = new Uint8Array(Math.floor(text.length * 6 / 8)), n = 0, bits = 0, held = 0;
    for (var i = 0; i < text.length; i++) {
      var v = ALPHABET.indexOf(text[i]);
      if (v < 0) return null;
      bits = ((bits << 6) | v) & 0xffff;
      held += 6;
      if (held >= 8) { held -= 8; out[n++] = (bits >> held) & 0xff; }
    }
    return out.subarray(0, n);
  }
  async function deflate(text) {
    var stream = new Blob([new TextEncoder().encode(text)]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  // Unpacked within the document's bound: a short code cannot unpack into gigabytes.
  async function inflate(bytes) {
    var reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    var parts = [], total = 0;
    for (;;) {
      var step = await reader.read();
      if (step.done) break;
      total += step.value.length;
      if (total > LIMIT) { reader.cancel(); throw new Error('too large'); }
      parts.push(step.value);
    }
    var all = new Uint8Array(total), at = 0;
    parts.forEach(function (p) { all.set(p, at); at += p.length; });
    return new TextDecoder('utf-8', { fatal: true }).decode(all);
  }
  async function codeOf(documentText) {
    return CODE_PREFIX + toBase64url(await deflate(JSON.stringify(JSON.parse(documentText))));
  }
  // A document, or a code unpacked to one; null when a code is broken.
  async function documentOf(text) {
    var t = text.trim();
    if (!t.startsWith(CODE_PREFIX)) return text;
    // A code pasted from a mail or a chat may come broken over lines.
    var bytes = fromBase64url(t.slice(CODE_PREFIX.length).replace(/\s+/g, ''));
    if (!bytes) return null;
    try { return await inflate(bytes); } catch (e) { return null; }
  }

  // ---- the save in and out ----
  function exportSave() {
    if (!ready()) throw new Error(REFUSALS.notReady);
    var r = call('_mofutama_export_save');
    if (!r.ok) throw new Error(r.sentence);
    return r.document;
  }

  function refusal(kind, sentence) {
    if (sentence) console.warn('import refused: ' + sentence);
    return { ok: false, reason: REFUSALS[kind] || REFUSALS.folder, kind: kind, sentence: sentence || '' };
  }

  // Resolves once the folder's files are in the browser's storage.
  function settled() {
    return new Promise(function (done) {
      var tries = 0;
      (function poll() {
        if (!Module.mofutamaSyncIdle || Module.mofutamaSyncIdle() || ++tries > 200) done();
        else setTimeout(poll, 25);
      })();
    });
  }

  // The accepted save is kept for the next start, which follows at once.
  async function staged(r) {
    if (!r.ok) return refusal(r.reason, r.sentence);
    await settled();
    // Kept only in memory, the import would be gone after the reload.
    var web = window.mofutama.state().web;
    if (web.syncError) return refusal('notKept', web.syncError);
    setTimeout(function () { location.reload(); }, 600);
    return { ok: true, reason: '' };
  }

  // Only the page that holds the save writes it (web/pre.js).
  function elsewhere() { return !!(Module.mofutamaSave && Module.mofutamaSave.writable && !Module.mofutamaSave.writable()); }

  async function importSave(text) {
    if (!ready()) return refusal('notReady');
    if (elsewhere()) return refusal('elsewhere');
    if (typeof text !== 'string' || !text.trim()) return refusal('empty');
    if (text.length > LIMIT * 2) return refusal('tooLarge');
    var documentText = await documentOf(text);
    if (documentText === null) return refusal('code', 'the save code is cut short or damaged');
    return staged(call('_mofutama_import_save', documentText));
  }

  async function undoImport() {
    if (!ready()) return refusal('notReady');
    if (elsewhere()) return refusal('elsewhere');
    return staged(call('_mofutama_undo_import'));
  }

  // ---- sound ----
  function soundOff() { try { return localStorage.getItem(SOUND_KEY) === 'off'; } catch (e) { return false; } }
  function setSound(on) {
    try { localStorage.setItem(SOUND_KEY, on ? 'on' : 'off'); } catch (e) { /* kept for this visit only */ }
    if (Module._mofutama_set_muted) Module._mofutama_set_muted(on ? 0 : 1);
  }

  var previousFirstFrame = Module.mofutamaFirstFrame;
  Module.mofutamaFirstFrame = function () {
    if (previousFirstFrame) previousFirstFrame();
    if (soundOff()) Module._mofutama_set_muted(1);
    // Later, while idle: the first frames are the player's.
    if (window.requestIdleCallback) requestIdleCallback(loadFont, { timeout: 5000 });
    else setTimeout(loadFont, 1000);
  };
  // The M key mutes too: what the game holds is what is remembered.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module._mofutama_is_muted && window.mofutamaFirstFrameAt)
      try { localStorage.setItem(SOUND_KEY, Module._mofutama_is_muted() ? 'off' : 'on'); } catch (e) {}
  });

  // The game's own rounded font, from its packed assets once its pack came.
  function loadFont() {
    if (Module.mofutamaWhenHere) return Module.mofutamaWhenHere('/assets/fonts/mofutama-maru.ttf', readFont);
    readFont();
  }
  function readFont() {
    try {
      var bytes = FS.readFile('/assets/fonts/mofutama-maru.ttf');
      var face = new FontFace('MofutamaMaru', bytes);
      face.load().then(function (f) { document.fonts.add(f); }).catch(function () {});
    } catch (e) { /* the page's own font serves */ }
  }

  window.mofutama = window.mofutama || {};
  window.mofutama.exportSave = exportSave;
  window.mofutama.exportCode = function () { return codeOf(exportSave()); };
  window.mofutama.importSave = importSave;
  window.mofutama.undoImport = undoImport;
  window.mofutama.soundOn = function () { return !soundOff(); };

  // ---- the control: a corner button and its card ----
  var css =
    '#mofu-open{position:fixed;z-index:10;top:max(8px,env(safe-area-inset-top));right:max(8px,env(safe-area-inset-right));' +
    'width:40px;height:40px;padding:0;border-radius:50%;border:3px solid #6b4a36;background:#fff6e6;' +
    'box-shadow:0 2px 0 #6b4a36;cursor:pointer;opacity:.9}' +
    '#mofu-open svg{width:26px;height:26px;display:block;margin:auto}' +
    '#mofu-card{position:fixed;z-index:11;left:50%;top:50%;transform:translate(-50%,-50%);width:min(320px,88vw);' +
    'max-height:86vh;overflow:auto;box-sizing:border-box;padding:14px 16px 16px;border-radius:20px;' +
    'border:4px solid #6b4a36;background:#fff6e6;color:#5a3b28;display:none;' +
    'font:15px/1.5 MofutamaMaru,"Hiragino Maru Gothic ProN",sans-serif;box-shadow:0 4px 0 #6b4a36}' +
    '#mofu-card h2{margin:0 0 8px;font-size:18px;text-align:center}' +
    '#mofu-card h3{margin:12px 0 4px;font-size:15px;border-bottom:2px dashed #e6b9a6}' +
    '#mofu-card button{font:inherit;color:#5a3b28;background:#ffd9c9;border:3px solid #6b4a36;border-radius:14px;' +
    'padding:4px 10px;margin:3px 2px;cursor:pointer}' +
    '#mofu-card button.main{background:#f59b84;color:#fff}' +
    '#mofu-card textarea{width:100%;box-sizing:border-box;height:4.2em;font:12px/1.3 monospace;border:2px solid #c9a48d;' +
    'border-radius:8px;background:#fff;color:#5a3b28;resize:none;-webkit-user-select:text;user-select:text}' +
    '#mofu-message{min-height:1.5em;margin-top:8px;font-size:14px;color:#c0392b}' +
    '#mofu-message.good{color:#3a7d44}' +
    '#mofu-ask{display:none;margin-top:8px;padding:8px;border-radius:12px;background:#ffe9df}' +
    '.mofu-row{display:flex;flex-wrap:wrap;align-items:center;gap:2px}';

  // A paw, drawn here.
  var paw = '<svg viewBox="0 0 26 26" aria-hidden="true"><g fill="#6b4a36">' +
    '<ellipse cx="13" cy="17" rx="6" ry="5"/><circle cx="6" cy="10.5" r="2.6"/><circle cx="10.5" cy="6.5" r="2.6"/>' +
    '<circle cx="15.5" cy="6.5" r="2.6"/><circle cx="20" cy="10.5" r="2.6"/></g></svg>';

  function build() {
    var style = document.createElement('style');
    style.textContent = css;
    document.head.appendChild(style);
    var open = document.createElement('button');
    open.id = 'mofu-open';
    open.setAttribute('aria-label', 'おと・セーブ');
    open.innerHTML = paw;
    var card = document.createElement('div');
    card.id = 'mofu-card';
    card.setAttribute('role', 'dialog');
    card.innerHTML =
      '<h2>おと・セーブ</h2>' +
      '<div class="mofu-row">おと：<button id="mofu-sound"></button></div>' +
      '<h3>セーブを持ちだす</h3>' +
      '<div class="mofu-row"><button id="mofu-download">ファイルに保存</button><button id="mofu-copy">コードをコピー</button></div>' +
      '<textarea id="mofu-code-out" readonly style="display:none"></textarea>' +
      '<h3>セーブを読みこむ</h3>' +
      '<div class="mofu-row"><button id="mofu-file">ファイルをえらぶ</button>' +
      '<input id="mofu-file-input" type="file" accept=".json,.txt,application/json,text/plain" style="display:none"></div>' +
      '<textarea id="mofu-code-in" placeholder="コードをここにはりつけ"></textarea>' +
      '<div class="mofu-row"><button id="mofu-paste" class="main">コードを読みこむ</button>' +
      '<button id="mofu-undo">読みこむ前にもどす</button></div>' +
      '<div id="mofu-ask">いまのねこは、読みこんだねこと入れかわります。よろしいですか？' +
      '（前のセーブは「読みこむ前にもどす」でもどせます）<div class="mofu-row">' +
      '<button id="mofu-yes" class="main">入れかえる</button><button id="mofu-no">やめる</button></div></div>' +
      '<div id="mofu-message" role="status"></div>' +
      '<div class="mofu-row" style="justify-content:center"><button id="mofu-close">とじる</button></div>';
    document.body.appendChild(open);
    document.body.appendChild(card);
    // The game under the card takes no touches while it is open.
    ['pointerdown', 'touchstart', 'mousedown', 'keydown'].forEach(function (type) {
      card.addEventListener(type, function (e) { e.stopPropagation(); });
      open.addEventListener(type, function (e) { e.stopPropagation(); });
    });

    var $ = function (id) { return document.getElementById(id); };
    function say(text, good) {
      $('mofu-message').textContent = text;
      $('mofu-message').className = good ? 'good' : '';
    }
    function showSound() {
      var muted = Module._mofutama_is_muted ? Module._mofutama_is_muted() === 1 : soundOff();
      $('mofu-sound').textContent = muted ? 'オフ' : 'オン';
    }
    open.onclick = function () {
      var shown = card.style.display === 'block';
      card.style.display = shown ? 'none' : 'block';
      if (!shown) {
        say('');
        showSound();
        $('mofu-undo').style.display = ready() && Module._mofutama_has_backup() ? '' : 'none';
      }
    };
    $('mofu-close').onclick = function () { card.style.display = 'none'; };
    $('mofu-sound').onclick = function () {
      setSound(Module._mofutama_is_muted ? Module._mofutama_is_muted() === 1 : soundOff());
      showSound();
    };
    $('mofu-download').onclick = function () {
      try {
        var text = exportSave();
        var a = document.createElement('a');
        a.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
        a.download = 'mofutama-save-' + new Date().toISOString().slice(0, 10) + '.json';
        document.body.appendChild(a);
        a.click();
        a.remove();
        say('セーブをファイルにしました。', true);
      } catch (e) { say(e.message); }
    };
    $('mofu-copy').onclick = async function () {
      try {
        var code = await codeOf(exportSave());
        var out = $('mofu-code-out');
        out.value = code;
        out.style.display = 'block';
        out.select();
        try { await navigator.clipboard.writeText(code); say('コードをコピーしました。', true); }
        catch (e) { say('コードを選んでコピーしてください。', true); }
      } catch (e) { say(e.message); }
    };
    var waiting = null;  // what to do once the player says yes
    function ask(step) {
      waiting = step;
      say('');
      $('mofu-ask').style.display = 'block';
    }
    $('mofu-yes').onclick = async function () {
      $('mofu-ask').style.display = 'none';
      var step = waiting;
      waiting = null;
      if (!step) return;
      var r = await step();
      say(r.ok ? '読みこみました。はじめから開きます…' : r.reason, r.ok);
    };
    $('mofu-no').onclick = function () { waiting = null; $('mofu-ask').style.display = 'none'; };
    $('mofu-paste').onclick = function () {
      var text = $('mofu-code-in').value;
      if (!text.trim()) { say(REFUSALS.empty); return; }
      ask(function () { return importSave(text); });
    };
    $('mofu-undo').onclick = function () { ask(undoImport); };
    $('mofu-file').onclick = function () { $('mofu-file-input').click(); };
    $('mofu-file-input').onchange = async function () {
      var file = this.files && this.files[0];
      this.value = '';
      if (!file) return;
      if (file.size > LIMIT) { say(REFUSALS.tooLarge); return; }
      var text = await file.text();
      ask(function () { return importSave(text); });
    };
  }
  if (document.body) build(); else document.addEventListener('DOMContentLoaded', build);
})();
