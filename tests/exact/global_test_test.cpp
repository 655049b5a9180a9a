// The global test in every form: the textbooks' and adjustment reports' worked examples (to the
// four decimals they print, which R gives too), the same test from every way a report gives its
// inputs, one decision on every scale, far statistics on the log scale, and each refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "exact/distributions.hpp"
#include "exact/global_test.hpp"

namespace quiquadrado::exact {
namespace {

// Tests set a field to NaN to leave it ungiven: the refusal cases below show a NaN r, with nothing
// else to derive it from, refused as degrees, and a NaN s0^2 with no other posterior refused as
// posterior_count.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Runs global_test and unwraps the variant. A refusal is recorded as a non-fatal failure carrying
// its code, and a default GlobalTest comes back, so the test goes on and its later expectations
// fail against default values instead of aborting.
GlobalTest made(const GlobalTestInput& input) {
  const auto outcome = global_test(input);
  if (const Refusal* refusal = std::get_if<Refusal>(&outcome)) {
    ADD_FAILURE() << "refused: " << code(*refusal);
    return {};
  }
  return std::get<GlobalTest>(outcome);
}

// Sets only r and alpha. Each caller then adds exactly one posterior (s0, s0^2 or v'Pv) and at
// most one prior. Where no prior is given, the expectations show the statistic as r s0^2, so the
// prior variance counts as 1.
GlobalTestInput with_r(double r, double alpha = 0.05) {
  GlobalTestInput input;
  input.degrees_of_freedom = r;
  input.alpha = alpha;
  return input;
}

// A printed value: what the example shows to four decimals.
#define EXPECT_PRINTED(actual, printed) EXPECT_NEAR(actual, printed, 0.5e-4) << #actual

TEST(GlobalTest, TenDegreesOfFreedomAndTheirPower) {
  GlobalTestInput input = with_r(10.0);
  input.s0_squared = 1.8;
  input.power_ratio = 2.0;
  const GlobalTest test = made(input);
  EXPECT_EQ(test.value.statistic, 18.0);
  EXPECT_PRINTED(test.lower.statistic, 3.2470);
  EXPECT_PRINTED(test.upper.statistic, 20.4832);
  EXPECT_EQ(test.decision, Decision::accepted);
  EXPECT_PRINTED(test.p_value, 0.1099);
  EXPECT_PRINTED(test.sigma0_squared_interval.lower, 0.8788);
  EXPECT_PRINTED(test.sigma0_squared_interval.upper, 5.5436);
  EXPECT_PRINTED(test.power, 0.4211);
  // Same s0^2 and power ratio, ten times the degrees: the power rises from 0.4211 to 0.9976.
  input.degrees_of_freedom = 100.0;
  EXPECT_PRINTED(made(input).power, 0.9976);
}

// s0^2 = 3435.6008 / 37 = 92.854, and over sigma0^2 = 100 that is 0.92854, whose root is the
// deviation ratio 0.9636. The sigma0 interval divides s0 = 9.636 by the critical ratios: 9.636 /
// 1.2266 = 7.856 and 9.636 / 0.7729 = 12.467.
TEST(GlobalTest, DeviationsFromAReportWithSigmaZeroTen) {
  GlobalTestInput input = with_r(37.0);
  input.vtpv = 3435.6008;
  input.sigma0 = 10.0;
  const GlobalTest test = made(input);
  EXPECT_PRINTED(test.value.deviation_ratio, 0.9636);
  EXPECT_PRINTED(test.lower.deviation_ratio, 0.7729);
  EXPECT_PRINTED(test.upper.deviation_ratio, 1.2266);
  EXPECT_EQ(test.decision, Decision::accepted);
  EXPECT_PRINTED(test.sigma0_interval.lower, 7.8559);
  EXPECT_PRINTED(test.sigma0_interval.upper, 12.4667);
  EXPECT_PRINTED(test.tau_critical, 1.9478);
}

// The ratio 336.64 / 288 = 1.1689 sits just below the two-sided upper critical value 1.1698, so it
// is accepted with p = 0.0512. The one-sided form puts all of alpha in the upper tail, lowering
// its critical value to 1.1409 and halving p to 0.0256, so the same data are rejected.
TEST(GlobalTest, TwoSidedAcceptsWhatTheOneSidedFormRejects) {
  GlobalTestInput input = with_r(288.0);
  input.vtpv = 336.64;
  input.sigma0_squared = 1.0;
  const GlobalTest two_sided = made(input);
  EXPECT_PRINTED(two_sided.value.variance_ratio, 1.1689);
  EXPECT_PRINTED(two_sided.lower.variance_ratio, 0.8433);
  EXPECT_PRINTED(two_sided.upper.variance_ratio, 1.1698);
  EXPECT_EQ(two_sided.decision, Decision::accepted);
  EXPECT_PRINTED(two_sided.p_value, 0.0512);
  input.form = TestForm::upper;
  const GlobalTest upper = made(input);
  // A one-sided test has no lower critical value; it is reported as a statistic of exactly 0.
  EXPECT_EQ(upper.lower.statistic, 0.0);
  EXPECT_PRINTED(upper.upper.variance_ratio, 1.1409);
  EXPECT_EQ(upper.decision, Decision::rejected_above);
  EXPECT_PRINTED(upper.p_value, 0.0256);
}

TEST(GlobalTest, RejectedOnEitherSide) {
  // 627.05 / 742 = 0.8451 falls under the lower critical ratio 0.9008, the only way to reach
  // rejected_below.
  GlobalTestInput below = with_r(742.0);
  below.vtpv = 627.05;
  const GlobalTest low = made(below);
  EXPECT_PRINTED(low.value.variance_ratio, 0.8451);
  EXPECT_PRINTED(low.lower.variance_ratio, 0.9008);
  EXPECT_PRINTED(low.upper.variance_ratio, 1.1043);
  EXPECT_EQ(low.decision, Decision::rejected_below);

  GlobalTestInput twenty = with_r(20.0);
  twenty.s0_squared = 0.69;
  const GlobalTest inside = made(twenty);
  EXPECT_PRINTED(inside.value.statistic, 13.8);
  EXPECT_PRINTED(inside.lower.statistic, 9.5908);
  EXPECT_PRINTED(inside.upper.statistic, 34.1696);
  EXPECT_EQ(inside.decision, Decision::accepted);
  twenty.s0_squared = 1.89;
  const GlobalTest above = made(twenty);
  EXPECT_PRINTED(above.value.statistic, 37.8);
  EXPECT_EQ(above.decision, Decision::rejected_above);

  // s0^2 = 55.63073 / 3 = 18.5436, whose root is 4.30623; the statistic 55.63 is far above the
  // one-sided 95% quantile 7.8147 for three degrees.
  GlobalTestInput three = with_r(3.0);
  three.vtpv = 55.63073;
  three.form = TestForm::upper;
  const GlobalTest few = made(three);
  EXPECT_PRINTED(few.upper.statistic, 7.8147);
  EXPECT_NEAR(std::sqrt(few.s0_squared), 4.30623, 0.5e-5);
  EXPECT_EQ(few.decision, Decision::rejected_above);
}

// Nothing sets alpha0 or beta0 here, yet lambda0 comes out as the B-method's 17.0746 and the power
// below as 0.80. The reported alpha, 0.0404, replaces the 0.05 given, and 1.8987 is the critical
// statistic 18.987 over r = 10.
TEST(GlobalTest, BaardasBMethod) {
  GlobalTestInput input = with_r(10.0);
  input.s0_squared = 1.0;
  input.form = TestForm::baarda;
  const GlobalTest test = made(input);
  EXPECT_PRINTED(test.lambda0, 17.0746);
  EXPECT_PRINTED(test.sqrt_lambda0, std::sqrt(17.0746));
  EXPECT_PRINTED(test.w_critical, 3.2905);
  EXPECT_PRINTED(test.alpha, 0.0404);
  EXPECT_PRINTED(test.upper.variance_ratio, 1.8987);
  EXPECT_EQ(test.lower.statistic, 0.0);
  // The level chosen gives the upper test power beta0 against lambda0.
  EXPECT_NEAR(pnchisq(test.upper.statistic, 10.0, test.lambda0, false, false), 0.80, 1e-12);
  // The reported level is the central upper tail at that same critical value.
  EXPECT_NEAR(pchisq(test.upper.statistic, 10.0, false, false), test.alpha, 1e-15);
}

// Every input below reduces to T = v'Pv / sigma0^2 = 27 / 4 = 6.75, with v'Pv = 12 x 2.25.
TEST(GlobalTest, TheSameTestFromEveryWayAReportGivesItsInputs) {
  // r = 12 from n = 20, u = 10, d = 2; s0 = 1.5 as s0, s0^2 and v'Pv; sigma0 = 2 as sigma0 and sigma0^2.
  std::vector<GlobalTestInput> inputs(4);
  inputs[0].degrees_of_freedom = 12.0;
  inputs[0].s0_squared = 2.25;
  inputs[0].sigma0_squared = 4.0;
  inputs[1].observations = 20.0;
  inputs[1].unknowns = 10.0;
  inputs[1].datum_defect = 2.0;
  inputs[1].s0 = 1.5;
  inputs[1].sigma0 = 2.0;
  inputs[2].degrees_of_freedom = 12.0;
  inputs[2].vtpv = 27.0;
  inputs[2].sigma0 = 2.0;
  // A copy of the n, u, d form plus a matching r. A disagreeing r is refused instead, as the
  // refusal cases show.
  inputs[3] = inputs[1];
  inputs[3].degrees_of_freedom = 12.0;  // given beside n, u and d, and the same
  const GlobalTest first = made(inputs[0]);
  EXPECT_EQ(first.value.statistic, 6.75);
  // EXPECT_EQ, not EXPECT_NEAR: every way of giving the inputs must reach identical doubles, not
  // merely close ones.
  for (const GlobalTestInput& input : inputs) {
    const GlobalTest test = made(input);
    EXPECT_EQ(test.degrees_of_freedom, 12.0);
    EXPECT_EQ(test.value.statistic, first.value.statistic);
    EXPECT_EQ(test.s0_squared, 2.25);
    EXPECT_EQ(test.vtpv, 27.0);
    EXPECT_EQ(test.sigma0_squared, 4.0);
    EXPECT_EQ(test.upper.statistic, first.upper.statistic);
    EXPECT_EQ(test.p_value, first.p_value);
  }
}

TEST(GlobalTest, OneDecisionOnEveryScale) {
  // Statistics on, just inside and just outside each critical value, for each form.
  for (TestForm form : {TestForm::two_sided, TestForm::upper, TestForm::baarda}) {
    for (double r : {1.0, 2.0, 7.0, 288.0, 1e6}) {
      GlobalTestInput input = with_r(r);
      input.form = form;
      input.vtpv = 1.0;
      // Run with v'Pv = 1 only to get the critical values, which do not depend on the statistic.
      // With no prior, each v'Pv then tried is the statistic itself.
      const GlobalTest critical = made(input);
      for (double edge : {critical.lower.statistic, critical.upper.statistic}) {
        // Skips the lower critical value of 0 that the one-sided and B-method forms report (and a
        // NaN, which fails the comparison).
        if (!(edge > 0.0)) continue;
        // The value below, on and above the critical value, one ulp apart.
        for (double vtpv : {std::nextafter(edge, 0.0), edge, std::nextafter(edge, infinity)}) {
          input.vtpv = vtpv;
          const GlobalTest test = made(input);
          // The decision is the statistic's; the other scales are carried over by monotone
          // roundings, which may make a value equal to its critical value there but never put
          // it on the other side.
          for (const auto& [value, lower, upper] :
               {std::tuple{test.value.statistic, test.lower.statistic, test.upper.statistic},
                std::tuple{test.value.variance_ratio, test.lower.variance_ratio, test.upper.variance_ratio},
                std::tuple{test.value.deviation_ratio, test.lower.deviation_ratio, test.upper.deviation_ratio}}) {
            switch (test.decision) {
              case Decision::accepted:
                EXPECT_FALSE(value < lower || value > upper) << code(form) << " r = " << r << " T = " << vtpv;
                break;
              case Decision::rejected_above:
                EXPECT_FALSE(value < upper) << code(form) << " r = " << r << " T = " << vtpv;
                break;
              case Decision::rejected_below:
                EXPECT_FALSE(value > lower) << code(form) << " r = " << r << " T = " << vtpv;
                break;
            }
          }
          // The interval is closed: a statistic exactly on a critical value is accepted.
          const bool inside = test.value.statistic >= test.lower.statistic && test.value.statistic <= test.upper.statistic;
          EXPECT_EQ(test.decision == Decision::accepted, inside) << code(form) << " r = " << r << " T = " << vtpv;
        }
      }
    }
  }
}

TEST(GlobalTest, FarStatisticsKeepTheirPValueOnTheLogScale) {
  // r = 2: P(X > T) = e^(-T/2), so the two-sided p-value of T = 2000 is 2 e^-1000.
  GlobalTestInput input = with_r(2.0);
  // Here p underflows to 0, and only log_p keeps the decision's evidence: ln 2 - 1000.
  input.vtpv = 2000.0;
  const GlobalTest far = made(input);
  EXPECT_EQ(far.p_value, 0.0);
  EXPECT_NEAR(far.log_p_value, std::log(2.0) - 1000.0, 1e-12);
  EXPECT_EQ(far.decision, Decision::rejected_above);
  // Far below: P(X <= T) = 1 - e^(-T/2) ~ T/2 for T = 1e-300.
  input.vtpv = 1e-300;
  const GlobalTest near_zero = made(input);
  EXPECT_NEAR(near_zero.log_p_value, std::log(1e-300), 1e-12);
  EXPECT_EQ(near_zero.decision, Decision::rejected_below);
}

TEST(GlobalTest, TinyAlphasGiveAnAnswerForEveryDegree) {
  // Newton met rounding noise in the far tail and gave up; the search now always answers.
  for (double alpha : {1.706e-107, 1e-300, 4.5e-308, 1e-200, 1e-50, 1e-20}) {
    for (double r = 1.0; r <= 200.0; r += 1.0) {
      GlobalTestInput input = with_r(r, alpha);
      input.s0_squared = 1.0;
      const GlobalTest test = made(input);
      EXPECT_LT(test.lower.statistic, test.upper.statistic) << alpha << " " << r;
      EXPECT_TRUE(std::isfinite(test.upper.statistic)) << alpha << " " << r;
      // The critical values carry the asked probabilities.
      EXPECT_NEAR(pchisq(test.upper.statistic, r, false, true), std::log(alpha / 2.0), 1e-12 * -std::log(alpha))
          << alpha << " " << r;
      // For few degrees and tiny alpha the lower critical value can underflow toward 0, where its
      // log tail cannot be compared; those cases are skipped.
      if (test.lower.statistic > 1e-300) {
        EXPECT_NEAR(pchisq(test.lower.statistic, r, true, true), std::log(alpha / 2.0), 1e-12 * -std::log(alpha))
            << alpha << " " << r;
      }
    }
  }
}

TEST(GlobalTest, RefusesWhatHasNoMeaning) {
  struct Case {
    std::string what;
    GlobalTestInput input;
    Refusal refusal;
  };
  // A valid input (r = 10, s0^2 = 1); each case changes just what it names, so the refusal is
  // attributable to that change.
  const auto base = [] {
    GlobalTestInput input = with_r(10.0);
    input.s0_squared = 1.0;
    return input;
  };
  std::vector<Case> cases;
  // Takes the change as a generic callable so that each lambda below edits a fresh copy of the
  // base.
  const auto add = [&](std::string what, auto change, Refusal refusal) {
    GlobalTestInput input = base();
    change(input);
    cases.push_back({std::move(what), input, refusal});
  };
  add("alpha 0", [](GlobalTestInput& i) { i.alpha = 0.0; }, Refusal::alpha);
  add("alpha 1", [](GlobalTestInput& i) { i.alpha = 1.0; }, Refusal::alpha);
  add("alpha NaN", [](GlobalTestInput& i) { i.alpha = nan; }, Refusal::alpha);
  // The smallest subnormal lies inside (0, 1), yet it is refused as unusable rather than as an
  // invalid alpha.
  add("alpha the smallest double", [](GlobalTestInput& i) { i.alpha = 4.9e-324; }, Refusal::alpha_unusable);
  add("alpha/2 subnormal", [](GlobalTestInput& i) { i.alpha = 4e-308; }, Refusal::alpha_unusable);
  add("one-sided alpha subnormal", [](GlobalTestInput& i) { i.alpha = 1e-310; i.form = TestForm::upper; },
      Refusal::alpha_unusable);
  add("r 0", [](GlobalTestInput& i) { i.degrees_of_freedom = 0.0; }, Refusal::degrees);
  add("r 2.5", [](GlobalTestInput& i) { i.degrees_of_freedom = 2.5; }, Refusal::degrees);
  add("r infinite", [](GlobalTestInput& i) { i.degrees_of_freedom = infinity; }, Refusal::degrees);
  add("no r", [](GlobalTestInput& i) { i.degrees_of_freedom = nan; }, Refusal::degrees);
  add("r above 1e7", [](GlobalTestInput& i) { i.degrees_of_freedom = 1e8; }, Refusal::too_large);
  // With r cleared, it must come from n - u + d = 5 - 5 = 0, which leaves no degrees.
  add("n - u + d = 0", [](GlobalTestInput& i) { i.degrees_of_freedom = nan; i.observations = 5; i.unknowns = 5; },
      Refusal::observations);
  // n given without u cannot be checked or used, even though r = 10 is present.
  add("u missing", [](GlobalTestInput& i) { i.observations = 5; }, Refusal::observations);
  add("n fractional", [](GlobalTestInput& i) { i.observations = 12.5; i.unknowns = 2; i.degrees_of_freedom = nan; },
      Refusal::observations);
  add("d negative", [](GlobalTestInput& i) { i.observations = 12; i.unknowns = 2; i.datum_defect = -1; },
      Refusal::observations);
  // 12 - 3 = 9 against the given r = 10.
  add("r disagrees with n - u", [](GlobalTestInput& i) { i.observations = 12; i.unknowns = 3; }, Refusal::observations);
  add("no posterior", [](GlobalTestInput& i) { i.s0_squared = nan; }, Refusal::posterior_count);
  // The base already gives s0^2, so a second posterior is refused, not reconciled.
  add("s0 and v'Pv", [](GlobalTestInput& i) { i.vtpv = 10.0; }, Refusal::posterior_count);
  add("s0^2 0", [](GlobalTestInput& i) { i.s0_squared = 0.0; }, Refusal::s0_posteriori);
  add("s0 negative", [](GlobalTestInput& i) { i.s0_squared = nan; i.s0 = -1.0; }, Refusal::s0_posteriori);
  add("v'Pv infinite", [](GlobalTestInput& i) { i.s0_squared = nan; i.vtpv = infinity; }, Refusal::s0_posteriori);
  add("sigma0 and sigma0^2", [](GlobalTestInput& i) { i.sigma0 = 1.0; i.sigma0_squared = 1.0; }, Refusal::prior_count);
  add("sigma0 0", [](GlobalTestInput& i) { i.sigma0 = 0.0; }, Refusal::s0_priori);
  // s0 = 1e200 squares to 1e400, beyond the largest double.
  add("s0 squared overflows", [](GlobalTestInput& i) { i.s0_squared = nan; i.s0 = 1e200; }, Refusal::too_large);
  // r s0^2 / sigma0^2 = 10 x 1e300 / 1e-300 overflows even though each input is finite.
  add("statistic overflows", [](GlobalTestInput& i) { i.s0_squared = 1e300; i.sigma0_squared = 1e-300; },
      Refusal::too_large);
  add("alpha0 1", [](GlobalTestInput& i) { i.alpha0 = 1.0; }, Refusal::alpha0);
  add("beta0 0", [](GlobalTestInput& i) { i.beta0 = 0.0; }, Refusal::beta0);
  add("power ratio 0", [](GlobalTestInput& i) { i.power_ratio = 0.0; }, Refusal::power_ratio);
  // 7 is no enumerator of TestForm.
  add("unknown form", [](GlobalTestInput& i) { i.form = static_cast<TestForm>(7); }, Refusal::form);
  for (const Case& c : cases) {
    const auto outcome = global_test(c.input);
    ASSERT_TRUE(std::holds_alternative<Refusal>(outcome)) << c.what;
    EXPECT_EQ(code(std::get<Refusal>(outcome)), code(c.refusal)) << c.what;
  }
}

TEST(GlobalTest, EachRefusalHasItsOwnCodeAndSentence) {
  std::set<std::string_view> codes;
  std::set<std::string_view> sentences;
  // Walks every Refusal by integer, which holds only while the enumerators run from 0 without gaps
  // and second_variance is the last.
  for (int i = 0; i <= static_cast<int>(Refusal::second_variance); ++i) {
    const auto refusal = static_cast<Refusal>(i);
    EXPECT_FALSE(code(refusal).empty()) << i;
    // Each description is a full sentence ending in a period; distinctness is checked through the
    // sets below.
    EXPECT_EQ(describe(refusal).back(), '.') << i;
    codes.insert(code(refusal));
    sentences.insert(describe(refusal));
  }
  EXPECT_EQ(codes.size(), static_cast<std::size_t>(Refusal::second_variance) + 1);
  EXPECT_EQ(sentences.size(), codes.size());
}

TEST(GlobalTest, CodesForScriptsAreStable) {
  // Scripts and the C interface's callers match these words: they are the interface.
  EXPECT_EQ(code(TestForm::two_sided), "two_sided");
  EXPECT_EQ(code(TestForm::upper), "upper");
  EXPECT_EQ(code(TestForm::baarda), "baarda");
  // The list's order must follow the enumerators' order, since entry i is compared with Refusal i.
  const std::vector<std::string_view> refusals = {
      "alpha",        "degrees",         "s0_posteriori", "s0_priori", "too_large",
      "alpha_unusable", "observations",  "posterior_count", "prior_count", "alpha0",
      "beta0",        "power_ratio",     "form",          "first_variance", "second_variance"};
  for (std::size_t i = 0; i < refusals.size(); ++i) EXPECT_EQ(code(static_cast<Refusal>(i)), refusals[i]) << i;
}

TEST(VarianceRatioTest, TwoAdjustmentsOfTwentyDegrees) {
  // Arguments are alpha, then each variance with its degrees; the ratio is first over second, 1.89
  // / 0.69 = 2.7391, above the upper F critical value 2.4645.
  const auto outcome = variance_ratio_test(0.05, 1.89, 20.0, 0.69, 20.0);
  ASSERT_TRUE(std::holds_alternative<VarianceRatioTest>(outcome));
  const VarianceRatioTest test = std::get<VarianceRatioTest>(outcome);
  EXPECT_PRINTED(test.ratio, 2.7391);
  EXPECT_PRINTED(test.upper, 2.4645);
  EXPECT_NEAR(test.lower, 1.0 / test.upper, 1e-14);  // equal degrees: F(a; r, r) = 1 / F(1 - a; r, r)
  EXPECT_EQ(test.decision, Decision::rejected_above);
  EXPECT_NEAR(test.p_value, 2.0 * pf(test.ratio, 20.0, 20.0, false, false), 1e-16);
  // The other way round the ratio falls below the lower critical value, and the lower tail gives
  // the p-value.
  const auto reversed = std::get<VarianceRatioTest>(variance_ratio_test(0.05, 0.69, 20.0, 1.89, 20.0));
  EXPECT_EQ(reversed.decision, Decision::rejected_below);
  EXPECT_NEAR(reversed.p_value, 2.0 * pf(reversed.ratio, 20.0, 20.0, true, false), 1e-16);
  EXPECT_NEAR(reversed.log_p_value, std::log(2.0) + pf(reversed.ratio, 20.0, 20.0, true, true), 1e-14);
  EXPECT_NEAR(reversed.p_value, test.p_value, 1e-15);  // equal degrees: the same test
  // Each call breaks one argument of a valid call: alpha 0, fractional degrees, a negative first
  // variance, a NaN second variance, and a ratio 1e300 / 1e-300 that overflows.
  for (const auto& [refused, refusal] :
       {std::pair{variance_ratio_test(0.0, 1.0, 2.0, 1.0, 2.0), Refusal::alpha},
        std::pair{variance_ratio_test(0.05, 1.0, 2.5, 1.0, 2.0), Refusal::degrees},
        std::pair{variance_ratio_test(0.05, -1.0, 2.0, 1.0, 2.0), Refusal::first_variance},
        std::pair{variance_ratio_test(0.05, 1.0, 2.0, nan, 2.0), Refusal::second_variance},
        std::pair{variance_ratio_test(0.05, 1e300, 2.0, 1e-300, 2.0), Refusal::too_large}}) {
    ASSERT_TRUE(std::holds_alternative<Refusal>(refused)) << code(refusal);
    EXPECT_EQ(std::get<Refusal>(refused), refusal);
  }
}

}  // namespace
}  // namespace quiquadrado::exact
