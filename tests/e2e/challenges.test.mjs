// The challenges on a phone: from the menu to the challenge screen, the list dragged with a
// real finger until challenge 30 shows, challenge 1 picked, its page read, Go, the run played
// to its end by the bot (?autoplay=1 steers once a run plays), and back on the challenge
// screen with the mark of 1 after a completion or its page after a failure. A second page
// starts ?challenge=7 by itself and shows the flipped view.
//   node tests/e2e/challenges.test.mjs      (screenshots in build/e2e/)
import path from 'node:path';
import { check, openPhonePage, repoRoot, runCases, waitForFirstFrame } from './harness.mjs';

const shots = (name) => path.join(repoRoot, 'build/e2e', name);
const state = (page) => page.evaluate(() => window.hoopfall.state());
const buttons = (page) => page.evaluate(() => window.hoopfall.buttons());

async function waitScreen(page, screen, timeout = 30000) {
  await page.waitForFunction((s) => window.hoopfall.state().screen === s, screen, { timeout })
    .catch(async () => {
      throw new Error(`not on '${screen}': ${JSON.stringify(await state(page))}`);
    });
}

async function tap(page, name) {
  const b = (await buttons(page)).find((x) => x.name === name && x.reachable);
  if (!b) throw new Error(`no button '${name}' to tap: ${(await buttons(page)).map((x) => x.name).join(' ')}`);
  await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
}

// A finger drag through the page's touch events, in small steps.
async function drag(page, x, fromY, toY) {
  const cdp = await page.context().newCDPSession(page);
  const point = (y) => [{ x, y }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(fromY) });
  for (let i = 1; i <= 12; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(fromY + (toY - fromY) * i / 12) });
    await page.waitForTimeout(16);
  }
  await page.waitForTimeout(50);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

await runCases([
  ['challenge screen, dragged list, page, Go, back', async ({ browser, url }) => {
    const { context, page, log } = await openPhonePage(browser, url + '?ads=never&seed=3&autoplay=1');
    try {
      await waitForFirstFrame(page);
      await waitScreen(page, 'menu');
      await page.waitForTimeout(1500);  // the menu's pop-ins
      await tap(page, 'challengesButton');
      await waitScreen(page, 'challenges');
      await page.waitForTimeout(1200);  // the list rises into place
      let names = (await buttons(page)).map((b) => b.name);
      check(names.includes('1') && !names.includes('30'), `listed at first: ${names.join(' ')}`);
      await page.screenshot({ path: shots('challenges.png') });
      for (let i = 0; i < 6 && !names.includes('30'); ++i) {
        await drag(page, 195, 650, 300);
        await page.waitForTimeout(900);
        names = (await buttons(page)).map((b) => b.name);
      }
      check(names.includes('30'), `30 never came into view: ${names.join(' ')}`);
      check(!names.includes('1'), `1 is still listed after the drag: ${names.join(' ')}`);
      const listed = await buttons(page);
      for (const b of listed.filter((x) => /^\d+$/.test(x.name)))
        check(b.path.includes('ChallengesList'), `challenge button outside the list: ${JSON.stringify(b)}`);
      await page.screenshot({ path: shots('challenges-scrolled.png') });
      for (let i = 0; i < 6 && !(await buttons(page)).some((b) => b.name === '1'); ++i) {
        await drag(page, 195, 300, 750);
        await page.waitForTimeout(900);
      }
      await tap(page, '1');
      await waitScreen(page, 'info');
      await page.waitForTimeout(600);
      const info = (await state(page)).info;
      check(info && info.type === 'UNLOCKED_CHALLENGE' && info.title === 'challenge 1' &&
              info.text === 'Score 33 points', `page: ${JSON.stringify(info)}`);
      await page.screenshot({ path: shots('challenge-info.png') });
      await tap(page, 'challengeInfoButtonGo');
      await page.waitForFunction(() => window.hoopfall.state().playing, null, { timeout: 5000 });
      const s = await state(page);
      check(s.gameMode === 'CHALLENGE' && s.challenge === 1, `run: ${JSON.stringify(s)}`);
      await page.waitForFunction(() => ['challenges', 'info'].includes(window.hoopfall.state().screen), null,
                                 { timeout: 120000 });
      const end = await state(page);
      const events = await page.evaluate(() => window.hoopfall.events());
      const text = JSON.stringify(events);
      check(text.includes('Level1'), `no level reports: ${text.slice(0, 400)}`);
      if (end.screen === 'challenges') {
        check(end.challengesCompleted === 1, `completed: ${JSON.stringify(end)}`);
        check(text.includes('level_complete'), 'no level passed report');
      } else {
        check(end.info && end.info.title === 'challenge 1', `failed, page: ${JSON.stringify(end.info)}`);
        check(text.includes('level_fail'), 'no level failed report');
      }
      await page.waitForTimeout(800);
      await page.screenshot({ path: shots('challenges-after.png') });
      const errors = log.filter((l) => l.startsWith('[pageerror]') || l.startsWith('[error]'));
      check(errors.length === 0, `page errors:\n${errors.join('\n')}`);
    } finally {
      await context.close();
    }
  }],
  ['?challenge=7 starts the flipped run through the screens', async ({ browser, url }) => {
    const { context, page, log } = await openPhonePage(browser, url + '?ads=never&seed=4&autoplay=1&challenge=7');
    try {
      await waitForFirstFrame(page);
      await page.waitForFunction(() => window.hoopfall.state().playing, null, { timeout: 60000 });
      const s = await state(page);
      check(s.gameMode === 'CHALLENGE' && s.challenge === 7, `run: ${JSON.stringify(s)}`);
      await page.waitForFunction(() => window.hoopfall.state().score >= 6, null, { timeout: 60000 });
      await page.screenshot({ path: shots('challenge-7-flipped.png') });
      const errors = log.filter((l) => l.startsWith('[pageerror]') || l.startsWith('[error]'));
      check(errors.length === 0, `page errors:\n${errors.join('\n')}`);
    } finally {
      await context.close();
    }
  }],
]);
