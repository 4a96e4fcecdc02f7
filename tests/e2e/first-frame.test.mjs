// The web build loads on a phone-sized touch screen and draws: the first frame arrives, the
// loading indicator goes, window.hoopfall.state() answers with the game's fields, the game
// reaches its menu, the page's knobs reach the program, the game knows the safe area, and
// the canvas matches the screen's pixels.
//   node tests/e2e/first-frame.test.mjs      (after `npm ci` in tests/e2e; builds the web
//                                             build when stale; screenshots in build/e2e/)
import fs from 'node:fs';
import path from 'node:path';
import { check, holdProgram, openPhonePage, phone, repoRoot, runCases, waitForFirstFrame } from './harness.mjs';
import { decodePng } from './png.mjs';

const knobs = '?ads=never&consent=yes&video=5&seed=3&autoplay=0.8';
const shotDir = path.join(repoRoot, 'build/e2e');

await runCases([
  ['first frame, screenshot, state', async ({ browser, url }) => {
    const { context, page, log } = await openPhonePage(browser, url + knobs);
    try {
      await waitForFirstFrame(page);
      await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 5000 });
      fs.mkdirSync(shotDir, { recursive: true });
      const shot = decodePng(await page.screenshot({ path: path.join(shotDir, 'first-frame.png') }));
      // The canvas shows the program's drawing, not the page behind it.
      const centre = shot.pixel(shot.width >> 1, shot.height >> 1);
      const pageColour = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
      check(`rgb(${centre.join(', ')})` !== pageColour, `the screen's centre is the page's own ${pageColour}`);

      const s = await page.evaluate(() => window.hoopfall.state());
      check(typeof s.screen === 'string' && s.screen.length > 0, `state.screen: ${JSON.stringify(s.screen)}`);
      check(typeof s.playing === 'boolean', `state.playing: ${JSON.stringify(s.playing)}`);
      check(Number.isInteger(s.score) && s.score >= 0, `state.score: ${JSON.stringify(s.score)}`);
      check(Number.isInteger(s.bestScore) && s.bestScore >= 0, `state.bestScore: ${JSON.stringify(s.bestScore)}`);
      check(Number.isInteger(s.frame) && s.frame >= 0, `state.frame: ${JSON.stringify(s.frame)}`);
      await page.waitForTimeout(500);
      const later = (await page.evaluate(() => window.hoopfall.state())).frame;
      check(later > s.frame, `game frames do not advance (${s.frame} then ${later})`);

      check(Array.isArray(await page.evaluate(() => window.hoopfall.events())), 'events() is not an array');
      check(Array.isArray(await page.evaluate(() => window.hoopfall.buttons())), 'buttons() is not an array');
      const errors = log.filter((l) => l.startsWith('[pageerror]') || l.startsWith('[error]'));
      check(errors.length === 0, `page errors:\n${errors.join('\n')}`);
    } finally {
      await context.close();
    }
  }],

  ['the loading indicator shows until the first frame', async ({ browser, url }) => {
    const context = await browser.newContext(phone);
    const release = await holdProgram(context);
    const page = await context.newPage();
    try {
      await page.goto(url);
      await page.waitForTimeout(300);
      const before = await page.evaluate(() => ({
        spinner: !document.getElementById('loading').hidden, ready: window.hoopfall.ready,
      }));
      check(before.spinner && !before.ready, `while the program downloads: ${JSON.stringify(before)}`);
      release();
      await waitForFirstFrame(page);
      await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 5000 });
    } finally {
      release();
      await context.close();
    }
  }],

  ['the game reaches its menu', async ({ browser, url }) => {
    const { context, page } = await openPhonePage(browser, url + '?ads=never&seed=3');
    try {
      await waitForFirstFrame(page);
      await page.waitForFunction(() => window.hoopfall.state().screen === 'menu', null, { timeout: 30000 })
        .catch(async () => {
          throw new Error(`still ${JSON.stringify(await page.evaluate(() => window.hoopfall.state()))}`);
        });
      await page.screenshot({ path: path.join(shotDir, 'menu.png') });
    } finally {
      await context.close();
    }
  }],

  ['query knobs arrive as arguments; strange ones do not stop the game', async ({ browser, url }) => {
    const { context, page, log } = await openPhonePage(browser, url + knobs + '&fbclid=Iw4x&ads2=%22');
    try {
      await waitForFirstFrame(page);
      const args = await page.evaluate(() => window.hoopfall.args());
      const want = ['--ads=never', '--consent=yes', '--video=5', '--seed=3', '--autoplay=0.8',
                    '--fbclid=Iw4x', '--ads2="'];
      check(JSON.stringify(args) === JSON.stringify(want), `arguments: ${JSON.stringify(args)}`);
      check(log.some((l) => l.includes('--fbclid=Iw4x')), 'the unknown knob is not reported');
    } finally {
      await context.close();
    }
  }],

  ['the notch and home bar are left out of the safe area', async ({ browser, url }) => {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    try {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
      await page.goto(url);
      await waitForFirstFrame(page);
      const s = await page.evaluate(() => window.hoopfall.screen());
      // 2 buffer pixels per CSS pixel; the origin is the bottom-left corner.
      const want = { x: 0, y: 68, width: 780, height: 1688 - 94 - 68 };
      check(s && s.width === 780 && s.height === 1688 && JSON.stringify(s.safeArea) === JSON.stringify(want),
            `screen: ${JSON.stringify(s)}`);
    } finally {
      await context.close();
    }
  }],

  ['canvas fills the screen at device pixels; a drag reaches the game, not the page', async ({ browser, url }) => {
    const { context, page } = await openPhonePage(browser, url);
    try {
      await waitForFirstFrame(page);
      // Device pixels up to 2 per CSS pixel, times the resolution step (lowered while frames
      // come too slowly, as on a loaded machine).
      const before = await page.evaluate(() => ({
        w: document.getElementById('canvas').width, h: document.getElementById('canvas').height,
        cssW: innerWidth, cssH: innerHeight, dpr: devicePixelRatio, scale: window.hoopfall.screen().resolutionScale,
      }));
      const ratio = Math.min(before.dpr, 2) * before.scale;
      check(before.w === Math.round(before.cssW * ratio) && before.h === Math.round(before.cssH * ratio),
            `canvas ${before.w}x${before.h} for ${before.cssW}x${before.cssH} CSS px at ${before.dpr}x, step ${before.scale}`);
      // A drag across the canvas must not scroll or zoom the page.
      const cdp = await context.newCDPSession(page);
      const touch = (type, y) => cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: type === 'touchEnd' ? [] : [{ x: 195, y }],
      });
      await touch('touchStart', 600);
      for (let y = 560; y >= 200; y -= 40) await touch('touchMove', y);
      // The finger reaches the game in buffer pixels, counted from the bottom.
      await page.waitForTimeout(100);
      const screen = await page.evaluate(() => window.hoopfall.screen());
      const held = screen.pointer;
      const k = screen.width / before.cssW;
      check(held.held && Math.abs(held.x - 195 * k) <= 1 && Math.abs(held.y - (screen.height - 200 * k)) <= 1,
            `pointer while held: ${JSON.stringify(held)} on ${screen.width}x${screen.height}`);
      await touch('touchEnd', 200);
      await page.waitForTimeout(100);
      const up = (await page.evaluate(() => window.hoopfall.screen())).pointer;
      check(!up.held, `pointer after release: ${JSON.stringify(up)}`);
      const moved = await page.evaluate(() => ({ x: scrollX, y: scrollY, zoom: visualViewport.scale }));
      check(moved.x === 0 && moved.y === 0 && moved.zoom === 1, `page moved: ${JSON.stringify(moved)}`);
      await page.setViewportSize({ width: 430, height: 900 });
      await page.waitForFunction(() => document.getElementById('canvas').width ===
        Math.round(430 * 2 * window.hoopfall.screen().resolutionScale), null, { timeout: 5000 });
    } finally {
      await context.close();
    }
  }],

  ['the mouse is the finger on a desktop browser', async ({ browser, url }) => {
    const context = await browser.newContext({ viewport: { width: 600, height: 800 } });
    const page = await context.newPage();
    try {
      await page.goto(url);
      await waitForFirstFrame(page);
      await page.mouse.move(150, 300);
      await page.mouse.down();
      await page.mouse.move(450, 300, { steps: 5 });
      await page.waitForTimeout(100);
      const held = (await page.evaluate(() => window.hoopfall.screen())).pointer;
      check(held.held && held.x === 450 && held.y === 500, `pointer while held: ${JSON.stringify(held)}`);
      await page.mouse.up();
      await page.waitForTimeout(100);
      check(!(await page.evaluate(() => window.hoopfall.screen())).pointer.held, 'still held after release');
    } finally {
      await context.close();
    }
  }],
]);
