// The browser host's calls into the page (src/Host/BrowserJs.h); the state
// they share is QDM, set up by qdm-pre.js.
mergeInto(LibraryManager.library, {
  qdm_js_now: function () { return performance.now(); },
  qdm_js_start_loop: function () {
    if (QDM.running) return;
    QDM.running = true;
    const frame = (now) => {
      if (!QDM.running) return;
      Module['_qdm_browser_frame'](now);
      if (QDM.running) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  },
  qdm_js_stop_loop: function () { QDM.running = false; },
  qdm_js_debug: function (ptr, len) {
    const line = UTF8ToString(ptr, len);
    Module['qdmDebug'].push(line);
    console.log(line);
  },
  qdm_js_has_focus: function () { return QDM.focused ? 1 : 0; },
  qdm_js_show_pointer: function (shown) { QDM.pointerShown = !!shown; QDM.showCursor(); },
  qdm_js_set_hand_pointer: function (hand) { QDM.pointerHand = !!hand; QDM.showCursor(); },
  qdm_js_set_stretch: function (stretch) { QDM.canvas.classList.toggle('qdm-stretch', !!stretch); },

  qdm_js_frame_begin: function () {
    const g = QDM.main;
    QDM.ctx = g;
    QDM.layers.length = 0;
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.globalAlpha = 1;
    g.globalCompositeOperation = 'source-over';
    g.fillStyle = '#000';
    g.fillRect(0, 0, QDM.W, QDM.H);
  },
  qdm_js_frame_end: function () {
    Module['qdmFrames'] = (Module['qdmFrames'] || 0) + 1;
    if (QDM.timing) {
      // A benchmark: the drawing is made to happen now, not when the page
      // next shows, and each frame's end is kept.
      QDM.main.getImageData(0, 0, 1, 1);
      QDM.timing.push(performance.now());
    }
  },
  qdm_js_save: function () { QDM.ctx.save(); },
  qdm_js_restore: function () { QDM.ctx.restore(); },
  qdm_js_transform: function (a, b, c, d, e, f) { QDM.ctx.setTransform(a, b, c, d, e, f); },
  qdm_js_clip: function (x, y, w, h) {
    const g = QDM.ctx;
    g.beginPath();
    g.rect(x, y, w, h);
    g.clip();
  },
  qdm_js_fill_rect: function (x, y, w, h, rgb, alpha) {
    const g = QDM.ctx;
    g.globalAlpha = 1;
    g.fillStyle = QDM.colour(rgb, alpha);
    g.fillRect(x, y, w, h);
  },
  qdm_js_fill_ellipse: function (x, y, w, h, rgb, alpha) {
    const g = QDM.ctx;
    g.globalAlpha = 1;
    g.fillStyle = QDM.colour(rgb, alpha);
    g.beginPath();
    g.ellipse(x + w / 2, y + h / 2, Math.abs(w) / 2, Math.abs(h) / 2, 0, 0, 2 * Math.PI);
    g.fill();
  },
  qdm_js_line: function (x1, y1, x2, y2, thickness, rgb, alpha) {
    const g = QDM.ctx;
    g.globalAlpha = 1;
    g.strokeStyle = QDM.colour(rgb, alpha);
    g.lineWidth = thickness;
    g.lineCap = 'butt';
    g.beginPath();
    g.moveTo(x1, y1);
    g.lineTo(x2, y2);
    g.stroke();
  },
  qdm_js_fill_gradient: function (shape, x, y, w, h, rgb1, rgb2, alpha, from, to, vertical) {
    const g = QDM.ctx;
    g.globalAlpha = 1;
    if (from === to) {
      g.fillStyle = QDM.colour(rgb2, alpha);
    } else {
      const p = vertical ? g.createLinearGradient(0, from, 0, to) : g.createLinearGradient(from, 0, to, 0);
      p.addColorStop(0, QDM.colour(rgb1, alpha));
      p.addColorStop(1, QDM.colour(rgb2, alpha));
      g.fillStyle = p;
    }
    g.beginPath();
    if (shape === 1) g.ellipse(x + w / 2, y + h / 2, Math.abs(w) / 2, Math.abs(h) / 2, 0, 0, 2 * Math.PI);
    else g.rect(x, y, w, h);
    g.fill();
  },
  qdm_js_bitmap_upload: function (key, ptr, w, h) {
    let entry = QDM.bitmaps.get(key);
    if (!entry || entry.canvas.width !== w || entry.canvas.height !== h) {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      entry = { canvas: c, ctx: c.getContext('2d') };
      QDM.bitmaps.set(key, entry);
    }
    // 0xAARRGGBB words, little-endian in memory: B G R A.
    const src = HEAPU8.subarray(ptr, ptr + w * h * 4);
    const img = entry.ctx.createImageData(w, h);
    const d = img.data;
    for (let i = 0; i < d.length; i += 4) {
      d[i] = src[i + 2];
      d[i + 1] = src[i + 1];
      d[i + 2] = src[i];
      d[i + 3] = src[i + 3];
    }
    entry.ctx.putImageData(img, 0, 0);
    entry.pattern = null;
  },
  qdm_js_bitmap_free: function (key) { QDM.bitmaps.delete(key); },
  qdm_js_draw_bitmap: function (key, alpha, smoothing) {
    const entry = QDM.bitmaps.get(key);
    if (!entry) return;
    const g = QDM.ctx;
    g.globalAlpha = alpha;
    g.imageSmoothingEnabled = !!smoothing;
    g.drawImage(entry.canvas, 0, 0);
    g.globalAlpha = 1;
  },
  qdm_js_fill_bitmap: function (shape, x, y, w, h, key, ox, oy, alpha) {
    const entry = QDM.bitmaps.get(key);
    if (!entry) return;
    const g = QDM.ctx;
    const p = g.createPattern(entry.canvas, 'repeat');
    p.setTransform(new DOMMatrix([1, 0, 0, 1, ox, oy]));
    g.globalAlpha = alpha;
    g.imageSmoothingEnabled = false;
    g.fillStyle = p;
    g.beginPath();
    if (shape === 1) g.ellipse(x + w / 2, y + h / 2, Math.abs(w) / 2, Math.abs(h) / 2, 0, 0, 2 * Math.PI);
    else g.rect(x, y, w, h);
    g.fill();
    g.globalAlpha = 1;
  },
  qdm_js_text: function (ptr, len, font, x, y, rgb, alpha) {
    const g = QDM.ctx;
    g.font = UTF8ToString(font);
    g.globalAlpha = 1;
    g.textBaseline = 'alphabetic';
    g.textAlign = 'left';
    g.fillStyle = QDM.colour(rgb, alpha);
    g.fillText(UTF8ToString(ptr, len), x, y);
  },
  qdm_js_text_width: function (ptr, len, font) {
    const g = QDM.measure;
    g.font = UTF8ToString(font);
    return g.measureText(UTF8ToString(ptr, len)).width;
  },
  qdm_js_font_metrics: function (font, ascentPtr, descentPtr) {
    const css = UTF8ToString(font);
    let m = QDM.metrics.get(css);
    if (!m) {
      const g = QDM.measure;
      g.font = css;
      const t = g.measureText('Hg');
      m = [t.fontBoundingBoxAscent, t.fontBoundingBoxDescent];
      QDM.metrics.set(css, m);
    }
    HEAPF64[ascentPtr >> 3] = m[0];
    HEAPF64[descentPtr >> 3] = m[1];
  },
  qdm_js_push_layer: function () {
    const layer = QDM.pool.pop() || QDM.newLayer();
    if (layer.reset) layer.reset();
    layer.setTransform(1, 0, 0, 1, 0, 0);
    layer.clearRect(0, 0, QDM.W, QDM.H);
    QDM.layers.push(QDM.ctx);
    QDM.ctx = layer;
  },
  qdm_js_pop_layer: function (blend, alpha, ct) {
    const layer = QDM.ctx;
    const g = QDM.layers.pop();
    if (!g) return;
    QDM.ctx = g;
    g.save();
    g.setTransform(1, 0, 0, 1, 0, 0);
    const filter = ct ? 'url(#' + QDM.filterFor(HEAPF64.subarray(ct >> 3, (ct >> 3) + 8)) + ')' : 'none';
    if (blend === 2) {
      // dest - src, clamped at 0: invert the destination, add, invert back.
      g.globalCompositeOperation = 'difference';
      g.fillStyle = '#fff';
      g.fillRect(0, 0, QDM.W, QDM.H);
      g.globalCompositeOperation = 'lighter';
      g.globalAlpha = alpha;
      g.filter = filter;
      g.drawImage(layer.canvas, 0, 0);
      g.filter = 'none';
      g.globalAlpha = 1;
      g.globalCompositeOperation = 'difference';
      g.fillRect(0, 0, QDM.W, QDM.H);
    } else {
      g.globalCompositeOperation = blend === 1 ? 'lighter' : 'source-over';
      g.globalAlpha = alpha;
      g.filter = filter;
      g.drawImage(layer.canvas, 0, 0);
    }
    g.restore();
    QDM.pool.push(layer);
  },

  qdm_js_audio_clip: function (ptr, frames, channels, rate) {
    if (typeof AudioBuffer === 'undefined' || frames <= 0) return 0;
    let buffer;
    try {
      buffer = new AudioBuffer({ length: frames, numberOfChannels: channels, sampleRate: rate });
    } catch (e) {
      return 0;
    }
    const s = HEAP16.subarray(ptr >> 1, (ptr >> 1) + frames * channels);
    for (let ch = 0; ch < channels; ++ch) {
      const out = buffer.getChannelData(ch);
      for (let i = 0; i < frames; ++i) out[i] = s[i * channels + ch] / 32768;
    }
    const key = QDM.audio.nextClip++;
    QDM.audio.clips.set(key, buffer);
    return key;
  },
  qdm_js_audio_clip_free: function (key) { QDM.audio.clips.delete(key); },
  qdm_js_audio_play: function (clipKey, start, loops, volume, pan) {
    const A = QDM.audio;
    const buffer = A.clips.get(clipKey);
    if (!buffer) return 0;
    const key = A.nextChannel++;
    const span = buffer.duration - start;
    const total = span * loops;
    const ch = { key: key, clip: clipKey, start: start, span: span, loops: loops, volume: volume, pan: pan,
                 stopped: false, source: null, gain: null, panner: null, timer: 0, began: 0, real: false };
    const entry = { channel: key, clip: clipKey, start: start, loops: loops, volume: volume, pan: pan,
                    audible: false, ended: false };
    const ended = () => {
      if (ch.stopped) return;
      ch.stopped = true;
      entry.ended = true;
      A.channels.delete(key);
      Module['_qdm_browser_audio_ended'](key);
    };
    const ctx = QDM.audioContext();
    if (ctx && ctx.state === 'running') {
      ch.real = true;
      ch.source = ctx.createBufferSource();
      ch.source.buffer = buffer;
      if (loops > 1) {
        ch.source.loop = true;
        ch.source.loopStart = start;
        ch.source.loopEnd = buffer.duration;
      }
      ch.gain = ctx.createGain();
      ch.gain.gain.value = volume;
      ch.panner = ctx.createStereoPanner();
      ch.panner.pan.value = pan;
      ch.source.connect(ch.gain).connect(ch.panner).connect(ctx.destination);
      ch.source.onended = ended;
      ch.began = ctx.currentTime;
      ch.source.start(0, start, total);
    } else {
      ch.began = performance.now() / 1000;
      ch.timer = setTimeout(ended, total * 1000);
    }
    A.channels.set(key, ch);
    entry.audible = ch.real;
    A.log.push(entry);
    return key;
  },
  qdm_js_audio_position: function (key) {
    const ch = QDM.audio.channels.get(key);
    if (!ch) return 0;
    const now = ch.real ? QDM.audio.ctx.currentTime : performance.now() / 1000;
    const t = Math.max(0, now - ch.began);
    return ch.span > 0 ? ch.start + (t % ch.span) : ch.start;
  },
  qdm_js_audio_set: function (key, volume, pan) {
    const ch = QDM.audio.channels.get(key);
    if (!ch) return;
    ch.volume = volume;
    ch.pan = pan;
    if (ch.gain) ch.gain.gain.value = volume;
    if (ch.panner) ch.panner.pan.value = pan;
  },
  qdm_js_audio_stop: function (key) {
    const ch = QDM.audio.channels.get(key);
    if (!ch) return;
    ch.stopped = true;
    QDM.audio.channels.delete(key);
    if (ch.timer) clearTimeout(ch.timer);
    if (ch.source) {
      ch.source.onended = null;
      try { ch.source.stop(); } catch (e) { }
    }
  },

  qdm_js_inflate: function (inPtr, inLen, outPtr, outLen) {
    return QDM.inflate(HEAPU8.subarray(inPtr, inPtr + inLen), HEAPU8.subarray(outPtr, outPtr + outLen));
  },
  qdm_js_deflate: function (inPtr, inLen, outPtrPtr) {
    const z = fflate.zlibSync(HEAPU8.slice(inPtr, inPtr + inLen));
    const p = _malloc(z.length || 1);
    HEAPU8.set(z, p);
    HEAPU32[outPtrPtr >> 2] = p;
    return z.length;
  },
  qdm_js_deflate__deps: ['malloc'],

  qdm_js_page_param: function (name, buf, size) {
    const v = QDM.params.get(UTF8ToString(name));
    if (v === null) return -1;
    stringToUTF8(v, buf, size);
    return lengthBytesUTF8(v);
  },
  qdm_js_splash_size: function (wPtr, hPtr) {
    if (!QDM.splash) return 0;
    HEAP32[wPtr >> 2] = QDM.splash.width;
    HEAP32[hPtr >> 2] = QDM.splash.height;
    return 1;
  },
  qdm_js_splash_pixels: function (out) {
    const d = QDM.splash.data;
    const o = HEAPU8.subarray(out, out + d.length);
    for (let i = 0; i < d.length; i += 4) {
      o[i] = d[i + 2];
      o[i + 1] = d[i + 1];
      o[i + 2] = d[i];
      o[i + 3] = d[i + 3];
    }
  },
  // The data file, downloaded for real: each piece that arrives is a
  // progress report; files over 512 MiB are refused, as natively.
  qdm_js_download: function (urlPtr) {
    const url = UTF8ToString(urlPtr);
    const limit = 512 * 1024 * 1024;
    const fail = (why) => {
      const n = lengthBytesUTF8(why) + 1;
      const p = _malloc(n);
      stringToUTF8(why, p, n);
      Module['_qdm_browser_download_failed'](p);
      _free(p);
    };
    fetch(url).then(async (response) => {
      if (!response.ok) return fail(url + ': ' + response.status + ' ' + response.statusText);
      const total = Number(response.headers.get('Content-Length')) || 0;
      if (total > limit) return fail(url + ': larger than 512 MiB');
      const reader = response.body.getReader();
      const pieces = [];
      let loaded = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        loaded += value.length;
        if (loaded > limit) {
          reader.cancel();
          return fail(url + ': larger than 512 MiB');
        }
        pieces.push(value);
        Module['_qdm_browser_download_progress'](loaded, Math.max(total, loaded));
      }
      const p = _malloc(loaded || 1);
      let at = p;
      for (const piece of pieces) {
        HEAPU8.set(piece, at);
        at += piece.length;
      }
      Module['_qdm_browser_download_done'](p, loaded);
    }).catch((e) => fail(url + ': ' + e.message));
  },
  qdm_js_download__deps: ['malloc', 'free'],
  qdm_js_status: function (state, text) {
    Module['qdmStatus'] = UTF8ToString(state);
    Module['qdmMessage'] = UTF8ToString(text);
    const el = document.getElementById('qdm-status');
    if (el) el.textContent = Module['qdmMessage'];
    window.dispatchEvent(new CustomEvent('qdm-' + Module['qdmStatus']));
  },
});

// The page facet (src/Host/BrowserPage.cpp).
mergeInto(LibraryManager.library, {
  $qdmString: function (s) {
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  },
  $qdmString__deps: ['malloc'],
  $qdmGive: function (s, lengthPtr) {
    HEAP32[lengthPtr >> 2] = lengthBytesUTF8(s);
    return qdmString(s);
  },
  $qdmGive__deps: ['$qdmString'],

  qdm_js_page_args_clear: function () { QDM.page.args = []; },
  qdm_js_page_arg_none: function () { QDM.page.args.push(undefined); },
  qdm_js_page_arg_number: function (v) { QDM.page.args.push(v); },
  qdm_js_page_arg_string: function (p, n) { QDM.page.args.push(UTF8ToString(p, n)); },
  qdm_js_page_call: function (p, n) {
    return QDM.page.answer(() => {
      // A function of the page looked up by its name: never text that runs.
      const name = UTF8ToString(p, n);
      if (!/^[A-Za-z_$][A-Za-z0-9_$]*$/.test(name) || typeof window[name] !== 'function')
        throw new Error('no page function ' + name);
      return window[name].apply(window, QDM.page.args);
    });
  },
  qdm_js_page_call_fixed: function (script) {
    return QDM.page.answer(() => {
      // The two fixed scripts: the user agent, the page's address.
      if (script === 0) return navigator.userAgent;
      if (script === 1) return window.location.href;
      throw new Error('no such script');
    });
  },
  qdm_js_page_answer_number: function () { return QDM.page.result; },
  qdm_js_page_answer_string: function (lengthPtr) { return qdmGive(String(QDM.page.result), lengthPtr); },
  qdm_js_page_answer_string__deps: ['$qdmGive'],
  qdm_js_page_text: function (what, lengthPtr) {
    if (what === 0) return qdmGive(window.location.href, lengthPtr);
    if (what === 1) return qdmGive(navigator.language || 'en', lengthPtr);
    if (what === 3) return qdmGive(window.location.hostname, lengthPtr);
    return qdmGive(QDM.page.parameters().map((p) => p[0] + '\0' + p[1]).join('\0'), lengthPtr);
  },
  qdm_js_page_text__deps: ['$qdmGive'],
  qdm_js_page_navigate: function (a, an, t, tn) {
    const address = UTF8ToString(a, an);
    const target = UTF8ToString(t, tn) || '_self';
    try {
      // A new window gets no handle on this page.
      window.open(address, target, target === '_blank' ? 'noopener,noreferrer' : '');
      return 1;
    } catch (e) {
      return 0;
    }
  },
  qdm_js_channel_listen: function (key, p, n) { return QDM.page.listen(key, UTF8ToString(p, n)) ? 1 : 0; },
  qdm_js_channel_listen__deps: ['$qdmString', 'free'],
  qdm_js_channel_close: function (key) { QDM.page.close(key); },
  qdm_js_channel_send: function (np, nn, op, on, tp, tn) {
    return QDM.page.send(UTF8ToString(np, nn), UTF8ToString(op, on), UTF8ToString(tp, tn)) ? 1 : 0;
  },
  qdm_js_store_read: function (ap, an, ep, en, outPtr) {
    let value = null;
    try {
      value = localStorage.getItem(QDM.page.storeKey(UTF8ToString(ap, an), UTF8ToString(ep, en)));
    } catch (e) {
      return -1;
    }
    if (value === null) return -1;
    let bytes;
    try {
      bytes = Uint8Array.from(atob(value), (c) => c.charCodeAt(0));
    } catch (e) {
      return -1;
    }
    const p = _malloc(bytes.length || 1);
    HEAPU8.set(bytes, p);
    HEAPU32[outPtr >> 2] = p;
    return bytes.length;
  },
  qdm_js_store_read__deps: ['malloc'],
  qdm_js_store_write: function (ap, an, ep, en, bp, n) {
    const bytes = HEAPU8.subarray(bp, bp + n);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    try {
      localStorage.setItem(QDM.page.storeKey(UTF8ToString(ap, an), UTF8ToString(ep, en)), btoa(text));
      return 1;
    } catch (e) {
      return 0;
    }
  },
});
