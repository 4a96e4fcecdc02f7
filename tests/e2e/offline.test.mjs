// The game a player keeps: after one visit it launches with the server gone and the progress
// kept, and a new build on the server is fetched in the background and taken at the next
// launch, with every file of a launch from one build.
//   node tests/e2e/offline.test.mjs          (after `npm ci` in tests/e2e)
// Each case serves its own copy of the built site, so it can stop or rebuild it.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  check, copySite, phone, repoRoot, runCases, startRun, startServer, tapButton, waitForFirstFrame, waitForState,
  waitUntil,
} from './harness.mjs';

// A phone page at `url`, its first frame drawn and the service worker in charge of it.
async function visit(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await waitForFirstFrame(page);
  await waitUntil(page, 'the service worker takes the page', () => !!navigator.serviceWorker.controller);
  return page;
}

// The build's files the page loaded (hashed names), and the build's own list.
async function loadedFiles(page) {
  return page.evaluate(() => performance.getEntriesByType('resource')
    .map((e) => new URL(e.name).pathname.slice(1))
    .filter((n) => /\.[0-9a-f]{10}\.[a-z]+$/.test(n)));
}
const buildRecord = (dir) => JSON.parse(fs.readFileSync(path.join(dir, '.builds.json'), 'utf8'));

await runCases([
  ['after one visit, the game launches with the server gone and keeps its progress', async ({ browser }) => {
    const dir = copySite();
    const server = await startServer({ folder: dir });
    const context = await browser.newContext(phone);
    try {
      // The clumsy bot scores and then misses: a best score is saved.
      const knobs = '?seed=2&ads=never&autoplay=0.05';
      const page = await visit(context, server.url + knobs);
      const build = await page.evaluate(() => window.hoopfall.build);
      await startRun(page);
      const over = await waitUntil(page, 'game over', () => {
        const s = window.hoopfall.state();
        return s.screen === 'gameover' && s;
      }, null, 90000);
      check(over.bestScore >= 1, `no best score to keep: ${JSON.stringify(over)}`);

      await server.stop();
      await page.goto(server.url + '?seed=2&ads=never');
      await waitForFirstFrame(page);
      const back = await page.evaluate(() => ({ build: window.hoopfall.build, state: window.hoopfall.state() }));
      check(back.build === build, `offline launch: build ${back.build}, was ${build}`);
      await waitUntil(page, 'menu offline', () => window.hoopfall.state().screen === 'menu');
      const menu = await page.evaluate(() => window.hoopfall.state());
      check(menu.bestScore === over.bestScore, `offline: best ${menu.bestScore}, was ${over.bestScore}`);
      // With no server to tell the time, the prize machine's countdown waits on it.
      await waitUntil(page, 'the menu\'s buttons pop in',
                      () => window.hoopfall.buttons().some((b) => b.name === 'prizeMachineButton'));
      await tapButton(page, 'prize machine offline', 'prizeMachineButton');
      await waitForState(page, 'prize screen offline', (s) => s.screen === 'prize');
      await page.waitForTimeout(2000);  // the time request has failed by now
      const prize = (await page.evaluate(() => window.hoopfall.state())).prize;
      check(!prize.connected && prize.display === 'connecting', `offline countdown: ${JSON.stringify(prize)}`);
      // ... and the screen says why, in a player's words.
      check(prize.notice === 'no connection: free spins need the internet', `offline notice: ${JSON.stringify(prize)}`);
      await tapButton(page, 'back offline', 'prizeBackButton');
      await startRun(page);
    } finally {
      await context.close();
      await server.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }],

  ['a new build on the server is taken at the next launch, never mixed with the old', async ({ browser }) => {
    const dir = copySite();
    const server = await startServer({ folder: dir });
    const context = await browser.newContext(phone);
    try {
      const first = buildRecord(dir);
      let page = await visit(context, server.url + '?ads=never');
      check(await page.evaluate(() => window.hoopfall.build) === first.build, 'first visit: not the served build');

      // The same program, another page: a new build.
      execFileSync('node', [path.join(repoRoot, 'scripts/web-site.mjs'),
        '--program', path.join(repoRoot, 'build/web'), '--page', path.join(repoRoot, 'web'),
        '--icons', path.join(repoRoot, 'build/web/icons'), '--out', dir, '--note', 'second build']);
      const second = buildRecord(dir);
      check(second.build !== first.build, 'the rebuild made the same build');

      // This launch still plays the stored build; the new one comes in behind it.
      await page.reload();
      await waitForFirstFrame(page);
      const during = await page.evaluate(() => window.hoopfall.build);
      check(during === first.build, `the launch after the rebuild: build ${during}, want the stored ${first.build}`);
      const files = await loadedFiles(page);
      check(files.every((f) => first.current.includes(f)), `old launch loaded files of another build: ${files}`);
      await waitUntil(page, 'the new build stored, the old one dropped',
        (want) => caches.keys().then((k) => k.length === 1 && k[0] === want), 'hoopfall-' + second.build);

      await page.close();
      page = await context.newPage();
      await page.goto(server.url + '?ads=never');
      await waitForFirstFrame(page);
      const after = await page.evaluate(() => window.hoopfall.build);
      check(after === second.build, `next launch: build ${after}, want ${second.build}`);
      const newFiles = await loadedFiles(page);
      check(newFiles.length >= 4 && newFiles.every((f) => second.current.includes(f)),
            `new launch loaded files of another build: ${newFiles}`);
      await waitUntil(page, 'menu of the new build', () => window.hoopfall.state().screen === 'menu');
    } finally {
      await context.close();
      await server.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }],
]);
