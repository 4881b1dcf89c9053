// Runs a test program on the driver (tests/driver/driver_web.cpp) in a page of headless Chromium:
// serves the program beside a bare page with the windows' style sheet, gives it the input it asks
// for through the DevTools protocol (playwright-core's keyboard and mouse), and ends with the
// program's exit code, its output passed on.
import fs from 'node:fs';
import path from 'node:path';
import { launch, serve } from './harness.mjs';

const [program, style_sheet, ...program_arguments] = process.argv.slice(2);
const page_source = `<!DOCTYPE html>
<html lang="de"><head><meta charset="utf-8"><link rel="stylesheet" href="mirabund.css"></head>
<body><div id="desktop"></div>
<script>
var Module = {
  arguments: ${JSON.stringify(program_arguments)},
  print: (line) => console.log(line),
  printErr: (line) => console.log(line),
  onExit: (code) => window.mirabund_exit(code),
  onAbort: (reason) => { console.log('aborted: ' + reason); window.mirabund_exit(134); },
};
</script>
<script src="${path.basename(program)}"></script>
</body></html>`;

const server = await serve(path.dirname(program), {
  '/': Buffer.from(page_source),
  '/mirabund.css': fs.readFileSync(style_sheet),
});
// With the scroll bars that playwright hides in headless Chromium, as a desktop's browser shows them.
const browser = await launch({ ignoreDefaultArgs: ['--hide-scrollbars'] });
const context = await browser.newContext();
await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
const page = await context.newPage();
const session = await context.newCDPSession(page);
page.on('console', (message) => console.log(message.text()));
page.on('pageerror', (error) => console.log(`error in the page: ${error}`));

// Each kind of input as the program names it.
const input = {
  press: (key) => page.keyboard.press(key),
  type: (text) => page.keyboard.type(text),
  // A digit of the keypad with Num Lock on, which playwright's keyboard does not know.
  keypad: async (digit) => {
    const key = { key: digit, code: `Numpad${digit}`, windowsVirtualKeyCode: 96 + Number(digit), location: 3 };
    await session.send('Input.dispatchKeyEvent', { type: 'keyDown', text: digit, ...key });
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
  },
  paste: async (text) => {
    await page.evaluate((copied) => navigator.clipboard.writeText(copied), text);
    await page.keyboard.press('Control+V');
  },
  click: (point) => {
    const [x, y] = point.split(' ').map(Number);
    return page.mouse.click(x, y);
  },
};
await page.exposeFunction('mirabund_input', (kind, argument) => input[kind](argument));
let finish;
const exit_code = new Promise((resolve) => { finish = resolve; });
await page.exposeFunction('mirabund_exit', (code) => finish(code));
await page.goto(server.url);
const code = await exit_code;
await browser.close();
await server.close();
process.exit(code);
