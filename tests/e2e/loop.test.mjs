// The endless game's whole loop on the web build, played with real taps on a phone-sized
// touch screen: menu → run → missed ball → revive offer → rewarded video → countdown → run →
// game over → restart → menu; and, with no ads to offer, the miss going straight to game
// over, with the hoop dragged by a real finger during the run (the bot lets go while the finger
// is down, then plays on: a miss counts only once the run has scored).
//   node tests/e2e/loop.test.mjs             (after `npm ci` in tests/e2e; screenshots in build/e2e/)
// The clumsy bot (?autoplay=0.05) on seed 2 scores and then misses. The page plays on real time,
// so the exact score varies: with a best score of 4 any score from 1 to 4 is offered the revive.
import fs from 'node:fs';
import path from 'node:path';
import { check, openPhonePage, repoRoot, runCases, tapButton as tap, waitForFirstFrame, waitForState as waitFor } from './harness.mjs';

const shots = path.join(repoRoot, 'build/e2e');
fs.mkdirSync(shots, { recursive: true });

// A fresh phone page whose saved best score is 4 before the game reads it.
async function openLoopPage(browser, url) {
  const opened = await openPhonePage(browser, url, { stored: { 'hoopfall.bestScore': 'i:4' } });
  await waitForFirstFrame(opened.page);
  return opened;
}

// The game-over screen comes in over a moment; its buttons are listed once they can be hit.
async function waitForButton(page, step, name, timeoutMs = 10000) {
  const t0 = Date.now();
  while (!(await page.evaluate((n) => window.hoopfall.buttons().some((b) => b.name === n), name))) {
    check(Date.now() - t0 < timeoutMs, `${step}: ${name} did not appear in ${timeoutMs} ms`);
    await page.waitForTimeout(50);
  }
}

// A real finger: down at `from`, moved in steps to `to`, held there; lifted by the caller.
async function touchDrag(page, cdp, from, to, steps = 12) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [from] });
  for (let i = 1; i <= steps; i++) {
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
    await page.waitForTimeout(30);
  }
}

function pageErrors(log) {
  return log.filter((l) => l.startsWith('[pageerror]') || l.startsWith('[error]'));
}

const shot = (page, name) => page.screenshot({ path: path.join(shots, name) });

await runCases([
  ['ads ready: a miss offers a revive, the video plays, the run goes on, then restart', async ({ browser, url }) => {
    const { context, page, log } = await openLoopPage(browser, url + '?seed=2&ads=always&video=1&autoplay=0.05');
    try {
      await waitFor(page, 'menu', (s) => s.screen === 'menu');
      await shot(page, 'menu.png');
      await tap(page, 'start', 'startGameButton');
      await waitFor(page, 'first run', (s) => s.playing, { timeoutMs: 5000 });
      const offer = await waitFor(page, 'revive offer after the miss', (s) => s.screen === 'revive' || s.screen === 'gameover',
                                  { timeoutMs: 90000 });
      check(offer.screen === 'revive', `revive offer: the miss went to ${offer.screen} (${JSON.stringify(offer)})`);
      check(offer.score >= 1, `revive offer: the bot scored nothing first (${JSON.stringify(offer)})`);
      await shot(page, 'revive.png');
      const first = Number(offer.reviveCounter);
      const later = await waitFor(page, 'revive counter counting down',
                                  (s) => s.screen !== 'revive' || Number(s.reviveCounter) < first, { timeoutMs: 3000 });
      check(later.screen === 'revive', `revive counter: the offer closed before it counted (${JSON.stringify(later)})`);
      check(Number(later.reviveCounter) === first - 1, `revive counter: ${first} then ${later.reviveCounter}`);
      await tap(page, 'revive', 'reviveButton');
      await waitFor(page, 'rewarded video', (s) => s.overlay === 'rewarded', { timeoutMs: 5000 });
      await shot(page, 'video.png');
      await waitFor(page, 'countdown after the video', (s) => s.overlay === 'none' && s.screen === 'countdown',
                    { timeoutMs: 10000 });
      const resumed = await waitFor(page, 'run resumed after the countdown', (s) => s.playing, { timeoutMs: 10000 });
      check(resumed.score === offer.score, `run resumed: score ${resumed.score}, was ${offer.score} at the miss`);
      const over = await waitFor(page, 'game over', (s) => s.screen === 'gameover', { timeoutMs: 90000 });
      check(over.bestScore >= over.score, `game over: best ${over.bestScore} below score ${over.score}`);
      await waitForButton(page, 'restart button on the game-over screen', 'restartButton');
      await shot(page, 'gameover.png');
      await tap(page, 'restart', 'restartButton');
      // With ads always ready an interstitial may come between the game over and the menu.
      const seen = [];
      await waitFor(page, 'menu after restart', (s) => s.screen === 'menu' && s.overlay === 'none', { timeoutMs: 20000, seen })
        .catch(async (e) => {
          if (!seen.some((s) => s.overlay === 'interstitial')) throw e;
          await tap(page, 'closing the interstitial', 'overlayCloseButton');
          await waitFor(page, 'menu after the interstitial', (s) => s.screen === 'menu' && s.overlay === 'none');
        });
      const errors = pageErrors(log);
      check(errors.length === 0, `page errors:\n${errors.join('\n')}`);
    } finally {
      await context.close();
    }
  }],

  ['no ads: the finger drags the hoop, the miss goes straight to game over, then restart', async ({ browser, url }) => {
    const { context, page, log } = await openLoopPage(browser, url + '?seed=2&ads=never&autoplay=0.05');
    try {
      await waitFor(page, 'menu', (s) => s.screen === 'menu');
      await tap(page, 'start', 'startGameButton');
      await waitFor(page, 'run', (s) => s.playing, { timeoutMs: 5000 });
      // The hoop follows the finger: the game's pointer is held and tracks it across.
      const cdp = await context.newCDPSession(page);
      const y = 600;
      await touchDrag(page, cdp, { x: 80, y }, { x: 310, y });
      const held = await page.evaluate(() => window.hoopfall.screen());
      const scale = held.width / 390;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      check(held.pointer.held, `drag: the game sees no finger down (${JSON.stringify(held.pointer)})`);
      check(Math.abs(held.pointer.x - 310 * scale) < 4 * scale,
            `drag: the game's pointer is at x ${held.pointer.x}, the finger at ${310 * scale}`);
      const seen = [];
      await waitFor(page, 'game over after the miss', (s) => s.screen === 'gameover', { timeoutMs: 90000, seen });
      check(!seen.some((s) => s.screen === 'revive'), 'no ads: a revive was offered with no video to show');
      await waitForButton(page, 'restart button on the game-over screen', 'restartButton');
      await tap(page, 'restart', 'restartButton');
      await waitFor(page, 'menu after restart', (s) => s.screen === 'menu', { timeoutMs: 20000 });
      const errors = pageErrors(log);
      check(errors.length === 0, `page errors:\n${errors.join('\n')}`);
    } finally {
      await context.close();
    }
  }],
]);
