// The browser's store of progress: text where a number belongs is copied aside and reported,
// never read as 0 and overwritten; and a best score another tab stored meanwhile is never
// lowered by this one's (the game reads the entry again before it writes a growing key).
//   node tests/e2e/settings.test.mjs         (after `npm ci` in tests/e2e)
import { check, openPhonePage, runCases, startRun, waitForFirstFrame } from './harness.mjs';

async function openPage(browser, url, stored) {
  const opened = await openPhonePage(browser, url, { stored });
  await waitForFirstFrame(opened.page);
  return opened;
}

await runCases([
  ['text under the best score: copied aside, one line, not read as 0', async ({ browser, url }) => {
    const { context, page, log } = await openPage(browser, url + '?ads=never', { 'hoopfall.bestScore': 's:4321' });
    try {
      const got = await page.evaluate(() => ({
        aside: localStorage.getItem('hoopfall.bestScore.corrupt'),
        best: window.hoopfall.state().bestScore,
      }));
      check(got.aside === 's:4321', `not copied aside: ${JSON.stringify(got)}`);
      check(got.best === 0, `best score read as ${got.best}`);
      const lines = log.filter((l) => l.includes('hoopfall.bestScore holds text'));
      check(lines.length === 1, `expected one line about it:\n${log.join('\n')}`);
    } finally {
      await context.close();
    }
  }],

  ['another tab stored a higher best meanwhile: this tab leaves it', async ({ browser, url }) => {
    const { context, page } = await openPage(browser, url + '?seed=2&ads=never&autoplay=0.05', {});
    try {
      await page.waitForFunction(() => window.hoopfall.state().screen === 'menu', null, { timeout: 30000 });
      await page.evaluate(() => localStorage.setItem('hoopfall.bestScore', 'i:500'));  // the other tab
      await startRun(page);
      await page.waitForFunction(() => window.hoopfall.state().screen === 'gameover', null, { timeout: 90000 });
      const got = await page.evaluate(() => ({
        stored: localStorage.getItem('hoopfall.bestScore'),
        state: window.hoopfall.state(),
      }));
      check(got.state.score >= 1, `the run scored nothing, so it tested nothing: ${JSON.stringify(got.state)}`);
      check(got.stored === 'i:500', `the other tab's best became ${got.stored}`);
    } finally {
      await context.close();
    }
  }],
]);
