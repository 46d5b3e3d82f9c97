// The page's side of the browser host, before the program starts: the
// canvas, the input mapped to host key codes, the fonts and the splash
// image (the start waits for both), and the state the host's calls use
// (qdm-library.js). Tests read Module.qdmStatus, Module.qdmDebug and
// Module.qdmAudio.log from the page.
var QDM = {
  W: 1280,
  H: 720,
  canvas: null,
  ctx: null,
  layers: [],
  pool: [],
  bitmaps: new Map(),
  filters: new Map(),
  measure: null,
  metrics: new Map(),
  focused: true,
  pointerShown: true,
  pointerHand: false,
  running: false,
  splash: null,
  params: new URLSearchParams(location.search),
  timing: new URLSearchParams(location.search).has('burst') ? [] : null,

  colour(rgb, alpha) {
    return 'rgba(' + ((rgb >> 16) & 255) + ',' + ((rgb >> 8) & 255) + ',' + (rgb & 255) + ',' + alpha + ')';
  },

  newLayer() {
    const c = document.createElement('canvas');
    c.width = QDM.W;
    c.height = QDM.H;
    return c.getContext('2d');
  },

  // A colour transform as an SVG filter the canvas can use: straight
  // colour times multiplier plus offset, clamped.
  filterFor(t) {
    const key = Array.from(t).join(',');
    let id = QDM.filters.get(key);
    if (id) return id;
    id = 'qdm-ct-' + QDM.filters.size;
    const ns = 'http://www.w3.org/2000/svg';
    let svg = document.getElementById('qdm-filters');
    if (!svg) {
      svg = document.createElementNS(ns, 'svg');
      svg.id = 'qdm-filters';
      svg.setAttribute('width', '0');
      svg.setAttribute('height', '0');
      svg.style.position = 'absolute';
      document.body.appendChild(svg);
    }
    const f = document.createElementNS(ns, 'filter');
    f.id = id;
    f.setAttribute('color-interpolation-filters', 'sRGB');
    const m = document.createElementNS(ns, 'feColorMatrix');
    m.setAttribute('type', 'matrix');
    m.setAttribute('values', [t[0], 0, 0, 0, t[4] / 255, 0, t[1], 0, 0, t[5] / 255, 0, 0, t[2], 0, t[6] / 255,
                              0, 0, 0, t[3], t[7] / 255].join(' '));
    f.appendChild(m);
    svg.appendChild(f);
    QDM.filters.set(key, id);
    return id;
  },

  // Host key codes, as the native window maps its keys: the browser's key
  // codes follow the same numbering, so only the mapped ones pass.
  hostKey(e) {
    const k = e.keyCode;
    if ((k >= 65 && k <= 90) || (k >= 48 && k <= 57) || (k >= 112 && k <= 123) || (k >= 96 && k <= 111 && k !== 108))
      return k;
    const known = [8, 9, 13, 16, 17, 18, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 186, 187, 188, 189, 190,
                   191, 192, 219, 220, 221, 222];
    if (k === 59) return 186;
    if (k === 61) return 187;
    if (k === 173) return 189;
    return known.includes(k) ? k : 0;
  },

  // A hidden pointer stays hidden over a hand node.
  showCursor() {
    QDM.canvas.style.cursor = !QDM.pointerShown ? 'none' : QDM.pointerHand ? 'pointer' : 'default';
  },

  stagePoint(e) {
    const r = QDM.canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * QDM.W / r.width), Math.floor((e.clientY - r.top) * QDM.H / r.height)];
  },

  input(kind, a, b) {
    if (Module['_qdm_browser_input']) Module['_qdm_browser_input'](kind, a | 0, b | 0);
  },

  listen() {
    const c = QDM.canvas;
    const keyEvent = (kind) => (e) => {
      const code = QDM.hostKey(e);
      QDM.resumeAudio();
      if (!code) return;
      // The arrows and the space bar would scroll the page.
      if ((code >= 32 && code <= 40) || code === 9) e.preventDefault();
      QDM.input(kind, code, 0);
    };
    window.addEventListener('keydown', keyEvent(0));
    window.addEventListener('keyup', keyEvent(1));
    c.addEventListener('mousemove', (e) => { const p = QDM.stagePoint(e); QDM.input(2, p[0], p[1]); });
    c.addEventListener('mousedown', (e) => {
      if (e.button !== 0) return;
      QDM.resumeAudio();
      const p = QDM.stagePoint(e);
      QDM.input(2, p[0], p[1]);
      QDM.input(3, 0, 0);
    });
    window.addEventListener('mouseup', (e) => { if (e.button === 0) QDM.input(4, 0, 0); });
    c.addEventListener('wheel', (e) => {
      e.preventDefault();
      if (e.deltaY !== 0) QDM.input(5, e.deltaY < 0 ? 1 : -1, 0);
    }, { passive: false });
    c.addEventListener('mouseleave', () => QDM.input(6, 0, 0));
    window.addEventListener('focus', () => { QDM.focused = true; QDM.input(7, 0, 0); });
    window.addEventListener('blur', () => { QDM.focused = false; QDM.input(8, 0, 0); });
  },

  // Web Audio: the context starts once the page may play sound; until
  // then channels play silently and still end on time.
  audio: { ctx: null, clips: new Map(), channels: new Map(), nextClip: 1, nextChannel: 1, log: [] },

  audioContext() {
    const A = QDM.audio;
    if (!A.ctx && typeof AudioContext !== 'undefined') {
      try { A.ctx = new AudioContext(); } catch (e) { A.ctx = null; }
    }
    return A.ctx;
  },

  resumeAudio() {
    const ctx = QDM.audioContext();
    if (ctx && ctx.state === 'suspended') ctx.resume();
  },

  // zlib streams: the header checked here, the deflate data by fflate's
  // streaming inflater, fed in small pieces so that a stream that inflates
  // far beyond what is asked for is never held whole. Results as
  // InflateResult: 0 full, 1 too short, 2 truncated, 3 invalid, 4 cannot start.
  inflate(input, out) {
    if (out.length === 0) return 0;
    if (typeof fflate === 'undefined') return 4;
    // A stream cut before its header ends is truncated, as zlib says.
    if (input.length < 2) return 2;
    const cmf = input[0], flg = input[1];
    if ((cmf & 15) !== 8 || (cmf >> 4) > 7 || ((cmf << 8) | flg) % 31 !== 0 || (flg & 32)) return 3;
    const raw = input.subarray(2);
    let filled = 0;
    const FULL = {};
    const inflater = new fflate.Inflate((chunk) => {
      const n = Math.min(chunk.length, out.length - filled);
      out.set(chunk.subarray(0, n), filled);
      filled += n;
      if (filled >= out.length) throw FULL;
    });
    try {
      for (let i = 0; i < raw.length; i += 1024)
        inflater.push(raw.subarray(i, Math.min(raw.length, i + 1024)), false);
    } catch (e) {
      if (e === FULL || filled >= out.length) return 0;
      return e && e.code === 0 ? 2 : 3;
    }
    if (filled >= out.length) return 0;
    // Not enough: did the stream end early, or was it cut? What it holds
    // is less than out, so inflating it whole stays small.
    try {
      fflate.inflateSync(raw);
      return 1;
    } catch (e) {
      return e && e.code === 0 ? 2 : 3;
    }
  },
};
QDM.ready = new Promise((resolve) => { QDM.resolveReady = resolve; });
Module['qdm'] = QDM;
Module['qdmStatus'] = 'loading';
Module['qdmDebug'] = [];
Module['qdmAudio'] = QDM.audio;
Module['qdmTiming'] = QDM.timing;

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // Without the player's canvas (the page facet's test module) there is
  // nothing to wait for.
  QDM.canvas = document.getElementById('qdm-canvas');
  if (!QDM.canvas) return;
  addRunDependency('qdm-page');
  QDM.canvas.width = QDM.W;
  QDM.canvas.height = QDM.H;
  QDM.ctx = QDM.canvas.getContext('2d');
  QDM.main = QDM.ctx;
  QDM.measure = document.createElement('canvas').getContext('2d');
  QDM.listen();
  QDM.focused = document.hasFocus();
  const fonts = ['Arial', 'Liberation Sans', 'Times New Roman', 'Courier New'].flatMap(
    (f) => ['12px "' + f + '"', 'bold 12px "' + f + '"', 'italic 12px "' + f + '"']);
  const splash = new Promise((resolve) => {
    const img = new Image();
    img.onload = () => {
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      QDM.splash = g.getImageData(0, 0, img.width, img.height);
      resolve();
    };
    img.onerror = () => resolve();
    img.src = 'splash.png';
  });
  Promise.all([splash, ...fonts.map((f) => document.fonts.load(f).catch(() => null))])
    .then(() => removeRunDependency('qdm-page'));
});

// The page facet's state: page calls, start parameters, local channels over
// BroadcastChannel (who listens under a name is kept in local storage, kept
// fresh while the page lives) and the store's names.
QDM.page = {
  args: [],
  result: undefined,
  id: Math.random().toString(36).slice(2) + Date.now().toString(36),
  channels: new Map(),
  senders: new Map(),
  heartbeat: 0,

  answer(f) {
    try {
      const v = f();
      QDM.page.result = v;
      if (typeof v === 'number') return 1;
      if (typeof v === 'string') return 2;
      return 0;
    } catch (e) {
      return -1;
    }
  },

  // window.qdmStartParameters (name to value, set by the embedding page)
  // or else the page address's query.
  parameters() {
    const given = window.qdmStartParameters;
    if (given && typeof given === 'object') return Object.entries(given).map(([k, v]) => [k, String(v)]);
    return Array.from(QDM.params.entries());
  },

  // Names encoded, so an application's entries never mix with another's.
  storeKey(application, entry) {
    return 'qdm-store:' + encodeURIComponent(application) + ':' + encodeURIComponent(entry);
  },

  holderKey(name) { return 'qdm-channel:' + encodeURIComponent(name); },
  // Someone else's listener counts while it refreshed its claim lately.
  heldByOther(name) {
    try {
      const claim = JSON.parse(localStorage.getItem(QDM.page.holderKey(name)) || 'null');
      return !!claim && claim.id !== QDM.page.id && Date.now() - claim.at < 3000;
    } catch (e) {
      return false;
    }
  },
  claim(name) {
    try {
      localStorage.setItem(QDM.page.holderKey(name), JSON.stringify({ id: QDM.page.id, at: Date.now() }));
    } catch (e) { /* the store is full or off: the channel still listens */ }
  },
  listen(key, name) {
    if (typeof BroadcastChannel === 'undefined' || QDM.page.heldByOther(name)) return false;
    for (const ch of QDM.page.channels.values()) if (ch.name === name) return false;
    const bc = new BroadcastChannel('qdm:' + name);
    bc.onmessage = (e) => {
      const m = e.data;
      if (!m || typeof m.operation !== 'string' || typeof m.text !== 'string') return;
      // The sender's domain is its origin's, whatever the message says.
      let domain = '';
      try { domain = new URL(e.origin).hostname; } catch (err) { domain = ''; }
      const d = qdmString(domain), o = qdmString(m.operation), t = qdmString(m.text);
      Module['_qdm_browser_channel_message'](key, d, o, t);
      _free(d); _free(o); _free(t);
    };
    QDM.page.channels.set(key, { name: name, bc: bc });
    QDM.page.claim(name);
    if (!QDM.page.heartbeat) {
      QDM.page.heartbeat = setInterval(() => {
        for (const ch of QDM.page.channels.values()) QDM.page.claim(ch.name);
      }, 1000);
    }
    return true;
  },
  close(key) {
    const ch = QDM.page.channels.get(key);
    if (!ch) return;
    ch.bc.close();
    QDM.page.channels.delete(key);
    try { localStorage.removeItem(QDM.page.holderKey(ch.name)); } catch (e) { /* nothing to undo */ }
  },
  send(name, operation, text) {
    if (typeof BroadcastChannel === 'undefined') return false;
    let listening = QDM.page.heldByOther(name);
    for (const ch of QDM.page.channels.values()) if (ch.name === name) listening = true;
    if (!listening) return false;
    let bc = QDM.page.senders.get(name);
    if (!bc) {
      bc = new BroadcastChannel('qdm:' + name);
      QDM.page.senders.set(name, bc);
    }
    bc.postMessage({ operation: operation, text: text });
    return true;
  },
};
window.addEventListener('pagehide', () => {
  for (const key of Array.from(QDM.page.channels.keys())) QDM.page.close(key);
});
