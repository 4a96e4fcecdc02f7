// Ads as a player meets them on the web. A player's page (no ad knob): the consent answer
// leads straight to the menu, three runs go to game over with the revive taken once, and no
// interstitial, banner or video is ever shown, nor anything fetched from another origin. A
// page whose host provides the HTML5 games Ad Placement API (adBreak/adConfig, here a scripted
// stand-in of the host's network): the revive plays the network's rewarded break, never the
// game's own overlay.
//   node tests/e2e/ads.test.mjs     (after `npm ci` in tests/e2e)
import { check, openPhonePage, runCases, waitForFirstFrame, waitForState } from './harness.mjs';

const buttons = (page) => page.evaluate(() => window.hoopfall.buttons());
const state = (page) => page.evaluate(() => window.hoopfall.state());

async function tap(page, name, timeoutMs = 10000) {
  const t0 = Date.now();
  for (;;) {
    const b = (await buttons(page)).find((x) => x.name === name && x.reachable !== false);
    if (b) return page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
    check(Date.now() - t0 < timeoutMs, `no ${name} to tap: ${(await buttons(page)).map((x) => x.name).join(' ')}`);
    await page.waitForTimeout(50);
  }
}

// Plays `runs` runs from the menu to game over (the clumsy bot misses soon; the saved best of 4
// makes an early miss worth a revive), taking the first revive offered; every state polled
// goes to `seen`. Returns how many revives were taken.
async function playRuns(page, runs, seen, onRevive = async () => {}) {
  let revived = 0;
  for (let run = 1; run <= runs; run++) {
    await waitForState(page, `menu before run ${run}`, (s) => s.screen === 'menu', { timeoutMs: 20000, seen });
    await page.waitForTimeout(1200);
    await tap(page, 'startGameButton');
    await waitForState(page, `run ${run}`, (s) => s.playing, { timeoutMs: 5000, seen });
    for (;;) {
      const s = await waitForState(page, `run ${run} ends`, (x) => x.screen === 'revive' || x.screen === 'gameover',
                                   { timeoutMs: 180000, seen });
      if (s.screen === 'gameover') break;
      if (revived) {
        await tap(page, 'reviveSkipButton');
        continue;
      }
      await tap(page, 'reviveButton');
      await onRevive();
      await waitForState(page, 'the revive counts down', (x) => x.screen === 'countdown' || x.screen === 'run',
                         { timeoutMs: 10000, seen });
      revived++;
    }
    await page.waitForTimeout(600);
    await tap(page, 'restartButton');
  }
  return revived;
}

await runCases([
  ['a player\'s page shows no stand-in ad and asks no other origin', async ({ browser, url }) => {
    const { context, page, log } = await openPhonePage(browser, url + '?consent=yes&seed=2&autoplay=0.05',
                                                       { stored: { 'hoopfall.bestScore': 'i:4' } });
    const foreign = [];
    const origin = new URL(url).origin;
    page.on('request', (r) => { if (!r.url().startsWith(origin) && !r.url().startsWith('data:')) foreign.push(r.url()); });
    try {
      await waitForFirstFrame(page);
      const seen = [];
      await waitForState(page, 'consent dialog', (s) => s.overlay === 'consent', { seen });
      await tap(page, 'consentAcceptButton');
      const t0 = Date.now();
      await waitForState(page, 'menu right after the answer', (s) => s.screen === 'menu' && s.overlay === 'none',
                         { timeoutMs: 5000, seen });
      check(Date.now() - t0 < 1500, `the menu took ${Date.now() - t0} ms after the answer`);
      const revived = await playRuns(page, 3, seen);
      check(revived === 1, `revives taken: ${revived}`);
      const end = await state(page);
      check(JSON.stringify(end.overlaysSeen) === '["consent"]', `seen: ${JSON.stringify(end.overlaysSeen)}`);
      const overlays = [...new Set(seen.map((s) => s.overlay))];
      check(overlays.every((o) => o === 'none' || o === 'consent'), `overlays polled: ${overlays}`);
      check(!(await page.evaluate(() => window.hoopfall.ads.available)), 'an ad API where none was configured');
      check(foreign.length === 0, `asked other origins: ${foreign.join(' ')}`);
      check(!log.some((l) => /CONSENT ACQUIRED/.test(l)), 'a debug line reached the console');
    } finally {
      await context.close();
    }
  }],

  ['a host\'s Ad Placement API plays the rewarded break, no stand-in overlay', async ({ browser, url }) => {
    // The host's network as the page sees it: a reward is offered at once, watched to its end
    // 400 ms after the game shows it; a break between runs ends at once.
    const init = () => {
      window.__adCalls = [];
      window.adConfig = (o) => window.__adCalls.push('config:' + o.preloadAdBreaks);
      window.adBreak = (o) => {
        window.__adCalls.push(o.type);
        if (o.type === 'reward') {
          o.beforeReward(() => {
            window.__adCalls.push('shown');
            o.beforeAd();
            setTimeout(() => { o.adViewed(); o.afterAd(); o.adBreakDone({ breakStatus: 'viewed' }); }, 400);
          });
        } else {
          o.adBreakDone({ breakStatus: 'notReady' });
        }
      };
    };
    const { context, page } = await openPhonePage(browser, url + '?seed=2&autoplay=0.05',
                                                  { stored: { 'hoopfall.bestScore': 'i:4' }, init });
    try {
      await waitForFirstFrame(page);
      check(await page.evaluate(() => window.hoopfall.ads.available), 'the page\'s API was not found');
      const seen = [];
      let closeDrawn = false;
      const revived = await playRuns(page, 2, seen, async () => {
        await waitForState(page, 'the network\'s video', (s) => s.overlay === 'rewarded', { timeoutMs: 3000, seen });
        closeDrawn = (await buttons(page)).some((b) => b.name === 'overlayCloseButton');
      });
      check(revived === 1, `revives taken: ${revived}`);
      check(!closeDrawn, 'the game drew its own video overlay over the network\'s');
      const calls = await page.evaluate(() => window.__adCalls);
      check(calls[0] === 'config:on' && calls.includes('reward') && calls.includes('shown'), `calls: ${calls}`);
      const end = await state(page);
      check(!end.overlaysSeen.includes('banner'), `seen: ${JSON.stringify(end.overlaysSeen)}`);
    } finally {
      await context.close();
    }
  }],
]);
