#include "exact/gamma.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "exact/distributions.hpp"
#include "exact/elementary.hpp"
#include "exact/normal_tail.hpp"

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

// The exponent y and its logarithm, and the logarithm of the shape a where Stirling's form of the
// prefactor needs it (a >= stirling_from; else 0): a search over y at one shape computes it once.
// (A tail by Temme's expansion needs neither logarithm: with_logs is false where they were left out.)
struct Argument {
  DoubleDouble y;
  DoubleDouble log_y;
  DoubleDouble log_a;
  bool with_logs = true;
};

DoubleDouble log_of_shape(double a) { return a < stirling_from ? DoubleDouble{0.0, 0.0} : log_double_double(a); }

Argument argument(double a, double y) { return {{y, 0.0}, log_double_double(y), log_of_shape(a)}; }

DoubleDouble log_prefactor(double a, const Argument& x) {
  if (a < stirling_from) return x.log_y * a + -x.y + -log_gamma(a);
  // a log y - y - log Gamma(a) = a log(y/a) - (y - a) + log(a)/2 - log(2 pi)/2 - correction(a):
  // the large terms a log a and a cancel analytically, and what is left is summed in two
  // doubles, so that their own cancellation (y near a) costs nothing.
  const DoubleDouble log_ratio = x.log_y + -x.log_a;
  return log_ratio * a + -(x.y + -a) + (0.5 * logarithm(a) - half_log_two_pi - stirling_correction(a));
}

// The tail that one of the two expansions gives directly, on the log scale.
struct DirectTail {
  DoubleDouble log_value;
  bool lower;
};

// The power series' sum, sum_{k>=0} y^k / ((a+1)...(a+k)), for y < a + 1, where every term is
// smaller than the last after at most a few, and the sum converges geometrically.
double lower_series_sum(double a, double y) {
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
  return sum;
}

// P(a, y) by the power series y^a e^-y / Gamma(a+1) * lower_series_sum(a, y), for y < a + 1.
DoubleDouble log_lower_by_series(double a, const Argument& x) {
  const double sum = lower_series_sum(a, x.y.high);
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

// Temme's uniform asymptotic expansion (N. M. Temme, SIAM J. Math. Anal. 10, 1979; DLMF 8.12):
// with lambda = y/a, a phi = a (lambda - 1 - log lambda) and eta = +-sqrt(2 phi) of the sign of
// y - a, Q(a, y) = Q_N(eta sqrt a) + R and P(a, y) = Q_N(-eta sqrt a) - R, Q_N the normal upper
// tail, R = e^(-a phi) / sqrt(2 pi a) sum C_k(eta) a^-k. The coefficients of C_k as a power series
// in eta, lowest first (as tabulated for double precision by DiDonato and Morris, ACM TOMS 12,
// 1986, and Boost.Math's igamma_temme_large), for |y/a - 1| < 0.4. Measured against mpmath, the
// tail is within 7e-16 from a = 100 on, but only 2e-14 near a = 20, where the terms left out of
// the series in 1/a tell.
constexpr std::array<double, 15> temme_c0 = {
    -0.33333333333333333,   0.083333333333333333,  -0.014814814814814815, 0.0011574074074074074,
    0.0003527336860670194,  -0.00017875514403292181, 0.39192631785224378e-4, -0.21854485106799922e-5,
    -0.185406221071516e-5,  0.8296711340953086e-6,  -0.17665952736826079e-6, 0.67078535434014986e-8,
    0.10261809784240308e-7, -0.43820360184533532e-8, 0.91476995822367902e-9};
constexpr std::array<double, 13> temme_c1 = {
    -0.0018518518518518519, -0.0034722222222222222, 0.0026455026455026455,  -0.00099022633744855967,
    0.00020576131687242798, -0.40187757201646091e-6, -0.18098550334489978e-4, 0.76491609160811101e-5,
    -0.16120900894563446e-5, 0.46471278028074343e-8, 0.1378633446915721e-6,   -0.5752545603517705e-7,
    0.11951628599778147e-7};
constexpr std::array<double, 11> temme_c2 = {
    0.0041335978835978836,  -0.0026813271604938272, 0.00077160493827160494, 0.20093878600823045e-5,
    -0.00010736653226365161, 0.52923448829120125e-4, -0.12760635188618728e-4, 0.34235787340961381e-7,
    0.13721957309062933e-5, -0.6298992138380055e-6, 0.14280614206064242e-6};
constexpr std::array<double, 9> temme_c3 = {
    0.00064943415637860082, 0.00022947209362139918, -0.00046918949439525571, 0.00026772063206283885,
    -0.75618016718839764e-4, -0.23965051138672967e-6, 0.11082654115347302e-4, -0.56749528269915966e-5,
    0.14230900732435884e-5};
constexpr std::array<double, 7> temme_c4 = {
    -0.0008618882909167117, 0.00078403922172006663, -0.00029907248030319018, -0.14638452578843418e-5,
    0.66414982154651222e-4, -0.39683650471794347e-4, 0.11375726970678419e-4};
constexpr std::array<double, 9> temme_c5 = {
    -0.00033679855336635815, -0.69728137583658578e-4, 0.00027727532449593921, -0.00019932570516188848,
    0.67977804779372078e-4,  0.1419062920643967e-6,   -0.13594048189768693e-4, 0.80184702563342015e-5,
    -0.22914811765080952e-5};
constexpr std::array<double, 7> temme_c6 = {
    0.00053130793646399222, -0.00059216643735369388, 0.00027087820967180448, 0.79023532326603279e-6,
    -0.81539693675619688e-4, 0.56116827531062497e-4, -0.18329116582843376e-4};
constexpr std::array<double, 5> temme_c7 = {0.00034436760689237767, 0.51717909082605922e-4,
                                            -0.00033493161081142236, 0.0002812695154763237,
                                            -0.00010976582244684731};
constexpr std::array<double, 3> temme_c8 = {-0.00065262391859530942, 0.00083949872067208728,
                                            -0.00043829709854172101};
constexpr double temme_c9 = -0.00059676129019274625;
// Temme's expansion above this shape, for |y/a - 1| < temme_width; the series or the continued
// fraction elsewhere, which near y = a take about sqrt(70 a) terms.
constexpr double temme_from = 100.0;
constexpr double temme_width = 0.4;
constexpr double sqrt_two_pi = 0x1.40d931ff62706p+1;  // 2.5066282746310007

// c[0] + c[1] x + ... + c[N-1] x^(N-1).
template <std::size_t N>
double ascending_polynomial(const std::array<double, N>& c, double x) {
  double sum = c[N - 1];
  for (std::size_t i = N - 1; i-- > 0;) sum = sum * x + c[i];
  return sum;
}

bool in_temme_range(double a, double y) { return a > temme_from && std::fabs(y - a) < temme_width * a; }

// The smaller tail by Temme's expansion (P below the mean, Q above), on the log scale: a phi in
// two doubles from the logarithms of y and a, so that the Gaussian factor e^(-a phi) keeps its
// relative accuracy however far out the tail lies; the rest in double, its terms of one sign.
DirectTail temme_tail(double a, const Argument& x) {
  const double y = x.y.high;
  const bool lower = y < a;
  // -a phi = a log(y/a) - (y - a), to about 1e-30 of a: the exponent. Without the logarithms of
  // y and a, from y/a in two doubles: log(h + l) = log h + l/h (the next term is below 2^-106).
  DoubleDouble log_ratio = {0.0, 0.0};
  if (x.with_logs) {
    log_ratio = x.log_y + -x.log_a;
  } else {
    const double high = y / a;
    const DoubleDouble product = two_product(high, a);
    const double remainder = (y - product.high) - product.low;  // y - high a; y - product.high is exact
    log_ratio = log_double_double(high) + remainder / a / high;
  }
  const DoubleDouble minus_a_phi = log_ratio * a + -(x.y + -a);
  // |eta| sqrt(a) = sqrt(2 a phi) to a few ulps however near y lies to a, from phi =
  // -log1pmx((y - a)/a) (y - a exact), where the exponent's absolute error would dominate.
  const double phi = -log_one_plus_minus((y - a) / a);
  const double z = std::sqrt(2.0 * a * phi);
  const double root_a = std::sqrt(a);
  const double eta = (lower ? -z : z) / root_a;
  const std::array<double, 10> c = {ascending_polynomial(temme_c0, eta), ascending_polynomial(temme_c1, eta),
                                    ascending_polynomial(temme_c2, eta), ascending_polynomial(temme_c3, eta),
                                    ascending_polynomial(temme_c4, eta), ascending_polynomial(temme_c5, eta),
                                    ascending_polynomial(temme_c6, eta), ascending_polynomial(temme_c7, eta),
                                    ascending_polynomial(temme_c8, eta), temme_c9};
  // R e^(a phi), with the sign it takes in the tail asked for.
  const double remainder = ascending_polynomial(c, 1.0 / a) / (sqrt_two_pi * root_a);
  const double signed_remainder = lower ? -remainder : remainder;
  if (z > normal_central_end) {
    // Q_N(z) = e^(-z^2/2) times its scaled part, z^2/2 = a phi.
    return {minus_a_phi + logarithm(normal_scaled_upper_tail(z) + signed_remainder), lower};
  }
  const double tail = (0.5 - normal_central_half(z)) + signed_remainder * exponential(minus_a_phi);
  return {{logarithm(tail), 0.0}, lower};
}

DirectTail direct_tail(double a, const Argument& x) {
  if (in_temme_range(a, x.y.high)) return temme_tail(a, x);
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

// Q(a, y) for a whole or half-integer shape up to finite_sum_limit and a + 1 <= y <= 700 as
// e^-y S, S a finite sum of positive terms (Abramowitz and Stegun 6.5.13, and for a half-integer
// 26.4.4 through Q(1/2, y) = erfc(sqrt y) = 2 Q_N(sqrt(2y))):
//   Q(n, y)       = e^-y sum_{k<n} y^k / k!
//   Q(n + 1/2, y) = e^-y (2 Q_N(sqrt(2y)) e^y + sqrt(y) sum_{k=1..n} y^(k-1) / Gamma(k + 1/2))
// with Q_N(z) e^(z^2/2) the normal tail's scaled part (insensitive to the rounding of sqrt(2y)).
// No logarithm, and e^-y of an exact argument: each term is rounded about k times, so that the sum
// is within about a + 2 ulps, where the continued fraction takes a logarithm of y, log Gamma and
// some 10 to 40 terms. Returns S, or 0 where the shape or y is outside.
constexpr double finite_sum_limit = 15.0;
constexpr double two_over_sqrt_pi = 0x1.20dd750429b6dp+0;  // 1/Gamma(3/2) = 1.1283791670955126

bool whole_or_half(double a) { return 2.0 * a == std::floor(2.0 * a); }

double finite_sum(double a, double y) {
  if (!(a <= finite_sum_limit && y >= a + 1.0 && y <= 700.0) || !whole_or_half(a)) return 0.0;
  if (a == std::floor(a)) {
    double term = 1.0;
    double sum = 1.0;
    for (double k = 1.0; k < a; k += 1.0) {
      term *= y / k;
      sum += term;
    }
    return sum;
  }
  double term = two_over_sqrt_pi;  // y^(k-1) / Gamma(k + 1/2) at k = 1
  double sum = 0.0;
  for (double k = 1.0; k < a; k += 1.0) {
    sum += term;
    term *= y / (k + 0.5);
  }
  return 2.0 * normal_scaled_upper_tail(std::sqrt(2.0 * y)) + std::sqrt(y) * sum;
}

// P(a, y) for the same shapes and 1e-5 <= y < a + 1 by the power series of
// log_lower_by_series, its factor y^a e^-y / Gamma(a + 1) without logarithms: e^-y of the exact y
// times y^a / Gamma(a + 1) = prod_{k=1..a} y/k (a whole), sqrt(y) / Gamma(3/2)
// prod_{k=1..a-1/2} y/(k + 1/2) (a half-integer), each factor rounded once (y^a stays above
// 1e-80). Returns the value's two factors (the series' sum, S, and the rest with e^-y), or 0 for
// both where the shape or y is outside.
struct LowerSeries {
  double front;
  double sum;
};

LowerSeries lower_series_without_logs(double a, double y) {
  if (!(a <= finite_sum_limit && y >= 1e-5 && y < a + 1.0) || !whole_or_half(a)) return {0.0, 0.0};
  double front = 1.0;
  if (a == std::floor(a)) {
    for (double k = 1.0; k <= a; k += 1.0) front *= y / k;
  } else {
    front = two_over_sqrt_pi * std::sqrt(y);
    for (double k = 1.0; k < a; k += 1.0) front *= y / (k + 0.5);
  }
  return {exponential(-y) * front, lower_series_sum(a, y)};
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

DoubleDouble log_gamma_prefactor(double a, double y) { return log_prefactor(a, argument(a, y)); }

double log_incomplete_gamma(double a, double y, bool lower_tail) {
  if (y == 0.0) return lower_tail ? -infinity : 0.0;
  if (y == infinity) return lower_tail ? 0.0 : -infinity;
  return log_tail(a, argument(a, y), lower_tail);
}

DoubleDouble log_incomplete_gamma_parts(double a, double y, bool lower_tail) {
  return log_tail_parts(a, argument(a, y), lower_tail);
}

DoubleDouble shape_logarithm(double a) { return log_of_shape(a); }

GammaTailPoint log_incomplete_gamma_point(double a, DoubleDouble log_a, double y, bool lower_tail) {
  const Argument x = {{y, 0.0}, log_double_double(y), log_a};
  return {log_tail_parts(a, x, lower_tail), log_prefactor(a, x), x.log_y};
}

double pgamma(double y, double a, bool lower_tail, bool log_p) {
  if (std::isnan(y) || !(a > 0.0 && a <= max_degrees_of_freedom / 2.0)) return not_a_number;
  if (y <= 0.0 || y == infinity) {
    const bool one = (y > 0.0) == lower_tail;
    return log_p ? (one ? 0.0 : -infinity) : (one ? 1.0 : 0.0);
  }
  if (const double sum = finite_sum(a, y); sum > 0.0) {
    // Q = e^-y S, below e^-1.5 (y >= a + 1); P = 1 - Q. On the log scale, log Q = -y + log S with
    // log S in two doubles (S reaches 1e16, whose logarithm in one double would be 5e-15 off).
    if (log_p) {
      const DoubleDouble log_upper = log_double_double(sum) + -y;
      if (!lower_tail) return log_upper.high + log_upper.low;
      return log_one_minus_exp(log_upper);
    }
    const double upper = exponential(-y) * sum;
    return lower_tail ? 1.0 - upper : upper;
  }
  if (const LowerSeries series = lower_series_without_logs(a, y); series.sum > 0.0) {
    // P = e^-y y^a / Gamma(a + 1) S; Q = 1 - P. On the log scale, the logarithm of that product
    // (within a few ulps) in two doubles.
    if (log_p) {
      const DoubleDouble log_lower = log_double_double(series.front * series.sum);
      if (lower_tail) return log_lower.high + log_lower.low;
      return log_one_minus_exp(log_lower);
    }
    const double lower = series.front * series.sum;
    return lower_tail ? lower : 1.0 - lower;
  }
  const Argument x = in_temme_range(a, y) ? Argument{{y, 0.0}, {0.0, 0.0}, {0.0, 0.0}, false} : argument(a, y);
  if (log_p) return log_tail(a, x, lower_tail);
  return tail(a, x, lower_tail);
}

}  // namespace quiquadrado::exact
