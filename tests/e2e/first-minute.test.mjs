// What a new player meets in the first minute, on emulated phones: a run goes on through a
// real rotation of the phone; with the notch and home-bar insets of a current phone no button
// of any screen sits in the inset bands; on the 320-pixel phone every button is a fingertip
// (44 CSS px) wide; the social button, the promotion square and the leaderboard button do
// what they show (a new tab with the address; the player's own list of best scores).
//   node tests/e2e/first-minute.test.mjs   (after `npm ci` in tests/e2e; screenshots in build/e2e/)
import fs from 'node:fs';
import path from 'node:path';
import { check, openPhonePage, phone, repoRoot, runCases, waitForFirstFrame } from './harness.mjs';

const shots = path.join(repoRoot, 'build/e2e');
fs.mkdirSync(shots, { recursive: true });
const shot = (page, name) => page.screenshot({ path: path.join(shots, name) });

// A fresh page on `device` (a phone by default) with `best` as the saved best score. The page's
// window.open is recorded, so a test sees the tabs the game asks for.
async function openPage(browser, url, { device = phone, best = 0, insets = null } = {}) {
  const opened = await openPhonePage(browser, url, {
    device,
    insets,
    stored: best ? { 'hoopfall.bestScore': 'i:' + best } : null,
    init: () => {
      window.hfOpened = [];
      window.open = (u, target) => {
        window.hfOpened.push({ url: String(u), target: String(target) });
        return null;
      };
    },
  });
  await waitForFirstFrame(opened.page);
  return opened;
}

async function waitFor(page, step, done, timeoutMs = 30000) {
  const t0 = Date.now();
  for (;;) {
    const s = await page.evaluate(() => window.hoopfall.state());
    if (done(s)) return s;
    check(Date.now() - t0 < timeoutMs, `${step}: not reached in ${timeoutMs} ms; last state ${JSON.stringify(s)}`);
    await page.waitForTimeout(50);
  }
}

const buttons = (page) => page.evaluate(() => window.hoopfall.buttons());

async function waitForButton(page, step, name, timeoutMs = 10000) {
  const t0 = Date.now();
  for (;;) {
    const b = (await buttons(page)).find((x) => x.name === name && x.reachable);
    if (b) return b;
    check(Date.now() - t0 < timeoutMs, `${step}: ${name} did not appear in ${timeoutMs} ms`);
    await page.waitForTimeout(50);
  }
}

async function tap(page, step, name) {
  const b = await waitForButton(page, step, name);
  await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
}

// Every screen a player reaches in the first minute, each handed to `visit(name)` once its
// pop-ins are done: the menu with its settings open, the three screens behind its buttons, a
// run, the game-over screen with its square, and the list of best scores.
async function tour(page, visit) {
  const settle = () => page.waitForTimeout(1600);
  await waitFor(page, 'menu', (s) => s.screen === 'menu');
  await settle();
  await tap(page, 'settings', 'settingsButton');
  await settle();
  await visit('menu');
  for (const [open, screen, back] of [['customizationButton', 'shop', 'shopBackButton'],
                                      ['challengesButton', 'challenges', 'challengesBackButton'],
                                      ['prizeMachineButton', 'prize', 'prizeBackButton']]) {
    await tap(page, screen, open);
    await waitFor(page, screen, (s) => s.screen === screen || s.screen === 'menu', 5000);
    await settle();
    if ((await page.evaluate(() => window.hoopfall.state())).screen !== screen) continue;  // no prize left
    await visit(screen);
    await tap(page, `back from ${screen}`, back);
    await waitFor(page, `menu after ${screen}`, (s) => s.screen === 'menu', 5000);
    await settle();
  }
  await tap(page, 'start', 'startGameButton');
  await waitFor(page, 'run', (s) => s.playing, 5000);
  await visit('run');
  await waitFor(page, 'game over', (s) => s.screen === 'gameover', 90000);
  await waitFor(page, 'the square', (s) => s.overlay === 'square', 10000);
  await settle();
  await visit('gameover');
  await tap(page, 'leaderboard', 'leaderboardButton');
  await settle();
  await visit('bestScores');
}

await runCases([
  ['a run goes on through a real rotation of the phone', async ({ browser, url }) => {
    const { context, page } = await openPage(browser, url + '?seed=3&ads=never&autoplay=1', { best: 500 });
    try {
      await tap(page, 'start', 'startGameButton');
      await waitFor(page, 'run', (s) => s.playing, 5000);
      await page.waitForTimeout(4000);
      const before = await page.evaluate(() => window.hoopfall.state());
      await page.setViewportSize({ width: 844, height: 390 });  // turned to landscape
      await page.waitForTimeout(4000);
      await shot(page, 'rotated-landscape.png');
      await page.setViewportSize({ width: 390, height: 844 });  // and back
      await page.waitForTimeout(6000);
      const after = await page.evaluate(() => window.hoopfall.state());
      await shot(page, 'rotated-back.png');
      check(after.playing && after.screen === 'run', `the run ended: ${JSON.stringify(after)}`);
      check(after.score > before.score, `no catch after the turn: ${before.score} then ${after.score}`);
      const screen = await page.evaluate(() => window.hoopfall.screen());
      check(screen.width === 780 && screen.height === 1688, `screen after turning back: ${JSON.stringify(screen)}`);
    } finally {
      await context.close();
    }
  }],

  ['with notch insets no button of any screen sits in the inset bands', async ({ browser, url }) => {
    const insets = { top: 47, bottom: 34 };  // a current notched phone, CSS pixels
    const { context, page } = await openPage(browser, url + '?seed=2&ads=always&autoplay=0.05', { insets });
    try {
      const seen = [];
      await tour(page, async (name) => {
        seen.push(name);
        await shot(page, `notch-${name}.png`);
        for (const b of await buttons(page)) {
          check(b.y >= insets.top - 0.5, `${name}: ${b.path} reaches into the notch band (top ${b.y})`);
          check(b.y + b.height <= 844 - insets.bottom + 0.5,
                `${name}: ${b.path} reaches into the home-indicator band (bottom ${b.y + b.height})`);
        }
      });
      check(seen.length >= 6, `screens seen: ${seen.join(', ')}`);
    } finally {
      await context.close();
    }
  }],

  ['the publisher\'s consent dialog and video keep out of the inset bands too', async ({ browser, url }) => {
    const insets = { top: 47, bottom: 34 };
    const { context, page } = await openPage(browser, url + '?seed=2&ads=always&consent=yes&video=30&autoplay=0.05', { insets, best: 4 });
    try {
      const inBands = async (what) => {
        const all = await buttons(page);
        check(all.length > 0, `${what}: no buttons`);
        for (const b of all)
          check(b.y >= insets.top - 0.5 && b.y + b.height <= 844 - insets.bottom + 0.5,
                `${what}: ${b.path} in an inset band (${b.y}..${b.y + b.height})`);
      };
      await waitFor(page, 'consent dialog', (s) => s.overlay === 'consent');
      await page.waitForTimeout(500);
      await inBands('consent dialog');
      await tap(page, 'accept', 'consentAcceptButton');
      await waitFor(page, 'menu', (s) => s.screen === 'menu' && s.overlay === 'none');
      await page.waitForTimeout(1600);
      await tap(page, 'start', 'startGameButton');
      await page.waitForTimeout(500);
      // The clumsy bot scores a little and misses: near the best of 4 the revive's video shows.
      await waitFor(page, 'revive offer', (s) => s.screen === 'revive' || s.screen === 'gameover', 90000);
      if ((await page.evaluate(() => window.hoopfall.state())).screen === 'revive') {
        await tap(page, 'revive', 'reviveButton');
        await waitFor(page, 'video', (s) => s.overlay === 'rewarded', 5000);
        await shot(page, 'notch-video.png');
        await inBands('rewarded video');
      }
    } finally {
      await context.close();
    }
  }],

  ['on the 320-pixel phone every button is a fingertip wide', async ({ browser, url }) => {
    const small = { ...phone, viewport: { width: 320, height: 568 }, deviceScaleFactor: 2 };
    const { context, page } = await openPage(browser, url + '?seed=2&ads=always&autoplay=0.05', { device: small });
    try {
      await tour(page, async (name) => {
        await shot(page, `small-${name}.png`);
        for (const b of await buttons(page)) {
          // A row a scrolled list shows only in part is cut by the list's edge, not small.
          const cut = b.path.includes('List/');
          check(b.width >= 44 && (cut || b.height >= 44), `${name}: ${b.path} is ${b.width}x${b.height} CSS px`);
        }
      });
    } finally {
      await context.close();
    }
  }],

  ['social, square and leaderboard presses do what they show', async ({ browser, url }) => {
    const { context, page } = await openPage(browser, url + '?seed=2&ads=always&autoplay=0.05');
    try {
      await tap(page, 'start', 'startGameButton');
      await waitFor(page, 'game over', (s) => s.screen === 'gameover', 90000);
      await waitFor(page, 'the square', (s) => s.overlay === 'square', 10000);
      await page.waitForTimeout(1200);
      await tap(page, 'social', 'socialButton');
      await page.waitForTimeout(300);
      await tap(page, 'square', 'squareButton');
      await page.waitForTimeout(300);
      const opened = await page.evaluate(() => window.hfOpened);
      check(opened.length === 2 && opened.every((o) => o.target === '_blank'), `tabs: ${JSON.stringify(opened)}`);
      check(/^https:\/\/www\.(facebook|instagram)\.com\//.test(opened[0].url), `social tab: ${opened[0].url}`);
      check(opened[1].url === 'https://www.quorvalegames.com/games', `square tab: ${opened[1].url}`);
      await tap(page, 'leaderboard', 'leaderboardButton');
      await waitForButton(page, 'the list of best scores', 'bestScoresCloseButton');
      const under = (await buttons(page)).find((b) => b.name === 'restartButton');
      check(!under || !under.reachable, 'the list leaves the restart button pressable under it');
      await shot(page, 'best-scores.png');
      await tap(page, 'close the list', 'bestScoresCloseButton');
      await waitForButton(page, 'restart after the list', 'restartButton');
    } finally {
      await context.close();
    }
  }],
]);
