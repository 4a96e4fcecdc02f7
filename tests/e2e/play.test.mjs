// A run on the web build: the menu lists its buttons where they are drawn, a tap on the start
// button starts a run, and the bot (?autoplay=0.8) steers the hoop through the page's input
// until it scores.
//   node tests/e2e/play.test.mjs             (after `npm ci` in tests/e2e; screenshot in build/e2e/)
import path from 'node:path';
import { check, openPhonePage, repoRoot, runCases, startRun, waitForFirstFrame } from './harness.mjs';

await runCases([
  ['tap start, the bot scores', async ({ browser, url }) => {
    const { context, page, log } = await openPhonePage(browser, url + '?ads=never&seed=3&autoplay=0.8');
    try {
      await waitForFirstFrame(page);
      await page.waitForFunction(() => window.hoopfall.state().screen === 'menu', null, { timeout: 30000 });
      const buttons = await page.evaluate(() => window.hoopfall.buttons());
      for (const b of buttons) {
        check(b.x >= 0 && b.y >= 0 && b.x + b.width <= 390.5 && b.y + b.height <= 844.5,
              `${b.name} lies off the screen: ${JSON.stringify(b)}`);
      }
      await startRun(page);
      await page.waitForFunction(() => window.hoopfall.state().score > 0, null, { timeout: 30000 })
        .catch(async () => {
          throw new Error(`no score: ${JSON.stringify(await page.evaluate(() => window.hoopfall.state()))}`);
        });
      await page.screenshot({ path: path.join(repoRoot, 'build/e2e/run.png') });
      const errors = log.filter((l) => l.startsWith('[pageerror]') || l.startsWith('[error]'));
      check(errors.length === 0, `page errors:\n${errors.join('\n')}`);
    } finally {
      await context.close();
    }
  }],
]);
