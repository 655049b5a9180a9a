#include "exact/exact_chi_square.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace quiquadrado::exact {
namespace {

template <typename Real>
Real log_gamma(Real a);

// The constants and functions of the precision: the exponential and log Gamma are the C
// library's, and the quantile search's tolerances.
template <typename Real>
struct Precision;

template <>
struct Precision<long double> {
  static constexpr long double half_log_two_pi = 0.918938533204672741780329736405617640L;  // log(2 pi) / 2
  // Newton has converged to the last bits / to the rounding noise of the tail itself.
  static constexpr long double converged_step = 1e-18L;
  static constexpr long double noise_step = 1e-16L;
  static long double exp(long double x) { return std::exp(x); }
  static long double lgamma(long double a) { return std::lgamma(a); }
};


template <typename Real>
constexpr Real half = Real{1} / Real{2};
template <typename Real>
constexpr Real epsilon = std::numeric_limits<Real>::epsilon();
// Stands in for a zero denominator in Lentz's method.
template <typename Real>
constexpr Real tiny = std::numeric_limits<Real>::min() / epsilon<Real>;
// A tail needs about sqrt(2 a log(1/epsilon)) terms where y is near a: 20,000 at a = 5e6.
constexpr int max_terms = 100000;
// Stirling's series is used from here on; below, log Gamma is taken from here by its recurrence.
constexpr int stirling_from = 10;

// log Gamma(z) - ((z - 1/2) log z - z + log(2 pi)/2) for z >= 10: Stirling's series,
// sum of B(2k) / (2k (2k-1) z^(2k-1)), k = 1 .. 8. The first term left out, B(18)/(306 z^17),
// is below 2e-18 at z = 10. Each coefficient is one division in Real, rounded once.
template <typename Real>
Real stirling_correction(Real z) {
  const std::array<Real, 8> coefficients = {
      Real{1} / Real{12},    Real{-1} / Real{360},       Real{1} / Real{1260}, Real{-1} / Real{1680},
      Real{1} / Real{1188},  Real{-691} / Real{360360},  Real{1} / Real{156},  Real{-3617} / Real{122400}};
  const Real w = Real{1} / z;
  const Real w2 = w * w;
  Real sum = coefficients.back();
  for (std::size_t k = coefficients.size() - 1; k-- > 0;) sum = sum * w2 + coefficients[k];
  return sum * w;
}

// log Gamma(a) for a > 0: Stirling's series at a + k >= 10, then the recurrence
// Gamma(a) = Gamma(a + k) / (a (a+1) ... (a+k-1)). Below 10 the two logarithms cancel to within
// a few units of 20 times the last place: 2e-15 absolute in double.
template <typename Real>
Real log_gamma(Real a) {
  Real product = 1;
  Real z = a;
  for (; z < Real{stirling_from}; z += 1) product *= z;
  return (z - half<Real>) * std::log(z) - z + Precision<Real>::half_log_two_pi + stirling_correction(z) -
         std::log(product);
}

// log(1 + d) - d for d > -1, without the cancellation of its two large terms for small d: with
// s = d / (2 + d), log(1 + d) = 2 (s + s^3/3 + s^5/5 + ...), and 2s - d = -d^2 / (2 + d).
template <typename Real>
Real log1p_minus(Real d) {
  if (std::fabs(d) > half<Real>) return std::log(Real{1} + d) - d;
  const Real s = d / (Real{2} + d);
  const Real s2 = s * s;
  Real power = s2;  // s^(2k)
  Real sum = Real{1} / Real{3};
  for (int k = 1; k < 100; ++k) {
    const Real term = power / static_cast<Real>(2 * k + 3);
    sum += term;
    if (term < sum * epsilon<Real>) break;
    power *= s2;
  }
  return -d * d / (Real{2} + d) + Real{2} * s * s2 * sum;
}

// log(y^a e^-y / Gamma(a)), the common factor of both expansions, for y > 0. For a >= 10, with
// d = (y - a)/a and Stirling's log Gamma, the large terms a log y, y and a log a cancel:
//   a log y - y - log Gamma(a) = a (log(1 + d) - d) + log(a)/2 - log(2 pi)/2 - correction(a).
template <typename Real>
Real log_gamma_factor(Real a, Real y) {
  if (a < Real{stirling_from}) return a * std::log(y) - y - Precision<Real>::lgamma(a);
  const Real d = (y - a) / a;
  return a * log1p_minus(d) + std::log(a) / Real{2} - Precision<Real>::half_log_two_pi - stirling_correction(a);
}

template <typename Real>
Real gamma_factor(Real a, Real y) {
  return Precision<Real>::exp(log_gamma_factor(a, y));
}

// P(a, y) by the power series; for y < a + 1, where every term is smaller than the last after
// at most a few, and the sum converges geometrically.
template <typename Real>
Real lower_by_series(Real a, Real y) {
  Real term = Real{1} / a;
  Real sum = term;
  Real denominator = a;
  for (int k = 1; k <= max_terms; ++k) {
    denominator += Real{1};
    term *= y / denominator;
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * epsilon<Real>) return sum * gamma_factor(a, y);
  }
  throw std::runtime_error("incomplete gamma series did not converge");
}

// Q(a, y) by the continued fraction 1/(y+1-a- 1(1-a)/(y+3-a- 2(2-a)/(y+5-a- ...))), evaluated by
// the modified Lentz method; for y >= a + 1.
template <typename Real>
Real upper_by_continued_fraction(Real a, Real y) {
  Real b = y + Real{1} - a;
  Real c = Real{1} / tiny<Real>;
  Real d = Real{1} / b;
  Real fraction = d;
  for (int i = 1; i <= max_terms; ++i) {
    const Real an = -static_cast<Real>(i) * (static_cast<Real>(i) - a);
    b += Real{2};
    d = an * d + b;
    if (std::fabs(d) < tiny<Real>) d = tiny<Real>;
    c = b + an / c;
    if (std::fabs(c) < tiny<Real>) c = tiny<Real>;
    d = Real{1} / d;
    const Real delta = d * c;
    fraction *= delta;
    if (std::fabs(delta - Real{1}) < epsilon<Real>) return fraction * gamma_factor(a, y);
  }
  throw std::runtime_error("incomplete gamma continued fraction did not converge");
}

template <typename Real>
void check_arguments(Real probability, int degrees_of_freedom) {
  if (!(probability > Real{0} && probability < Real{1})) throw std::domain_error("probability outside (0, 1)");
  if (degrees_of_freedom < 1) throw std::domain_error("degrees of freedom below 1");
}

// Solves tail_residual(x) = 0 for x > 0, where the residual increases with x from below zero at
// x = 0 and its slope is the chi-square density. Newton steps inside a bracket [low, high] that
// every evaluation narrows; a step that would leave the bracket is replaced by bisection.
template <typename Real, typename Residual>
Real solve(Residual tail_residual, int degrees_of_freedom) {
  const Real n = static_cast<Real>(degrees_of_freedom);
  Real low = 0;
  Real high = n + Real{10} + Real{20} * std::sqrt(Real{2} * n);
  while (tail_residual(high) < Real{0}) {
    low = high;
    high *= Real{2};
  }

  Real x = n > low && n < high ? n : low + (high - low) / Real{2};
  Real previous_step = std::numeric_limits<Real>::infinity();
  for (int iteration = 0; iteration < 2000; ++iteration) {
    const Real residual = tail_residual(x);
    if (residual == Real{0}) return x;
    if (residual < Real{0}) {
      low = x;
    } else {
      high = x;
    }
    Real next = x - residual / chi_square_density(x, degrees_of_freedom);
    const bool newton = std::isfinite(next) && next > low && next < high;
    if (!newton) {
      next = low + (high - low) / Real{2};
      // No number left between the ends: a quantile that underflows to 0, or the bracket's end.
      if (next == low || next == high) return next;
    }
    const Real step = std::fabs(next - x);
    if (newton) {
      // Converged to the last bits, or the steps stopped shrinking because the residual is down
      // to the rounding noise of the tail itself.
      if (step <= Precision<Real>::converged_step * next) return next;
      if (step <= Precision<Real>::noise_step * next && step >= previous_step / Real{2}) return next;
    }
    if (high - low <= Real{4} * epsilon<Real> * high) return next;
    previous_step = newton ? step : std::numeric_limits<Real>::infinity();
    x = next;
  }
  throw std::runtime_error("chi-square quantile did not converge");
}

}  // namespace

template <typename Real>
GammaTails<Real> regularized_gamma(Real a, Real y) {
  if (!(a > Real{0}) || !(y >= Real{0})) throw std::domain_error("incomplete gamma outside a > 0, y >= 0");
  if (y == Real{0}) return {0, 1};
  if (y < a + Real{1}) {
    const Real lower = lower_by_series(a, y);
    return {lower, Real{1} - lower};
  }
  const Real upper = upper_by_continued_fraction(a, y);
  return {Real{1} - upper, upper};
}

template <typename Real>
Real chi_square_density(Real x, int degrees_of_freedom) {
  if (x < Real{0}) return 0;
  if (x == Real{0}) {
    if (degrees_of_freedom == 1) return std::numeric_limits<Real>::infinity();
    return degrees_of_freedom == 2 ? half<Real> : Real{0};
  }
  // x^(n/2-1) e^(-x/2) / (2^(n/2) Gamma(n/2)) = (y^a e^-y / Gamma(a)) / (2 y), a = n/2, y = x/2.
  const Real a = static_cast<Real>(degrees_of_freedom) / Real{2};
  const Real y = x / Real{2};
  return gamma_factor(a, y) / (Real{2} * y);
}

template <typename Real>
Real chi_square_lower_quantile(Real lower_tail_probability, int degrees_of_freedom) {
  check_arguments(lower_tail_probability, degrees_of_freedom);
  const Real a = static_cast<Real>(degrees_of_freedom) / Real{2};
  return solve<Real>([&](Real x) { return regularized_gamma(a, x / Real{2}).lower - lower_tail_probability; },
                     degrees_of_freedom);
}

template <typename Real>
Real chi_square_upper_quantile(Real upper_tail_probability, int degrees_of_freedom) {
  check_arguments(upper_tail_probability, degrees_of_freedom);
  const Real a = static_cast<Real>(degrees_of_freedom) / Real{2};
  return solve<Real>([&](Real x) { return upper_tail_probability - regularized_gamma(a, x / Real{2}).upper; },
                     degrees_of_freedom);
}

template struct GammaTails<long double>;
template GammaTails<long double> regularized_gamma(long double, long double);
template long double chi_square_density(long double, int);
template long double chi_square_lower_quantile(long double, int);
template long double chi_square_upper_quantile(long double, int);

}  // namespace quiquadrado::exact
