// The panel "Teste do fator de variância" in headless Chromium, at a phone's width (390 px) and a
// desktop's (1280 px): the fields typed as a user types them (decimal comma and point), the
// results and the decision read as text, the picture's curve, tails and marks held to its own
// axis' ticks, the test reproduced from the page's address, and the messages of fields that
// cannot be read or that the program refuses. Screenshots go to QQ_SCREENSHOT_DIR (docs/ keeps
// the README's: web-panel-390.png, web-panel-1280.png).
//
//   QQ_SITE            the page's folder (the web build's site/)
//   QQ_SINGLE_FILE     the page in one file (the web build's quiquadrado.html)
//   QQ_CHROMIUM        the browser (/usr/bin/chromium)
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serveToChromium, watchErrors } = require('../support/chromium.js');
const { serve } = require('../../tools/serve-web');

const site = process.env.QQ_SITE;
const singleFile = process.env.QQ_SINGLE_FILE;
const chromiumPath = process.env.QQ_CHROMIUM || '/usr/bin/chromium';
const screenshots = process.env.QQ_SCREENSHOT_DIR || os.tmpdir();
for (const file of [path.join(site || '', 'index.html'), singleFile, chromiumPath]) {
  if (!file || !fs.existsSync(file)) throw new Error(`missing: ${file}`);
}

const widths = [{ width: 390, height: 844 }, { width: 1280, height: 800 }];

// Tests as a user types them, and what the panel must show. The p-values of the even degrees
// come from the closed form P(X > t) = exp(-t/2) · sum over k < n/2 of (t/2)^k / k!.
const cases = [
  { typed: ['0,05', '10', '1,8', '1'], statistic: '18,0000', lower: '3,2470', upper: '20,4832', p: '0,1099',
    decision: 'accepted', words: [/\baceita\b/, /entre os valores críticos 3,2470 e 20,4832/] },
  { typed: ['0.05', '10', '2,5', '1'], statistic: '25,0000', lower: '3,2470', upper: '20,4832', p: '0,01069',
    decision: 'rejected_above', words: [/\brejeitada\b/, /acima do valor crítico superior 20,4832/, /menos precisas/, /erros grosseiros/] },
  { typed: ['0,05', '10', '0.2', '1,0'], statistic: '2,0000', lower: '3,2470', upper: '20,4832', p: '0,007320',
    decision: 'rejected_below', words: [/\brejeitada\b/, /abaixo do valor crítico inferior 3,2470/, /pessimista/] },
  { typed: ['0.05', '10', '5', '1'], statistic: '50,0000', lower: '3,2470', upper: '20,4832', p: '5,338 × 10⁻⁷',
    decision: 'rejected_above', words: [/\brejeitada\b/] },
  { typed: ['0,05', '2', '1', '1'], statistic: '2,0000', lower: '0,0506', upper: '7,3778', p: '0,7358',
    decision: 'accepted', words: [/\baceita\b/] },
  // Values below 0,001, and a statistic that four decimals make alike its critical value: digits
  // enough that the text tells the decision. The critical values and p-values are python3-mpmath's
  // (1 degree: 2 erfinv(p)² and 2 erf(√(t/2)); 10 degrees: the incomplete gamma function), the
  // far p-value's too (1,7564539 × 10⁻²¹⁵⁸).
  { typed: ['0,01', '1', '0,00001', '1'], statistic: '0,000010000', lower: '0,000039270', upper: '7,8794', p: '0,005046',
    decision: 'rejected_below', words: [/a estatística 0,000010000 fica abaixo do valor crítico inferior 0,000039270\./] },
  { typed: ['0,05', '10', '2,04832', '1'], statistic: '20,48320', lower: '3,2470', upper: '20,48318', p: '0,0499996',
    decision: 'rejected_above', words: [/a estatística 20,48320 fica acima do valor crítico superior 20,48318\./] },
  { typed: ['0,05', '10', '1000', '1'], statistic: '10000,0000', lower: '3,2470', upper: '20,4832', p: '1,756 × 10⁻²¹⁵⁸',
    decision: 'rejected_above', words: [/acima do valor crítico superior 20,4832\./] },
];
const fieldNames = ['alfa', 'graus', 's0_posteriori', 's0_priori'];

let served;  // the site and the browser
let browser;
let address;

test.before(async () => {
  served = await serveToChromium(site, chromiumPath);
  ({ browser, address } = served);
});
test.after(async () => { if (served) await served.close(); });

async function openPage(size, hash = '') {
  const page = await browser.newPage();
  const errors = await watchErrors(page);
  await page.setViewport(size);
  await page.goto(address + hash);
  await page.waitForFunction(() => window.quiquadradoTerminal);
  return { page, errors };
}

// Replaces a field's text by typing, as on a phone's keyboard: the field focused, its text
// selected, the new characters typed one by one.
async function typeInto(page, name, text) {
  await page.focus(`input[name="${name}"]`);
  await page.$eval(`input[name="${name}"]`, (input) => input.select());
  if (text === '') await page.keyboard.press('Backspace'); else await page.keyboard.type(text);
}

async function fill(page, typed) {
  for (let i = 0; i < fieldNames.length; ++i) await typeInto(page, fieldNames[i], typed[i]);
}

// What the panel shows once it has computed: the values, the decision, the state.
async function results(page) {
  await page.waitForFunction(() => document.getElementById('teste').dataset.estado === 'calculado', { timeout: 15000 });
  return page.evaluate(() => ({
    statistic: document.getElementById('estatistica').textContent,
    lower: document.getElementById('critico-inferior').textContent,
    upper: document.getElementById('critico-superior').textContent,
    p: document.getElementById('valor-p').textContent,
    sentence: document.getElementById('teste-decisao').textContent,
    decision: document.getElementById('teste-decisao').dataset.decisao,
    live: document.getElementById('teste-decisao').closest('[aria-live]')?.getAttribute('aria-live'),
  }));
}

// The picture as the screen shows it, in pixels: the x axis' ticks (position and label), the y
// axis' ticks, the critical and statistic marks, the two tails' extents and the curve's points.
function picture(page) {
  return page.evaluate(() => {
    const svg = document.getElementById('teste-grafico');
    const matrix = svg.getScreenCTM();
    const toScreen = (x, y) => ({ x: matrix.a * x + matrix.c * y + matrix.e, y: matrix.b * x + matrix.d * y + matrix.f });
    const box = (selector) => { const r = svg.querySelector(selector).getBoundingClientRect(); return { left: r.left, right: r.right, top: r.top, bottom: r.bottom }; };
    const number = (text) => Number(text.replace(',', '.'));
    const ticks = (axis) => [...svg.querySelectorAll(`.${axis} .marca`)].map((mark) => {
      const line = mark.querySelector('line:not(.grade)').getBoundingClientRect();
      return { value: number(mark.querySelector('text').textContent), x: line.left, y: line.top };
    });
    const curve = svg.querySelector('.curva').getAttribute('d').slice(1).split('L')
      .map((point) => point.split(',').map(Number)).map(([x, y]) => toScreen(x, y));
    return {
      xTicks: ticks('eixo-x'),
      yTicks: ticks('eixo-y'),
      xAxis: box('.eixo-x > line'),
      yAxis: box('.eixo-y > line'),
      lower: svg.querySelector('line.critico.inferior') ? box('line.critico.inferior').left : null,
      upper: box('line.critico.superior').left,
      statistic: box('line.estatistica').left,
      labels: [...svg.querySelectorAll('text.critico, text.estatistica')].map((text) => text.textContent),
      labelBoxes: [...svg.querySelectorAll('text.critico, text.estatistica')].map((text) => {
        const { left, right } = text.getBoundingClientRect();
        return { left, right };
      }),
      picture: (({ left, right }) => ({ left, right }))(svg.getBoundingClientRect()),
      lowerTail: svg.querySelector('.cauda.inferior').getAttribute('d') ? box('.cauda.inferior') : null,
      upperTail: box('.cauda.superior'),
      curve,
      title: svg.querySelector('title').textContent,
      desc: svg.querySelector('desc').textContent,
    };
  });
}

// The straight line through the first and last tick, after checking that every tick lies on it.
function axisMapping(ticks, coordinate) {
  assert.ok(ticks.length >= 3, `only ${ticks.length} ticks`);
  const [first, last] = [ticks[0], ticks[ticks.length - 1]];
  const map = (value) => first[coordinate] + ((value - first.value) / (last.value - first.value)) * (last[coordinate] - first[coordinate]);
  for (const tick of ticks) assert.ok(Math.abs(map(tick.value) - tick[coordinate]) < 0.5, `tick ${tick.value} off the axis' line`);
  return map;
}

const number = (text) => Number(text.replace(',', '.'));
const near = (actual, expected, what) => assert.ok(Math.abs(actual - expected) <= 1, `${what}: ${actual} px, expected ${expected} px`);

// The chi-square density, for the curve's height (Stirling's series for ln Γ(k), k ≥ 5).
function density(x, n) {
  const k = n / 2;
  const lnGamma = (k - 0.5) * Math.log(k) - k + 0.5 * Math.log(2 * Math.PI) + 1 / (12 * k) - 1 / (360 * k ** 3) + 1 / (1260 * k ** 5);
  return Math.exp((k - 1) * Math.log(x) - x / 2 - k * Math.log(2) - lnGamma);
}

// The picture against the values shown: marks and tails where the x axis' ticks put those
// values, the curve across the whole axis and, for 3 degrees or more, highest at the mode n - 2
// (at the density's height on the y axis, where a density is given).
// The picture of the statistic and critical values shown; for a one-sided form (oneSided) the
// upper critical value alone, for another scale than T the peak at peakAt.
async function checkPicture(page, shown, degrees, peakDensity, { oneSided = false, peakAt = degrees - 2 } = {}) {
  const drawn = await picture(page);
  const x = axisMapping(drawn.xTicks, 'x');
  if (oneSided) {
    near(drawn.upper, x(number(shown.upper)), 'upper critical value');
    near(drawn.statistic, x(number(shown.statistic)), 'statistic');
    assert.deepEqual(drawn.labels, [shown.upper, `estatística ${shown.statistic}`]);
    assert.equal(drawn.lowerTail, null, 'a lower tail in a one-sided test');
    near(drawn.upperTail.left, x(number(shown.upper)), 'upper tail, left end');
    near(drawn.upperTail.right, drawn.xAxis.right, 'upper tail, right end');
    if (degrees >= 3) {
      const peak = drawn.curve.reduce((highest, point) => (point.y < highest.y ? point : highest));
      near(peak.x, x(peakAt), 'the curve\'s peak');
    }
    return drawn;
  }
  near(drawn.lower, x(number(shown.lower)), 'lower critical value');
  near(drawn.upper, x(number(shown.upper)), 'upper critical value');
  near(drawn.statistic, x(number(shown.statistic)), 'statistic');
  assert.deepEqual(drawn.labels, [shown.lower, shown.upper, `estatística ${shown.statistic}`]);
  const [lowerLabel, upperLabel] = drawn.labelBoxes;
  assert.ok(lowerLabel.right <= upperLabel.left, `the critical values' labels overlap: ${JSON.stringify(drawn.labelBoxes)}`);
  for (const label of drawn.labelBoxes) {
    assert.ok(label.left >= drawn.picture.left && label.right <= drawn.picture.right, `a label leaves the picture: ${JSON.stringify(label)}`);
  }
  near(drawn.lowerTail.left, drawn.xAxis.left, 'lower tail, left end');
  near(drawn.lowerTail.right, x(number(shown.lower)), 'lower tail, right end');
  near(drawn.upperTail.left, x(number(shown.upper)), 'upper tail, left end');
  near(drawn.upperTail.right, drawn.xAxis.right, 'upper tail, right end');
  for (const value of [shown.lower, shown.upper, shown.statistic]) {
    const at = x(number(value));
    assert.ok(at >= drawn.xAxis.left - 0.5 && at <= drawn.xAxis.right + 0.5, `${value} outside the axis`);
  }

  const { curve } = drawn;
  assert.ok(curve.length >= drawn.xAxis.right - drawn.xAxis.left, `a curve of ${curve.length} points`);
  assert.ok(curve.every((point) => Number.isFinite(point.x) && Number.isFinite(point.y)));
  near(curve[0].x, drawn.xAxis.left, 'curve, left end');
  near(curve[curve.length - 1].x, drawn.xAxis.right, 'curve, right end');
  assert.ok(curve.every((point) => point.y <= drawn.xAxis.top + 0.5), 'the curve never goes below the x axis');
  if (degrees >= 3) {
    const peak = curve.reduce((highest, point) => (point.y < highest.y ? point : highest));
    near(peak.x, x(peakAt), 'the curve\'s peak');
    if (peakDensity !== undefined) near(peak.y, axisMapping(drawn.yTicks, 'y')(peakDensity), 'the peak\'s height');
  }
  assert.match(drawn.title, new RegExp(`${degrees} graus? de liberdade`));
  assert.ok(drawn.desc.includes(shown.lower) && drawn.desc.includes(shown.upper) && drawn.desc.includes(shown.statistic), drawn.desc);
  return drawn;
}

for (const size of widths) {
  test(`${size.width} px: the fields, the results, the decision and the picture`, async () => {
    const { page, errors } = await openPage(size);
    // The fields: visible labels, the keyboard each one asks of a phone, the defaults.
    const fields = await page.evaluate(() => [...document.querySelectorAll('#teste-campos input')].map((input) => ({
      name: input.name,
      inputmode: input.inputMode,
      value: input.value,
      label: input.labels[0].textContent,
      labelShown: input.labels[0].getBoundingClientRect().height > 0,
    })));
    assert.match(await page.$eval('#teste-situacao', (line) => line.textContent), /^Preencha os graus de liberdade e o fator de variância a posteriori\.$/);
    assert.equal(await page.$$eval('[aria-invalid="true"]', (marked) => marked.length), 0, 'nothing typed yet, nothing marked');
    assert.deepEqual(fields.map(({ name, inputmode, value }) => [name, inputmode, value]),
                     [['alfa', 'decimal', '0,05'], ['graus', 'numeric', ''], ['s0_posteriori', 'decimal', ''], ['s0_priori', 'decimal', ''],
                      ['observacoes', 'numeric', ''], ['incognitas', 'numeric', ''], ['defeito', 'numeric', ''],
                      ['desvio_posteriori', 'decimal', ''], ['vtpv', 'decimal', ''], ['desvio_priori', 'decimal', ''],
                      ['alfa0', 'decimal', '0,001'], ['beta0', 'decimal', '0,80'], ['potencia', 'decimal', '2']]);
    assert.deepEqual(await page.$$eval('#teste-campos select', (selects) => selects.map((select) => [select.name, select.value])),
                     [['forma', 'bilateral'], ['escala', 't']]);
    assert.ok(fields.every((field) => field.labelShown && field.label.length > 0));

    // The panel beside the console on a wide screen, above it on a narrow one.
    const layout = await page.evaluate(() => {
      const box = (id) => { const { left, right, top, bottom } = document.getElementById(id).getBoundingClientRect(); return { left, right, top, bottom }; };
      return { panel: box('teste'), console: box('terminal') };
    });
    if (size.width >= 1280) assert.ok(layout.panel.right <= layout.console.left + 1, `panel beside the console: ${JSON.stringify(layout)}`);
    else assert.ok(layout.panel.bottom <= layout.console.top + 1, `panel above the console: ${JSON.stringify(layout)}`);

    for (const [i, expected] of cases.entries()) {
      await fill(page, expected.typed);
      const shown = await results(page);
      assert.deepEqual([shown.statistic, shown.lower, shown.upper, shown.p, shown.decision],
                       [expected.statistic, expected.lower, expected.upper, expected.p, expected.decision], expected.typed.join(' / '));
      for (const words of expected.words) assert.match(shown.sentence, words);
      assert.equal(shown.live, 'polite');
      const degrees = number(expected.typed[1]);
      await checkPicture(page, shown, degrees, degrees === 10 ? density(8, 10) : undefined);
      if (i === 0) {
        await page.evaluate(() => window.scrollTo(0, 0));
        await page.screenshot({ path: path.join(screenshots, `web-panel-${size.width}.png`) });
      }
    }
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// n = 1: the density is unbounded at 0; the scale is set by the rest of the curve, which leaves
// the picture through its top. n = 10000: the curve narrow around n, the axis around it too. A
// statistic far out: the curve still at its height.
test('the picture for 1 and for 10000 degrees of freedom, and for a statistic far out', async () => {
  const { page, errors } = await openPage(widths[0]);
  await fill(page, ['0,05', '1', '1', '1']);
  let shown = await results(page);
  assert.deepEqual([shown.statistic, shown.lower, shown.upper], ['1,0000', '0,0010', '5,0239']);
  let drawn = await checkPicture(page, shown, 1);
  const y = axisMapping(drawn.yTicks, 'y');
  const x = axisMapping(drawn.xTicks, 'x');
  const atOne = drawn.curve.reduce((best, point) => (Math.abs(point.x - x(1)) < Math.abs(best.x - x(1)) ? point : best));
  // f(1) = exp(-1/2) / sqrt(2π) for 1 degree of freedom
  near(atOne.y, y(Math.exp(-0.5) / Math.sqrt(2 * Math.PI)), 'the curve at 1');
  // The scale is not blown up by the pole at 0: at 1 the curve stands a fifth of the height or more.
  assert.ok(drawn.xAxis.top - atOne.y > 0.2 * (drawn.xAxis.top - drawn.yAxis.top), 'the curve at 1 is too low to read');
  assert.ok(drawn.curve[0].y < drawn.yAxis.top, 'the curve leaves through the top near 0');
  assert.match(drawn.desc, /sem limite/);

  await fill(page, ['0.05', '10000', '1,03', '1']);
  shown = await results(page);
  assert.equal(shown.statistic, '10300,0000');
  assert.equal(shown.decision, 'rejected_above');
  drawn = await checkPicture(page, shown, 10000, density(9998, 10000));
  assert.ok(drawn.xTicks[0].value > 9000, `the axis starts at ${drawn.xTicks[0].value}`);
  assert.ok(drawn.xTicks.every((tick) => /^\d+$/.test(String(tick.value))), 'whole ticks, with no thousands separator');

  // A statistic far out stretches the axis; the distribution is a sliver near 0, drawn to its true
  // height: for 3 degrees of freedom the peak, at 1, is exp(-1/2) / sqrt(2π).
  await fill(page, ['0,05', '3', '1000', '1']);
  shown = await results(page);
  assert.equal(shown.statistic, '3000,0000');
  drawn = await checkPicture(page, shown, 3);
  const peak = drawn.curve.reduce((highest, point) => (point.y < highest.y ? point : highest));
  near(peak.y, axisMapping(drawn.yTicks, 'y')(Math.exp(-0.5) / Math.sqrt(2 * Math.PI)), 'the sliver\'s height');

  // A statistic so far out that every density of the curve underflows: still a picture.
  await fill(page, ['0,05', '10', '1e300', '1']);
  shown = await results(page);
  assert.equal(shown.decision, 'rejected_above');
  drawn = await picture(page);
  assert.ok(drawn.curve.length > 100 && drawn.curve.every((point) => Number.isFinite(point.y)));
  assert.ok(drawn.yTicks.length >= 3);
  assert.deepEqual(errors, []);
  await page.close();
});

// At a phone's width the picture's words keep apart: the x axis' labels do not touch, the
// statistic's label is not crossed by a critical value's line, and nothing makes the page wider
// than the screen.
const crowdedPictures = [
  { typed: ['0,05', '100000', '1,01', '1'], what: '100000 degrees, the statistic beyond the upper value' },
  { typed: ['0,05', '100000', '1,0085', '1'], what: '100000 degrees, the statistic beside the upper value' },
  { typed: ['0,05', '10', '2,1', '1'], what: '10 degrees, the statistic just past the upper value' },
  { typed: ['0,05', '10', '0,3', '1'], what: '10 degrees, the statistic just below the lower value' },
];
test('at 390 px the picture\'s labels keep apart', async () => {
  const { page, errors } = await openPage(widths[0]);
  for (const { typed, what } of crowdedPictures) {
    await fill(page, typed);
    await results(page);
    const drawn = await page.evaluate(() => {
      const svg = document.getElementById('teste-grafico');
      const span = (element) => { const r = element.getBoundingClientRect(); return { left: r.left, right: r.right }; };
      return {
        ticks: [...svg.querySelectorAll('.eixo-x .marca text')].map(span),
        statistic: (({ left, right, bottom }) => ({ left, right, bottom }))(svg.querySelector('text.estatistica').getBoundingClientRect()),
        lines: [...svg.querySelectorAll('line.critico')].map((line) => {
          const { left, top } = line.getBoundingClientRect();
          return { x: left, top };
        }),
        picture: span(svg),
        pageWidth: document.documentElement.scrollWidth,
        screenWidth: window.innerWidth,
      };
    });
    for (let i = 1; i < drawn.ticks.length; ++i) {
      assert.ok(drawn.ticks[i].left - drawn.ticks[i - 1].right >= 4,
                `${what}: x labels ${i - 1} and ${i} touch (${JSON.stringify(drawn.ticks)})`);
    }
    for (const tick of drawn.ticks) {
      assert.ok(tick.left >= drawn.picture.left - 0.5 && tick.right <= drawn.picture.right + 0.5, `${what}: an x label outside the picture`);
    }
    for (const line of drawn.lines) {
      assert.ok(line.x < drawn.statistic.left - 1 || line.x > drawn.statistic.right + 1 || line.top >= drawn.statistic.bottom,
                `${what}: a critical line ${JSON.stringify(line)} crosses the statistic's label ${JSON.stringify(drawn.statistic)}`);
    }
    assert.ok(drawn.pageWidth <= drawn.screenWidth, `${what}: the page is ${drawn.pageWidth} px wide`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('the address reproduces the test', async () => {
  const { page, errors } = await openPage(widths[1]);
  await fill(page, ['0,05', '10', '1,8', '1']);
  const shown = await results(page);
  const link = await page.evaluate(() => location.href);
  assert.match(link, /#alfa=0,05&graus=10&s0_posteriori=1,8&s0_priori=1$/);
  const panel = (shownPage) => shownPage.evaluate(() => ({
    fields: [...document.querySelectorAll('#teste-campos input')].map((input) => input.value),
    results: document.getElementById('teste-resultado').innerText,
    picture: document.getElementById('teste-grafico').outerHTML,
  }));
  const before = await panel(page);
  await page.close();

  const again = await browser.newPage();
  await again.setViewport(widths[1]);
  await again.goto(link);
  assert.deepEqual(await results(again), shown);
  assert.deepEqual(await panel(again), before);
  // A link followed on the page itself (the address's fragment changed) gives its test too.
  await again.evaluate(() => { location.hash = 'alfa=0,05&graus=10&s0_posteriori=2,5&s0_priori=1'; });
  await again.waitForFunction(() => document.getElementById('estatistica').textContent === '25,0000', { timeout: 15000 });
  assert.equal(await again.$eval('input[name="s0_posteriori"]', (input) => input.value), '2,5');
  assert.equal((await results(again)).decision, 'rejected_above');
  await again.close();
  assert.deepEqual(errors, []);
});

// A field that cannot be read says so beside itself and nothing is computed; a value the program
// refuses is shown by its field with the program's reason.
test('messages beside the fields', async () => {
  const { page, errors } = await openPage(widths[0]);
  await fill(page, ['0,05', '10', '1,8', '1']);
  await results(page);
  const state = (name) => page.evaluate((field) => {
    const input = document.querySelector(`input[name="${field}"]`);
    const notice = document.getElementById(input.getAttribute('aria-describedby'));
    return {
      invalid: input.getAttribute('aria-invalid'),
      notice: notice.textContent,
      noticeShown: notice.getBoundingClientRect().height > 0,
      computed: document.getElementById('teste').dataset.estado,
      valuesHidden: document.getElementById('teste-valores').getBoundingClientRect().height === 0,
      pictureHidden: document.getElementById('teste-grafico').getBoundingClientRect().height === 0,
    };
  }, name);
  const waitForNotice = (name) => page.waitForFunction((field) => {
    const input = document.querySelector(`input[name="${field}"]`);
    return document.getElementById(input.getAttribute('aria-describedby')).textContent !== '';
  }, { timeout: 15000 }, name);

  for (const [name, typed, message] of [['graus', 'dez', /Não é um número/], ['s0_posteriori', '1,8,1', /Não é um número/],
                                         ['alfa', '0.0.5', /Não é um número/], ['s0_priori', '1.000,5', /Não é um número/],
                                         ['alfa', '1,5', /./], ['graus', '3,5', /./], ['s0_posteriori', '-1', /./], ['s0_priori', '0', /./]]) {
    await fill(page, ['0,05', '10', '1,8', '1']);
    await results(page);
    await typeInto(page, name, typed);
    await waitForNotice(name);
    const now = await state(name);
    assert.match(now.notice, message, `${name} = "${typed}"`);
    assert.deepEqual([now.invalid, now.noticeShown, now.computed, now.valuesHidden, now.pictureHidden],
                     ['true', true, 'incompleto', true, true], `${name} = "${typed}"`);
    for (const other of fieldNames.filter((field) => field !== name)) {
      assert.equal((await state(other)).invalid, null, `${other} marked with ${name} = "${typed}"`);
    }
  }
  // An empty field is one still to fill: nothing computed, the field named, no fault marked.
  // With no a-priori factor, σ0 = 1 (as the command line takes it).
  await typeInto(page, 's0_priori', '2');
  await page.waitForFunction(() => document.getElementById('estatistica').textContent === '9,0000', { timeout: 15000 });
  await typeInto(page, 's0_priori', '');
  await page.waitForFunction(() => document.getElementById('estatistica').textContent === '18,0000', { timeout: 15000 });
  assert.deepEqual(await state('s0_priori'), { invalid: null, notice: '', noticeShown: false, computed: 'calculado',
                                               valuesHidden: false, pictureHidden: false });
  await typeInto(page, 'graus', '');
  await page.waitForFunction(() => /^Preencha os graus de liberdade\.$/.test(document.getElementById('teste-situacao').textContent), { timeout: 15000 });
  await typeInto(page, 'graus', '10');
  await typeInto(page, 's0_priori', '1');
  await results(page);
  assert.equal((await state('graus')).invalid, null);
  assert.deepEqual(errors, []);
  await page.close();
});

// Every input gets a result or a reason: after a result, an input the program refuses (as these
// once made the module throw, leaving the result of the fields before shown) clears the result
// and says why, beside the field it is about or, for none in particular, in the result's place.
test('every input a result or a reason, and no result left of the fields before', async () => {
  const { page, errors } = await openPage(widths[0]);
  const inputs = [
    { typed: ['1e-320', '10', '1,8', '1'], field: 'alfa', reason: /alfa é pequeno demais/ },
    { typed: ['0,05', '1e8', '1,8', '1'], reason: /grandes demais/ },
    { typed: ['0,05', '10', '1e308', '1'], reason: /grandes demais/ },
    { typed: ['0,05', '10', '1e300', '1e-300'], reason: /grandes demais/ },
    { typed: ['0,05', '10000000', '1', '1'], decision: 'accepted' },
  ];
  for (const { typed, field, reason, decision } of inputs) {
    const what = typed.join(' / ');
    await fill(page, ['0,05', '10', '2,5', '1']);
    assert.equal((await results(page)).statistic, '25,0000');
    await fill(page, typed);
    if (decision) {
      await page.waitForFunction(() => document.getElementById('estatistica').textContent !== '25,0000', { timeout: 15000 });
      assert.equal((await results(page)).decision, decision, what);
      continue;
    }
    await page.waitForFunction(() => document.getElementById('teste').dataset.estado === 'incompleto', { timeout: 15000 });
    const shown = await page.evaluate((name) => ({
      notice: name ? document.getElementById(`${name}-aviso`).textContent : '',
      invalid: name ? document.getElementById(name).getAttribute('aria-invalid') : null,
      situation: document.getElementById('teste-situacao').textContent,
      situationShown: document.getElementById('teste-situacao').getBoundingClientRect().height > 0,
      valuesHidden: document.getElementById('teste-valores').getBoundingClientRect().height === 0,
      decisionHidden: document.getElementById('teste-decisao').getBoundingClientRect().height === 0,
      pictureHidden: document.getElementById('teste-grafico').getBoundingClientRect().height === 0,
    }), field);
    assert.match(field ? shown.notice : shown.situation, reason, what);
    if (field) assert.equal(shown.invalid, 'true', what);
    assert.deepEqual([shown.situationShown, shown.valuesHidden, shown.decisionHidden, shown.pictureHidden],
                     [true, true, true, true], what);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

// Without the program's code the panel computes nothing and says so, with no error of its own.
// A browsing context of its own: nothing kept by the visits before answers for the network.
test('the panel without the program', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = await watchErrors(page, { failedRequests: false });
  await page.setRequestInterception(true);
  page.on('request', (request) => (request.url().endsWith('.wasm') ? request.respond({ status: 404, body: '' }) : request.continue()));
  await page.setViewport(widths[0]);
  await page.goto(`${address}#alfa=0,05&graus=10&s0_posteriori=1,8&s0_priori=1`);
  await page.waitForFunction(() => /não carregou/.test(document.getElementById('teste-situacao').textContent), { timeout: 15000 });
  assert.equal(await page.$eval('#teste', (panel) => panel.dataset.estado), 'incompleto');
  assert.equal(await page.$eval('#teste-grafico', (svg) => svg.getBoundingClientRect().height), 0);
  assert.deepEqual(errors.filter((error) => !/quiquadrado\.wasm|calculator\.wasm|WebAssembly|magic word|404/i.test(error)), []);
  await context.close();
});

// The panel in the page as one file opened from disk with no network, and in the served page
// after one visit with the server gone (its service worker answers): the same test from the address.
test('the panel in the single file and offline', async () => {
  const example = '#alfa=0,05&graus=10&s0_posteriori=2,5&s0_priori=1';
  const expected = { statistic: '25,0000', lower: '3,2470', upper: '20,4832', p: '0,01069', decision: 'rejected_above' };
  const shownOf = (shown) => ({ statistic: shown.statistic, lower: shown.lower, upper: shown.upper, p: shown.p, decision: shown.decision });

  let context = await browser.createBrowserContext();
  let page = await context.newPage();
  const refused = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (/^(file|data):/.test(request.url())) request.continue();
    else { refused.push(request.url()); request.abort('internetdisconnected'); }
  });
  await page.setOfflineMode(true);
  await page.setViewport(widths[0]);
  await page.goto(`file://${path.resolve(singleFile)}${example}`);
  assert.deepEqual(shownOf(await results(page)), expected);
  assert.deepEqual(refused, []);
  await context.close();

  const ownServer = await serve(site);
  const served = `http://127.0.0.1:${ownServer.address().port}/`;
  context = await browser.createBrowserContext();
  page = await context.newPage();
  await page.setViewport(widths[0]);
  await page.goto(served);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
  ownServer.closeAllConnections();
  await new Promise((resolve) => ownServer.close(resolve));
  await page.goto(served + example);
  assert.deepEqual(shownOf(await results(page)), expected);
  await context.close();
});

// Every form from the address. The values are python3-mpmath's: the chi-square quantiles and
// tails (the regularized incomplete gamma function), the noncentral tail of Baarda's B-method (its
// Poisson mixture), the normal quantiles of λ0 = (z(1 − alfa0/2) + z(beta0))² and Pope's τ
// (√(r · x), x the beta(1/2, (r − 1)/2) quantile with alfa above it).
const formCases = [
  { hash: '#alfa=0,05&graus=288&vtpv=336,64&forma=unilateral', decision: 'rejected_above', oneSided: true,
    scales: { t: ['336,6400', '—', '328,5804'], razao: ['1,1689', '—', '1,1409'], desvio: ['1,0812', '—', '1,0681'] },
    p: '0,02558', pName: 'Valor-p (cauda superior)', variance: '[0,9992; 1,3860]', deviation: '[0,9996; 1,1773]', power: '1,000',
    local: ['3,2905', '1,9585', '17,0746', '4,1321'], words: /acima do valor crítico superior 328,5804/ },
  { hash: '#alfa=0,05&graus=288&vtpv=336,64&forma=unilateral&escala=razao', decision: 'rejected_above', oneSided: true, escala: 'razao',
    scales: { t: ['336,6400', '—', '328,5804'], razao: ['1,1689', '—', '1,1409'], desvio: ['1,0812', '—', '1,0681'] },
    p: '0,02558', words: /a estatística 1,1689 fica acima do valor crítico superior 1,1409/ },
  { hash: '#graus=10&s0_posteriori=1,8&forma=baarda', decision: 'accepted', oneSided: true,
    scales: { t: ['18,0000', '—', '18,9871'], razao: ['1,8000', '—', '1,8987'], desvio: ['1,3416', '—', '1,3779'] },
    p: '0,05496', variance: '[0,8519; 5,8677]', power: '0,4860', heading: /λ0 = 17,0746 e alfa = 0,04043/,
    words: /a estatística 18,0000 não passa do valor crítico 18,9871/ },
  { hash: '#alfa=0,05&observacoes=120&incognitas=40&desvio_posteriori=1,2&desvio_priori=1,1', decision: 'accepted',
    scales: { t: ['95,2066', '57,1532', '106,6286'], razao: ['1,1901', '0,7144', '1,3329'], desvio: ['1,0909', '0,8452', '1,1545'] },
    p: '0,2358', pName: 'Valor-p', variance: '[1,0804; 2,0156]', deviation: '[1,0394; 1,4197]', power: '0,9906',
    words: /entre os valores críticos 57,1532 e 106,6286/ },
  { hash: '#alfa=0,05&observacoes=120&incognitas=40&desvio_posteriori=1,2&desvio_priori=1,1&escala=desvio', decision: 'accepted',
    escala: 'desvio', scales: { desvio: ['1,0909', '0,8452', '1,1545'] }, words: /entre os valores críticos 0,8452 e 1,1545/ },
  { hash: '#alfa=0,05&graus=10&s0_posteriori=2,5&s0_priori=1', decision: 'rejected_above',
    scales: { t: ['25,0000', '3,2470', '20,4832'] }, local: ['3,2905', '1,9039', '17,0746', '4,1321'] },
];

async function allResults(page) {
  await page.waitForFunction(() => document.getElementById('teste').dataset.estado === 'calculado', { timeout: 15000 });
  return page.evaluate(() => {
    const text = (id) => document.getElementById(id).textContent;
    const shown = (id) => document.getElementById(id).getBoundingClientRect().height > 0;
    const scales = {};
    for (const [key, suffix] of [['t', ''], ['razao', '-razao'], ['desvio', '-desvio']]) {
      scales[key] = [text(`estatistica${suffix}`), text(`critico-inferior${suffix}`), text(`critico-superior${suffix}`)];
    }
    return {
      scales, p: text('valor-p'), pName: text('valor-p-nome'), variance: text('intervalo-variancia'),
      deviation: text('intervalo-desvio'), power: text('poder'), heading: text('teste-cabecalho'),
      sentence: text('teste-decisao'), decision: document.getElementById('teste-decisao').dataset.decisao,
      local: shown('testes-locais') ? ['w-critico', 'tau-critico', 'lambda0', 'raiz-lambda0'].map(text) : null,
      actions: shown('copiar') && shown('compartilhar'),
    };
  });
}

test('every form from the address: the three scales, the intervals, the power and the local tests', async () => {
  const { page, errors } = await openPage(widths[1]);
  for (const expected of formCases) {
    await page.evaluate((hash) => { location.hash = hash; }, expected.hash);
    await page.waitForFunction((hash) => location.hash === hash, {}, expected.hash);
    // The panel follows the address at once: wait for this case's own statistic.
    const first = Object.entries(expected.scales)[0];
    await page.waitForFunction(([key, value]) => document.getElementById(`estatistica${key === 't' ? '' : `-${key}`}`).textContent === value,
                               { timeout: 15000 }, [first[0], first[1][0]]);
    const shown = await allResults(page);
    const what = expected.hash;
    assert.equal(shown.decision, expected.decision, what);
    for (const [key, values] of Object.entries(expected.scales)) assert.deepEqual(shown.scales[key], values, `${what}: ${key}`);
    for (const key of ['p', 'pName', 'variance', 'deviation', 'power']) {
      if (expected[key] !== undefined) assert.equal(shown[key], expected[key], `${what}: ${key}`);
    }
    if (expected.heading) assert.match(shown.heading, expected.heading, what);
    if (expected.words) assert.match(shown.sentence, expected.words, what);
    if (expected.decision === 'accepted') assert.equal(shown.local, null, `${what}: the local tests shown after an acceptance`);
    else if (expected.local) assert.deepEqual(shown.local, expected.local, what);
    assert.ok(shown.actions, `${what}: no buttons`);
    const key = expected.escala || 't';
    const [statistic, lower, upper] = expected.scales[key];
    const degrees = { '#alfa=0,05&graus=288': 288, '#graus=10&': 10, '#alfa=0,05&observacoes': 80, '#alfa=0,05&graus=10&': 10 };
    const r = Object.entries(degrees).find(([start]) => expected.hash.startsWith(start))[1];
    const peakAt = { t: r - 2, razao: (r - 2) / r, desvio: Math.sqrt((r - 1) / r) }[key];  // the density of s0/σ0, ∝ y^(r−1) exp(−r y²/2), peaks at √((r − 1)/r)
    const drawn = await checkPicture(page, { statistic, lower, upper }, r, undefined, { oneSided: expected.oneSided, peakAt });
    if (key !== 't') assert.match(drawn.title, new RegExp(key === 'razao' ? 's0²/σ0²' : 's0/σ0'));
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('refusals show their reason, beside the field they are about or above the results', async () => {
  const { page, errors } = await openPage(widths[0]);
  const cases = [
    { hash: '#alfa=0,05&graus=10&s0_posteriori=1&vtpv=10', situation: /Informe exatamente um entre s0, s0² e v'Pv\./ },
    { hash: '#alfa=0,05&graus=10&s0_posteriori=1&s0_priori=1&desvio_priori=1', situation: /Informe no máximo um entre σ0 e σ0²\./ },
    { hash: '#alfa=0,05&observacoes=10&incognitas=12&s0_posteriori=1', field: 'observacoes', reason: /n − u \+ d maior ou igual a 1/ },
    { hash: '#alfa=0,05&graus=10&s0_posteriori=1&potencia=-1', field: 'potencia', reason: /razão k do poder/ },
    { hash: '#graus=10&s0_posteriori=1&forma=baarda&alfa0=2', field: 'alfa0', reason: /alfa0/ },
    { hash: '#graus=10&s0_posteriori=1&forma=baarda&beta0=1', field: 'beta0', reason: /beta0/ },
    { hash: '#alfa=0,05&graus=10&desvio_posteriori=-1', field: 'desvio_posteriori', reason: /a posteriori deve ser um número positivo/ },
    { hash: '#alfa=0,05&graus=10&vtpv=5&desvio_priori=0', field: 'desvio_priori', reason: /a priori deve ser um número positivo/ },
  ];
  for (const { hash, situation, field, reason } of cases) {
    await page.evaluate(() => { location.hash = 'alfa=0,05&graus=10&s0_posteriori=2,5'; });
    await page.waitForFunction(() => document.getElementById('estatistica').textContent === '25,0000'
                                     && document.getElementById('teste').dataset.estado === 'calculado', { timeout: 15000 });
    await page.evaluate((to) => { location.hash = to; }, hash);
    await page.waitForFunction(() => document.getElementById('teste').dataset.estado === 'incompleto', { timeout: 15000 });
    const shown = await page.evaluate((name) => ({
      situation: document.getElementById('teste-situacao').textContent,
      notice: name ? document.getElementById(`${name}-aviso`).textContent : '',
      invalid: name ? document.getElementById(name).getAttribute('aria-invalid') : null,
      marked: [...document.querySelectorAll('[aria-invalid="true"]')].map((input) => input.name),
      hidden: ['teste-valores', 'teste-decisao', 'testes-locais', 'teste-acoes']
        .every((id) => document.getElementById(id).getBoundingClientRect().height === 0),
    }), field);
    if (field) {
      assert.match(shown.notice, reason, hash);
      assert.deepEqual(shown.marked, [field], hash);
    } else {
      assert.match(shown.situation, situation, hash);
      assert.deepEqual(shown.marked, [], hash);
    }
    assert.ok(shown.hidden, `${hash}: a result left shown`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('the address keeps every field', async () => {
  const { page, errors } = await openPage(widths[1]);
  const typed = { alfa: '0,01', graus: '', s0_posteriori: '', s0_priori: '', observacoes: '50', incognitas: '12', defeito: '3',
                  desvio_posteriori: '', vtpv: '61,5', desvio_priori: '1,1', alfa0: '0,01', beta0: '0,9', potencia: '1,5' };
  for (const [name, text] of Object.entries(typed)) await typeInto(page, name, text);
  await page.select('select[name="forma"]', 'unilateral');
  await page.select('select[name="escala"]', 'desvio');
  const before = await allResults(page);
  const link = await page.evaluate(() => location.href);
  for (const [name, text] of Object.entries(typed)) {
    if (text !== '') assert.ok(link.includes(`${name}=${text}`), `${name} not in ${link}`);
  }
  assert.match(link, /forma=unilateral/);
  assert.match(link, /escala=desvio/);
  const fields = (shownPage) => shownPage.evaluate(() => Object.fromEntries(
    [...document.querySelectorAll('#teste-campos input, #teste-campos select')].map((input) => [input.name, input.value])));
  const typedFields = await fields(page);
  await page.close();

  const again = await browser.newPage();
  await again.setViewport(widths[1]);
  await again.goto(link);
  assert.deepEqual(await allResults(again), before);
  assert.deepEqual(await fields(again), typedFields);
  assert.equal(typedFields.forma, 'unilateral');
  // r = 50 − 12 + 3 = 41, v'Pv = 61,5, σ0² = 1,21: T = 50,8264 (one-sided at alfa 0,01).
  assert.equal(before.scales.t[0], '50,8264');
  // A link without the new fields gives their defaults back, whatever was typed before.
  await again.evaluate(() => { location.hash = 'alfa=0,05&graus=10&s0_posteriori=1,8&s0_priori=1'; });
  await again.waitForFunction(() => document.getElementById('estatistica').textContent === '18,0000', { timeout: 15000 });
  const reset = await fields(again);
  assert.deepEqual([reset.forma, reset.escala, reset.vtpv, reset.alfa0, reset.beta0, reset.potencia, reset.observacoes],
                   ['bilateral', 't', '', '0,001', '0,80', '2', '']);
  await again.close();
  assert.deepEqual(errors, []);
});

test('"Copiar resultado" puts the result on the clipboard, "Compartilhar" shares it or copies the link', async () => {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(new URL(address).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await context.newPage();
  const errors = await watchErrors(page);
  await page.setViewport(widths[0]);
  await page.goto(`${address}#alfa=0,05&graus=288&vtpv=336,64&forma=unilateral`);
  await allResults(page);
  const link = await page.evaluate(() => location.href);
  const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
  const status = () => page.$eval('#teste-acoes-aviso', (node) => node.textContent);

  await page.evaluate(() => navigator.clipboard.writeText('antes'));
  await page.click('#copiar');
  await page.waitForFunction(() => document.getElementById('teste-acoes-aviso').textContent !== '', { timeout: 5000 });
  assert.equal(await status(), 'Resultado copiado.');
  const copied = await clipboard();
  for (const line of [/^Teste global do ajustamento, unilateral \(cauda superior\), alfa = 0,05$/m,
                      /^r = 288 graus de liberdade; s0² = 1,168888889; v'Pv = 336,64; σ0² = 1$/m,
                      /^T = v'Pv\/σ0²: estatística 336,6400; crítico inferior —; crítico superior 328,5804$/m,
                      /^s0²\/σ0²: estatística 1,1689; crítico inferior —; crítico superior 1,1409$/m,
                      /^Decisão: rejeitado acima$/m, /^Valor-p \(cauda superior\): 0,02558$/m,
                      /^Intervalo de confiança de σ0² ao nível 1 − alfa: \[0,9992; 1,3860\]$/m,
                      /w de Baarda \|w\| > 3,2905; τ de Pope \|τ\| > 1,9585; λ0 = 17,0746; raiz de λ0 = 4,1321$/m]) {
    assert.match(copied, line);
  }
  assert.ok(copied.trimEnd().endsWith(link), copied);

  // Without navigator.share (a desktop browser), the link.
  await page.evaluate(() => { Object.defineProperty(navigator, 'share', { value: undefined, configurable: true }); });
  await page.evaluate(() => navigator.clipboard.writeText('antes'));
  await page.click('#compartilhar');
  await page.waitForFunction(() => document.getElementById('teste-acoes-aviso').textContent === 'Link copiado.', { timeout: 5000 });
  assert.equal(await clipboard(), link);

  // With it (a phone), what it is given.
  await page.evaluate(() => {
    window.shared = null;
    Object.defineProperty(navigator, 'share', { value: (data) => { window.shared = data; return Promise.resolve(); }, configurable: true });
  });
  await page.click('#compartilhar');
  await page.waitForFunction(() => window.shared !== null, { timeout: 5000 });
  const shared = await page.evaluate(() => window.shared);
  assert.equal(shared.url, link);
  assert.match(shared.text, /^Decisão: rejeitado acima$/m);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the F-test of two adjustments', async () => {
  const { page, errors } = await openPage(widths[0]);
  await page.click('#teste-f summary');
  for (const [name, text] of [['f_s1', '2'], ['f_graus1', '10'], ['f_s2', '1'], ['f_graus2', '20']]) await typeInto(page, name, text);
  await page.waitForFunction(() => document.getElementById('teste-f-resultado').dataset.decisao !== undefined, { timeout: 15000 });
  // python3-mpmath: the F quantiles and tails by the regularized incomplete beta function.
  const text = await page.$eval('#teste-f-resultado', (node) => node.textContent);
  assert.match(text, /F = s1²\/s2² = 2,0000; valores críticos F\(alfa\/2; 10, 20\) = 0,2925 e F\(1 − alfa\/2; 10, 20\) = 2,7737/);
  assert.match(text, /Decisão: aceito; valor-p 0,1796\./);
  await typeInto(page, 'f_s1', '0');
  await page.waitForFunction(() => /primeiro ajustamento deve ser um número positivo/.test(document.getElementById('teste-f-resultado').textContent), { timeout: 15000 });
  await typeInto(page, 'f_s1', '3');
  await page.waitForFunction(() => document.getElementById('teste-f-resultado').dataset.decisao === 'rejected_above', { timeout: 15000 });
  assert.deepEqual(errors, []);
  await page.close();
});
