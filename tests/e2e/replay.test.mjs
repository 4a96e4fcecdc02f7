// One simulation on every host: runs played in Chromium through the real page (the bot
// steering through the page's input, a start tapped by a finger) are fetched with
// window.hoopfall.replay() and replayed by the native hoopfall-sim, which must end each on the
// same score, perfects, throws and game-over frame as the browser's run; the native trace of
// it is the same twice. Default runs at several skills, challenges that together have every
// effect (8: small; 13: speed, flipped view, exact, reversed; 14: bursts, only perfects, time
// limit) and a run with a revive taken. The other way round, a native recording watched in the
// browser (#watch=..., at x4 through the watch bar, the finger tapping the game all along)
// ends on the native score and leaves the page's store and events as they were; the game-over
// screen's share button copies a link that carries the run's replay.
//   node tests/e2e/replay.test.mjs     (after scripts/build release and web)
//   HF_REPLAY_SWEEP=N for a longer sweep (bench/replay/sweep.sh)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { check, openPhonePage, repoRoot, runCases, startRun, waitForFirstFrame } from './harness.mjs';

const sim = path.join(repoRoot, 'build/release/src/app/hoopfall-sim');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'hoopfall-replay-'));
const state = (page) => page.evaluate(() => window.hoopfall.state());

async function waitFor(page, what, fn, arg, timeout) {
  await page.waitForFunction(fn, arg, { timeout, polling: 100 }).catch(async () => {
    throw new Error(`${what} never came: ${JSON.stringify(await state(page))}`);
  });
}

async function tap(page, name, timeout = 20000) {
  await waitFor(page, `button ${name}`, (n) => window.hoopfall.buttons().some((b) => b.name === n && b.reachable),
                name, timeout);
  const b = (await page.evaluate(() => window.hoopfall.buttons())).find((x) => x.name === name && x.reachable);
  await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
}

function replayNatively(bytes, name) {
  const file = path.join(work, name + '.rec');
  fs.writeFileSync(file, bytes);
  const run = () => execFileSync(sim, ['--replay', file, '--trace', '--json'], { encoding: 'utf8' });
  const out = run();
  check(out === run(), `${name}: two native replays differ`);
  const at = out.lastIndexOf('\n{');
  return { report: JSON.parse(out.slice(at + 1)), trace: out.slice(0, at) };
}

// Plays one run on the page and checks the native replay of it. `query`: the page's knobs;
// `play`: what the finger does once the page shows its menu.
async function playAndCompare({ browser, url }, name, query, play, stored = null, after = null) {
  const { context, page, log } = await openPhonePage(browser, url + query, { stored });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
  try {
    await waitForFirstFrame(page);
    await play(page);
    await waitFor(page, 'the game over', () => {
      const r = window.hoopfall.state().lastRun;
      return r && r.gameoverFrame >= 0 && window.hoopfall.replay().length > 0;
    }, null, 240000);
    const web = (await state(page)).lastRun;
    const bytes = Buffer.from(await page.evaluate(() => Array.from(window.hoopfall.replay())));
    check(bytes.subarray(0, 4).toString() === 'HFRP', `${name}: not a binary replay`);
    const { report, trace } = replayNatively(bytes, name);
    const native = report.runs[report.runs.length - 1];
    check(native !== undefined, `${name}: the native replay played no run`);
    for (const k of ['score', 'perfects', 'ballsThrown', 'frames', 'gameoverFrame'])
      check(web[k] === native[k], `${name}: ${k} is ${web[k]} in the browser, ${native[k]} natively`);
    check(trace.includes(`gameover ${web.score}`), `${name}: no game over in the native trace`);
    const errors = log.filter((l) => l.startsWith('[pageerror]'));
    check(errors.length === 0, `${name}: page errors:\n${errors.join('\n')}`);
    console.log(`  ${name}: score ${web.score}, ${web.frames} frames, ${bytes.length} bytes`);
    if (after) await after(page, bytes);
    return { web, native, bytes };
  } finally {
    await context.close();
  }
}

const defaultRun = (skill, seed) => [`default run, skill ${skill}, seed ${seed}`, (env) =>
  playAndCompare(env, `default-${skill}-${seed}`, `?ads=never&seed=${seed}&autoplay=${skill}`, startRun)];
const challengeRun = (n, seed) => [`challenge ${n}, seed ${seed}`, (env) =>
  playAndCompare(env, `challenge-${n}`, `?ads=never&seed=${seed}&autoplay=1&challenge=${n}`, async () => {})];

const sweep = Number(process.env.HF_REPLAY_SWEEP || 0);
const cases = [
  defaultRun(0.4, 3),
  defaultRun(0.7, 5),
  challengeRun(8, 2),
  challengeRun(13, 4),
  challengeRun(14, 6),
  ['a revive taken', (env) => playAndCompare(env, 'revive', '?ads=always&video=1&seed=2&autoplay=0.05', async (page) => {
    await startRun(page);
    await waitFor(page, 'the revive offer', () => window.hoopfall.state().screen === 'revive', null, 120000);
    await tap(page, 'reviveButton');
    await waitFor(page, 'the run again', () => window.hoopfall.state().playing, null, 30000);
    check((await state(page)).lastRun.revived, 'the revive was not taken');
  }, { 'hoopfall.bestScore': 'i:4' },  // a revive is offered once there is a best to beat
  async (page, bytes) => {  // the game-over screen's share button: the link carries the replay
    await waitFor(page, 'the game-over screen', () => window.hoopfall.state().screen === 'gameover', null, 30000);
    await tap(page, 'shareButton');
    await waitFor(page, 'the confirmation', () => window.hoopfall.state().shareNote === 'Link copied', null, 5000);
    const link = await page.evaluate(() => navigator.clipboard.readText());
    const m = /#watch=([A-Za-z0-9_-]+)$/.exec(link);
    check(m, `the copied link carries no replay: ${link}`);
    const copied = Buffer.from(m[1].replace(/-/g, '+').replace(/_/g, '/'), 'base64');
    check(copied.equals(bytes), 'the shared link is not the run\'s replay');
    await page.screenshot({ path: path.join(repoRoot, 'build/e2e/share.png') });
  })],
  ['a native recording watched in the browser', async ({ browser, url }) => {
    const file = path.join(work, 'native.rec');
    execFileSync(sim, ['--autoplay=0.7', '--seed', '21', '--record', file]);
    const { report } = replayNatively(fs.readFileSync(file), 'native');
    const native = report.runs[report.runs.length - 1];
    const text = fs.readFileSync(file).toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    const stored = { 'hoopfall.bestScore': 'i:123456', 'hoopfall.ball': 's:BallMint' };
    const { context, page, log } = await openPhonePage(browser, url + '#watch=' + text, { stored });
    try {
      await waitForFirstFrame(page);
      const before = await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
      check((await state(page)).screen === 'watch', `not watching: ${JSON.stringify(await state(page))}`);
      const x4 = await page.locator('.watch-speed', { hasText: '×4' }).boundingBox();
      await page.touchscreen.tap(x4.x + x4.width / 2, x4.y + x4.height / 2);
      await page.waitForTimeout(700);
      await page.screenshot({ path: path.join(repoRoot, 'build/e2e/watch.png') });
      for (let i = 0; i < 12 && !(await state(page)).watch.ended; ++i) {  // taps change nothing
        await page.touchscreen.tap(60 + 25 * i, 300 + 20 * i);
        await page.waitForTimeout(400);
      }
      await waitFor(page, 'the end of the replay', () => window.hoopfall.state().watch.ended, null, 240000);
      const s = await state(page);
      check(s.watch.speed === 4, `speed ${s.watch.speed}, not 4`);
      check(s.screen === 'watch', `screen ${s.screen} while watching`);
      for (const k of ['score', 'ballsThrown', 'gameoverFrame'])
        check(s.lastRun[k] === native[k], `watched ${k} ${s.lastRun[k]}, native ${native[k]}`);
      await waitFor(page, 'the game-over card', () => !document.querySelector('.watch-card').hidden, null, 5000);
      const card = await page.locator('.watch-score').textContent();
      check(card === String(native.score), `the card shows ${card}, the run scored ${native.score}`);
      await page.screenshot({ path: path.join(repoRoot, 'build/e2e/watch-end.png') });
      const after = await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
      check(after === before, `watching changed the store:\n${before}\n${after}`);
      const events = await page.evaluate(() => window.hoopfall.events());
      check(events.length === 0, `watching sent ${events.length} events`);
      const errors = log.filter((l) => l.startsWith('[pageerror]'));
      check(errors.length === 0, `page errors:\n${errors.join('\n')}`);
      console.log(`  watched: score ${s.lastRun.score}, ${s.frame} frames`);
    } finally {
      await context.close();
    }
  }],
];
for (let i = 0; i < sweep; ++i) {
  cases.push(defaultRun([0.2, 0.35, 0.5, 0.6, 0.7][i % 5], 100 + i));
  cases.push(challengeRun(1 + (i % 42), 200 + i));
}
const only = process.env.HF_REPLAY_ONLY;  // a part of a case's name: that case alone
try {
  await runCases(only ? cases.filter(([name]) => name.includes(only)) : cases);
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
