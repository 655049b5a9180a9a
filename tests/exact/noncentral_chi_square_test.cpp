// The non-central chi-square distribution against what is known of it without its Poisson
// mixture: the central distribution at non-centrality 0, the two normal tails that make up one
// degree of freedom, values of the mixture summed by python3-mpmath at 50 digits, Baarda's
// B-method numbers, and the identities between its functions (the tails add up to 1, the
// quantile inverts the tail); and R's conventions outside the domain.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "exact/distributions.hpp"

namespace quiquadrado::exact {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The accuracy the function is held to: relative, for a tail down to 1e-300 and for the
// logarithm of one beyond.
constexpr double bound = 1e-12;

::testing::AssertionResult RelativelyNear(const char* actual_text, const char* expected_text, const char*,
                                          double actual, double expected, double tolerance) {
  const double relative = std::fabs(actual - expected) / std::fabs(expected);
  if (relative <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual_text << " = " << actual << " differs from " << expected_text << " = "
                                       << expected << " by " << relative << " relative, more than " << tolerance;
}

TEST(NoncentralChiSquare, ZeroNoncentralityIsTheCentralDistribution) {
  struct Case {
    double x;
    double df;
  };
  const std::vector<Case> cases = {{1e-300, 0.3}, {0.5, 1.0}, {3.84, 1.0},  {2.0, 2.0},   {18.307, 10.0},
                                   {1e-3, 10.0},  {300.0, 10.0}, {95.0, 120.5}, {1e6, 1e6}, {2e4, 3.0}};
  for (const Case& c : cases) {
    for (const bool lower_tail : {true, false}) {
      for (const bool log_p : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << ", df " << c.df << ", lower " << lower_tail << ", log "
                                          << log_p);
        EXPECT_EQ(pnchisq(c.x, c.df, 0.0, lower_tail, log_p), pchisq(c.x, c.df, lower_tail, log_p));
      }
    }
    for (const double p : {1e-300, 0.01, 0.5, 0.95}) {
      EXPECT_EQ(qnchisq(p, c.df, 0.0, false, false), qchisq(p, c.df, false, false)) << "df " << c.df << ", p " << p;
      EXPECT_EQ(qnchisq(p, c.df, 0.0, true, false), qchisq(p, c.df, true, false)) << "df " << c.df << ", p " << p;
    }
  }
}

// With one degree of freedom X = (Z + sqrt(ncp))^2, Z standard normal:
// P(X <= x) = Phi(sqrt(x) - sqrt(ncp)) - Phi(-sqrt(x) - sqrt(ncp)), and the upper tail is the
// sum of the two normal tails beyond. Held to the library's own normal distribution where the
// lower tail's difference loses at most a bit (its second term is below half the first).
TEST(NoncentralChiSquare, OneDegreeOfFreedomIsTwoNormalTails) {
  struct Case {
    double x;
    double ncp;
  };
  const std::vector<Case> cases = {{0.5, 0.25}, {3.84, 1.0},   {10.0, 4.0},   {25.0, 9.0},    {2.0, 20.0},
                                   {40.0, 3.0}, {100.0, 50.0}, {500.0, 30.0}, {1500.0, 900.0}, {9000.0, 1e4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << ", ncp " << c.ncp);
    const double root = std::sqrt(c.x);
    const double shift = std::sqrt(c.ncp);
    const double lower = pnorm(root - shift) - pnorm(-root - shift);
    const double upper = pnorm(root - shift, false) + pnorm(-root - shift);
    ASSERT_LT(pnorm(-root - shift), 0.5 * pnorm(root - shift));
    EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(c.x, 1.0, c.ncp), lower, bound);
    EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(c.x, 1.0, c.ncp, false), upper, bound);
    if (upper < 0.5) {
      EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(c.x, 1.0, c.ncp, false, true), std::log(upper), bound);
    }
  }
}

// The same closed form evaluated by python3-mpmath at 800 digits (its ncdf), where the library's
// normal distribution would not do: a lower tail that is a difference of two nearly equal
// terms, and tails far below the smallest double, given by their logarithms. Beyond x = 1e10
// or so the upper tail comes from the density's asymptotic form.
TEST(NoncentralChiSquare, OneDegreeOfFreedomAgainstMpmath) {
  struct Case {
    double x;
    double ncp;
    double lower;
    double upper;
  };
  const std::vector<Case> tails = {
      {0.5, 2.0, 2.2280263433113209469e-1, 7.7719736566886790531e-1},
      {3.84, 10.0, 1.1454880147335018993e-1, 8.8545119852664981007e-1},
      {10.8276, 17.07457, 2.0000404100483505594e-1, 7.9999595899516494406e-1},
      {50.0, 20.0, 9.9532428325867733757e-1, 4.6757167413226624273e-3},
      {1e-06, 5.0, 6.5494396738434254602e-5, 9.9993450560326156575e-1},
      {0.01, 0.001, 7.9615989188401821696e-2, 9.203840108115981783e-1},
  };
  for (const Case& c : tails) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << ", ncp " << c.ncp);
    EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(c.x, 1.0, c.ncp), c.lower, bound);
    EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(c.x, 1.0, c.ncp, false), c.upper, bound);
  }
  EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(200.0, 1.0, 1.0, false), 9.4410662875741866843e-40, bound);

  struct LogCase {
    double x;
    double ncp;
    bool lower_tail;
    double log_tail;
  };
  const std::vector<LogCase> logs = {
      {1e-10, 1000.0, true, -5.1173871680096495589e+2},
      {1e-200, 1.0, true, -2.3098430065204929584e+2},
      {1e-300, 100.0, true, -3.9561355530175158002e+2},
      {2000.0, 100.0, false, -6.0725352584793419548e+2},
      {1e6, 1e4, false, -4.0500772133453109307e+5},
      {2e9, 0.01, false, -9.9999553949618780681e+8},
      {1e12, 1000.0, false, -4.9996837773813273367e+11},
      {1e15, 1.0, false, -4.9999996837724208664e+14},
      {1e300, 100.0, false, -5.0000000000000002625e+299},
  };
  for (const LogCase& c : logs) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << ", ncp " << c.ncp << ", lower " << c.lower_tail);
    EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(c.x, 1.0, c.ncp, c.lower_tail, true), c.log_tail, bound);
  }
}

// The Poisson mixture summed by python3-mpmath at 50 digits (each incomplete gamma function by
// its series or continued fraction, the mixture in the direction in which its terms only add).
TEST(NoncentralChiSquare, MixtureAgainstMpmath) {
  struct Case {
    double x;
    double df;
    double ncp;
    double lower;
    double upper;
  };
  const std::vector<Case> tails = {
      {18.987, 10.0, 17.07457, 1.9999695583167267605e-1, 8.0000304416832732395e-1},
      {0.01, 3.0, 0.5, 2.0661397010943208032e-4, 9.9979338602989056792e-1},
      {60.0, 3.0, 0.5, 9.9999999998919670835e-1, 1.080329164649560306e-11},
      {25.0, 2.0, 7.5, 9.832793276357723647e-1, 1.6720672364227635301e-2},
      {700.0, 100.0, 1000.0, 3.0960670006437707172e-12, 9.99999999996903933e-1},
      {1600.0, 100.0, 1000.0, 9.9999999999861635107e-1, 1.3836489256414221364e-12},
      {1e-06, 0.5, 50.0, 4.0744000574535359752e-13, 9.9999999999959255999e-1},
      {11000.0, 1000.0, 1e4, 5.0191576239993789177e-1, 4.9808423760006210823e-1},
      {102000.0, 25.5, 1e5, 9.9905845161337079316e-1, 9.415483866292068434e-4},
      {5e6, 5e6, 3.0, 4.9970563472221142226e-1, 5.0029436527778857774e-1},
      // The shape of the sum's first incomplete gamma function, a + i, is not a double here: its
      // rounding alone would move the tail by 2e-12.
      {536553.0, 494835.254, 79258.3, 2.0436289738284669449e-247, 1.0},
      {615234.0, 515950.633, 57319.6, 1.0, 5.5458613499478215425e-292},
  };
  for (const Case& c : tails) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << ", df " << c.df << ", ncp " << c.ncp);
    EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(c.x, c.df, c.ncp), c.lower, bound);
    EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(c.x, c.df, c.ncp, false), c.upper, bound);
    // The logarithm of a tail near 1 from the other one, which keeps its digits.
    const double log_lower = c.lower < 0.5 ? std::log(c.lower) : std::log1p(-c.upper);
    const double log_upper = c.upper < 0.5 ? std::log(c.upper) : std::log1p(-c.lower);
    EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(c.x, c.df, c.ncp, true, true), log_lower, bound);
    EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(c.x, c.df, c.ncp, false, true), log_upper, bound);
  }

  struct LogCase {
    double x;
    double df;
    double ncp;
    bool lower_tail;
    double log_tail;
  };
  const std::vector<LogCase> logs = {
      {3000.0, 10.0, 100.0, false, -9.9935832461321257127e+2},
      {0.001, 10.0, 100.0, true, -9.2788255326784828126e+1},
      {25000.0, 4.0, 1e4, false, -1.6929059806809767968e+3},
      {2000.0, 4.0, 1e4, true, -1.5340034658635589441e+3},
      {8.5e5, 1e6, 1000.0, true, -6.3402338900562342311e+3},
      {1.2e6, 1e6, 1000.0, false, -8.7454457598850441829e+3},
  };
  for (const LogCase& c : logs) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << ", df " << c.df << ", ncp " << c.ncp << ", lower "
                                      << c.lower_tail);
    EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(c.x, c.df, c.ncp, c.lower_tail, true), c.log_tail, bound);
    EXPECT_EQ(pnchisq(c.x, c.df, c.ncp, !c.lower_tail), 1.0);
    if (c.log_tail < -746.0) {
      EXPECT_EQ(pnchisq(c.x, c.df, c.ncp, c.lower_tail), 0.0);
    } else {
      EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(c.x, c.df, c.ncp, c.lower_tail), std::exp(c.log_tail), bound);
    }
  }
}

// Baarda's B-method: a level of 0.001 for the one-dimensional test and a power of 0.80 give the
// non-centrality lambda0 = (z(1 - 0.001/2) + z(0.80))^2 = 17.0746468051892 (python3-mpmath), and
// the test of 10 degrees of freedom with the same power and lambda0 the critical value
// c = 10 x 1.8987 at the level 0.0404 (Baarda, 1968; the B-method's tables give 0.040 and
// 1.90).
TEST(NoncentralChiSquare, BaardaBMethod) {
  const double z = qnorm(0.001 / 2.0, false);
  const double lambda0 = std::pow(z + qnorm(0.80), 2.0);
  EXPECT_PRED_FORMAT3(RelativelyNear, lambda0, 17.0746468051892420, 1e-14);
  // One degree of freedom: the power at the critical value z^2 is Phi(z(0.80)) plus the far
  // normal tail Phi(-2z - z(0.80)) = 5.7e-14.
  EXPECT_NEAR(pnchisq(z * z, 1.0, lambda0, false), 0.80, 1e-13);
  EXPECT_NEAR(pnchisq(3.29053 * 3.29053, 1.0, lambda0, false), 0.80, 1e-5);
  EXPECT_PRED_FORMAT3(RelativelyNear, qnchisq(0.80, 1.0, lambda0, false), z * z, bound);
  const double c = qnchisq(0.80, 10.0, lambda0, false);
  EXPECT_NEAR(c / 10.0, 1.8987, 0.5e-4);
  EXPECT_NEAR(pchisq(c, 10.0, false), 0.0404, 0.5e-4);
  // The same to the digits of python3-mpmath's root of the mixture.
  EXPECT_PRED_FORMAT3(RelativelyNear, c, 18.987146895498058696, bound);
  EXPECT_PRED_FORMAT3(RelativelyNear, pchisq(c, 10.0, false), 0.040426240301639751254, bound);
}

struct Parameters {
  double df;
  double ncp;
};

const std::vector<Parameters>& parameters() {
  static const std::vector<Parameters> all = {{1.0, 0.5},   {1.0, 17.07},  {2.0, 3.0},     {3.5, 0.01},
                                              {10.0, 100.0}, {0.4, 40.0}, {100.0, 2.0},   {250.5, 1e4},
                                              {5.0, 1e5},   {1e5, 1e3},    {1e7, 1e5}};
  return all;
}

// q(p) is the x whose tail is p, and p(q(p)) gives p back, for either tail, from the middle out
// to tails far below the smallest double (as logarithms), where x is a normal double.
TEST(NoncentralChiSquare, QuantilesInvertTheTails) {
  for (const Parameters& parameter : parameters()) {
    for (const bool lower_tail : {true, false}) {
      for (const double log_p : {-0.1, -0.6931, -3.0, -40.0, -700.0, -5000.0}) {
        SCOPED_TRACE(::testing::Message() << "df " << parameter.df << ", ncp " << parameter.ncp << ", lower "
                                          << lower_tail << ", log p " << log_p);
        const double x = qnchisq(log_p, parameter.df, parameter.ncp, lower_tail, true);
        ASSERT_TRUE(x >= 0.0 && x < infinity) << x;
        if (x < std::numeric_limits<double>::min()) {
          // A lower tail whose quantile lies below the normal doubles: at the smallest one the
          // tail is still above p.
          EXPECT_TRUE(lower_tail);
          EXPECT_GT(pnchisq(std::numeric_limits<double>::min(), parameter.df, parameter.ncp, true, true), log_p);
          continue;
        }
        EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(x, parameter.df, parameter.ncp, lower_tail, true), log_p, bound);
        if (log_p > -700.0) {
          const double p = std::exp(log_p);
          EXPECT_PRED_FORMAT3(RelativelyNear, qnchisq(p, parameter.df, parameter.ncp, lower_tail, false), x, bound);
        }
      }
    }
  }
}

// x -> p(x) -> q(p(x)) gives x back, where the tail changes fast enough with x for p to pin it
// down.
TEST(NoncentralChiSquare, QuantileOfTheTailIsTheArgument) {
  struct Case {
    double x;
    double df;
    double ncp;
  };
  const std::vector<Case> cases = {{1.0, 1.0, 0.5},     {10.0, 1.0, 17.07},  {30.0, 1.0, 17.07}, {0.5, 3.5, 0.01},
                                   {150.0, 10.0, 100.0}, {60.0, 10.0, 100.0}, {9e3, 250.5, 1e4}, {1.1e4, 250.5, 1e4},
                                   {1.6e3, 1e3, 100.0},  {1e-3, 2.0, 3.0},    {40.0, 2.0, 3.0}};
  for (const Case& c : cases) {
    for (const bool lower_tail : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "x " << c.x << ", df " << c.df << ", ncp " << c.ncp << ", lower "
                                        << lower_tail);
      const double log_p = pnchisq(c.x, c.df, c.ncp, lower_tail, true);
      EXPECT_PRED_FORMAT3(RelativelyNear, qnchisq(log_p, c.df, c.ncp, lower_tail, true), c.x, bound);
    }
  }
}

TEST(NoncentralChiSquare, TailsAddUpToOne) {
  for (const Parameters& parameter : parameters()) {
    const double mean = parameter.df + parameter.ncp;
    const double deviation = std::sqrt(2.0 * (parameter.df + 2.0 * parameter.ncp));
    for (const double k : {-3.0, -1.0, -0.1, 0.0, 0.3, 1.0, 2.0, 5.0}) {
      const double x = mean + k * deviation;
      if (!(x > 0.0)) continue;
      SCOPED_TRACE(::testing::Message() << "x " << x << ", df " << parameter.df << ", ncp " << parameter.ncp);
      const double lower = pnchisq(x, parameter.df, parameter.ncp);
      const double upper = pnchisq(x, parameter.df, parameter.ncp, false);
      EXPECT_NEAR(lower + upper, 1.0, 4e-16);
      EXPECT_PRED_FORMAT3(RelativelyNear, std::exp(pnchisq(x, parameter.df, parameter.ncp, true, true)), lower, 1e-14);
      EXPECT_PRED_FORMAT3(RelativelyNear, std::exp(pnchisq(x, parameter.df, parameter.ncp, false, true)), upper, 1e-14);
    }
  }
}

TEST(NoncentralChiSquare, InvalidArgumentsGiveNaN) {
  for (const bool log_p : {false, true}) {
    for (const bool lower_tail : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "lower " << lower_tail << ", log " << log_p);
      EXPECT_TRUE(std::isnan(pnchisq(nan, 3.0, 1.0, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(pnchisq(1.0, nan, 1.0, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(pnchisq(1.0, 3.0, nan, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(pnchisq(1.0, 0.0, 1.0, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(pnchisq(1.0, -2.0, 1.0, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(pnchisq(1.0, 1.0000001e7, 1.0, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(pnchisq(1.0, infinity, 1.0, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(pnchisq(1.0, 3.0, -1e-300, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(pnchisq(1.0, 3.0, 1.0000001e5, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(pnchisq(1.0, 3.0, infinity, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(pnchisq(1.0, 0.0, 0.0, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(qnchisq(nan, 3.0, 1.0, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(qnchisq(log_p ? -0.5 : 0.5, 0.0, 1.0, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(qnchisq(log_p ? -0.5 : 0.5, 2e7, 1.0, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(qnchisq(log_p ? -0.5 : 0.5, 3.0, -1.0, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(qnchisq(log_p ? -0.5 : 0.5, 3.0, 2e5, lower_tail, log_p)));
      EXPECT_TRUE(std::isnan(qnchisq(log_p ? -0.5 : 0.5, 3.0, nan, lower_tail, log_p)));
    }
  }
  EXPECT_TRUE(std::isnan(qnchisq(-0.1, 3.0, 1.0)));
  EXPECT_TRUE(std::isnan(qnchisq(1.1, 3.0, 1.0)));
  EXPECT_TRUE(std::isnan(qnchisq(1e-300, 3.0, 1.0, true, true)));
}

// R's conventions: no mass below 0 or at +inf; q(0) and q(1) are the ends of the support.
TEST(NoncentralChiSquare, EndsOfTheSupport) {
  for (const double x : {-infinity, -1.0, 0.0}) {
    EXPECT_EQ(pnchisq(x, 3.0, 2.0), 0.0);
    EXPECT_EQ(pnchisq(x, 3.0, 2.0, false), 1.0);
    EXPECT_EQ(pnchisq(x, 3.0, 2.0, true, true), -infinity);
    EXPECT_EQ(pnchisq(x, 3.0, 2.0, false, true), 0.0);
  }
  EXPECT_EQ(pnchisq(infinity, 3.0, 2.0), 1.0);
  EXPECT_EQ(pnchisq(infinity, 3.0, 2.0, false), 0.0);
  EXPECT_EQ(pnchisq(infinity, 3.0, 2.0, false, true), -infinity);
  EXPECT_EQ(qnchisq(0.0, 3.0, 2.0), 0.0);
  EXPECT_EQ(qnchisq(1.0, 3.0, 2.0), infinity);
  EXPECT_EQ(qnchisq(1.0, 3.0, 2.0, false), 0.0);
  EXPECT_EQ(qnchisq(0.0, 3.0, 2.0, false), infinity);
  EXPECT_EQ(qnchisq(-infinity, 3.0, 2.0, true, true), 0.0);
  EXPECT_EQ(qnchisq(0.0, 3.0, 2.0, true, true), infinity);
}

// Far out the tails are kept as logarithms: finite, and falling as the argument moves out, to
// the ends of the doubles and of the domain (whose sums are bounded, so that none of these
// runs for long).
TEST(NoncentralChiSquare, FarTailsOnTheLogScale) {
  const std::vector<Parameters> extremes = {{1e-3, 1e-3}, {0.5, 1e5},    {1e7, 1e-3},
                                            {1e7, 1e5},   {3.0, 1e-300}, {0.5, 1e-300}};
  for (const Parameters& parameter : extremes) {
    SCOPED_TRACE(::testing::Message() << "df " << parameter.df << ", ncp " << parameter.ncp);
    double previous = 0.0;
    for (const double x : {1e8, 1e10, 1e15, 1e30, 1e100, 1e300, std::numeric_limits<double>::max()}) {
      const double log_upper = pnchisq(x, parameter.df, parameter.ncp, false, true);
      EXPECT_TRUE(std::isfinite(log_upper)) << "x " << x;
      EXPECT_LT(log_upper, previous) << "x " << x;
      EXPECT_EQ(pnchisq(x, parameter.df, parameter.ncp, false), 0.0) << "x " << x;
      previous = log_upper;
    }
    previous = 0.0;
    for (const double x : {1e-3, 1e-30, 1e-100, 1e-300}) {
      const double log_lower = pnchisq(x, parameter.df, parameter.ncp, true, true);
      EXPECT_TRUE(std::isfinite(log_lower)) << "x " << x;
      EXPECT_LT(log_lower, previous) << "x " << x;
      previous = log_lower;
    }
    if (parameter.ncp < 1e-100) {
      // A non-centrality of 1e-300 leaves the central distribution's tails, however far out.
      for (const double x : {1e16, 1e30}) {
        EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(x, parameter.df, parameter.ncp, false, true),
                            pchisq(x, parameter.df, false, true), 1e-15)
            << "x " << x;
      }
    }
    for (const double log_p : {-1e4, -1e8, -1e15}) {
      const double upper = qnchisq(log_p, parameter.df, parameter.ncp, false, true);
      EXPECT_TRUE(upper > 0.0 && upper < infinity) << "log p " << log_p;
      EXPECT_PRED_FORMAT3(RelativelyNear, pnchisq(upper, parameter.df, parameter.ncp, false, true), log_p, bound);
      const double lower = qnchisq(log_p, parameter.df, parameter.ncp, true, true);
      EXPECT_TRUE(lower >= 0.0 && lower < infinity) << "log p " << log_p;
    }
  }
}

}  // namespace
}  // namespace quiquadrado::exact
