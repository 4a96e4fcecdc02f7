// The web game takes the server's time from its own origin, the one place whose Date header
// a browser lets a page read: a cache-busted request for a file served with the game must
// come back with a current Date in the standard form.
//   node tests/e2e/time-origin.test.mjs    (after `npm ci` in tests/e2e)
import { check, openPhonePage, runCases, waitForFirstFrame } from './harness.mjs';

await runCases([
  ['the page\'s origin answers with a readable, current Date', async ({ browser, url }) => {
    const { context, page } = await openPhonePage(browser, url);
    try {
      await waitForFirstFrame(page);
      const got = await page.evaluate(async () => {
        const r = await fetch(`favicon.ico?t=${Date.now()}-1`, { cache: 'no-store' });
        return { status: r.status, date: r.headers.get('date'), now: Date.now() };
      });
      check(got.status === 200, `status ${got.status}`);
      check(/^[A-Z][a-z]{2}, \d{2} [A-Z][a-z]{2} \d{4} \d{2}:\d{2}:\d{2} GMT$/.test(got.date || ''),
            `Date header: ${got.date}`);
      const skew = Math.abs(Date.parse(got.date) - got.now);
      check(skew < 120000, `Date ${got.date} is ${skew} ms off the page's clock`);
    } finally {
      await context.close();
    }
  }],
]);
