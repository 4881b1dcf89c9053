// The page's limits in headless Chromium, in one run: the start against a bare Emscripten page,
// interleaved; a key to the next picture painted; no timers or animation frames of the
// program's own while a question waits; the page's size, gzipped. Prints PASS or FAIL a limit.
//   MIRABUND_DIST=DIST MIRABUND_NPM=NPM_FOLDER node bench_web.mjs BARE_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, picture_names, serve, shown_quantity } from '../../tests/web/harness.mjs';

const dist = process.env.MIRABUND_DIST;
const [bare] = process.argv.slice(2);
const rounds = 15;

// Before the page's own scripts: the frame in which the picture view first shows a picture, taken
// as painted when the next animation frame begins (so its style, layout and paint count), and a count of the timers and frames that the page asks for, the bench's own aside.
function instrument() {
  const own = { raf: requestAnimationFrame.bind(window) };
  window.asked = { timers: 0, frames: 0 };
  for (const name of ['setTimeout', 'setInterval']) {
    const original = window[name].bind(window);
    window[name] = (...args) => { ++window.asked.timers; return original(...args); };
  }
  window.requestAnimationFrame = (callback) => { ++window.asked.frames; return own.raf(callback); };
  window.drawn_at = new Promise((resolve) => {
    const look = () => {
      const canvas = document.getElementById('Image1');
      if (canvas && canvas.width > 0) {
        const [r, g, b] = canvas.getContext('2d').getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
        if (r || g || b) {
          own.raf(() => resolve(performance.now()));
          return;
        }
      }
      own.raf(look);
    };
    own.raf(look);
  });
  window.bench_frame = () => new Promise((resolve) => own.raf(resolve));
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const limit = (ok, what, figure, bound) => console.log(`${ok ? 'PASS' : 'FAIL'}  ${what}: ${figure}, limit ${bound}`);

async function start_time(browser, url) {
  const context = await browser.newContext();
  await context.addInitScript(instrument);
  const page = await context.newPage();
  await page.goto(url);
  const drawn = await page.evaluate(() => window.drawn_at);
  await context.close();
  return drawn;
}

const program = await serve(path.join(dist, 'web'));
const yardstick = await serve(bare);
const browser = await launch();
try {
  // Interleaved, so that a busy moment of the machine falls on both alike; the first of each warms up.
  const times = { program: [], bare: [] };
  for (let round = 0; round <= rounds; ++round)
    for (const [name, server] of round % 2 ? [['program', program], ['bare', yardstick]] : [['bare', yardstick], ['program', program]]) {
      const time = await start_time(browser, server.url);
      if (round > 0)
        times[name].push(time);
    }
  const ratio = median(times.program) / median(times.bare);
  limit(ratio <= 1.25, 'navigation to the start picture drawn',
        `${median(times.program).toFixed(1)} ms against the bare page's ${median(times.bare).toFixed(1)} ms, ${ratio.toFixed(2)} x`,
        '1.25 x');

  const context = await browser.newContext();
  await context.addInitScript(instrument);
  const page = await context.newPage();
  await page.goto(program.url);
  await page.waitForSelector('#BtStart:focus');
  await page.keyboard.press('Enter');
  // A right answer's last key to the animation frame that paints the next picture, which the key's
  // handler has drawn: nine answers a run, then Stop and Start again, before the pause.
  const names = picture_names();
  const delays = [];
  for (let answer = 1; answer <= 18; ++answer) {
    const quantity = await shown_quantity(page, names);
    if (quantity === 10)
      await page.keyboard.press('1');
    await page.evaluate(() => {
      window.key_frame = new Promise((resolve) => {
        addEventListener('keydown', (event) => {
          const at = event.timeStamp;
          window.bench_frame().then(() => resolve(performance.now() - at));
        }, { once: true, capture: true });
      });
    });
    await page.keyboard.press(String(quantity % 10));
    delays.push(await page.evaluate(() => window.key_frame));
    if (answer % 9 === 0) {
      await page.click('#BtStop');
      await page.click('#BtStart');
    }
  }
  const worst = Math.max(...delays);
  limit(worst <= 16, 'a right answer\'s key to the start of the frame that paints the next picture',
        `median ${median(delays).toFixed(1)} ms, at most ${worst.toFixed(1)} ms over ${delays.length} answers`, '16 ms');

  // Idle: a question waits, the pointer rests outside the windows.
  await page.mouse.move(1, 1);
  const before = await page.evaluate(() => ({ ...window.asked }));
  await page.evaluate(() => new Promise((resolve) => window.bench_frame().then(() => setTimeout(resolve, 3000))));
  const after = await page.evaluate(() => ({ ...window.asked }));
  // The bench's own wait above is one timer.
  const timers = after.timers - before.timers - 1;
  const frames = after.frames - before.frames;
  limit(timers === 0 && frames === 0, 'timers and animation frames of the program\'s own while idle for 3 s',
        `${timers} timers, ${frames} frames`, 'none');
  await context.close();
} finally {
  await browser.close();
  await program.close();
  await yardstick.close();
}

// Each file of the page as a server would send it, gzipped.
function files(folder) {
  return fs.readdirSync(folder, { withFileTypes: true })
    .flatMap((entry) => entry.isDirectory() ? files(path.join(folder, entry.name)) : [path.join(folder, entry.name)]);
}
const gzipped = files(path.join(dist, 'web')).reduce((sum, file) => sum + zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length, 0);
limit(gzipped <= 256 * 1024, 'dist/web/ with its pictures, gzipped', `${(gzipped / 1024).toFixed(1)} KB`, '256 KB');
const single = fs.readFileSync(path.join(dist, 'Mirabund.html'));
console.log(`      the single file Mirabund.html: ${(single.length / 1024).toFixed(1)} KB, ` +
            `${(zlib.gzipSync(single, { level: 9 }).length / 1024).toFixed(1)} KB gzipped`);
