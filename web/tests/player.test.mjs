// The player in headless Chromium: the same data file and ticks give the
// native headless render, the page's keys and clicks play, the loading
// screen waits for the real download, and the page's inflater reports what
// zlib reports.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, it } from 'node:test';

import { available, canvasPixels, nativeBuild, openPlayer, pageSuite, player, pngPixels, root } from './harness.mjs';

const skip = available() ? false : 'needs the web build (make web), the native build and chromium';

// A per-channel tolerance for edges that two rasterisers smooth a little
// differently; flat areas and pictures agree far closer.
const TOLERANCE = 12;

function near(a, b, tolerance = TOLERANCE) {
  return a.slice(0, 3).every((v, i) => Math.abs(v - b[i]) <= tolerance);
}

// Points of the stage spread over a grid.
function grid(columns, rows) {
  const points = [];
  for (let j = 0; j < rows; ++j)
    for (let i = 0; i < columns; ++i)
      points.push([Math.floor((i + 0.5) * 1280 / columns), Math.floor((j + 0.5) * 720 / rows)]);
  return points;
}

describe('the player page', { skip }, () => {
  const suite = pageSuite('qdm-web-');

  // The native render of a data file after some ticks, served beside the page.
  function nativeShot(name, ticks, data) {
    const args = ['--headless', '--ticks', String(ticks), '--screenshot', join(suite.tmp, name)];
    if (data) args.push('--data', data);
    execFileSync(player, args);
    return '/' + name;
  }

  const files = [
    { what: 'the default game after 60 ticks', data: null, ticks: 60 },
    { what: 'the default game after 150 ticks (title turned gold)', data: null, ticks: 150 },
    { what: 'the object kinds seed after 40 ticks', seed: 'kinds', ticks: 40 },
    { what: 'the unicode seed after 20 ticks', seed: 'unicode', ticks: 20 },
  ];
  for (const f of files) {
    it(`matches the native render: ${f.what}`, async () => {
      let data = null;
      let query = `clock=virtual&ticks=${f.ticks}`;
      if (f.seed) {
        data = join(suite.tmp, `${f.seed}.qdm`);
        execFileSync(join(nativeBuild, 'tools', 'qdm-build'),
          [join(root, 'fuzz', 'seeds', `${f.seed}.json`), '-o', data]);
        query += `&data=${f.seed}.qdm`;
      }
      const shot = nativeShot(`${f.seed || 'default'}-${f.ticks}.png`, f.ticks, data);
      const { page, log } = await openPlayer(suite.browser, `${suite.server.url}/qdm.html?${query}`);
      try {
        assert.equal(await page.evaluate(() => Module.qdmStatus), 'ended', log.join('\n'));
        const points = grid(16, 9);
        const ours = await canvasPixels(page, points);
        const theirs = await pngPixels(page, shot, points);
        const off = points.filter((p, i) => !near(ours[i], theirs[i]))
          .map((p) => `${p}: page ${ours[points.indexOf(p)]} native ${theirs[points.indexOf(p)]}`);
        assert.deepEqual(off, []);
      } finally {
        await page.close();
      }
    });
  }

  it('plays on the real clock and changes what it shows on a click and on a key held down', async () => {
    // The page's own clock: ticks at the file's rate from animation frames.
    const { page } = await openPlayer(suite.browser, `${suite.server.url}/qdm.html`, ['playing']);
    try {
      const frames = () => page.evaluate(() => Module.qdmFrames || 0);
      const waitFrames = async (n) => {
        const start = await frames();
        await page.waitForFunction((s) => (Module.qdmFrames || 0) >= s, start + n);
      };
      await waitFrames(30);
      const banner = [300, 130];
      const [title] = await canvasPixels(page, [banner]);
      // The title's banner is red; a click on PLAY starts the level.
      assert.ok(title[0] > 150 && title[2] < 120, `banner ${title}`);
      await page.mouse.move(640, 340);
      await waitFrames(3);
      await page.mouse.down();
      await waitFrames(2);
      await page.mouse.up();
      await waitFrames(30);
      const [level] = await canvasPixels(page, [banner]);
      assert.ok(!near(level, title), `still the title: ${level}`);

      // The hero stands at its start until the right arrow flies it away.
      const hero = [130, 560], sky = [130, 520];
      let [h, s] = await canvasPixels(page, [hero, sky]);
      assert.ok(!near(h, s, 20), `no hero at its start: ${h} against ${s}`);
      await page.keyboard.down('ArrowRight');
      await waitFrames(60);
      await page.keyboard.up('ArrowRight');
      [h, s] = await canvasPixels(page, [hero, sky]);
      assert.ok(near(h, s, 20), `the hero is still there: ${h} against ${s}`);
    } finally {
      await page.close();
    }
  });

  it('shows the hand pointer over PLAY and the arrow elsewhere', async () => {
    const { page } = await openPlayer(suite.browser, `${suite.server.url}/qdm.html`, ['playing']);
    try {
      const frames = await page.evaluate(() => Module.qdmFrames || 0);
      await page.waitForFunction((s) => (Module.qdmFrames || 0) >= s, frames + 10);
      await page.mouse.move(640, 340);
      await page.waitForFunction(() => document.getElementById('qdm-canvas').style.cursor === 'pointer');
      await page.mouse.move(40, 40);
      await page.waitForFunction(() => document.getElementById('qdm-canvas').style.cursor === 'default');
    } finally {
      await page.close();
    }
  });

  it('shows the loading screen until the data file has arrived', async () => {
    const page = await suite.browser.newPage({ viewport: { width: 1280, height: 720 } });
    try {
      let release;
      const held = new Promise((ok) => { release = ok; });
      await page.route('**/default.qdm', async (route) => {
        await held;
        await route.continue();
      });
      await page.goto(`${suite.server.url}/qdm.html?clock=virtual&ticks=30`);
      await page.waitForFunction(() => (window.Module?.qdmFrames || 0) > 20);
      // The splash on black: the corners are black, the game's are not.
      const [corner] = await canvasPixels(page, [[5, 5]]);
      assert.deepEqual(corner.slice(0, 3), [0, 0, 0]);
      assert.equal(await page.evaluate(() => Module.qdmStatus), 'loading');
      release();
      await page.waitForFunction(() => ['playing', 'ended'].includes(Module.qdmStatus));
      await page.waitForFunction(() => Module.qdmStatus === 'ended');
      const [after] = await canvasPixels(page, [[5, 5]]);
      assert.notDeepEqual(after.slice(0, 3), [0, 0, 0]);
    } finally {
      await page.close();
    }
  });

  it('reports a data file that cannot be loaded', async () => {
    const cases = [
      { what: 'missing', query: 'data=nothing-here.qdm', message: /cannot load data file: nothing-here.qdm: 404/ },
      { what: 'not a data file', query: 'data=qdm-fonts.css', message: /cannot load data file/ },
    ];
    for (const c of cases) {
      const { page } = await openPlayer(suite.browser, `${suite.server.url}/qdm.html?clock=virtual&${c.query}`);
      try {
        assert.equal(await page.evaluate(() => Module.qdmStatus), 'error', c.what);
        assert.match(await page.evaluate(() => Module.qdmMessage), c.message, c.what);
      } finally {
        await page.close();
      }
    }
  });

  it('plays the title tone through Web Audio once the frame clock passes a second', async () => {
    const { page } = await openPlayer(suite.browser, `${suite.server.url}/qdm.html?clock=virtual&ticks=90`);
    try {
      const plays = await page.evaluate(() => Module.qdmAudio.log);
      assert.ok(plays.length >= 1, 'no sound played');
      assert.equal(plays[0].start, 0);
      assert.ok(plays[0].volume > 0 && plays[0].volume <= 1);
      assert.ok(plays[0].pan >= -1 && plays[0].pan <= 1);
      // The channel ends by itself and the page says so.
      await page.waitForFunction(() => Module.qdmAudio.log[0].ended === true, null, { timeout: 10000 });
    } finally {
      await page.close();
    }
  });

  it('inflates zlib streams as zlib does', async () => {
    const { page } = await openPlayer(suite.browser, `${suite.server.url}/qdm.html?clock=virtual&ticks=1`);
    try {
      const results = await page.evaluate(() => {
        const bytes = new Uint8Array(5000).map((_, i) => (i * 7) & 255);
        const z = fflate.zlibSync(bytes);
        const run = (input, size) => Module.qdm.inflate(input, new Uint8Array(size));
        const bad = z.slice();
        bad[2] = 0x07; // a block of the reserved type
        return {
          full: run(z, 5000),
          fewerAsked: run(z, 100),
          tooShort: run(z, 6000),
          truncated: run(z.subarray(0, z.length >> 1), 5000),
          badHeader: run(new Uint8Array([1, 2, 3, 4]), 10),
          corrupt: run(bad, 5000),
        };
      });
      assert.deepEqual(results, { full: 0, fewerAsked: 0, tooShort: 1, truncated: 2, badHeader: 3, corrupt: 3 });
    } finally {
      await page.close();
    }
  });
});
