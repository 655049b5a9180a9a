// The variance-factor test of an adjustment: is the a-posteriori variance factor s0^2, from n
// degrees of freedom, statistically equal to the a-priori one, sigma0^2, at significance alpha?
//
// Under the hypothesis the statistic t = n s0^2 / sigma0^2 (formed left to right, in double)
// follows the chi-square distribution with n degrees of freedom. The hypothesis is accepted when t
// lies in the closed interval [lower, upper] of the two critical values, whose lower-tail
// probabilities are alpha/2 and 1 - alpha/2: a statistic exactly on a critical value is accepted.
// The two-sided p-value is 2 min(P(X <= t), P(X > t)), at most 1.
//
// Everything is computed in double by exact_chi_square.hpp, whose results have the same bits with
// every compiler and C library this is built with, the page's included: the critical values to
// 5e-16 relative from n = 10 (1e-14 at n = 1), the p-value to 3e-15 relative up to n = 10,000
// (6e-14 at the largest n). One test takes about 30 microseconds at n = 10,000 natively (0.1 ms in
// the page's WebAssembly), 1 ms at the largest n (3 ms in the page); bench/exact_bench.cpp and
// bench/web_variance_test.js measure it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <variant>

#include "exact/distributions.hpp"

namespace quiquadrado::exact {

enum class Decision {
  accepted,        // lower <= t <= upper
  rejected_below,  // t < lower: the a-priori precision was too pessimistic
  rejected_above,  // t > upper: the observations are less precise than assumed, or blunders, or a wrong model
};

// Why a test cannot be made: a closed set, each with a code for scripts and a sentence for users.
enum class Refusal {
  alpha,          // alpha is not a number in (0, 1)
  degrees,        // n is not a whole number of at least 1
  s0_posteriori,  // s0^2 is not a positive finite number
  s0_priori,      // sigma0^2 is not a positive finite number
  too_large,      // n above max_degrees_of_freedom, or a statistic beyond the largest double
};

struct VarianceFactorTest {
  double statistic;  // n s0^2 / sigma0^2
  double lower;      // P(X <= lower) = alpha / 2
  double upper;      // P(X <= upper) = 1 - alpha / 2
  double p_value;    // 2 min(P(X <= t), P(X > t)), at most 1
  Decision decision;
};


// The test, or why it cannot be made (checked in the order of the arguments).
std::variant<VarianceFactorTest, Refusal> variance_factor_test(double alpha, double degrees_of_freedom,
                                                               double s0_squared_posterior,
                                                               double s0_squared_prior);

// Whether degrees_of_freedom is a whole number from 1 to max_degrees_of_freedom.
bool valid_degrees_of_freedom(double degrees_of_freedom);

// The chi-square density with n degrees of freedom (valid_degrees_of_freedom) at
// densities.size() evenly spaced points from `from` to `to`, both included:
// x_i = from + i (to - from) / (count - 1); one point is `from`.
void chi_square_density_curve(int degrees_of_freedom, double from, double to, std::span<double> densities);

// Names for scripts: "accepted", "rejected_below", "rejected_above"; "alpha", "degrees",
// "s0_posteriori", "s0_priori", "too_large".
std::string_view code(Decision decision);
std::string_view code(Refusal refusal);

// The reason for a refusal, as a sentence in Portuguese for the page's users.
std::string_view describe(Refusal refusal);

}  // namespace quiquadrado::exact
