// The page's own menu, drawn while the program downloads, with real touches: on a slow link it
// takes a tap before the game is up, says it is starting, and the run starts once the game's
// menu takes presses; a tap on another of its buttons opens that screen; where the game opens
// on the consent question the page shows a plain loading sign instead; screenshots of it at
// 320x568 and at 390x844 with a notch (build/e2e/start-menu-*.png).
//   node tests/e2e/start-menu.test.mjs      (after `npm ci` in tests/e2e)
import fs from 'node:fs';
import path from 'node:path';
import { check, holdProgram, repoRoot, runCases, waitForState, waitUntil } from './harness.mjs';

const shotDir = path.join(repoRoot, 'build/e2e');
const device = (width, height) => ({ viewport: { width, height }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
const slow4G = { offline: false, latency: 150, downloadThroughput: 200000, uploadThroughput: 93750 };

// A page on a slow link whose program is held back until `release()`.
async function openHeld(browser, url, { width = 390, height = 844, insets = null } = {}) {
  const context = await browser.newContext(device(width, height));
  const release = await holdProgram(context);
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(`[${m.type()}] ${m.text()}`));
  page.on('pageerror', (e) => log.push(`[pageerror] ${e.message}`));
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', slow4G);
  if (insets) await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await page.goto(url);
  await waitUntil(page, 'the page\'s menu takes presses', () => window.hoopfallStart && window.hoopfallStart.pressable());
  return { context, page, log, release };
}

const rect = (page, selector) => page.evaluate((s) => {
  const r = document.querySelector(s).getBoundingClientRect();
  return { x: r.left, y: r.top, width: r.width, height: r.height };
}, selector);
const centre = (r) => [r.x + r.width / 2, r.y + r.height / 2];
const noErrors = (log) => {
  const errors = log.filter((l) => l.startsWith('[pageerror]') || l.startsWith('[error]'));
  check(errors.length === 0, `page errors:\n${errors.join('\n')}`);
};

await runCases([
  ['a tap on the page\'s start before the program is there starts the run once the game is up', async ({ browser, url }) => {
    const { context, page, log, release } = await openHeld(browser, url + '?ads=never');
    try {
      const area = await rect(page, '#loading .start-play');
      await page.touchscreen.tap(...centre(area));
      const sign = await page.evaluate(() => ({
        ready: window.hoopfall.ready,
        waiting: document.querySelector('#loading .start-play').classList.contains('waiting'),
        label: document.querySelector('#loading .start-label').textContent,
        pressed: window.hoopfallStart.pressed(),
      }));
      check(!sign.ready && sign.waiting && sign.label === 'STARTING…' && sign.pressed === 'startGameButton',
            `after the tap, before the program: ${JSON.stringify(sign)}`);
      fs.mkdirSync(shotDir, { recursive: true });
      await page.screenshot({ path: path.join(shotDir, 'start-menu-starting.png') });
      release();
      await waitForState(page, 'the run', (s) => s.screen === 'run' && s.playing, { timeoutMs: 60000 });
      await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 5000 });
      noErrors(log);
    } finally {
      release();
      await context.close();
    }
  }],

  ['a tap on the page\'s skins button opens the shop once the game is up', async ({ browser, url }) => {
    const { context, page, log, release } = await openHeld(browser, url + '?ads=never');
    try {
      await page.touchscreen.tap(...centre(await rect(page, '#loading [data-button="customizationButton"]')));
      check(await page.evaluate(() => window.hoopfallStart.pressed() === 'customizationButton' &&
                                      document.querySelector('[data-button="customizationButton"]').classList.contains('waiting')),
            'the skins button does not say it was pressed');
      release();
      await waitForState(page, 'the shop', (s) => s.screen === 'shop', { timeoutMs: 60000 });
      noErrors(log);
    } finally {
      release();
      await context.close();
    }
  }],

  ['untouched, the page\'s menu gives way to the game\'s, which takes the taps', async ({ browser, url }) => {
    const { context, page, release } = await openHeld(browser, url + '?ads=never');
    try {
      release();
      await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 60000 });
      const s = await page.evaluate(() => window.hoopfall.state());
      check(s.screen === 'menu', `after the page's menu went: ${JSON.stringify(s)}`);
    } finally {
      release();
      await context.close();
    }
  }],

  ['the consent question first: a plain loading sign, no menu to press', async ({ browser, url }) => {
    const context = await browser.newContext(device(390, 844));
    try {
      await context.route('**/hoopfall.*.wasm', () => {});  // never arrives
      const page = await context.newPage();
      await page.goto(url + '?consent=yes');
      await page.waitForTimeout(500);
      const seen = await page.evaluate(() => ({
        plain: document.documentElement.classList.contains('hf-plain'),
        spinner: getComputedStyle(document.querySelector('#loading .spinner')).display !== 'none',
        menu: getComputedStyle(document.querySelector('#loading .start-safe')).display !== 'none',
      }));
      check(seen.plain && seen.spinner && !seen.menu, `with the consent question due: ${JSON.stringify(seen)}`);
    } finally {
      await context.close();
    }
  }],

  ['the page\'s menu at 320x568 and at 390x844 with a notch', async ({ browser, url }) => {
    for (const [width, height, insets] of [[320, 568, null], [390, 844, { top: 47, bottom: 34 }]]) {
      const { context, page, release } = await openHeld(browser, url, { width, height, insets });
      try {
        await page.screenshot({ path: path.join(shotDir, `start-menu-${width}x${height}.png`) });
        const top = insets ? insets.top : 0, bottom = height - (insets ? insets.bottom : 0);
        for (const s of ['.start-gear', '[data-button="customizationButton"]', '[data-button="challengesButton"]',
                         '[data-button="prizeMachineButton"]', '.start-play']) {
          const r = await rect(page, `#loading ${s}`);
          check(r.width >= 44 && r.height >= 44 && r.x >= 0 && r.x + r.width <= width && r.y >= top &&
                r.y + r.height <= bottom, `${s} at ${width}x${height}: ${JSON.stringify(r)}`);
        }
      } finally {
        release();
        await context.close();
      }
    }
  }],
]);
