// The page in a real browser: Debian's Chromium, headless, driven by puppeteer-core, the page
// served on 127.0.0.1 as a static host would. Keys are typed as a user types them; the screen
// is read from the page's terminal's buffer and held to the native program's piped run.
// Screenshots go to QQ_SCREENSHOT_DIR (docs/ keeps the README's).
//
//   QQ_SITE            the page's folder (the web build's site/)
//   QQ_NATIVE_PROGRAM  the native program
//   QQ_CHROMIUM        the browser (/usr/bin/chromium)
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchChromium } = require('../support/chromium.js');
const pageScreen = require('../support/page_screen.js');
const { screenRows, waitForScreenText, waitForStatus, typeLines } = pageScreen;
const { serve } = require('../../tools/serve-web');

const site = process.env.QQ_SITE;
const nativeProgram = process.env.QQ_NATIVE_PROGRAM;
const chromiumPath = process.env.QQ_CHROMIUM || '/usr/bin/chromium';
const screenshots = process.env.QQ_SCREENSHOT_DIR || os.tmpdir();
for (const file of [path.join(site || '', 'index.html'), nativeProgram, chromiumPath]) {
  if (!file || !fs.existsSync(file)) throw new Error(`missing: ${file}`);
}

const nativeScreen = (typed) => pageScreen.nativeScreen(nativeProgram, typed);

async function pressCtrlC(page) {
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
}

const againVisible = (page) => page.$eval('#again', (button) => !button.hidden);

let chromium;
let browser;
let server;
let address;

test.before(async () => {
  server = await serve(site);
  address = `http://127.0.0.1:${server.address().port}/`;
  chromium = await launchChromium(chromiumPath);
  browser = chromium.browser;
});

test.after(async () => {
  if (chromium) await chromium.close();
  if (server) server.close();
});

async function openPage() {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()}`));
  page.on('response', (response) => { if (!response.ok() && response.status() !== 304) errors.push(`${response.status()} ${response.url()}`); });
  await page.setViewport({ width: 1100, height: 800 });
  await page.goto(address);
  await waitForScreenText(page, 'Entre com o valor de ALFA');
  return { page, errors };
}

test('a whole run: the result rows, Yes, and a fresh run', async () => {
  const { page, errors } = await openPage();
  assert.equal(await againVisible(page), false);
  await typeLines(page, ['0.05']);
  await waitForScreenText(page, 'GRAU DE LIBERDADE  -->');
  await typeLines(page, ['10']);
  await waitForScreenText(page, 'Exit Window?');

  const rows = await screenRows(page);
  const native = nativeScreen(['0.05', '10']);
  assert.equal(rows[18], native.rows[18]);  // rows 19 and 20: the two critical values
  assert.equal(rows[19], native.rows[19]);
  assert.match(rows[19], /20\.483$/);
  await page.screenshot({ path: path.join(screenshots, 'web-run.png') });

  // Yes: the left arrow moves to it from No, Enter presses it.
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Enter');
  assert.equal(await waitForStatus(page), 0);
  assert.equal(await againVisible(page), true);
  const finalScreen = await page.evaluate(() => window.quiquadradoTerminal.buffer.active.type);
  assert.equal(finalScreen, 'normal');
  const finalRows = await screenRows(page);
  assert.equal(finalRows[18], native.rows[18]);  // the final screen stays
  assert.equal(finalRows[19], native.rows[19]);
  await page.screenshot({ path: path.join(screenshots, 'web-final-screen.png') });

  await page.click('#again');
  await page.waitForFunction(() => !document.body.dataset.status);
  await waitForScreenText(page, 'Entre com o valor de ALFA');
  assert.equal(await againVisible(page), false);
  const fresh = await screenRows(page);
  assert.ok(!fresh.some((row) => row.includes('20.483')), 'the fresh run starts on a clean screen');
  await typeLines(page, ['0.10', '2']);
  await waitForScreenText(page, 'Exit Window?');
  const second = nativeScreen(['0.10', '2']);
  const secondRows = await screenRows(page);
  assert.equal(secondRows[18], second.rows[18]);
  assert.equal(secondRows[19], second.rows[19]);
  await page.keyboard.press('y');
  assert.equal(await waitForStatus(page), 0);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the error box for a real typed as the degrees of freedom', async () => {
  const { page, errors } = await openPage();
  await typeLines(page, ['0.05', '3.5']);
  await waitForScreenText(page, 'run-time error');
  const native = nativeScreen(['0.05', '3.5']);
  const report = native.report.replace(/^run-time error /, '');
  const rows = await screenRows(page);
  assert.ok(rows.some((row) => row.includes(report)), `no "${report}" on the screen:\n${rows.join('\n')}`);
  await page.screenshot({ path: path.join(screenshots, 'web-error-box.png') });

  await page.keyboard.press('Enter');  // OK
  await waitForScreenText(page, 'Program Terminated with exit code 1');
  await page.keyboard.press('y');
  assert.equal(await waitForStatus(page), 1);
  assert.equal(await againVisible(page), true);
  assert.deepEqual(errors, []);
  await page.close();
});

// Text on the page can be selected and copied while a run waits: with a selection Ctrl-C copies
// and the run goes on; without one it interrupts the run, as in a terminal.
test('Ctrl-C copies a selection, and interrupts without one', async () => {
  const { page, errors } = await openPage();
  await page.evaluate(() => window.quiquadradoTerminal.selectAll());
  await pressCtrlC(page);
  const selected = await page.evaluate(() => window.quiquadradoTerminal.getSelection());
  assert.match(selected, /Entre com o valor de ALFA/);
  await typeLines(page, ['0.05']);
  await waitForScreenText(page, 'GRAU DE LIBERDADE  -->');  // the run went on
  assert.equal(await page.evaluate(() => document.body.dataset.status), undefined);

  await page.evaluate(() => window.quiquadradoTerminal.clearSelection());
  await pressCtrlC(page);
  assert.equal(await waitForStatus(page), 130);
  assert.equal(await againVisible(page), true);
  assert.deepEqual(errors, []);
  await page.close();
});
