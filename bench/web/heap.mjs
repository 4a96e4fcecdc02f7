// The web page's memory during a bot-played run: the wasm heap (the game's own memory) and
// the JavaScript heap, sampled every 10 s for a few minutes of play.
// Usage: node bench/web/heap.mjs [SECONDS]   (default 180)
import { startServer, launchBrowser, openPhonePage, waitForFirstFrame, startRun } from '../../tests/e2e/harness.mjs';

const seconds = Number(process.argv[2] ?? 180);
const server = await startServer();
const browser = await launchBrowser();
try {
  const { page } = await openPhonePage(browser, `${server.url}?autoplay=1&ads=never&seed=3`);
  await waitForFirstFrame(page);
  await startRun(page);
  let peakWasm = 0, peakJs = 0;
  for (let t = 0; t <= seconds; t += 10) {
    const m = await page.evaluate(() => ({
      wasm: (globalThis.Module && Module.HEAP8) ? Module.HEAP8.length : 0,
      js: performance.memory ? performance.memory.usedJSHeapSize : 0,
      state: window.hoopfall.state(),
    }));
    peakWasm = Math.max(peakWasm, m.wasm);
    peakJs = Math.max(peakJs, m.js);
    if (t < seconds) await page.waitForTimeout(10000);
  }
  const state = await page.evaluate(() => window.hoopfall.state());
  console.log(JSON.stringify({ seconds, peakWasmHeapMiB: +(peakWasm / 1048576).toFixed(1),
    peakJsHeapMiB: +(peakJs / 1048576).toFixed(1), screen: state.screen, score: state.score, frame: state.frame }));
} finally {
  await browser.close();
  await server.stop();
}
