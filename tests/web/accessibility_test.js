// The page as a screen reader, a phone, a printer and a system's preferences meet it: Debian's
// Chromium, headless, driven by puppeteer-core; the accessibility tree read through the DevTools
// protocol, the page checked by axe-core, media features and print emulated by the browser.
//
//   QQ_SITE            the page's folder (the web build's site/)
//   QQ_NATIVE_PROGRAM  the native program, whose piped run the page's text is held to
//   QQ_CHROMIUM        the browser (/usr/bin/chromium)
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { serveToChromium, watchErrors } = require('../support/chromium.js');
const pageScreen = require('../support/page_screen.js');
const { screenRows, waitForScreenText, waitForStatus, typeLines } = pageScreen;

const site = process.env.QQ_SITE;
const nativeProgram = process.env.QQ_NATIVE_PROGRAM;
const chromiumPath = process.env.QQ_CHROMIUM || '/usr/bin/chromium';
const axePath = path.join(__dirname, '../../node_modules/axe-core/axe.min.js');
for (const file of [path.join(site || '', 'index.html'), nativeProgram, chromiumPath, axePath]) {
  if (!file || !fs.existsSync(file)) throw new Error(`missing: ${file} (tools/node-packages installs axe-core)`);
}
const axeSource = fs.readFileSync(axePath, 'utf8');

const nativeScreen = (typed) => pageScreen.nativeScreen(nativeProgram, typed);

let served;
let browser;
let address;
test.before(async () => {
  served = await serveToChromium(site, chromiumPath);
  ({ browser, address } = served);
});
test.after(async () => { if (served) await served.close(); });

const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const phoneSideways = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const desktop = { width: 1280, height: 800 };

// A page at a viewport (a touch screen's when it has touch), opened at hash, its console's first
// prompt shown; media features emulated from before the page's scripts run.
async function openPage({ viewport = desktop, hash = '', media = [] } = {}) {
  const page = await browser.newPage();
  const errors = await watchErrors(page);
  if (viewport.hasTouch) await page.emulate({ viewport, userAgent: await browser.userAgent() });
  else await page.setViewport(viewport);
  if (media.length > 0) await page.emulateMediaFeatures(media);
  await page.goto(`${address}${hash}`);
  await waitForScreenText(page, 'Entre com o valor de ALFA');
  return { page, errors };
}

// Chromium's accessibility tree, the ignored nodes left out: the text under each node.
async function accessibilityTree(page) {
  const client = await page.createCDPSession();
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  await client.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const value = (field) => (field && field.value !== undefined ? String(field.value) : '');
  const texts = (node) => (node.ignored ? [] : value(node.role) === 'StaticText' ? [value(node.name)] : [])
    .concat(...(node.childIds || []).map((id) => byId.get(id)).filter(Boolean).map(texts));
  const withRole = (role) => nodes.filter((node) => !node.ignored && value(node.role) === role);
  return { nodes, value, texts, withRole };
}

// The tree once xterm.js's list of the console's rows holds text (it follows the screen a
// moment later), or as it is when the time is up.
async function treeHolding(page, text) {
  const deadline = Date.now() + 5000;
  for (;;) {
    const tree = await accessibilityTree(page);
    const holds = tree.withRole('list').some((node) => tree.texts(node).some((row) => row.includes(text)));
    if (holds || Date.now() > deadline) return tree;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const decimals = (text) => text.match(/\d+\.\d+/g) || [];

// A screen reader browsing the console's landmark, or hearing the run, meets only numbers that
// the run writes: no value run together with the next row's first digit ("3.2471").
const runs = [['0.05', '10'], ['0.10', '2'], ['0.01', '1'], ['0.05', '3.5']];
for (const typed of runs) {
  test(`the console's landmark and the transcript hold no number the run of ${typed.join(' and ')} did not write`, async () => {
    const { page, errors } = await openPage();
    await typeLines(page, typed);
    const native = nativeScreen(typed);
    if (native.report) {
      await waitForScreenText(page, 'run-time error');
      await page.keyboard.press('Enter');  // OK
    }
    await waitForScreenText(page, 'Exit Window?');
    const written = new Set(decimals(native.rows.join('\n')));
    const tree = await treeHolding(page, 'Exit Window?');
    const heard = [...tree.withRole('main'), ...tree.withRole('log')].flatMap((node) => tree.texts(node));
    assert.ok(heard.some((text) => text.includes(typed[0])), 'the tree holds the run');
    const foreign = heard.flatMap(decimals).filter((number) => !written.has(number));
    assert.deepEqual(foreign, [], `numbers the run did not write, in:\n${heard.filter((text) => decimals(text).some((n) => !written.has(n))).join('\n')}`);
    await page.keyboard.press('y');
    assert.equal(await waitForStatus(page), native.report ? 1 : 0);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// The status that says what the console asks follows the box: the end-of-run box while it
// waits, the hint that closes the final screen after No, and nothing once the run has ended.
const answeredByKeys = [
  { keys: ['y'], asked: [''] },
  { keys: ['ArrowLeft', 'Enter'], asked: [''] },
  { keys: ['n', 'Enter'], asked: ['Press any key to close the window.', ''] },
];
for (const { keys, asked } of answeredByKeys) {
  test(`the console's question is cleared once the box is answered by ${keys.join(', ')}`, async () => {
    const { page, errors } = await openPage();
    await typeLines(page, ['0.05', '10']);
    await waitForScreenText(page, 'Exit Window?');
    const question = () => page.$eval('#asked', (element) => element.textContent);
    await page.waitForFunction(() => /Exit Window\?/.test(document.getElementById('asked').textContent), { timeout: 5000 });
    // The last key answers the box; each key before it answers nothing or opens the next question.
    const steps = keys.length - asked.length;
    for (let i = 0; i < steps; ++i) await page.keyboard.press(keys[i]);
    for (let i = 0; i < asked.length; ++i) {
      await page.keyboard.press(keys[steps + i]);
      if (i === asked.length - 1) await waitForStatus(page);
      else await page.waitForFunction((wanted) => document.getElementById('asked').textContent === wanted, { timeout: 5000 }, asked[i]);
      assert.equal(await question(), asked[i]);
    }
    assert.equal(await page.$eval('#answers', (element) => element.hidden), true);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// A box's answers as the page's own buttons, a target for a finger (24 px square at least, 44 px
// tall on a touch screen), each naming a button the box shows on the console; pressing them
// answers the box as its keys do.
const answeredByButtons = [
  { typed: ['0.05', '10'], pressed: ['Yes'], status: 0, viewport: phone },
  { typed: ['0.05', '10'], pressed: ['No', 'Fechar'], status: 0, viewport: phone },
  { typed: ['0.05', '3.5'], pressed: ['OK', 'Yes'], status: 1, viewport: phoneSideways },
  { typed: ['0.05', '10'], pressed: ['Yes'], status: 0, viewport: desktop },
];
for (const { typed, pressed, status, viewport } of answeredByButtons) {
  const where = `${viewport.width}x${viewport.height}${viewport.hasTouch ? ' touch' : ''}`;
  test(`at ${where} the page's buttons ${pressed.join(', then ')} answer the run of ${typed.join(' and ')}`, async () => {
    const { page, errors } = await openPage({ viewport });
    await typeLines(page, typed);
    const tallest = viewport.hasTouch ? 44 : 24;
    for (const label of pressed) {
      await page.waitForFunction((wanted) => {
        const answers = document.getElementById('answers');
        return !answers.hidden && [...answers.querySelectorAll('button')].some((button) => button.textContent === wanted);
      }, { timeout: 15000 }, label);
      const buttons = await page.$$eval('#answers button', (all) => all.map((button) => {
        const box = button.getBoundingClientRect();
        return { label: button.textContent, width: box.width, height: box.height,
                 inView: box.top >= 0 && box.bottom <= window.innerHeight && box.left >= 0 && box.right <= window.innerWidth };
      }));
      // The box, drawn at the frame after it was announced, with its buttons.
      await page.waitForFunction((wanted) => {
        const terminal = window.quiquadradoTerminal;
        const buffer = terminal.buffer.active;
        for (let y = 0; y < terminal.rows; ++y) {
          if (new RegExp(`[[>] ${wanted} [\\]<]`).test(buffer.getLine(buffer.viewportY + y).translateToString(true))) return true;
        }
        return wanted === 'Fechar';
      }, { timeout: 5000 }, label);
      const rows = await screenRows(page);
      for (const button of buttons) {
        assert.ok(button.width >= 24 && button.height >= tallest, `${button.label}: ${button.width}x${button.height} px`);
        assert.ok(button.inView, `${button.label} out of view`);
        if (button.label !== 'Fechar') {
          assert.ok(rows.some((row) => new RegExp(`[[>] ${button.label} [\\]<]`).test(row)), `the console shows no button ${button.label}:\n${rows.join('\n')}`);
        }
      }
      const target = await page.evaluateHandle((wanted) =>
        [...document.querySelectorAll('#answers button')].find((button) => button.textContent === wanted), label);
      if (viewport.hasTouch) await target.tap(); else await target.click();
    }
    assert.equal(await waitForStatus(page), status);
    assert.equal(await page.$eval('#answers', (element) => element.hidden), true);
    assert.equal(await page.$eval('#asked', (element) => element.textContent), '');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// axe-core finds nothing against the page while the end-of-run box waits and once the run has
// ended: on a desktop, on a phone, with the test panel's result shown, light and dark.
const checkedPages = [
  { viewport: desktop, media: [] },
  { viewport: phone, media: [] },
  { viewport: desktop, media: [{ name: 'prefers-color-scheme', value: 'dark' }] },
  { viewport: phoneSideways, media: [{ name: 'prefers-color-scheme', value: 'dark' }] },
];
for (const { viewport, media } of checkedPages) {
  const where = `${viewport.width}x${viewport.height}${media.length ? ` ${media.map((m) => m.value).join(' ')}` : ''}`;
  test(`axe-core finds no violation at ${where}`, async () => {
    const { page, errors } = await openPage({ viewport, media, hash: '#graus=10&s0_posteriori=1,8' });
    await page.addScriptTag({ content: axeSource });
    const violations = () => page.evaluate(async () => (await window.axe.run(document)).violations
      .map((found) => `${found.id} (${found.help}): ${found.nodes.map((node) => node.target.join(' ')).join(', ')}`));
    await typeLines(page, ['0.05', '10']);
    await waitForScreenText(page, 'Exit Window?');
    await page.waitForFunction(() => /Exit Window\?/.test(document.getElementById('asked').textContent), { timeout: 5000 });
    assert.deepEqual(await violations(), [], 'while the box waits');
    await page.keyboard.press('y');
    await waitForStatus(page);
    assert.deepEqual(await violations(), [], 'after the run');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// The heading is read whole at any width (wrapped, not cut), and "Executar de novo", fixed in
// the window's corner below 1240 px, is at least 44 px tall on a touch screen.
const layouts = [
  { viewport: phone, fixed: true },
  { viewport: phoneSideways, fixed: true },
  { viewport: { width: 820, height: 1180 }, fixed: true },
  { viewport: desktop, fixed: false },
];
for (const { viewport, fixed } of layouts) {
  test(`at ${viewport.width}x${viewport.height} the heading is whole and "Executar de novo" is a target for a finger`, async () => {
    const { page, errors } = await openPage({ viewport });
    const heading = await page.$eval('h1', (h1) => ({ clipped: h1.scrollWidth > h1.clientWidth, width: h1.getBoundingClientRect().right }));
    assert.equal(heading.clipped, false, 'the heading is cut');
    assert.ok(heading.width <= viewport.width, `the heading ends at ${heading.width} px`);
    await typeLines(page, ['0.05', '10']);
    await waitForScreenText(page, 'Exit Window?');
    await page.keyboard.press('y');
    await waitForStatus(page);
    const again = await page.$eval('#again', (button) => {
      const box = button.getBoundingClientRect();
      return { width: box.width, height: box.height, position: getComputedStyle(button).position };
    });
    assert.equal(again.position, fixed ? 'fixed' : 'static');
    assert.ok(again.width >= 44 && again.height >= (viewport.hasTouch ? 44 : 24), `${again.width}x${again.height} px`);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// The test panel's fields, row by row: their boxes on one line whatever lines their labels take.
for (const viewport of [phoneSideways, phone, { width: 820, height: 1180 }, desktop]) {
  test(`at ${viewport.width}x${viewport.height} the panel's fields in a row line up`, async () => {
    const { page, errors } = await openPage({ viewport });
    const fields = await page.$$eval('#teste-campos .campo', (all) => all.map((field) => ({
      row: Math.round(field.getBoundingClientRect().top),
      label: field.querySelector('label').textContent,
      box: field.querySelector('input, select').getBoundingClientRect().top,
    })));
    const rows = new Map();
    for (const field of fields) rows.set(field.row, (rows.get(field.row) || []).concat(field));
    for (const row of rows.values()) {
      const tops = row.map((field) => field.box);
      assert.ok(Math.max(...tops) - Math.min(...tops) < 1,
                `boxes out of line: ${row.map((field) => `${field.label} at ${field.box}`).join(', ')}`);
    }
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// The cursor blinks unless the system asks for reduced motion, and follows when it changes.
for (const reduce of [true, false]) {
  test(`the cursor ${reduce ? 'does not blink' : 'blinks'} where the system ${reduce ? 'asks for' : 'does not ask for'} reduced motion`, async () => {
    const media = (reduced) => [{ name: 'prefers-reduced-motion', value: reduced ? 'reduce' : 'no-preference' }];
    const { page, errors } = await openPage({ media: media(reduce) });
    const blinks = () => page.evaluate(() => window.quiquadradoTerminal.options.cursorBlink);
    assert.equal(await blinks(), !reduce);
    await page.emulateMediaFeatures(media(!reduce));
    await page.waitForFunction((wanted) => window.quiquadradoTerminal.options.cursorBlink === wanted, { timeout: 5000 }, reduce);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// WCAG's relative luminance and contrast ratio of computed "rgb(…)" colours.
function luminance(colour) {
  const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map(Number).map((channel) => {
    const c = channel / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
const contrast = (a, b) => {
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
};

// The panel and the page follow the system's scheme, the console keeps the colours the program
// paints; the panel's text stays legible (4.5:1) on its background either way.
for (const scheme of ['light', 'dark']) {
  test(`in a ${scheme} system the panel is ${scheme} and the console keeps its colours`, async () => {
    const { page, errors } = await openPage({ media: [{ name: 'prefers-color-scheme', value: scheme }],
                                              hash: '#graus=10&s0_posteriori=1,8' });
    const seen = await page.evaluate(() => {
      const style = (selector, property) => getComputedStyle(document.querySelector(selector))[property];
      const cell = window.quiquadradoTerminal.buffer.active.getLine(0).getCell(6);
      return {
        panel: style('#teste', 'backgroundColor'),
        panelText: style('#teste', 'color'),
        label: style('.campo label', 'color'),
        input: style('.campo input', 'backgroundColor'),
        inputText: style('.campo input', 'color'),
        consoleCell: [cell.getBgColorMode(), cell.getBgColor(), cell.getFgColorMode(), cell.getFgColor()],
      };
    });
    const panelLuminance = luminance(seen.panel);
    if (scheme === 'dark') assert.ok(panelLuminance < 0.05, `the panel's background ${seen.panel}`);
    else assert.ok(panelLuminance > 0.8, `the panel's background ${seen.panel}`);
    for (const [text, background] of [[seen.panelText, seen.panel], [seen.label, seen.panel], [seen.inputText, seen.input]]) {
      assert.ok(contrast(text, background) >= 4.5, `${text} on ${background}: ${contrast(text, background).toFixed(2)}:1`);
    }
    // The console's cells as the program paints them, the same in either scheme.
    const other = await openPage({ media: [{ name: 'prefers-color-scheme', value: scheme === 'dark' ? 'light' : 'dark' }] });
    const otherCell = await other.page.evaluate(() => {
      const cell = window.quiquadradoTerminal.buffer.active.getLine(0).getCell(6);
      return [cell.getBgColorMode(), cell.getBgColor(), cell.getFgColorMode(), cell.getFgColor()];
    });
    assert.notEqual(seen.consoleCell[0], 0, 'the program paints the cell\'s background');
    assert.deepEqual(seen.consoleCell, otherCell);
    assert.deepEqual(errors, []);
    await page.close();
    await other.page.close();
  });
}

// On paper (A4's width less its margins, 180 mm at 96 px an inch): the panel's result and the
// run's text, black on white, every row whole; no button, no painted console, no gap the
// console's screen height would leave.
test('printed, the result and the final screen are black on white, without the buttons', async () => {
  const { page, errors } = await openPage({ viewport: { width: 680, height: 1000 }, hash: '#graus=10&s0_posteriori=1,8',
                                            media: [{ name: 'prefers-color-scheme', value: 'dark' }] });
  await typeLines(page, ['0.05', '10']);
  await waitForScreenText(page, 'Exit Window?');
  await page.keyboard.press('y');
  await waitForStatus(page);
  await page.emulateMediaType('print');
  const native = nativeScreen(['0.05', '10']);
  const printed = await page.evaluate(() => {
    const shown = (selector) => {
      const element = document.querySelector(selector);
      const box = element.getBoundingClientRect();
      return getComputedStyle(element).display !== 'none' && box.width > 1 && box.height > 1;
    };
    const transcript = document.getElementById('transcript');
    return {
      buttons: [...document.querySelectorAll('button')].filter((button) => button.getClientRects().length > 0)
        .map((button) => button.textContent),
      again: shown('#again'),
      console: shown('#terminal .xterm'),
      transcript: shown('#transcript'),
      rows: [...transcript.querySelectorAll('p')].map((row) => row.textContent),
      // Rows that took more than one line of the paper's width.
      wrapped: [...transcript.querySelectorAll('p')]
        .filter((row) => row.getBoundingClientRect().height > 1.5 * parseFloat(getComputedStyle(row).lineHeight))
        .map((row) => row.textContent),
      within: transcript.getBoundingClientRect().right <= document.documentElement.clientWidth,
      consoleHeight: document.getElementById('terminal').getBoundingClientRect().height,
      colours: ['body', '#teste', '#transcript'].map((selector) => {
        const style = getComputedStyle(document.querySelector(selector));
        return [selector, style.backgroundColor, style.color];
      }),
      result: shown('#teste-resultado'),
    };
  });
  assert.equal(printed.again, false, '"Executar de novo" printed');
  assert.deepEqual(printed.buttons, [], 'buttons printed');
  assert.equal(printed.console, false, 'the painted console printed');
  assert.equal(printed.transcript, true, 'the run\'s text not printed');
  for (const record of [native.rows[18], native.rows[19]]) assert.ok(printed.rows.includes(record), `"${record}" not printed`);
  assert.deepEqual(printed.wrapped, []);
  assert.equal(printed.within, true);
  assert.ok(printed.consoleHeight < 50, `the console's place on paper is ${printed.consoleHeight} px tall`);
  assert.equal(printed.result, true, 'the panel\'s result not printed');
  for (const [selector, background, colour] of printed.colours) {
    const paper = background === 'rgba(0, 0, 0, 0)' ? 'rgb(255, 255, 255)' : background;
    assert.ok(luminance(paper) > 0.9 && luminance(colour) < 0.05, `${selector}: ${colour} on ${background}`);
  }
  const pdf = await page.pdf({ format: 'A4', printBackground: true });
  assert.ok(pdf.length > 0);
  assert.deepEqual(errors, []);
  await page.close();
});

// The picture of the test is heard once: its title as its name, its longer text as its
// description, never the description again inside the name.
test('the picture of the test has its title as its name and its description once', async () => {
  const { page, errors } = await openPage({ hash: '#alfa=0,05&graus=10&s0_posteriori=1,8&s0_priori=1' });
  await page.waitForFunction(() => {
    const svg = document.getElementById('teste-grafico');
    return !svg.hidden && document.getElementById('teste-grafico-descricao').textContent.length > 0;
  }, { timeout: 10000 });
  const title = await page.$eval('#teste-grafico-titulo', (element) => element.textContent.trim());
  const description = await page.$eval('#teste-grafico-descricao', (element) => element.textContent.trim());
  const tree = await accessibilityTree(page);
  const pictures = tree.nodes.filter((node) => !node.ignored && ['image', 'img'].includes(tree.value(node.role)) &&
    tree.value(node.name).includes(title));
  assert.equal(pictures.length, 1, 'one picture named by its title');
  const name = tree.value(pictures[0].name);
  const heard = (name.match(new RegExp(description.slice(0, 40).replace(/[.*+?^${}()|[\]\\]/g, '\\$&'), 'g')) || []).length +
    (tree.value(pictures[0].description).includes(description.slice(0, 40)) ? 1 : 0);
  assert.ok(!name.includes(description.slice(0, 40)), `the name repeats the description: ${name}`);
  assert.equal(heard, 1, 'the description is heard once');
  assert.deepEqual(errors, []);
  await page.close();
});
