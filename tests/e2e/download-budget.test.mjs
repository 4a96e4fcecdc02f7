// The whole download stays within the budget: every file the browser fetches from the
// game's origin while the page loads, shows the menu and plays a run (the page, the program,
// its data, icons, workers), each counted gzipped at level 9 from the build folder, stays
// at most 400 KiB. Prints each file raw, gzip and brotli.
//   node tests/e2e/download-budget.test.mjs      (after `npm ci` in tests/e2e)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { check, phone, repoRoot, runCases, startRun } from './harness.mjs';

const kBudget = 400 * 1024;
const out = path.join(repoRoot, 'build/web');
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;

await runCases([
  ['download within the gzip budget', async ({ browser, url }) => {
    const context = await browser.newContext(phone);
    const origin = new URL(url).origin;
    const fetched = new Set();
    context.on('response', (r) => {  // the page's and its workers' (a failed fetch costs nothing)
      const u = new URL(r.url());
      if (u.origin === origin && r.ok()) fetched.add(decodeURIComponent(u.pathname));
    });
    try {
      const page = await context.newPage();
      await page.goto(url + '?consent=no&ads=never');
      await startRun(page);
      await page.waitForTimeout(1000);  // late fetches (a worker's cache) have their chance
    } finally {
      await context.close();
    }
    let total = 0;
    const rows = [];
    for (let rel of [...fetched].sort()) {
      if (rel.endsWith('/')) rel += 'index.html';
      const file = path.join(out, rel);
      check(file.startsWith(out + path.sep) && fs.existsSync(file), `fetched ${rel}, which the build lacks`);
      const body = fs.readFileSync(file);
      const gz = zlib.gzipSync(body, { level: 9 }).length;
      const br = zlib.brotliCompressSync(body, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length },
      }).length;
      total += gz;
      rows.push(`  ${rel.padEnd(28)} ${kib(body.length).padStart(10)} raw ${kib(gz).padStart(10)} gzip ${kib(br).padStart(10)} brotli`);
    }
    console.log(rows.join('\n'));
    console.log(`  total ${kib(total)} gzip of ${kib(kBudget)}`);
    check(fetched.has('/hoopfall.wasm') && fetched.has('/hoopfall.data'), 'the program was not fetched');
    check(total <= kBudget, `the download is ${kib(total)} gzip, over the budget of ${kib(kBudget)}`);
  }],
]);
