// The variance-factor test: its decisions on both sides and on the boundary, each refusal, its
// critical values against published tables and the closed form for 2 degrees of freedom, its
// p-values against the finite sums of the distribution, and the long double reference up to the
// largest n.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "exact/closed_forms.hpp"
#include "exact/exact_chi_square.hpp"
#include "exact/variance_factor_test.hpp"

namespace quiquadrado::exact {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

VarianceFactorTest made(double alpha, double n, double s0_posterior, double s0_prior) {
  const auto outcome = variance_factor_test(alpha, n, s0_posterior, s0_prior);
  if (const Refusal* refusal = std::get_if<Refusal>(&outcome)) {
    ADD_FAILURE() << "refused: " << code(*refusal) << " (" << alpha << ", " << n << ", " << s0_posterior << ", "
                  << s0_prior << ")";
    return {};
  }
  return std::get<VarianceFactorTest>(outcome);
}

double relative(double actual, double expected) { return std::fabs(actual / expected - 1.0); }

TEST(VarianceFactorTest, DecidesOnEitherSide) {
  // alpha 0.05, n 10, sigma0^2 1: the critical values are 3.2470 and 20.4832.
  struct Case {
    double s0_posterior;
    double statistic;
    Decision decision;
  };
  for (const Case& c : {Case{1.8, 18.0, Decision::accepted}, Case{2.5, 25.0, Decision::rejected_above},
                        Case{0.2, 2.0, Decision::rejected_below}, Case{1.0, 10.0, Decision::accepted}}) {
    const VarianceFactorTest test = made(0.05, 10.0, c.s0_posterior, 1.0);
    EXPECT_EQ(test.statistic, c.statistic) << c.s0_posterior;
    EXPECT_EQ(code(test.decision), code(c.decision)) << c.s0_posterior;
    EXPECT_NEAR(test.lower, 3.2470, 0.00005);
    EXPECT_NEAR(test.upper, 20.4832, 0.00005);
    // The p-value of the finite sum, an independent road to the same tails.
    const long double upper_tail = upper_tail_even(static_cast<long double>(c.statistic), 10);
    const long double expected = 2.0L * std::fmin(upper_tail, 1.0L - upper_tail);
    EXPECT_LT(relative(test.p_value, static_cast<double>(expected)), 1e-14) << c.s0_posterior;
  }
  // The example's p-value to 4 significant digits.
  EXPECT_NEAR(made(0.05, 10.0, 1.8, 1.0).p_value, 0.1099, 0.00005);
}

TEST(VarianceFactorTest, TheStatisticIsFormedFromBothFactors) {
  const VarianceFactorTest test = made(0.05, 8.0, 3.0, 0.5);
  EXPECT_EQ(test.statistic, 48.0);
  EXPECT_EQ(test.decision, Decision::rejected_above);
  EXPECT_EQ(made(0.05, 8.0, 3.0, 4.0).statistic, 6.0);
  // Left to right, n s0^2 first: (3 x 0.7) / 0.7 is 2.9999999999999996, 3 x (0.7 / 0.7) would be 3.
  EXPECT_EQ(made(0.05, 3.0, 0.7, 0.7).statistic, 2.9999999999999996);
}

TEST(VarianceFactorTest, AStatisticOnACriticalValueIsAccepted) {
  // With sigma0^2 = n a power of two the statistic is s0^2 exactly, so it can be put on a
  // critical value, and one unit in the last place beyond it.
  for (double n : {1.0, 2.0, 16.0, 1024.0}) {
    for (double alpha : {0.01, 0.05, 0.2}) {
      const VarianceFactorTest first = made(alpha, n, 1.0, 1.0);
      const VarianceFactorTest on_lower = made(alpha, n, first.lower, n);
      EXPECT_EQ(on_lower.statistic, first.lower);
      EXPECT_EQ(on_lower.decision, Decision::accepted) << n << " " << alpha;
      const VarianceFactorTest on_upper = made(alpha, n, first.upper, n);
      EXPECT_EQ(on_upper.statistic, first.upper);
      EXPECT_EQ(on_upper.decision, Decision::accepted) << n << " " << alpha;
      EXPECT_EQ(made(alpha, n, std::nextafter(first.lower, 0.0), n).decision, Decision::rejected_below);
      EXPECT_EQ(made(alpha, n, std::nextafter(first.upper, infinity), n).decision, Decision::rejected_above);
      // On a critical value the p-value is alpha itself.
      EXPECT_LT(relative(on_lower.p_value, alpha), 1e-13) << n << " " << alpha;
      EXPECT_LT(relative(on_upper.p_value, alpha), 1e-13) << n << " " << alpha;
    }
  }
}

TEST(VarianceFactorTest, RefusesWhatHasNoMeaning) {
  struct Case {
    double alpha, n, s0_posterior, s0_prior;
    Refusal refusal;
  };
  const Case cases[] = {
      {0.0, 10, 1, 1, Refusal::alpha},       {1.0, 10, 1, 1, Refusal::alpha},
      {-0.05, 10, 1, 1, Refusal::alpha},     {nan, 10, 1, 1, Refusal::alpha},
      {infinity, 10, 1, 1, Refusal::alpha},  {0.0, 0.5, -1, -1, Refusal::alpha},  // the first that fails
      {0.05, 0, 1, 1, Refusal::degrees},     {0.05, 0.5, 1, 1, Refusal::degrees},
      {0.05, 2.5, 1, 1, Refusal::degrees},   {0.05, -3, 1, 1, Refusal::degrees},
      {0.05, nan, 1, 1, Refusal::degrees},   {0.05, infinity, 1, 1, Refusal::degrees},
      {0.05, 10, 0, 1, Refusal::s0_posteriori},  {0.05, 10, -1.8, 1, Refusal::s0_posteriori},
      {0.05, 10, nan, 1, Refusal::s0_posteriori}, {0.05, 10, infinity, 1, Refusal::s0_posteriori},
      {0.05, 10, 1.8, 0, Refusal::s0_priori},     {0.05, 10, 1.8, -1, Refusal::s0_priori},
      {0.05, 10, 1.8, nan, Refusal::s0_priori},   {0.05, 10, 1.8, infinity, Refusal::s0_priori},
      {0.05, 1e7 + 1, 1, 1, Refusal::too_large},  {0.05, 1e9, 1, 1, Refusal::too_large},
      {0.05, 10, 1e300, 1e-300, Refusal::too_large},  // the statistic overflows
  };
  for (const Case& c : cases) {
    const auto outcome = variance_factor_test(c.alpha, c.n, c.s0_posterior, c.s0_prior);
    ASSERT_TRUE(std::holds_alternative<Refusal>(outcome))
        << c.alpha << " " << c.n << " " << c.s0_posterior << " " << c.s0_prior;
    EXPECT_EQ(code(std::get<Refusal>(outcome)), code(c.refusal))
        << c.alpha << " " << c.n << " " << c.s0_posterior << " " << c.s0_prior;
  }
}

TEST(VarianceFactorTest, EachRefusalHasItsOwnCodeAndSentence) {
  std::set<std::string> codes;
  std::set<std::string> sentences;
  for (Refusal refusal : {Refusal::alpha, Refusal::degrees, Refusal::s0_posteriori, Refusal::s0_priori,
                          Refusal::too_large}) {
    codes.emplace(code(refusal));
    const std::string sentence(describe(refusal));
    EXPECT_EQ(sentence.back(), '.') << sentence;
    sentences.insert(sentence);
  }
  EXPECT_EQ(codes, (std::set<std::string>{"alpha", "degrees", "s0_posteriori", "s0_priori", "too_large"}));
  EXPECT_EQ(sentences.size(), 5U);
  // The sentence for values too large names the largest n taken.
  const std::string largest = std::to_string(static_cast<long long>(max_degrees_of_freedom));
  EXPECT_NE(describe(Refusal::too_large).find(largest), std::string_view::npos) << largest;
  EXPECT_EQ(code(Decision::accepted), "accepted");
  EXPECT_EQ(code(Decision::rejected_below), "rejected_below");
  EXPECT_EQ(code(Decision::rejected_above), "rejected_above");
}

TEST(VarianceFactorTest, PublishedCriticalValues) {
  // Four-decimal tables of the chi-square distribution (lower-tail probabilities alpha/2 and
  // 1 - alpha/2).
  struct Case {
    double alpha, n, lower, upper;
  };
  for (const Case& c : {Case{0.05, 1, 0.0010, 5.0239}, Case{0.01, 5, 0.4117, 16.7496}, Case{0.05, 10, 3.2470, 20.4832},
                        Case{0.10, 20, 10.8508, 31.4104}, Case{0.05, 30, 16.7908, 46.9792},
                        Case{0.05, 100, 74.2219, 129.5612}}) {
    const VarianceFactorTest test = made(c.alpha, c.n, 1.0, 1.0);
    EXPECT_NEAR(test.lower, c.lower, 0.00005) << c.n << " " << c.alpha;
    EXPECT_NEAR(test.upper, c.upper, 0.00005) << c.n << " " << c.alpha;
  }
}

TEST(VarianceFactorTest, TwoDegreesOfFreedomIsTheClosedForm) {
  // P(X <= x) = 1 - e^(-x/2): the quantile of p is -2 log(1 - p). In double the logarithms of
  // the tails' common factor, each near 10 here, leave about 2e-15 relative.
  for (double alpha : {0.001, 0.01, 0.05, 0.2, 0.9}) {
    for (double s0 : {0.01, 0.5, 1.0, 3.0, 12.0}) {
      const VarianceFactorTest test = made(alpha, 2.0, s0, 1.0);
      const long double half = static_cast<long double>(alpha) / 2.0L;
      EXPECT_LT(relative(test.lower, static_cast<double>(-2.0L * std::log1p(-half))), 4e-15) << alpha;
      EXPECT_LT(relative(test.upper, static_cast<double>(-2.0L * std::log(half))), 4e-15) << alpha;
      const long double upper_tail = std::exp(-static_cast<long double>(test.statistic) / 2.0L);
      const long double p_value = std::fmin(1.0L, 2.0L * std::fmin(upper_tail, 1.0L - upper_tail));
      EXPECT_LT(relative(test.p_value, static_cast<double>(p_value)), 1e-14) << alpha << " " << s0;
    }
  }
}

TEST(VarianceFactorTest, AgreesWithTheLongDoubleReferenceUpToTheLargestN) {
  for (int n : {1, 3, 7, 10, 99, 1000, 10000, 123457, 10000000}) {
    for (double alpha : {0.001, 0.05, 0.2}) {
      // A statistic one standard deviation above the mean.
      const VarianceFactorTest test = made(alpha, n, 1.0 + std::sqrt(2.0 / n), 1.0);
      const long double half = static_cast<long double>(alpha) / 2.0L;
      const double lower = static_cast<double>(chi_square_lower_quantile(half, n));
      const double upper = static_cast<double>(chi_square_upper_quantile(half, n));
      EXPECT_LT(relative(test.lower, lower), 1e-14) << "n = " << n << ", alpha = " << alpha;
      EXPECT_LT(relative(test.upper, upper), 1e-14) << "n = " << n << ", alpha = " << alpha;
      const GammaTails<long double> tails =
          regularized_gamma(static_cast<long double>(n) / 2.0L, static_cast<long double>(test.statistic) / 2.0L);
      const double p_value = static_cast<double>(std::fmin(1.0L, 2.0L * std::fmin(tails.lower, tails.upper)));
      EXPECT_LT(relative(test.p_value, p_value), 1e-12) << "n = " << n << ", alpha = " << alpha;
    }
  }
}

TEST(VarianceFactorTest, ExtremeArgumentsStillGiveAnAnswer) {
  // A lower critical value that underflows, a statistic far in either tail.
  const VarianceFactorTest tiny_alpha = made(1e-300, 1.0, 1.0, 1.0);
  EXPECT_LT(tiny_alpha.lower, std::numeric_limits<double>::min());
  EXPECT_GT(tiny_alpha.upper, 1000.0);
  const VarianceFactorTest far_above = made(0.05, 10.0, 1e200, 1.0);
  EXPECT_EQ(far_above.p_value, 0.0);
  EXPECT_EQ(far_above.decision, Decision::rejected_above);
  const VarianceFactorTest far_below = made(0.05, 10000.0, 1e-200, 1.0);
  EXPECT_EQ(far_below.p_value, 0.0);
  EXPECT_EQ(far_below.decision, Decision::rejected_below);
}

TEST(DensityCurve, EvenlySpacedPointsOfTheDensity) {
  // n = 2: e^(-x/2) / 2, the ends included.
  std::vector<double> curve(9);
  chi_square_density_curve(2, 0.0, 8.0, curve);
  for (std::size_t i = 0; i < curve.size(); ++i) {
    const long double x = static_cast<long double>(i);
    EXPECT_LT(relative(curve[i], static_cast<double>(std::exp(-x / 2.0L) / 2.0L)), 4e-15) << i;
  }
  // One point is the first end.
  std::vector<double> one(1);
  chi_square_density_curve(2, 4.0, 6.0, one);
  EXPECT_EQ(one[0], curve[4]);
}

TEST(DensityCurve, AtZeroAndBelow) {
  struct Case {
    int n;
    double at_zero;
  };
  for (const Case& c : {Case{1, infinity}, Case{2, 0.5}, Case{3, 0.0}, Case{10000, 0.0}}) {
    std::vector<double> curve(3);
    chi_square_density_curve(c.n, -1.0, 0.0, curve);
    EXPECT_EQ(curve[0], 0.0) << c.n;
    EXPECT_EQ(curve[1], 0.0) << c.n;
    EXPECT_EQ(curve[2], c.at_zero) << c.n;
  }
}

TEST(DensityCurve, IntegratesToOneForLargeN) {
  // The trapezoid rule over ten standard deviations either side of the mean, 401 points.
  for (int n : {100, 10000, 10000000}) {
    const double mean = n;
    const double deviation = std::sqrt(2.0 * n);
    std::vector<double> curve(401);
    const double from = std::fmax(0.0, mean - 10.0 * deviation);
    const double to = mean + 10.0 * deviation;
    chi_square_density_curve(n, from, to, curve);
    double area = (curve.front() + curve.back()) / 2.0;
    for (std::size_t i = 1; i + 1 < curve.size(); ++i) area += curve[i];
    area *= (to - from) / 400.0;
    EXPECT_NEAR(area, 1.0, 1e-6) << n;
  }
}

}  // namespace
}  // namespace quiquadrado::exact
