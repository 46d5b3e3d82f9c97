// Frames per second in headless Chromium, beside the native figures of the
// same run: the default game's title and a swarm of 1,000 bouncing,
// animated objects (the native swarm benchmark's own data file). A frame is
// one tick and its drawing; the page runs many a time, its drawing forced
// at each end, so the animation frames' 60 a second do not cap it.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { available, launch, nativeBuild, openPlayer, serve, webBuild } from './harness.mjs';

if (!available()) {
  console.log('bench: needs the web build (make web), the native build and chromium');
  process.exit(1);
}
const TICKS = Number(process.env.QDM_BENCH_TICKS || 600);
const tmp = mkdtempSync(join(tmpdir(), 'qdm-bench-'));
const swarm = join(tmp, 'swarm1000.qdm');
const benchDir = join(nativeBuild, 'bench');
execFileSync(join(benchDir, 'qdm_swarm_bench'), ['--write', '1000', swarm]);

// Native: the default game's tick with its render, and the swarm's
// median logic + render at 1,000 objects.
const nativeDefault = (() => {
  const out = JSON.parse(execFileSync(join(benchDir, 'qdm_bench'),
    ['--benchmark_filter=BM_GameTickAndRender', '--benchmark_format=json']).toString());
  const b = out.benchmarks[0];
  const ms = b.time_unit === 'ms' ? b.real_time : b.real_time / 1e6;
  return 1000 / ms;
})();
const nativeSwarm = (() => {
  const text = execFileSync(join(benchDir, 'qdm_swarm_bench'), ['30']).toString();
  const row = text.split('\n').find((l) => /^\s*1000 \|/.test(l)).split('|').map((c) => c.trim());
  const logic = Number(row[4].split('/')[0]), render = Number(row[5].split('/')[0]);
  return 1000 / (logic + render);
})();

const server = await serve([webBuild, tmp]);
const browser = await launch();
async function pageFps(query) {
  const { page, log } = await openPlayer(browser, `${server.url}/qdm.html?clock=virtual&burst=20&ticks=${TICKS}&${query}`,
    ['ended', 'error'], 300000);
  const [status, times] = await page.evaluate(() => [Module.qdmStatus, Module.qdmTiming]);
  await page.close();
  if (status !== 'ended') throw new Error(log.join('\n'));
  // The last ticks, past the loading screen's.
  const t = times.slice(-Math.floor(TICKS * 0.8));
  return (t.length - 1) * 1000 / (t[t.length - 1] - t[0]);
}
const webDefault = await pageFps('');
const webSwarm = await pageFps('data=swarm1000.qdm');
await browser.close();
await server.close();
rmSync(tmp, { recursive: true, force: true });

console.log('frames per second (a tick and its drawing), headless Chromium beside native:');
console.log(`  default game      page ${webDefault.toFixed(0).padStart(6)}   native ${nativeDefault.toFixed(0).padStart(6)}`);
console.log(`  1,000 objects     page ${webSwarm.toFixed(0).padStart(6)}   native ${nativeSwarm.toFixed(0).padStart(6)}`);
