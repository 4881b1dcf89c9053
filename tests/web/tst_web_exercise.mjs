// The exercise in the browser by real keys and clicks: the start, a whole run to 50 with its
// pauses, wrong answers, Stop in each state, the choice of the largest quantity, the licence
// window, the keyboard's ways through the window, and what screen readers are told.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { accessibility_tree, bitmap_pixels, dist, launch, listen_to_announcements, open_page, picture_names,
         pixel_hash, press_keypad_digit, serve, shown_picture, shown_quantity } from './harness.mjs';

let server;
let browser;
const names = picture_names();
const start_hash = pixel_hash(bitmap_pixels(path.join(dist, 'web', 'bilder', 'bild_start_mirabund.bmp')).rgba);

before(async () => {
  server = await serve(path.join(dist, 'web'));
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function started() {
  const page = await open_page(browser, server.url);
  await page.waitForSelector('#BtStart:focus');
  return page;
}

const focused = (page) => page.evaluate(() => document.activeElement.id);
const value = (page, id) => page.$eval(`#${id}`, (field) => field.value);
const visible = (page, id) => page.isVisible(`#${id}`);

// Types the right answer to the picture shown: ten as "1" then "0".
async function answer(page, keypad = false) {
  const quantity = await shown_quantity(page, names);
  for (const digit of String(quantity))
    await (keypad ? press_keypad_digit(page, digit) : page.keyboard.press(digit));
  return quantity;
}

test('the page opens with its title, the start picture and Start focused', async () => {
  const page = await started();
  assert.equal(await page.title(), 'Mirabund');
  assert.equal(await page.getAttribute('html', 'lang'), 'de');
  assert.equal((await shown_picture(page)).hash, start_hash);
  assert.equal(await focused(page), 'BtStart');
  for (const hidden of ['Edit1', 'BtStop', 'Edit2', 'Label1', 'Label2'])
    assert.equal(await visible(page, hidden), false, hidden);
  assert.equal(await page.textContent('#Label3'), '© 2024–2026 Lena und Tom Birkholz "Rechenzwerge"');
  assert.deepEqual(page.errors, []);
});

test('a whole run to 50 by keys, with a pause after every ten and Weiter', async () => {
  const page = await started();
  await listen_to_announcements(page);
  await page.keyboard.press('Enter');
  assert.equal(await focused(page), 'Edit1');
  assert.equal(await value(page, 'Edit1'), '?');
  assert.equal(await page.textContent('#Label2'), 'Tipp` ein geschwind wie viel da sind?');
  for (let right = 1; right <= 50; ++right) {
    await answer(page, right % 2 === 0);
    assert.equal(await value(page, 'Edit2'), right < 50 ? String(right) : '0');
    if (right % 10 !== 0) {
      assert.equal(await value(page, 'Edit1'), '?');
      continue;
    }
    assert.equal(await visible(page, 'Edit1'), false);
    assert.equal(await focused(page), 'BtStart');
    assert.equal(await page.textContent('#BtStart'), right < 50 ? 'Weiter' : 'Start');
    assert.equal(names.get((await shown_picture(page)).hash), `bilder_richtige_${right}.bmp`);
    if (right < 50)
      await (right % 20 ? page.keyboard.press('Space') : page.click('#BtStart'));
  }
  assert.equal(await visible(page, 'Edit2'), false);
  assert.equal(await visible(page, 'RGAuswahl'), false);
  const announced = await page.evaluate(() => window.announced);
  assert.equal(announced.length, 50);
  assert.equal(announced[0], 'Richtig! Richtige: 1');
  assert.equal(announced[9], 'Richtig! Richtige: 10. Pause, mit Weiter geht es weiter');
  assert.equal(announced[49], 'Richtig! Richtige: 50. Geschafft, die Runde ist zu Ende! Mit Start beginnt eine neue');
  assert.deepEqual(page.errors, []);
});

test('a wrong answer shows "??" and is announced each time; the right one then counts', async () => {
  const page = await started();
  await listen_to_announcements(page);
  await page.click('#BtStart');
  const quantity = await shown_quantity(page, names);
  const wrong = quantity === 1 ? '2' : quantity === 10 ? '5' : '1';
  for (let time = 0; time < 2; ++time) {
    await page.keyboard.press(wrong);
    assert.equal(await value(page, 'Edit1'), '??');
    assert.deepEqual(await page.$eval('#Edit1', (field) => [field.selectionStart, field.selectionEnd]), [0, 0]);
  }
  await answer(page);
  assert.equal(await value(page, 'Edit2'), '1');
  assert.deepEqual(await page.evaluate(() => window.announced),
                   ['Leider falsch, versuch es noch einmal', 'Leider falsch, versuch es noch einmal', 'Richtig! Richtige: 1']);
});

test('Stop in a question and in a pause ends the run; the next starts at 0', async () => {
  const page = await started();
  await page.keyboard.press('Enter');
  await answer(page);
  await page.click('#BtStop');
  assert.equal((await shown_picture(page)).hash, start_hash);
  for (const hidden of ['Edit1', 'BtStop', 'Edit2', 'Label1', 'Label2'])
    assert.equal(await visible(page, hidden), false, hidden);
  assert.equal(await visible(page, 'RGAuswahl'), true);
  await page.click('#BtStart');
  assert.equal(await value(page, 'Edit2'), '0');
  for (let right = 1; right <= 10; ++right)
    await answer(page);
  assert.equal(await page.textContent('#BtStart'), 'Weiter');
  await page.click('#BtStop');
  assert.equal(await page.textContent('#BtStart'), 'Start');
  assert.equal((await shown_picture(page)).hash, start_hash);
  await page.click('#BtStart');
  assert.equal(await value(page, 'Edit2'), '0');
});

test('with the largest quantity 3 only 0 to 3 are asked', async () => {
  const page = await started();
  await page.click('label:has(#RGAuswahl_0)');
  await page.click('#BtStart');
  for (let right = 1; right <= 9; ++right)
    assert.ok((await answer(page)) <= 3);
});

test('Tab goes through the controls in their order; Escape presses nothing', async () => {
  const page = await started();
  await page.keyboard.press('Escape');
  assert.equal(await focused(page), 'BtStart');
  assert.equal(await visible(page, 'RGAuswahl'), true);
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'RGAuswahl_0');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(page), 'BtStart');
  await page.keyboard.press('Space');
  assert.equal(await focused(page), 'Edit1');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'BtStop');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'Edit2');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(page), 'Edit1');
  // Focus from the keyboard selects the whole text, a click does not.
  assert.deepEqual(await page.$eval('#Edit1', (field) => [field.selectionStart, field.selectionEnd]), [0, 1]);
  await page.click('#Edit2');
  await page.click('#Edit1', { position: { x: 40, y: 20 } });
  const [start, end] = await page.$eval('#Edit1', (field) => [field.selectionStart, field.selectionEnd]);
  assert.equal(start, end);
});

test('the licence window opens once beside the exercise, keeps typed text, and hides', async () => {
  const page = await started();
  await page.click('#Label3');
  assert.equal(await visible(page, 'FormLizenz'), true);
  assert.equal(await focused(page), 'Memo1');
  assert.match(await value(page, 'Memo1'), /Mirabund/);
  await page.keyboard.type('Hallo ');
  const kept = await value(page, 'Memo1');
  await page.click('#Label3');
  assert.equal(await page.locator('section.window').count(), 2);
  await page.click('#BtClose');
  assert.equal(await visible(page, 'FormLizenz'), false);
  // The exercise goes on while the window is open.
  await page.click('#Label3');
  await page.click('#BtStart');
  await answer(page);
  assert.equal(await value(page, 'Edit2'), '1');
  assert.equal(await value(page, 'Memo1'), kept);
  assert.ok(kept.includes('Hallo '));
  await page.focus('#BtClose');
  await page.keyboard.press('Enter');
  assert.equal(await visible(page, 'FormLizenz'), false);
});

test('the copyright line shows its tooltip after resting 500 ms, for 2500 ms', async () => {
  const page = await started();
  await page.hover('#Label3');
  const shown_at = Date.now();
  await page.waitForSelector('#Label3_tooltip', { state: 'visible', timeout: 3000 });
  const rested = Date.now() - shown_at;
  assert.ok(rested >= 450, `shown after ${rested} ms`);
  assert.equal(await page.textContent('#Label3_tooltip'), 'Lizenzbedingungen');
  await page.waitForSelector('#Label3_tooltip', { state: 'hidden', timeout: 5000 });
  const gone = Date.now() - shown_at;
  assert.ok(gone >= 2900, `hidden after ${gone} ms`);
});

test('every control has its role and German name for screen readers', async () => {
  const page = await started();
  await page.click('#BtStart');
  await page.click('#Label3');
  const tree = await accessibility_tree(page);
  const has = (role, name, description) =>
    assert.ok(tree.some((node) => node.role === role && node.name === name
                        && (description === undefined || node.description === description)),
              `${role} "${name}" in ${JSON.stringify(tree.filter((node) => node.name))}`);
  has('region', 'Mirabund');
  has('dialog', 'Lizenzbedingungen');
  has('image', 'Bild mit Dingen zum Zählen', 'Wie viele blaue Dinge sind auf dem Bild?');
  has('textbox', 'Antwort', 'Tippe die Anzahl der blauen Dinge ein');
  has('textbox', 'Richtige Antworten', 'So viele Antworten waren in dieser Runde richtig');
  has('button', 'Stop', 'Beendet die Runde');
  has('link', '© 2024–2026 Lena und Tom Birkholz "Rechenzwerge"', 'Öffnet die Lizenzbedingungen');
  has('textbox', 'Lizenzbedingungen', 'Die Bedingungen, unter denen Mirabund benutzt werden darf');
  has('button', 'Schließen');
  await page.click('#BtStop');
  const stopped = await accessibility_tree(page);
  assert.ok(stopped.some((node) => node.role === 'button' && node.name === 'Start'
                         && node.description === 'Beginnt eine Runde oder setzt sie fort'));
  assert.ok(stopped.some((node) => node.role === 'group' && node.name === 'Auswahl'));
  assert.ok(stopped.some((node) => node.role === 'radio' && node.name === '10'));
});
