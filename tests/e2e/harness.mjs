// Shared by the browser tests and the web benchmark: serves the web build (building it when
// stale, through scripts/web-serve on a free port), launches the system's Chromium headless
// with software WebGL2, and opens pages the way a phone would (390x844 CSS pixels at 2x,
// touch, mobile viewport).
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export const phone = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
};

// Starts scripts/web-serve on a free port (or, given `folder`, the server alone on that copy of
// the site); resolves to { url, stop() }.
export function startServer({ timeoutMs = 600000, folder = null } = {}) {
  const env = { ...process.env };
  delete env.HF_WEB_HOST;  // tests talk to the loopback only
  const [command, args] = folder ? ['node', [path.join(repoRoot, 'scripts/web-server.mjs'), folder, '0']]
                                 : [path.join(repoRoot, 'scripts/web-serve'), ['0']];
  const child = spawn(command, args, {
    cwd: repoRoot,
    env,
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      child.kill();
      reject(new Error('web-serve did not start in time'));
    }, timeoutMs);
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (!m) return;
      clearTimeout(timer);
      resolve({
        url: m[1],
        stop: () => new Promise((done) => {
          if (child.exitCode !== null) return done();
          child.once('exit', done);
          child.kill('SIGTERM');
        }),
      });
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`web-serve exited with ${code}`));
    });
  });
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (Debian package: chromium)');
}

export async function launchBrowser() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// Opens `url` in a fresh context of `device` (a phone by default); collects the console and
// page errors. `stored`: localStorage entries in place before the game reads them; `init`: a
// script of the test's own, run before the page's (given `initArg`); `insets`: safe-area insets
// in CSS pixels.
export async function openPhonePage(browser, url,
                                    { device = phone, stored = null, init = null, initArg = null, insets = null } = {}) {
  const context = await browser.newContext(device);
  if (stored) {
    await context.addInitScript((entries) => {
      for (const [k, v] of Object.entries(entries)) localStorage.setItem(k, v);
    }, stored);
  }
  if (init) await context.addInitScript(init, initArg);
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(`[${m.type()}] ${m.text()}`));
  page.on('pageerror', (e) => log.push(`[pageerror] ${e.message}`));
  if (insets) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  }
  await page.goto(url);
  return { context, page, log };
}

// Holds the program's download in `context` back until the returned release() is called.
export async function holdProgram(context) {
  let release;
  const held = new Promise((r) => { release = r; });
  await context.route('**/hoopfall.*.wasm', async (route) => {
    await held;
    await route.continue();
  });
  return release;
}

// Waits until the game reports its first drawn frame (or an error); returns firstFrameMs.
export async function waitForFirstFrame(page, timeoutMs = 60000) {
  await page.waitForFunction(() => window.hoopfall && (window.hoopfall.ready || window.hoopfall.error),
                             null, { timeout: timeoutMs });
  const { ready, error, firstFrameMs } = await page.evaluate(() => window.hoopfall);
  if (!ready) throw new Error(`the page reports: ${error}`);
  return firstFrameMs;
}

// The release build's hoopfall-server serving the web build with a fresh SQLite folder (removed
// at stop); resolves to { url, log(), stop() }.
export function startGameServer() {
  const program = path.join(repoRoot, 'build/release/src/server/hoopfall-server');
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'hoopfall-game-server-'));
  const child = spawn(program, ['--site', siteDir, '--data', data, '--listen', '127.0.0.1:0', '--workers', '1'],
                      { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  child.stderr.on('data', (c) => { log += c; });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve({ url: m[1], log: () => log, stop: () => new Promise((done) => {
        child.once('exit', () => {
          fs.rmSync(data, { recursive: true, force: true });
          done();
        });
        child.kill('SIGTERM');
      }) });
    });
    child.once('exit', (code) => reject(new Error(`hoopfall-server exited with ${code}: ${log}`)));
  });
}

// Runs named cases in order against one server and one browser; prints a line per case and
// exits non-zero if any failed. Each case gets { browser, url } and throws to fail. `start`
// starts another server of the same shape ({ url, stop() }).
export async function runCases(cases, { start = startServer } = {}) {
  let server, browser;
  let failed = 0;
  try {
    server = await start();
    browser = await launchBrowser();
    for (const [name, fn] of cases) {
      const t0 = Date.now();
      try {
        await fn({ browser, url: server.url });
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
  }
  console.log(failed ? `${failed} failed` : 'all passed');
  process.exitCode = failed ? 1 : 0;
}

// A copy of the built site in a fresh temporary folder, for a test that changes or stops it.
export const siteDir = path.join(repoRoot, 'build/web/site');
export function copySite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hoopfall-site-'));
  fs.cpSync(siteDir, dir, { recursive: true });
  return dir;
}

// Polls `fn` in the page every ~50 ms until it returns something truthy; fails naming `step`.
export async function waitUntil(page, step, fn, arg, timeoutMs = 30000) {
  const t0 = Date.now();
  for (;;) {
    const v = await page.evaluate(fn, arg);
    if (v) return v;
    if (Date.now() - t0 > timeoutMs) throw new Error(`${step}: not reached in ${timeoutMs} ms`);
    await page.waitForTimeout(50);
  }
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Polls the state every ~50 ms until `done(state)`; every state seen goes to `seen`. Fails
// naming the step, with the last state, when it takes longer than `timeoutMs`.
export async function waitForState(page, step, done, { timeoutMs = 30000, seen = null } = {}) {
  const t0 = Date.now();
  let state;
  for (;;) {
    state = await page.evaluate(() => window.hoopfall.state());
    if (seen) seen.push(state);
    if (done(state)) return state;
    if (Date.now() - t0 > timeoutMs) {
      throw new Error(`${step}: not reached in ${timeoutMs} ms; last state ${JSON.stringify(state)}`);
    }
    await page.waitForTimeout(50);
  }
}

// Taps the centre of the named button where the game says it is drawn.
export async function tapButton(page, step, name) {
  const buttons = await page.evaluate(() => window.hoopfall.buttons());
  const b = buttons.find((x) => x.name === name && x.reachable !== false);
  check(b, `${step}: no ${name} to tap; buttons ${JSON.stringify(buttons.map((x) => x.name))}`);
  await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
}

// From the menu, taps the start button where the game says it is; resolves once a run plays.
export async function startRun(page) {
  await page.waitForFunction(() => window.hoopfall.state().screen === 'menu', null, { timeout: 30000 });
  const start = (await page.evaluate(() => window.hoopfall.buttons())).find((b) => b.name === 'startGameButton');
  if (!start) throw new Error('no start button on the menu');
  await page.touchscreen.tap(start.x + start.width / 2, start.y + start.height / 2);
  await page.waitForFunction(() => window.hoopfall.state().playing, null, { timeout: 5000 });
}
