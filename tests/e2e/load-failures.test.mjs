// When the web build cannot run, the page says why instead of spinning forever: a browser
// without WebGL 2, a canvas that refuses the program its context, graphics lost while
// playing, and a program that fails to download.
//   node tests/e2e/load-failures.test.mjs    (after `npm ci` in tests/e2e)
import { check, openPhonePage, runCases, waitForFirstFrame } from './harness.mjs';

async function shownError(page) {
  await page.waitForFunction(() => !document.getElementById('error').hidden, null, { timeout: 30000 });
  return page.evaluate(() => ({
    title: document.getElementById('error-title').textContent,
    text: document.getElementById('error-text').textContent,
    loading: !document.getElementById('loading').hidden,
    ready: window.hoopfall.ready,
  }));
}

await runCases([
  ['no WebGL 2: a clear message, the program not started', async ({ browser, url }) => {
    const context = await browser.newContext();
    await context.addInitScript(() => {
      delete window.WebGL2RenderingContext;
    });
    const page = await context.newPage();
    try {
      await page.goto(url);
      const e = await shownError(page);
      check(/WebGL 2/.test(e.title + e.text), `message: ${JSON.stringify(e)}`);
      check(!e.loading && !e.ready, `still loading or ready: ${JSON.stringify(e)}`);
      check(await page.evaluate(() => !document.querySelector('script[src^="hoopfall."]') && !window.Module),
            'the program was started all the same');
    } finally {
      await context.close();
    }
  }],

  ['the program cannot make its context: its own message', async ({ browser, url }) => {
    // The page's check passes; the game's canvas then refuses WebGL 2.
    const context = await browser.newContext();
    await context.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return this.id === 'canvas' && kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    });
    const page = await context.newPage();
    try {
      await page.goto(url);
      const e = await shownError(page);
      check(e.title === 'Hoopfall cannot run' && /WebGL2/.test(e.text), `message: ${JSON.stringify(e)}`);
      check(!e.loading && !e.ready, `still loading or ready: ${JSON.stringify(e)}`);
    } finally {
      await context.close();
    }
  }],

  ['the graphics are lost while playing: a message and a reload button', async ({ browser, url }) => {
    const { context, page } = await openPhonePage(browser, url + '?ads=never');
    try {
      await waitForFirstFrame(page);
      await page.evaluate(() => {
        const gl = document.getElementById('canvas').getContext('webgl2');
        gl.getExtension('WEBGL_lose_context').loseContext();
      });
      const e = await shownError(page);
      check(e.title === 'Hoopfall stopped', `message: ${JSON.stringify(e)}`);
      check(await page.isVisible('#error-reload'), 'no reload button');
    } finally {
      await context.close();
    }
  }],

  ['program does not download: a message and a reload button', async ({ browser, url }) => {
    for (const missing of ['hoopfall.*.wasm', 'hoopfall.*.js']) {
      const context = await browser.newContext();
      await context.route('**/' + missing, (route) => route.fulfill({ status: 404, body: 'not found' }));
      const page = await context.newPage();
      try {
        await page.goto(url);
        const e = await shownError(page);
        check(/could not load/.test(e.title), `${missing}: message: ${JSON.stringify(e)}`);
        check(await page.isVisible('#error-reload'), `${missing}: no reload button`);
        check(!e.ready, `${missing}: reports ready`);
      } finally {
        await context.close();
      }
    }
  }],
]);
