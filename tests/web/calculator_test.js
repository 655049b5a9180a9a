// The page's calculator (src/web_api: calculator.js and calculator.wasm, a module of its own)
// against the native build of the same library: the same bits for every case. The library computes
// in double with no elementary function whose bits differ between the C libraries (its own
// exponential and logarithm), and both builds round every operation the same way (no contraction
// into fused multiply-adds), so nothing short of equality is expected.
//
// The native references: the case printer (tests/exact/variance_test_cases) for the two-sided test
// in brief and the density curve, and the native program's commands (quiquadrado teste, f and
// tabela with --formato json, whose numbers read back to the same doubles) for every form and
// field of the global test, the F-test and the critical values of a table.
//
//   QQ_CALCULATOR             the web build's calculator module (calculator.js)
//   QQ_NATIVE_PROGRAM         the native program (the release preset's)
//   QQ_NATIVE_VARIANCE_CASES  the native case printer, tests/exact/variance_test_cases (release)
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const calculator = process.env.QQ_CALCULATOR;
const nativeProgram = process.env.QQ_NATIVE_PROGRAM;
const nativeCases = process.env.QQ_NATIVE_VARIANCE_CASES;
for (const [name, file] of [['QQ_CALCULATOR', calculator], ['QQ_NATIVE_PROGRAM', nativeProgram],
                            ['QQ_NATIVE_VARIANCE_CASES', nativeCases]]) {
  if (!file || !fs.existsSync(file)) throw new Error(`${name} names no built program: ${file}`);
}

const createModule = () => require(path.resolve(calculator))();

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

// The native program's command with --formato json: { json } or { status, error } (its line on
// the standard error, without the program's and the option's names).
function nativeCommand(args) {
  const result = spawnSync(nativeProgram, [...args, '--formato', 'json']);
  if (result.status === 2) {
    const line = result.stderr.toString().trim();
    return { status: 2, error: line.replace(/^quiquadrado \S+: (--[a-z0-9-]+: )?/, '') };
  }
  return { json: JSON.parse(result.stdout.toString()) };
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

test('the two-sided test in brief gives the native bits: a grid of alphas, degrees and variance factors, and each refusal', async () => {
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

// The global test's inputs as the command line names them.
const optionOf = { alpha: '--alfa', degrees: '--graus', observations: '--observacoes', unknowns: '--incognitas',
                   defect: '--defeito', s0: '--s0', s0Squared: '--s0-quadrado', vtpv: '--vtpv', sigma0: '--sigma0',
                   sigma0Squared: '--sigma0-quadrado', alpha0: '--alfa0', beta0: '--beta0', powerRatio: '--potencia' };
const formName = { two_sided: 'bilateral', upper: 'unilateral', baarda: 'baarda' };
const decisionName = { accepted: 'aceito', rejected_below: 'rejeitado_abaixo', rejected_above: 'rejeitado_acima' };

function commandLine(input) {
  const args = ['teste', '--testes-locais'];
  for (const [key, value] of Object.entries(input)) {
    if (key === 'form') args.push('--forma', formName[value]);
    else args.push(optionOf[key], String(value));
  }
  return args;
}

// The JSON's null for what is not a finite number.
const orNull = (value) => (Number.isFinite(value) ? value : null);
const scalesJson = (s) => ({ t: s.t, razao_variancias: s.varianceRatio, razao_desvios: s.deviationRatio });

test('the global test in every form and with every kind of input gives the native bits of every field', async () => {
  const module = await createModule();
  const posterior = [{ s0Squared: 1.8 }, { s0: 1.2 }, { vtpv: 336.64 }, { s0Squared: 0.45 }, { vtpv: 2e4 }, { s0: 0.01 }];
  const prior = [{}, { sigma0: 0.9 }, { sigma0Squared: 1.3 }];
  const counts = [{ degrees: 1 }, { degrees: 10 }, { degrees: 288 }, { degrees: 123457 },
                  { observations: 120, unknowns: 40 }, { observations: 50, unknowns: 12, defect: 3 }];
  const extras = [{}, { powerRatio: 2 }, { alpha0: 0.01, beta0: 0.9, powerRatio: 1.5 }, { alpha: 0.01, powerRatio: 0.5 }];
  const cases = [];
  let k = 0;
  for (const form of ['two_sided', 'upper', 'baarda']) {
    for (const count of counts) {
      for (const post of posterior) {
        // A rotating choice of the rest, so that every kind meets every form without the product.
        const extra = { ...extras[k % extras.length] };
        if (form === 'baarda') delete extra.alpha;
        cases.push({ form, ...count, ...post, ...prior[k % prior.length], ...extra });
        ++k;
      }
    }
  }
  const seen = new Set();
  for (const input of cases) {
    const web = module.globalTest(input);
    const what = `globalTest(${JSON.stringify(input)})`;
    const { json, error } = nativeCommand(commandLine(input));
    assert.equal(error, undefined, `${what}: ${error}`);
    assert.equal(web.refusal, undefined, `${what}: ${web.reason}`);
    seen.add(`${web.form} ${web.decision}`);
    assert.equal(formName[web.form], json.forma, what);
    assert.equal(decisionName[web.decision], json.decisao, what);
    const fields = {
      alfa: web.alpha, graus: web.degrees, s0_quadrado: web.s0Squared, vtpv: web.vtpv, sigma0_quadrado: web.sigma0Squared,
      p_valor: web.pValue, log_p_valor: web.logPValue, alfa0: web.alpha0, beta0: web.beta0, lambda0: web.lambda0,
      raiz_lambda0: web.sqrtLambda0, w_critico: web.wCritical, tau_critico: orNull(web.tauCritical),
    };
    for (const [key, value] of Object.entries(fields)) assertSameBits(value, json[key], `${what}.${key}`);
    const nested = {
      estatistica: scalesJson(web.statistic), critico_superior: scalesJson(web.upper),
      critico_inferior: web.lower === null ? null : scalesJson(web.lower),
      intervalo_sigma0_quadrado: { inferior: web.sigma0SquaredInterval.lower, superior: web.sigma0SquaredInterval.upper },
      intervalo_sigma0: { inferior: web.sigma0Interval.lower, superior: web.sigma0Interval.upper },
    };
    for (const [key, value] of Object.entries(nested)) {
      if (value === null || json[key] === null) {
        assert.equal(value, json[key], `${what}.${key}`);
        continue;
      }
      for (const [inner, number] of Object.entries(value)) assertSameBits(number, json[key][inner], `${what}.${key}.${inner}`);
    }
    if (input.powerRatio === undefined) {
      assert.ok(Number.isNaN(web.power) && Number.isNaN(web.powerRatio), what);
      assert.equal(json.potencia, undefined, what);
    } else {
      assertSameBits(web.powerRatio, json.k, `${what}.k`);
      assertSameBits(web.power, json.potencia, `${what}.potencia`);
    }
  }
  // The forms with either decision, and the two-sided one rejecting below.
  for (const outcome of ['two_sided accepted', 'two_sided rejected_above', 'two_sided rejected_below', 'upper accepted',
                         'upper rejected_above', 'baarda accepted', 'baarda rejected_above']) {
    assert.ok(seen.has(outcome), `no case of ${outcome}: ${[...seen].join(', ')}`);
  }
});

test('each refusal of the global test: its code, and the sentence the command line gives', async () => {
  const module = await createModule();
  const cases = [
    [{ alpha: 0, degrees: 10, s0Squared: 1 }, 'alpha'],
    [{ alpha: 1e-320, degrees: 10, s0Squared: 1 }, 'alpha_unusable'],
    [{ degrees: 2.5, s0Squared: 1 }, 'degrees'],
    [{ degrees: 0, s0Squared: 1 }, 'degrees'],
    [{ observations: 10, unknowns: 10, s0Squared: 1 }, 'observations'],
    [{ observations: 10, unknowns: 4.5, s0Squared: 1 }, 'observations'],
    [{ degrees: 7, observations: 10, unknowns: 4, s0Squared: 1 }, 'observations'],
    [{ degrees: 10 }, 'posterior_count', 'the command line asks for --s0-quadrado itself'],
    [{ degrees: 10, s0: 1, vtpv: 10 }, 'posterior_count'],
    [{ degrees: 10, s0Squared: -1 }, 's0_posteriori'],
    [{ degrees: 10, vtpv: 0 }, 's0_posteriori'],
    [{ degrees: 10, s0Squared: 1, sigma0: 0 }, 's0_priori'],
    [{ degrees: 10, s0Squared: 1, sigma0: 1, sigma0Squared: 1 }, 'prior_count'],
    [{ degrees: 20000000, s0Squared: 1 }, 'too_large'],
    [{ degrees: 10, s0: 1e200 }, 'too_large'],
    [{ degrees: 10, s0Squared: 1, alpha0: 1 }, 'alpha0'],
    [{ degrees: 10, s0Squared: 1, beta0: 0 }, 'beta0'],
    [{ degrees: 10, s0Squared: 1, powerRatio: -2 }, 'power_ratio'],
  ];
  for (const [input, code, ownWords] of cases) {
    const web = module.globalTest(input);
    const what = `globalTest(${JSON.stringify(input)})`;
    assert.equal(web.refusal, code, what);
    if (ownWords) continue;
    const native = nativeCommand(commandLine(input));
    assert.equal(native.status, 2, `${what}: the command line answered ${JSON.stringify(native.json)}`);
    assert.equal(web.reason, native.error, what);
  }
  assert.equal(module.globalTest({ degrees: 10, s0Squared: 1, form: 'lateral' }).refusal, 'form');
  assert.match(module.globalTest({ degrees: 10, s0Squared: 1, form: 'lateral' }).reason, /bilateral, unilateral ou baarda/);
});

test('the F-test of two adjustments gives the native bits', async () => {
  const module = await createModule();
  const cases = [[0.05, 2, 10, 1, 20], [0.05, 1.8, 12, 0.4, 7], [0.01, 0.2, 100, 1, 100], [0.1, 1, 1, 1, 1],
                 [0.05, 1e-8, 5, 3, 9], [0.2, 3.5, 288, 1.1, 1000], [0.05, 1, 1e7, 1.001, 1e7]];
  const decisions = new Set();
  for (const c of cases) {
    const [alpha, s1, r1, s2, r2] = c;
    const web = module.varianceRatioTest(...c);
    const what = `varianceRatioTest(${c.join(', ')})`;
    const { json, error } = nativeCommand(['f', '--alfa', String(alpha), '--s1-quadrado', String(s1), '--graus1', String(r1),
                                           '--s2-quadrado', String(s2), '--graus2', String(r2)]);
    assert.equal(error, undefined, `${what}: ${error}`);
    decisions.add(web.decision);
    assert.equal(decisionName[web.decision], json.decisao, what);
    const pairs = { estatistica: web.ratio, critico_inferior: web.lower, critico_superior: web.upper, p_valor: web.pValue,
                    log_p_valor: web.logPValue };
    for (const [key, value] of Object.entries(pairs)) assertSameBits(value, json[key], `${what}.${key}`);
  }
  assert.deepEqual([...decisions].sort(), ['accepted', 'rejected_above', 'rejected_below']);
  for (const [args, code] of [[[0.05, 0, 10, 1, 20], 'first_variance'], [[0.05, 1, 10, -1, 20], 'second_variance'],
                              [[0.05, 1, 0, 1, 20], 'degrees'], [[1.5, 1, 10, 1, 20], 'alpha']]) {
    assert.equal(module.varianceRatioTest(...args).refusal, code, args.join(', '));
  }
});

test("a table's critical values give the native bits, and globalTest's own", async () => {
  const module = await createModule();
  const rows = [1, 2, 3, 10, 30, 288, 10000, 1e7];
  for (const alpha of [0.001, 0.05, 0.1]) {
    for (const [scale, key] of [['t', 't'], ['razao', 'varianceRatio'], ['desvio', 'deviationRatio']]) {
      const { json } = nativeCommand(['tabela', '--alfa', String(alpha), ...rows.flatMap((r) => ['--graus', String(r)]),
                                      '--escala', scale]);
      json.linhas.forEach((line, i) => {
        const web = module.criticalValues(alpha, rows[i]);
        const what = `criticalValues(${alpha}, ${rows[i]}).${key}`;
        assertSameBits(web.lower[key], line.inferior[0], `${what} lower`);
        assertSameBits(web.upper[key], line.superior[0], `${what} upper`);
        const test = module.globalTest({ alpha, degrees: rows[i], s0Squared: 1 });
        assertSameBits(test.lower[key], web.lower[key], `${what}: globalTest's lower`);
        assertSameBits(test.upper[key], web.upper[key], `${what}: globalTest's upper`);
      });
    }
  }
  assert.equal(module.criticalValues(0.05, 0).refusal, 'degrees');
  assert.equal(module.criticalValues(0, 10).refusal, 'alpha');
});

test('nothing throws, whatever the arguments', async () => {
  const module = await createModule();
  const odd = [undefined, null, '', 'abc', '1,5', NaN, Infinity, -Infinity, -0, {}, [], [3], true, Symbol('x'), 10n,
               { valueOf() { throw new Error('no'); } }];
  for (const value of odd) {
    for (const key of ['alpha', 'degrees', 'observations', 's0', 's0Squared', 'vtpv', 'sigma0', 'sigma0Squared', 'form',
                       'alpha0', 'beta0', 'powerRatio']) {
      const result = module.globalTest({ degrees: 10, s0Squared: 1.8, [key]: value });
      assert.ok(typeof result === 'object' && (typeof result.refusal === 'string' || typeof result.decision === 'string'),
                `${key}: ${String(typeof value === 'symbol' ? 'symbol' : value)}`);
    }
    for (const call of [(v) => module.varianceRatioTest(v, 1, 10, 1, 10), (v) => module.criticalValues(0.05, v),
                        (v) => module.varianceFactorTest(0.05, 10, v, 1), (v) => module.globalTest(v)]) {
      const result = call(value);
      assert.ok(typeof result.refusal === 'string' || typeof result.decision === 'string' || result.lower !== undefined);
    }
    assert.ok(module.densityCurve(10, 0, 20, value) instanceof Float64Array);
    assert.ok(module.densityCurve(value, 0, 20, 5) instanceof Float64Array);
  }
  // A value given that is not a number is refused as its field, not read as left out.
  assert.equal(module.globalTest({ degrees: 10, s0Squared: 1.8, sigma0: 'abc' }).refusal, 's0_priori');
  assert.equal(module.globalTest({ degrees: 10, s0Squared: 1.8, powerRatio: 'abc' }).refusal, 'power_ratio');
  assert.equal(module.densityCurve(10, 0, 1, -1).length, 0);
  assert.equal(module.densityCurve(10, 0, 1, 2.5).length, 0);
});

// Values from closed forms: the README's example (the two-sided test at alpha 0,05 with 10
// degrees) and the one-sided example of the command line's help, whose critical value on the
// s0²/σ0² scale the panel's address example shows (1,1409).
test('the examples', async () => {
  const module = await createModule();
  const accepted = module.varianceFactorTest(0.05, 10, 1.8, 1);
  assert.equal(accepted.statistic, 18);
  assert.equal(accepted.lower.toFixed(4), '3.2470');
  assert.equal(accepted.upper.toFixed(4), '20.4832');
  assert.equal(accepted.pValue.toPrecision(4), '0.1099');
  assert.equal(accepted.decision, 'accepted');
  assert.equal(module.varianceFactorTest(0.05, 10, 2.5, 1).decision, 'rejected_above');
  assert.equal(module.varianceFactorTest(0.05, 10, 0.2, 1).decision, 'rejected_below');
  const upper = module.globalTest({ alpha: 0.05, degrees: 288, vtpv: 336.64, form: 'upper' });
  assert.equal(upper.decision, 'rejected_above');
  assert.equal(upper.upper.varianceRatio.toFixed(4), '1.1409');
  assert.equal(upper.lower, null);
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
