// The beta distribution's regularized incomplete function I_x(a, b), and Student's t and the F
// distributions through it:
//
//   P(|T| > t) = I_x(df/2, 1/2),        x = df / (df + t^2),            1 - x = t^2 / (df + t^2)
//   P(F <= f)  = I_x(df1/2, df2/2),     x = df1 f / (df1 f + df2),      1 - x = df2 / (df1 f + df2)
//
// Both x and 1 - x are formed in two doubles from the arguments (neither is 1 minus the other),
// with their logarithms, so that the far tails, whose logarithms are large and sensitive to x
// (a log x near -700 with a = 5e6), keep their relative accuracy.
//
// I_x(a, b) is computed directly on the side of its mean (x <= a / (a + b), after the symmetry
// I_x(a, b) = 1 - I_{1-x}(b, a)), by one of
//
//   the power series     x^a / (a B(a, b)) (1 + a sum_{j>=1} (1-b)(2-b)...(j-b) x^j / (j! (a+j))),
//                        for x <= 0.7 and b x <= 0.7, where its terms fall from the first and
//                        cancel little; it gives its complement too, as -expm1(L) - a S e^L (L the
//                        logarithm of the factor in front, S the sum), which keeps its relative
//                        accuracy where I_x is near 1 (a small);
//   the same series for I_{1-x}(b, a), where 1 - x <= 0.7 and a (1 - x) <= 0.7 (a small b near
//                        the mean, where the continued fraction converges slowly);
//   the continued fraction of Didonato and Morris (ACM TOMS 708, BFRAC)
//                        x^a (1-x)^b / B(a, b) / (b0 + a1/(b1 + a2/(b2 + ...))) elsewhere: the
//                        modified Lentz method finds how many terms it needs (about
//                        sqrt(min(a, b)) at the mean, 940 at a = b = 5e6; a few in the far tails),
//                        and the fraction is then summed backwards from there, which rounds far
//                        less where it converges slowly (1.6e-14 forwards, 3e-15 backwards at
//                        b = 1/2). Its terms are written with lambda = a - (a + b) x, formed in two
//                        doubles, not as a y - b x, which cancels near the mean.
//
// The logarithm of the factor in front is summed in two doubles: a log x + b log(1-x) - log B(a, b)
// with log B from Stirling's series where both parameters are 10 or more, and from
// log Gamma(l) - log Gamma(l + s) = sum_k log(1 + s/(l + k)) + (the same by Stirling's series at
// l + k >= 10) elsewhere (s the smaller parameter), which keeps its relative accuracy for a small
// s, so that the complement of a tail near 1 does too.
//
// The quantiles are found by the shared search (solve.hpp) on the logarithm of the smaller tail,
// target and tail each in two doubles: the beta's in x, Student's t in |t| and the F
// distribution's in f (not through the beta's quantile, whose x near 1 would lose the digits of t
// or f that 1 - x carries). The search starts where a few Newton steps in the log-odds
// log(x / (1 - x)) end, from Abramowitz and Stegun's 26.5.22 or the tails' first terms: in the
// log-odds every tail's logarithm is nearly straight at both ends and concave between.
#include <cmath>
#include <limits>

#include "exact/distributions.hpp"
#include "exact/double_double.hpp"
#include "exact/elementary.hpp"
#include "exact/gamma.hpp"
#include "exact/solve.hpp"

namespace quiquadrado::exact {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double epsilon = std::numeric_limits<double>::epsilon();
// Stands in for a zero denominator in Lentz's method.
constexpr double tiny = std::numeric_limits<double>::min() / epsilon;
constexpr double ln2 = 0x1.62e42fefa39efp-1;  // log 2
constexpr DoubleDouble ln2_dd = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
// log(2 pi)/2 to 107 bits.
constexpr DoubleDouble half_log_two_pi_dd = {0x1.d67f1c864beb5p-1, -0x1.65b5a1b7ff5dfp-55};
// Stirling's series from here on.
constexpr double stirling_from = 10.0;
// Where the power series is used (x and b x at most this).
constexpr double series_limit = 0.7;
// The series needs about 110 terms at x = 0.7; the continued fraction about 1,300 at the mean
// with a = b = 1e7. These only bound a loop that has stopped converging.
constexpr int max_series_terms = 5000;
constexpr int max_fraction_terms = 100000;

bool valid_shape(double a) { return a > 0.0 && a <= max_degrees_of_freedom; }

// A shape parameter from degrees of freedom: df / 2, but not 0 for the smallest subnormal df.
double half(double df) { return std::fmax(df / 2.0, std::numeric_limits<double>::denorm_min()); }

// log v for v = high + low > 0.
DoubleDouble log_of(DoubleDouble v) { return log_double_double(v.high) + v.low / v.high; }

// log(1 + z) for z = high + low > -1, to about 1e-31 relative, however small z is: 1 + z is
// w + c exactly, and log(w + c) = log w + c/w (c/w is below 2^-53).
DoubleDouble log_one_plus_dd(DoubleDouble z) {
  const DoubleDouble w = two_sum(1.0, z.high);
  return log_double_double(w.high) + (w.low + z.low) / w.high;
}

// Stirling's correction's coefficients B(2k) / (2k (2k-1)), k = 1 .. 8: the correction is
// sum_k coefficient_k / a^(2k-1).
constexpr double stirling_coefficients[8] = {1.0 / 12.0,   -1.0 / 360.0,      1.0 / 1260.0, -1.0 / 1680.0,
                                             1.0 / 1188.0, -691.0 / 360360.0, 1.0 / 156.0,  -3617.0 / 122400.0};

// stirling_correction(l) - stirling_correction(l + s) for l >= 10, s > 0; for a small s, as
// sum_k coefficient_k (u^n - v^n), u = 1/l, v = 1/(l + s), n = 2k - 1, with
// u^n - v^n = (u - v) (u^(n-1) + u^(n-2) v + ... + v^(n-1)), so that it keeps its relative
// accuracy (the difference of the two corrections would lose it for s below about 1e-2).
double stirling_difference(double l, double s) {
  if (s >= 0.125 * l) return stirling_correction(l) - stirling_correction(l + s);
  const double u = 1.0 / l;
  const double v = 1.0 / (l + s);
  const double difference = (s / l) / (l + s);  // u - v
  // h_n = sum_{j<n} u^j v^(n-1-j): h_1 = 1, h_(n+1) = u h_n + v^n.
  double h = 1.0;
  double v_power = v;  // v^n
  double sum = 0.0;
  for (int k = 0; k < 8; ++k) {
    sum += stirling_coefficients[k] * h;
    // two steps of n, to the next odd n
    h = u * h + v_power;
    v_power *= v;
    h = u * h + v_power;
    v_power *= v;
  }
  return difference * sum;
}

// log Gamma(l) - log Gamma(l + s) for l > 0, s > 0 (s below 1e7), in two doubles: about 1e-30
// relative to its larger terms, and relative to itself for a small s. Up the recurrence
// Gamma(l + 1) = l Gamma(l) to l + k >= 10, then Stirling's series at l + k and l + k + s with
// their large terms cancelled analytically.
DoubleDouble log_gamma_ratio(double s, double l) {
  DoubleDouble total = {0.0, 0.0};
  DoubleDouble shifted = {l, 0.0};  // l + k, exactly
  const DoubleDouble s_dd = {s, 0.0};
  if (l < stirling_from) {
    // log((l + s) / l): the one step that can be large (l tiny).
    if (s <= l) {
      total = log_one_plus_dd(s_dd / shifted);
    } else {
      total = log_of(two_sum(l, s)) + -log_double_double(l);
    }
    shifted = two_sum(l, 1.0);
    // The rest as log(q + 1), q = (1 + z_1)(1 + z_2)... - 1, z_k = s / (l + k), summed so that
    // q keeps its relative accuracy for a small s; each factor is at most 11.
    DoubleDouble q = {0.0, 0.0};
    while (shifted.high < stirling_from) {
      const DoubleDouble z = s_dd / shifted;
      q = q + z + q * z;
      shifted = shifted + 1.0;
    }
    total = total + log_one_plus_dd(q);
  }
  // (l' - 1/2) log l' - l' - ((l' + s - 1/2) log(l' + s) - l' - s) + correction difference
  // = -(l' - 1/2) log(1 + s/l') - s log(l' + s) + s + (correction(l') - correction(l' + s)).
  const DoubleDouble log_ratio = log_one_plus_dd(s_dd / shifted);
  const DoubleDouble log_sum = log_of(shifted + s);
  return total + -((shifted + -0.5) * log_ratio) + -(log_sum * s) + s + stirling_difference(shifted.high, s);
}

// log Gamma(k/2), k = 1 .. 80, in two doubles (tools/exact-reference/log-gamma-table-dd): the shape
// parameters of Student's t, the F distribution and Pope's tau with whole degrees of freedom. From
// the table, log B(a, b) costs three lookups where both parameters and their sum are in it, and
// log Gamma of a small parameter none of the recurrence's logarithms.
constexpr DoubleDouble log_gamma_of_halves[80] = {
    {0x1.250d048e7a1bdp-1, 0x1.7abf2ad8d5088p-58},  // log Gamma(1/2) = 0.5723649429247000870717137
    {0x0.0p+0, 0x0.0p+0},  // log Gamma(2/2) = 0.0
    {-0x1.eeb95b094c191p-4, -0x1.346863f58b075p-58},  // log Gamma(3/2) = -0.1207822376352452223455184
    {0x0.0p+0, 0x0.0p+0},  // log Gamma(4/2) = 0.0
    {0x1.2383e809a67e8p-2, -0x1.823fe323a5c09p-56},  // log Gamma(5/2) = 0.2846828704729191596324947
    {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56},  // log Gamma(6/2) = 0.6931471805599453094172321
    {0x1.3373018970a36p+0, -0x1.1f8a93cc89ef5p-54},  // log Gamma(7/2) = 1.200973602347074224816022
    {0x1.cab0bfa2a2002p+0, 0x1.9136fea076849p-55},  // log Gamma(8/2) = 1.791759469228055000812477
    {0x1.3a140a3a623cbp+1, -0x1.1c5fb3c9de136p-53},  // log Gamma(9/2) = 2.453736570842442220504143
    {0x1.96ca77c922cf9p+1, -0x1.30bfc76afc5dep-53},  // log Gamma(10/2) = 3.178053830347945619646942
    {0x1.fa99a5e94985ap+1, -0x1.f42fe9dcfbd29p-53},  // log Gamma(11/2) = 3.957813967618716293877401
    {0x1.326643c4479c9p+2, 0x1.a53c2789a6631p-53},  // log Gamma(12/2) = 4.787491742782045994247701
    {0x1.6a676ab2aa095p+2, -0x1.255bd9aa1e19bp-52},  // log Gamma(13/2) = 5.662562059857141528522112
    {0x1.a51273acf01cap+2, -0x1.f67618ce3bfbdp-53},  // log Gamma(14/2) = 6.579251212010100995060178
    {0x1.e233060e41f7fp+2, 0x1.3cf483b899ae1p-52},  // log Gamma(15/2) = 7.534364236758732955158368
    {0x1.10ce1f32dcc30p+3, -0x1.a6cba31db10b8p-52},  // log Gamma(16/2) = 8.525161361065414300165531
    {0x1.319398ed5be28p+3, 0x1.d2500f48436f5p-51},  // log Gamma(17/2) = 9.54926725730099771173714
    {0x1.5358e82fcb70dp+3, -0x1.6b4ae43602456p-51},  // log Gamma(18/2) = 10.60460290274525022841723
    {0x1.760f04f64ba68p+3, -0x1.607881c904a54p-54},  // log Gamma(19/2) = 11.68933342079726848256944
    {0x1.99a8921a7f7cfp+3, 0x1.2c1f5d62d30afp-51},  // log Gamma(20/2) = 12.80182748008146961120772
    {0x1.be199a0f64394p+3, 0x1.e24c6d0158772p-53},  // log Gamma(21/2) = 13.94062521940376363316124
    {0x1.e357590954d15p+3, -0x1.510357c26784bp-51},  // log Gamma(22/2) = 15.10441257307551529522571
    {0x1.04ac08b1145d1p+4, -0x1.2f6f2f3612c08p-50},  // log Gamma(23/2) = 16.2920004765672413202446
    {0x1.180973f3a8d74p+4, -0x1.9946fb029adcdp-51},  // log Gamma(24/2) = 17.50230784587388583928765
    {0x1.2bbfe32d3aa7fp+4, 0x1.dcd8d8773019ep-51},  // log Gamma(25/2) = 18.73434751193644570163412
    {0x1.3fcba16d50143p+4, 0x1.a695620284a5dp-50},  // log Gamma(26/2) = 19.98721449566188614951736
    {0x1.5429459d98a56p+4, 0x1.7a7880d3e4ba3p-51},  // log Gamma(27/2) = 21.26007615624470114141841
    {0x1.68d5a9c3b32cep+4, -0x1.da275f15ff083p-50},  // log Gamma(28/2) = 22.55216385312342288557085
    {0x1.7dcde38e22919p+4, -0x1.37e335f23c06bp-50},  // log Gamma(29/2) = 23.86276584168908490618691
    {0x1.930f3df162a42p+4, 0x1.e1a3a2cb2a947p-50},  // log Gamma(30/2) = 25.19122118273868150009343
    {0x1.a89733a64170dp+4, 0x1.0083cb39b7195p-52},  // log Gamma(31/2) = 26.53691449111561362395295
    {0x1.be636a63fd346p+4, 0x1.623db10ff440bp-50},  // log Gamma(32/2) = 27.89927138384089156608944
    {0x1.d471aeb7e6aa9p+4, -0x1.5c053ade88c64p-51},  // log Gamma(33/2) = 29.27775451504081456046489
    {0x1.eabff061f1a84p+4, 0x1.f9f49e965b81dp-51},  // log Gamma(34/2) = 30.67186010608067280375837
    {0x1.00a61f910a7fap+5, -0x1.097c831bfb8d9p-49},  // log Gamma(35/2) = 32.08111489594734948650484
    {0x1.0c0a63f2f353ap+5, -0x1.0dc30c735af08p-49},  // log Gamma(36/2) = 33.5050734501368888840079
    {0x1.178be9245be4ep+5, 0x1.5b199535150ccp-49},  // log Gamma(37/2) = 34.94331577687681785679372
    {0x1.2329df2d5ee52p+5, 0x1.16de2f7483274p-50},  // log Gamma(38/2) = 36.39544520803305357621562
    {0x1.2ee38152d81e2p+5, 0x1.b5a7fbc475d4cp-49},  // log Gamma(39/2) = 37.86108650896109699174459
    {0x1.3ab8153363985p+5, -0x1.6043267fe63f0p-51},  // log Gamma(40/2) = 39.33988418719949403622465
    {0x1.46a6e9fba19d8p+5, 0x1.537d3e8f9ddf0p-51},  // log Gamma(41/2) = 40.83150097453079810977609
    {0x1.52af57aed77bep+5, -0x1.0078c87840e85p-55},  // log Gamma(42/2) = 42.33561646075348502965988
    {0x1.5ed0be8171bb5p+5, 0x1.98e5e7b66a2c6p-50},  // log Gamma(43/2) = 43.85192586067516060422562
    {0x1.6b0a8643472a9p+5, 0x1.cbca91d33a25bp-52},  // log Gamma(44/2) = 45.38013889847690802616047
    {0x1.775c1dd7c818fp+5, -0x1.e14d56be5a017p-49},  // log Gamma(45/2) = 46.91997879580877771828123
    {0x1.83c4faba84f06p+5, -0x1.e54002ce3e614p-49},  // log Gamma(46/2) = 48.47118135183522387963965
    {0x1.9044988ead541p+5, 0x1.f4ab267df2758p-52},  // log Gamma(47/2) = 50.03349410501915216625525
    {0x1.9cda78b856a45p+5, -0x1.e2faa14e01ca9p-49},  // log Gamma(48/2) = 51.6066755677643735704464
    {0x1.a98621fe7fb65p+5, -0x1.1e5f134e9c6f5p-49},  // log Gamma(49/2) = 53.19049452616926544365897
    {0x1.b6472034e8d14p+5, 0x1.27e588ed39be6p-51},  // log Gamma(50/2) = 54.78472939811231919009334
    {0x1.c31d03ecf3822p+5, 0x1.c365333c579d4p-49},  // log Gamma(51/2) = 56.38916764371994674445244
    {0x1.d007622cd65e7p+5, 0x1.24b8e019e2c7bp-49},  // log Gamma(52/2) = 58.00360522298051993929486
    {0x1.dd05d42c85f4bp+5, -0x1.69454c70e6b9bp-49},  // log Gamma(53/2) = 59.62784609588432720667999
    {0x1.ea17f717c6794p+5, 0x1.5ec84d5420830p-51},  // log Gamma(54/2) = 61.26170176100200198476558
    {0x1.f73d6bd4e9a2ep+5, -0x1.af7d36bd720b1p-49},  // log Gamma(55/2) = 62.90499082887650373140722
    {0x1.023aeb67e4fefp+6, -0x1.d7c30a08d3f09p-48},  // log Gamma(56/2) = 64.55753862700633105895132
    {0x1.08e06fe450892p+6, 0x1.70f41734c835ep-50},  // log Gamma(57/2) = 66.21917683354902934065269
    {0x1.0f8f18d330240p+6, -0x1.6f247facd5f16p-48},  // log Gamma(58/2) = 67.88974313718153498289114
    {0x1.1646bd261edc4p+6, -0x1.cb702154238e7p-49},  // log Gamma(59/2) = 69.56908092082363418263973
    {0x1.1d07353917231p+6, -0x1.9777ab98f7e62p-48},  // log Gamma(60/2) = 71.25703896716800901007441
    {0x1.23d05ac006be7p+6, 0x1.ce4538f7be4fdp-48},  // log Gamma(61/2) = 72.95347118416940832383855
    {0x1.2aa208b59d0e5p+6, 0x1.c25aa1dbee1cfp-48},  // log Gamma(62/2) = 74.65823634883016438548764
    {0x1.317c1b4b39e34p+6, 0x1.8d059e80c9e74p-48},  // log Gamma(63/2) = 76.37119786778277426317271
    {0x1.385e6fd9e5a40p+6, 0x1.007d87b0352aap-48},  // log Gamma(64/2) = 78.09222355331531063141681
    {0x1.3f48e4d43db42p+6, 0x1.b71c26c98f90ep-49},  // log Gamma(65/2) = 79.82118541361436164165132
    {0x1.463b59b942084p+6, -0x1.9f2786dd48dd5p-48},  // log Gamma(66/2) = 81.55795945611503717850297
    {0x1.4d35af07f2966p+6, -0x1.479d074d67a51p-48},  // log Gamma(67/2) = 83.30242550295005344288834
    {0x1.5437c633ace4ap+6, 0x1.028d51a87c196p-49},  // log Gamma(68/2) = 85.05446701758151741396016
    {0x1.5b4181993b605p+6, -0x1.691efb6194b5dp-48},  // log Gamma(69/2) = 86.81397094178107419314118
    {0x1.6252c474896bap+6, -0x1.965b4ea90e879p-49},  // log Gamma(70/2) = 88.58082754219767880362692
    {0x1.696b72d6f033cp+6, 0x1.c7ce8f9463529p-48},  // log Gamma(71/2) = 90.35493026581838826592594
    {0x1.708b719e11658p+6, -0x1.f36d1484b5e97p-52},  // log Gamma(72/2) = 92.13617560368709248333304
    {0x1.77b2a66b35c35p+6, 0x1.171d19b21fcdcp-49},  // log Gamma(73/2) = 93.92446296229975837783816
    {0x1.7ee0f79b26758p+6, 0x1.38705591b3dbep-51},  // log Gamma(74/2) = 95.71969454214320248495799
    {0x1.86164c3e78ac0p+6, -0x1.614952d1799f9p-48},  // log Gamma(75/2) = 97.52177522288820419751304
    {0x1.8d528c1243d96p+6, -0x1.8ff7c1132c441p-51},  // log Gamma(76/2) = 99.33061245478742692932609
    {0x1.94959f793b6c2p+6, -0x1.c41eb9ac55b68p-48},  // log Gamma(77/2) = 101.1461161558645693286926
    {0x1.9bdf6f75257a3p+6, 0x1.abd9c22860fbap-49},  // log Gamma(78/2) = 102.9681986145138126987523
    {0x1.a32fe5a0a8571p+6, 0x1.ae73fe9c8715ap-48},  // log Gamma(79/2) = 104.7967743971583078684426
    {0x1.aa86ec2969812p+6, -0x1.832eac618c62ap-50},  // log Gamma(80/2) = 106.6317602606434591262011
};

// k for a = k/2 with k from 1 to 80, else 0.
int halves_index(double a) {
  const double twice = 2.0 * a;
  if (!(twice >= 1.0 && twice <= 80.0) || twice != std::floor(twice)) return 0;
  return static_cast<int>(twice);
}

// log Gamma(a) for a >= 10 by Stirling's series, in two doubles.
DoubleDouble log_gamma_dd(double a) {
  return log_double_double(a) * (a - 0.5) + -a + half_log_two_pi_dd + stirling_correction(a);
}

// The shape parameters, with the logarithms of the beta function that the expansions need,
// each formed once.
class Shape {
 public:
  Shape(double a, double b) : a_(a), b_(b) {}
  double a() const { return a_; }
  double b() const { return b_; }

  // log B(a, b).
  DoubleDouble log_beta() {
    if (!have_log_beta_) {
      const double s = std::fmin(a_, b_);
      const double l = std::fmax(a_, b_);
      // log Gamma(s) = log Gamma(s + 1) - log s = -(log Gamma(1) - log Gamma(1 + s)) - log s.
      const int ks = halves_index(s);
      const int kl = halves_index(l);
      if (ks != 0 && kl != 0 && ks + kl <= 80) {
        log_beta_ = log_gamma_of_halves[ks - 1] + log_gamma_of_halves[kl - 1] + -log_gamma_of_halves[ks + kl - 1];
      } else if (ks != 0 && s < stirling_from) {
        log_beta_ = log_gamma_of_halves[ks - 1] + log_gamma_ratio(s, l);
      } else {
        log_beta_ = s >= stirling_from ? log_gamma_dd(s) + log_gamma_ratio(s, l)
                                       : log_gamma_ratio(s, l) + -log_gamma_ratio(s, 1.0) + -log_double_double(s);
      }
      have_log_beta_ = true;
    }
    return log_beta_;
  }

  // log(a B(a, b)) (first) or log(b B(a, b)): near 0 for a small first parameter, where it is
  // log Gamma(1 + a) + log Gamma(b) - log Gamma(a + b), formed without the logarithm of a.
  DoubleDouble log_scaled_beta(bool first) {
    bool& have = first ? have_scaled_a_ : have_scaled_b_;
    DoubleDouble& value = first ? scaled_a_ : scaled_b_;
    if (!have) {
      const double p = first ? a_ : b_;
      const double q = first ? b_ : a_;
      const int kp = halves_index(p);
      const int kq = halves_index(q);
      if (p >= stirling_from) {
        value = log_beta() + log_double_double(p);
      } else if (kp != 0) {
        // log Gamma(1 + p) from the table; log Gamma(q) - log Gamma(p + q) too where it holds both.
        const DoubleDouble ratio = kq != 0 && kp + kq <= 80
                                       ? log_gamma_of_halves[kq - 1] + -log_gamma_of_halves[kp + kq - 1]
                                       : log_gamma_ratio(p, q);
        value = ratio + log_gamma_of_halves[kp + 1];
      } else {
        value = log_gamma_ratio(p, q) + -log_gamma_ratio(p, 1.0);
      }
      have = true;
    }
    return value;
  }

 private:
  double a_;
  double b_;
  bool have_log_beta_ = false;
  bool have_scaled_a_ = false;
  bool have_scaled_b_ = false;
  DoubleDouble log_beta_ = {0.0, 0.0};
  DoubleDouble scaled_a_ = {0.0, 0.0};
  DoubleDouble scaled_b_ = {0.0, 0.0};
};

// The argument: x and y = 1 - x, each in two doubles, and their logarithms.
struct Point {
  DoubleDouble x;
  DoubleDouble y;
  DoubleDouble log_x;
  DoubleDouble log_y;
};

// 0 < x < 1, as given.
Point point_at(double x) {
  const DoubleDouble y = two_sum(1.0, -x);
  return {{x, 0.0}, y, log_double_double(x), log_of(y)};
}

// The point whose odds x / y are e^log_odds, given the smaller of the odds and their inverse as
// `ratio` (<= 1, in two doubles where it is not negligible): x = r/(1+r), y = 1/(1+r) for r the
// odds, the other way round for r their inverse.
Point point_from_odds(DoubleDouble log_odds, DoubleDouble ratio, bool inverted) {
  const DoubleDouble log_one_plus_ratio = log_one_plus_dd(ratio);
  const DoubleDouble one_plus_ratio = ratio + 1.0;
  const DoubleDouble small = ratio / one_plus_ratio;
  const DoubleDouble large = DoubleDouble{1.0, 0.0} / one_plus_ratio;
  if (!inverted) return {small, large, log_odds + -log_one_plus_ratio, -log_one_plus_ratio};
  return {large, small, -log_one_plus_ratio, -log_odds + -log_one_plus_ratio};
}

// u / v, or v / u when inverted.
DoubleDouble ratio_of(DoubleDouble u, DoubleDouble v, bool inverted) { return inverted ? v / u : u / v; }

// Where a double product u v can be formed exactly in two doubles.
bool safe_for_product(double u, double v) {
  const double product = u * v;
  return u >= 1e-290 && u <= 1e290 && v >= 1e-290 && v <= 1e290 && product >= 1e-280 && product <= 1e280;
}

// The tail that one of the expansions gives directly, on the log scale, with the other tail where
// the power series gives that accurately.
struct Evaluation {
  DoubleDouble log_value;
  bool lower;         // whether log_value is the lower tail I_x(a, b)
  double complement;  // the other tail, or NaN where it is 1 minus this one
};

struct SeriesResult {
  DoubleDouble log_value;
  double complement;
};

// I_x(a, b) by its power series, for x <= 0.7 and b x <= 0.7, and 1 - I_x(a, b) where I_x(a, b)
// is above 1/2. log_scaled_beta is log(a B(a, b)).
SeriesResult power_series(double a, double b, double x, DoubleDouble log_x, DoubleDouble log_scaled_beta) {
  double c = 1.0;  // (1-b)(2-b)...(j-b) x^j / j!
  double sum = 0.0;
  for (int j = 1; j <= max_series_terms; ++j) {
    const double jd = static_cast<double>(j);
    c *= (jd - b) * x / jd;
    const double term = c / (a + jd);
    sum += term;
    if (std::fabs(term) <= 0x1p-56 * std::fabs(sum)) break;
  }
  const double scaled_sum = a * sum;
  const DoubleDouble log_front = log_x * a + -log_scaled_beta;
  const DoubleDouble log_value = log_front + log_one_plus(scaled_sum);
  double complement = not_a_number;
  if (log_value.high > -ln2) {
    // 1 - e^L (1 + a S) = -(e^L - 1) - a S e^L, with L in two doubles.
    const double e = exponential(log_front);
    const double e_minus_one = exp_minus_one(log_front.high) + exponential(log_front.high) * log_front.low;
    complement = std::fmax(-e_minus_one - scaled_sum * e, 0.0);
  }
  return {log_value, complement};
}

// The continued fraction b0 + a1/(b1 + a2/(b2 + ...)) whose reciprocal times
// x^a y^b / B(a, b) is I_x(a, b), for lambda = a - (a + b) x >= 0 (Didonato and Morris, 1992):
//   a_m = (a+m-1)(a+b+m-1) m (b-m) x^2 / (a+2m-1)^2
//   b_m = m + m (b-m) x / (a+2m-1) + (a+m)(lambda + 1 + m (2-x)) / (a+2m+1),  b_0 = a (lambda+1) / (a+1).
class ContinuedFraction {
 public:
  ContinuedFraction(double a, double b, double x, double lambda) : a_(a), b_(b), x_(x), lambda_(lambda) {}

  double leading() const { return a_ * (lambda_ + 1.0) / (a_ + 1.0); }
  double numerator(double m) const {
    const double odd = a_ + 2.0 * m - 1.0;
    return (a_ + m - 1.0) * (a_ + b_ + m - 1.0) * m * (b_ - m) * x_ * x_ / (odd * odd);
  }
  double denominator(double m) const {
    const double odd = a_ + 2.0 * m - 1.0;
    return m + m * (b_ - m) * x_ / odd + (a_ + m) * (lambda_ + 1.0 + m * (2.0 - x_)) / (odd + 2.0);
  }

 private:
  double a_;
  double b_;
  double x_;
  double lambda_;
};

// The fraction's value: the modified Lentz method finds how many terms it needs, and the fraction
// is then summed from that depth backwards, which loses far less to rounding where it converges
// slowly (a small b near the mean: 1.6e-14 forwards, 3e-15 backwards, at b = 1/2).
double continued_fraction(double a, double b, double x, double lambda) {
  const ContinuedFraction fraction(a, b, x, lambda);
  double value = fraction.leading();
  if (value == 0.0) value = tiny;
  double c = value;
  double d = 0.0;
  int terms = max_fraction_terms;
  for (int m = 1; m <= max_fraction_terms; ++m) {
    const double md = static_cast<double>(m);
    const double an = fraction.numerator(md);
    const double bn = fraction.denominator(md);
    d = bn + an * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = bn + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double delta = c * d;
    value *= delta;
    if (std::fabs(delta - 1.0) <= epsilon) {
      terms = m;
      break;
    }
  }
  if (terms <= 2) return value;
  double tail = 0.0;  // a_m / (b_m + a_(m+1) / (b_(m+1) + ...))
  for (int m = terms + terms / 8 + 4; m >= 1; --m) {
    const double md = static_cast<double>(m);
    const double denominator = fraction.denominator(md) + tail;
    tail = fraction.numerator(md) / (denominator == 0.0 ? tiny : denominator);
  }
  return fraction.leading() + tail;
}

Evaluation evaluate(Shape& shape, const Point& point) {
  const double a = shape.a();
  const double b = shape.b();
  // lambda = a - (a + b) x = (a + b) y - b, from the smaller of x and y.
  const DoubleDouble total = two_sum(a, b);
  const DoubleDouble lambda_dd = point.x.high <= 0.5 ? -(total * point.x) + a : total * point.y + -b;
  // On the side below the mean, I_x(a, b); above it, I_y(b, a) (swapped).
  const bool swapped = lambda_dd.high < 0.0;
  const double p = swapped ? b : a;
  const double q = swapped ? a : b;
  const double x = swapped ? point.y.high : point.x.high;
  const double y = swapped ? point.x.high : point.y.high;
  const DoubleDouble log_x = swapped ? point.log_y : point.log_x;
  const DoubleDouble log_y = swapped ? point.log_x : point.log_y;
  const double lambda = std::fabs(lambda_dd.high);
  if (x <= series_limit && q * x <= series_limit) {
    const SeriesResult series = power_series(p, q, x, log_x, shape.log_scaled_beta(!swapped));
    return {series.log_value, !swapped, series.complement};
  }
  if (y <= series_limit && p * y <= series_limit) {
    const SeriesResult series = power_series(q, p, y, log_y, shape.log_scaled_beta(swapped));
    return {series.log_value, swapped, series.complement};
  }
  const DoubleDouble log_front = log_x * p + log_y * q + -shape.log_beta();
  const double fraction = continued_fraction(p, q, x, lambda);
  return {log_front + -logarithm(fraction), !swapped, not_a_number};
}

// log(1 - e^v) for v = high + low < 0 in two doubles: the complement of a tail known on the log
// scale, with v's low part kept (near 1e-300, e^v rounded from v.high alone would be 6e-14 off).
double log_one_minus_exp_dd(DoubleDouble v) {
  if (v.high > -ln2) return logarithm(-(exp_minus_one(v.high) + exponential(v.high) * v.low));
  return log_one_plus(-exponential(v));
}

// log I_x(a, b) (lower) or log(1 - I_x(a, b)), in two doubles where that is not near 0.
DoubleDouble log_tail_dd(Shape& shape, const Point& point, bool lower) {
  const Evaluation e = evaluate(shape, point);
  if (e.lower == lower) return e.log_value;
  if (!std::isnan(e.complement)) {
    return e.complement > 0.0 ? log_double_double(e.complement) : DoubleDouble{-infinity, 0.0};
  }
  return {log_one_minus_exp_dd(e.log_value), 0.0};
}

double log_tail(Shape& shape, const Point& point, bool lower) {
  const DoubleDouble value = log_tail_dd(shape, point, lower);
  return value.high + value.low;
}

double tail(Shape& shape, const Point& point, bool lower) {
  const Evaluation e = evaluate(shape, point);
  if (e.lower == lower) return exponential(e.log_value);
  if (!std::isnan(e.complement)) return e.complement;
  return 1.0 - exponential(e.log_value);
}

// log(x^a y^b / B(a, b)): the beta density times x y.
DoubleDouble log_density_times_xy(Shape& shape, const Point& point) {
  return point.log_x * shape.a() + point.log_y * shape.b() + -shape.log_beta();
}

double end_value(bool one, bool log_p) {
  if (log_p) return one ? 0.0 : -infinity;
  return one ? 1.0 : 0.0;
}

// Student's t: the point x = df / (df + t^2) for t > 0 (finite), from the odds x / y = df / t^2.
Point t_point(double t, double df) {
  const bool inverted = t * t < df;  // then the ratio is t^2 / df
  if (t >= 1e-140 && t <= 1e140) {
    const DoubleDouble ratio = ratio_of(DoubleDouble{df, 0.0}, two_product(t, t), inverted);
    // The odds' logarithm from the ratio in two doubles (to about 2^-104 of itself): one
    // logarithm instead of those of df and t.
    if (ratio.high >= 1e-270) {
      const DoubleDouble log_ratio = log_of(ratio);
      return point_from_odds(inverted ? -log_ratio : log_ratio, ratio, inverted);
    }
  }
  const DoubleDouble log_odds = log_double_double(df) + -(log_double_double(t) * 2.0);
  const DoubleDouble ratio = {inverted ? t * t / df : df / t / t, 0.0};  // below 1e-270
  return point_from_odds(log_odds, ratio, inverted);
}

// The F distribution: the point x = df1 f / (df1 f + df2) for f > 0 (finite), from the odds
// x / y = df1 f / df2.
Point f_point(double f, double df1, double df2) {
  if (safe_for_product(df1, f) && df2 >= 1e-280 && df2 <= 1e280) {
    // As for Student's t: the odds in two doubles, and their logarithm from them.
    const DoubleDouble product = two_product(df1, f);
    const bool inverted = product.high > df2;
    const DoubleDouble ratio = ratio_of(product, DoubleDouble{df2, 0.0}, inverted);
    if (ratio.high >= 1e-270) {
      const DoubleDouble log_ratio = log_of(ratio);
      return point_from_odds(inverted ? -log_ratio : log_ratio, ratio, inverted);
    }
  }
  const DoubleDouble log_odds = log_double_double(df1) + log_double_double(f) + -log_double_double(df2);
  const bool inverted = log_odds.high > 0.0;
  const double approximate = exponential(inverted ? -log_odds.high : log_odds.high);
  DoubleDouble ratio = {approximate, 0.0};
  if (approximate >= 1e-270 && safe_for_product(df1, f) && df2 >= 1e-280 && df2 <= 1e280) {
    ratio = ratio_of(two_product(df1, f), DoubleDouble{df2, 0.0}, inverted);
  }
  return point_from_odds(log_odds, ratio, inverted);
}

// e^x - 1 in two doubles for |x| <= 0.7, by its Taylor series (33 terms leave out less than 1e-37).
DoubleDouble exp_minus_one_dd(double x) {
  DoubleDouble term = {x, 0.0};
  DoubleDouble sum = term;
  for (int k = 2; k <= 34; ++k) {
    term = term * x / DoubleDouble{static_cast<double>(k), 0.0};
    sum = sum + term;
  }
  return sum;
}

// A quantile's tail probability as the search takes it: the logarithm of the smaller tail in two
// doubles: log p as given, or the logarithm of p or of 1 - p (exact for p >= 1/2), or of
// -expm1(log p) in two doubles (near the median, where the other tail is given on the log scale,
// 1 - e^p must be exact to far more than a double).
DoubleDouble log_target_dd(double p, bool lower_tail, bool log_p, const QuantileTarget& target) {
  if (target.upper != lower_tail) return log_p ? DoubleDouble{p, 0.0} : log_double_double(p);
  if (log_p) return log_of(-exp_minus_one_dd(p));  // p > log(1/2)
  return log_double_double(1.0 - p);
}

// The point whose log-odds log(x / y) is l (x and y to a double's accuracy: a quantile's start).
Point point_at_log_odds(double l) {
  const double ratio = exponential(-std::fabs(l));
  return point_from_odds({l, 0.0}, {ratio, 0.0}, l > 0.0);
}

// Student's t with df degrees of freedom whose upper tail is e^log_tail (at most 1/2), by the
// Cornish-Fisher expansion about the normal deviate to df^-4 (Abramowitz and Stegun 26.7.5), for
// df >= 2 and a deviate z with z^2 < df; NaN elsewhere. Within 4e-6 relative at df 10 and
// p = 0.025, 3e-16 at df 1000: a start from which the search's Halley steps end in one to three
// evaluations.
double t_cornish_fisher(double log_tail, double df) {
  const double z = qnorm(log_tail, false, true);
  const double z2 = z * z;
  if (!(df >= 2.0 && z2 < df)) return not_a_number;
  const double g1 = z * (z2 + 1.0) / 4.0;
  const double g2 = z * ((5.0 * z2 + 16.0) * z2 + 3.0) / 96.0;
  const double g3 = z * (((3.0 * z2 + 19.0) * z2 + 17.0) * z2 - 15.0) / 384.0;
  const double g4 = z * ((((79.0 * z2 + 776.0) * z2 + 1482.0) * z2 - 1920.0) * z2 - 945.0) / 92160.0;
  return z + (g1 + (g2 + (g3 + g4 / df) / df) / df) / df;
}

// The beta quantile's start as the logarithm of the odds x / (1 - x): after Abramowitz and
// Stegun 26.5.22 where both parameters exceed 1, else from the first term of the tail's
// expansion at its end (I_x(a, b) ~ x^a / (a B(a, b)) near 0, 1 - I_x(a, b) ~ y^b / (b B(a, b))
// near 1).
double beta_log_odds_guess(Shape& shape, bool upper, double log_tail) {
  const double a = shape.a();
  const double b = shape.b();
  const double z = qnorm(log_tail, false, true);
  // The upper normal deviate of the lower tail.
  const double deviate = upper ? -z : z;
  if (a > 1.0 && b > 1.0) {
    const double r = (deviate * deviate - 3.0) / 6.0;
    const double s = 1.0 / (2.0 * a - 1.0);
    const double t = 1.0 / (2.0 * b - 1.0);
    const double h = 2.0 / (s + t);
    const double w = deviate * std::sqrt(h + r) / h - (t - s) * (r + 5.0 / 6.0 - 2.0 / (3.0 * h));
    return logarithm(a / b) - 2.0 * w;
  }
  const double log_mean_odds = logarithm(a / b);
  if (!upper) {
    const DoubleDouble log_x = DoubleDouble{log_tail, 0.0} + shape.log_scaled_beta(true);
    const double lx = std::fmin(log_x.high / a, -epsilon);
    return std::fmin(lx - log_one_minus_exp(lx), log_mean_odds);
  }
  const DoubleDouble log_y = DoubleDouble{log_tail, 0.0} + shape.log_scaled_beta(false);
  const double ly = std::fmin(log_y.high / b, -epsilon);
  return std::fmax(log_one_minus_exp(ly) - ly, log_mean_odds);
}

// Refines a quantile's start: Newton's method on the logarithm of the tail I_x(a, b) (lower) or
// 1 - I_x(a, b) as a function of the log-odds l = log(x / y), whose slope is
// +-x^a y^b / (B(a, b) tail). In l both ends of every beta distribution are nearly straight lines
// (slopes a and -b) and its middle is concave, so that Newton converges from far away where a
// search in x would have to bisect. At most 16 steps, l kept within [lowest, highest]. It stops
// once a step is below 2^-20 (relative to |l| beyond 1): the next point is then within about the
// step's square, where the search's first Halley step ends. `inside` tells that it stopped so
// inside the bounds (more than 1 from each): the quantile is then between them, since a
// converged Newton step leaves a residual near 0 and the tail is monotone.
struct Refined {
  double l;
  bool inside;
};

Refined refine_log_odds(Shape& shape, bool lower, DoubleDouble log_target, double l, double lowest, double highest) {
  l = std::fmin(std::fmax(l, lowest), highest);
  if (std::isnan(l)) l = 0.0;
  bool converged = false;
  for (int step = 0; step < 16; ++step) {
    const Point point = point_at_log_odds(l);
    const DoubleDouble log_tail = log_tail_dd(shape, point, lower);
    const DoubleDouble residual = log_tail + -log_target;
    const DoubleDouble log_slope = log_density_times_xy(shape, point) + -log_tail;
    const double change = -(residual.high + residual.low) / exponential(log_slope.high) * (lower ? 1.0 : -1.0);
    if (!std::isfinite(change)) break;
    const double next = std::fmin(std::fmax(l + change, lowest), highest);
    converged = std::fabs(next - l) <= 0x1p-20 * std::fmax(1.0, std::fabs(l));
    l = next;
    if (converged) break;
  }
  return {l, converged && l > lowest + 1.0 && l < highest - 1.0};
}

// The quantile in [0, high] (high 1 or the largest double) by solve_quantile: 0 where the tail
// at the smallest positive double is already past the target, high (infinity for the largest
// double) where the tail at the double below 1, or at the largest double, has not reached it.
// Where the start's refinement has found the quantile inside, those two ends are not evaluated.
template <typename Tail>
double search(Tail tail_at, bool upper, DoubleDouble log_target, double high, double guess, bool inside) {
  if (inside && guess > 0.0 && guess < high) return solve_quantile(tail_at, upper, log_target, 0.0, high, guess);
  const double sign = upper ? -1.0 : 1.0;
  const auto beyond = [&](double x) {
    const TailPoint point = tail_at(x);
    return sign * ((point.log_tail - log_target.high) + (point.log_tail_low - log_target.low));
  };
  if (beyond(std::numeric_limits<double>::denorm_min()) >= 0.0) return 0.0;
  const bool unbounded = high == std::numeric_limits<double>::max();
  constexpr double below_one = 0x1.fffffffffffffp-1;
  if (beyond(unbounded ? high : below_one) < 0.0) return unbounded ? infinity : high;
  const double start = guess > 0.0 && guess < high ? guess : bit_midpoint(0.0, high);
  return solve_quantile(tail_at, upper, log_target, 0.0, high, start);
}

}  // namespace

double pbeta(double x, double a, double b, bool lower_tail, bool log_p) {
  if (std::isnan(x) || !valid_shape(a) || !valid_shape(b)) return not_a_number;
  if (x <= 0.0 || x >= 1.0) return end_value((x >= 1.0) == lower_tail, log_p);
  Shape shape(a, b);
  const Point point = point_at(x);
  if (log_p) return log_tail(shape, point, lower_tail);
  return tail(shape, point, lower_tail);
}

double qbeta(double p, double a, double b, bool lower_tail, bool log_p) {
  if (!valid_shape(a) || !valid_shape(b)) return not_a_number;
  const QuantileTarget target = quantile_target(p, lower_tail, log_p);
  if (const auto end = quantile_at_an_end(target, 0.0, 1.0)) return *end;
  Shape shape(a, b);
  const DoubleDouble log_target = log_target_dd(p, lower_tail, log_p, target);
  const auto tail_at = [&](double x) {
    const Point point = point_at(x);
    const DoubleDouble log_tail = log_tail_dd(shape, point, !target.upper);
    const DoubleDouble log_f = log_density_times_xy(shape, point) + -point.log_x + -point.log_y;
    // d log f / dx = (a - 1)/x - (b - 1)/y: the search takes Halley's steps.
    const double slope = (shape.a() - 1.0) / point.x.high - (shape.b() - 1.0) / point.y.high;
    return TailPoint{log_tail.high, log_f.high + log_f.low, log_tail.low, slope};
  };
  // With one parameter 1/2 the beta distribution is Student's t's with twice the other as its
  // degrees of freedom: 1 - I_x(1/2, b) = P(|T| > t) for x = t^2 / (2b + t^2), and I_x(a, 1/2) =
  // P(|T| > t) for x = 2a / (2a + t^2). Where that two-sided tail is the smaller one and
  // Cornish-Fisher holds, the search starts from its t; the quantile is then well inside (0, 1).
  if ((a == 0.5 && target.upper) || (b == 0.5 && !target.upper)) {
    const double nu = 2.0 * (a == 0.5 && target.upper ? b : a);
    const double t = t_cornish_fisher(target.log_tail - ln2, nu);
    if (std::isfinite(t)) {
      const double guess = a == 0.5 && target.upper ? t * t / (nu + t * t) : nu / (nu + t * t);
      return search(tail_at, target.upper, log_target, 1.0, guess, true);
    }
  }
  // x from 1e-323 to 1 - 2^-53.
  // (Inside means l below 36: 1 - x above 2^-53.)
  const Refined refined = refine_log_odds(shape, !target.upper, log_target,
                                          beta_log_odds_guess(shape, target.upper, target.log_tail), -745.0, 37.0);
  const double l = refined.l;
  const double guess = l < 0.0 ? exponential(l) / (1.0 + exponential(l)) : 1.0 / (1.0 + exponential(-l));
  return search(tail_at, target.upper, log_target, 1.0, guess, refined.inside);
}

double pt(double x, double df, bool lower_tail, bool log_p) {
  if (std::isnan(x) || !valid_shape(df)) return not_a_number;
  if (x == 0.0) return log_p ? -ln2 : 0.5;
  if (std::isinf(x)) return end_value((x > 0.0) == lower_tail, log_p);
  Shape shape(half(df), 0.5);
  const Point point = t_point(std::fabs(x), df);
  // The tail beyond |x| is half the two-sided one.
  const bool beyond = (x > 0.0) != lower_tail;
  if (log_p) {
    const DoubleDouble log_beyond = log_tail_dd(shape, point, true) + -ln2_dd;
    return beyond ? log_beyond.high + log_beyond.low : log_one_minus_exp_dd(log_beyond);
  }
  const double beyond_value = 0.5 * tail(shape, point, true);
  return beyond ? beyond_value : 1.0 - beyond_value;
}

double qt(double p, double df, bool lower_tail, bool log_p) {
  if (!valid_shape(df)) return not_a_number;
  const QuantileTarget target = quantile_target(p, lower_tail, log_p);
  if (const auto end = quantile_at_an_end(target, -infinity, infinity)) return *end;
  if (target.log_tail >= -ln2) return 0.0;
  Shape shape(half(df), 0.5);
  const double a = half(df);
  const DoubleDouble log_target = log_target_dd(p, lower_tail, log_p, target);
  // The density of T at t: x^((df+1)/2) / (sqrt(df) B(df/2, 1/2)), x = df / (df + t^2).
  const DoubleDouble log_density_constant = -(log_double_double(df) * 0.5) + -shape.log_beta();
  const auto tail_at = [&](double t) {
    const Point point = t_point(t, df);
    const DoubleDouble log_tail = log_tail_dd(shape, point, true) + -ln2_dd;
    const DoubleDouble log_f = point.log_x * (a + 0.5) + log_density_constant;
    // d log f / dt = -(df + 1) t / (df + t^2), without t^2 (which overflows beyond 1e154).
    return TailPoint{log_tail.high, log_f.high + log_f.low, log_tail.low, -(df + 1.0) / (df / t + t)};
  };
  // Start: the Cornish-Fisher expansion where the tail is near the normal one, from which the
  // search starts directly (t is then well inside (0, infinity)); else the first term of the
  // tail's expansion, P(T > t) ~ df^(df/2 - 1) t^-df / B(df/2, 1/2), refined as the beta's
  // log-odds log(df / t^2), on the two-sided tail P(|T| > t) = 2 P(T > t) = I_x(df/2, 1/2) or,
  // where that is above 1/2, on its complement.
  const double cornish_fisher = t_cornish_fisher(target.log_tail, df);
  if (std::isfinite(cornish_fisher)) {
    const double t = search(tail_at, true, log_target, std::numeric_limits<double>::max(), cornish_fisher, true);
    return target.upper ? t : -t;
  }
  const DoubleDouble log_beta = shape.log_beta();
  const double guess = exponential(((a - 1.0) * logarithm(df) - (log_beta.high + log_beta.low) - target.log_tail) / df);
  const double log_df = logarithm(df);
  const DoubleDouble log_two_sided = log_target + ln2_dd;
  const bool two_sided_small = log_two_sided.high <= -ln2;
  const DoubleDouble beta_target =
      two_sided_small ? log_two_sided : DoubleDouble{log_one_minus_exp_dd(log_two_sided), 0.0};
  // t from 1e-300 to 1e300.
  const Refined refined = refine_log_odds(shape, two_sided_small, beta_target,
                                   log_df - 2.0 * logarithm(std::fmin(std::fmax(guess, 1e-300), 1e300)),
                                   log_df - 1381.0, log_df + 1381.0);
  const double t = search(tail_at, true, log_target, std::numeric_limits<double>::max(),
                          exponential((log_df - refined.l) / 2.0), refined.inside);
  return target.upper ? t : -t;
}

double pf(double x, double df1, double df2, bool lower_tail, bool log_p) {
  if (std::isnan(x) || !valid_shape(df1) || !valid_shape(df2)) return not_a_number;
  if (x <= 0.0 || x == infinity) return end_value((x > 0.0) == lower_tail, log_p);
  Shape shape(half(df1), half(df2));
  const Point point = f_point(x, df1, df2);
  if (log_p) return log_tail(shape, point, lower_tail);
  return tail(shape, point, lower_tail);
}

double qf(double p, double df1, double df2, bool lower_tail, bool log_p) {
  if (!valid_shape(df1) || !valid_shape(df2)) return not_a_number;
  const QuantileTarget target = quantile_target(p, lower_tail, log_p);
  if (const auto end = quantile_at_an_end(target, 0.0, infinity)) return *end;
  Shape shape(half(df1), half(df2));
  const DoubleDouble log_target = log_target_dd(p, lower_tail, log_p, target);
  const auto tail_at = [&](double f) {
    const Point point = f_point(f, df1, df2);
    const DoubleDouble log_tail = log_tail_dd(shape, point, !target.upper);
    // The density of F: x^a y^b / (B(a, b) f).
    const DoubleDouble log_f = log_density_times_xy(shape, point) + -log_double_double(f);
    // d log f / df = (a - 1)/f - (a + b) df1 / (df1 f + df2).
    const double slope = (shape.a() - 1.0) / f - (shape.a() + shape.b()) / (f + df2 / df1);
    return TailPoint{log_tail.high, log_f.high + log_f.low, log_tail.low, slope};
  };
  // f = (df2 / df1) x / y: the beta's log-odds less log(df1 / df2); f from 1e-300 to 1e300.
  const double log_ratio = logarithm(df1 / df2);
  const Refined refined =
      refine_log_odds(shape, !target.upper, log_target, beta_log_odds_guess(shape, target.upper, target.log_tail),
                      log_ratio - 690.0, log_ratio + 690.0);
  return search(tail_at, target.upper, log_target, std::numeric_limits<double>::max(),
                exponential(refined.l - log_ratio), refined.inside);
}

}  // namespace quiquadrado::exact
