// The page's variance-factor test (varianceFactorTest and densityCurve on the module) against the
// native build of the same functions: the same bits for every case. The library computes in
// double with no elementary function whose bits differ between the C libraries (its own
// exponential; the logarithm, alike in glibc and musl), and both builds round every operation the
// same way (no contraction into fused multiply-adds), so nothing short of equality is expected.
//
//   QQ_WEB_PROGRAM            the web build's module (quiquadrado.js)
//   QQ_NATIVE_PROGRAM         the native program (the release preset's)
//   QQ_NATIVE_VARIANCE_CASES  the native case printer, tests/exact/variance_test_cases (release)
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { startRun } = require('./page_terminal.js');

const webProgram = process.env.QQ_WEB_PROGRAM;
const nativeProgram = process.env.QQ_NATIVE_PROGRAM;
const nativeCases = process.env.QQ_NATIVE_VARIANCE_CASES;
for (const [name, file] of [['QQ_WEB_PROGRAM', webProgram], ['QQ_NATIVE_PROGRAM', nativeProgram],
                            ['QQ_NATIVE_VARIANCE_CASES', nativeCases]]) {
  if (!file || !fs.existsSync(file)) throw new Error(`${name} names no built program: ${file}`);
}

const terminal = { write() {}, columns: () => 86, rows: () => 40 };
const createModule = () => require(path.resolve(webProgram))({ terminal });

// A number as the native printer writes it (%.17g, inf, nan).
function nativeNumber(text) {
  const special = { inf: Infinity, '-inf': -Infinity, nan: NaN };
  return text in special ? special[text] : Number(text);
}

// Every case through the native printer at once: one line of its output per case.
function runNative(lines) {
  const result = spawnSync(nativeCases, [], { input: lines.join('\n') + '\n', maxBuffer: 1 << 28 });
  assert.equal(result.status, 0, result.stderr.toString());
  const out = result.stdout.toString().split('\n');
  out.pop();
  assert.equal(out.length, lines.length);
  return out;
}

function nativeTest(line) {
  const words = line.split(' ');
  if (words[0] === 'refused') return { refusal: words[1], reason: words.slice(2).join(' ') };
  const [decision, statistic, lower, upper, pValue] = words;
  return { statistic: nativeNumber(statistic), lower: nativeNumber(lower), upper: nativeNumber(upper),
           pValue: nativeNumber(pValue), decision };
}

// Equal to the bit (Object.is tells NaN from NaN alike and 0 from -0).
function assertSameBits(web, native, what) {
  if (!Object.is(web, native)) assert.fail(`${what}: the page gives ${web}, the native build ${native}`);
}

const alphas = [1e-10, 0.001, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 0.9, 0.999];
const degrees = [1, 2, 3, 4, 5, 7, 10, 15, 30, 99, 100, 1000, 9999, 10000, 123457, 1e7];
const posteriors = [1e-6, 0.2, 0.9, 1, 1.1, 1.8, 2.5, 50];
const priors = [1, 0.7];
const refused = [
  [0, 10, 1, 1], [1, 10, 1, 1], [NaN, 10, 1, 1], [-0.05, 10, 1, 1], [Infinity, 10, 1, 1],
  [0.05, 0, 1, 1], [0.05, 2.5, 1, 1], [0.05, -1, 1, 1], [0.05, Infinity, 1, 1], [0.05, NaN, 1, 1],
  [0.05, 10, 0, 1], [0.05, 10, -1, 1], [0.05, 10, NaN, 1], [0.05, 10, 1, 0], [0.05, 10, 1, -2],
  [0.05, 10, 1, Infinity], [0.05, 1e8, 1, 1], [0.05, 10000001, 1, 1], [0.05, 10, 1e300, 1e-300],
];

test('the test gives the native bits: a grid of alphas, degrees and variance factors, and each refusal', async () => {
  const module = await createModule();
  const cases = [];
  for (const alpha of alphas) {
    for (const n of degrees) {
      for (const posterior of posteriors) {
        for (const prior of priors) cases.push([alpha, n, posterior, prior]);
      }
    }
  }
  cases.push(...refused);
  // A statistic exactly on each critical value (sigma0^2 = n = 16 leaves it s0^2 itself).
  for (const alpha of [0.01, 0.05, 0.2]) {
    const { lower, upper } = module.varianceFactorTest(alpha, 16, 1, 1);
    cases.push([alpha, 16, lower, 16], [alpha, 16, upper, 16]);
  }
  const native = runNative(cases.map((c) => `test ${c.join(' ')}`));
  const decisions = new Set();
  cases.forEach((c, i) => {
    const web = module.varianceFactorTest(...c);
    const expected = nativeTest(native[i]);
    const what = `varianceFactorTest(${c.join(', ')})`;
    if (expected.refusal !== undefined) {
      assert.deepEqual(web, expected, what);
      decisions.add(expected.refusal);
      return;
    }
    assert.deepEqual(Object.keys(web).sort(), ['decision', 'logPValue', 'lower', 'pValue', 'statistic', 'upper'], what);
    assert.equal(web.decision, expected.decision, what);
    decisions.add(expected.decision);
    for (const key of ['statistic', 'lower', 'upper', 'pValue']) assertSameBits(web[key], expected[key], `${what}.${key}`);
  });
  // Every outcome occurred.
  assert.deepEqual([...decisions].sort(), ['accepted', 'alpha', 'degrees', 'rejected_above', 'rejected_below',
                                           's0_posteriori', 's0_priori', 'too_large']);
});

test('the density curve gives the native bits', async () => {
  const module = await createModule();
  const curves = [];
  for (const n of [1, 2, 3, 4, 10, 100, 10000, 1e7]) {
    const spread = 10 * Math.sqrt(2 * n);
    curves.push([n, 0, n + spread + 10, 400], [n, Math.max(0, n - spread), n + spread, 401]);
  }
  curves.push([1, -1, 1, 3], [2, 0, 0, 1], [3, 5, 1, 7], [2.5, 0, 10, 4], [0, 0, 10, 4], [10, 0, 10, 0]);
  const native = runNative(curves.map((c) => `curve ${c.join(' ')}`));
  curves.forEach((c, i) => {
    const web = module.densityCurve(...c);
    assert.ok(web instanceof Float64Array);
    const expected = native[i] === '' ? [] : native[i].split(' ').map(nativeNumber);
    assert.equal(web.length, c[3]);
    assert.equal(expected.length, c[3]);
    expected.forEach((density, j) => assertSameBits(web[j], density, `densityCurve(${c.join(', ')})[${j}]`));
  });
});

test("the README's example", async () => {
  const module = await createModule();
  const accepted = module.varianceFactorTest(0.05, 10, 1.8, 1);
  assert.equal(accepted.statistic, 18);
  assert.equal(accepted.lower.toFixed(4), '3.2470');
  assert.equal(accepted.upper.toFixed(4), '20.4832');
  assert.equal(accepted.pValue.toPrecision(4), '0.1099');
  assert.equal(accepted.decision, 'accepted');
  assert.equal(module.varianceFactorTest(0.05, 10, 2.5, 1).decision, 'rejected_above');
  assert.equal(module.varianceFactorTest(0.05, 10, 0.2, 1).decision, 'rejected_below');
  assert.throws(() => module.densityCurve(10, 0, 1, -1), RangeError);
  assert.throws(() => module.densityCurve(10, 0, 1, 2.5), RangeError);
});

// The p-value's natural logarithm, where the p-value underflows to 0 and where it does not, held
// to the closed form of the chi-square with even degrees n: P(X > t) = exp(-t/2) · Σ_{k<n/2}
// (t/2)^k / k!, and P(X <= t) = exp(-t/2) · Σ_{k>=n/2} (t/2)^k / k! (its first terms, for t
// tiny); the two-sided p-value is twice the smaller tail.
test("the p-value's logarithm, finite where the p-value underflows", async () => {
  const module = await createModule();
  // ln of the sum of (t/2)^k / k! over k in [from, to), by logarithms: no overflow for large t.
  function logSum(t, from, to) {
    const logs = [];
    let logTerm = 0;
    for (let k = 1; k <= from; ++k) logTerm += Math.log(t / 2) - Math.log(k);
    for (let k = from; k < to; ++k) {
      logs.push(logTerm);
      logTerm += Math.log(t / 2) - Math.log(k + 1);
    }
    const top = Math.max(...logs);
    return top + Math.log(logs.reduce((sum, term) => sum + Math.exp(term - top), 0));
  }
  const cases = [
    { args: [0.05, 10, 1.8, 1], upper: true },
    { args: [0.05, 10, 100, 1], upper: true },      // p about 3,7 × 10⁻²⁰⁸
    { args: [0.05, 10, 1000, 1], upper: true },     // p about 1,8 × 10⁻²¹⁵⁸: 0 in double
    { args: [0.05, 4, 2000, 1], upper: true },
    { args: [0.05, 10, 1e-299, 1], upper: false },  // the lower tail, about 10⁻¹⁴⁹⁸
  ];
  for (const { args, upper } of cases) {
    const [, n, s0, prior] = args;
    const t = (n * s0) / prior;
    const web = module.varianceFactorTest(...args);
    const what = `varianceFactorTest(${args.join(', ')})`;
    const tail = upper ? logSum(t, 0, n / 2) : logSum(t, n / 2, n / 2 + 40);
    const expected = Math.log(2) - t / 2 + tail;
    assert.ok(Number.isFinite(web.logPValue), `${what}: log p ${web.logPValue}`);
    assert.ok(Math.abs(web.logPValue - expected) <= 1e-12 * Math.max(1, Math.abs(expected)),
              `${what}: log p ${web.logPValue}, the closed form ${expected}`);
    if (web.pValue > 0) assert.ok(Math.abs(Math.log(web.pValue) - web.logPValue) <= 1e-12 * Math.max(1, Math.abs(web.logPValue)), what);
    else assert.ok(expected < Math.log(Number.MIN_VALUE), `${what}: p-value 0 where ${Math.exp(expected)}`);
  }
});

// The page calls the test while the console waits for a key: the run goes on undisturbed, to the
// native program's final screen.
test('the test in the middle of a run of the console', async () => {
  const alone = (await createModule()).varianceFactorTest(0.05, 10, 1.8, 1);
  const run = await startRun(webProgram);
  run.type('0.05\r');
  assert.ok((await run.waitForRow('GRAU DE LIBERDADE')) >= 0);
  assert.deepEqual(run.module.varianceFactorTest(0.05, 10, 1.8, 1), alone);
  assert.equal(run.module.densityCurve(10000, 9000, 11000, 400).length, 400);
  run.type('10\r');
  const row = await run.waitForRow('Exit Window?');
  assert.ok(row >= 0);
  run.type('y');
  assert.equal(await run.status, 0);
  const native = spawnSync(nativeProgram, [], { input: '0.05\n10\n' });
  const nativeRows = native.stdout.toString().split('\n');
  while (nativeRows.length > 0 && nativeRows[nativeRows.length - 1] === '') nativeRows.pop();
  assert.deepEqual(await run.normalBuffer(), nativeRows);
});
