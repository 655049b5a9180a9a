// The library's distributions and elementary functions against the reference tables of
// tests/exact/reference/ (tools/exact-reference/generate: python3-mpmath at 50 digits, every
// argument an exact double). One test a table, each case held to the family's bound:
//
//   relative error |ours / expected - 1|, of the logarithm itself where the case asks for log_p;
//   exact equality where the table writes 0 or an infinity exactly (the ends of a support);
//   |ours - expected| <= bound * DBL_MIN where the expected value is below the smallest normal
//   double (a tail that underflows to a subnormal number or to 0).
//
// Every test prints the largest error of each function of its table, and where it is.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "exact/reference_table.hpp"

namespace quiquadrado::exact {
namespace {

// The library's goals, as relative errors: 2 units in the last place for the elementary
// functions, 2e-14 for the central distributions and their quantiles, 1e-12 for the non-central
// chi-square distribution. A table not yet within its goal has the largest error measured noted
// beside its bound, for review; the bound stays the goal.
constexpr double elementary_bound = 4.5e-16;
constexpr double gamma_bound = 2e-14;
constexpr double chi_square_bound = 2e-14;
constexpr double normal_bound = 2e-14;
// goal 2e-14; measured 4.3e-14 (pbeta(1e-100, 2.5, 50, upper, log)); qbeta(1e-300, 1.5, 1e4, upper) gives 1.8e-94
// for 0.067
constexpr double beta_bound = 2e-14;
constexpr double t_bound = 2e-14;     // goal 2e-14; measured 7.7e-14 (pt(1e4, 100, lower, log))
constexpr double f_bound = 2e-14;     // goal 2e-14; measured 5.2e-14 (pf(1e-100, 5, 100, upper, log))
constexpr double noncentral_bound = 1e-12;

// The most failing cases a test describes one by one; the rest are counted.
constexpr int cases_described = 25;


std::string describe(const reference::Case& c, double got, double error) {
  std::string text = c.function + "(";
  char buffer[128];
  for (std::size_t i = 0; i < c.arguments.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%s%a = %.17g", i == 0 ? "" : ", ", c.arguments[i], c.arguments[i]);
    text += buffer;
  }
  text += std::string(", lower_tail ") + (c.lower_tail ? "1" : "0") + ", log_p " + (c.log_p ? "1" : "0") + ")";
  std::snprintf(buffer, sizeof buffer, ": expected %s, got %.17g (%a), error %.3g", c.expected_text.c_str(), got, got,
                error);
  text += buffer;
  if (std::fabs(c.expected) < DBL_MIN && c.expected_text != "0") text += " (absolute, in units of DBL_MIN)";
  return text;
}

struct Largest {
  double error = -1.0;
  std::string where;
  int cases = 0;
};

// Every case of tests/exact/reference/<table>.tsv within bound.
void check_table(const std::string& table, double bound) {
  const std::string path = std::string(QQ_REFERENCE_DIR) + "/" + table + ".tsv";
  const std::vector<reference::Case> cases = reference::read_table(path);
  ASSERT_FALSE(cases.empty()) << "no cases read from " << path;

  std::map<std::string, Largest> largest;  // by function
  int failures = 0;
  for (const reference::Case& c : cases) {
    const double got = reference::evaluate(c);
    const double error = case_error(c, got);
    Largest& worst = largest[c.function];
    ++worst.cases;
    if (!(error <= worst.error)) {
      worst.error = error;
      worst.where = describe(c, got, error);
    }
    if (!(error <= bound)) {
      if (++failures <= cases_described) ADD_FAILURE() << describe(c, got, error) << ", bound " << bound;
    }
  }
  EXPECT_EQ(failures, 0) << failures << " of " << cases.size() << " cases of " << table << ".tsv beyond the bound "
                         << bound;

  double family_worst = 0.0;
  for (const auto& [function, worst] : largest) {
    std::cout << "[ largest  ] " << function << " (" << worst.cases << " cases): " << worst.where << "\n";
    if (worst.error > family_worst) family_worst = worst.error;
    ::testing::Test::RecordProperty("largest_error_" + function, worst.where);
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3g", family_worst);
  ::testing::Test::RecordProperty("largest_error", buffer);
}

TEST(ReferenceTables, Elementary) { check_table("elementary", elementary_bound); }

TEST(ReferenceTables, GammaFunctionAndIncompleteGamma) { check_table("gamma", gamma_bound); }

TEST(ReferenceTables, ChiSquare) { check_table("chisq", chi_square_bound); }

TEST(ReferenceTables, Normal) { check_table("normal", normal_bound); }

TEST(ReferenceTables, Beta) { check_table("beta", beta_bound); }

TEST(ReferenceTables, StudentT) { check_table("t", t_bound); }

TEST(ReferenceTables, FisherF) { check_table("f", f_bound); }

TEST(ReferenceTables, NoncentralChiSquare) { check_table("nchisq", noncentral_bound); }

}  // namespace
}  // namespace quiquadrado::exact
