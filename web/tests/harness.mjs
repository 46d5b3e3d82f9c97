// What the browser tests share: a server for the built page on loopback,
// and the system's Chromium driven by playwright-core.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));
export const root = resolve(here, '..', '..');
export const webBuild = process.env.QDM_WEB_BUILD || join(root, 'build', 'web');
export const nativeBuild = process.env.QDM_NATIVE_BUILD || join(root, 'build', 'default');
export const player = join(nativeBuild, 'game', 'qdm-player');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.png': 'image/png', '.ttf': 'font/ttf', '.qdm': 'application/octet-stream',
};

// Serves folders under one origin: the first folder that has the path wins.
// extra maps a path to bytes made by the test.
export async function serve(folders, extra = new Map()) {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (extra.has(path)) {
      const body = extra.get(path);
      res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream',
                           'Content-Length': body.length });
      res.end(body);
      return;
    }
    for (const folder of folders) {
      const file = normalize(join(folder, path));
      if (!file.startsWith(folder + sep) && file !== folder) continue;
      if (existsSync(file) && statSync(file).isFile()) {
        const body = readFileSync(file);
        res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                             'Content-Length': body.length });
        res.end(body);
        return;
      }
    }
    res.writeHead(404);
    res.end();
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}`, close: () => new Promise((ok) => server.close(ok)), server };
}

// The browser: QDM_CHROMIUM, or chromium on PATH.
export function chromiumPath() {
  if (process.env.QDM_CHROMIUM) return process.env.QDM_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  return null;
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
           '--mute-audio'],
  });
}

// A suite's scratch folder, served beside the web build, and its browser:
// made before the suite's tests, removed after them. The fields are set once
// the suite's own before hooks run.
export function pageSuite(prefix) {
  const suite = { tmp: null, server: null, browser: null };
  before(async () => {
    suite.tmp = mkdtempSync(join(tmpdir(), prefix));
    suite.server = await serve([webBuild, suite.tmp]);
    suite.browser = await launch();
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.close();
    if (suite.tmp) rmSync(suite.tmp, { recursive: true, force: true });
  });
  return suite;
}

// Opens the page and waits until the player reaches one of the states.
export async function openPlayer(browser, url, states = ['ended', 'error'], timeout = 60000) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(url);
  await page.waitForFunction((s) => window.Module && s.includes(window.Module.qdmStatus), states, { timeout });
  return { page, log };
}

// The canvas's pixels as [r, g, b, a] at points.
export async function canvasPixels(page, points) {
  return page.evaluate((pts) => {
    const c = document.getElementById('qdm-canvas');
    const g = c.getContext('2d');
    return pts.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data));
  }, points);
}

// A PNG's pixels at points, decoded by the browser itself.
export async function pngPixels(page, pngUrl, points) {
  return page.evaluate(async ([src, pts]) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return pts.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data));
  }, [pngUrl, points]);
}

// Whether the browser tests can run here at all.
export function available() {
  return chromiumPath() !== null && existsSync(join(webBuild, 'qdm.wasm')) && existsSync(player);
}
