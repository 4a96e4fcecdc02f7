// The web game served by hoopfall-server (the release build) instead of the development
// server: it starts and draws under the server's own headers, the page reaches the API on its
// own origin, and a page of another origin is refused.
//   node tests/e2e/game-server.test.mjs    (after scripts/build release and scripts/build web)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { check, launchBrowser, openPhonePage, siteDir, waitForFirstFrame } from './harness.mjs';

const repoRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const program = path.join(repoRoot, 'build/release/src/server/hoopfall-server');
const data = fs.mkdtempSync(path.join(os.tmpdir(), 'hoopfall-server-e2e-'));

function startGameServer() {
  const child = spawn(program, ['--site', siteDir, '--data', data, '--listen', '127.0.0.1:0', '--workers', '1'],
                      { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  child.stderr.on('data', (c) => { log += c; });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /serving http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve({ port: Number(m[1]), log: () => log, stop: () => new Promise((done) => {
        child.once('exit', done);
        child.kill('SIGTERM');
      }) });
    });
    child.once('exit', (code) => reject(new Error(`hoopfall-server exited with ${code}: ${log}`)));
  });
}

let server, browser, failed = 0;
const cases = [
  ['the game starts and draws from the game server, nothing blocked by its policy', async () => {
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
  ['the page reaches the API on its own origin: a player, a name, the board', async () => {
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
  ['a page of another origin is refused', async () => {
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
      check(!/player created/.test(server.log()) || (server.log().match(/player created/g) || []).length === 1,
            'a player was created for the other origin');
    } finally {
      await context.close();
    }
  }],
];

try {
  server = await startGameServer();
  browser = await launchBrowser();
  for (const [name, fn] of cases) {
    const t0 = Date.now();
    try {
      await fn();
      console.log(`ok   ${name} (${Date.now() - t0} ms)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${name}: ${e.message}`);
    }
  }
} catch (e) {
  failed++;
  console.log(`FAIL setup: ${e.message}`);
} finally {
  if (browser) await browser.close();
  if (server) await server.stop();
  fs.rmSync(data, { recursive: true, force: true });
}
console.log(failed ? `${failed} failed` : 'all passed');
process.exitCode = failed ? 1 : 0;
