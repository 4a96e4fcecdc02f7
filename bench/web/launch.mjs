// Launch time on the web build: from navigation to the end of the first animation frame after
// which the game reports the menu, for a player outside a consent region with no remote
// configuration (a fresh profile: nothing saved, so none set), in headless Chromium on a
// phone-sized touch screen over the loopback. Median of 5 fresh loads (no cache); the first
// drawn frame (the logo) is shown alongside. Then the first frame of play: the start button is
// tapped as soon as the menu lists it, and the first frame after which a run is in play is
// stamped (from navigation, and from the tap).
//   node bench/web/launch.mjs [--loads=N]     (needs `npm ci` in tests/e2e; builds when stale)
import { launchBrowser, phone, startRun, startServer, waitForFirstFrame } from '../../tests/e2e/harness.mjs';

const loads = Number((process.argv.find((a) => a.startsWith('--loads=')) || '--loads=5').split('=')[1]);

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Looks at the game's state after every animation-frame callback; the first that leaves it on
// the menu, and the first with a run in play, are stamped (performance.now() counts from
// navigation).
function watchForMenu() {
  const raf = window.requestAnimationFrame.bind(window);
  window.__menuMs = null;
  window.__playMs = null;
  window.__tapMs = null;  // the start tap as the page receives it
  window.addEventListener('touchstart', () => { if (window.__tapMs === null) window.__tapMs = performance.now(); },
                          { capture: true, passive: true });
  window.requestAnimationFrame = (cb) => raf((t) => {
    cb(t);
    if (window.__playMs !== null || !window.hoopfall || !window.hoopfall.ready) return;
    const state = window.hoopfall.state();
    if (window.__menuMs === null && state.screen === 'menu') window.__menuMs = performance.now();
    if (state.playing) window.__playMs = performance.now();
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
    const menu = await page.evaluate(() => window.__menuMs);
    await page.waitForFunction(() => window.hoopfall.buttons().some((b) => b.name === 'startGameButton'), null,
                               { timeout: 30000 });
    await startRun(page);
    await page.waitForFunction(() => window.__playMs !== null, null, { timeout: 5000 });
    const { play, tap } = await page.evaluate(() => ({ play: window.__playMs, tap: window.__tapMs }));
    return { first, menu, play, tapToPlay: play - tap };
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
  console.log(`first frame of play (start tapped once the menu lists it): median ` +
              `${median(runs.map((r) => r.play)).toFixed(0)} ms from navigation, ` +
              `${median(runs.map((r) => r.tapToPlay)).toFixed(0)} ms from the tap`);
} finally {
  if (browser) await browser.close();
  await server.stop();
}
