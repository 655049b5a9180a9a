// The non-central chi-square distribution as a Poisson mixture of central ones: with a = df/2,
// y = x/2 and lambda = ncp/2,
//
//   P(X <= x) = sum_i w_i P(a + i, y),   P(X > x) = sum_i w_i Q(a + i, y),
//   w_i = e^-lambda lambda^i / i!,
//
// both sums of positive terms. Each is summed in the one direction in which its incomplete gamma
// functions follow from one another by additions alone: with D(b) = y^b e^-y / Gamma(b + 1),
// P(b, y) = P(b + 1, y) + D(b) downwards and Q(b + 1, y) = Q(b, y) + D(b) upwards. The sum starts
// at an index where the terms beyond it are provably negligible, from one anchor on the log
// scale in two doubles (the Poisson weight, the incomplete gamma function and D there, from
// log_gamma_prefactor and log_incomplete_gamma_parts), and goes on in double, scaled by powers
// of two, until the terms still to come are below 1e-17 of the sum. So a tail keeps its relative
// accuracy however small it is, and its logarithm stays finite where the tail itself underflows.
//
// Two facts bound the terms. First, the ratios of neighbouring incomplete gamma functions:
// P(b + 1, y) <= P(b, y) min(1, y/(b + 1)) (term by term in P's series) and
// Q(b, y) <= Q(b + 1, y) min(1, b/(y + 1)) for b >= 1 (from Gamma(b, y) <= y^(b-1) e^-y y/(y-b+1));
// these find where a sum may start. Second, P(b + 1, y)/P(b, y) and Q(b + 1, y)/Q(b, y) fall as
// b grows (log-concavity in steps of 1, which python3-mpmath confirms over shapes from 0.001 to
// 400 and arguments from 1e-5 to 2000), so the ratio of one term to the next, once below 1, only
// falls further on the way out, and the terms still to come are below the last one times
// r/(1 - r); this ends a sum.
//
// Where the upper tail's terms lie beyond Poisson index 10^6, or y beyond 10^15 (an upper tail
// below about e^-(10^6)), it is taken from the density's asymptotic form instead, whose error
// there is far below 1e-12 of the tail's logarithm.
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
constexpr double ln2 = 0x1.62e42fefa39efp-1;
constexpr DoubleDouble ln2_dd = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};  // log 2 to 107 bits
constexpr double log_two_pi = 0x1.d67f1c864beb5p+0;                             // 1.8378770664093453

// The largest non-centrality taken: about 50,000 + 2,000 terms at most in a lower tail.
constexpr double max_noncentrality = 1e5;
// A sum stops where the terms still to come are provably below this fraction of it.
constexpr double tolerance = 1e-17;
// The Poisson index beyond which an upper tail is taken from the asymptotic form; and the
// argument y = x/2 beyond which it is too (the anchors' logarithms, of the order of y, then
// hold too few digits for the ratios taken between them).
constexpr double max_index = 1e6;
constexpr double far_argument = 1e15;
// No sum goes on longer than this (a bound that the bounds above never reach).
constexpr double max_terms = 4e6;
// The partial sums are kept below 2^600, so that neither the terms nor the increments overflow.
constexpr double rescale_above = 0x1p600;
// An anchor whose next term is more than e^100 times larger is negligible: the sum moves on
// (a few times at most).
constexpr double negligible_anchor = 100.0;
constexpr int max_anchors = 16;

bool valid(double df, double ncp) {
  return df > 0.0 && df <= max_degrees_of_freedom && ncp >= 0.0 && ncp <= max_noncentrality;
}

// The mixture in its gamma form: shape a = df/2, argument y = x/2, Poisson mean lambda = ncp/2.
struct Mixture {
  double a;
  double y;
  double lambda;
};

// log w_i = log(lambda^(i+1) e^-lambda / Gamma(i+1)) - log lambda, to about 1e-16 absolute.
DoubleDouble log_poisson(double i, double lambda) {
  return log_gamma_prefactor(i + 1.0, lambda) + -log_double_double(lambda);
}

// A running sum of positive terms in units of 2^exponent: the term u, its increment v, the sum.
struct Scaled {
  double u = 1.0;
  double v = 0.0;
  double sum = 1.0;
  int exponent = 0;

  void add(double term) {
    u = term;
    sum += term;
    if (sum > rescale_above) {
      int e = 0;
      static_cast<void>(std::frexp(sum, &e));
      u = std::ldexp(u, -e);
      v = std::ldexp(v, -e);
      sum = std::ldexp(sum, -e);
      exponent += e;
    }
  }

  // log of the sum in units of e^log_anchor.
  DoubleDouble log_total(DoubleDouble log_anchor) const {
    return log_anchor + log_double_double(sum) + ln2_dd * static_cast<double>(exponent);
  }
};

// Whether a term u, followed by terms that shrink at least by the ratio r each, may end a sum.
bool negligible_rest(double u, double r, double sum) { return r < 1.0 && u * r <= tolerance * sum * (1.0 - r); }

// log P(X <= x) = log sum_i w_i P(a + i, y), for y > 0.
DoubleDouble log_lower(const Mixture& m) {
  const double a = m.a;
  const double y = m.y;
  const double lambda = m.lambda;
  // Above index i the terms shrink at least by r(i) = lambda/(i+1) min(1, y/(a+i+1)) each. From
  // the first i with r(i) <= 1, where u = i + 1 reaches lambda or the root of u (a + u) =
  // lambda y, no term is larger than that one (itself below the sum): the sum starts where the
  // product of the ratios since then says that the rest is negligible.
  const double lambda_y = lambda * y;
  const double root = lambda_y < 1e300 ? 2.0 * lambda_y / (a + std::sqrt(a * a + 4.0 * lambda_y)) : infinity;
  double top = std::fmax(0.0, std::ceil(std::fmin(lambda, root)) - 1.0);
  for (double product = 1.0;; top += 1.0) {
    const double r = lambda / (top + 1.0) * std::fmin(1.0, y / (a + top + 1.0));
    if (negligible_rest(product, r, 1.0)) break;
    // Where a ratio is above 1 the bound starts afresh from the next term (below the sum too).
    product = std::fmin(1.0, product * r);
  }
  DoubleDouble log_anchor;
  double log_v = 0.0;
  for (int tries = 1;; ++tries, top -= 1.0) {
    if (top == 0.0) return log_poisson(0.0, lambda) + log_incomplete_gamma_parts(a, y, true);
    // The shape a + top is a double s plus a rounding error, whose effect on the
    // anchor's logarithms (up to 1e-12 where the shape is large) is put back with their slopes
    // in s: d log P(s, y)/ds ~ -log(1 + D(s-1)/P(s, y)) (a difference over one unit, whose own
    // error is of the order of 1/s) and d log D(s-1)/ds ~ log(y/(s - 1/2)).
    const DoubleDouble shape = two_sum(a, top);
    const double s = shape.high;
    const double error = shape.low;
    const DoubleDouble log_tail = log_incomplete_gamma_parts(s, y, true);
    // The increment v = w_(i-1) D(a+i-1), D(a+i-1) = prefactor(a+i, y)/y, in units of the anchor.
    const DoubleDouble log_increment = log_poisson(top - 1.0, lambda) + log_gamma_prefactor(s, y) +
                                       -log_double_double(y) + error * logarithm(y / (s - 0.5));
    const DoubleDouble log_term = log_poisson(top, lambda) + log_tail;
    log_v = (log_increment + -log_term).high;
    if (log_v > negligible_anchor && tries < max_anchors) continue;
    log_anchor = log_term;
    if (error != 0.0) {
      // D(s-1)/P(s, y) = v lambda/top.
      log_anchor = log_anchor + -(error * log_one_plus(exponential(log_v) * lambda / top));
      log_v = (log_increment + -log_anchor).high;
    }
    break;
  }
  // Downwards: u_(i-1) = (i/lambda) u_i + v_i, v_(i-1) = v_i ((i-1)/lambda) ((a+i-1)/y).
  Scaled terms;
  terms.v = exponential(log_v);
  for (double i = top; i > 0.0 && top - i < max_terms; i -= 1.0) {
    const double down = i / lambda;
    if (negligible_rest(terms.u, down + terms.v / terms.u, terms.sum)) break;
    const double u = down * terms.u + terms.v;
    terms.v *= (i - 1.0) / lambda * ((a + i - 1.0) / y);
    terms.add(u);
  }
  return terms.log_total(log_anchor);
}

// The density's logarithm and the upper tail's from the asymptotic form
//   f(x) = e^(-(x + ncp)/2) (x/ncp)^(nu/2) I_nu(sqrt(ncp x)) / 2,   nu = df/2 - 1,
// for large x: I_nu(z) by its power series for z < 30, else by its uniform (Debye) expansion in
// |nu| to the terms in 1/nu^2 (I_-nu(z) differs from I_nu(z) by a multiple of e^-z); and the
// tail as f/h, h = -(log f)'(x) (1 - (log f)''(x)/(log f)'(x)^2) the hazard of an exponentially
// falling tail, to the terms in 1/x^2. Used where the tail's logarithm is at least about 10^6
// in size, which its absolute error (well below 1) leaves intact to far below 1e-12.
struct Far {
  double log_density;
  double log_upper;
};

Far far_tail(const Mixture& m) {
  const double x = 2.0 * m.y;
  const double ncp = 2.0 * m.lambda;
  const double nu = m.a - 1.0;
  const double z = std::sqrt(ncp) * std::sqrt(x);
  double log_bessel = 0.0;
  double z_ratio = 0.0;  // z I_nu'(z)/I_nu(z)
  if (z < 30.0) {
    // I_nu(z) = (z/2)^nu / Gamma(nu + 1) sum_k (z^2/4)^k / (k! (nu+1)...(nu+k)), nu + 1 = a > 0.
    const double quarter = 0.25 * z * z;
    double term = 1.0;
    double sum = 1.0;
    for (double k = 1.0; k < 200.0; k += 1.0) {
      term *= quarter / (k * (m.a + k - 1.0));
      sum += term;
      if (term <= tolerance * sum) break;
    }
    log_bessel = nu * logarithm(0.5 * z) - log_gamma(m.a) + logarithm(sum);
    z_ratio = nu + 2.0 * quarter / m.a;
  } else {
    const double n = std::fabs(nu);
    // r = sqrt(n^2 + z^2) without overflow, t = n/r.
    const double r = z >= n ? z * std::sqrt(1.0 + (n / z) * (n / z)) : n * std::sqrt(1.0 + (z / n) * (z / n));
    const double t2 = (n / r) * (n / r);
    const double u1 = (3.0 - 5.0 * t2) / (24.0 * r);
    const double u2 = (81.0 - t2 * (462.0 - 385.0 * t2)) / (1152.0 * r * r);
    log_bessel = r + n * logarithm(z / (n + r)) - 0.5 * (log_two_pi + logarithm(r)) + log_one_plus(u1 + u2);
    // I'/I = (r/z)(1 - (1 - t^2)/(2r)) to the terms in 1/z^2.
    z_ratio = r * (1.0 - (1.0 - t2) / (2.0 * r));
  }
  const double log_density = -ln2 - 0.5 * (x + ncp) + 0.5 * nu * (logarithm(x) - logarithm(ncp)) + log_bessel;
  // (log f)' = -1/2 + nu/(2x) + (I'/I)(z) z/(2x); (log f)'' to leading order:
  // -nu/(2x^2) - z (I'/I)(z)/(4 x^2).
  const double slope = -0.5 + (nu + z_ratio) / (2.0 * x);
  const double curvature = -(nu + 0.5 * z_ratio) / (2.0 * x * x);
  const double hazard = -slope * (1.0 - curvature / (slope * slope));
  return {log_density, log_density - logarithm(hazard)};
}

// log P(X > x) = log sum_i w_i Q(a + i, y), for y > 0.
DoubleDouble log_upper(const Mixture& m) {
  const double a = m.a;
  const double y = m.y;
  const double lambda = m.lambda;
  // Below index i the terms shrink at least by r(i) = i/lambda min(1, (a+i-1)/(y+1)) each (the
  // second factor where a + i - 1 >= 1). Up to the last i with r(i) <= 1, where i reaches lambda
  // or the root of i (a - 1 + i) = lambda (y + 1), the terms grow: the sum starts below it where
  // the product of the ratios says that the rest is negligible.
  const double c = a - 1.0;
  const double lambda_y = lambda * (y + 1.0);
  double root = infinity;
  if (lambda_y < 1e300) {
    const double d = std::sqrt(c * c + 4.0 * lambda_y);
    root = c >= 0.0 ? 2.0 * lambda_y / (c + d) : 0.5 * (d - c);
  }
  double bottom = std::floor(std::fmax(lambda, root));
  if (!(bottom <= max_index) || y > far_argument) return {far_tail(m).log_upper, 0.0};
  for (double product = 1.0; bottom > 0.0; bottom -= 1.0) {
    const double b = a + bottom - 1.0;
    const double r = bottom / lambda * (b >= 1.0 ? std::fmin(1.0, b / (y + 1.0)) : 1.0);
    if (negligible_rest(product, r, 1.0)) break;
    product = std::fmin(1.0, product * r);
  }
  DoubleDouble log_anchor;
  double log_v = 0.0;
  for (int tries = 1;; ++tries, bottom += 1.0) {
    // The rounding error of the shape s = a + bottom put back as in the lower tail, with
    // d log Q(s, y)/ds ~ log(1 + D(s)/Q(s, y)) and d log D(s)/ds ~ log(y/(s + 1/2)).
    const DoubleDouble shape = two_sum(a, bottom);
    const double s = shape.high;
    const double error = shape.low;
    // The increment v = w_(i+1) D(a+i), D(a+i) = prefactor(a+i, y)/(a+i), in units of the anchor.
    const DoubleDouble log_increment = log_poisson(bottom + 1.0, lambda) + log_gamma_prefactor(s, y) +
                                       -log_double_double(s) + error * logarithm(y / (s + 0.5));
    const DoubleDouble log_term = log_poisson(bottom, lambda) + log_incomplete_gamma_parts(s, y, false);
    log_v = (log_increment + -log_term).high;
    if (log_v > negligible_anchor && tries < max_anchors) continue;
    log_anchor = log_term;
    if (error != 0.0) {
      // log(D(s)/Q(s, y)) = log v + log((bottom + 1)/lambda).
      const double log_slope = log_add_exp(0.0, log_v + logarithm(bottom + 1.0) - logarithm(lambda));
      log_anchor = log_anchor + error * log_slope;
      log_v = (log_increment + -log_anchor).high;
    }
    break;
  }
  // Upwards: u_(i+1) = (lambda/(i+1)) u_i + v_i, v_(i+1) = v_i (lambda/(i+2)) (y/(a+i+1)).
  Scaled terms;
  terms.v = exponential(log_v);
  for (double i = bottom; i - bottom < max_terms; i += 1.0) {
    const double up = lambda / (i + 1.0);
    if (negligible_rest(terms.u, up + terms.v / terms.u, terms.sum)) break;
    const double u = up * terms.u + terms.v;
    terms.v *= lambda / (i + 2.0) * (y / (a + i + 1.0));
    terms.add(u);
  }
  return terms.log_total(log_anchor);
}

DoubleDouble log_tail(const Mixture& m, bool upper) { return upper ? log_upper(m) : log_lower(m); }

// log f(x) = log sum_i w_i f_(df+2i)(x), f_(df+2i)(x) = prefactor(a+i, y)/(2y), for y > 0: the
// terms' ratio lambda y/((i+1)(a+i)) is known exactly, so the sum runs out from its largest term.
double log_density(const Mixture& m) {
  const double a = m.a;
  const double y = m.y;
  const double lambda = m.lambda;
  // The largest term: the first i with (i+1)(a+i) >= lambda y, u = i + 1 the root of
  // u (u + a - 1) = lambda y.
  const double c = a - 1.0;
  const double lambda_y = lambda * y;
  double mode = infinity;
  if (lambda_y < 1e300) {
    const double d = std::sqrt(c * c + 4.0 * lambda_y);
    mode = std::fmax(0.0, std::ceil(c >= 0.0 ? 2.0 * lambda_y / (c + d) : 0.5 * (d - c)) - 1.0);
  }
  if (!(mode <= max_index) || y > far_argument) return far_tail(m).log_density;
  const DoubleDouble log_anchor =
      log_poisson(mode, lambda) + log_gamma_prefactor(a + mode, y) + -log_double_double(2.0 * y);
  double sum = 1.0;
  double term = 1.0;
  for (double i = mode; i - mode < max_terms; i += 1.0) {
    const double r = lambda / (i + 1.0) * (y / (a + i));
    if (negligible_rest(term, r, sum)) break;
    term *= r;
    sum += term;
  }
  term = 1.0;
  for (double i = mode; i > 0.0; i -= 1.0) {
    const double r = i / lambda * ((a + i - 1.0) / y);
    if (negligible_rest(term, r, sum)) break;
    term *= r;
    sum += term;
  }
  const DoubleDouble log_value = log_anchor + log_double_double(sum);
  return log_value.high + log_value.low;
}

// Patnaik's approximation: X is about c chi-square(f), c = (df + 2 ncp)/(df + ncp),
// f = (df + ncp)/c, with X's mean and variance.
struct Patnaik {
  double scale;
  double df;
};

Patnaik patnaik(double df, double ncp) {
  const double scale = (df + 2.0 * ncp) / (df + ncp);
  return {scale, std::fmin((df + ncp) / scale, max_degrees_of_freedom)};
}

}  // namespace

double pnchisq(double x, double df, double ncp, bool lower_tail, bool log_p) {
  if (std::isnan(x) || !valid(df, ncp)) return not_a_number;
  if (ncp == 0.0) return pchisq(x, df, lower_tail, log_p);
  const double y = x / 2.0;
  if (!(y > 0.0) || y == infinity) {
    const bool one = (y > 0.0) == lower_tail;
    return log_p ? (one ? 0.0 : -infinity) : (one ? 1.0 : 0.0);
  }
  const Mixture m{df / 2.0, y, ncp / 2.0};
  // The smaller tail, summed directly: the lower one below about the median (Patnaik's
  // approximation to it), else the upper; where that guess was wrong, the other.
  const Patnaik approximation = patnaik(df, ncp);
  const double h = 2.0 / (9.0 * approximation.df);
  const double median = approximation.scale * approximation.df * (1.0 - h) * (1.0 - h) * (1.0 - h);
  bool upper = x > median;
  DoubleDouble log_smaller = log_tail(m, upper);
  if (log_smaller.high > -ln2) {
    upper = !upper;
    log_smaller = log_tail(m, upper);
  }
  if (upper != lower_tail) return log_p ? log_smaller.high + log_smaller.low : exponential(log_smaller);
  const double log_value = log_smaller.high + log_smaller.low;
  return log_p ? log_one_minus_exp(log_value) : -exp_minus_one(log_value);
}

double qnchisq(double p, double df, double ncp, bool lower_tail, bool log_p) {
  if (std::isnan(p) || !valid(df, ncp)) return not_a_number;
  if (ncp == 0.0) return qchisq(p, df, lower_tail, log_p);
  const QuantileTarget target = quantile_target(p, lower_tail, log_p);
  if (const auto end = quantile_at_an_end(target, 0.0, infinity)) return *end;
  const double a = df / 2.0;
  const double lambda = ncp / 2.0;
  const auto tail = [&](double x) {
    const Mixture m{a, x / 2.0, lambda};
    if (!(m.y > 0.0)) return TailPoint{target.upper ? 0.0 : -infinity, -infinity};
    const DoubleDouble log_value = log_tail(m, target.upper);
    return TailPoint{log_value.high, log_density(m), log_value.low};
  };
  const Patnaik approximation = patnaik(df, ncp);
  const double guess = approximation.scale * qchisq(target.log_tail, approximation.df, !target.upper, true);
  return solve_quantile(tail, target.upper, target.log_tail_parts(), 0.0, std::numeric_limits<double>::max(), guess);
}

}  // namespace quiquadrado::exact
