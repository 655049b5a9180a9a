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

// The result records' "label = value" pairs ("qui quadrado =  20.483"), each of which a row of
// the console must show whole, the value beside its label, however the rows are fitted.
const labelledValues = (record) => [...record.matchAll(/(\S+) =\s+([0-9.]+)/g)]
  .map((match) => ({ label: match[1], value: match[2], whole: match[0] }));
const escaped = (text) => text.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
const showsBesideItsLabel = (row, { label, value }) =>
  new RegExp(`(^|\\s)${escaped(label)} =\\s+${escaped(value)}(?![0-9])`).test(row);

// Phones upright and sideways, a tablet, a desktop, and a window made narrow during the run.
// Where 86 columns of a legible font (12 px at least) fit, the console has them and each record
// takes one row, on the console and on the final screen. Where they do not (a phone held
// upright), the console keeps 12 px, has the columns that fit, and the program fits its screen to
// them, as in a small terminal: nothing to slide sideways, every value beside its label.
const viewports = [
  { width: 390, height: 844 },
  { width: 820, height: 1180 },
  { width: 844, height: 390 },
  { width: 1280, height: 800 },
  { width: 390, height: 844, openedAt: { width: 1280, height: 800 } },
];
for (const { width, height, openedAt } of viewports) {
  const name = `${width}x${height}${openedAt ? `, narrowed from ${openedAt.width}x${openedAt.height}` : ''}`;
  const narrow = width < 500;
  test(`at ${name} px the console ${narrow ? 'fits its screen to its width' : 'has 86 columns'} and the result rows are whole`, async (t) => {
    const { page, errors } = await openPage(openedAt || { width, height });
    if (openedAt) {
      await page.setViewport({ width, height });
      await page.waitForFunction((wanted) => window.quiquadradoTerminal.options.fontSize < wanted, {}, 16);
    }
    const size = await consoleSize(page);
    t.diagnostic(`${name}: ${size.columns} columns, ${size.rows} rows, font ${size.fontSize} px`);
    assert.ok(size.fontSize <= 16 && size.fontSize >= 12, `font ${size.fontSize} px`);
    if (width >= 1100) assert.equal(size.fontSize, 16, 'the chosen font where 86 columns fit it');
    if (narrow) {
      assert.equal(size.fontSize, 12, 'the smallest legible font, where 86 columns of it do not fit');
      assert.ok(size.columns < 86 && size.columns >= 40, `${size.columns} columns`);
    } else {
      assert.ok(size.columns >= 86, `${size.columns} columns`);
    }
    // Once drawn at its new size, neither the console nor the page scrolls sideways.
    await page.waitForFunction(() => {
      const container = document.getElementById('terminal');
      return document.documentElement.scrollWidth <= window.innerWidth && container.scrollWidth <= container.clientWidth;
    }, { timeout: 5000 });

    await typeLines(page, ['0.05', '10']);
    await waitForScreenText(page, 'Exit Window?');
    const native = nativeScreen(['0.05', '10']);
    const records = [native.rows[18], native.rows[19]];
    const pairs = records.flatMap(labelledValues);
    assert.equal(pairs.length, 4, `the result records: ${records.join(' | ')}`);  // two alfa/2 = and two qui quadrado =
    const rows = await screenRows(page);
    if (narrow) {
      for (const pair of pairs) {
        assert.ok(rows.some((row) => showsBesideItsLabel(row, pair)), `no row with "${pair.whole}":\n${rows.join('\n')}`);
      }
    } else {
      for (const record of records) assert.ok(rows.includes(record), `no row "${record}" on the console:\n${rows.join('\n')}`);
    }
    if (!openedAt) {
      await page.$eval('#terminal', (element) => element.scrollIntoView());  // below the test panel where narrow
      await page.screenshot({ path: path.join(screenshots, `web-run-${width}x${height}.png`) });
    }
    await page.keyboard.press('y');
    assert.equal(await waitForStatus(page), 0);
    const finalScreen = await normalBuffer(page);
    const finalText = finalScreen.map((line) => line.text).join('\n');
    if (narrow) {
      // Written as the program fitted it: no row continues another (xterm.js wrapped none).
      for (const pair of pairs) {
        const row = finalScreen.findIndex((line) => showsBesideItsLabel(line.text, pair));
        assert.ok(row >= 0 && !finalScreen[row].wrapped, `"${pair.whole}" not whole on the final screen:\n${finalText}`);
      }
    } else {
      for (const record of records) {
        const row = finalScreen.findIndex((line) => line.text === record);
        assert.ok(row >= 0 && !finalScreen[row].wrapped && !(finalScreen[row + 1] || {}).wrapped,
                  `"${record}" not whole on the final screen:\n${finalText}`);
      }
    }
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// On a phone held upright (touch, 390 px) the result is in sight without a swipe: the console
// does not scroll sideways, and the values at the end of the result rows lie within the screen.
test('on a phone held upright the results are in sight without swiping', async () => {
  const { page, errors } = await newWatchedPage();
  await page.emulate({ viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
                       userAgent: await browser.userAgent() });
  await page.goto(address);
  await waitForScreenText(page, 'Entre com o valor de ALFA');
  await typeLines(page, ['0.05', '10']);
  await waitForScreenText(page, 'Exit Window?');
  await page.$eval('#terminal', (element) => element.scrollIntoView());
  const values = [nativeScreen(['0.05', '10']).rows[18], nativeScreen(['0.05', '10']).rows[19]]
    .flatMap(labelledValues).map((pair) => pair.value);
  const seen = await page.evaluate((wanted) => {
    const terminal = window.quiquadradoTerminal;
    const container = document.getElementById('terminal');
    const screen = container.querySelector('.xterm-screen').getBoundingClientRect();
    const cellWidth = screen.width / terminal.cols;
    const buffer = terminal.buffer.active;
    const rightmost = {};  // where each value's last character lies on the screen, in pixels
    for (let y = 0; y < terminal.rows; ++y) {
      const text = buffer.getLine(buffer.viewportY + y).translateToString(true);
      for (const value of wanted) {
        const at = text.indexOf(value);
        if (at >= 0) rightmost[value] = screen.left + (at + value.length) * cellWidth;
      }
    }
    return { scrollsSideways: container.scrollWidth > container.clientWidth, windowWidth: window.innerWidth,
             pageScrolledSideways: window.scrollX, rightmost };
  }, values);
  assert.equal(seen.scrollsSideways, false);
  assert.equal(seen.pageScrolledSideways, 0);
  for (const value of values) {
    assert.ok(seen.rightmost[value] !== undefined && seen.rightmost[value] <= seen.windowWidth,
              `${value} ends at ${seen.rightmost[value]} px, the screen at ${seen.windowWidth} px`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

// The test panel's controls that Tab stops at, in the page's order: their ids (or names).
const panelControls = (page) => page.$$eval('#teste input, #teste select, #teste textarea, #teste button, #teste summary, #teste a[href]',
  (all) => all.filter((control) => !control.disabled && control.tabIndex >= 0 && control.checkVisibility())
    .map((control) => control.id || control.getAttribute('name') || control.tagName.toLowerCase()));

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

    // The Tab order is the page's order: the button, the test panel's controls (its four first
    // fields first), then the console.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
    const controls = await panelControls(page);
    assert.deepEqual(controls.slice(0, 4), ['alfa', 'graus', 's0_posteriori', 's0_priori']);
    for (const control of controls) {
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => {
        const focused = document.activeElement;
        return focused.id || focused.getAttribute('name') || focused.tagName.toLowerCase();
      }), control);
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
    // Back into the console with Tab: past the test panel's controls.
    const controls = await panelControls(page);
    for (let i = 0; i <= controls.length; ++i) await page.keyboard.press('Tab');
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
