// The page on other screens: forced colours keep the yellow answer field with dark text, a device
// pixel ratio of 2 shows the picture in sharp blocks, a phone held upright shows the whole window
// and takes taps, with the digit keyboard; pastes reach every text field.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { dist, launch, open_page, picture_names, serve, shown_picture, shown_quantity } from './harness.mjs';

let server;
let browser;
const names = picture_names();
before(async () => {
  server = await serve(path.join(dist, 'web'));
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const colours = (page, id) => page.$eval(`#${id}`, (field) => {
  const style = getComputedStyle(field);
  return [style.backgroundColor, style.color];
});

test('the answer field stays yellow with dark text under forced colours and a dark scheme', async () => {
  for (const options of [{ forcedColors: 'active' }, { colorScheme: 'dark' }, { forcedColors: 'active', colorScheme: 'dark' }]) {
    const page = await open_page(browser, server.url, options);
    await page.waitForSelector('#BtStart:focus');
    await page.keyboard.press('Enter');
    assert.deepEqual(await colours(page, 'Edit1'), ['rgb(255, 255, 0)', 'rgb(0, 0, 0)'], JSON.stringify(options));
    await page.context().close();
  }
});

test('at a device pixel ratio of 2 the picture fills the device pixels in sharp blocks', async () => {
  const page = await open_page(browser, server.url, { deviceScaleFactor: 2 });
  await page.waitForSelector('#BtStart:focus');
  const start = await shown_picture(page);
  assert.deepEqual([start.width, start.height, start.sharp], [800, 450, true]);
  assert.equal(names.get(start.hash), 'bild_start_mirabund.bmp');
  await page.keyboard.press('Enter');
  assert.ok((await shown_quantity(page, names)) >= 0);
  assert.equal((await shown_picture(page)).sharp, true);
  await page.context().close();
});

// The window is scaled by 360 / 480 there; at 4 / 3 device pixels a CSS pixel the picture's own
// pixels show one to one, so that the test can tell the quantity.
test('a phone held upright shows the whole window and takes taps, with the digit keyboard', async () => {
  const page = await open_page(browser, server.url,
                               { viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true, deviceScaleFactor: 4 / 3 });
  await page.waitForSelector('#BtStart:focus');
  const window = await page.$eval('#Form1', (form) => {
    const box = form.getBoundingClientRect();
    return [box.left, box.right, innerWidth, document.documentElement.scrollWidth];
  });
  assert.ok(window[0] >= 0 && window[1] <= window[2], `window at ${window}`);
  assert.ok(window[3] <= window[2], 'no sideways scrolling');
  assert.equal(await page.$eval('#Edit1', (field) => field.inputMode), 'numeric');
  assert.match(await page.$eval('meta[name=viewport]', (meta) => meta.content), /width=device-width/);
  assert.equal(await page.$eval('body', (body) => getComputedStyle(body).touchAction), 'manipulation');
  await page.tap('#BtStart');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Edit1');
  for (let right = 1; right <= 10; ++right)
    for (const digit of String(await shown_quantity(page, names)))
      await page.keyboard.press(digit);
  await page.tap('#BtStart');
  // After Weiter the answer field has the focus again, so the digit keyboard comes back.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Edit1');
  await page.tap('#Edit1');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('pastes reach every text field; a paste of nothing changes nothing', async () => {
  const page = await open_page(browser, server.url);
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  await page.waitForSelector('#BtStart:focus');
  await page.keyboard.press('Enter');
  const quantity = await shown_quantity(page, names);
  const paste = async (text) => {
    await page.evaluate((copied) => navigator.clipboard.writeText(copied), text);
    await page.keyboard.press('Control+V');
  };
  await paste('');
  assert.equal(await page.$eval('#Edit1', (field) => field.value), '?');
  await paste(String(quantity));
  assert.equal(await page.$eval('#Edit2', (field) => field.value), '1');
  await page.focus('#Edit2');
  await paste('7');
  assert.equal(await page.$eval('#Edit2', (field) => field.value), '1');
  await page.click('#Label3');
  await paste('Eingefügt');
  assert.match(await page.$eval('#Memo1', (memo) => memo.value), /Eingefügt/);
  await page.click('#Edit1');
  await paste('x'.repeat(100000));
  assert.equal(await page.$eval('#Edit2', (field) => field.value), '1');
  assert.deepEqual(page.errors, []);
});
