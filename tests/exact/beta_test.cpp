// The incomplete beta function and Student's t and the F distributions, against what is known of
// them without an incomplete beta function: closed forms (whole parameters as binomial sums, one
// parameter 1, one or two degrees of freedom), identities between the three, published table
// values, and R's conventions for arguments outside the domain.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "exact/distributions.hpp"

namespace quiquadrado::exact {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr long double pi = 3.141592653589793238462643383279502884L;

// The accuracy the library states for the tails and the quantiles.
constexpr long double bound = 2e-14L;

::testing::AssertionResult RelativelyNear(const char* actual_text, const char* expected_text, const char*,
                                          double actual, long double expected, long double tolerance) {
  const long double relative = std::fabs(static_cast<long double>(actual) - expected) / std::fabs(expected);
  if (relative <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual_text << " = " << actual << " differs from " << expected_text << " = "
                                       << static_cast<double>(expected) << " by " << static_cast<double>(relative)
                                       << " relative, more than " << static_cast<double>(tolerance);
}

::testing::AssertionResult RelativelyNear(const char* actual_text, const char* expected_text,
                                          const char* tolerance_text, double actual, double expected,
                                          long double tolerance) {
  return RelativelyNear(actual_text, expected_text, tolerance_text, actual, static_cast<long double>(expected),
                        tolerance);
}

// I_x(a, b) for whole a and b: P(at least a successes in a + b - 1 trials of probability x), a
// sum of positive binomial terms.
long double binomial_upper_sum(long double x, int a, int b) {
  const int n = a + b - 1;
  long double sum = 0.0L;
  for (int j = a; j <= n; ++j) {
    long double coefficient = 1.0L;  // C(n, j)
    for (int i = 1; i <= j; ++i) coefficient = coefficient * static_cast<long double>(n - j + i) / i;
    sum += coefficient * std::pow(x, static_cast<long double>(j)) * std::pow(1.0L - x, static_cast<long double>(n - j));
  }
  return sum;
}

struct TailCase {
  std::string name;
  std::function<double(bool lower_tail, bool log_p)> function;
  long double lower;      // the expected lower tail, or NaN where only its logarithm is known
  long double upper;      // and the upper one
  long double log_lower;  // their logarithms
  long double log_upper;
};

using Tails = std::function<double(bool lower_tail, bool log_p)>;

// (The logarithm of a tail above 1/2 as log1p of the other, not to lose that one's digits.)
TailCase by_values(std::string name, Tails function, long double lower, long double upper) {
  return {std::move(name),
          std::move(function),
          lower,
          upper,
          upper < 0.5L ? std::log1p(-upper) : std::log(lower),
          lower < 0.5L ? std::log1p(-lower) : std::log(upper)};
}

constexpr long double unknown = std::numeric_limits<long double>::quiet_NaN();

TailCase by_logarithms(std::string name, Tails function, long double log_lower, long double log_upper) {
  return {std::move(name), std::move(function), unknown, unknown, log_lower, log_upper};
}

// log(1 - e^v), v < 0.
long double log_complement(long double v) { return std::log(-std::expm1(v)); }

// Each tail as a probability, where it is a normal double, and as its logarithm, where that is not
// within 1e-4 of 0 (where the expected values' rounding would show). A tail known by its
// logarithm alone is checked as a probability only down to 1e-30: where the C library's long
// double exponential works in double (the page's), e^v is off by |v| units of 1e-16.
void check_tails(const std::vector<TailCase>& cases) {
  constexpr long double smallest_normal = static_cast<long double>(std::numeric_limits<double>::min());
  for (const TailCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool lower_tail : {true, false}) {
      const long double log_expected = lower_tail ? c.log_lower : c.log_upper;
      long double expected = lower_tail ? c.lower : c.upper;
      if (std::isnan(expected) && log_expected >= -69.0L) expected = std::exp(log_expected);
      if (expected >= smallest_normal) {
        EXPECT_PRED_FORMAT3(RelativelyNear, c.function(lower_tail, false), expected, bound) << "lower " << lower_tail;
      }
      if (log_expected < -1e-4L) {
        EXPECT_PRED_FORMAT3(RelativelyNear, c.function(lower_tail, true), log_expected, bound)
            << "log, lower " << lower_tail;
      }
    }
  }
}

TEST(BetaIncomplete, ClosedForms) {
  std::vector<TailCase> cases;
  const auto beta = [](double x, double a, double b) {
    return [=](bool lower_tail, bool log_p) { return pbeta(x, a, b, lower_tail, log_p); };
  };
  // I_x(1, 1) = x.
  for (const double x : {1e-300, 0.25, 0.7, 1.0 - 0x1p-52}) {
    const long double lx = static_cast<long double>(x);
    cases.push_back(by_values("I_x(1,1), x = " + std::to_string(x), beta(x, 1.0, 1.0), lx, 1.0L - lx));
  }
  // I_x(a, 1) = x^a.
  for (const auto& [x, a] :
       std::vector<std::pair<double, double>>{{0.2, 3.5}, {1e-12, 0.25}, {0.9, 40.0}, {0.5, 2e6}, {0.5, 1e-3}}) {
    const long double log_power = static_cast<long double>(a) * std::log(static_cast<long double>(x));
    cases.push_back(
        by_logarithms("I_x(a,1), a = " + std::to_string(a), beta(x, a, 1.0), log_power, log_complement(log_power)));
  }
  // I_x(1, b) = 1 - (1 - x)^b (1 - x exact).
  for (const auto& [x, b] : std::vector<std::pair<double, double>>{{0.75, 2.5}, {0.5, 0.3}, {0x1p-14, 5e6}}) {
    const long double log_power = static_cast<long double>(b) * std::log1p(-static_cast<long double>(x));
    cases.push_back(
        by_logarithms("I_x(1,b), b = " + std::to_string(b), beta(x, 1.0, b), log_complement(log_power), log_power));
  }
  // I_x(1/2, 1/2) = (2/pi) asin(sqrt(x)).
  for (const double x : {1e-20, 0.3, 0.96}) {
    const long double lower = 2.0L / pi * std::asin(std::sqrt(static_cast<long double>(x)));
    cases.push_back(by_values("I_x(1/2,1/2), x = " + std::to_string(x), beta(x, 0.5, 0.5), lower, 1.0L - lower));
  }
  // Whole parameters: the binomial sums, each side of the mean and far into both tails.
  struct Whole {
    double x;
    int a;
    int b;
  };
  for (const Whole& w : std::vector<Whole>{{0.2, 3, 5},
                                           {0.4, 10, 20},
                                           {0.35, 10, 20},
                                           {0.9, 25, 8},
                                           {1e-5, 40, 3},
                                           {0.97, 4, 60},
                                           {0.5, 30, 30},
                                           {0.999, 2, 50}}) {
    cases.push_back(
        by_values("I_x(" + std::to_string(w.a) + "," + std::to_string(w.b) + "), x = " + std::to_string(w.x),
                  beta(w.x, w.a, w.b), binomial_upper_sum(static_cast<long double>(w.x), w.a, w.b),
                  binomial_upper_sum(1.0L - static_cast<long double>(w.x), w.b, w.a)));
  }
  // I_1/2(a, a) = 1/2.
  for (const double a : {0.5, 7.25, 1e3, 5e6}) {
    cases.push_back(by_values("I_1/2(a,a), a = " + std::to_string(a), beta(0.5, a, a), 0.5L, 0.5L));
  }
  check_tails(cases);
}

TEST(StudentT, ClosedForms) {
  std::vector<TailCase> cases;
  const auto t = [](double x, double df) {
    return [=](bool lower_tail, bool log_p) { return pt(x, df, lower_tail, log_p); };
  };
  // One degree of freedom (Cauchy): P(T > x) = atan(1/x)/pi for x > 0.
  for (const double x : {0.1, 1.0, 12.5, 1e10, 1e300}) {
    const long double upper = std::atan(1.0L / static_cast<long double>(x)) / pi;
    cases.push_back(by_values("df 1, x = " + std::to_string(x), t(x, 1.0), 1.0L - upper, upper));
    cases.push_back(by_values("df 1, x = -" + std::to_string(x), t(-x, 1.0), upper, 1.0L - upper));
  }
  // Two: P(T > x) = 1/2 - x/(2 sqrt(2 + x^2)) = 1/(s (s + x)), s = sqrt(2 + x^2), for x > 0.
  for (const double x : {0.05, 1.5, 30.0, 1e8, 1e150}) {
    const long double lx = static_cast<long double>(x);
    const long double s = std::sqrt(2.0L + lx * lx);
    const long double upper = 1.0L / (s * (s + lx));
    cases.push_back(by_values("df 2, x = " + std::to_string(x), t(x, 2.0), 1.0L - upper, upper));
    cases.push_back(by_values("df 2, x = -" + std::to_string(x), t(-x, 2.0), upper, 1.0L - upper));
  }
  check_tails(cases);
}

TEST(FDist, ClosedForms) {
  std::vector<TailCase> cases;
  const auto f = [](double x, double df1, double df2) {
    return [=](bool lower_tail, bool log_p) { return pf(x, df1, df2, lower_tail, log_p); };
  };
  // F(2, 2): P(F <= x) = x / (1 + x).
  for (const double x : {1e-200, 0.3, 1.0, 7.0, 1e15}) {
    const long double lx = static_cast<long double>(x);
    cases.push_back(
        by_values("F(2,2), x = " + std::to_string(x), f(x, 2.0, 2.0), lx / (1.0L + lx), 1.0L / (1.0L + lx)));
  }
  // F(2, d2): P(F > x) = (1 + 2x/d2)^(-d2/2).
  for (const auto& [x, d2] : std::vector<std::pair<double, double>>{{3.0, 7.0}, {0.01, 1e3}, {50.0, 1e7}}) {
    const long double ld2 = static_cast<long double>(d2);
    const long double log_upper = -ld2 / 2.0L * std::log1p(2.0L * static_cast<long double>(x) / ld2);
    cases.push_back(
        by_logarithms("F(2,d2), d2 = " + std::to_string(d2), f(x, 2.0, d2), log_complement(log_upper), log_upper));
  }
  // F(d1, 2): P(F <= x) = (d1 x / (d1 x + 2))^(d1/2) = (1 + 2/(d1 x))^(-d1/2).
  for (const auto& [x, d1] : std::vector<std::pair<double, double>>{{3.0, 5.0}, {1e-3, 40.0}, {2e6, 1e7}}) {
    const long double ld1 = static_cast<long double>(d1);
    const long double log_lower = -ld1 / 2.0L * std::log1p(2.0L / (ld1 * static_cast<long double>(x)));
    cases.push_back(
        by_logarithms("F(d1,2), d1 = " + std::to_string(d1), f(x, d1, 2.0), log_lower, log_complement(log_lower)));
  }
  check_tails(cases);
}

// Large parameters near the mean, where the continued fraction needs the most terms and its
// lambda = a - (a + b) x cancels: python3-mpmath at 50 digits (the continued fraction in its
// own arithmetic, checked there against the quadrature of the density).
TEST(BetaIncomplete, LargeParametersNearTheMean) {
  struct Case {
    std::string name;
    std::function<double(bool lower_tail)> function;
    long double lower;
    long double upper;
  };
  const std::vector<Case> cases = {
      {"I(5e6, 5e6), x = 0.4999", [](bool lower) { return pbeta(0.4999, 5e6, 5e6, lower); },
       0.2635446315314410129170545L, 0.7364553684685589870829455L},
      {"I(5e6, 5e6), x = 0.4995", [](bool lower) { return pbeta(0.4995, 5e6, 5e6, lower); },
       0.0007826992164198150479606082L, 0.9992173007835801849520394L},
      {"I(5e6, 1/2), x = 0.9999999", [](bool lower) { return pbeta(0.9999999, 5e6, 0.5, lower); },
       0.3173105079902762101504929L, 0.6826894920097237898495071L},
      {"I(1e6, 2.3e6), x = 0.3031", [](bool lower) { return pbeta(0.3031, 1e6, 2.3e6, lower); },
       0.6085895815707410277874706L, 0.3914104184292589722125294L},
      {"I(3e4, 0.75), x = 0.99997", [](bool lower) { return pbeta(0.99997, 3e4, 0.75, lower); },
       0.2920088771041344465498975L, 0.7079911228958655534501025L},
      {"t, df 1e7, 1.2", [](bool lower) { return pt(1.2, 1e7, lower); }, 0.8849303155638728810627318L,
       0.1150696844361271189372682L},
      {"t, df 2e5, 4.5", [](bool lower) { return pt(4.5, 2e5, lower); }, 0.9999966004159077830993246L,
       0.000003399584092216900675362296L},
      {"F(1e7, 1e7), 1.0002", [](bool lower) { return pf(1.0002, 1e7, 1e7, lower); }, 0.6240731810276040476909282L,
       0.3759268189723959523090718L},
      {"F(2e5, 7e4), 1.05", [](bool lower) { return pf(1.05, 2e5, 7e4, lower); }, 0.9999999999999974417988843L,
       2.558201115714891044301727e-15L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_PRED_FORMAT3(RelativelyNear, c.function(true), c.lower, bound);
    EXPECT_PRED_FORMAT3(RelativelyNear, c.function(false), c.upper, bound);
  }
}

// Tails far below the smallest double, on the log scale, from closed forms: finite, and accurate.
TEST(BetaIncomplete, LogScaleFarBeyondTheDoubles) {
  struct Case {
    std::string name;
    double actual;
    long double expected;
  };
  const long double tiny = 1e-300L;
  const std::vector<Case> cases = {
      {"I_x(1e7, 1), x = 1e-300", pbeta(1e-300, 1e7, 1.0, true, true),
       1e7L * std::log(static_cast<long double>(1e-300))},
      {"1 - I_1/2(1, 1e7)", pbeta(0.5, 1.0, 1e7, false, true), 1e7L * std::log(0.5L)},
      {"P(T < -1e300), df 1", pt(-1e300, 1.0, true, true), std::log(std::atan(tiny) / pi)},
      {"P(T > 1e200), df 2", pt(1e200, 2.0, false, true), -std::log(2.0L) - 400.0L * std::log(10.0L)},
      {"P(F > 1e300), F(2, 2)", pf(1e300, 2.0, 2.0, false, true), -std::log1p(static_cast<long double>(1e300))},
      {"P(F > 1e4), F(2, 1e7)", pf(1e4, 2.0, 1e7, false, true), -5e6L * std::log1p(2e-3L)},
      // The other tail, 1 minus a tail far out: its logarithm is minus that tail.
      {"1 - I_x(1, 1), x = 1e-300", pbeta(1e-300, 1.0, 1.0, false, true), -tiny},
      {"P(T < 1e300), df 1", pt(1e300, 1.0, true, true), std::log1p(-std::atan(tiny) / pi)},
      {"P(F <= 1e300), F(2, 2)", pf(1e300, 2.0, 2.0, true, true), -std::log1p(tiny)},
      {"I_x(1e7, 1), x = 1 - 2^-40", pbeta(1.0 - 0x1p-40, 1e7, 1.0, false, true),
       std::log(-std::expm1(1e7L * std::log1p(-0x1p-40L)))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(std::isfinite(c.actual));
    EXPECT_PRED_FORMAT3(RelativelyNear, c.actual, c.expected, bound);
  }
}

// I_x(a, b) = 1 - I_{1-x}(b, a), with 1 - x exact; and P(F(1, df) > t^2) = P(|T| > t), each side
// computed from its own arguments.
TEST(BetaIncomplete, Identities) {
  struct Shape {
    double x;
    double a;
    double b;
  };
  for (const Shape& s : std::vector<Shape>{{0.75, 0.5, 0.5},
                                           {0.5 + 0x1p-20, 2.5, 1e3},
                                           {0.5 + 0x1p-12, 1e6, 1e6 + 0.5},
                                           {0.999, 3e5, 0.7},
                                           {0.5, 1e-3, 2.0},
                                           {0.625, 40.0, 12.0}}) {
    SCOPED_TRACE(std::to_string(s.x) + " " + std::to_string(s.a) + " " + std::to_string(s.b));
    for (const bool log_p : {false, true}) {
      EXPECT_PRED_FORMAT3(RelativelyNear, pbeta(s.x, s.a, s.b, true, log_p), pbeta(1.0 - s.x, s.b, s.a, false, log_p),
                          bound);
      EXPECT_PRED_FORMAT3(RelativelyNear, pbeta(s.x, s.a, s.b, false, log_p), pbeta(1.0 - s.x, s.b, s.a, true, log_p),
                          bound);
    }
  }
  for (const auto& [t, df] :
       std::vector<std::pair<double, double>>{{0.5, 3.0}, {2.0, 10.0}, {37.0, 1e7}, {1e100, 1.5}}) {
    SCOPED_TRACE("t = " + std::to_string(t) + ", df = " + std::to_string(df));
    EXPECT_PRED_FORMAT3(RelativelyNear, pf(t * t, 1.0, df, false, false), 2.0 * pt(t, df, false, false), bound);
    EXPECT_PRED_FORMAT3(RelativelyNear, pf(t * t, 1.0, df, false, true),
                        std::log(2.0L) + static_cast<long double>(pt(-t, df, true, true)), bound);
  }
}

// Published critical values: Student's t and F tables, and Pope's tau for r = 37 redundant
// observations at alpha = 0.05 (tau = sqrt(r x), x the beta(1/2, (r-1)/2) quantile).
TEST(StudentT, PublishedCriticalValues) {
  EXPECT_NEAR(qt(0.975, 10.0), 2.228138852, 5e-10);
  EXPECT_NEAR(qt(0.025, 10.0), -2.228138852, 5e-10);
  EXPECT_NEAR(qt(0.995, 1.0), 63.657, 5e-4);
  EXPECT_NEAR(qt(0.05, 30.0, false), 1.697, 5e-4);
  EXPECT_NEAR(std::sqrt(37.0 * qbeta(0.95, 0.5, 18.0)), 1.9478, 5e-5);
}

TEST(FDist, PublishedCriticalValues) {
  EXPECT_NEAR(qf(0.975, 20.0, 20.0), 2.464484, 5e-7);
  EXPECT_NEAR(qf(0.05, 5.0, 10.0, false), 3.3258, 5e-5);
}

// The quantiles invert the tails: q(p(x)) = x, in the direction where the quantile is well
// conditioned, into the far tails and on the log scale.
TEST(BetaIncomplete, QuantilesInvertTheTails) {
  struct Case {
    double x;
    double a;
    double b;
  };
  for (const Case& c : std::vector<Case>{{1e-200, 0.5, 3.0},
                                         {0.01, 2.0, 2.0},
                                         {0.4999, 5e6, 5e6},
                                         {0.9, 1e3, 0.5},
                                         {1e-9, 0.5, 5e6},
                                         {0.7, 1.5, 0.6}}) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
    for (const bool lower_tail : {true, false}) {
      EXPECT_PRED_FORMAT3(RelativelyNear, qbeta(pbeta(c.x, c.a, c.b, lower_tail, true), c.a, c.b, lower_tail, true),
                          c.x, bound);
    }
  }
}

TEST(StudentT, QuantilesInvertTheTails) {
  for (const auto& [t, df] : std::vector<std::pair<double, double>>{
           {-1e150, 1.0}, {-37.5, 1e7}, {2.5, 3.0}, {40.0, 7.5}, {1e30, 2.0}, {-0.8, 0.3}, {5.0, 1e5}}) {
    SCOPED_TRACE("t = " + std::to_string(t) + ", df = " + std::to_string(df));
    for (const bool lower_tail : {true, false}) {
      EXPECT_PRED_FORMAT3(RelativelyNear, qt(pt(t, df, lower_tail, true), df, lower_tail, true), t, bound);
    }
    // As a probability, the tail beyond t (the other one is 1 minus it, rounded).
    const bool beyond = t < 0.0;
    EXPECT_PRED_FORMAT3(RelativelyNear, qt(pt(t, df, beyond, false), df, beyond, false), t, bound);
  }
  EXPECT_EQ(qt(0.5, 4.0), 0.0);
  EXPECT_EQ(qt(std::log(0.5), 1e7, false, true), 0.0);
}

// Near the median, the quantile is relatively as accurate as the tail's distance from 1/2: given
// as log p = -0.6931 of the upper tail, the lower tail 1 - e^p must be formed to far more than a
// double (python3-mpmath at 50 digits).
TEST(StudentT, QuantileNearTheMedianOnTheLogScale) {
  EXPECT_PRED_FORMAT3(RelativelyNear, qt(-0.6931, 10.0, false, true), -6.062793162700997488756919e-5L, bound);
  EXPECT_PRED_FORMAT3(RelativelyNear, qt(-0.6931, 10.0, true, true), 6.062793162700997488756919e-5L, bound);
}

TEST(FDist, QuantilesInvertTheTails) {
  struct Case {
    double f;
    double df1;
    double df2;
  };
  for (const Case& c :
       std::vector<Case>{{1e-8, 3.0, 5.0}, {4.2, 10.0, 1e7}, {1e5, 1e6, 2.0}, {1.0002, 1e7, 1e7}, {1e-100, 1.0, 1.0}}) {
    SCOPED_TRACE(std::to_string(c.f) + " " + std::to_string(c.df1) + " " + std::to_string(c.df2));
    for (const bool lower_tail : {true, false}) {
      EXPECT_PRED_FORMAT3(RelativelyNear, qf(pf(c.f, c.df1, c.df2, lower_tail, true), c.df1, c.df2, lower_tail, true),
                          c.f, bound);
    }
  }
}

// qf(p, d1, d2) = 1 / qf(1 - p, d2, d1): the lower quantile of F(d1, d2) against the upper one of
// F(d2, d1) at the same p.
TEST(FDist, ReciprocalQuantiles) {
  for (const auto& [p, d1, d2] : std::vector<std::tuple<double, double, double>>{
           {0.05, 3.0, 8.0}, {1e-10, 1.0, 40.0}, {0.3, 1e7, 25.0}, {1e-300, 12.0, 2.5}, {0.99, 0.7, 1e4}}) {
    SCOPED_TRACE(std::to_string(p) + " " + std::to_string(d1) + " " + std::to_string(d2));
    EXPECT_PRED_FORMAT3(RelativelyNear, qf(p, d1, d2), 1.0L / static_cast<long double>(qf(p, d2, d1, false)), bound);
  }
}

// Arguments outside the domain give NaN; the ends of the support are R's.
TEST(BetaIncomplete, DomainAndEnds) {
  const double above = max_degrees_of_freedom * (1.0 + 0x1p-50);
  const std::vector<std::pair<std::string, double>> not_numbers = {
      {"pbeta a = 0", pbeta(0.5, 0.0, 1.0)},
      {"pbeta b < 0", pbeta(0.5, 1.0, -2.0)},
      {"pbeta x NaN", pbeta(nan, 1.0, 1.0)},
      {"pbeta a NaN", pbeta(0.5, nan, 1.0)},
      {"pbeta a above the largest", pbeta(0.5, above, 1.0)},
      {"pbeta b infinite", pbeta(0.5, 1.0, infinity)},
      {"qbeta p < 0", qbeta(-0.1, 2.0, 3.0)},
      {"qbeta p > 1", qbeta(1.1, 2.0, 3.0)},
      {"qbeta log p > 0", qbeta(0.1, 2.0, 3.0, true, true)},
      {"qbeta p NaN", qbeta(nan, 2.0, 3.0)},
      {"qbeta b = 0", qbeta(0.5, 2.0, 0.0)},
      {"pt df = 0", pt(1.0, 0.0)},
      {"pt df < 0", pt(1.0, -3.0)},
      {"pt df above the largest", pt(1.0, above)},
      {"pt x NaN", pt(nan, 3.0)},
      {"qt df NaN", qt(0.3, nan)},
      {"qt p > 1", qt(2.0, 3.0)},
      {"pf df1 = 0", pf(1.0, 0.0, 3.0)},
      {"pf df2 above the largest", pf(1.0, 3.0, above)},
      {"pf x NaN", pf(nan, 3.0, 3.0)},
      {"qf p < 0", qf(-1e-300, 3.0, 3.0)},
      {"qf df2 < 0", qf(0.5, 3.0, -1.0)},
  };
  for (const auto& [name, value] : not_numbers) EXPECT_TRUE(std::isnan(value)) << name << " = " << value;

  struct End {
    std::string name;
    double actual;
    double expected;
  };
  const std::vector<End> ends = {
      {"pbeta(0)", pbeta(0.0, 2.0, 3.0), 0.0},
      {"pbeta(-1)", pbeta(-1.0, 2.0, 3.0), 0.0},
      {"pbeta(1)", pbeta(1.0, 2.0, 3.0), 1.0},
      {"pbeta(2), upper", pbeta(2.0, 2.0, 3.0, false), 0.0},
      {"pbeta(0), upper, log", pbeta(0.0, 2.0, 3.0, false, true), 0.0},
      {"pbeta(0), log", pbeta(0.0, 2.0, 3.0, true, true), -infinity},
      {"qbeta(0)", qbeta(0.0, 2.0, 3.0), 0.0},
      {"qbeta(1)", qbeta(1.0, 2.0, 3.0), 1.0},
      {"qbeta(0), upper", qbeta(0.0, 2.0, 3.0, false), 1.0},
      {"qbeta(log 0)", qbeta(-infinity, 2.0, 3.0, true, true), 0.0},
      {"pt(0)", pt(0.0, 5.0), 0.5},
      {"pt(-inf)", pt(-infinity, 5.0), 0.0},
      {"pt(inf), upper", pt(infinity, 5.0, false), 0.0},
      {"qt(0)", qt(0.0, 5.0), -infinity},
      {"qt(1)", qt(1.0, 5.0), infinity},
      {"qt(1), upper", qt(1.0, 5.0, false), -infinity},
      {"pf(0)", pf(0.0, 2.0, 3.0), 0.0},
      {"pf(-1), upper", pf(-1.0, 2.0, 3.0, false), 1.0},
      {"pf(inf)", pf(infinity, 2.0, 3.0), 1.0},
      {"qf(0)", qf(0.0, 2.0, 3.0), 0.0},
      {"qf(1)", qf(1.0, 2.0, 3.0), infinity},
  };
  for (const End& e : ends) EXPECT_EQ(e.actual, e.expected) << e.name;
}

// Extreme parameters and arguments: every function returns a probability or a point of the support
// (no NaN, no hang), and the two tails still add up to 1.
TEST(BetaIncomplete, ExtremeArgumentsStayInRange) {
  const std::vector<double> shapes = {1e-300, 1e-10, 0.5, 1.0, 3.7, 1e7};
  const std::vector<double> points = {5e-324, 1e-300, 1e-8, 0.5, 1.0 - 1e-12, 1.0 - 0x1p-53};
  for (const double a : shapes) {
    for (const double b : shapes) {
      for (const double x : points) {
        SCOPED_TRACE(std::to_string(x) + " " + std::to_string(a) + " " + std::to_string(b));
        const double lower = pbeta(x, a, b);
        const double upper = pbeta(x, a, b, false);
        ASSERT_TRUE(lower >= 0.0 && lower <= 1.0) << lower;
        ASSERT_TRUE(upper >= 0.0 && upper <= 1.0) << upper;
        EXPECT_NEAR(lower + upper, 1.0, 1e-15);
        EXPECT_LE(pbeta(x, a, b, true, true), 0.0);
        const double q = qbeta(x, a, b);
        EXPECT_TRUE(q >= 0.0 && q <= 1.0) << q;
        const double t = (x - 0.5) * 1e10;
        EXPECT_FALSE(std::isnan(pt(t, a, true, true)));
        EXPECT_FALSE(std::isnan(qt(x, b)));
        const double f = x * 1e300;
        const double tail = pf(f, a, b, false);
        EXPECT_TRUE(tail >= 0.0 && tail <= 1.0) << tail;
        EXPECT_GE(qf(x, a, b, false), 0.0);
      }
    }
  }
}

}  // namespace
}  // namespace quiquadrado::exact
