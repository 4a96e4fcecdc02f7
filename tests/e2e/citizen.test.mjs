// The web game as a good citizen of the browser and the phone:
// - the content policy holds through a session (menu, shop, challenges, prize, run, revive
//   offer, video, game over),
//   and a page breaking it would be caught;
// - the server sends only the game's files, with the policy, nosniff, referrer policy, types,
//   cache lifetimes, a correct Date and the precompressed encodings;
// - a hidden page pauses the run and its sound, and the same run goes on after a 3-2-1 when it
//   is back (the screen is held awake during the run, not on the menu);
// - a phone held sideways shows the "turn your phone" card over a paused game; upright, it
//   counts 3-2-1 and goes on; no phone shape scrolls;
// - on a slow device the revive offer still counts real seconds.
//   node tests/e2e/citizen.test.mjs          (after `npm ci` in tests/e2e; screenshots in build/e2e/)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { check, openPhonePage, phone, repoRoot, runCases, siteDir, startRun, waitForFirstFrame, waitUntil } from './harness.mjs';

const shots = path.join(repoRoot, 'build/e2e');
fs.mkdirSync(shots, { recursive: true });

// A phone page that records every content-policy violation and console line; `best` is the
// saved best score before the game reads it.
async function openPage(browser, url, { best = null, viewport = phone.viewport } = {}) {
  const opened = await openPhonePage(browser, url, {
    device: { ...phone, viewport },
    stored: best === null ? null : { 'hoopfall.bestScore': 'i:' + best },
    init: () => {
      window.__violations = [];
      document.addEventListener('securitypolicyviolation',
        (e) => window.__violations.push(`${e.violatedDirective} ${e.blockedURI}`));
    },
  });
  await waitForFirstFrame(opened.page);
  return opened;
}

const violations = async (page, log) => [
  ...(await page.evaluate(() => window.__violations)),
  ...log.filter((l) => /Content Security Policy|Refused to/i.test(l)),
];

const state = (page) => page.evaluate(() => window.hoopfall.state());

async function tap(page, name) {
  const b = (await page.evaluate(() => window.hoopfall.buttons())).find((x) => x.name === name && x.reachable);
  check(b, `no ${name} to tap`);
  await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
}

// Screens come in over a moment; their buttons are listed once they can be hit.
const waitForButton = (page, name) => waitUntil(page, `${name} shown`,
  (n) => window.hoopfall.buttons().some((b) => b.name === n && b.reachable), name, 10000);

// From the menu, runs until a miss is offered the revive: the clumsy bot scores and then
// misses (the saved best of 4 is above what it scores). It steers once a drawn frame, so it
// plays differently on a slow or loaded machine: a run that beats the best goes straight to
// game over, and the next run is tried.
async function runToReviveOffer(page) {
  for (let attempt = 1; ; attempt++) {
    await waitUntil(page, 'menu', () => window.hoopfall.state().screen === 'menu', null, 60000);
    await waitForButton(page, 'startGameButton');
    await startRun(page);
    const end = await waitUntil(page, 'revive offer or game over', () => {
      const s = window.hoopfall.state().screen;
      return (s === 'revive' || s === 'gameover') && s;
    }, null, 180000);
    if (end === 'revive') return;
    check(attempt < 3, 'three runs without a revive offer');
    await waitForButton(page, 'restartButton');
    await tap(page, 'restartButton');
    // With ads always ready an interstitial may come between the game over and the menu.
    const next = await waitUntil(page, 'menu or an interstitial', () => {
      const s = window.hoopfall.state();
      return s.overlay === 'interstitial' ? 'ad' : s.screen === 'menu' && s.overlay === 'none' && 'menu';
    }, null, 20000);
    if (next === 'ad') {
      await waitForButton(page, 'overlayCloseButton');
      await tap(page, 'overlayCloseButton');
    }
  }
}

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

// Hides the page the way a switch of apps does, as far as the page can tell.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

await runCases([
  ['no content-policy violation through a session; a page breaking the policy is caught', async ({ browser, url }) => {
    const { context, page, log } = await openPage(browser, url + '?seed=2&ads=always&video=1&autoplay=0.05', { best: 4 });
    try {
      await waitUntil(page, 'menu', () => window.hoopfall.state().screen === 'menu');
      for (const [open, screen, back] of [['customizationButton', 'shop', 'shopBackButton'],
                                          ['challengesButton', 'challenges', 'challengesBackButton'],
                                          ['prizeMachineButton', 'prize', 'prizeBackButton']]) {
        await waitForButton(page, open);
        await tap(page, open);
        await waitUntil(page, screen, (want) => window.hoopfall.state().screen === want, screen);
        await waitForButton(page, back);
        await tap(page, back);
        await waitUntil(page, `menu after the ${screen}`, () => window.hoopfall.state().screen === 'menu');
      }
      await runToReviveOffer(page);
      await tap(page, 'reviveButton');
      await waitUntil(page, 'video', () => window.hoopfall.state().overlay === 'rewarded', null, 5000);
      await waitUntil(page, 'game over', () => window.hoopfall.state().screen === 'gameover', null, 120000);
      const seen = await violations(page, log);
      check(seen.length === 0, `violations in the session:\n${seen.join('\n')}`);
      check(!log.some((l) => l.startsWith('[warning]') && /analytics/.test(l)), 'analytics events as warnings');

      // What an injected script or a tracker would try: each is refused and reported.
      await page.evaluate(() => {
        const s = document.createElement('script');
        s.textContent = 'window.__ran = true';
        document.body.appendChild(s);
        fetch('http://example.invalid/collect').catch(() => {});
        try { eval('1'); } catch { /* refused */ }
      });
      await page.waitForTimeout(300);
      const caught = await violations(page, log);
      check(await page.evaluate(() => !window.__ran), 'an inline script ran');
      for (const d of ['script-src', 'connect-src']) {
        check(caught.some((v) => v.includes(d)), `no ${d} violation reported: ${caught.join(' | ')}`);
      }
    } finally {
      await context.close();
    }
  }],

  ['the server sends only the game files, with the policy, lifetimes and encodings', async ({ url }) => {
    for (const name of ['CMakeCache.txt', 'build.ninja', 'compile_commands.json', '.builds.json', 'sw.js.gz',
                        '..%2FCMakeCache.txt', 'site/index.html', 'hoopfall.js', 'icons/icon-512.png']) {
      const r = await get(url + name);
      check(r.status === 404, `${name}: ${r.status}, want 404`);
    }
    const page = await get(url);
    const h = page.headers;
    check(page.status === 200 && h['content-type'].startsWith('text/html'), `page: ${page.status} ${h['content-type']}`);
    for (const part of ["script-src 'self' 'wasm-unsafe-eval'", "connect-src 'self'", "frame-ancestors 'none'",
                        "object-src 'none'", "default-src 'none'"]) {
      check((h['content-security-policy'] || '').includes(part), `policy lacks ${part}: ${h['content-security-policy']}`);
    }
    check(!/unsafe-inline|unsafe-eval'/.test(h['content-security-policy'].replace("'wasm-unsafe-eval'", '')),
          'policy allows inline or eval');
    check(h['x-content-type-options'] === 'nosniff' && h['referrer-policy'], 'no nosniff or referrer policy');
    check(h['cache-control'] === 'no-cache', `page cached: ${h['cache-control']}`);
    check(Math.abs(Date.parse(h.date) - Date.now()) < 60000, `Date header ${h.date}`);

    const wasm = fs.readdirSync(siteDir).find((f) => /^hoopfall\.[0-9a-f]{10}\.wasm$/.test(f));
    const raw = fs.readFileSync(path.join(siteDir, wasm));
    const cases = [['br, gzip', 'br', zlib.brotliDecompressSync], ['gzip', 'gzip', zlib.gunzipSync], ['', undefined, (b) => b]];
    for (const [accept, coding, decode] of cases) {
      const r = await get(url + wasm, { 'Accept-Encoding': accept });
      check(r.headers['content-type'] === 'application/wasm', `wasm type ${r.headers['content-type']}`);
      check(r.headers['content-encoding'] === coding, `Accept-Encoding "${accept}": sent ${r.headers['content-encoding']}`);
      check(/max-age=31536000/.test(r.headers['cache-control']) && /immutable/.test(r.headers['cache-control']),
            `hashed file lifetime: ${r.headers['cache-control']}`);
      check(decode(r.body).equals(raw), `Accept-Encoding "${accept}": the body is not the file`);
    }
    for (const icon of ['favicon.ico', 'apple-touch-icon.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png',
                        'manifest.webmanifest', 'sw.js']) {
      const r = await get(url + icon);
      check(r.status === 200, `${icon}: ${r.status}`);
    }
  }],

  ['a hidden page pauses the run and its sound; back in view, the same run goes on', async ({ browser, url }) => {
    const { context, page } = await openPage(browser, url + '?seed=3&ads=never&autoplay=0.8');
    try {
      await waitUntil(page, 'menu', () => window.hoopfall.state().screen === 'menu');
      check(!(await page.evaluate(() => window.hoopfall.screenHeld())), 'the screen is held awake on the menu');
      await startRun(page);
      await page.waitForTimeout(1500);
      check(await page.evaluate(() => window.hoopfall.screenHeld()), 'the screen is not held awake during the run');
      await setHidden(page, true);
      const hidden = await state(page);
      await page.waitForTimeout(1500);
      const still = await state(page);
      check(still.frame === hidden.frame, `hidden: the game ran from frame ${hidden.frame} to ${still.frame}`);
      check(still.playing && still.screen === 'run', `hidden: the run ended (${JSON.stringify(still)})`);
      const audio = await page.evaluate(() => window.hoopfall.audio());
      check(audio.every((a) => a !== 'running'), `hidden: sound still running (${audio})`);

      await setHidden(page, false);
      // Back in view the run counts 3-2-1, the world held still, then goes on.
      await page.waitForTimeout(500);
      const counting = await state(page);
      check(counting.screen === 'countdown' && counting.frame === still.frame,
            `back in view: no 3-2-1 before the run moves (${JSON.stringify(counting)})`);
      await waitUntil(page, 'the run after the count', () => window.hoopfall.state().screen === 'run', null, 6000);
      await page.waitForTimeout(500);
      const back = await state(page);
      check(back.frame > still.frame, 'back in view: the game does not run');
      check(back.playing && back.score >= still.score, `back in view: not the same run (${JSON.stringify(back)})`);
      check(back.frame - still.frame < 90, `back in view: the time away was replayed (${back.frame - still.frame} frames)`);
    } finally {
      await context.close();
    }
  }],

  ['a phone held sideways shows the turn card over a paused game; upright, it goes on', async ({ browser, url }) => {
    const { context, page } = await openPage(browser, url + '?seed=3&ads=never&autoplay=0.8');
    try {
      await waitUntil(page, 'menu', () => window.hoopfall.state().screen === 'menu');
      await startRun(page);
      await page.setViewportSize({ width: 844, height: 390 });
      await waitUntil(page, 'turn card', () => window.hoopfall.paused);
      const card = await page.evaluate(() => ({
        shown: getComputedStyle(document.getElementById('turn')).display !== 'none',
        text: document.getElementById('turn').innerText,
      }));
      check(card.shown && /Turn your phone/.test(card.text), `sideways: ${JSON.stringify(card)}`);
      await page.screenshot({ path: path.join(shots, 'turn-card.png') });
      const a = await state(page);
      await page.waitForTimeout(1000);
      const b = await state(page);
      check(a.frame === b.frame && b.playing, `sideways: the game ran on or the run ended (${a.frame} → ${b.frame})`);

      await page.setViewportSize(phone.viewport);
      await waitUntil(page, 'upright again', () => !window.hoopfall.paused);
      const counting = await state(page);
      check(counting.screen === 'countdown' && counting.frame === b.frame,
            `upright: no 3-2-1 before the run moves (${JSON.stringify(counting)})`);
      await waitUntil(page, 'the run after the count', () => window.hoopfall.state().screen === 'run', null, 6000);
      await page.waitForTimeout(500);
      const c = await state(page);
      check(c.frame > b.frame && c.playing, `upright: the run does not go on (${JSON.stringify(c)})`);

      for (const viewport of [{ width: 320, height: 568 }, { width: 412, height: 915 }, { width: 844, height: 390 }]) {
        await page.setViewportSize(viewport);
        const scroll = await page.evaluate(() => {
          window.scrollTo(0, 1000);
          const el = document.scrollingElement;
          return { x: window.scrollX, y: window.scrollY, w: el.scrollWidth - innerWidth, h: el.scrollHeight - innerHeight };
        });
        check(scroll.x === 0 && scroll.y === 0 && scroll.w <= 0 && scroll.h <= 0,
              `${viewport.width}x${viewport.height} scrolls: ${JSON.stringify(scroll)}`);
      }
    } finally {
      await context.close();
    }
  }],

  ['on a slow device the revive offer counts real seconds', async ({ browser, url }) => {
    const { context, page } = await openPage(browser, url + '?seed=2&ads=always&autoplay=0.05', { best: 4 });
    try {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
      await runToReviveOffer(page);
      // The wall-clock time of each change of the counter.
      const changes = [];
      let last = null;
      const t0 = Date.now();
      while (Date.now() - t0 < 8000) {
        const s = await state(page);
        if (s.screen !== 'revive') break;
        if (s.reviveCounter !== last) changes.push([Number(s.reviveCounter), Date.now()]);
        last = s.reviveCounter;
        await page.waitForTimeout(30);
      }
      const ratio = await page.evaluate(() => window.hoopfall.pixelRatio());
      await page.screenshot({ path: path.join(shots, 'revive-slow-device.png') });
      check(changes.length >= 4, `the counter changed only ${changes.length} times: ${JSON.stringify(changes)}`);
      // From the first change seen to the last: whole seconds on the counter, real seconds between.
      const [[n0, w0], [n1, w1]] = [changes[1], changes[changes.length - 1]];
      const perSecond = (w1 - w0) / 1000 / (n0 - n1);
      console.log(`     slow device: ${perSecond.toFixed(2)} s per counted second, drawing at ${ratio.toFixed(2)}x`);
      check(perSecond > 0.75 && perSecond < 1.35, `a counted second took ${perSecond.toFixed(2)} s of real time`);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    } finally {
      await context.close();
    }
  }],
]);
