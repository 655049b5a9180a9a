// The page's variance-factor test: the library exact's test and density curve as C functions of
// the module, which variance_test.js wraps into varianceFactorTest() and densityCurve().
#include <emscripten.h>

#include <cmath>
#include <cstddef>
#include <span>
#include <variant>

#include "exact/global_test.hpp"
#include "exact/variance_factor_test.hpp"

using quiquadrado::exact::Decision;
using quiquadrado::exact::GlobalTest;
using quiquadrado::exact::GlobalTestInput;
using quiquadrado::exact::Refusal;

namespace {

// An outcome as one int: a decision as its value (0 and up), a refusal as -1 - its value.
int refusal_outcome(Refusal refusal) { return -1 - static_cast<int>(refusal); }
Refusal outcome_refusal(int outcome) { return static_cast<Refusal>(-1 - outcome); }

}  // namespace

extern "C" {

// Makes the test. Writes the statistic, the lower and the upper critical value, the p-value and
// its natural logarithm (finite where the p-value underflows to 0) to results[0..4] and returns
// the decision, or returns a refusal (negative) and writes nothing. The test is the global test
// in its two-sided form, asked as variance_factor_test() asks it (whose results are these
// fields of it), for the logarithm that variance_factor_test() leaves out.
EMSCRIPTEN_KEEPALIVE int qq_variance_factor_test(double alpha, double degrees_of_freedom, double s0_squared_posterior,
                                                 double s0_squared_prior, double* results) {
  GlobalTestInput input;
  input.alpha = alpha;
  input.degrees_of_freedom = degrees_of_freedom;
  // A NaN variance factor would read as "not given": refused as the value it stands for.
  input.s0_squared = std::isnan(s0_squared_posterior) ? -1.0 : s0_squared_posterior;
  input.sigma0_squared = std::isnan(s0_squared_prior) ? -1.0 : s0_squared_prior;
  const auto outcome = quiquadrado::exact::global_test(input);
  if (const Refusal* refusal = std::get_if<Refusal>(&outcome)) return refusal_outcome(*refusal);
  const GlobalTest& test = std::get<GlobalTest>(outcome);
  const std::span<double, 5> out(results, 5);
  out[0] = test.value.statistic;
  out[1] = test.lower.statistic;
  out[2] = test.upper.statistic;
  out[3] = test.p_value;
  out[4] = test.log_p_value;
  return static_cast<int>(test.decision);
}

// An outcome's code ("accepted", ..., "too_large"), a NUL-terminated literal.
EMSCRIPTEN_KEEPALIVE const char* qq_variance_outcome_code(int outcome) {
  if (outcome < 0) return quiquadrado::exact::code(outcome_refusal(outcome)).data();
  return quiquadrado::exact::code(static_cast<Decision>(outcome)).data();
}

// A refusal's reason in Portuguese, NUL-terminated UTF-8.
EMSCRIPTEN_KEEPALIVE const char* qq_variance_refusal_reason(int outcome) {
  return quiquadrado::exact::describe(outcome_refusal(outcome)).data();
}

// Writes count densities to densities[0..count-1]; NaN every one when the degrees of freedom are
// not a whole number from 1 to the largest the test takes.
EMSCRIPTEN_KEEPALIVE void qq_density_curve(double degrees_of_freedom, double from, double to, int count,
                                           double* densities) {
  const std::span<double> out(densities, static_cast<std::size_t>(count));
  if (!quiquadrado::exact::valid_degrees_of_freedom(degrees_of_freedom)) {
    for (double& density : out) density = __builtin_nan("");
    return;
  }
  quiquadrado::exact::chi_square_density_curve(static_cast<int>(degrees_of_freedom), from, to, out);
}

}  // extern "C"
