// The prize machine on the web build, with real taps on a phone-sized touch screen: menu →
// prize screen → free spin (the first one wins: jackpot, the won skin's page, Equip) → the
// countdown showing and counting → a spin bought with a video → back to the menu; and a
// hidden page dropping the server time, which the return fetches again; and two tabs of one
// origin, which share one free spin. Screenshots of the
// machine at rest, mid-spin and at the jackpot go to build/e2e/.
//   node tests/e2e/prize.test.mjs            (after `npm ci` in tests/e2e)
import fs from 'node:fs';
import path from 'node:path';
import { check, openPhonePage, repoRoot, runCases, tapButton, waitForFirstFrame, waitForState } from './harness.mjs';

const shots = path.join(repoRoot, 'build/e2e');
fs.mkdirSync(shots, { recursive: true });
const shot = (page, name) => page.screenshot({ path: path.join(shots, name) });

// "H:MM:SS" to seconds.
const seconds = (d) => d.split(':').reduce((a, x) => a * 60 + Number(x), 0);

// The page as a hidden tab, or back in front: what the browser says on a phone.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

await runCases([
  ['a free spin wins, the countdown runs, a video buys a spin, then back', async ({ browser, url }) => {
    const { context, page, log } = await openPhonePage(browser, url + '?seed=3&ads=always&video=1');
    try {
      await waitForFirstFrame(page);
      await waitForState(page, 'menu', (s) => s.screen === 'menu');
      await page.waitForTimeout(1200);  // the menu's buttons pop in
      await tapButton(page, 'menu', 'prizeMachineButton');
      const rest = await waitForState(page, 'prize screen with a free spin',
                                      (s) => s.screen === 'prize' && s.prize.connected && s.prize.ready);
      check(rest.prize.step === 0 && rest.prize.lastResult === null, `a fresh machine: ${JSON.stringify(rest.prize)}`);
      await page.waitForTimeout(900);  // the entrance and the buttons' pop-in
      await shot(page, 'prize-rest.png');

      await tapButton(page, 'free spin', 'prizeLaunchButton');
      const spinning = await waitForState(page, 'spinning', (s) => s.prize.processing, { timeoutMs: 3000 });
      check(spinning.prize.lastResult.jackpot, `the first spin ever wins: ${JSON.stringify(spinning.prize)}`);
      const [a, b, c] = spinning.prize.lastResult.wheels;
      check(a === b && b === c, `a win shows one kind on every wheel: ${[a, b, c]}`);
      check(spinning.prize.step === 1, `a free spin moves the step on: ${spinning.prize.step}`);
      check(spinning.skins.unlocked === rest.skins.unlocked + 1, 'the won skin is unlocked at once');
      await page.waitForTimeout(1800);
      await shot(page, 'prize-spin.png');
      await page.waitForTimeout(3500);  // 5.3 s after launch: the jackpot ending
      await shot(page, 'prize-jackpot.png');

      const ended = await waitForState(page, 'the spin ends', (s) => !s.prize.processing, { timeoutMs: 8000 });
      check(!ended.prize.ready, 'the free spin restarted the recharge');
      const won = await waitForState(page, 'the won skin\'s page', (s) => s.info && s.info.type === 'UNLOCKED_ITEM',
                                     { timeoutMs: 8000 });
      await page.waitForTimeout(600);  // Equip pops in
      await tapButton(page, 'equip the won skin', 'shopInfoButtonEquip');
      const equipped = await waitForState(page, 'the won skin worn', (s) => !s.info, { timeoutMs: 3000 });
      const kinds = ['ball', 'hoop', 'net'];
      const kind = kinds[a];
      check(equipped.skins.selected[kind] === won.info.title && equipped.skins.worn[kind] === won.info.title,
            `Equip wears and stores the won ${kind} ${won.info.title}: ${JSON.stringify(equipped.skins)}`);

      const first = await waitForState(page, 'countdown shown', (s) => /^0:00:\d\d$/.test(s.prize.display));
      check(seconds(first.prize.display) > 40 && seconds(first.prize.display) <= 60, `countdown ${first.prize.display}`);
      await page.waitForTimeout(2500);
      const later = await page.evaluate(() => window.hoopfall.state());
      check(seconds(later.prize.display) < seconds(first.prize.display),
            `the countdown counts: ${first.prize.display} then ${later.prize.display}`);

      await tapButton(page, 'video spin', 'prizeLaunchButtonVideo');
      await waitForState(page, 'rewarded video', (s) => s.overlay === 'rewarded', { timeoutMs: 5000 });
      const bought = await waitForState(page, 'the video buys a spin', (s) => s.overlay === 'none' && s.prize.processing,
                                        { timeoutMs: 10000 });
      check(bought.prize.step === 1, `a video spin leaves the step alone: ${bought.prize.step}`);
      await waitForState(page, 'the video spin ends', (s) => !s.prize.processing, { timeoutMs: 10000 });
      await page.waitForTimeout(4000);  // a jackpot ending holds the back button 3.2 s longer
      const after = await page.evaluate(() => window.hoopfall.state());
      if (after.info) await tapButton(page, 'close the won skin\'s page', 'infoCloseButton');
      await page.waitForTimeout(300);
      await tapButton(page, 'back', 'prizeBackButton');
      await waitForState(page, 'menu again', (s) => s.screen === 'menu');
      const errors = log.filter((l) => l.startsWith('[pageerror]') || l.startsWith('[error]'));
      check(errors.length === 0, `page errors:\n${errors.join('\n')}`);
    } finally {
      await context.close();
    }
  }],

  ['a hidden page drops the server time; coming back fetches it again', async ({ browser, url }) => {
    const { context, page } = await openPhonePage(browser, url + '?ads=never');
    try {
      await waitForFirstFrame(page);
      await waitForState(page, 'connected', (s) => s.prize.connected);
      await setHidden(page, true);
      await waitForState(page, 'disconnected while hidden', (s) => !s.prize.connected, { timeoutMs: 3000 });
      await setHidden(page, false);
      const back = await waitForState(page, 'connected again', (s) => s.prize.connected, { timeoutMs: 15000 });
      check(back.prize.display !== 'connecting', `display ${back.prize.display}`);
    } finally {
      await context.close();
    }
  }],

  ['two tabs on one origin share one free spin', async ({ browser, url }) => {
    const { context, page: first } = await openPhonePage(browser, url + '?seed=3&ads=never');
    try {
      const toPrize = async (name, page) => {
        await waitForFirstFrame(page);
        await waitForState(page, `${name} tab's menu`, (s) => s.screen === 'menu');
        await page.waitForTimeout(1200);
        await tapButton(page, `${name} tab's prize screen`, 'prizeMachineButton');
        await waitForState(page, `${name} tab ready`, (s) => s.screen === 'prize' && s.prize.ready);
      };
      await toPrize('first', first);
      const second = await context.newPage();  // in front now: the first tab is in the back
      await second.goto(url + '?seed=3&ads=never');
      await toPrize('second', second);
      await first.bringToFront();
      await waitForState(first, 'first tab ready again', (s) => s.prize.connected && s.prize.ready);
      await first.waitForTimeout(900);
      await tapButton(first, 'the first tab spins', 'prizeLaunchButton');
      await waitForState(first, 'first tab spinning', (s) => s.prize.processing, { timeoutMs: 3000 });
      // The other tab hears of it through the store and offers no second free spin.
      await second.bringToFront();
      const other = await waitForState(second, 'the second tab sees the countdown', (s) => !s.prize.ready,
                                       { timeoutMs: 5000 });
      check(other.prize.step === 1, `the second tab reads the step on: ${JSON.stringify(other.prize)}`);
    } finally {
      await context.close();
    }
  }],
]);
