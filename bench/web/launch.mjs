// Launch time on the web build: from navigation to the end of the first animation frame after
// which the game reports the menu, for a player outside a consent region with no remote
// configuration (a fresh profile: nothing saved, so none set), in headless Chromium on a
// phone-sized touch screen over the loopback. Median of 5 fresh loads (no cache); the first
// drawn frame (the logo) is shown alongside.
//   node bench/web/launch.mjs [--loads=N]     (needs `npm ci` in tests/e2e; builds when stale)
import { launchBrowser, phone, startServer, waitForFirstFrame } from '../../tests/e2e/harness.mjs';

const loads = Number((process.argv.find((a) => a.startsWith('--loads=')) || '--loads=5').split('=')[1]);

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Looks at the game's screen after every animation-frame callback; the first that leaves it on
// the menu is stamped (performance.now() counts from navigation).
function watchForMenu() {
  const raf = window.requestAnimationFrame.bind(window);
  window.__menuMs = null;
  window.requestAnimationFrame = (cb) => raf((t) => {
    cb(t);
    if (window.__menuMs !== null || !window.hoopfall || !window.hoopfall.ready) return;
    if (window.hoopfall.state().screen === 'menu') window.__menuMs = performance.now();
  });
}

async function launchOnce(browser, url) {
  const context = await browser.newContext(phone);
  try {
    await context.addInitScript(watchForMenu);
    const page = await context.newPage();
    await page.goto(url);
    const first = await waitForFirstFrame(page, 120000);
    await page.waitForFunction(() => window.__menuMs !== null, null, { timeout: 60000 });
    return { first, menu: await page.evaluate(() => window.__menuMs) };
  } finally {
    await context.close();
  }
}

const server = await startServer();  // builds first when stale
let browser;
try {
  browser = await launchBrowser();
  const runs = [];
  for (let i = 0; i < loads; i++) runs.push(await launchOnce(browser, server.url + '?consent=no'));
  const menu = runs.map((r) => r.menu);
  console.log(`launch to the menu, loopback: median ${median(menu).toFixed(0)} ms over ${loads} loads ` +
              `(${menu.map((x) => x.toFixed(0)).join(', ')}); first frame at ` +
              `${median(runs.map((r) => r.first)).toFixed(0)} ms`);
} finally {
  if (browser) await browser.close();
  await server.stop();
}
