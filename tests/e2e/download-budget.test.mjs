// The whole download stays within the budget: every file the browser receives from the
// game's origin while the page loads, shows the menu and plays a run (the page, the program,
// its data, icons, workers, whatever the build names them), each counted gzipped at level 9,
// stays within the budget of the whole game, shop, challenges and prize machine included
// (410 KiB, the benchmark record's target in bench/targets.json).
// Prints each file raw, gzip and brotli.
//   node tests/e2e/download-budget.test.mjs      (after `npm ci` in tests/e2e)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { check, phone, repoRoot, runCases, startRun } from './harness.mjs';

const targets = JSON.parse(fs.readFileSync(path.join(repoRoot, 'bench/targets.json'), 'utf8'));
const kBudget = targets['web download'].max * 1024;
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;

await runCases([
  ['download within the gzip budget', async ({ browser, url }) => {
    const context = await browser.newContext(phone);
    const origin = new URL(url).origin;
    const bodies = new Map();  // path: the body as sent, before any transfer encoding
    context.on('response', (r) => {  // the page's and its workers' (a failed fetch costs nothing)
      const u = new URL(r.url());
      if (u.origin !== origin || !r.ok() || bodies.has(u.pathname)) return;
      bodies.set(u.pathname, r.body().catch(() => null));
    });
    try {
      const page = await context.newPage();
      await page.goto(url + '?consent=no&ads=never');
      await startRun(page);
      await page.waitForTimeout(1000);  // late fetches (a worker's cache) have their chance
      for (const [p, body] of bodies) bodies.set(p, await body);
    } finally {
      await context.close();
    }
    let total = 0;
    const rows = [];
    for (const [p, body] of [...bodies].sort()) {
      check(body, `the body of ${p} could not be read`);
      const gz = zlib.gzipSync(body, { level: 9 }).length;
      const br = zlib.brotliCompressSync(body, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length },
      }).length;
      total += gz;
      rows.push(`  ${p.padEnd(32)} ${kib(body.length).padStart(10)} raw ${kib(gz).padStart(10)} gzip ${kib(br).padStart(10)} brotli`);
    }
    console.log(rows.join('\n'));
    console.log(`  total ${kib(total)} gzip of ${kib(kBudget)}`);
    check([...bodies.keys()].some((p) => p.endsWith('.wasm')), 'the program was not fetched');
    check(total <= kBudget, `the download is ${kib(total)} gzip, over the budget of ${kib(kBudget)}`);
  }],
]);
