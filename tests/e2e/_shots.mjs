// scratch: screenshots at every shape
import { launchBrowser, startServer } from './harness.mjs';
export const shapes = [
  ['320x568', { viewport: { width: 320, height: 568 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
  ['375x667', { viewport: { width: 375, height: 667 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
  ['390x844-notch', { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, { top: 47, bottom: 34 }],
  ['pixel7', { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true }],
  ['tablet', { viewport: { width: 810, height: 1080 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
  ['tablet-turned', { viewport: { width: 1080, height: 810 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
];
const which = process.argv[2];
const query = process.argv[3] || '?ads=always&consent=yes&seed=2';
const mod = await import('./_shot_' + which + '.mjs');
const server = await startServer();
const browser = await launchBrowser();
for (const [name, device, insets] of shapes) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  if (insets) { const cdp = await context.newCDPSession(page); await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets }); }
  await page.goto(server.url + query);
  await page.waitForFunction(() => window.hoopfall && window.hoopfall.ready, null, { timeout: 60000 });
  try { await mod.run(page, `/tmp/player/shots/${which}-${name}.png`); } catch (e) { console.log(name, e.message); }
  await context.close();
}
await browser.close(); await server.stop();
