// Start-up on a phone network: from navigation to the first animation frame after which the
// menu takes a press (the page's own menu drawn while the program downloads; and, for the
// record, the game's own menu: its start button listed as pressable), a fresh visit (no cache) in
// headless Chromium on a phone-sized touch screen, with the CPU slowed 4x and the link
// emulated through the DevTools protocol: slow 4G (150 ms round trip, 1.6 Mbit/s) and fast 4G
// (40 ms, 9 Mbit/s). Median of 3 loads each.
//   node bench/web/phone-start.mjs [--loads=N]   (needs `npm ci` in tests/e2e; builds when stale)
import { launchBrowser, phone, startServer } from '../../tests/e2e/harness.mjs';

const loads = Number((process.argv.find((a) => a.startsWith('--loads=')) || '--loads=3').split('=')[1]);
const mbit = (n) => (n * 1e6) / 8;  // bytes per second
const links = [
  ['slow 4G', { offline: false, latency: 150, downloadThroughput: mbit(1.6), uploadThroughput: mbit(0.75) }],
  ['fast 4G', { offline: false, latency: 40, downloadThroughput: mbit(9), uploadThroughput: mbit(3) }],
];
const cpuSlowdown = 4;

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Stamps the end of the first animation frame after which the page takes a press on its start
// area (its own menu's, or the game's menu's once that is in front), and the first after which
// the game's own menu does (its start button listed as pressable).
function watchForPress() {
  const raf = window.requestAnimationFrame.bind(window);
  window.__pressableMs = null;
  window.__canvasPressableMs = null;
  const canvasTakes = () => window.hoopfall && window.hoopfall.ready && window.hoopfall.state().screen === 'menu' &&
    window.hoopfall.buttons().some((b) => b.name === 'startGameButton' && b.reachable !== false);
  const stamp = () => {
    const now = performance.now();
    const canvas = window.__canvasPressableMs === null && canvasTakes();
    if (canvas) window.__canvasPressableMs = now;
    if (window.__pressableMs === null &&
        (canvas || window.__canvasPressableMs !== null || (window.hoopfallStart && window.hoopfallStart.pressable())))
      window.__pressableMs = now;
  };
  const tick = () => {
    stamp();
    if (window.__canvasPressableMs === null) raf(tick);
  };
  raf(tick);
}
async function loadOnce(browser, url, link) {
  const context = await browser.newContext(phone);
  try {
    await context.addInitScript(watchForPress);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', link);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
    await page.goto(url);
    await page.waitForFunction(() => window.__canvasPressableMs !== null, null, { timeout: 120000, polling: 100 });
    // HF_PHONE_DETAIL=1: where the time went (program ready, first frame, each download).
    const t = await page.evaluate(() => ({
      pressable: window.__pressableMs, canvas: window.__canvasPressableMs, runtime: window.hoopfall.runtimeMs, firstFrame: window.hoopfall.firstFrameMs,
      files: performance.getEntriesByType('resource').map((e) => [e.name.split('/').pop(), Math.round(e.startTime),
                                                                  Math.round(e.responseEnd), e.encodedBodySize]),
    }));
    if (process.env.HF_PHONE_DETAIL) console.log(JSON.stringify(t));
    return t;
  } finally {
    await context.close();
  }
}

const server = await startServer();
let browser;
try {
  browser = await launchBrowser();
  for (const [name, link] of links) {
    const loadsOf = [];
    for (let i = 0; i < loads; i++) loadsOf.push(await loadOnce(browser, server.url + '?consent=no', link));
    const where = `${name} (${link.latency} ms, ${(link.downloadThroughput * 8 / 1e6).toFixed(1)} Mbit/s, CPU ${cpuSlowdown}x)`;
    for (const [what, key] of [['menu takes a press', 'pressable'], ['the game\'s own menu takes a press', 'canvas']]) {
      const times = loadsOf.map((t) => t[key]);
      console.log(`${what}, ${where}: median ${median(times).toFixed(0)} ms over ${loads} loads ` +
                  `(${times.map((t) => t.toFixed(0)).join(', ')})`);
    }
  }
} finally {
  if (browser) await browser.close();
  await server.stop();
}
