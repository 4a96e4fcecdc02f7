// Phones keep a page silent until the player touches it: an audio context starts suspended
// and may be resumed only inside an event that gives the page user activation, which is the
// end of a tap (touchend), not its start. Headless Chromium plays sound freely, so the page
// here gets that policy; the game's context must be running after the first tap.
//   node tests/e2e/sound-unlock.test.mjs     (after `npm ci` in tests/e2e)
import { check, openPhonePage, runCases, waitForFirstFrame } from './harness.mjs';

await runCases([
  ['sound starts with the first tap', async ({ browser, url }) => {
    const { context, page } = await openPhonePage(browser, 'about:blank');
    try {
      await context.addInitScript(() => {
        const Base = window.AudioContext;
        window.AudioContext = class extends Base {
          constructor(...args) {
            super(...args);
            Base.prototype.suspend.call(this);
          }
          resume() {
            const activating = ['touchend', 'pointerup', 'mousedown', 'click', 'keydown'];
            if (!window.event || !activating.includes(window.event.type)) {
              return Promise.reject(new Error('not allowed to start'));
            }
            return Base.prototype.resume.call(this);
          }
        };
      });
      await page.goto(url + '?ads=never');
      await waitForFirstFrame(page);
      const before = await page.evaluate(() => window.hoopfall.audio());
      check(before.length > 0, 'the game made no audio context');
      check(before.every((s) => s === 'suspended'), `before any tap: ${JSON.stringify(before)}`);
      await page.touchscreen.tap(195, 700);
      await page.waitForFunction(() => window.hoopfall.audio().every((s) => s === 'running'), null, { timeout: 5000 })
        .catch(async () => {
          throw new Error(`after a tap: ${JSON.stringify(await page.evaluate(() => window.hoopfall.audio()))}`);
        });
    } finally {
      await context.close();
    }
  }],
]);
