// Start-up on a phone network: from navigation to the first animation frame after which the
// menu takes a press (the start button is listed as pressable), a fresh visit (no cache) in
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

// Stamps the end of the first animation frame after which the start button can be pressed.
function watchForPress() {
  const raf = window.requestAnimationFrame.bind(window);
  window.__pressableMs = null;
  window.requestAnimationFrame = (cb) => raf((t) => {
    cb(t);
    if (window.__pressableMs !== null || !window.hoopfall || !window.hoopfall.ready) return;
    if (window.hoopfall.state().screen !== 'menu') return;
    if (window.hoopfall.buttons().some((b) => b.name === 'startGameButton' && b.reachable !== false))
      window.__pressableMs = performance.now();
  });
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
    await page.waitForFunction(() => window.__pressableMs !== null, null, { timeout: 120000, polling: 100 });
    // HF_PHONE_DETAIL=1: where the time went (program ready, first frame, each download).
    const t = await page.evaluate(() => ({
      pressable: window.__pressableMs, runtime: window.hoopfall.runtimeMs, firstFrame: window.hoopfall.firstFrameMs,
      files: performance.getEntriesByType('resource').map((e) => [e.name.split('/').pop(), Math.round(e.startTime),
                                                                  Math.round(e.responseEnd), e.encodedBodySize]),
    }));
    if (process.env.HF_PHONE_DETAIL) console.log(JSON.stringify(t));
    return t.pressable;
  } finally {
    await context.close();
  }
}

const server = await startServer();
let browser;
try {
  browser = await launchBrowser();
  for (const [name, link] of links) {
    const times = [];
    for (let i = 0; i < loads; i++) times.push(await loadOnce(browser, server.url + '?consent=no', link));
    console.log(`menu takes a press, ${name} (${link.latency} ms, ` +
                `${(link.downloadThroughput * 8 / 1e6).toFixed(1)} Mbit/s, CPU ${cpuSlowdown}x): ` +
                `median ${median(times).toFixed(0)} ms over ${loads} loads (${times.map((t) => t.toFixed(0)).join(', ')})`);
  }
} finally {
  if (browser) await browser.close();
  await server.stop();
}
