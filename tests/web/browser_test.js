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
const { serveToChromium, watchErrors } = require('../support/chromium.js');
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

let served;  // the site and the browser
let browser;
let address;

test.before(async () => {
  served = await serveToChromium(site, chromiumPath);
  ({ browser, address } = served);
});
test.after(async () => { if (served) await served.close(); });

// A page that notes its errors: uncaught exceptions, unhandled rejections and, unless told they
// are expected, failed requests and responses.
async function newWatchedPage({ failedRequestsExpected = false } = {}) {
  const page = await browser.newPage();
  const errors = await watchErrors(page, { failedRequests: !failedRequestsExpected });
  return { page, errors };
}

async function openPage({ width = 1280, height = 800 } = {}) {  // the test panel beside the console
  const { page, errors } = await newWatchedPage();
  await page.setViewport({ width, height });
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
  const finalRows = await screenRows(page);  // the final screen stays, as plain text
  assert.equal(await page.evaluate(() => window.quiquadradoTerminal.buffer.active.type), 'normal');
  assert.ok(finalRows.some((row) => row.includes('Entre com o valor de ALFA  --> 0.05')), finalRows.join('\n'));
  assert.ok(finalRows.some((row) => row.includes('GRAU DE LIBERDADE  -->')), finalRows.join('\n'));
  assert.deepEqual(errors, []);
  await page.close();
});

// The console's size, as the page chose it.
const consoleSize = (page) => page.evaluate(() => {
  const terminal = window.quiquadradoTerminal;
  return { columns: terminal.cols, rows: terminal.rows, fontSize: terminal.options.fontSize };
});

// Every row of the normal screen's buffer, the scrollback included, and whether a row there
// continues the one above it (a wrapped record).
const normalBuffer = (page) => page.evaluate(() => {
  const buffer = window.quiquadradoTerminal.buffer.normal;
  const rows = [];
  for (let y = 0; y < buffer.length; ++y) {
    const line = buffer.getLine(y);
    rows.push({ text: line.translateToString(true), wrapped: line.isWrapped });
  }
  return rows;
});

// Phones upright and sideways, a tablet, a desktop, and a window made narrow during the run: at
// least 86 columns, so that each record (the result rows are 86 and 87 characters with the row's
// end) takes one row, on the console and on the final screen.
const viewports = [
  { width: 390, height: 844 },
  { width: 820, height: 1180 },
  { width: 844, height: 390 },
  { width: 1280, height: 800 },
  { width: 390, height: 844, openedAt: { width: 1280, height: 800 } },
];
for (const { width, height, openedAt } of viewports) {
  const name = `${width}x${height}${openedAt ? `, narrowed from ${openedAt.width}x${openedAt.height}` : ''}`;
  test(`at ${name} px the console has 86 columns and the result rows are whole`, async (t) => {
    const { page, errors } = await openPage(openedAt || { width, height });
    if (openedAt) {
      await page.setViewport({ width, height });
      await page.waitForFunction((wanted) => window.quiquadradoTerminal.options.fontSize < wanted, {}, 16);
    }
    const size = await consoleSize(page);
    t.diagnostic(`${name}: ${size.columns} columns, ${size.rows} rows, font ${size.fontSize} px`);
    assert.ok(size.columns >= 86, `${size.columns} columns`);
    assert.ok(size.fontSize <= 16 && size.fontSize >= 12, `font ${size.fontSize} px`);
    if (width >= 1100) assert.equal(size.fontSize, 16, 'the chosen font where 86 columns fit it');
    // Once drawn at its new size, the console fits its container without sideways scrolling;
    // where even 12 px is too wide for 86 columns (a phone held upright), the console keeps that
    // legible size and its container, not the page, scrolls sideways.
    const legibleFloor = width < 500;
    if (legibleFloor) assert.equal(size.fontSize, 12, 'the smallest font, where 86 columns of it do not fit');
    await page.waitForFunction((scrolls) => {
      const container = document.getElementById('terminal');
      const pageFits = document.documentElement.scrollWidth <= window.innerWidth;
      return pageFits && (scrolls ? container.scrollWidth > container.clientWidth : container.scrollWidth <= container.clientWidth);
    }, { timeout: 5000 }, legibleFloor);

    await typeLines(page, ['0.05', '10']);
    await waitForScreenText(page, 'Exit Window?');
    const native = nativeScreen(['0.05', '10']);
    const rows = await screenRows(page);
    for (const record of [native.rows[18], native.rows[19]]) {
      assert.ok(rows.includes(record), `no row "${record}" on the console:\n${rows.join('\n')}`);
    }
    if (!openedAt) {
      await page.$eval('#terminal', (element) => element.scrollIntoView());  // below the test panel where narrow
      await page.screenshot({ path: path.join(screenshots, `web-run-${width}x${height}.png`) });
    }
    await page.keyboard.press('y');
    assert.equal(await waitForStatus(page), 0);
    const finalScreen = await normalBuffer(page);
    for (const record of [native.rows[18], native.rows[19]]) {
      const row = finalScreen.findIndex((line) => line.text === record);
      assert.ok(row >= 0 && !finalScreen[row].wrapped && !(finalScreen[row + 1] || {}).wrapped,
                `"${record}" not whole on the final screen:\n${finalScreen.map((line) => line.text).join('\n')}`);
    }
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// On a phone held upright the console keeps 86 columns of the 12 px font, wider than the screen:
// a finger's swipe scrolls the console sideways to the values at the end of the result rows,
// and the page itself does not move sideways.
test('on a phone held upright a swipe scrolls the console sideways to the results', async () => {
  const { page, errors } = await newWatchedPage();
  await page.emulate({ viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
                       userAgent: await browser.userAgent() });
  await page.goto(address);
  await waitForScreenText(page, 'Entre com o valor de ALFA');
  await typeLines(page, ['0.05', '10']);
  await waitForScreenText(page, 'Exit Window?');
  await page.$eval('#terminal', (element) => element.scrollIntoView());
  const seen = () => page.$eval('#terminal', (element) => {
    const screen = element.querySelector('.xterm-screen').getBoundingClientRect();
    const cellWidth = screen.width / window.quiquadradoTerminal.cols;
    return { shownUpTo: (element.scrollLeft + element.clientWidth) / cellWidth, pageScrolledSideways: window.scrollX };
  });
  const before = await seen();
  assert.ok(before.shownUpTo < 86, `${before.shownUpTo} columns shown before the swipe`);

  const area = await page.$eval('#terminal', (element) => {
    const box = element.getBoundingClientRect();
    return { y: Math.round(box.top + Math.min(box.height, 400) / 2), from: Math.round(box.right - 20), to: Math.round(box.left + 20) };
  });
  await page.touchscreen.touchStart(area.from, area.y);
  for (let x = area.from - 10; x >= area.to; x -= 10) await page.touchscreen.touchMove(x, area.y);
  await page.touchscreen.touchEnd();
  await page.waitForFunction(() => document.getElementById('terminal').scrollLeft > 0, { timeout: 5000 });
  const after = await seen();
  assert.ok(after.shownUpTo >= 86, `${after.shownUpTo} columns shown after the swipe: the values at the rows' end`);
  assert.equal(after.pageScrolledSideways, 0);
  assert.deepEqual(errors, []);
  await page.close();
});

// The keyboard alone: the end of a run gives the focus to "Executar de novo", with a ring that
// shows; Enter or Space there starts a fresh run, and the keys go to the console again.
for (const key of ['Enter', 'Space']) {
  test(`keyboard alone: ${key} on "Executar de novo" starts a fresh run`, async () => {
    const { page, errors } = await openPage();
    const opening = await screenRows(page);
    await typeLines(page, ['0.05', '10']);
    await waitForScreenText(page, 'Exit Window?');
    await page.keyboard.press('y');
    assert.equal(await waitForStatus(page), 0);
    const focused = await page.evaluate(() => {
      const element = document.activeElement;
      const style = getComputedStyle(element);
      return { id: element.id, ring: `${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}` };
    });
    assert.deepEqual(focused, { id: 'again', ring: 'solid 3px rgb(255, 216, 74)' });

    await page.keyboard.press(key);
    await page.waitForFunction(() => !document.body.dataset.status);
    await waitForScreenText(page, 'Entre com o valor de ALFA');
    assert.equal(await page.evaluate(() => document.activeElement === window.quiquadradoTerminal.textarea), true);
    assert.deepEqual(await screenRows(page), opening, 'the fresh run got no key of its own start');
    const labels = await page.evaluate(() => [window.quiquadradoTerminal.textarea.getAttribute('aria-label'),
      document.querySelector('.xterm-accessibility-tree').getAttribute('aria-label')]);
    assert.deepEqual(labels, ['Entrada do console', 'Linhas do console'], 'the labels outlast the terminal\'s reset');
    await typeLines(page, ['0.10', '2']);
    await waitForScreenText(page, 'Exit Window?');
    const rows = await screenRows(page);
    assert.ok(rows.includes(nativeScreen(['0.10', '2']).rows[19]), rows.join('\n'));
    await page.keyboard.press('y');
    assert.equal(await waitForStatus(page), 0);

    // The Tab order is the page's order: the button, the test panel's four fields, then the console.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
    for (const field of ['alfa', 'graus', 's0_posteriori', 's0_priori']) {
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.name), field);
    }
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement === window.quiquadradoTerminal.textarea), true);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// Below 1240 px the page scrolls, the console under the test panel: the end of a run leaves the
// page where it was, the console's result rows in view, and the focus on "Executar de novo",
// itself in view.
for (const size of [{ width: 390, height: 844 }, { width: 820, height: 1180 }]) {
  test(`at ${size.width}x${size.height} px the end of a run keeps the page where the result is`, async () => {
    const { page, errors } = await openPage(size);
    await page.$eval('#terminal', (element) => element.scrollIntoView());
    const scrolled = await page.evaluate(() => window.scrollY);
    assert.ok(scrolled > 0, 'the console is below the test panel');
    await typeLines(page, ['0.05', '10']);
    await waitForScreenText(page, 'Exit Window?');
    await page.keyboard.press('y');
    assert.equal(await waitForStatus(page), 0);
    await page.waitForFunction(() => document.activeElement.id === 'again', { timeout: 5000 });
    const seen = await page.evaluate(() => {
      const terminal = window.quiquadradoTerminal;
      const screen = terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
      const rowHeight = screen.height / terminal.rows;
      const inView = (top, bottom) => top >= 0 && bottom <= window.innerHeight;
      const button = document.getElementById('again').getBoundingClientRect();
      return { scrollY: window.scrollY,
               resultRowsInView: inView(screen.top + 18 * rowHeight, screen.top + 20 * rowHeight),
               buttonInView: inView(button.top, button.bottom) && button.height > 0 };
    });
    assert.deepEqual(seen, { scrollY: scrolled, resultRowsInView: true, buttonInView: true });
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// Once a run has ended the console has nothing to read keys for: Tab, Escape and Ctrl-C (as its
// description says) take the focus from it to "Executar de novo", the keyboard alone.
for (const key of ['Tab', 'Escape', 'Control+KeyC']) {
  test(`keyboard alone: after the run ${key} leaves the console for "Executar de novo"`, async () => {
    const { page, errors } = await openPage();
    await typeLines(page, ['0.05', '10']);
    await waitForScreenText(page, 'Exit Window?');
    await page.keyboard.press('y');
    assert.equal(await waitForStatus(page), 0);
    // Back into the console with Tab: past the test panel's four fields.
    for (let i = 0; i < 5; ++i) await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement === window.quiquadradoTerminal.textarea), true);
    const description = await page.evaluate(() =>
      document.getElementById(window.quiquadradoTerminal.textarea.getAttribute('aria-describedby')).textContent);

    const parts = key.split('+');
    for (const part of parts) await page.keyboard.down(part);
    for (const part of parts.reverse()) await page.keyboard.up(part);
    await page.waitForFunction(() => document.activeElement.id === 'again', { timeout: 5000 });
    assert.equal(await page.evaluate(() => document.body.dataset.status), '0', 'no fresh run started');
    assert.match(description, /Tab, Esc ou Ctrl-C/, 'the console\'s description says so');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// Chromium's accessibility tree: its nodes by id, and the text under a node.
async function accessibilityTree(page) {
  const client = await page.createCDPSession();
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  await client.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const value = (field) => (field && field.value !== undefined ? String(field.value) : '');
  const property = (node, name) => value(((node.properties || []).find((p) => p.name === name) || {}).value);
  const texts = (node) => (value(node.role) === 'StaticText' ? [value(node.name)] : [])
    .concat(...(node.childIds || []).map((id) => byId.get(id)).filter(Boolean).map(texts));
  return { nodes, value, property, texts };
}

// The rows that xterm.js lists for screen readers follow the screen a moment later: the tree once
// its list of the console's rows holds text, or as it is when the time is up.
async function accessibilityTreeHolding(page, text) {
  const deadline = Date.now() + 5000;
  for (;;) {
    const tree = await accessibilityTree(page);
    const holds = tree.nodes.some((node) => tree.value(node.role) === 'list' && tree.texts(node).some((row) => row.includes(text)));
    if (holds || Date.now() > deadline) return tree;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A screen reader hears the run: the records, as the piped run writes them, reach a polite live
// region; the console's own labels are in Portuguese.
const heardRuns = [
  { typed: ['0.05', '10'], heard: '20.483' },
  { typed: ['0.05', '3.5'], heard: 'F6101' },
];
for (const { typed, heard } of heardRuns) {
  test(`the accessibility tree holds the run of ${typed.join(' and ')}`, async () => {
    const { page, errors } = await openPage();
    await typeLines(page, typed);
    const native = nativeScreen(typed);
    if (native.report) {
      await waitForScreenText(page, 'run-time error');
      await page.keyboard.press('Enter');  // OK
    }
    await waitForScreenText(page, 'Exit Window?');

    const tree = await accessibilityTreeHolding(page, 'Exit Window?');
    const logs = tree.nodes.filter((node) => tree.value(node.role) === 'log');
    assert.equal(logs.length, 1);
    const [log] = logs;
    assert.equal(tree.property(log, 'live'), 'polite');
    assert.equal(tree.value(log.name), 'Texto da execução');
    const told = tree.texts(log);
    // Blank rows say nothing; every other row is told as the pipe writes it.
    const written = native.rows.filter((row) => row.trim() !== '');
    const expected = native.report ? written.concat(native.report) : written;
    assert.deepEqual(told.map((row) => row.trimEnd()), expected.map((row) => row.trimEnd()));
    assert.ok(told.some((row) => row.includes(heard)));
    assert.ok(told.includes('   Entre com o valor de ALFA  --> 0.05'), told.join('\n'));

    // The end-of-run box is said in a polite status of its own, as one line.
    const statuses = tree.nodes.filter((node) => tree.value(node.role) === 'status' && tree.value(node.name) === 'Pergunta do console');
    assert.equal(statuses.length, 1);
    assert.deepEqual(tree.texts(statuses[0]),
                     [`quiquadrado: Program Terminated with exit code ${native.report ? 1 : 0} Exit Window? [Yes] [No]`]);

    // The console's rows, as xterm.js's screen reader mode lists them.
    const lists = tree.nodes.filter((node) => tree.value(node.role) === 'list' && tree.value(node.name) === 'Linhas do console');
    assert.equal(lists.length, 1);
    assert.ok(tree.texts(lists[0]).some((row) => row.includes('Exit Window?')));

    const names = tree.nodes.map((node) => tree.value(node.name));
    assert.ok(names.includes('Entrada do console'), 'the console\'s input, labelled in Portuguese');
    // Its description says how the focus leaves it during a run.
    const input = tree.nodes.find((node) => tree.value(node.name) === 'Entrada do console');
    assert.match(tree.value(input.description), /Ctrl-C encerra a execução/);
    assert.ok(!names.some((name) => /Terminal input/.test(name)));
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// A program that cannot be had is said, in an alert, with what to do: the single file, or a
// server for the folder. No uncaught error, no unhandled rejection, no black page.
const brokenSites = [
  { name: 'the program missing', says: /HTTP 404/,
    change: (folder) => fs.rmSync(path.join(folder, 'quiquadrado.wasm')) },
  { name: 'the program damaged', says: /danificado/,
    change: (folder) => {
      const program = path.join(folder, 'quiquadrado.wasm');
      fs.truncateSync(program, Math.floor(fs.statSync(program).size / 2));
    } },
  { name: 'the page opened from disk', says: /file:\/\//, fromDisk: true },
  { name: 'a browser without WebAssembly', says: /não executa WebAssembly/, remedy: /navegador atual/,
    withoutWebAssembly: true },
];
const singleFileOrServer = /quiquadrado\.html[^]*tools\/serve-web/;
for (const { name, says, change, fromDisk, withoutWebAssembly, remedy = singleFileOrServer } of brokenSites) {
  test(`an alert in Portuguese for ${name}`, async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quiquadrado-site-'));
    let brokenServer = null;
    try {
      fs.cpSync(site, folder, { recursive: true });
      if (change) change(folder);
      const { page, errors } = await newWatchedPage({ failedRequestsExpected: true });
      await page.setViewport({ width: 820, height: 600 });
      if (withoutWebAssembly) await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
      if (fromDisk) {
        await page.goto(`file://${path.join(folder, 'index.html')}`);
      } else {
        brokenServer = await serve(folder);
        await page.goto(`http://127.0.0.1:${brokenServer.address().port}/`);
      }
      await page.waitForFunction(() => document.querySelector('[role="alert"]').textContent !== '', { timeout: 15000 });
      const alert = await page.$eval('[role="alert"]', (element) => ({
        text: element.textContent,
        height: element.getBoundingClientRect().height,
      }));
      assert.match(alert.text, says);
      assert.match(alert.text, remedy);
      assert.ok(alert.height > 0, 'the alert is shown');
      assert.equal(await page.$eval('#terminal', (element) => element.hidden), true);
      assert.equal(await page.evaluate(() => document.body.dataset.status), 'unloaded');
      await page.screenshot({ path: path.join(screenshots, `web-unloaded-${name.replace(/\W+/g, '-')}.png`) });
      assert.deepEqual(errors, []);
      await page.close();
    } finally {
      if (brokenServer) brokenServer.close();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });
}
