export async function run(page, file) {
  await page.waitForFunction(() => window.hoopfall.state().overlay === 'consent', null, { timeout: 20000 });
  await page.waitForTimeout(2000);
  const b = (await page.evaluate(() => window.hoopfall.buttons())).find((x) => x.name === 'consentAcceptButton');
  await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
  await page.waitForFunction(() => window.hoopfall.state().overlay === 'interstitial', null, { timeout: 5000 });
  await page.waitForTimeout(300);
  await page.screenshot({ path: file });
}
