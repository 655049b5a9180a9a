// The calculator's functions on its module (calculator_exports.cpp), added with --post-js. Once
// the module is created (createCalculator()), with no run:
//
//   globalTest({ alpha, degrees, observations, unknowns, defect, s0, s0Squared, vtpv, sigma0,
//                sigma0Squared, form, alpha0, beta0, powerRatio })
//       the global test. Leave out (or give as undefined, null or '') what is not known: r, or n
//       and u (and d); one of s0, s0Squared and vtpv; at most one of sigma0 and sigma0Squared
//       (sigma0 = 1 when neither); alpha 0.05, form 'two_sided' ('upper', 'baarda'), alpha0
//       0.001, beta0 0.80 when left out; powerRatio (k) only for the power. Gives
//       { form, degrees, alpha, s0Squared, vtpv, sigma0Squared, statistic, lower, upper, decision,
//         pValue, logPValue, sigma0SquaredInterval, sigma0Interval, powerRatio, power, alpha0,
//         beta0, wCritical, tauCritical, lambda0, sqrtLambda0 }
//       with statistic, lower and upper on the three scales { t, varianceRatio, deviationRatio }
//       (lower null for the one-sided forms), the intervals { lower, upper }, alpha the
//       B-method's for 'baarda', power and powerRatio NaN without k, tauCritical NaN for r = 1,
//       decision 'accepted', 'rejected_below' or 'rejected_above'.
//   varianceRatioTest(alpha, s1Squared, r1, s2Squared, r2)
//       the F-test of two adjustments: { ratio, lower, upper, decision, pValue, logPValue }
//   criticalValues(alpha, degrees)
//       the two-sided test's critical values, as globalTest() gives them: { lower, upper } on the
//       three scales
//   varianceFactorTest(alpha, degrees, s0Squared, sigma0Squared)
//       the two-sided test in brief: { statistic, lower, upper, pValue, logPValue, decision } on T
//   densityCurve(degrees, from, to, count)
//       a Float64Array of the chi-square density at from + i (to - from) / (count - 1), i = 0 ..
//       count - 1 (NaN throughout for degrees the test refuses; empty for a count that is not a
//       whole number from 0 to a million)
//
// A test that cannot be made gives { refusal, reason }: refusal the library's code ('alpha',
// 'degrees', 'observations', 'posterior_count', 's0_posteriori', ...), reason a sentence in
// Portuguese. Nothing here throws for any arguments: a value given that is not a number is
// refused as the field it stands for.

(function () {
  const maxCurvePoints = 1000000;
  const forms = { two_sided: 0, upper: 1, baarda: 2 };
  let buffer = 0;  // 29 doubles, kept for every call
  const at = () => {
    if (!buffer) buffer = _malloc(29 * 8);
    return buffer >> 3;
  };

  const absent = (value) => value === undefined || value === null || value === '';
  const toNumber = (value) => {  // as JavaScript converts; NaN for what it cannot (a symbol)
    try {
      return Number(value);
    } catch (error) {
      return NaN;
    }
  };
  // A value given: as a number; one that is not a number as -1, which every optional field
  // refuses (NaN would read as "not given").
  const given = (value) => {
    if (absent(value)) return NaN;
    const number = toNumber(value);
    return Number.isNaN(number) ? -1 : number;
  };
  const withDefault = (value, otherwise) => (absent(value) ? otherwise : toNumber(value));
  const scales = (i) => ({ t: HEAPF64[i], varianceRatio: HEAPF64[i + 1], deviationRatio: HEAPF64[i + 2] });
  const refused = (outcome) => ({ refusal: UTF8ToString(_qq_outcome_code(outcome)),
                                  reason: UTF8ToString(_qq_refusal_reason(outcome)) });

  Module['globalTest'] = function (input) {
    const fields = input && typeof input === 'object' ? input : {};
    const form = absent(fields.form) ? 0 : Object.prototype.hasOwnProperty.call(forms, fields.form) ? forms[fields.form] : -1;
    const values = [withDefault(fields.alpha, 0.05), given(fields.degrees), given(fields.observations),
                    given(fields.unknowns), given(fields.defect), given(fields.s0), given(fields.s0Squared),
                    given(fields.vtpv), given(fields.sigma0), given(fields.sigma0Squared), form,
                    withDefault(fields.alpha0, 0.001), withDefault(fields.beta0, 0.8), given(fields.powerRatio)];
    const i = at();
    HEAPF64.set(values, i);
    const outcome = _qq_global_test(buffer, buffer);
    if (outcome < 0) return refused(outcome);
    const oneSided = HEAPF64[i] !== 0;
    return {
      form: UTF8ToString(_qq_form_code(HEAPF64[i])),
      degrees: HEAPF64[i + 1],
      alpha: HEAPF64[i + 2],
      s0Squared: HEAPF64[i + 3],
      vtpv: HEAPF64[i + 4],
      sigma0Squared: HEAPF64[i + 5],
      statistic: scales(i + 6),
      lower: oneSided ? null : scales(i + 9),
      upper: scales(i + 12),
      decision: UTF8ToString(_qq_outcome_code(outcome)),
      pValue: HEAPF64[i + 15],
      logPValue: HEAPF64[i + 16],
      sigma0SquaredInterval: { lower: HEAPF64[i + 17], upper: HEAPF64[i + 18] },
      sigma0Interval: { lower: HEAPF64[i + 19], upper: HEAPF64[i + 20] },
      powerRatio: HEAPF64[i + 21],
      power: HEAPF64[i + 22],
      alpha0: HEAPF64[i + 23],
      beta0: HEAPF64[i + 24],
      wCritical: HEAPF64[i + 25],
      tauCritical: HEAPF64[i + 26],
      lambda0: HEAPF64[i + 27],
      sqrtLambda0: HEAPF64[i + 28],
    };
  };

  Module['varianceRatioTest'] = function (alpha, s1Squared, r1, s2Squared, r2) {
    const i = at();
    const outcome = _qq_variance_ratio_test(toNumber(alpha), toNumber(s1Squared), toNumber(r1), toNumber(s2Squared),
                                            toNumber(r2), buffer);
    if (outcome < 0) return refused(outcome);
    return { ratio: HEAPF64[i], lower: HEAPF64[i + 1], upper: HEAPF64[i + 2], decision: UTF8ToString(_qq_outcome_code(outcome)),
             pValue: HEAPF64[i + 3], logPValue: HEAPF64[i + 4] };
  };

  Module['criticalValues'] = function (alpha, degrees) {
    const i = at();
    const outcome = _qq_critical_values(toNumber(alpha), toNumber(degrees), buffer);
    if (outcome < 0) return refused(outcome);
    return { lower: scales(i), upper: scales(i + 3) };
  };

  Module['varianceFactorTest'] = function (alpha, degrees, s0Squared, sigma0Squared) {
    // A NaN variance factor would read as "not given": refused as the value it stands for.
    const always = (value) => {
      const number = toNumber(value);
      return Number.isNaN(number) ? -1 : number;
    };
    const result = Module['globalTest']({ alpha: toNumber(alpha), degrees: always(degrees), s0Squared: always(s0Squared),
                                          sigma0Squared: always(sigma0Squared) });
    if (result.refusal) return result;
    return { statistic: result.statistic.t, lower: result.lower.t, upper: result.upper.t, pValue: result.pValue,
             logPValue: result.logPValue, decision: result.decision };
  };

  Module['densityCurve'] = function (degrees, from, to, count) {
    if (!Number.isInteger(count) || count < 0 || count > maxCurvePoints) return new Float64Array(0);
    const densities = _malloc(Math.max(1, count) * 8);
    if (!densities) return new Float64Array(count).fill(NaN);
    try {
      _qq_density_curve(toNumber(degrees), toNumber(from), toNumber(to), count, densities);
      return HEAPF64.slice(densities >> 3, (densities >> 3) + count);
    } finally {
      _free(densities);
    }
  };
})();
