// The web game online: served by hoopfall-server, a run played in the browser goes to the
// server on the page's own origin, is replayed there and ranks on the board; the page's state
// tells the queue and the player, never the token.
//   node tests/e2e/online.test.mjs    (after scripts/build release and scripts/build web)
import fs from 'node:fs';
import path from 'node:path';
import { check, openPhonePage, repoRoot, runCases, startGameServer, startRun, tapButton,
         waitForFirstFrame, waitForState } from './harness.mjs';

await runCases([
  ['a run played in the browser is verified by the server and ranks', async ({ browser, url }) => {
    const origin = url.replace(/\/$/, '');
    const { context, page } = await openPhonePage(browser, `${origin}/?ads=never&seed=4&autoplay=0.3`);
    try {
      await waitForFirstFrame(page);
      const before = await page.evaluate(() => window.hoopfall.state().online);
      check(before.server === origin, `server ${JSON.stringify(before)}`);
      check(before.player === null && before.queued === 0, `before a run: ${JSON.stringify(before)}`);
      await startRun(page);
      const over = await waitForState(page, 'game over', (s) => s.screen === 'gameover', { timeoutMs: 120000 });
      const sent = await waitForState(page, 'the queue empties',
                                      (s) => s.online.queued === 0 && s.online.player !== null);
      check(/^Player [0-9a-f]{6}$/.test(sent.online.player), `player ${sent.online.player}`);
      check(!JSON.stringify(sent).includes('token'), 'the state names the token');
      check(sent.online.rejected.length === 0, `refused: ${JSON.stringify(sent.online.rejected)}`);
      const board = await page.evaluate(async () => (await fetch('/api/leaderboard?period=all')).json());
      check(board.length === 1 && board[0].score === over.score,
            `board ${JSON.stringify(board)} for a run of ${over.score}`);
      const stored = await page.evaluate(() => Object.keys(localStorage).filter((k) => /online/.test(k)));
      check(stored.length > 0, 'nothing of the online state in localStorage');

      // By touch: the boards page with its watch buttons, then the name page, offered once
      // after the first verified run, with a name the server refuses and one it takes.
      const shots = path.join(repoRoot, 'build/e2e');
      fs.mkdirSync(shots, { recursive: true });
      await waitForState(page, 'the name page offered', (s) => s.screen === 'name');
      await tapButton(page, 'close the name page', 'nameCloseButton');
      await waitForState(page, 'the name page closed', (s) => s.screen === 'gameover');
      await tapButton(page, 'open the boards', 'leaderboardButton');
      await waitForState(page, 'the boards page', (s) => s.screen === 'boards');
      await page.waitForFunction(() => window.hoopfall.buttons().some((b) => b.name === 'watch1'),
                                 null, { timeout: 20000 });
      await page.screenshot({ path: path.join(shots, 'online-boards.png') });
      await tapButton(page, 'open the name page', 'boardsNameButton');
      await waitForState(page, 'the name page', (s) => s.screen === 'name');
      const type = async (keys) => {
        for (const k of keys) {
          await tapButton(page, `key ${k}`, `nameKey${k}`);
          await page.waitForTimeout(60);
        }
      };
      await type('AB');
      await tapButton(page, 'save a short name', 'nameSaveButton');
      await page.waitForTimeout(1500);
      await page.screenshot({ path: path.join(shots, 'online-name-refused.png') });
      const refused = await page.evaluate(() => window.hoopfall.state().online.player);
      check(refused === sent.online.player, `a refused name was taken: ${refused}`);
      await type('C');
      await tapButton(page, 'save', 'nameSaveButton');
      await waitForState(page, 'the name taken', (s) => s.online.player === 'Abc');
      const named = await page.evaluate(async () => (await fetch('/api/leaderboard?period=all')).json());
      check(named[0].name === 'Abc', `board ${JSON.stringify(named)}`);

      // A board row's run plays in the page's watch view to the row's score, at x4 from the
      // watch bar; nothing of it reaches the server or the page's store, and Back returns.
      await tapButton(page, 'close the name page', 'nameCloseButton');
      await waitForState(page, 'the boards again', (s) => s.screen === 'boards');
      await page.waitForFunction(() => window.hoopfall.buttons().some((b) => b.name === 'watch1'),
                                 null, { timeout: 20000 });
      const storeBefore = await page.evaluate(() => JSON.stringify(localStorage));
      const intoWatch = page.waitForEvent('load', { timeout: 30000 });
      await tapButton(page, 'watch the top run', 'watch1');
      await intoWatch;
      check(/#watch=/.test(page.url()), `the page ${page.url()}`);
      await waitForFirstFrame(page);
      await waitForState(page, 'the watch view', (s) => s.screen === 'watch');
      await page.click('.watch-speed:nth-of-type(4)');
      const watched = await waitForState(page, 'the watched run ends',
                                         (s) => s.screen === 'watch' && s.watch.ended,
                                         { timeoutMs: 120000 });
      check(watched.watch.speed === 4, `speed ${watched.watch.speed}`);
      check(watched.lastRun && watched.lastRun.score === named[0].score,
            `watched ${JSON.stringify(watched.lastRun)} for a row of ${named[0].score}`);
      await page.waitForSelector('.watch-card:not([hidden])', { timeout: 5000 });
      await page.screenshot({ path: path.join(shots, 'online-watch.png') });
      check(await page.evaluate(() => JSON.stringify(localStorage)) === storeBefore,
            'watching changed the page\'s store');
      const after = await page.evaluate(async () => (await fetch('/api/leaderboard?period=all')).json());
      check(after.length === 1, `the watched run was submitted: ${JSON.stringify(after)}`);
      const outOfWatch = page.waitForEvent('load', { timeout: 30000 });
      await page.click('.watch-back');
      await outOfWatch;
      check(!/#watch=/.test(page.url()), `the page ${page.url()}`);
      await waitForFirstFrame(page);
      await waitForState(page, 'back in the game', (s) => s.screen !== 'watch' && s.screen !== 'loading');
    } finally {
      await context.close();
    }
  }],
], { start: startGameServer });
