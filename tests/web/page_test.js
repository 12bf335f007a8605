// The page in Debian's chromium, served from 127.0.0.1 by this test: its canvas against the
// native program's headless snapshots of the same runs, the settings kept across a reload, the
// saver ending on real input (or asking for its password), and what the page itself does.
//   node page_test.js WEB_DIR NATIVE_TESSARING NODE_MODULES
'use strict';
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { test, before, after } = require('node:test');

const [webDir, nativeBinary, nodeModules] = process.argv.slice(2);
const puppeteer = require(path.join(nodeModules, 'puppeteer-core'));

const kClock = '1700000000';   // the same wall clock, so the same random seed, on both sides
const kPromptTop = [180, 159, 461, 255];   // the unlock prompt on 640x480, above its field
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaring-web-'));
let server, origin, browser;

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png' };

// /native/NAME from the scratch folder, everything else from the built page.
function serve(req, res) {
  const url = new URL(req.url, 'http://127.0.0.1');
  const [dir, rel] = url.pathname.startsWith('/native/') ? [scratch, url.pathname.slice(8)]
                                                         : [webDir, url.pathname.slice(1) || 'index.html'];
  const file = path.join(dir, path.normalize(rel));
  if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
}

// The native program's picture of a run: tessaring --display headless ... --snapshot MS:NAME.png,
// with an input script if given.
function nativeSnapshot(name, { screen, ms, tail, windir, input }) {
  const dir = windir || fs.mkdtempSync(path.join(scratch, 'windir-'));
  try {
    execFileSync(nativeBinary, ['--display', 'headless', '--windir', dir, '--screen', screen, '--clock', kClock,
                                '--stop-at', String(ms), '--snapshot', `${ms}:${path.join(scratch, name)}.png`,
                                ...(input ? ['--input', input] : []), '--', tail], { stdio: 'ignore' });
  } catch (e) {
    if (e.status !== 3 && e.status !== 4) throw e;   // stopped at its bound, or nothing left to happen
  }
  return `/native/${name}.png`;
}

async function finished(page) {
  await page.waitForFunction(() => ['stopped', 'ended'].includes(document.documentElement.dataset.state),
                             { timeout: 20000 });
  return page.evaluate(() => ({ state: document.documentElement.dataset.state,
                                exit: Number(document.documentElement.dataset.exit) }));
}

// How many pixels of the canvas differ from the picture at url ('' when it is the same picture),
// within the rectangle [left, top, right, bottom] if given.
function differences(page, url, rect) {
  return page.evaluate(async (url, rect) => {
    const img = new Image();
    img.src = url;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const want = g.getImageData(0, 0, c.width, c.height).data;
    const screen = document.getElementById('screen');
    if (screen.width !== c.width || screen.height !== c.height)
      return `the canvas is ${screen.width}x${screen.height}, the native screen ${c.width}x${c.height}`;
    const got = screen.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const [left, top, right, bottom] = rect || [0, 0, c.width, c.height];
    let n = 0;
    for (let y = top; y < bottom; ++y)
      for (let i = (y * c.width + left) * 4; i < (y * c.width + right) * 4; i += 4)
        if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) ++n;
    return n ? `${n} pixels differ` : '';
  }, url, rect);
}

// A page in a browser context of its own: its storage starts empty.
async function freshPage() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('close', () => context.close());
  return page;
}

// The program has handled all the page's input and sleeps in its wait.
function idle(page) {
  return page.waitForFunction(() => {
    const m = window.tessaringModule;
    return m && m.tessWake && m.tessInput.length === 0;
  }, { timeout: 20000 });
}

before(async () => {
  server = http.createServer(serve);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  const args = ['--headless=new', '--disable-gpu'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');   // chromium refuses root otherwise
  browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args, headless: true });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

test('the canvas equals the native screen, pixel for pixel', async (t) => {
  const cases = [
    { name: 'intro', screen: '640x480', ms: 3000, tail: '/s' },
    { name: 'kaleidoscope', screen: '800x600', ms: 30000, tail: '/s' },
    { name: 'settings', screen: '640x480', ms: 1000, tail: '/c' },
  ];
  for (const c of cases)
    await t.test(c.name, async () => {
      const page = await freshPage();
      const want = nativeSnapshot(c.name, c);
      await page.goto(`${origin}/?screen=${c.screen}&stop-at=${c.ms}&clock=${kClock}&scale=1&args=${c.tail}`);
      assert.equal((await finished(page)).state, 'stopped');
      assert.equal(await differences(page, want), '');
      await page.close();
    });
});

test('what the settings dialog stores is back after a reload', async () => {
  // The native program types the same into its dialog, for the picture of the reopened one.
  const windir = fs.mkdtempSync(path.join(scratch, 'windir-'));
  const script = path.join(scratch, 'typing.txt');
  fs.writeFileSync(script, '0 char 250\n10 key RETURN\n');
  assert.throws(() => execFileSync(nativeBinary, ['--display', 'headless', '--windir', windir, '--input', script,
                                                  '--stop-at', '1000', '--', '/c'], { stdio: 'ignore' }),
                { status: 1 });
  const want = nativeSnapshot('settings-typed', { screen: '640x480', ms: 1000, tail: '/c', windir });

  const page = await freshPage();
  await page.goto(`${origin}/?screen=640x480&scale=1&args=/c`);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'running');
  await page.keyboard.type('250');
  await page.keyboard.press('Enter');
  assert.deepEqual(await finished(page), { state: 'ended', exit: 1 });

  await page.goto(`${origin}/?screen=640x480&stop-at=1000&clock=${kClock}&scale=1&args=/c`);
  await finished(page);
  assert.equal(await differences(page, want), '');
  await page.close();
});

test('the About box opened from the keyboard equals the native one', async () => {
  const script = path.join(scratch, 'about.txt');
  fs.writeFileSync(script, '50 key ALT+I\n');
  const want = nativeSnapshot('about', { screen: '640x480', ms: 100, tail: '/c', input: script });
  const page = await freshPage();
  await page.goto(`${origin}/?screen=640x480&scale=1&args=/c`);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'running');
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyI');
  await page.keyboard.up('Alt');
  await idle(page);
  assert.equal(await differences(page, want), '');
  await page.close();
});

// Opens the page with the pointer resting at (x, y) before the program starts: the program is
// held back until the page has seen the pointer, so a saver measures its movements from there.
async function openWithPointer(page, query, x, y) {
  await page.setRequestInterception(true);
  let held;
  const program = new Promise((resolve) => { held = resolve; });
  page.on('request', (req) => (req.url().endsWith('/tessaring.js') ? held(req) : req.continue()));
  await page.goto(`${origin}/?${query}`, { waitUntil: 'domcontentloaded' });
  await page.mouse.move(x, y);   // resolves once the page has handled the event
  (await program).continue();
  await page.waitForFunction(() => document.documentElement.dataset.state === 'running');
}

test('a pointer movement of 20 pixels ends the saver with 0, one of 2 does not', async () => {
  const page = await freshPage();
  await openWithPointer(page, 'screen=640x480&scale=1&args=/s', 100, 100);
  await idle(page);
  await page.mouse.move(102, 100);
  await idle(page);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.state), 'running');
  await page.mouse.move(122, 100);
  assert.deepEqual(await finished(page), { state: 'ended', exit: 0 });
  // Then the page offers to start again, or the settings.
  const links = await page.$$eval('#after:not([hidden]) a', (as) => as.map((a) => [a.textContent, a.search]));
  assert.deepEqual(links, [['Noch einmal starten', '?screen=640x480&scale=1&args=%2Fs'],
                           ['Einstellungen', '?screen=640x480&scale=1&args=%2Fc']]);
  await page.close();
});

test('a key or a button ends the saver with 0', async (t) => {
  const inputs = {
    key: (page) => page.keyboard.press('KeyA'),
    button: (page) => page.mouse.down({ button: 'right' }),
  };
  for (const [name, send] of Object.entries(inputs))
    await t.test(name, async () => {
      const page = await freshPage();
      await openWithPointer(page, 'screen=640x480&scale=1&args=/s', 100, 100);
      await idle(page);
      await send(page);
      assert.deepEqual(await finished(page), { state: 'ended', exit: 0 });
      await page.close();
    });
});

test('with password protection on, a movement brings up the unlock prompt', async () => {
  const page = await freshPage();
  await page.goto(`${origin}/?screen=640x480&scale=1&args=/c`);
  await page.waitForFunction(() => document.documentElement.dataset.state === 'running');
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyK');   // &Kennwortschutz
  await page.keyboard.up('Alt');
  await page.keyboard.press('Enter');
  assert.deepEqual(await finished(page), { state: 'ended', exit: 1 });

  await openWithPointer(page, 'screen=640x480&scale=1&args=/s', 100, 100);
  await idle(page);
  await page.mouse.move(130, 130);
  await idle(page);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.state), 'running');
  // The prompt's caption, icon and text as the native one has them (the saver goes on around
  // it, and the caret in its field blinks).
  const windir = fs.mkdtempSync(path.join(scratch, 'windir-'));
  fs.writeFileSync(path.join(windir, 'control.ini'), '[Screen Saver.Korvane Tsrg]\nPWProtected=1\n');
  const script = path.join(scratch, 'unlock.txt');
  fs.writeFileSync(script, '100 move 300 200\n200 move 330 230\n');
  const want = nativeSnapshot('unlock', { screen: '640x480', ms: 400, tail: '/s', windir, input: script });
  assert.equal(await differences(page, want, kPromptTop), '');
  await page.keyboard.press('Enter');   // no password is set: the empty one unlocks
  assert.deepEqual(await finished(page), { state: 'ended', exit: 0 });
  await page.close();
});

test('the screen fills the window, each of its pixels a whole number of device pixels', async () => {
  const page = await freshPage();
  await page.setViewport({ width: 300, height: 200, deviceScaleFactor: 2 });
  // At 2 device pixels to the CSS pixel the default zoom is 2: a screen pixel is a CSS pixel.
  for (const [query, want] of [['', [300, 200, 300, 200]], ['scale=1', [300, 200, 600, 400]],
                               ['scale=3&screen=40x30', [60, 45, 40, 30]]]) {
    await page.goto(`${origin}/?stop-at=0&${query}`);
    await finished(page);
    const got = await page.$eval('#screen', (c) => {
      const r = c.getBoundingClientRect();
      return [r.width, r.height, c.width, c.height];
    });
    assert.deepEqual(got, want, query);
  }
  await page.close();
});

test('a browser without WebAssembly gets a plain sentence', async () => {
  const page = await freshPage();
  await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await page.goto(`${origin}/`);
  assert.equal((await finished(page)).state, 'ended');
  assert.match(await page.$eval('#message', (m) => m.textContent), /cannot run WebAssembly/);
  await page.close();
});

test('a picture dropped on the page is the desktop of the next run', async () => {
  const page = await freshPage();
  await page.goto(`${origin}/?screen=64x48&stop-at=0&scale=1&args=/s`);
  assert.equal((await finished(page)).state, 'stopped');
  const want = await page.evaluate(async () => {
    const c = document.createElement('canvas');
    c.width = 64;
    c.height = 48;
    const g = c.getContext('2d');
    g.fillStyle = '#123456';
    g.fillRect(0, 0, 64, 48);
    g.fillStyle = '#fedcba';
    g.fillRect(10, 5, 20, 30);
    const blob = await new Promise((resolve) => c.toBlob(resolve, 'image/png'));
    const drop = new DataTransfer();
    drop.items.add(new File([blob], 'picture.png', { type: 'image/png' }));
    document.documentElement.dataset.state = 'dropping';
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: drop, cancelable: true }));
    return c.toDataURL('image/png');
  });
  await page.waitForFunction(() => document.documentElement.dataset.state !== 'dropping');
  assert.equal((await finished(page)).state, 'stopped');
  assert.equal(await differences(page, want), '');
  await page.close();
});

test('an unknown parameter is one line on the page, and the program does not start', async () => {
  const page = await freshPage();
  await page.goto(`${origin}/?screen=640x480&colour=red`);
  assert.deepEqual(await finished(page), { state: 'ended', exit: 2 });
  assert.match(await page.$eval('#message', (m) => m.textContent), /^tessaring: unknown parameter 'colour'/);
  await page.close();
});
