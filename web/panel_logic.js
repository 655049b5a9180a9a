// The panel's numbers as text, in and out (panel.js uses them): pure functions, with nothing of
// the page, so that node runs them as they are (tests/web/panel_logic_test.js). In the page they
// are window.quiquadradoPanelLogic; under node, this file's exports.
//
// Numbers are written with a decimal comma and, where a plain decimal would run long, as a power
// of ten with a superscript exponent: 1,2346 × 10⁻⁸.
'use strict';

(function (logic) {
  // A typed number: optional sign, digits with a decimal comma or point, optional exponent.
  // Either separator is accepted, once; there is no thousands separator. Returns { value }, or
  // { problem } with the reason it cannot be read, or { empty } when nothing was typed (a field
  // still to fill, not a fault).
  function readNumber(text) {
    const typed = text.trim().replace(/\u2212/g, '-');
    if (typed === '') return { empty: true };
    if (!/^[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?$/.test(typed)) {
      return { problem: 'Não é um número: use algarismos e, se preciso, vírgula ou ponto decimal (como 0,05).' };
    }
    const value = Number(typed.replace(',', '.'));
    if (!Number.isFinite(value)) return { problem: 'Número grande demais.' };
    return { value };
  }

  const superscripts = { '-': '⁻', '+': '', 0: '⁰', 1: '¹', 2: '²', 3: '³', 4: '⁴', 5: '⁵', 6: '⁶', 7: '⁷', 8: '⁸', 9: '⁹' };
  const decimalComma = (text) => text.replace('.', ',');

  // A number as JavaScript writes it ("0.0506", "1.2346e-8") as the panel writes it.
  function shown(text) {
    const power = /^(-?[\d.]+)e([+-]\d+)$/.exec(text);
    if (!power) return decimalComma(text);
    return `${decimalComma(power[1])} × 10${[...power[2]].map((c) => superscripts[c]).join('')}`;
  }

  // So many significant digits: 0,1099; 1,234 × 10⁻⁸ below 10⁻⁶ and from 10²¹ on.
  const significant = (value, digits = 4) => shown(value.toPrecision(digits));

  // So many decimals; from 10²¹ on, where JavaScript writes an exponent, five significant digits.
  const fixed = (value, decimals) => (Math.abs(value) < 1e21 ? decimalComma(value.toFixed(decimals)) : significant(value, 5));

  // The power of ten of a value's first significant digit.
  const leadingPower = (value) => Number(value.toExponential().split('e')[1]);

  // value rounded to the digit of 10^place, as JavaScript writes it: a plain decimal from 10⁻⁶ to
  // 10²¹, else with an exponent (as toPrecision() chooses).
  function roundedAt(value, place) {
    if (value === 0 || !Number.isFinite(value)) return value.toFixed(Math.min(100, Math.max(0, -place)));
    const magnitude = Math.abs(value);
    if (magnitude >= 1e-6 && magnitude < 1e21 && place < 0) return value.toFixed(Math.min(100, -place));
    return value.toPrecision(Math.min(100, Math.max(1, leadingPower(value) - place + 1)));
  }

  // The digit a value is written to when nothing else is asked: four decimals while they show two
  // significant digits or more; else (below 0,00095, and from 10²¹ on) five significant digits.
  function defaultPlace(value) {
    if (value === 0 || !Number.isFinite(value)) return -4;
    if (Math.abs(value) < 1e21 && Math.abs(Number(value.toFixed(4))) >= 0.001) return -4;
    return leadingPower(value) - 4;
  }

  // Whether the numbers written, read back, compare as the numbers themselves do.
  const sign = (x) => (x > 0 ? 1 : x < 0 ? -1 : 0);
  const ordered = (a, b, textA, textB) => sign(Number(textA) - Number(textB)) === sign(a - b);

  // Values that are read against each other (the statistic and the two critical values), each
  // written to its default digit or further: any two that differ are written differently, and in
  // the same order as the values (rounding alone can make 20,4832 of both 20,48320 and 20,48318,
  // or put a statistic on the wrong side of its critical value). Two values that are compared
  // and come out alike are both carried one digit further until they do not. Returns the texts.
  function distinctTexts(values) {
    const places = values.map(defaultPlace);
    const texts = () => values.map((value, i) => roundedAt(value, places[i]));
    for (let pass = 0; pass < 400; ++pass) {
      const written = texts();
      let changed = false;
      for (let i = 0; i < values.length; ++i) {
        for (let j = i + 1; j < values.length; ++j) {
          if (!Number.isFinite(values[i]) || !Number.isFinite(values[j])) continue;
          if (ordered(values[i], values[j], written[i], written[j])) continue;
          const place = Math.min(places[i], places[j]) - (places[i] === places[j] ? 1 : 0);
          places[i] = place;
          places[j] = place;
          changed = true;
        }
      }
      if (!changed) return written.map(shown);
    }
    return texts().map(shown);
  }

  // The test's statistic and critical values as the panel writes them: { statistic, lower, upper }.
  function testTexts(result) {
    const [statistic, lower, upper] = distinctTexts([result.statistic, result.lower, result.upper]);
    return { statistic, lower, upper };
  }

  // A p-value, four significant digits, or more where four would make it alike alpha, the level
  // it is read against (0,05000 for 0,0499996): read back, it compares with alpha as it does.
  // One that underflows (to 0, or to the few digits of a subnormal double) is written from its
  // natural logarithm, logP: 1,234 × 10⁻⁴⁰⁰.
  const smallestNormal = 2.2250738585072014e-308;
  function pValueText(pValue, logP, alpha) {
    if (!(pValue < smallestNormal) || !Number.isFinite(logP)) {
      let digits = 4;
      while (digits < 17 && Number.isFinite(alpha) && sign(Number(pValue.toPrecision(digits)) - alpha) !== sign(pValue - alpha)) ++digits;
      return significant(pValue, digits);
    }
    const decimalLog = logP / Math.LN10;
    let power = Math.floor(decimalLog);
    let mantissa = (10 ** (decimalLog - power)).toFixed(3);
    if (Number(mantissa) >= 10) {
      power += 1;
      mantissa = (Number(mantissa) / 10).toFixed(3);
    }
    return shown(`${mantissa}e${power < 0 ? '' : '+'}${power}`);
  }

  // A quantity as typed or derived (s0², v'Pv, σ0², k): up to ten significant digits, no trailing
  // zeros (1,8; 336,64; 1).
  const plain = (value) => (Number.isFinite(value) ? shown(String(Number(value.toPrecision(10)))) : '—');

  // The scales of the global test, as the command line names them (--escala of quiquadrado tabela).
  const scaleKeys = { t: 't', razao: 'varianceRatio', desvio: 'deviationRatio' };
  const scaleNames = { t: "T = v'Pv/σ0²", razao: 's0²/σ0²', desvio: 's0/σ0' };
  const formNames = { two_sided: 'bilateral', upper: 'unilateral (cauda superior)', baarda: 'método B de Baarda' };
  const decisionNames = { accepted: 'aceito', rejected_below: 'rejeitado abaixo', rejected_above: 'rejeitado acima' };

  // A global test's result (calculator.js's globalTest()) as the panel writes it: on each scale the
  // statistic and the critical values (distinctTexts(); '—' for the lower one of a one-sided
  // form), the level, the p-value, the intervals, the power and the local tests' values.
  function globalTestTexts(result) {
    const scales = {};
    for (const [name, key] of Object.entries(scaleKeys)) {
      if (result.lower) {
        const [statistic, lower, upper] = distinctTexts([result.statistic[key], result.lower[key], result.upper[key]]);
        scales[name] = { statistic, lower, upper };
      } else {
        const [statistic, upper] = distinctTexts([result.statistic[key], result.upper[key]]);
        scales[name] = { statistic, lower: '—', upper };
      }
    }
    const interval = ({ lower, upper }) => `[${distinctTexts([lower, upper]).join('; ')}]`;
    return {
      scales,
      alpha: result.form === 'baarda' ? significant(result.alpha, 4) : plain(result.alpha),
      pValue: pValueText(result.pValue, result.logPValue, result.alpha),
      sigma0SquaredInterval: interval(result.sigma0SquaredInterval),
      sigma0Interval: interval(result.sigma0Interval),
      power: Number.isFinite(result.power) ? significant(result.power, 4) : '',
      powerRatio: plain(result.powerRatio),
      wCritical: fixed(result.wCritical, 4),
      tauCritical: Number.isFinite(result.tauCritical) ? fixed(result.tauCritical, 4) : '— (r = 1)',
      lambda0: fixed(result.lambda0, 4),
      sqrtLambda0: fixed(result.sqrtLambda0, 4),
    };
  }

  // The result as plain text, a line a quantity, as the command line's text words it (for the
  // clipboard and for sharing); link, when given, the address that gives the test again.
  function globalTestReport(result, link) {
    const texts = globalTestTexts(result);
    const lines = [];
    if (result.form === 'baarda') {
      lines.push(`Teste global do ajustamento, método B de Baarda: alfa0 = ${plain(result.alpha0)} e beta0 = ${plain(result.beta0)} `
                 + `dão λ0 = ${texts.lambda0} e alfa = ${texts.alpha}`);
    } else {
      lines.push(`Teste global do ajustamento, ${formNames[result.form]}, alfa = ${texts.alpha}`);
    }
    lines.push(`r = ${plain(result.degrees)} ${result.degrees === 1 ? 'grau' : 'graus'} de liberdade; s0² = ${plain(result.s0Squared)}; `
               + `v'Pv = ${plain(result.vtpv)}; σ0² = ${plain(result.sigma0Squared)}`);
    for (const name of Object.keys(scaleKeys)) {
      const scale = texts.scales[name];
      lines.push(`${scaleNames[name]}: estatística ${scale.statistic}; crítico inferior ${scale.lower}; crítico superior ${scale.upper}`);
    }
    lines.push(`Decisão: ${decisionNames[result.decision]}`);
    lines.push(`Valor-p (${result.form === 'two_sided' ? 'bilateral' : 'cauda superior'}): ${texts.pValue}`);
    lines.push(`Intervalo de confiança de σ0² ao nível 1 − alfa: ${texts.sigma0SquaredInterval}`);
    lines.push(`Intervalo de confiança de σ0 ao nível 1 − alfa: ${texts.sigma0Interval}`);
    if (texts.power) lines.push(`Poder do teste se o fator de variância for k·σ0², k = ${texts.powerRatio}: ${texts.power}`);
    if (result.decision !== 'accepted') {
      lines.push(`Testes locais (alfa0 = ${plain(result.alpha0)}, beta0 = ${plain(result.beta0)}): w de Baarda |w| > ${texts.wCritical}; `
                 + `τ de Pope |τ| > ${texts.tauCritical}; λ0 = ${texts.lambda0}; raiz de λ0 = ${texts.sqrtLambda0}`);
    }
    if (link) lines.push(link);
    return `${lines.join('\n')}\n`;
  }

  Object.assign(logic, { readNumber, decimalComma, significant, fixed, distinctTexts, testTexts, pValueText, plain,
                         scaleKeys, scaleNames, globalTestTexts, globalTestReport });
})(typeof module === 'object' && module.exports ? module.exports : (window.quiquadradoPanelLogic = {}));
