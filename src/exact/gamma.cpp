#include "exact/gamma.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "exact/distributions.hpp"
#include "exact/elementary.hpp"

namespace quiquadrado::exact {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double epsilon = std::numeric_limits<double>::epsilon();
// Stands in for a zero denominator in Lentz's method.
constexpr double tiny = std::numeric_limits<double>::min() / epsilon;
// A tail needs about sqrt(2 a log(1/epsilon)) terms where y is near a: 20,000 at a = 5e6.
constexpr int max_terms = 100000;
// Stirling's series from here on.
constexpr double stirling_from = 10.0;

// log Gamma(k/2), k = 1 .. 40, correctly rounded (tools/exact-reference/log-gamma-table): the
// shape parameters of the chi-square distribution with whole degrees of freedom, exact where
// the recurrence below 10 would lose digits to cancellation.
constexpr std::array<double, 40> log_gamma_of_halves = {
    0x1.250d048e7a1bdp-1,  // 0.57236494292470008707, log Gamma(1/2)
    0x0.0p+0,  // 0.0, log Gamma(2/2)
    -0x1.eeb95b094c191p-4,  // -0.12078223763524522235, log Gamma(3/2)
    0x0.0p+0,  // 0.0, log Gamma(4/2)
    0x1.2383e809a67e8p-2,  // 0.28468287047291915963, log Gamma(5/2)
    0x1.62e42fefa39efp-1,  // 0.69314718055994530942, log Gamma(6/2)
    0x1.3373018970a36p+0,  // 1.2009736023470742248, log Gamma(7/2)
    0x1.cab0bfa2a2002p+0,  // 1.7917594692280550008, log Gamma(8/2)
    0x1.3a140a3a623cbp+1,  // 2.4537365708424422205, log Gamma(9/2)
    0x1.96ca77c922cf9p+1,  // 3.1780538303479456196, log Gamma(10/2)
    0x1.fa99a5e94985ap+1,  // 3.9578139676187162939, log Gamma(11/2)
    0x1.326643c4479c9p+2,  // 4.7874917427820459942, log Gamma(12/2)
    0x1.6a676ab2aa095p+2,  // 5.6625620598571415285, log Gamma(13/2)
    0x1.a51273acf01cap+2,  // 6.5792512120101009951, log Gamma(14/2)
    0x1.e233060e41f7fp+2,  // 7.5343642367587329552, log Gamma(15/2)
    0x1.10ce1f32dcc30p+3,  // 8.5251613610654143002, log Gamma(16/2)
    0x1.319398ed5be28p+3,  // 9.5492672573009977117, log Gamma(17/2)
    0x1.5358e82fcb70dp+3,  // 10.604602902745250228, log Gamma(18/2)
    0x1.760f04f64ba68p+3,  // 11.689333420797268483, log Gamma(19/2)
    0x1.99a8921a7f7cfp+3,  // 12.801827480081469611, log Gamma(20/2)
    0x1.be199a0f64394p+3,  // 13.940625219403763633, log Gamma(21/2)
    0x1.e357590954d15p+3,  // 15.104412573075515295, log Gamma(22/2)
    0x1.04ac08b1145d1p+4,  // 16.29200047656724132, log Gamma(23/2)
    0x1.180973f3a8d74p+4,  // 17.502307845873885839, log Gamma(24/2)
    0x1.2bbfe32d3aa7fp+4,  // 18.734347511936445702, log Gamma(25/2)
    0x1.3fcba16d50143p+4,  // 19.98721449566188615, log Gamma(26/2)
    0x1.5429459d98a56p+4,  // 21.260076156244701141, log Gamma(27/2)
    0x1.68d5a9c3b32cep+4,  // 22.552163853123422886, log Gamma(28/2)
    0x1.7dcde38e22919p+4,  // 23.862765841689084906, log Gamma(29/2)
    0x1.930f3df162a42p+4,  // 25.1912211827386815, log Gamma(30/2)
    0x1.a89733a64170dp+4,  // 26.536914491115613624, log Gamma(31/2)
    0x1.be636a63fd346p+4,  // 27.899271383840891566, log Gamma(32/2)
    0x1.d471aeb7e6aa9p+4,  // 29.27775451504081456, log Gamma(33/2)
    0x1.eabff061f1a84p+4,  // 30.671860106080672804, log Gamma(34/2)
    0x1.00a61f910a7fap+5,  // 32.081114895947349487, log Gamma(35/2)
    0x1.0c0a63f2f353ap+5,  // 33.505073450136888884, log Gamma(36/2)
    0x1.178be9245be4ep+5,  // 34.943315776876817857, log Gamma(37/2)
    0x1.2329df2d5ee52p+5,  // 36.395445208033053576, log Gamma(38/2)
    0x1.2ee38152d81e2p+5,  // 37.861086508961096992, log Gamma(39/2)
    0x1.3ab8153363985p+5,  // 39.339884187199494036, log Gamma(40/2)
};

// log Gamma(2 + x) = (1 - gamma) x + sum (-1)^k (zeta(k) - 1) x^k / k, k >= 2 (Abramowitz and
// Stegun 6.1.33 less log(1 + x)), for |x| <= 1/2, where the terms fall by 4 at least: thirty of
// them leave out less than 1e-20. No cancellation near the zero at x = 0; below, log Gamma(1 + x)
// is this less log1p(x), which near its own zero at x = 0 cancels one bit at most.
constexpr double one_minus_euler_gamma = 0x1.b0ee6072093cep-2;  // 0.42278433509846714
constexpr std::array<double, 30> zeta_series = {
    0x1.4a34cc4a60fa6p-2,  // 0.32246703342411322
    -0x1.13e001a557607p-4,  // -0.067352301053198095
    0x1.51322ac7d8483p-6,  // 0.020580808427784548
    -0x1.e404fc218f5f2p-8,  // -0.0073855510286739853
    0x1.7add6eadb6c30p-9,  // 0.0028905103307415233
    -0x1.38ac5c2bf8e08p-10,  // -0.001192753911703261
    0x1.0b36af86396e9p-11,  // 0.00050966952474304242
    -0x1.d3fd4c76d2fc8p-13,  // -0.00022315475845357938
    0x1.a127b0f17d65ap-14,  // 9.9457512781808534e-5
    -0x1.78de5bd7c81efp-15,  // -4.4926236738133142e-5
    0x1.580dcee66eb02p-16,  // 2.0507212775670692e-5
    -0x1.3cbc963ce2243p-17,  // -9.4394882752683959e-6
    0x1.2597a39f34aacp-18,  // 4.3748667899074878e-6
    -0x1.11b2eb7679541p-19,  // -2.0392157538013662e-6
    0x1.0064cdeb22f0fp-20,  // 9.5514121304074198e-7
    -0x1.e2600d93cfd2fp-22,  // -4.492469198764566e-7
    0x1.c76bbb3f07a4dp-23,  // 2.1207184805554666e-7
    -0x1.af5a6cbbf8a97p-24,  // -1.00432248239681e-7
    0x1.99b93c2070b0fp-25,  // 4.7698101693639806e-8
    -0x1.862c734df3eacp-26,  // -2.2711094608943165e-8
    0x1.7469daccfadcdp-27,  // 1.0838659214896954e-8
    -0x1.6434a8447aeadp-28,  // -5.1834750419700467e-9
    0x1.555a877ffd2c3p-29,  // 2.4836745438024783e-9
    -0x1.47b1679258d0ep-30,  // -1.1921401405860912e-9
    0x1.3b15d2b2fc10cp-31,  // 5.731367241678862e-10
    -0x1.2f69a9fabe3e0p-32,  // -2.7595228851242331e-10
    0x1.24932a337434cp-33,  // 1.3304764374244489e-10
    -0x1.1a7c26ec2523cp-34,  // -6.4229645638381e-11
    0x1.11116e693ed98p-35,  // 3.1044247747322273e-11
    -0x1.08424cbc543d8p-36,  // -1.5021384080754142e-11
};

double log_gamma_near_two(double x) {
  double sum = zeta_series.back();
  for (std::size_t k = zeta_series.size() - 1; k-- > 0;) sum = sum * x + zeta_series[k];
  return x * (one_minus_euler_gamma + x * sum);
}

// log Gamma(a) for 0 < a < 10, a not a half-integer: the series above about 1 and 2, and the
// recurrence Gamma(a) = (a-1)(a-2)...(a-k) Gamma(a-k) down to them (each a - 1 exact).
double log_gamma_below_ten(double a) {
  if (a <= 0.5) return log_gamma_near_two(a) - log_one_plus(a) - logarithm(a);
  if (a < 1.5) return log_gamma_near_two(a - 1.0) - log_one_plus(a - 1.0);
  double z = a;
  double product = 1.0;
  while (z > 2.5) {
    z -= 1.0;
    product *= z;
  }
  return log_gamma_near_two(z - 2.0) + logarithm(product);
}

// The exponent y and its logarithm, exactly as given: a double y or the sum of two.
struct Argument {
  DoubleDouble y;
  DoubleDouble log_y;
};

Argument argument(double y) { return {{y, 0.0}, log_double_double(y)}; }

// log(high + low) = log high + log(1 + low/high), low/high below 2^-53.
Argument exact_argument(DoubleDouble y) { return {y, log_double_double(y.high) + y.low / y.high}; }

DoubleDouble log_prefactor(double a, const Argument& x) {
  if (a < stirling_from) return x.log_y * a + -x.y + -log_gamma(a);
  // a log y - y - log Gamma(a) = a log(y/a) - (y - a) + log(a)/2 - log(2 pi)/2 - correction(a):
  // the large terms a log a and a cancel analytically, and what is left is summed in two
  // doubles, so that their own cancellation (y near a) costs nothing.
  const DoubleDouble log_ratio = x.log_y + -log_double_double(a);
  return log_ratio * a + -(x.y + -a) + (0.5 * logarithm(a) - half_log_two_pi - stirling_correction(a));
}

// The tail that one of the two expansions gives directly, on the log scale.
struct DirectTail {
  DoubleDouble log_value;
  bool lower;
};

// P(a, y) by the power series y^a e^-y / Gamma(a+1) * sum y^k / ((a+1)...(a+k)), for y < a + 1,
// where every term is smaller than the last after at most a few, and the sum converges
// geometrically.
DoubleDouble log_lower_by_series(double a, const Argument& x) {
  const double y = x.y.high;
  double term = 1.0;
  double sum = 1.0;
  double compensation = 0.0;  // what the rounding of the sum has lost so far (Kahan)
  double denominator = a;
  for (int k = 1; k <= max_terms; ++k) {
    denominator += 1.0;
    term *= y / denominator;
    // Compensated: near y = a some 20,000 terms are added at a = 5e6, whose roundings would
    // otherwise add up to 2e-14 of the sum.
    const double corrected = term - compensation;
    const double next_sum = sum + corrected;
    compensation = (next_sum - sum) - corrected;
    sum = next_sum;
    // The terms left are below a geometric series of ratio y / (a + k + 1) < 1, which can be
    // close to 1: its sum, not the last term, must fall below the last bit.
    if (term * y < sum * epsilon * (denominator + 1.0 - y)) break;
  }
  return log_prefactor(a, x) + (logarithm(sum) - logarithm(a));
}

// Q(a, y) by the continued fraction 1/(y+1-a- 1(1-a)/(y+3-a- 2(2-a)/(y+5-a- ...))), evaluated by
// the modified Lentz method; for y >= a + 1.
DoubleDouble log_upper_by_continued_fraction(double a, const Argument& x) {
  const double y = x.y.high;
  double b = y + 1.0 - a;
  double c = 1.0 / tiny;
  double d = 1.0 / b;
  double fraction = d;
  for (int i = 1; i <= max_terms; ++i) {
    const double an = -static_cast<double>(i) * (static_cast<double>(i) - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double delta = d * c;
    fraction *= delta;
    if (std::fabs(delta - 1.0) < epsilon) break;
  }
  return log_prefactor(a, x) + logarithm(fraction);
}

DirectTail direct_tail(double a, const Argument& x) {
  if (x.y.high < a + 1.0) return {log_lower_by_series(a, x), true};
  return {log_upper_by_continued_fraction(a, x), false};
}

DoubleDouble log_tail_parts(double a, const Argument& x, bool lower_tail) {
  const DirectTail direct = direct_tail(a, x);
  if (direct.lower == lower_tail) return direct.log_value;
  return {log_one_minus_exp(direct.log_value), 0.0};
}

double log_tail(double a, const Argument& x, bool lower_tail) {
  const DoubleDouble parts = log_tail_parts(a, x, lower_tail);
  return parts.high + parts.low;
}

double tail(double a, const Argument& x, bool lower_tail) {
  const DirectTail direct = direct_tail(a, x);
  const double value = exponential(direct.log_value);
  return direct.lower == lower_tail ? value : 1.0 - value;
}

}  // namespace

double stirling_correction(double a) {
  // sum of B(2k) / (2k (2k-1) a^(2k-1)), k = 1 .. 8. The first term left out, B(18)/(306 a^17),
  // is below 2e-18 at a = 10. Each coefficient is one division, rounded once.
  constexpr std::array<double, 8> coefficients = {1.0 / 12.0,   -1.0 / 360.0,      1.0 / 1260.0, -1.0 / 1680.0,
                                                  1.0 / 1188.0, -691.0 / 360360.0, 1.0 / 156.0,  -3617.0 / 122400.0};
  const double w = 1.0 / a;
  const double w2 = w * w;
  double sum = coefficients.back();
  for (std::size_t k = coefficients.size() - 1; k-- > 0;) sum = sum * w2 + coefficients[k];
  return sum * w;
}

double log_gamma(double a) {
  if (!(a > 0.0)) return not_a_number;
  if (a == infinity) return infinity;
  const double twice = 2.0 * a;
  if (twice <= static_cast<double>(log_gamma_of_halves.size()) && twice == std::floor(twice)) {
    return log_gamma_of_halves[static_cast<std::size_t>(twice) - 1];
  }
  if (a < stirling_from) return log_gamma_below_ten(a);
  return (a - 0.5) * logarithm(a) - a + half_log_two_pi + stirling_correction(a);
}

DoubleDouble log_gamma_prefactor(double a, double y) { return log_prefactor(a, argument(y)); }

double log_incomplete_gamma(double a, double y, bool lower_tail) {
  if (y == 0.0) return lower_tail ? -infinity : 0.0;
  if (y == infinity) return lower_tail ? 0.0 : -infinity;
  return log_tail(a, argument(y), lower_tail);
}

DoubleDouble log_incomplete_gamma_parts(double a, double y, bool lower_tail) {
  return log_tail_parts(a, argument(y), lower_tail);
}

double log_incomplete_gamma(double a, DoubleDouble y, bool lower_tail) {
  if (y.high == 0.0) return lower_tail ? -infinity : 0.0;
  if (y.high == infinity) return lower_tail ? 0.0 : -infinity;
  return log_tail(a, exact_argument(y), lower_tail);
}

double incomplete_gamma(double a, DoubleDouble y, bool lower_tail) {
  if (y.high == 0.0) return lower_tail ? 0.0 : 1.0;
  if (y.high == infinity) return lower_tail ? 1.0 : 0.0;
  return tail(a, exact_argument(y), lower_tail);
}

double pgamma(double y, double a, bool lower_tail, bool log_p) {
  if (std::isnan(y) || !(a > 0.0 && a <= max_degrees_of_freedom / 2.0)) return not_a_number;
  if (y <= 0.0 || y == infinity) {
    const bool one = (y > 0.0) == lower_tail;
    return log_p ? (one ? 0.0 : -infinity) : (one ? 1.0 : 0.0);
  }
  if (log_p) return log_tail(a, argument(y), lower_tail);
  return tail(a, argument(y), lower_tail);
}

}  // namespace quiquadrado::exact
