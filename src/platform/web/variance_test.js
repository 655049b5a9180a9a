// The variance-factor test on the module (variance_test_exports.cpp), added with --post-js. It
// needs no run(): once the module is created,
//
//   varianceFactorTest(alpha, degrees, s0Posterior, s0Prior)
//       { statistic, lower, upper, pValue, logPValue, decision }, decision one of 'accepted',
//       'rejected_below', 'rejected_above', logPValue the natural logarithm of pValue (finite
//       where pValue underflows to 0); or, when the test cannot be made, { refusal, reason }:
//       refusal one of 'alpha', 'alpha_unusable', 'degrees', 's0_posteriori', 's0_priori',
//       'too_large', reason a sentence in Portuguese. It never throws for any arguments.
//   densityCurve(degrees, from, to, count)
//       a Float64Array of the chi-square density at from + i (to - from) / (count - 1),
//       i = 0 .. count - 1, computed in one call (NaN throughout for degrees the test refuses)
//
// Arguments are numbers; anything else is converted as JavaScript converts to a number.

(function () {
  const maxCurvePoints = 1000000;

  Module['varianceFactorTest'] = function (alpha, degrees, s0Posterior, s0Prior) {
    const results = _malloc(5 * 8);
    try {
      const outcome = _qq_variance_factor_test(alpha, degrees, s0Posterior, s0Prior, results);
      const code = UTF8ToString(_qq_variance_outcome_code(outcome));
      if (outcome < 0) return { refusal: code, reason: UTF8ToString(_qq_variance_refusal_reason(outcome)) };
      const at = results >> 3;
      return {
        statistic: HEAPF64[at],
        lower: HEAPF64[at + 1],
        upper: HEAPF64[at + 2],
        pValue: HEAPF64[at + 3],
        logPValue: HEAPF64[at + 4],
        decision: code,
      };
    } finally {
      _free(results);
    }
  };

  Module['densityCurve'] = function (degrees, from, to, count) {
    if (!Number.isInteger(count) || count < 0 || count > maxCurvePoints) {
      throw new RangeError('densityCurve: count must be a whole number from 0 to ' + maxCurvePoints);
    }
    const densities = _malloc(Math.max(1, count) * 8);
    try {
      _qq_density_curve(degrees, from, to, count, densities);
      return HEAPF64.slice(densities >> 3, (densities >> 3) + count);
    } finally {
      _free(densities);
    }
  };
})();
