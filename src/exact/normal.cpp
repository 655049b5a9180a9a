// The standard normal distribution through the incomplete gamma function: for z >= 0 the upper
// tail is Q(1/2, z^2/2) / 2 (erfc(z/sqrt 2)/2), with z^2/2 formed exactly in two doubles, so that
// the factor e^(-z^2/2) keeps its relative accuracy out to the last tail a double holds.
#include <cmath>
#include <limits>

#include "exact/distributions.hpp"
#include "exact/elementary.hpp"
#include "exact/gamma.hpp"
#include "exact/solve.hpp"

namespace quiquadrado::exact {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double ln2 = 0x1.62e42fefa39efp-1;
// Beyond this |x| the square overflows, and the smaller tail is 0 (its log -inf) in double.
constexpr double largest_square_root = 0x1p+500;

// z^2 / 2 exactly, for 0 <= z <= largest_square_root.
DoubleDouble half_square(double z) {
  const DoubleDouble square = two_product(z, z);
  return {square.high * 0.5, square.low * 0.5};
}

// log of the upper tail at z >= 0.
double log_upper_tail(double z) {
  if (z > largest_square_root) return -infinity;
  return log_incomplete_gamma(0.5, half_square(z), false) - ln2;
}

double log_dnorm_of(double z) {
  if (z > largest_square_root) return -infinity;
  const DoubleDouble log_value = -half_square(z) + -half_log_two_pi;
  return log_value.high + log_value.low;
}

}  // namespace

double dnorm(double x, bool give_log) {
  if (std::isnan(x)) return x;
  const double z = std::fabs(x);
  if (z > largest_square_root) return give_log ? -infinity : 0.0;
  const DoubleDouble log_value = -half_square(z) + -half_log_two_pi;
  return give_log ? log_value.high + log_value.low : exponential(log_value);
}

double pnorm(double x, bool lower_tail, bool log_p) {
  if (std::isnan(x)) return x;
  const double z = std::fabs(x);
  // The tail beyond z, the smaller one, is asked for, or its complement.
  const bool smaller = (x < 0.0) == lower_tail;
  if (z > largest_square_root) return smaller ? (log_p ? -infinity : 0.0) : (log_p ? 0.0 : 1.0);
  const double upper = incomplete_gamma(0.5, half_square(z), false) * 0.5;
  if (smaller) return log_p ? log_upper_tail(z) : upper;
  return log_p ? log_one_plus(-upper) : 1.0 - upper;
}

double qnorm(double p, bool lower_tail, bool log_p) {
  const QuantileTarget target = quantile_target(p, lower_tail, log_p);
  if (const auto end = quantile_at_an_end(target, -infinity, infinity)) return *end;
  if (target.log_tail >= -ln2) return 0.0;  // p = 1/2
  // The z >= 0 whose upper tail is the smaller tail; the quantile is z or -z.
  const auto tail = [](double z) { return TailPoint{log_upper_tail(z), log_dnorm_of(z)}; };
  const double z = solve_quantile(tail, true, target.log_tail_parts(), 0.0, largest_square_root,
                                  rough_normal_deviate(target.log_tail));
  return target.upper ? z : -z;
}

}  // namespace quiquadrado::exact
