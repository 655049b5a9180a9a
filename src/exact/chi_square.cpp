// The chi-square distribution as the gamma distribution of y = x/2 with shape a = df/2.
#include <cmath>
#include <limits>

#include "exact/distributions.hpp"
#include "exact/elementary.hpp"
#include "exact/gamma.hpp"
#include "exact/normal_tail.hpp"
#include "exact/solve.hpp"

namespace quiquadrado::exact {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

bool valid_df(double df) { return df > 0.0 && df <= max_degrees_of_freedom; }

// log f(x) = log((y^a e^-y / Gamma(a)) / (2y)), y = x/2, a = df/2, for x > 0.
DoubleDouble log_density(double x, double a) { return log_gamma_prefactor(a, x / 2.0) + -log_double_double(x); }

// Where the search starts: far in the upper tail, the root of the tail's asymptotic form; else the
// Wilson-Hilferty cube of the normal deviate where it is positive and the degrees of freedom are
// not few; else the first term of the tail's expansion at its end.
double quantile_guess(const QuantileTarget& target, double df) {
  const double a = df / 2.0;
  const double z = normal_upper_quantile(target.log_tail);
  const double h = 2.0 / (9.0 * df);
  const double root = 1.0 - h + (target.upper ? z : -z) * std::sqrt(h);
  if (target.upper && -target.log_tail > 5.0 * a + 10.0) {
    // Far in the upper tail (y beyond 5a + 10), where Wilson-Hilferty is rough (30% off at df 10
    // and 1e-100): y from the tail's asymptotic form log Q = -y + (a - 1) log y - log Gamma(a) +
    // log(1 + (a - 1)/y + (a - 1)(a - 2)/y^2 + ...), by a few fixed-point steps (each shrinks the
    // error by (a - 1)/y or less).
    const double log_gamma_a = log_gamma(a);
    double y = -target.log_tail;
    for (int step = 0; step < 4; ++step) {
      const double u = (a - 1.0) / y;
      y = (a - 1.0) * logarithm(y) - log_gamma_a + log_one_plus(u + u * (a - 2.0) / y) - target.log_tail;
    }
    return 2.0 * y;
  }
  if (df >= 2.0 && root > 0.1) return df * root * root * root;
  // P(X <= x) ~ (x/2)^a / Gamma(a+1) near 0; P(X > x) ~ e^(-x/2) (x/2)^(a-1) / Gamma(a) far out.
  if (!target.upper) return 2.0 * exponential((target.log_tail + log_gamma(a + 1.0)) / a);
  return std::fmax(df, -2.0 * target.log_tail);
}

}  // namespace

double dchisq(double x, double df, bool give_log) {
  if (std::isnan(x) || !valid_df(df)) return not_a_number;
  if (x < 0.0 || x == infinity) return give_log ? -infinity : 0.0;
  if (x == 0.0) {
    const double at_zero = df < 2.0 ? infinity : (df == 2.0 ? 0.5 : 0.0);
    return give_log ? logarithm(at_zero) : at_zero;
  }
  const DoubleDouble log_value = log_density(x, df / 2.0);
  return give_log ? log_value.high + log_value.low : exponential(log_value);
}

double pchisq(double x, double df, bool lower_tail, bool log_p) {
  if (std::isnan(x) || !valid_df(df)) return not_a_number;
  return pgamma(x / 2.0, df / 2.0, lower_tail, log_p);
}

double qchisq(double p, double df, bool lower_tail, bool log_p) {
  if (!valid_df(df)) return not_a_number;
  const QuantileTarget target = quantile_target(p, lower_tail, log_p);
  if (const auto end = quantile_at_an_end(target, 0.0, infinity)) return *end;
  const double a = df / 2.0;
  const DoubleDouble log_a = shape_logarithm(a);
  constexpr DoubleDouble ln2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};  // log 2 to 107 bits
  const auto tail = [&](double x) {
    if (!(x > 0.0)) return TailPoint{target.upper ? 0.0 : -infinity, infinity};
    const GammaTailPoint point = log_incomplete_gamma_point(a, log_a, x / 2.0, !target.upper);
    // The density f(x) = prefactor / (2y) at y = x/2.
    const DoubleDouble log_f = point.log_prefactor + -(point.log_y + ln2);
    // d log f / dx = (a - 1)/x - 1/2: Halley's steps.
    return TailPoint{point.log_tail.high, log_f.high + log_f.low, point.log_tail.low, (a - 1.0) / x - 0.5};
  };
  return solve_quantile(tail, target.upper, target.log_tail_parts(), 0.0, std::numeric_limits<double>::max(),
                        quantile_guess(target, df));
}

}  // namespace quiquadrado::exact
