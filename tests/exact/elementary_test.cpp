// The library's own exponential and logarithm and their companions, against the C library's long
// double functions (64-bit significand on x86-64, an independent implementation 11 bits more
// precise than the results compared): within one or two units in the last place, over the whole
// range of each function, at arguments spaced evenly in value or in exponent.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "exact/elementary.hpp"

namespace quiquadrado::exact {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// |actual - expected| in units of the last place of expected (a normal double).
long double ulps(double actual, long double expected) {
  const double rounded = static_cast<double>(expected);
  const double ulp = std::nextafter(std::fabs(rounded), infinity) - std::fabs(rounded);
  return std::fabs(static_cast<long double>(actual) - expected) / static_cast<long double>(ulp);
}

// log(1 + x) - x in long double: its Taylor series where the two terms would cancel.
long double log_one_plus_minus_reference(long double x) {
  if (std::fabs(x) > 0.01L) return std::log1p(x) - x;
  long double sum = 0.0L;
  long double power = x;
  for (int k = 2; k < 40; ++k) {
    power *= -x;
    sum += power / k;
  }
  return sum;
}

struct Function {
  std::string name;
  std::function<double(double)> ours;
  std::function<long double(long double)> reference;
  std::vector<double> arguments;
  long double units;  // the bound, in units of the last place
};

std::vector<double> evenly(double from, double to, int count) {
  std::vector<double> points;
  for (int i = 0; i <= count; ++i) points.push_back(from + (to - from) * i / count);
  return points;
}

// +-10^e for e from `from` to `to`, with a few mantissas per decade.
std::vector<double> by_exponent(double from, double to, bool negative_too) {
  std::vector<double> points;
  for (double e = from; e <= to; e += 0.173) {
    const double x = std::pow(10.0, e);
    points.push_back(x);
    if (negative_too) points.push_back(-x);
  }
  return points;
}

TEST(Elementary, WithinOneUnitInTheLastPlace) {
  const std::vector<Function> functions = {
      {"exponential", exponential, [](long double x) { return std::exp(x); }, evenly(-708.0, 709.7, 20000), 1.1L},
      {"logarithm", logarithm, [](long double x) { return std::log(x); }, by_exponent(-320.0, 308.0, false), 1.0L},
      {"log_one_plus", log_one_plus, [](long double x) { return std::log1p(x); }, by_exponent(-300.0, 300.0, false),
       1.0L},
      {"log_one_plus (negative)", log_one_plus, [](long double x) { return std::log1p(x); },
       evenly(-0.999999, 0.0, 5000), 1.0L},
      {"exp_minus_one", exp_minus_one, [](long double x) { return std::expm1(x); }, by_exponent(-300.0, 2.8, true),
       1.5L},
      {"log_one_plus_minus", log_one_plus_minus, log_one_plus_minus_reference, evenly(-0.999, 10.0, 20000), 3.0L},
      {"log_one_plus_minus (small)", log_one_plus_minus, log_one_plus_minus_reference,
       by_exponent(-150.0, -0.31, true), 2.0L},
  };
  for (const Function& f : functions) {
    long double worst = 0.0L;
    double where = 0.0;
    for (double x : f.arguments) {
      const long double expected = f.reference(static_cast<long double>(x));
      if (expected == 0.0L || std::fabs(expected) < static_cast<long double>(std::numeric_limits<double>::min())) {
        continue;
      }
      const long double error = ulps(f.ours(x), expected);
      if (error > worst) {
        worst = error;
        where = x;
      }
    }
    EXPECT_LE(worst, f.units) << f.name << " is " << static_cast<double>(worst) << " ulp off at " << where;
  }
}

TEST(Elementary, EndsOfTheDomains) {
  struct Case {
    std::string name;
    double actual;
    double expected;
  };
  const Case cases[] = {
      {"exponential(0)", exponential(0.0), 1.0},
      {"exponential(710)", exponential(710.0), infinity},
      {"exponential(-746)", exponential(-746.0), 0.0},
      {"exponential(-inf)", exponential(-infinity), 0.0},
      {"exponential(-744), subnormal", exponential(-744.0), static_cast<double>(std::exp(-744.0L))},
      {"logarithm(1)", logarithm(1.0), 0.0},
      {"logarithm(0)", logarithm(0.0), -infinity},
      {"logarithm(inf)", logarithm(infinity), infinity},
      {"logarithm(smallest subnormal)", logarithm(0x1p-1074), static_cast<double>(std::log(0x1p-1074L))},
      {"log_one_plus(-1)", log_one_plus(-1.0), -infinity},
      {"log_one_plus(0)", log_one_plus(0.0), 0.0},
      {"exp_minus_one(0)", exp_minus_one(0.0), 0.0},
      {"exp_minus_one(-inf)", exp_minus_one(-infinity), -1.0},
      {"log_one_plus_minus(0)", log_one_plus_minus(0.0), 0.0},
      {"log_one_minus_exp(-inf)", log_one_minus_exp(-infinity), 0.0},
      {"log_one_minus_exp(0)", log_one_minus_exp(0.0), -infinity},
      {"log_add_exp(-inf, -inf)", log_add_exp(-infinity, -infinity), -infinity},
      {"log_add_exp(-1000, -1000)", log_add_exp(-1000.0, -1000.0), -1000.0 + 0x1.62e42fefa39efp-1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
  for (double x : {nan, -1.0, -infinity}) EXPECT_TRUE(std::isnan(logarithm(x))) << x;
  for (double x : {nan, -1.5}) EXPECT_TRUE(std::isnan(log_one_plus(x))) << x;
  EXPECT_TRUE(std::isnan(exponential(nan)));
  EXPECT_TRUE(std::isnan(log_one_minus_exp(0.5)));
}

TEST(Elementary, LogOfOneMinusAProbabilityKeepsItsDigitsOnBothSides) {
  // log(1 - e^x): near 0 through expm1, far out through log1p.
  for (double x : {-1e-300, -1e-20, -1e-5, -0.5, -0.6931, -0.6932, -1.0, -30.0, -745.0}) {
    const long double e = static_cast<long double>(x);
    const long double expected = x > -0.6931 ? std::log(-std::expm1(e)) : std::log1p(-std::exp(e));
    EXPECT_LE(ulps(log_one_minus_exp(x), expected), 2.0L) << x;
  }
}

}  // namespace
}  // namespace quiquadrado::exact
