// Lists that behave like a phone's, with a real finger: the challenge list and the shop's balls
// flicked, then tapped while still gliding: nothing opens and the list stops where the finger
// caught it; tapped again at rest, the button under the finger opens as ever.
//   node tests/e2e/list-manners.test.mjs     (after `npm ci` in tests/e2e)
import { check, openPhonePage, runCases, waitForFirstFrame, waitForState } from './harness.mjs';

const buttons = (page) => page.evaluate(() => window.hoopfall.buttons());
const state = (page) => page.evaluate(() => window.hoopfall.state());

async function tap(page, name) {
  const b = (await buttons(page)).find((x) => x.name === name && x.reachable !== false);
  check(b, `no ${name} to tap: ${(await buttons(page)).map((x) => x.name).join(' ')}`);
  await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
}

// A quick flick up the screen: the finger leaves while the list still moves.
async function flick(cdp, page, x, fromY, toY) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y: fromY }] });
  for (let i = 1; i <= 5; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: fromY + (toY - fromY) * i / 5 }] });
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The listed buttons matching `pattern`, by name: where each is drawn now.
async function listed(page, pattern) {
  const out = {};
  for (const b of await buttons(page)) if (pattern.test(b.name) && b.reachable !== false) out[b.name] = b.y;
  return out;
}

// Flick, then tap whatever list button is under the middle of the list at once; nothing opens
// and the list holds still afterwards; then, at rest, the same kind of tap opens.
async function flickThenTap(page, { pattern, x, fromY, toY, opened }) {
  const cdp = await page.context().newCDPSession(page);
  await flick(cdp, page, x, fromY, toY);
  await page.waitForTimeout(60);
  const moving = await listed(page, pattern);
  await page.waitForTimeout(60);
  const later = await listed(page, pattern);
  const name = Object.keys(later).find((n) => n in moving && moving[n] !== later[n]);
  check(name, `the flick did not set the list moving: ${JSON.stringify(later)}`);
  const b = (await buttons(page)).find((x) => x.name === name);
  await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
  await page.waitForTimeout(400);
  const after = await state(page);
  check(!opened(after), `a tap on the moving list opened something: ${JSON.stringify(after)}`);
  const stopped = await listed(page, pattern);
  await page.waitForTimeout(400);
  const still = await listed(page, pattern);
  check(JSON.stringify(stopped) === JSON.stringify(still), `the list went on moving: ${JSON.stringify([stopped, still])}`);
  // At rest a tap opens.
  const rest = (await buttons(page)).find((x) => pattern.test(x.name) && x.reachable !== false && x.y > 200);
  await page.touchscreen.tap(rest.x + rest.width / 2, rest.y + rest.height / 2);
  await waitForState(page, `a tap at rest on ${rest.name} opens it`, opened, { timeoutMs: 3000 });
  await cdp.detach();
}

// The two lists: the challenge screen's and the shop's balls.
const lists = [
  { name: 'challenge list', open: 'challengesButton', screen: 'challenges', pattern: /^\d+$/, fromY: 650, toY: 380 },
  { name: 'shop balls', open: 'customizationButton', screen: 'shop', pattern: /^Ball/, fromY: 620, toY: 400 },
];

await runCases(lists.map((list) => [`${list.name}: a tap on the gliding list stops it, opens nothing`,
  async ({ browser, url }) => {
    const { context, page } = await openPhonePage(browser, url + '?ads=never&seed=3');
    try {
      await waitForFirstFrame(page);
      await waitForState(page, 'menu', (s) => s.screen === 'menu');
      await page.waitForTimeout(1500);
      await tap(page, list.open);
      await waitForState(page, list.screen, (s) => s.screen === list.screen);
      await page.waitForTimeout(1200);
      await flickThenTap(page, { ...list, x: 195, opened: (s) => s.screen === 'info' });
    } finally {
      await context.close();
    }
  }]));
