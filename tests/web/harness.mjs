// What the page's tests share: a static server on 127.0.0.1 that each test file starts and stops,
// Debian's Chromium driven by playwright-core over the DevTools protocol, and the pictures' pixels
// as the exercise's bitmaps hold them, so that a test sees which picture the page shows.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export const dist = process.env.MIRABUND_DIST;
const require = createRequire(path.join(process.env.MIRABUND_NPM, 'package.json'));
const { chromium } = require('playwright-core');

// The browser from PATH, as a family's or a school's would be found; without one the row skips.
function find_chromium() {
  for (const folder of (process.env.PATH || '').split(':')) {
    const candidate = path.join(folder, 'chromium');
    if (folder && fs.existsSync(candidate))
      return candidate;
  }
  console.log('SKIP: chromium is not installed');
  process.exit(77);
}

// Without the background flags Chromium's own connections go out into a closed network.
export function launch(options = {}) {
  return chromium.launch({
    ...options,
    executablePath: find_chromium(),
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--disable-quic'],
  });
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json', '.bmp': 'image/bmp',
};

// Serves the folder root; replaced maps a path of the page ("/bilder/x.bmp") to the bytes served
// in its place, or to null for a 404.
export function serve(root, replaced = {}) {
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, wanted.endsWith('/') ? wanted + 'index.html' : wanted);
    let bytes = wanted in replaced ? replaced[wanted] : null;
    if (!(wanted in replaced) && file.startsWith(root) && fs.existsSync(file) && fs.statSync(file).isFile())
      bytes = fs.readFileSync(file);
    if (bytes === null) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(bytes);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  })));
}

// A page of its own context whose script errors are collected: none may come.
export async function open_page(browser, url, options = {}) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  page.on('console', (message) => message.type() === 'error' && page.errors.push(message.text()));
  await page.goto(url);
  return page;
}

// A hash of RGBA pixels, the same in the page and here.
export function pixel_hash(bytes) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < bytes.length; ++i)
    hash = Math.imul(hash ^ bytes[i], 0x01000193) >>> 0;
  return hash;
}
const pixel_hash_source = pixel_hash.toString();

// The RGBA pixels of a 24-bit bitmap as the exercise's pictures are written: rows bottom-up.
export function bitmap_pixels(file) {
  const bytes = fs.readFileSync(file);
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const height = bytes.readInt32LE(22);
  const stride = Math.ceil(width * 3 / 4) * 4;
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const at = offset + (height - 1 - y) * stride + x * 3;
      rgba.set([bytes[at + 2], bytes[at + 1], bytes[at], 255], (y * width + x) * 4);
    }
  return { width, height, rgba };
}

// The picture's name by the hash of its pixels, for each picture of bilder/.
export function picture_names() {
  const names = new Map();
  const folder = path.join(dist, 'web', 'bilder');
  for (const file of fs.readdirSync(folder))
    names.set(pixel_hash(bitmap_pixels(path.join(folder, file)).rgba), file);
  return names;
}

// The hash of the picture view's pixels at the device's ratio, taken down to one sample a CSS
// pixel (the centre of each block), and whether every block is of one colour: sharp.
export function shown_picture(page) {
  return page.evaluate((hash_source) => {
    const hash = new Function(`return ${hash_source}`)();
    const canvas = document.getElementById('Image1');
    const { width, height } = canvas;
    const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const ratio = Math.round(width / 400);
    const samples = new Uint8Array(400 * 225 * 4);
    let sharp = true;
    for (let y = 0; y < 225; ++y)
      for (let x = 0; x < 400; ++x)
        for (let c = 0; c < 4; ++c) {
          const first = data[((y * ratio) * width + x * ratio) * 4 + c];
          samples[(y * 400 + x) * 4 + c] = first;
          for (let dy = 0; dy < ratio; ++dy)
            for (let dx = 0; dx < ratio; ++dx)
              sharp &&= data[((y * ratio + dy) * width + x * ratio + dx) * 4 + c] === first;
        }
    return { hash: hash(samples), sharp, width, height };
  }, pixel_hash_source);
}

// The quantity that the picture shows, from its name (fzb_07_blau.bmp: 7).
export async function shown_quantity(page, names) {
  const name = names.get((await shown_picture(page)).hash);
  const match = /^fzb_(\d\d)_/.exec(name || '');
  if (!match)
    throw new Error(`the picture shown is no quantity's: ${name}`);
  return Number(match[1]);
}

// What the browser's accessibility tree says, over the DevTools protocol: role and name of each
// node that is not ignored.
export async function accessibility_tree(page) {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  return nodes.filter((node) => !node.ignored).map((node) => ({
    role: node.role?.value, name: node.name?.value, description: node.description?.value,
  }));
}

// The texts that the live regions have announced, in order, from the first call on.
export function listen_to_announcements(page) {
  return page.evaluate(() => {
    window.announced = [];
    for (const region of document.querySelectorAll('[role=status]'))
      new MutationObserver(() => window.announced.push(region.textContent)).observe(region, { childList: true });
  });
}

// A digit from the keypad with Num Lock on, as the keyboard sends it: Playwright's own keypad
// keys are those of Num Lock off.
export async function press_keypad_digit(page, digit) {
  const session = page.cdp ??= await page.context().newCDPSession(page);
  const key = { key: digit, code: `Numpad${digit}`, windowsVirtualKeyCode: 96 + Number(digit), location: 3 };
  await session.send('Input.dispatchKeyEvent', { type: 'keyDown', text: digit, ...key });
  await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
}
