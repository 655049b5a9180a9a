// The global test of an adjustment (the test of the variance factor) in every form that
// adjustment programs print, with what goes around it: its inputs as reports give them, the
// statistic and the critical values on every scale, the p-value, the confidence interval of the
// a-priori variance factor, the power against a wrong one, the critical values of the local
// tests that follow a rejection, and Baarda's B-method. Also the F-test of the variance factors of
// two adjustments.
//
// With r degrees of freedom (r = n - u + d: observations, unknowns, datum defect), the weighted
// sum of squared residuals v'Pv = r s0^2, and the a-priori variance factor sigma0^2, the statistic
// T = v'Pv / sigma0^2 = r s0^2 / sigma0^2 follows the chi-square distribution with r degrees of
// freedom when sigma0^2 is right. Its three scales, T, s0^2/sigma0^2 = T/r and s0/sigma0 =
// sqrt(T/r), give the same decision: each critical value is the one of T carried over the same
// way.
//
//   two_sided   accepted when chi2(alpha/2; r) <= T <= chi2(1 - alpha/2; r);
//               p = 2 min(P(X <= T), P(X > T)), at most 1
//   upper       one-sided ("F-test" in some programs): accepted when T <= chi2(1 - alpha; r);
//               p = P(X > T)
//   baarda      the upper test at the alpha for which its power against the non-centrality
//               lambda0 = (z(1 - alpha0/2) + z(beta0))^2 is beta0: the global test that sees a
//               blunder of the size that the local w-test (level alpha0) sees with power beta0
//
// A statistic exactly on a critical value is accepted. Computed in double with the library's
// distributions: the same bits on every target.
#pragma once

#include <limits>
#include <string_view>
#include <variant>

namespace quiquadrado::exact {

enum class TestForm { two_sided, upper, baarda };

enum class Decision {
  accepted,        // lower <= T <= upper
  rejected_below,  // T < lower: the a-priori precision was too pessimistic
  rejected_above,  // T > upper: the observations are less precise than assumed, or blunders, or a wrong model
};

// Why a test cannot be made: a closed set, each with a code for scripts and a sentence for users.
enum class Refusal {
  alpha,           // alpha is not a number in (0, 1)
  degrees,         // r is not a whole number of at least 1
  s0_posteriori,   // s0^2 (or s0, or v'Pv) is not a positive finite number
  s0_priori,       // sigma0^2 (or sigma0) is not a positive finite number
  too_large,       // r above max_degrees_of_freedom, or a quantity beyond the largest double
  alpha_unusable,  // alpha so near 0 or 1 that alpha/2 or 1 - alpha/2 is not a usable probability
  observations,    // n, u or d not whole numbers from 0 up, or n - u + d below 1
  posterior_count, // none, or more than one, of s0, s0^2 and v'Pv given
  prior_count,     // both sigma0 and sigma0^2 given
  alpha0,          // alpha0 is not a number in (0, 1)
  beta0,           // beta0 is not a number in (0, 1)
  power_ratio,     // the ratio k of the power is not a positive finite number
  form,            // not one of the forms
  first_variance,  // the F-test's s1^2 is not a positive finite number
  second_variance, // the F-test's s2^2 is not a positive finite number
};

// What a report prints. Unknown quantities are NaN: give r, or n, u and d; one of s0, s0^2 and
// v'Pv; at most one of sigma0 and sigma0^2 (sigma0 = 1 when neither).
struct GlobalTestInput {
  double alpha = 0.05;
  double degrees_of_freedom = kUnset;  // r
  double observations = kUnset;        // n
  double unknowns = kUnset;            // u
  double datum_defect = kUnset;        // d (0 when n and u are given and d is not)
  double s0 = kUnset;
  double s0_squared = kUnset;
  double vtpv = kUnset;                // v'Pv
  double sigma0 = kUnset;
  double sigma0_squared = kUnset;
  TestForm form = TestForm::two_sided;
  double alpha0 = 0.001;               // the local tests' level (w-test), and the B-method's
  double beta0 = 0.80;                 // the B-method's power
  double power_ratio = kUnset;         // k: the power of the test when the true variance factor is k sigma0^2

  static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();
};

// One quantity on the three scales.
struct Scales {
  double statistic;        // T = v'Pv / sigma0^2
  double variance_ratio;   // s0^2 / sigma0^2 = T / r
  double deviation_ratio;  // s0 / sigma0 = sqrt(T / r)
};

struct Interval {
  double lower;
  double upper;
};

struct GlobalTest {
  TestForm form;
  double degrees_of_freedom;  // r
  double alpha;               // the test's level (the B-method's, computed)
  double s0_squared;
  double vtpv;
  double sigma0_squared;
  Scales value;               // the statistic on its three scales
  Scales lower;               // the lower critical value (0 for the one-sided forms)
  Scales upper;               // the upper critical value
  Decision decision;
  double p_value;             // two-sided: 2 min(P(X <= T), P(X > T)); one-sided: P(X > T)
  double log_p_value;         // its natural logarithm, finite where p_value underflows to 0
  Interval sigma0_squared_interval;  // [v'Pv / chi2(1 - alpha/2; r), v'Pv / chi2(alpha/2; r)]
  Interval sigma0_interval;          // its square roots
  double power_ratio;         // k, NaN when not asked
  double power;               // P(reject | true variance factor k sigma0^2), NaN when not asked
  // The local tests after a rejection, and the minimal detectable bias.
  double alpha0;
  double beta0;
  double w_critical;          // Baarda's w-test: z(1 - alpha0/2)
  double tau_critical;        // Pope's tau-test at the test's alpha: sqrt(r qbeta(1 - alpha; 1/2, (r - 1)/2)); NaN for r = 1
  double lambda0;             // (z(1 - alpha0/2) + z(beta0))^2
  double sqrt_lambda0;        // the factor of the minimal detectable bias
};

// The test, or why it cannot be made.
std::variant<GlobalTest, Refusal> global_test(const GlobalTestInput& input);

// The two-sided test's critical values alone, as global_test gives them for the same alpha and r
// (the same bits), for tables: chi^2(alpha/2; r) and chi^2(1 - alpha/2; r) on the three scales.
// Refused as global_test refuses alpha and r.
struct CriticalValues {
  Scales lower;
  Scales upper;
};
std::variant<CriticalValues, Refusal> two_sided_critical_values(double alpha, double r);

// The F-test of the variance factors of two adjustments: F = s1^2 / s2^2 against the F
// distribution with (r1, r2) degrees of freedom, two-sided at alpha.
struct VarianceRatioTest {
  double ratio;     // s1^2 / s2^2
  double lower;     // F(alpha/2; r1, r2)
  double upper;     // F(1 - alpha/2; r1, r2)
  Decision decision;
  double p_value;   // 2 min(P(F <= ratio), P(F > ratio)), at most 1
  double log_p_value;
};

std::variant<VarianceRatioTest, Refusal> variance_ratio_test(double alpha, double s1_squared, double r1,
                                                             double s2_squared, double r2);

// Names for scripts ("accepted", "rejected_below", "rejected_above"; "two_sided", "upper",
// "baarda"; each refusal's), and a refusal's reason as a sentence in Portuguese.
std::string_view code(Decision decision);
std::string_view code(TestForm form);
std::string_view code(Refusal refusal);
std::string_view describe(Refusal refusal);

}  // namespace quiquadrado::exact
