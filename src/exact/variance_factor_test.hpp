// The variance-factor test of an adjustment: is the a-posteriori variance factor s0^2, from n
// degrees of freedom, statistically equal to the a-priori one, sigma0^2, at significance alpha?
//
// Under the hypothesis the statistic t = n s0^2 / sigma0^2 (formed left to right, in double)
// follows the chi-square distribution with n degrees of freedom. The hypothesis is accepted when t
// lies in the closed interval [lower, upper] of the two critical values, whose lower-tail
// probabilities are alpha/2 and 1 - alpha/2: a statistic exactly on a critical value is accepted.
// The two-sided p-value is 2 min(P(X <= t), P(X > t)), at most 1.
//
// The two-sided form of global_test.hpp's test, as the page's panel asks for it; computed in
// double by distributions.hpp, whose results have the same bits on every target, the page's
// included. bench/exact_bench.cpp and bench/web_variance_test.js measure it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <variant>

#include "exact/distributions.hpp"
#include "exact/global_test.hpp"

namespace quiquadrado::exact {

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

}  // namespace quiquadrado::exact
