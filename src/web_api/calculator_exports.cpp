// The page's calculator: the exact library's global test in every form, the F-test of two
// adjustments, the two-sided critical values for a table and the chi-square density curve, as C
// functions of a module of their own, which calculator.js wraps into JavaScript objects. No
// function here keeps any state: each answers from its arguments alone.
//
// An outcome is one int: a decision as its value (0 and up), a refusal as -1 - its value. The
// numbers go out through an array that the caller owns; nothing is written on a refusal.
#include <cmath>
#include <cstddef>
#include <span>
#include <variant>

#include "exact/global_test.hpp"
#include "exact/variance_factor_test.hpp"

using quiquadrado::exact::CriticalValues;
using quiquadrado::exact::Decision;
using quiquadrado::exact::GlobalTest;
using quiquadrado::exact::GlobalTestInput;
using quiquadrado::exact::Refusal;
using quiquadrado::exact::Scales;
using quiquadrado::exact::TestForm;
using quiquadrado::exact::VarianceRatioTest;

namespace {

int refusal_outcome(Refusal refusal) { return -1 - static_cast<int>(refusal); }
Refusal outcome_refusal(int outcome) { return static_cast<Refusal>(-1 - outcome); }

// The three scales at out[at..at+2].
void put(std::span<double> out, std::size_t at, const Scales& scales) {
  out[at] = scales.statistic;
  out[at + 1] = scales.variance_ratio;
  out[at + 2] = scales.deviation_ratio;
}

}  // namespace

extern "C" {

// The global test. inputs[0..13]: alpha, r, n, u, d, s0, s0^2, v'Pv, sigma0, sigma0^2, the form
// (0 two_sided, 1 upper, 2 baarda), alpha0, beta0, k; NaN where not given (as GlobalTestInput
// takes them: alpha0 and beta0 are always given). results[0..28]: the form, r, alpha (the
// B-method's computed), s0^2, v'Pv, sigma0^2, the statistic on its three scales (6..8), the lower
// critical value's (9..11, 0 for the one-sided forms), the upper's (12..14), p, log p, the
// interval of sigma0^2 (17, 18) and of sigma0 (19, 20), k, the power (NaN when k is not given),
// alpha0, beta0, Baarda's w, Pope's tau (NaN for r = 1), lambda0, sqrt(lambda0).
int qq_global_test(const double* inputs, double* results) {
  const std::span<const double, 14> in(inputs, 14);
  const double form = in[10];
  if (!(form == 0.0 || form == 1.0 || form == 2.0)) return refusal_outcome(Refusal::form);
  GlobalTestInput input;
  input.alpha = in[0];
  input.degrees_of_freedom = in[1];
  input.observations = in[2];
  input.unknowns = in[3];
  input.datum_defect = in[4];
  input.s0 = in[5];
  input.s0_squared = in[6];
  input.vtpv = in[7];
  input.sigma0 = in[8];
  input.sigma0_squared = in[9];
  input.form = static_cast<TestForm>(static_cast<int>(form));
  input.alpha0 = in[11];
  input.beta0 = in[12];
  input.power_ratio = in[13];
  const auto outcome = quiquadrado::exact::global_test(input);
  if (const Refusal* refusal = std::get_if<Refusal>(&outcome)) return refusal_outcome(*refusal);
  const GlobalTest& test = std::get<GlobalTest>(outcome);
  const std::span<double, 29> out(results, 29);
  out[0] = static_cast<double>(static_cast<int>(test.form));
  out[1] = test.degrees_of_freedom;
  out[2] = test.alpha;
  out[3] = test.s0_squared;
  out[4] = test.vtpv;
  out[5] = test.sigma0_squared;
  put(out, 6, test.value);
  put(out, 9, test.lower);
  put(out, 12, test.upper);
  out[15] = test.p_value;
  out[16] = test.log_p_value;
  out[17] = test.sigma0_squared_interval.lower;
  out[18] = test.sigma0_squared_interval.upper;
  out[19] = test.sigma0_interval.lower;
  out[20] = test.sigma0_interval.upper;
  out[21] = test.power_ratio;
  out[22] = test.power;
  out[23] = test.alpha0;
  out[24] = test.beta0;
  out[25] = test.w_critical;
  out[26] = test.tau_critical;
  out[27] = test.lambda0;
  out[28] = test.sqrt_lambda0;
  return static_cast<int>(test.decision);
}

// The F-test of two adjustments' variance factors. results[0..4]: F = s1^2/s2^2, the lower and
// the upper critical value, p, log p.
int qq_variance_ratio_test(double alpha, double s1_squared, double r1, double s2_squared, double r2,
                           double* results) {
  const auto outcome = quiquadrado::exact::variance_ratio_test(alpha, s1_squared, r1, s2_squared, r2);
  if (const Refusal* refusal = std::get_if<Refusal>(&outcome)) return refusal_outcome(*refusal);
  const VarianceRatioTest& test = std::get<VarianceRatioTest>(outcome);
  const std::span<double, 5> out(results, 5);
  out[0] = test.ratio;
  out[1] = test.lower;
  out[2] = test.upper;
  out[3] = test.p_value;
  out[4] = test.log_p_value;
  return static_cast<int>(test.decision);
}

// The two-sided critical values for alpha and r: results[0..2] the lower on the three scales,
// results[3..5] the upper. Returns 0, or a refusal.
int qq_critical_values(double alpha, double r, double* results) {
  const auto outcome = quiquadrado::exact::two_sided_critical_values(alpha, r);
  if (const Refusal* refusal = std::get_if<Refusal>(&outcome)) return refusal_outcome(*refusal);
  const CriticalValues& values = std::get<CriticalValues>(outcome);
  const std::span<double, 6> out(results, 6);
  put(out, 0, values.lower);
  put(out, 3, values.upper);
  return 0;
}

// An outcome's code ("accepted", ..., "second_variance"), a NUL-terminated literal.
const char* qq_outcome_code(int outcome) {
  if (outcome < 0) return quiquadrado::exact::code(outcome_refusal(outcome)).data();
  return quiquadrado::exact::code(static_cast<Decision>(outcome)).data();
}

// A form's code ("two_sided", "upper", "baarda").
const char* qq_form_code(int form) { return quiquadrado::exact::code(static_cast<TestForm>(form)).data(); }

// A refusal's reason in Portuguese, NUL-terminated UTF-8.
const char* qq_refusal_reason(int outcome) { return quiquadrado::exact::describe(outcome_refusal(outcome)).data(); }

// Writes count densities to densities[0..count-1]; NaN every one when the degrees of freedom are
// not a whole number from 1 to the largest the test takes.
void qq_density_curve(double degrees_of_freedom, double from, double to, int count, double* densities) {
  const std::span<double> out(densities, static_cast<std::size_t>(count));
  if (!quiquadrado::exact::valid_degrees_of_freedom(degrees_of_freedom)) {
    for (double& density : out) density = std::nan("");
    return;
  }
  quiquadrado::exact::chi_square_density_curve(static_cast<int>(degrees_of_freedom), from, to, out);
}

}  // extern "C"
