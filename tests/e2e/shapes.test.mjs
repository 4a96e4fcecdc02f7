// The boards page and the name page at every shape a player brings: small and large phones, a
// notched phone with its safe area, a tablet upright and turned, a wide window. On a real
// hoopfall-server with several players' verified runs, each shape gets the boards (the rows, and
// the page loading, offline and failing) and the name page (empty, a refused name, an accepted
// one). What is checked are layout facts from buttons(): every button inside the screen and
// clear of the safe area, a fingertip (44 CSS pixels) each way, none over another, the watch
// buttons in one column. The screenshots go to build/e2e/shapes/ for people to look at.
//   node tests/e2e/shapes.test.mjs    (after scripts/build release and scripts/build web)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { check, openPhonePage, repoRoot, runCases, startGameServer, startRun, tapButton,
         waitForFirstFrame, waitForState, waitUntil } from './harness.mjs';

const shapes = [
  { name: '320x568', width: 320, height: 568, scale: 2, mobile: true },
  { name: '375x667', width: 375, height: 667, scale: 2, mobile: true },
  { name: '390x844-notch', width: 390, height: 844, scale: 3, mobile: true,
    insets: { top: 47, bottom: 34, left: 0, right: 0 } },
  { name: 'pixel7', width: 412, height: 915, scale: 2.625, mobile: true },
  { name: 'tablet-upright', width: 810, height: 1080, scale: 2, mobile: true },
  { name: 'tablet-turned', width: 1080, height: 810, scale: 2, mobile: true },
];
const shots = path.join(repoRoot, 'build/e2e/shapes');
const finger = 44;
let stored = null;  // the player, carried from shape to shape

// Other players' verified runs, sent by the headless program as a device each.
function seedBoards(url, seeds) {
  const sim = path.join(repoRoot, 'build/release/src/app/hoopfall-sim');
  for (const seed of seeds) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hoopfall-shapes-'));
    execFileSync(sim, [`--autoplay=0.6`, '--seed', String(seed), '--settings', path.join(dir, 'settings.json'),
                       `--server=${url}`, '--submit-wait', '60'], { stdio: ['ignore', 'ignore', 'inherit'] });
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The layout facts of what a finger can press now, at `shape`; `what` names the page.
async function checkLayout(page, shape, what) {
  // Buttons under a page's backdrop are listed but cannot be pressed: only the pressable count.
  const buttons = (await page.evaluate(() => window.hoopfall.buttons())).filter((b) => b.reachable);
  const inset = { top: 0, bottom: 0, left: 0, right: 0, ...(shape.insets || {}) };
  const where = `${shape.name} ${what}`;
  const e = 0.5;  // rounding of the game's pixels to CSS pixels
  for (const b of buttons) {
    check(b.x >= inset.left - e && b.y >= inset.top - e && b.x + b.width <= shape.width - inset.right + e &&
          b.y + b.height <= shape.height - inset.bottom + e,
          `${where}: ${b.name} is clipped or under the safe area: ${JSON.stringify(b)}`);
    check(b.width >= finger - e && b.height >= finger - e, `${where}: ${b.name} is under a fingertip: ${JSON.stringify(b)}`);
  }
  for (let i = 0; i < buttons.length; ++i) {
    for (let j = i + 1; j < buttons.length; ++j) {
      const a = buttons[i], b = buttons[j];
      const overlap = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x) > e &&
                      Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y) > e;
      check(!overlap, `${where}: ${a.name} and ${b.name} overlap`);
    }
  }
  const watch = buttons.filter((b) => /^watch\d+$/.test(b.name));
  for (const w of watch) {
    check(Math.abs(w.x - watch[0].x) < 1 && Math.abs(w.width - watch[0].width) < 1,
          `${where}: the watch buttons are not one column: ${JSON.stringify(watch)}`);
  }
  return buttons;
}

async function shoot(page, shape, what) {
  await page.waitForTimeout(250);  // a frame or two after the last change
  await page.screenshot({ path: path.join(shots, `${shape.name}-${what}.png`) });
}

const names = (buttons) => buttons.map((b) => b.name);

async function openBoards(page, step) {
  await tapButton(page, step, 'leaderboardButton');
}

// A page of `shape` at the game-over screen of a run of its own, as the player of `stored`.
async function atShape(browser, origin, shape, stored) {
  const device = { viewport: { width: shape.width, height: shape.height }, deviceScaleFactor: shape.scale,
                   isMobile: shape.mobile, hasTouch: true };
  const opened = await openPhonePage(browser, `${origin}/?ads=never&seed=2&autoplay=0.05`,
                                     { device, stored, insets: shape.insets || null });
  const { page, log } = opened;
  try {
    await waitForFirstFrame(page);
    await startRun(page);
    await waitForState(page, `${shape.name} game over`, (s) => s.screen === 'gameover' || s.screen === 'name',
                       { timeoutMs: 120000 });
    await waitForState(page, `${shape.name} the run verified`, (s) => s.online.queued === 0 && s.online.player !== null);
    await page.waitForTimeout(500);
    if ((await page.evaluate(() => window.hoopfall.state().screen)) === 'name') {
      await tapButton(page, 'close the name page offered', 'nameCloseButton');
      await waitForState(page, 'the name page closed', (s) => s.screen === 'gameover');
    }
    await walk(page, shape);
    return await page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));
  } catch (e) {
    throw new Error(`${e.message}\n${log.slice(-12).join('\n')}`);
  } finally {
    await opened.context.close();
  }
}

async function walk(page, shape) {
  const gameover = await checkLayout(page, shape, 'game over');
  check(names(gameover).includes('leaderboardButton'), `${shape.name}: no leaderboard button`);

  // The boards with the players' rows, the player's own among them.
  await openBoards(page, `${shape.name} boards`);
  await waitForState(page, `${shape.name} boards`, (s) => s.screen === 'boards');
  await waitUntil(page, `${shape.name} rows`, () => window.hoopfall.buttons().filter((b) => /^watch/.test(b.name)).length >= 4);
  await shoot(page, shape, 'boards');
  const boards = await checkLayout(page, shape, 'boards');
  for (const n of ['boardsTodayButton', 'boardsWeekButton', 'boardsAllButton', 'boardsNameButton', 'boardsCloseButton'])
    check(names(boards).includes(n), `${shape.name}: no ${n} on the boards: ${names(boards)}`);

  // The name page: empty, a name the server refuses (too short), one it takes.
  await tapButton(page, `${shape.name} name page`, 'boardsNameButton');
  await waitForState(page, `${shape.name} name page`, (s) => s.screen === 'name');
  for (let i = 0; i < 6; ++i) {
    await tapButton(page, `${shape.name} delete`, 'nameKeyDelete');
    await page.waitForTimeout(40);
  }
  await shoot(page, shape, 'name-empty');
  const keys = await checkLayout(page, shape, 'name page');
  for (const k of ['nameKeyA', 'nameKeyZ', 'nameKey0', 'nameKey9', 'nameKeySpace', 'nameKeyShift', 'nameKeyDelete', 'nameSaveButton'])
    check(names(keys).includes(k), `${shape.name}: no ${k} on the name page`);
  const before = await page.evaluate(() => window.hoopfall.state().online.player);
  for (const k of 'AB') {
    await tapButton(page, `${shape.name} key ${k}`, `nameKey${k}`);
    await page.waitForTimeout(40);
  }
  await tapButton(page, `${shape.name} save a short name`, 'nameSaveButton');
  await page.waitForTimeout(1200);
  await shoot(page, shape, 'name-refused');
  const after = await page.evaluate(() => window.hoopfall.state().online.player);
  check(after === before, `${shape.name}: a refused name was taken: ${after}`);
  await tapButton(page, `${shape.name} key C`, 'nameKeyC');
  await tapButton(page, `${shape.name} save`, 'nameSaveButton');
  await waitForState(page, `${shape.name} the name taken`, (s) => s.online.player === 'Abc');
  await shoot(page, shape, 'name-accepted');
  await tapButton(page, `${shape.name} close the name page`, 'nameCloseButton');
  await waitForState(page, `${shape.name} back to the boards`, (s) => s.screen === 'boards');
  await tapButton(page, `${shape.name} close the boards`, 'boardsCloseButton');
  await waitForState(page, `${shape.name} back to game over`, (s) => s.screen === 'gameover');

  // Loading: the server's answer held back a while.
  let release;
  const held = new Promise((r) => { release = r; });
  await page.route('**/api/leaderboard*', async (route) => { await held; await route.continue(); });
  await openBoards(page, `${shape.name} loading`);
  await waitForState(page, `${shape.name} loading`, (s) => s.screen === 'boards');
  await shoot(page, shape, 'boards-loading');
  await checkLayout(page, shape, 'boards loading');
  check(!names(await page.evaluate(() => window.hoopfall.buttons())).some((n) => /^watch/.test(n)),
        `${shape.name}: rows shown while loading`);
  release();
  await waitUntil(page, `${shape.name} loaded`, () => window.hoopfall.buttons().some((b) => b.name === 'watch1'));
  await page.unroute('**/api/leaderboard*');
  await tapButton(page, `${shape.name} close the boards`, 'boardsCloseButton');
  await waitForState(page, `${shape.name} back to game over`, (s) => s.screen === 'gameover');

  // Offline, then a server that fails: the own list with a line saying why.
  for (const [what, answer] of [['boards-offline', (r) => r.abort('internetdisconnected')],
                                ['boards-error', (r) => r.fulfill({ status: 500, body: 'down' })]]) {
    await page.route('**/api/leaderboard*', answer);
    await openBoards(page, `${shape.name} ${what}`);
    await waitUntil(page, `${shape.name} ${what}: the own list`,
                    () => window.hoopfall.buttons().some((b) => b.name === 'bestScoresCloseButton'));
    await shoot(page, shape, what);
    await checkLayout(page, shape, what);
    await page.unroute('**/api/leaderboard*');
    await tapButton(page, `${shape.name} close the own list`, 'bestScoresCloseButton');
    await waitUntil(page, `${shape.name} back to game over`,
                    () => window.hoopfall.buttons().some((b) => b.name === 'leaderboardButton' && b.reachable));
  }
}

await runCases([
  ...shapes.map((shape, i) => [`the boards and the name page at ${shape.name}`, async ({ browser, url }) => {
    const origin = url.replace(/\/$/, '');
    if (i === 0) {
      fs.mkdirSync(shots, { recursive: true });
      seedBoards(origin, [3, 5, 8, 11, 13]);
    }
    stored = await atShape(browser, origin, shape, stored);
  }]),
], { start: startGameServer });
