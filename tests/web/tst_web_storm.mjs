// A seeded storm of keys, clicks, taps and pastes over both windows, as a child would make it: the
// page raises no error, and afterwards the exercise still judges. MIRABUND_STORM_SEED and
// MIRABUND_STORM_EVENTS replay or lengthen a storm; a failure names the seed and the events.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { dist, launch, open_page, picture_names, serve, shown_quantity } from './harness.mjs';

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

// A small generator of its own, so that a seed gives the same storm on every machine.
function generator(seed) {
  let state = seed >>> 0;
  return (below) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return Math.floor((state / 2 ** 32) * below);
  };
}

const keys = ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', '?', 'Enter', 'Space', 'Tab', 'Shift+Tab',
              'Escape', 'Backspace', 'Delete', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End',
              'Control+A', 'Control+Z', 'Control+X', 'Control+C'];
const pastes = ['', '7', '10', '??', 'Hallo Welt', '\n\n', '😀', 'x'.repeat(5000)];

test('a storm of input leaves the page without errors and the exercise judging', async () => {
  const seed = Number(process.env.MIRABUND_STORM_SEED || 41);
  const count = Number(process.env.MIRABUND_STORM_EVENTS || 300);
  const random = generator(seed);
  const page = await open_page(browser, server.url, { hasTouch: true });
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  await page.waitForSelector('#BtStart:focus');
  const done = [];
  try {
    for (let event = 0; event < count; ++event) {
      const box = await page.$eval('#desktop', (desktop) => desktop.getBoundingClientRect().toJSON());
      const x = box.left + random(Math.max(1, Math.floor(box.width)));
      const y = box.top + random(Math.max(1, Math.floor(box.height)));
      switch (random(5)) {
      case 0:
      case 1: {
        const key = keys[random(keys.length)];
        done.push(`key ${key}`);
        await page.keyboard.press(key);
        break;
      }
      case 2:
        done.push(`click ${x},${y}`);
        await page.mouse.click(x, y, { button: ['left', 'left', 'right', 'middle'][random(4)] });
        break;
      case 3:
        done.push(`tap ${x},${y}`);
        await page.touchscreen.tap(x, y);
        break;
      default: {
        const text = pastes[random(pastes.length)];
        done.push(`paste ${JSON.stringify(text.slice(0, 20))}`);
        // Where the page has just lost the focus to a context menu the clipboard keeps what it had.
        await page.evaluate((copied) => navigator.clipboard.writeText(copied).catch(() => undefined), text);
        await page.keyboard.press(random(2) ? 'Control+V' : 'Shift+Insert');
      }
      }
      assert.deepEqual(page.errors, []);
    }
    // Afterwards, as a child would: the licence window closed, the run stopped, a new one started.
    await page.keyboard.press('Escape');
    if (await page.isVisible('#BtClose'))
      await page.click('#BtClose');
    if (await page.isVisible('#BtStop'))
      await page.click('#BtStop');
    await page.click('#BtStart');
    for (const digit of String(await shown_quantity(page, names)))
      await page.keyboard.press(digit);
    assert.equal(await page.$eval('#Edit2', (field) => field.value), '1');
    assert.deepEqual(page.errors, []);
  } catch (failure) {
    failure.message += `\nseed ${seed}, events so far:\n  ${done.join('\n  ')}`;
    throw failure;
  }
});
