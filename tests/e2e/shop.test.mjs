// The shop on the web build, with real taps and a real finger on a phone-sized touch screen:
// menu → skins → each tab → a drag that scrolls the balls → equip an unlocked ball (the run
// then throws it) → a locked ball → Try → the rewarded video → the run wears it → game over →
// restart → the player's own ball back.
//   node tests/e2e/shop.test.mjs             (after `npm ci` in tests/e2e; screenshots in build/e2e/)
// The clumsy bot (?autoplay=0.05) ends each run soon; a revive offer is declined.
import fs from 'node:fs';
import path from 'node:path';
import { check, phone, repoRoot, runCases, waitForFirstFrame } from './harness.mjs';

const shots = path.join(repoRoot, 'build/e2e');
fs.mkdirSync(shots, { recursive: true });
const shot = (page, name) => page.screenshot({ path: path.join(shots, name) });

async function waitFor(page, step, done, timeoutMs = 30000) {
  const t0 = Date.now();
  for (;;) {
    const state = await page.evaluate(() => window.hoopfall.state());
    if (done(state)) return state;
    check(Date.now() - t0 < timeoutMs, `${step}: not reached in ${timeoutMs} ms; last state ${JSON.stringify(state)}`);
    await page.waitForTimeout(50);
  }
}

async function button(page, name) {
  return (await page.evaluate(() => window.hoopfall.buttons())).find((b) => b.name === name && b.reachable !== false);
}

// Taps the centre of the named button where the game draws it, once it can be hit.
async function tap(page, step, name, timeoutMs = 10000) {
  const t0 = Date.now();
  let b;
  while (!(b = await button(page, name))) {
    check(Date.now() - t0 < timeoutMs, `${step}: no ${name} to tap`);
    await page.waitForTimeout(50);
  }
  await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
}

// A finger put down, slid up the screen in steps and lifted: a scroll of the tab.
async function swipe(page, cdp, x, fromY, toY, steps = 10) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y: fromY }] });
  for (let i = 1; i <= steps; i++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: fromY + ((toY - fromY) * i) / steps }] });
    await page.waitForTimeout(30);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Plays the run to its game over (declining a revive) and taps restart back to the menu.
async function playToMenu(page, step, during) {
  await tap(page, `${step}: start`, 'startGameButton');
  const run = await waitFor(page, `${step}: run`, (s) => s.playing, 5000);
  if (during) during(run);
  let s = await waitFor(page, `${step}: the run ends`, (x) => x.screen === 'revive' || x.screen === 'gameover', 120000);
  if (s.screen === 'revive') await tap(page, `${step}: decline the revive`, 'reviveSkipButton');
  s = await waitFor(page, `${step}: game over`, (x) => x.screen === 'gameover');
  await tap(page, `${step}: restart`, 'restartButton');
  await waitFor(page, `${step}: menu or an ad`, (x) => x.screen === 'menu' || x.overlay === 'interstitial', 20000);
  if ((await page.evaluate(() => window.hoopfall.state())).overlay === 'interstitial') {
    await tap(page, `${step}: close the interstitial`, 'overlayCloseButton', 10000);
  }
  await waitFor(page, `${step}: menu`, (x) => x.screen === 'menu' && x.overlay === 'none');
  return s;
}

await runCases([
  ['skins: each tab, a scroll, equip, try a locked ball for one run', async ({ browser, url }) => {
    const context = await browser.newContext(phone);
    // One ball of the player's own besides the default, won earlier.
    await context.addInitScript(() => localStorage.setItem('hoopfall.BallMint', 'i:1'));
    const page = await context.newPage();
    const log = [];
    page.on('pageerror', (e) => log.push(`[pageerror] ${e.message}`));
    page.on('console', (m) => m.type() === 'error' && log.push(`[error] ${m.text()}`));
    try {
      await page.goto(url + '?seed=3&ads=always&video=1&autoplay=0.05');
      await waitForFirstFrame(page);
      await waitFor(page, 'menu', (s) => s.screen === 'menu');
      await page.waitForTimeout(1500);  // the menu's buttons pop in
      await tap(page, 'open the shop', 'customizationButton');
      let s = await waitFor(page, 'shop', (x) => x.screen === 'shop');
      check(s.skins.total >= 36 && s.skins.unlocked === 5, `shop counts: ${JSON.stringify(s.skins)}`);
      await page.waitForTimeout(800);
      await shot(page, 'shop-balls.png');

      const cdp = await context.newCDPSession(page);
      // The challenge balls wait at the bottom of the tab, below the view until it scrolls.
      check(!(await button(page, 'BallNeon')), 'scroll: BallNeon can be pressed before scrolling');
      await swipe(page, cdp, 195, 700, 380);
      await page.waitForTimeout(600);
      await swipe(page, cdp, 195, 700, 380);
      await page.waitForTimeout(900);
      check(await button(page, 'BallNeon'), 'scroll: BallNeon still out of reach after two swipes');
      await shot(page, 'shop-balls-scrolled.png');
      for (const [tab, file] of [['shopHoopsTab', 'shop-hoops.png'], ['shopNetsTab', 'shop-nets.png']]) {
        await tap(page, tab, tab);
        await page.waitForTimeout(600);
        await shot(page, file);
      }
      await tap(page, 'back to balls', 'shopBallsTab');
      await page.waitForTimeout(300);
      await swipe(page, cdp, 195, 300, 800);  // back to the top
      await page.waitForTimeout(400);
      await swipe(page, cdp, 195, 300, 800);
      await page.waitForTimeout(800);

      await tap(page, 'equip an unlocked ball', 'BallMint');
      s = await waitFor(page, 'equipped', (x) => x.skins.selected.ball === 'BallMint');
      check(s.skins.worn.ball === 'BallMint', `equip: worn ${s.skins.worn.ball}`);
      await tap(page, 'back to the menu', 'shopBackButton');
      await waitFor(page, 'menu', (x) => x.screen === 'menu');
      await page.waitForTimeout(1500);
      await playToMenu(page, 'run with the equipped ball', (run) =>
        check(run.skins.worn.ball === 'BallMint', `run throws ${run.skins.worn.ball}`));

      await page.waitForTimeout(1500);
      await tap(page, 'open the shop again', 'customizationButton');
      await waitFor(page, 'shop', (x) => x.screen === 'shop');
      await page.waitForTimeout(800);
      await tap(page, 'a locked ball', 'BallCamo');
      s = await waitFor(page, 'locked page', (x) => x.info && x.info.type === 'LOCKED_ITEM');
      check(s.info.title === 'BallCamo' && s.info.text === '\navailable in slot machine', `locked page: ${JSON.stringify(s.info)}`);
      await page.waitForTimeout(600);
      await shot(page, 'info-locked.png');
      await tap(page, 'try it', 'shopInfoButtonTry');
      await waitFor(page, 'rewarded video', (x) => x.overlay === 'rewarded', 5000);
      s = await waitFor(page, 'menu after the video', (x) => x.overlay === 'none' && x.screen === 'menu', 15000);
      check(s.skins.worn.ball === 'BallCamo' && s.skins.selected.ball === 'BallMint' && s.skins.tryState === 'STARTED',
            `after the video: ${JSON.stringify(s.skins)}`);
      await page.waitForTimeout(1500);
      const over = await playToMenu(page, 'run with the tried ball', (run) =>
        check(run.skins.worn.ball === 'BallCamo', `tried run throws ${run.skins.worn.ball}`));
      check(over.skins.tryState === 'FINISHED', `game over: ${over.skins.tryState}`);
      s = await page.evaluate(() => window.hoopfall.state());
      check(s.skins.worn.ball === 'BallMint' && s.skins.tryState === 'NONE', `own ball back: ${JSON.stringify(s.skins)}`);
      check(log.length === 0, `page errors:\n${log.join('\n')}`);
    } finally {
      await context.close();
    }
  }],
]);
