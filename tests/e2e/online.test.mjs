// The web game online: served by hoopfall-server, a run played in the browser goes to the
// server on the page's own origin, is replayed there and ranks on the board; the page's state
// tells the queue and the player, never the token.
//   node tests/e2e/online.test.mjs    (after scripts/build release and scripts/build web)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { check, launchBrowser, openPhonePage, repoRoot, siteDir, startRun, waitForFirstFrame,
         waitForState } from './harness.mjs';

const program = path.join(repoRoot, 'build/release/src/server/hoopfall-server');
const data = fs.mkdtempSync(path.join(os.tmpdir(), 'hoopfall-online-e2e-'));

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
  ['a run played in the browser is verified by the server and ranks', async () => {
    const origin = `http://127.0.0.1:${server.port}`;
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
