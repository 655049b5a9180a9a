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
      log_beta_ = s >= stirling_from ? log_gamma_dd(s) + log_gamma_ratio(s, l)
                                     : log_gamma_ratio(s, l) + -log_gamma_ratio(s, 1.0) + -log_double_double(s);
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
      value = p < stirling_from ? log_gamma_ratio(p, q) + -log_gamma_ratio(p, 1.0) : log_beta() + log_double_double(p);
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
  const DoubleDouble log_odds = log_double_double(df) + -(log_double_double(t) * 2.0);
  const bool inverted = t * t < df;  // then the ratio is t^2 / df
  DoubleDouble ratio = {0.0, 0.0};
  if (t >= 1e-140 && t <= 1e140) {
    ratio = ratio_of(DoubleDouble{df, 0.0}, two_product(t, t), inverted);
  } else {
    ratio = {inverted ? t * t / df : df / t / t, 0.0};  // below 1e-270
  }
  return point_from_odds(log_odds, ratio, inverted);
}

// The F distribution: the point x = df1 f / (df1 f + df2) for f > 0 (finite), from the odds
// x / y = df1 f / df2.
Point f_point(double f, double df1, double df2) {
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

// The beta quantile's start as the logarithm of the odds x / (1 - x): after Abramowitz and
// Stegun 26.5.22 where both parameters exceed 1, else from the first term of the tail's
// expansion at its end (I_x(a, b) ~ x^a / (a B(a, b)) near 0, 1 - I_x(a, b) ~ y^b / (b B(a, b))
// near 1).
double beta_log_odds_guess(Shape& shape, bool upper, double log_tail) {
  const double a = shape.a();
  const double b = shape.b();
  const double z = rough_normal_deviate(log_tail);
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
// search in x would have to bisect. At most 16 steps, l kept within [lowest, highest].
double refine_log_odds(Shape& shape, bool lower, DoubleDouble log_target, double l, double lowest, double highest) {
  l = std::fmin(std::fmax(l, lowest), highest);
  if (std::isnan(l)) l = 0.0;
  for (int step = 0; step < 16; ++step) {
    const Point point = point_at_log_odds(l);
    const DoubleDouble log_tail = log_tail_dd(shape, point, lower);
    const DoubleDouble residual = log_tail + -log_target;
    const DoubleDouble log_slope = log_density_times_xy(shape, point) + -log_tail;
    const double change = -(residual.high + residual.low) / exponential(log_slope.high) * (lower ? 1.0 : -1.0);
    if (!std::isfinite(change)) break;
    const double next = std::fmin(std::fmax(l + change, lowest), highest);
    const bool converged = std::fabs(next - l) <= 0x1p-40 * std::fmax(1.0, std::fabs(l));
    l = next;
    if (converged) break;
  }
  return l;
}

// The quantile in [0, high] (high 1 or the largest double) by solve_quantile: 0 where the tail
// at the smallest positive double is already past the target, high (infinity for the largest
// double) where the tail at the double below 1, or at the largest double, has not reached it.
template <typename Tail>
double search(Tail tail_at, bool upper, DoubleDouble log_target, double high, double guess) {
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
    return TailPoint{log_tail.high, log_f.high + log_f.low, log_tail.low};
  };
  // x from 1e-323 to 1 - 2^-53.
  const double l = refine_log_odds(shape, !target.upper, log_target,
                                   beta_log_odds_guess(shape, target.upper, target.log_tail), -745.0, 37.0);
  const double guess = l < 0.0 ? exponential(l) / (1.0 + exponential(l)) : 1.0 / (1.0 + exponential(-l));
  return search(tail_at, target.upper, log_target, 1.0, guess);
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
    return TailPoint{log_tail.high, log_f.high + log_f.low, log_tail.low};
  };
  // Start: the Cornish-Fisher expansion where the tail is near the normal one, else the first term
  // of the tail's expansion, P(T > t) ~ df^(df/2 - 1) t^-df / B(df/2, 1/2); then refined as the
  // beta's log-odds log(df / t^2), on the two-sided tail P(|T| > t) = 2 P(T > t) = I_x(df/2, 1/2)
  // or, where that is above 1/2, on its complement.
  const double z = rough_normal_deviate(target.log_tail);
  double guess = 0.0;
  if (df >= 2.0 && z * z < df) {
    const double z2 = z * z;
    guess = z + z * (z2 + 1.0) / (4.0 * df) + z * ((5.0 * z2 + 16.0) * z2 + 3.0) / (96.0 * df * df);
  } else {
    const DoubleDouble log_beta = shape.log_beta();
    guess = exponential(((a - 1.0) * logarithm(df) - (log_beta.high + log_beta.low) - target.log_tail) / df);
  }
  const double log_df = logarithm(df);
  const DoubleDouble log_two_sided = log_target + ln2_dd;
  const bool two_sided_small = log_two_sided.high <= -ln2;
  const DoubleDouble beta_target =
      two_sided_small ? log_two_sided : DoubleDouble{log_one_minus_exp_dd(log_two_sided), 0.0};
  // t from 1e-300 to 1e300.
  const double l = refine_log_odds(shape, two_sided_small, beta_target,
                                   log_df - 2.0 * logarithm(std::fmin(std::fmax(guess, 1e-300), 1e300)),
                                   log_df - 1381.0, log_df + 1381.0);
  const double t =
      search(tail_at, true, log_target, std::numeric_limits<double>::max(), exponential((log_df - l) / 2.0));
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
    return TailPoint{log_tail.high, log_f.high + log_f.low, log_tail.low};
  };
  // f = (df2 / df1) x / y: the beta's log-odds less log(df1 / df2); f from 1e-300 to 1e300.
  const double log_ratio = logarithm(df1 / df2);
  const double l =
      refine_log_odds(shape, !target.upper, log_target, beta_log_odds_guess(shape, target.upper, target.log_tail),
                      log_ratio - 690.0, log_ratio + 690.0);
  return search(tail_at, target.upper, log_target, std::numeric_limits<double>::max(), exponential(l - log_ratio));
}

}  // namespace quiquadrado::exact
