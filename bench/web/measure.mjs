// The web build's download and start-up: what a phone fetches (each file raw and gzipped,
// the total, the wasm alone) and the time from navigation to the first drawn frame in
// headless Chromium on a phone-sized touch screen (median of 5 fresh loads; no cache),
// over the loopback and over an emulated 4G link; then the main thread's time per
// animation frame during a run the bot plays (the game's frames and their GL calls;
// software WebGL here, so only a relative figure).
//   node bench/web/measure.mjs [--loads=N] [--frames-only]
//   (needs `npm ci` in tests/e2e; builds when stale; --frames-only: the run's frames alone)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  launchBrowser, openPhonePage, repoRoot, startRun, startServer, waitForFirstFrame,
} from '../../tests/e2e/harness.mjs';

const framesOnly = process.argv.includes('--frames-only');
const loads = Number((process.argv.find((a) => a.startsWith('--loads=')) || '--loads=5').split('=')[1]);
const out = path.join(repoRoot, 'build/web/site');  // what the server sends
// 4G as phones often get it: 12 Mbit/s down, 4 Mbit/s up, 70 ms round trip.
const fourG = { offline: false, latency: 70, downloadThroughput: 1.5e6, uploadThroughput: 0.5e6 };

const kb = (n) => (n / 1024).toFixed(1).padStart(8) + ' KiB';
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function firstFrameTimes(browser, url, network) {
  const times = [];
  for (let i = 0; i < loads; i++) {
    const { context: ctx, page } = await openPhonePage(browser, 'about:blank');
    if (network) {
      const cdp = await ctx.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', network);
    }
    await page.goto(url);
    const first = await waitForFirstFrame(page, 120000);
    times.push({ first, runtime: await page.evaluate(() => window.hoopfall.runtimeMs) });
    await ctx.close();
  }
  return times;
}

// Times every animation-frame callback for `seconds` of a run the bot plays.
async function frameTimes(browser, url, seconds = 3) {
  const { context: ctx, page } = await openPhonePage(browser, 'about:blank');
  await ctx.addInitScript(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.__frameMs = [];
    window.requestAnimationFrame = (cb) => raf((t) => {
      const start = performance.now();
      cb(t);
      window.__frameMs.push(performance.now() - start);
    });
  });
  await page.goto(url + '?ads=never&seed=3&autoplay=0.8');
  await waitForFirstFrame(page);
  await startRun(page);
  await page.evaluate(() => { window.__frameMs = []; });
  const frame0 = (await page.evaluate(() => window.hoopfall.state())).frame;
  await page.waitForTimeout(seconds * 1000);
  const ms = await page.evaluate(() => window.__frameMs);
  const frames = (await page.evaluate(() => window.hoopfall.state())).frame - frame0;
  await ctx.close();
  return { ms, frames, seconds };
}

function frameCost({ ms, frames, seconds }) {
  const s = [...ms].sort((a, b) => a - b);
  const p95 = s[Math.min(s.length - 1, Math.floor(s.length * 0.95))];
  return `run frame, main thread: median ${median(s).toFixed(2)} ms, p95 ${p95.toFixed(2)} ms over ` +
         `${s.length} animation frames; ${(frames / seconds).toFixed(1)} game frames/s`;
}

const server = await startServer();  // builds first when stale
let browser;
try {
  browser = await launchBrowser();
  if (!framesOnly) {
    // The page and the hashed files it loads to start (the icons and the worker come later).
    const files = fs.readdirSync(out).filter((f) => /^(index\.html|(shell|style|hoopfall)\.[0-9a-f]{10}\.[a-z]+)$/.test(f));
    let raw = 0, gz = 0, wasmGz = 0;
    console.log('download (what the page fetches to start):');
    for (const f of files) {
      const p = path.join(out, f);
      if (!fs.existsSync(p)) continue;
      const body = fs.readFileSync(p);
      const z = zlib.gzipSync(body, { level: 9 }).length;
      raw += body.length;
      gz += z;
      if (f.endsWith('.wasm')) wasmGz = z;
      console.log(`  ${f.padEnd(26)} ${kb(body.length)} raw ${kb(z)} gzip`);
    }
    console.log(`  ${'total'.padEnd(26)} ${kb(raw)} raw ${kb(gz)} gzip`);
    console.log(`  ${'wasm alone'.padEnd(26)} ${' '.repeat(16)} ${kb(wasmGz)} gzip`);

    for (const [name, network] of [['loopback', null], ['4G (12 Mbit/s, 70 ms)', fourG]]) {
      const t = await firstFrameTimes(browser, server.url, network);
      const first = t.map((x) => x.first);
      console.log(`first frame, ${name}: median ${median(first).toFixed(0)} ms over ${loads} loads` +
                  ` (${first.map((x) => x.toFixed(0)).join(', ')}); program downloaded and compiled at ` +
                  `${median(t.map((x) => x.runtime)).toFixed(0)} ms, the game's start-up ` +
                  `${median(t.map((x) => x.first - x.runtime)).toFixed(0)} ms`);
    }
  }
  console.log(frameCost(await frameTimes(browser, server.url)));
} finally {
  if (browser) await browser.close();
  await server.stop();
}
