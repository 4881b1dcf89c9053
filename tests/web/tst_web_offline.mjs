// The page without a network after its first visit, through its service worker, and the single
// file opened from file:// without a server.
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { dist, launch, open_page, picture_names, serve, shown_picture, shown_quantity } from './harness.mjs';

let browser;
const names = picture_names();
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

async function run_to_first_answer(page) {
  await page.waitForSelector('#BtStart:focus');
  assert.equal(names.get((await shown_picture(page)).hash), 'bild_start_mirabund.bmp');
  await page.keyboard.press('Enter');
  await page.keyboard.press(String(await shown_quantity(page, names))[0]);
  if (await page.isVisible('#Edit1') && (await page.$eval('#Edit1', (field) => field.value)).startsWith('1'))
    await page.keyboard.press('0');
  assert.equal(await page.$eval('#Edit2', (field) => field.value), '1');
}

test('after the first visit the page reloads and runs offline, pictures included', async () => {
  const server = await serve(path.join(dist, 'web'));
  const page = await open_page(browser, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.context().setOffline(true);
  await server.close();
  await page.reload();
  await run_to_first_answer(page);
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('the single file runs from file:// with its pictures inside', async () => {
  const page = await open_page(browser, pathToFileURL(path.join(dist, 'Mirabund.html')).href);
  assert.equal(await page.title(), 'Mirabund');
  await run_to_first_answer(page);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
