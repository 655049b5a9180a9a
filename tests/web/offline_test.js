// The page with no network, in Debian's Chromium (headless, driven by puppeteer-core): the single
// file opened from disk, and the served site after one visit, by its service worker; a new build
// on the server replaces the kept one. Each run is held to the native program's piped run.
//
//   QQ_SITE            the page's folder (the web build's site/)
//   QQ_SINGLE_FILE     the page in one file (the web build's quiquadrado.html)
//   QQ_FINISH_SITE     cmake/finish_site.js and QQ_WORKER web/sw.js: to make a changed build
//   QQ_NATIVE_PROGRAM  the native program
//   QQ_CHROMIUM        the browser (/usr/bin/chromium)
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { launchChromium, watchErrors } = require('../support/chromium.js');
const { nativeScreen, screenRows, waitForScreenText, typeLines } = require('../support/page_screen.js');
const { serve } = require('../../tools/serve-web');

const site = process.env.QQ_SITE;
const singleFile = process.env.QQ_SINGLE_FILE;
const finishSite = process.env.QQ_FINISH_SITE;
const workerSource = process.env.QQ_WORKER;
const nativeProgram = process.env.QQ_NATIVE_PROGRAM;
const chromiumPath = process.env.QQ_CHROMIUM || '/usr/bin/chromium';
for (const file of [path.join(site || '', 'index.html'), singleFile, finishSite, workerSource, nativeProgram, chromiumPath]) {
  if (!file || !fs.existsSync(file)) throw new Error(`missing: ${file}`);
}

let chromium;
test.before(async () => {
  chromium = await launchChromium(chromiumPath);
});
test.after(async () => {
  if (chromium) await chromium.close();
});

// A page in a browser context of its own (no worker, no cache from another test), with every
// failure it meets written down.
async function newPage() {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  const errors = await watchErrors(page, { errorResponses: false });
  await page.setViewport({ width: 1100, height: 800 });
  return { context, page, errors };
}

// A run of 0.05 and 10: the two result rows are the native program's.
async function runMatchesNative(page) {
  await waitForScreenText(page, 'Entre com o valor de ALFA');
  await typeLines(page, ['0.05', '10']);
  await waitForScreenText(page, 'Exit Window?');
  const rows = await screenRows(page);
  const native = nativeScreen(nativeProgram, ['0.05', '10']);
  assert.equal(rows[18], native.rows[18]);
  assert.equal(rows[19], native.rows[19]);
  assert.match(rows[19], /20\.483$/);
}

// A server for a folder, and a way to take it away as a lost network would.
async function startServer(folder) {
  const server = await serve(folder);
  return {
    address: `http://127.0.0.1:${server.address().port}/`,
    stop() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

const keptCaches = (page) => page.evaluate(() => caches.keys());
const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });

test('the single file runs from disk with every request but file: and data: refused', async () => {
  const { context, page, errors } = await newPage();
  const refused = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const scheme = new URL(request.url()).protocol;
    if (scheme === 'file:' || scheme === 'data:') {
      request.continue();
    } else {
      refused.push(request.url());
      request.abort('internetdisconnected');
    }
  });
  await page.setOfflineMode(true);
  await page.goto(`file://${path.resolve(singleFile)}`);
  await runMatchesNative(page);
  assert.deepEqual(refused, []);
  assert.deepEqual(errors, []);
  await context.close();
});

test('after one visit the page loads and runs with the server gone', async () => {
  const server = await startServer(site);
  const { context, page, errors } = await newPage();
  await page.goto(server.address);
  await waitForScreenText(page, 'Entre com o valor de ALFA');
  await controlled(page);
  await server.stop();

  const fromWorker = [];
  page.on('response', (response) => fromWorker.push(response.fromServiceWorker()));
  await page.reload();
  await runMatchesNative(page);
  assert.ok(fromWorker.length >= 5 && fromWorker.every(Boolean), `responses from the worker: ${fromWorker}`);
  assert.equal((await keptCaches(page)).length, 1);
  assert.deepEqual(errors, []);
  await context.close();
});

// A weak signal: a server that takes the connection and never answers. After one visit the kept
// copy opens all the same, without waiting for the network for ever.
test('after one visit the page opens and runs while the server never answers', async () => {
  const server = await startServer(site);
  const { context, page, errors } = await newPage();
  await page.goto(server.address);
  await waitForScreenText(page, 'Entre com o valor de ALFA');
  await controlled(page);
  await server.stop();

  // The same address, now silent.
  const port = Number(new URL(server.address).port);
  const held = new Set();
  let asked = 0;  // connections taken, never answered
  const silent = net.createServer((socket) => {
    asked += 1;
    held.add(socket);
    socket.on('close', () => held.delete(socket));
    socket.on('error', () => {});
  });
  await new Promise((resolve, reject) => silent.once('error', reject).listen(port, '127.0.0.1', resolve));
  try {
    await page.reload({ waitUntil: 'domcontentloaded', timeout: 20000 });
    await runMatchesNative(page);
    assert.ok(asked > 0, 'the page went to the silent server');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    for (const socket of held) socket.destroy();
    await new Promise((resolve) => silent.close(resolve));
  }
});

test('a new build on the server replaces the kept one, which is then what runs offline', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quiquadrado-site-'));
  try {
    fs.cpSync(site, folder, { recursive: true });
    const server = await startServer(folder);
    const { context, page } = await newPage();
    await page.goto(server.address);
    await waitForScreenText(page, 'Entre com o valor de ALFA');
    await controlled(page);
    const [before] = await keptCaches(page);

    // The next build: its page says so in its heading.
    const index = path.join(folder, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</h1>', ' (nova)</h1>'));
    const finished = spawnSync(process.execPath, [finishSite, folder, workerSource, path.join(folder, '..', `${path.basename(folder)}.html`)]);
    assert.equal(finished.status, 0, finished.stderr.toString());
    fs.rmSync(path.join(folder, '..', `${path.basename(folder)}.html`));

    await page.reload();
    assert.match(await page.$eval('h1', (h1) => h1.textContent), /\(nova\)$/);
    await page.waitForFunction((old) => caches.keys().then((names) => names.length === 1 && names[0] !== old),
                               { timeout: 15000 }, before);
    await server.stop();
    await page.reload();
    assert.match(await page.$eval('h1', (h1) => h1.textContent), /\(nova\)$/);
    await runMatchesNative(page);
    await context.close();
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// Installable as an app: its manifest read with no error, and nothing that Chromium holds
// against installing it (a profile's own context: an incognito one never installs).
test('the served page can be installed as an app', async () => {
  const server = await startServer(site);
  const page = await chromium.browser.defaultBrowserContext().newPage();
  try {
    await page.goto(server.address);
    await controlled(page);
    const session = await page.createCDPSession();
    const manifest = await session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    assert.match(manifest.url, /manifest\.webmanifest$/);
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  } finally {
    await page.close();
    await server.stop();
  }
});
