// The standard normal distribution by rational approximations in + - * / alone: the tail by
// W. J. Cody's (Math. Comp. 23, 1969; the coefficients of his ANORM, ACM TOMS 19, 1993, 22-32),
// the quantile by M. J. Wichura's (Algorithm AS 241, Appl. Statist. 37, 1988, 477-484), with
// Newton steps on the tail's logarithm beyond its range. The factor e^(-z^2/2) of the tail is the
// library's own exponential of z^2/2 formed exactly in two doubles, so that it keeps its relative
// accuracy out to the last tail a double holds (rounding the exponent would cost 6e-14 of the
// tail near z = 38).
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "exact/distributions.hpp"
#include "exact/double_double.hpp"
#include "exact/elementary.hpp"
#include "exact/gamma.hpp"
#include "exact/normal_tail.hpp"

namespace quiquadrado::exact {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double ln2 = 0x1.62e42fefa39efp-1;
constexpr double ln2_low = 0x1.abc9e3b39803fp-56;                // log 2 - ln2
constexpr double inverse_sqrt_two_pi = 0x1.9884533d43651p-2;     // 1/sqrt(2 pi) = 0.3989422804014327
constexpr double sqrt_two_pi = 0x1.40d931ff62706p+1;             // sqrt(2 pi) = 2.5066282746310007
// Beyond this |x| the square overflows, and the smaller tail is 0 (its log -inf) in double.
constexpr double largest_square_root = 0x1p+500;
// The ends of Cody's three ranges: normal_central_end, and sqrt(32).
constexpr double central_end = normal_central_end;
constexpr double middle_end = 0x1.6a09e667f3bcdp+2;  // 5.656854249492381

// c[0] x^(N-1) + c[1] x^(N-2) + ... + c[N-1].
template <std::size_t N>
double polynomial(const std::array<double, N>& c, double x) {
  double sum = c[0];
  for (std::size_t i = 1; i < N; ++i) sum = sum * x + c[i];
  return sum;
}

// Cody's coefficients, highest power first (each denominator's leading coefficient is 1).
// Central range, in s = z^2: Phi(z) - 1/2 = z P(s)/Q(s).
constexpr std::array<double, 5> central_numerator = {0.065682337918207449113, 2.2352520354606839287,
                                                     161.02823106855587881, 1067.6894854603709582,
                                                     18154.981253343561249};
constexpr std::array<double, 5> central_denominator = {1.0, 47.20258190468824187, 976.09855173777669322,
                                                       10260.932208618978205, 45507.789335026729956};
// Middle range, in z: Q(z) e^(z^2/2) = P(z)/Q(z).
constexpr std::array<double, 9> middle_numerator = {
    1.0765576773720192317e-8, 0.39894151208813466764, 8.8831497943883759412,
    93.506656132177855979,    597.27027639480026226,  2494.5375852903726711,
    6848.1904505362823326,    11602.651437647350124,  9842.7148383839780218};
constexpr std::array<double, 9> middle_denominator = {
    1.0, 22.266688044328115691, 235.38790178262499861, 1519.377599407554805, 6485.558298266760755,
    18615.571640885098091, 34900.952721145977266, 38912.003286093271411, 19685.429676859990727};
// Far range, in w = 1/z^2: Q(z) e^(z^2/2) = (1/sqrt(2 pi) - w P(w)/Q(w)) / z.
constexpr std::array<double, 6> far_numerator = {0.02307344176494017303, 0.21589853405795699,
                                                 0.1274011611602473639,  0.022235277870649807,
                                                 0.001421619193227893466, 2.9112874951168792e-5};
constexpr std::array<double, 6> far_denominator = {1.0, 1.28426009614491121, 0.468238212480865118,
                                                   0.0659881378689285515, 0.00378239633202758244,
                                                   7.29751555083966205e-5};

// z^2 / 2 exactly, for 0 <= z <= largest_square_root.
DoubleDouble half_square(double z) {
  const DoubleDouble square = two_product(z, z);
  return {square.high * 0.5, square.low * 0.5};
}

// Q(z) for central_end < z <= largest_square_root: e^(-z^2/2) times the scaled tail; where the
// factor alone would leave the normal range, the product is taken on the log scale.
double upper_tail(double z) {
  const DoubleDouble half = half_square(z);
  const double scaled = normal_scaled_upper_tail(z);
  if (half.high < 700.0) return exponential(DoubleDouble{-half.high, -half.low}) * scaled;
  return exponential(DoubleDouble{-half.high, -half.low} + logarithm(scaled));
}

// log Q(z) for central_end < z <= largest_square_root.
double log_upper_tail(double z) {
  const DoubleDouble half = half_square(z);
  return (logarithm(normal_scaled_upper_tail(z)) - half.high) - half.low;
}

// Wichura's coefficients, highest power first.
// |q| <= 0.425, q = p - 1/2: x = q P(r)/Q(r), r = 0.180625 - q^2.
constexpr std::array<double, 8> wichura_central_numerator = {
    2.5090809287301226727e+3, 3.3430575583588128105e+4, 6.7265770927008700853e+4, 4.5921953931549871457e+4,
    1.3731693765509461125e+4, 1.9715909503065514427e+3, 1.3314166789178437745e+2, 3.3871328727963666080e+0};
constexpr std::array<double, 8> wichura_central_denominator = {
    5.2264952788528545610e+3, 2.8729085735721942674e+4, 3.9307895800092710610e+4, 2.1213794301586595867e+4,
    5.3941960214247511077e+3, 6.8718700749205790830e+2, 4.2313330701600911252e+1, 1.0};
// r = sqrt(-log p) <= 5, in r - 1.6.
constexpr std::array<double, 8> wichura_middle_numerator = {
    7.74545014278341407640e-4, 2.27238449892691845833e-2, 2.41780725177450611770e-1, 1.27045825245236838258e+0,
    3.64784832476320460504e+0, 5.76949722146069140550e+0, 4.63033784615654529590e+0, 1.42343711074968357734e+0};
constexpr std::array<double, 8> wichura_middle_denominator = {
    1.05075007164441684324e-9, 5.47593808499534494600e-4, 1.51986665636164571966e-2, 1.48103976427480074590e-1,
    6.89767334985100004550e-1, 1.67638483018380384940e+0, 2.05319162663775882187e+0, 1.0};
// 5 < r, in r - 5.
constexpr std::array<double, 8> wichura_far_numerator = {
    2.01033439929228813265e-7, 2.71155556874348757815e-5, 1.24266094738807843860e-3, 2.65321895265761230930e-2,
    2.96560571828504891230e-1, 1.78482653991729133580e+0, 5.46378491116411436990e+0, 6.65790464350110377720e+0};
constexpr std::array<double, 8> wichura_far_denominator = {
    2.04426310338993978564e-15, 1.42151175831644588870e-7, 1.84631831751005468180e-5, 7.86869131145613259100e-4,
    1.48753612908506148525e-2, 1.36929880922735805310e-1, 5.99832206555887937690e-1, 1.0};

// The x with Phi(x) - 1/2 = q, for |q| <= 0.425: Wichura's approximation, within 7e-16 (measured).
double central_quantile(double q) {
  const double r = 0.180625 - q * q;
  return q * polynomial(wichura_central_numerator, r) / polynomial(wichura_central_denominator, r);
}

// The z > 0 whose upper tail's logarithm is log_tail, for log_tail < log(0.075): Wichura's
// approximation in r = sqrt(-log_tail) up to r = 27 (within 7e-16, measured against mpmath; a
// Newton step would gain 1e-16), and beyond, where his rational functions lose accuracy, the
// tail's leading asymptotic terms and Newton on log Q, whose derivative is
// -1/(sqrt(2 pi) Q(z) e^(z^2/2)).
double tail_quantile(double log_tail) {
  const double minus_log = -log_tail;
  // z^2 ~ 2 (-log_tail) would overflow in the Newton steps: the leading term is exact enough.
  if (minus_log >= 0x1p+997) return std::sqrt(2.0) * std::sqrt(minus_log);
  const double r = std::sqrt(minus_log);
  if (r <= 5.0) {
    return polynomial(wichura_middle_numerator, r - 1.6) / polynomial(wichura_middle_denominator, r - 1.6);
  }
  if (r <= 27.0) return polynomial(wichura_far_numerator, r - 5.0) / polynomial(wichura_far_denominator, r - 5.0);
  // log Q(z) = -z^2/2 - log(z sqrt(2 pi)) + O(z^-2): z^2 ~ 2L - log(4 pi L), L = -log_tail.
  constexpr double four_pi = 0x1.921fb54442d18p+3;
  double z = std::sqrt(2.0 * minus_log - logarithm(four_pi * minus_log));
  for (int step = 0; step < 8; ++step) {
    const DoubleDouble half = half_square(z);
    const double scaled = normal_scaled_upper_tail(z);
    // log Q(z) - log_tail, its largest terms (both near log_tail) first.
    const double residual = ((-half.high - log_tail) + logarithm(scaled)) - half.low;
    const double correction = residual * scaled * sqrt_two_pi;
    z += correction;
    if (!(std::fabs(correction) > 0x1p-30 * z)) break;
  }
  return z;
}

}  // namespace

double normal_upper_quantile(double log_tail) {
  const double tail = exponential(log_tail);
  return tail > 0.075 ? central_quantile(0.5 - tail) : tail_quantile(log_tail);
}

double normal_central_half(double z) {
  const double s = z * z;
  return z * polynomial(central_numerator, s) / polynomial(central_denominator, s);
}

double normal_scaled_upper_tail(double z) {
  if (z <= middle_end) return polynomial(middle_numerator, z) / polynomial(middle_denominator, z);
  const double w = 1.0 / (z * z);
  return (inverse_sqrt_two_pi - w * polynomial(far_numerator, w) / polynomial(far_denominator, w)) / z;
}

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
  if (z <= central_end) {
    const double above_half = normal_central_half(z);
    const double value = smaller ? 0.5 - above_half : 0.5 + above_half;
    return log_p ? logarithm(value) : value;
  }
  if (smaller) return log_p ? log_upper_tail(z) : upper_tail(z);
  const double upper = upper_tail(z);
  return log_p ? log_one_plus(-upper) : 1.0 - upper;
}

double qnorm(double p, bool lower_tail, bool log_p) {
  if (std::isnan(p) || (log_p ? p > 0.0 : (p < 0.0 || p > 1.0))) return not_a_number;
  if (log_p ? p == -infinity : p == 0.0) return lower_tail ? -infinity : infinity;
  if (log_p ? p == 0.0 : p == 1.0) return lower_tail ? infinity : -infinity;
  // The given tail less 1/2: exact for p >= 1/4; from log p as (e^(log p + log 2) - 1)/2, with
  // log p + log 2 exact near log p = -log 2, where the quantile is near 0.
  const double given_less_half = log_p ? 0.5 * exp_minus_one((p + ln2) + ln2_low) : p - 0.5;
  // Phi(x) - 1/2: the quantile's sign is its sign.
  const double q = lower_tail ? given_less_half : -given_less_half;
  if (std::fabs(q) <= 0.425) return central_quantile(q);
  // The smaller tail's logarithm: the given tail's, or its complement's (1 - p exact for p >= 1/2).
  double log_smaller = 0.0;
  if (log_p) {
    log_smaller = p < -ln2 ? p : logarithm(-exp_minus_one(p));
  } else {
    log_smaller = logarithm(p < 0.5 ? p : 1.0 - p);
  }
  const double z = tail_quantile(log_smaller);
  return q < 0.0 ? -z : z;
}

}  // namespace quiquadrado::exact
