// The panel's numbers as text (web/panel_logic.js), under node: the typed numbers read, the test's
// statistic and critical values written with digits enough that the text tells the decision, and
// p-values far below the smallest double written from their logarithm. The critical values and
// p-values are python3-mpmath's (the chi-square quantile of 1 degree of freedom as 2 erfinv(p)²,
// the others by mpmath's regularized incomplete gamma function).
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const { readNumber, testTexts, pValueText, globalTestTexts, globalTestReport } = require(path.join(__dirname, '..', '..', 'web', 'panel_logic.js'));

// A text as the panel writes it, back to a number: 0,0506; 1,2346 × 10⁻⁸.
const digitsOf = { '⁻': '-', '⁰': '0', '¹': '1', '²': '2', '³': '3', '⁴': '4', '⁵': '5', '⁶': '6', '⁷': '7', '⁸': '8', '⁹': '9' };
function readBack(text) {
  const match = /^(-?\d+(?:,\d+)?)(?: × 10([⁻⁰¹²³⁴⁵⁶⁷⁸⁹]+))?$/.exec(text);
  assert.ok(match, `"${text}" is not a number as the panel writes one`);
  const exponent = match[2] ? `e${[...match[2]].map((c) => digitsOf[c]).join('')}` : '';
  return Number(match[1].replace(',', '.') + exponent);
}

// The next double above or below x (x finite, not 0).
function nextDouble(x, direction) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, x);
  const bits = view.getBigUint64(0);
  view.setBigUint64(0, (x > 0) === (direction > 0) ? bits + 1n : bits - 1n);
  return view.getFloat64(0);
}

test('typed numbers', () => {
  const cases = [
    ['0,05', { value: 0.05 }], ['0.05', { value: 0.05 }], [' 10 ', { value: 10 }], ['\u22122', { value: -2 }],
    [',5', { value: 0.5 }], ['1e-5', { value: 1e-5 }], ['2,5E3', { value: 2500 }], ['', { empty: true }], ['  ', { empty: true }],
  ];
  for (const [typed, expected] of cases) assert.deepEqual(readNumber(typed), expected, `"${typed}"`);
  for (const typed of ['dez', '1,8,1', '0.0.5', '1.000,5', '1e', '--1', '0x10']) {
    assert.match(readNumber(typed).problem, /^Não é um número/, `"${typed}"`);
  }
  assert.equal(readNumber('1e400').problem, 'Número grande demais.');
});

// Four decimals while they show two significant digits, else five significant digits; a
// statistic and a critical value that four decimals make alike carried further until they differ.
const chi2 = {
  lower10: 3.2469727802368410762,     // P(X <= x) = 0.025, 10 degrees
  upper10: 20.483177350807396552,     // 0.975, 10 degrees
  lower1at005: 0.00098206911717525591, // 0.025, 1 degree
  lower1at001: 0.000039270422220515902, // 0.005, 1 degree
  upper1at001: 7.8794385766224173574,  // 0.995, 1 degree
};
const written = [
  { what: "the README's example", result: { statistic: 18, lower: chi2.lower10, upper: chi2.upper10 },
    shown: { statistic: '18,0000', lower: '3,2470', upper: '20,4832' } },
  { what: 's0² = 2,04832 with 10 degrees, just above the upper critical value',
    result: { statistic: 10 * 2.04832, lower: chi2.lower10, upper: chi2.upper10 },
    shown: { statistic: '20,48320', lower: '3,2470', upper: '20,48318' } },
  { what: 'a statistic that five decimals still make alike the upper critical value',
    result: { statistic: 20.48318, lower: chi2.lower10, upper: chi2.upper10 },
    shown: { statistic: '20,483180', lower: '3,2470', upper: '20,483177' } },
  { what: 'a statistic just below the upper critical value',
    result: { statistic: 20.48317, lower: chi2.lower10, upper: chi2.upper10 },
    shown: { statistic: '20,48317', lower: '3,2470', upper: '20,48318' } },
  { what: 'a statistic on the upper critical value', result: { statistic: chi2.upper10, lower: chi2.lower10, upper: chi2.upper10 },
    shown: { statistic: '20,4832', lower: '3,2470', upper: '20,4832' } },
  { what: 'alfa 0,01 with 1 degree and s0² = 0,00001: values below 0,001',
    result: { statistic: 0.00001, lower: chi2.lower1at001, upper: chi2.upper1at001 },
    shown: { statistic: '0,000010000', lower: '0,000039270', upper: '7,8794' } },
  { what: 'alfa 0,05 with 1 degree: a lower critical value that four decimals show to two digits',
    result: { statistic: 1, lower: chi2.lower1at005, upper: 5.0238861873148863 },
    shown: { statistic: '1,0000', lower: '0,0010', upper: '5,0239' } },
  { what: 'a statistic far below, and far above',
    result: { statistic: 1e-299, lower: chi2.lower10, upper: chi2.upper10 },
    shown: { statistic: '1,0000 × 10⁻²⁹⁹', lower: '3,2470', upper: '20,4832' } },
  { what: 'a statistic from 10²¹ on', result: { statistic: 1.5e300, lower: chi2.lower10, upper: chi2.upper10 },
    shown: { statistic: '1,5000 × 10³⁰⁰', lower: '3,2470', upper: '20,4832' } },
];
test('the statistic and the critical values as the panel writes them', () => {
  for (const { what, result, shown } of written) assert.deepEqual(testTexts(result), shown, what);
});

// For statistics at and around each critical value, down to the next double: texts that differ
// when the values do, alike when they do not, and that read back in the values' order.
test('the statistic and a critical value close together: their texts tell them apart, in order', () => {
  const criticals = [[chi2.lower10, chi2.upper10], [chi2.lower1at001, chi2.upper1at001], [chi2.lower1at005, 5.0238861873148863],
                     [4.535866310532109e-60, 1429.1660469984704], [9991236.669053895, 10008767.119557811]];
  const sign = (x) => Math.sign(x);
  for (const [lower, upper] of criticals) {
    for (const critical of [lower, upper]) {
      const statistics = [critical, nextDouble(critical, 1), nextDouble(critical, -1)];
      for (const offset of [1e-12, 1e-9, 1e-7, 1e-6, 4e-5, 1e-4, 5e-4]) statistics.push(critical * (1 + offset), critical * (1 - offset));
      for (const statistic of statistics) {
        const shown = testTexts({ statistic, lower, upper });
        const what = `statistic ${statistic}, critical values ${lower} and ${upper}: ${JSON.stringify(shown)}`;
        for (const [value, text] of [[lower, shown.lower], [upper, shown.upper]]) {
          assert.equal(sign(readBack(shown.statistic) - readBack(text)), sign(statistic - value), what);
          assert.equal(shown.statistic === text, statistic === value, what);
        }
      }
    }
  }
});

// p-values: four significant digits, more where four make one alike alfa; one that underflows
// to 0 or to a subnormal double (few digits of its own) from its natural logarithm, as a power
// of ten.
test('p-values, against alfa, and far ones from their logarithm', () => {
  const cases = [
    { p: 0.10992728299020976, logP: -2.207936195514055, shown: '0,1099' },
    { p: 0.0499996297936571, logP: Math.log(0.0499996297936571), shown: '0,05000' },  // no alfa to compare with
    { p: 0.0499996297936571, logP: Math.log(0.0499996297936571), alpha: 0.05, shown: '0,0499996' },  // s0² = 2,04832, 10 degrees
    { p: 0.05000001, logP: Math.log(0.05000001), alpha: 0.05, shown: '0,05000001' },
    { p: 0.05, logP: Math.log(0.05), alpha: 0.05, shown: '0,05000' },
    { p: 0.0100004, logP: Math.log(0.0100004), alpha: 0.05, shown: '0,01000' },
    { p: 3.7405814418319e-208, logP: -477.61845827768815163, shown: '3,741 × 10⁻²⁰⁸' },
    { p: 0, logP: -4968.4153337241444095, shown: '1,756 × 10⁻²¹⁵⁸' },  // 10 degrees, statistic 10000
    { p: 1e-310, logP: -713.80137882815416205, shown: '1,000 × 10⁻³¹⁰' },  // subnormal
    { p: 5e-324, logP: -744.44007192138126232, shown: '4,941 × 10⁻³²⁴' },  // the smallest double
    { p: 0, logP: -921.03404119762627363, shown: '1,000 × 10⁻⁴⁰⁰' },  // 9,99996 × 10⁻⁴⁰¹, rounded up a power
    { p: 0, logP: -920.82337926829350976, shown: '1,234 × 10⁻⁴⁰⁰' },  // 1,23449 × 10⁻⁴⁰⁰
  ];
  for (const { p, logP, alpha, shown } of cases) assert.equal(pValueText(p, logP, alpha), shown, `p = ${p}, log p = ${logP}, alfa ${alpha}`);
});

// The one-sided test of the command line's example (r = 288, v'Pv = 336,64, σ0 = 1, alfa 0,05) as
// globalTest() gives it, every value python3-mpmath's to the nearest double (the chi-square
// quantiles and tails by the regularized incomplete gamma function, the normal quantiles by
// erfinv, Pope's τ by the regularized incomplete beta function).
const oneSided = {
  form: 'upper', degrees: 288, alpha: 0.05, s0Squared: 1.1688888888888889, vtpv: 336.64, sigma0Squared: 1,
  statistic: { t: 336.64, varianceRatio: 1.1688888888888889, deviationRatio: 1.081151649348457 },
  lower: null,
  upper: { t: 328.5804013362402, varianceRatio: 1.1409041713063897, deviationRatio: 1.0681311582883395 },
  decision: 'rejected_above', pValue: 0.02558487586094551, logPValue: -3.6657538887616523,
  sigma0SquaredInterval: { lower: 0.999216770651156, upper: 1.3860180351953795 },
  sigma0Interval: { lower: 0.9996083086145072, upper: 1.1772926718515577 },
  powerRatio: 2, power: 0.9999999995649657, alpha0: 0.001, beta0: 0.8, wCritical: 3.290526731491895,
  tauCritical: 1.958515977559588, lambda0: 17.074646805189243, sqrtLambda0: 4.132147965064809,
};

test("a global test's texts: the three scales, the intervals, the power and the local tests", () => {
  const texts = globalTestTexts(oneSided);
  assert.deepEqual(texts.scales, {
    t: { statistic: '336,6400', lower: '—', upper: '328,5804' },
    razao: { statistic: '1,1689', lower: '—', upper: '1,1409' },
    desvio: { statistic: '1,0812', lower: '—', upper: '1,0681' },
  });
  assert.deepEqual([texts.alpha, texts.pValue, texts.sigma0SquaredInterval, texts.sigma0Interval, texts.power, texts.powerRatio],
                   ['0,05', '0,02558', '[0,9992; 1,3860]', '[0,9996; 1,1773]', '1,000', '2']);
  assert.deepEqual([texts.wCritical, texts.tauCritical, texts.lambda0, texts.sqrtLambda0], ['3,2905', '1,9585', '17,0746', '4,1321']);
  // Two-sided: the lower critical value as well.
  const twoSided = { ...oneSided, form: 'two_sided', lower: { t: 328.58, varianceRatio: 328.58 / 288, deviationRatio: Math.sqrt(328.58 / 288) } };
  assert.deepEqual(globalTestTexts(twoSided).scales.t, { statistic: '336,6400', lower: '328,5800', upper: '328,5804' });
  assert.equal(globalTestTexts({ ...oneSided, degrees: 1, tauCritical: NaN }).tauCritical, '— (r = 1)');
  assert.equal(globalTestTexts({ ...oneSided, power: NaN, powerRatio: NaN }).power, '');
});

test('the result as text, for the clipboard', () => {
  const report = globalTestReport(oneSided, 'https://example.org/#alfa=0,05&graus=288&vtpv=336,64&forma=unilateral');
  assert.equal(report, [
    'Teste global do ajustamento, unilateral (cauda superior), alfa = 0,05',
    "r = 288 graus de liberdade; s0² = 1,168888889; v'Pv = 336,64; σ0² = 1",
    "T = v'Pv/σ0²: estatística 336,6400; crítico inferior —; crítico superior 328,5804",
    's0²/σ0²: estatística 1,1689; crítico inferior —; crítico superior 1,1409',
    's0/σ0: estatística 1,0812; crítico inferior —; crítico superior 1,0681',
    'Decisão: rejeitado acima',
    'Valor-p (cauda superior): 0,02558',
    'Intervalo de confiança de σ0² ao nível 1 − alfa: [0,9992; 1,3860]',
    'Intervalo de confiança de σ0 ao nível 1 − alfa: [0,9996; 1,1773]',
    'Poder do teste se o fator de variância for k·σ0², k = 2: 1,000',
    'Testes locais (alfa0 = 0,001, beta0 = 0,8): w de Baarda |w| > 3,2905; τ de Pope |τ| > 1,9585; λ0 = 17,0746; raiz de λ0 = 4,1321',
    'https://example.org/#alfa=0,05&graus=288&vtpv=336,64&forma=unilateral',
    '',
  ].join('\n'));
  // Accepted: no local tests; no k: no power; Baarda's heading with its computed alfa.
  const accepted = globalTestReport({ ...oneSided, form: 'baarda', alpha: 0.04043, decision: 'accepted', power: NaN, powerRatio: NaN });
  assert.match(accepted, /^Teste global do ajustamento, método B de Baarda: alfa0 = 0,001 e beta0 = 0,8 dão λ0 = 17,0746 e alfa = 0,04043$/m);
  assert.doesNotMatch(accepted, /Testes locais|Poder/);
});
