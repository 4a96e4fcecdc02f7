// The web game served by hoopfall-server (the release build) instead of the development
// server: it starts and draws under the server's own headers, the page reaches the API on its
// own origin, and a page of another origin is refused.
//   node tests/e2e/game-server.test.mjs    (after scripts/build release and scripts/build web)
import { check, openPhonePage, runCases, startGameServer, waitForFirstFrame } from './harness.mjs';

let server;
await runCases([
  ['the game starts and draws from the game server, nothing blocked by its policy', async ({ browser }) => {
    const { context, page, log } = await openPhonePage(browser, `http://127.0.0.1:${server.port}/`);
    try {
      await waitForFirstFrame(page);
      if (process.env.HF_SHOT) await page.screenshot({ path: process.env.HF_SHOT });
      const blocked = log.filter((l) => /Content Security Policy|Refused to/.test(l));
      check(blocked.length === 0, `blocked: ${blocked.join(' | ')}`);
    } finally {
      await context.close();
    }
  }],
  ['the page reaches the API on its own origin: a player, a name, the board', async ({ browser }) => {
    const { context, page } = await openPhonePage(browser, `http://127.0.0.1:${server.port}/`);
    try {
      await waitForFirstFrame(page);
      const got = await page.evaluate(async () => {
        const made = await fetch('/api/players', { method: 'POST' });
        const { token } = await made.json();
        const named = await fetch('/api/players/me', {
          method: 'PUT', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
          body: JSON.stringify({ name: 'Web Player' }),
        });
        const board = await fetch('/api/leaderboard?period=day');
        const config = await fetch('/api/config');
        return { made: made.status, named: named.status, board: board.status, list: await board.json(),
                 config: config.status, date: board.headers.get('date') };
      });
      check(got.made === 201 && got.named === 200, `player ${got.made}, name ${got.named}`);
      check(got.board === 200 && Array.isArray(got.list), `board ${got.board}`);
      check(got.config === 200, `config ${got.config}`);
      check(/GMT$/.test(got.date || ''), `Date ${got.date}`);
    } finally {
      await context.close();
    }
  }],
  ['a page of another origin is refused', async ({ browser }) => {
    // localhost and 127.0.0.1 are two origins for the browser, one server here.
    const { context, page } = await openPhonePage(browser, `http://localhost:${server.port}/`);
    try {
      await waitForFirstFrame(page);
      const outcome = await page.evaluate(async (port) => {
        try {
          const r = await fetch(`http://127.0.0.1:${port}/api/players`, { method: 'POST' });
          return `answered ${r.status}`;
        } catch (e) {
          return 'blocked';
        }
      }, server.port);
      check(outcome === 'blocked', `another origin's request was ${outcome}`);
      // The one player is the previous case's: none was made for the other origin.
      check((server.log().match(/"player created"/g) || []).length === 1, 'a player was made for the other origin');
    } finally {
      await context.close();
    }
  }],
], { start: async () => {
  server = await startGameServer();
  server.port = Number(new URL(server.url).port);
  return server;
} });
