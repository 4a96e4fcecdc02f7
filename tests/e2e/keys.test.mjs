// The web game with a keyboard and a game pad, as in a desktop browser: Space starts a run,
// holding the right arrow moves the hoop, Escape pauses and goes back, Tab walks a visible
// focus ring over the menu and Enter presses what it is on, F toggles the fullscreen; a pad
// that turns up mid-game (the browser's Gamepad API, given a pad by the test) starts, steers
// and pauses.
//   node tests/e2e/keys.test.mjs             (after `npm ci` in tests/e2e; screenshots in build/e2e/)
import fs from 'node:fs';
import path from 'node:path';
import { check, openPhonePage, repoRoot, runCases, waitForFirstFrame, waitForState } from './harness.mjs';
import { decodePng } from './png.mjs';

const desktop = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
const shots = path.join(repoRoot, 'build/e2e');

async function openDesktop(browser, url, init = null) {
  const opened = await openPhonePage(browser, url + '?ads=never&seed=3', { device: desktop, init });
  await waitForFirstFrame(opened.page);
  await waitForState(opened.page, 'the menu', (s) => s.screen === 'menu');
  await opened.page.waitForTimeout(800);  // its buttons have popped in
  return opened;
}

// A pad the page's Gamepad API hands out once the test plugs it in: the standard mapping,
// 17 buttons and 4 axes, all at rest.
function fakePad() {
  const pad = {
    id: 'test pad', index: 0, connected: false, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.__pad = pad;
  navigator.getGamepads = () => (pad.connected ? [pad] : []);
  window.__padButton = (i, down) => {
    pad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
    pad.timestamp++;
  };
}

// The share of pixels in the ring's yellow.
async function ringShare(page, file) {
  const png = await page.screenshot({ path: path.join(shots, file) });
  const img = decodePng(png);
  let n = 0, all = 0;
  for (let y = 0; y < img.height; y += 2) {
    for (let x = 0; x < img.width; x += 2, all++) {
      const [r, g, b] = img.pixel(x, y);
      if (r > 230 && g > 180 && g < 230 && b < 90) n++;
    }
  }
  return n / all;
}

fs.mkdirSync(shots, { recursive: true });
await runCases([
  ['Space starts, Right moves the hoop, Escape pauses and resumes with a count', async ({ browser, url }) => {
    const { context, page } = await openDesktop(browser, url);
    try {
      await page.keyboard.down('ArrowRight');  // held from before: the hoop waits at the edge
      await page.keyboard.press('Space');
      await waitForState(page, 'a run from Space', (s) => s.playing && s.screen === 'run', { timeoutMs: 5000 });
      await waitForState(page, 'the hoop at the edge', (s) => s.hoopX < -3.9, { timeoutMs: 5000 });
      await page.keyboard.up('ArrowRight');
      await page.keyboard.press('Escape');
      const paused = await waitForState(page, 'the pause', (s) => s.screen === 'pause', { timeoutMs: 5000 });
      check(paused.paused === true, `paused: ${JSON.stringify(paused)}`);
      await page.screenshot({ path: path.join(shots, 'keys-pause.png') });
      const frame = paused.frame;
      await page.waitForTimeout(1000);
      const still = await page.evaluate(() => window.hoopfall.state());
      check(still.score === paused.score && still.hoopX === paused.hoopX && still.frame > frame,
            `the paused run moved: ${JSON.stringify(still)}`);
      await page.keyboard.press('Escape');  // back from the pause screen: resume
      await waitForState(page, 'the 3-2-1', (s) => s.screen === 'countdown', { timeoutMs: 3000 });
      await waitForState(page, 'the run again', (s) => s.screen === 'run' && !s.paused, { timeoutMs: 6000 });
    } finally {
      await context.close();
    }
  }],
  ['Tab walks a visible focus ring over the menu and Enter presses it', async ({ browser, url }) => {
    const { context, page } = await openDesktop(browser, url);
    try {
      check(await ringShare(page, 'keys-menu.png') < 0.0005, 'a ring before any key');
      await page.keyboard.press('Tab');  // the settings gear, first in reading order
      await page.keyboard.press('Tab');  // the skins button
      await page.waitForTimeout(100);
      const share = await ringShare(page, 'keys-focus.png');
      check(share > 0.002, `no focus ring to be seen (${share})`);
      await page.keyboard.press('Enter');
      await waitForState(page, 'the shop from Enter', (s) => s.screen === 'shop', { timeoutMs: 5000 });
      await page.keyboard.press('Escape');
      await waitForState(page, 'the menu from Escape', (s) => s.screen === 'menu', { timeoutMs: 5000 });
      // The mouse takes over: the ring goes.
      await page.mouse.click(5, 480);
      await page.waitForTimeout(100);
      check(await ringShare(page, 'keys-mouse.png') < 0.0005, 'the ring stayed under the mouse');
    } finally {
      await context.close();
    }
  }],
  ['F fills the screen and F again leaves it', async ({ browser, url }) => {
    const { context, page } = await openDesktop(browser, url);
    try {
      await page.keyboard.press('f');
      await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
      await page.keyboard.press('f');
      await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
      const s = await page.evaluate(() => window.hoopfall.state());
      check(s.screen === 'menu', `F did more than the fullscreen: ${s.screen}`);
    } finally {
      await context.close();
    }
  }],
  ['a pad plugged in mid-game starts, steers and pauses', async ({ browser, url }) => {
    const { context, page } = await openDesktop(browser, url, fakePad);
    try {
      await page.evaluate(() => { window.__pad.connected = true; });
      await page.evaluate(() => window.__padButton(0, true));  // A: the menu's main button
      await waitForState(page, 'a run from the pad', (s) => s.playing, { timeoutMs: 5000 });
      await page.evaluate(() => window.__padButton(0, false));
      await page.evaluate(() => { window.__pad.axes[0] = -1; });  // the stick to the left
      await waitForState(page, 'the hoop steered left', (s) => s.hoopX > 3.9, { timeoutMs: 5000 });
      await page.evaluate(() => { window.__pad.axes[0] = 0; window.__padButton(9, true); });  // Start
      await waitForState(page, 'the pause from Start', (s) => s.paused, { timeoutMs: 5000 });
    } finally {
      await context.close();
    }
  }],
]);
