// The error box in the page: without bilder/ one box before the window, and a damaged picture in
// the middle of a run, each with its message, the page's path, the program's name, and the
// windows taking no input until OK, after which the focus is back where it was.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { accessibility_tree, dist, launch, open_page, picture_names, serve, shown_picture,
         shown_quantity } from './harness.mjs';

let browser;
const names = picture_names();
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const web = path.join(dist, 'web');
const box_text = (page) => page.textContent('#error_box_text');
const box_open = (page) => page.evaluate(() => document.getElementById('error_box')?.open === true);

test('without bilder/ one error box comes before the window, naming the page\'s path', async () => {
  const missing = Object.fromEntries(fs.readdirSync(path.join(web, 'bilder')).map((file) => [`/schule/bilder/${file}`, null]));
  const mounted = Object.fromEntries(['index.html', 'mirabund.js', 'mirabund.wasm', 'mirabund.css']
    .map((file) => [`/schule/${file}`, fs.readFileSync(path.join(web, file))]));
  const server = await serve(web, { ...missing, ...mounted, '/schule/': fs.readFileSync(path.join(web, 'index.html')) });
  try {
    const page = await open_page(browser, `${server.url}schule/`);
    await page.waitForSelector('#error_box[open]');
    assert.equal(await page.isVisible('#Form1'), false);
    assert.equal(await box_text(page),
                 'Datei /schule/bilder/bild_start_mirabund.bmp kann nicht geöffnet werden. No such file or directory.');
    assert.equal(await page.textContent('#error_box_caption'), 'Mirabund');
    const tree = await accessibility_tree(page);
    assert.ok(tree.some((node) => node.role === 'alertdialog' && node.name === 'Mirabund'));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'error_box_ok');
    await page.keyboard.press('Enter');
    assert.equal(await box_open(page), false);
    await page.waitForSelector('#BtStart:focus');
    assert.equal(await page.locator('#error_box').count(), 1);
    // Each picture that is wanted and missing gives its box; the window stays usable after it.
    await page.keyboard.press('Enter');
    await page.waitForSelector('#error_box[open]');
    assert.match(await box_text(page), /^Datei \/schule\/bilder\/fzb_\d\d_blau\.bmp kann nicht geöffnet werden\./);
    await page.click('#error_box_ok');
    assert.deepEqual(page.errors.filter((error) => !error.includes('404')), []);
  } finally {
    await server.close();
  }
});

test('a damaged picture mid-run gives the box, keeps the picture shown, and skips the rest of the answer', async () => {
  const damaged = Buffer.from('BM this is no bitmap');
  const replaced = {};
  for (let quantity = 0; quantity <= 10; ++quantity)
    if (quantity !== 2)
      replaced[`/bilder/fzb_${String(quantity).padStart(2, '0')}_blau.bmp`] = damaged;
  const server = await serve(web, replaced);
  try {
    const page = await open_page(browser, server.url);
    await page.waitForSelector('#BtStart:focus');
    // Start draws until the one good picture comes; each damaged one is a box and leaves the start picture.
    let boxes = 0;
    for (;;) {
      await page.click('#BtStart');
      if (!(await box_open(page)))
        break;
      ++boxes;
      assert.equal(await box_text(page), 'Bitmap ist ungültig.');
      // While the box shows, the window takes no input.
      await page.keyboard.press('3');
      assert.equal(await page.isVisible('#BtStart'), true);
      assert.equal(await page.textContent('#Edit2'), '');
      await page.click('#error_box_ok');
      // The failure skipped the rest of Start: the answer field has no "?", Start stays.
      assert.equal(names.get((await shown_picture(page)).hash), 'bild_start_mirabund.bmp');
      assert.notEqual(await page.$eval('#Edit1', (field) => field.value), '?');
      if (await page.isVisible('#BtStop'))
        await page.click('#BtStop');
      assert.ok(boxes < 200);
    }
    assert.equal(await shown_quantity(page, names), 2);
    // A right answer counts; when the next picture drawn is damaged the box comes and the picture
    // stays (the next drawn may be 2 again, which loads).
    let right = 0;
    do {
      await page.keyboard.press('2');
      ++right;
      assert.equal(await page.$eval('#Edit2', (field) => field.value), String(right));
    } while (!(await box_open(page)) && right < 9);
    assert.equal(await box_open(page), true);
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Edit1');
    assert.equal(await shown_quantity(page, names), 2);
    assert.deepEqual(page.errors, []);
  } finally {
    await server.close();
  }
});
