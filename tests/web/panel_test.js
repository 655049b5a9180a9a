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
      lower: box('line.critico.inferior').left,
      upper: box('line.critico.superior').left,
      statistic: box('line.estatistica').left,
      labels: [...svg.querySelectorAll('text.critico, text.estatistica')].map((text) => text.textContent),
      labelBoxes: [...svg.querySelectorAll('text.critico, text.estatistica')].map((text) => {
        const { left, right } = text.getBoundingClientRect();
        return { left, right };
      }),
      picture: (({ left, right }) => ({ left, right }))(svg.getBoundingClientRect()),
      lowerTail: box('.cauda.inferior'),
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
async function checkPicture(page, shown, degrees, peakDensity) {
  const drawn = await picture(page);
  const x = axisMapping(drawn.xTicks, 'x');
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
    near(peak.x, x(degrees - 2), 'the curve\'s peak');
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
                     [['alfa', 'decimal', '0,05'], ['graus', 'numeric', ''], ['s0_posteriori', 'decimal', ''], ['s0_priori', 'decimal', '1']]);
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
  await typeInto(page, 's0_priori', '');
  await page.waitForFunction(() => /Preencha o fator de variância a priori\./.test(document.getElementById('teste-situacao').textContent), { timeout: 15000 });
  assert.deepEqual(await state('s0_priori'), { invalid: null, notice: '', noticeShown: false, computed: 'incompleto',
                                               valuesHidden: true, pictureHidden: true });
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
  assert.deepEqual(errors.filter((error) => !/quiquadrado\.wasm|WebAssembly|magic word/i.test(error)), []);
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
