// The table of critical values, "Tabela de valores críticos", in headless Chromium, held to the
// native program's `quiquadrado tabela`: the cells typed for by the keyboard alone equal its
// JSON's values as the command's text writes them, the downloaded CSV equals its CSV byte for
// byte (decimal comma and point), a bad list of alphas is refused with a reason, axe-core finds no
// violation, and printed, the table alone fits A4's width.
//
//   QQ_SITE            the page's folder (the web build's site/)
//   QQ_NATIVE_PROGRAM  the native program (the release preset's)
//   QQ_CHROMIUM        the browser (/usr/bin/chromium)
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { execFileSync, spawnSync } = require('child_process');
const { serveToChromium, watchErrors } = require('../support/chromium.js');

const site = process.env.QQ_SITE;
const nativeProgram = process.env.QQ_NATIVE_PROGRAM;
const chromiumPath = process.env.QQ_CHROMIUM || '/usr/bin/chromium';
const axePath = path.join(__dirname, '../../node_modules/axe-core/axe.min.js');
for (const file of [path.join(site || '', 'index.html'), nativeProgram, chromiumPath, axePath]) {
  if (!file || !fs.existsSync(file)) throw new Error(`missing: ${file}`);
}
const table = (args) => execFileSync(nativeProgram, ['tabela', ...args], { encoding: 'utf8' });

let served;
let browser;
let address;
test.before(async () => {
  served = await serveToChromium(site, chromiumPath);
  ({ browser, address } = served);
});
test.after(async () => { if (served) await served.close(); });

async function openPage() {
  const page = await browser.newPage();
  const errors = await watchErrors(page);
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(address);
  await page.waitForFunction(() => window.quiquadradoTerminal && window.quiquadradoCalculator);
  // Each download's text, from the Blob the page makes a URL of.
  await page.evaluate(() => {
    window.downloads = [];
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => { blob.text().then((text) => window.downloads.push(text)); return make(blob); };
  });
  return { page, errors };
}

// Tabs from the page's start to the element with this id; false if it is never reached.
async function tabTo(page, id) {
  await page.evaluate(() => { document.activeElement?.blur(); window.scrollTo(0, 0); });
  for (let i = 0; i < 80; ++i) {
    await page.keyboard.press('Tab');
    if (await page.evaluate((want) => document.activeElement?.id === want, id)) return true;
  }
  return false;
}

// Opens the table and types into its fields by the keyboard alone: Tab to the summary, Enter,
// then Tab through the fields in order, replacing each one's text.
async function fillByKeyboard(page, { alphas, from, to, scale, point }) {
  assert.ok(await page.evaluate(() => { document.getElementById('tabela').querySelector('summary').id = 'tabela-resumo'; return true; }));
  assert.ok(await tabTo(page, 'tabela-resumo'), 'the table\'s summary is not reached by Tab');
  if (!(await page.evaluate(() => document.getElementById('tabela').open))) await page.keyboard.press('Enter');
  for (const [id, text] of [['tabela-alfas', alphas], ['tabela-de', from], ['tabela-ate', to]]) {
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), id, `Tab does not lead to #${id}`);
    await page.keyboard.down('Control'); await page.keyboard.press('a'); await page.keyboard.up('Control');
    await page.keyboard.type(text);
  }
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'tabela-escala');
  const steps = ['t', 'razao', 'desvio'].indexOf(scale);
  for (let i = 0; i < steps; ++i) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'tabela-ponto');
  if (point) await page.keyboard.press('Space');
  assert.equal(await page.evaluate(() => document.getElementById('tabela-escala').value), scale);
}

const computed = (page) => page.waitForFunction(() => document.getElementById('tabela').dataset.estado === 'calculada', { timeout: 15000 });

const cases = [
  { alphas: '0,01; 0,05; 0,10', native: ['0.01', '0.05', '0.1'], from: '1', to: '30', scale: 't', point: false },
  { alphas: '0.001; 0,5', native: ['0.001', '0.5'], from: '1', to: '40', scale: 'razao', point: true },
  { alphas: '1e-9;0,2;0,3', native: ['1e-9', '0.2', '0.3'], from: '995', to: '1005', scale: 'desvio', point: false },
];

for (const shape of cases) {
  const args = [...shape.native.map((alpha) => `--alfa=${alpha}`), `--graus=${shape.from}-${shape.to}`, `--escala=${shape.scale}`];
  const pointArgs = shape.point ? ['--ponto'] : [];
  test(`by keyboard, the table of ${shape.alphas} for r ${shape.from} to ${shape.to} on ${shape.scale}${shape.point ? ' with a point' : ''} is the command's, and so is its CSV`, async () => {
    const { page, errors } = await openPage();
    await fillByKeyboard(page, shape);
    await computed(page);
    const shown = await page.evaluate(() => {
      const tableElement = document.getElementById('tabela-valores');
      return {
        head: [...tableElement.tHead.rows].map((row) => [...row.cells].map((cell) => cell.textContent)),
        body: [...tableElement.tBodies[0].rows].map((row) => [...row.cells].map((cell) => cell.textContent)),
        caption: tableElement.caption.textContent,
      };
    });
    // The text's header lines and rows, as the command writes them.
    const lines = table([...args, ...pointArgs]).split('\n');
    const headed = lines.findIndex((line) => /^\s*graus\s/.test(line));
    assert.equal(shown.caption, lines[0]);
    assert.deepEqual(shown.head[0], ['graus', ...lines[headed - 1].trim().split(/\s{2,}/)]);
    assert.deepEqual(shown.head[1], lines[headed].trim().split(/\s+/).slice(1));
    const rows = lines.slice(headed + 1).filter((line) => line.trim() !== '').map((line) => line.trim().split(/\s+/));
    assert.deepEqual(shown.body, rows);
    // And the values themselves, from the JSON, read back from the cells within their rounding.
    const json = JSON.parse(table([...args, '--formato=json']));
    json.linhas.forEach((line, r) => line.inferior.forEach((lower, i) => {
      const read = (text) => Number(text.replace(',', '.'));
      assert.ok(Math.abs(read(shown.body[r][1 + 2 * i]) - lower) <= 5e-5 * Math.max(1, lower), `${lower}`);
      assert.ok(Math.abs(read(shown.body[r][2 + 2 * i]) - line.superior[i]) <= 5e-5 * Math.max(1, line.superior[i]), `${line.superior[i]}`);
    }));
    // The CSV, downloaded by the keyboard (the button after the fields, before the table).
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'tabela-csv');
    await page.keyboard.press('Enter');
    // The table's scrolling box comes next, for the arrow keys.
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'tabela-quadro');
    await page.waitForFunction(() => window.downloads.length === 1);
    assert.equal(await page.evaluate(() => window.downloads[0]), table([...args, '--formato=csv', ...pointArgs]));
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('a list of alphas that cannot be read, or that the test refuses, is refused with a reason and no table', async () => {
  const { page, errors } = await openPage();
  await fillByKeyboard(page, { alphas: '0,05; 0,5', from: '1', to: '3', scale: 't', point: false });
  await computed(page);
  // The command's own words for an alpha out of range, from its error line.
  const refused = spawnSync(nativeProgram, ['tabela', '--alfa=0', '--graus=1'], { encoding: 'utf8' });
  assert.equal(refused.status, 2);
  const outOfRange = refused.stderr.trim().replace(/^quiquadrado tabela: --alfa: /, '');
  for (const [typed, reason] of [['0,05, 0,01', /não é um número/], ['0,05; 0', outOfRange], ['0,05; 1,5', outOfRange], ['', /ao menos um alfa/]]) {
    await page.focus('#tabela-alfas');
    await page.$eval('#tabela-alfas', (input) => input.select());
    if (typed === '') await page.keyboard.press('Backspace'); else await page.keyboard.type(typed);
    const state = await page.evaluate(() => ({
      estado: document.getElementById('tabela').dataset.estado,
      reason: document.getElementById('tabela-alfas-aviso').textContent,
      invalid: document.getElementById('tabela-alfas').getAttribute('aria-invalid'),
      described: document.getElementById('tabela-alfas').getAttribute('aria-describedby'),
      tableShown: !document.getElementById('tabela-quadro').hidden,
      csvShown: !document.getElementById('tabela-csv').hidden,
    }));
    assert.equal(state.estado, 'incompleta', typed);
    if (typeof reason === 'string') assert.equal(state.reason, reason, typed); else assert.match(state.reason, reason, typed);
    assert.equal(state.invalid, 'true', typed);
    assert.equal(state.described, 'tabela-alfas-aviso');
    assert.equal(state.tableShown, false, typed);
    assert.equal(state.csvShown, false, typed);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('axe-core finds no violation with the table shown, and printed, the table alone fits A4', async () => {
  const { page, errors } = await openPage();
  await fillByKeyboard(page, { alphas: '0,001; 0,01; 0,05; 0,10', from: '1', to: '60', scale: 't', point: false });
  await computed(page);
  await page.addScriptTag({ path: axePath });
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
    .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`));
  assert.deepEqual(violations, []);
  await page.emulateMediaType('print');
  // A4 is 210 mm wide; the page's margins take 15 mm on each side: 180 mm, in CSS pixels.
  await page.setViewport({ width: Math.floor((180 / 25.4) * 96), height: 1000 });
  const printed = await page.evaluate(() => {
    const visible = (selector) => { const element = document.querySelector(selector); return element.getClientRects().length > 0; };
    const tableElement = document.getElementById('tabela-valores');
    return {
      tableWidth: tableElement.getBoundingClientRect().right,
      documentWidth: document.documentElement.scrollWidth,
      rows: tableElement.tBodies[0].rows.length,
      fields: visible('#tabela-campos'), panel: visible('#teste-campos'), console: visible('#terminal'), table: visible('#tabela-valores'),
    };
  });
  const width = Math.floor((180 / 25.4) * 96);
  assert.ok(printed.tableWidth <= width, `the table is ${printed.tableWidth} px wide on ${width}`);
  assert.ok(printed.documentWidth <= width, `the page is ${printed.documentWidth} px wide on ${width}`);
  assert.deepEqual([printed.table, printed.fields, printed.panel, printed.console], [true, false, false, false]);
  const pdf = await page.pdf({ format: 'A4' });
  assert.ok(pdf.length > 0);
  assert.deepEqual(errors, []);
  await page.close();
});
