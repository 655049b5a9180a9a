// The exact library through its C interface (quiquadrado/exact.h), linked as other programs link
// it: the shared library. Each function's arguments reach the right parameter (values from
// python3-mpmath at 50 digits, each beside the mpmath expression it came from), an argument
// outside a function's domain gives NaN or a status and never aborts, and the statuses, forms
// and decisions have the names the header gives them.
#include <quiquadrado/exact.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "exact/global_test.hpp"

namespace {

// A quiet NaN, passed in as an argument; results are compared with it only through std::isnan,
// because NaN never compares equal, even to itself.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Used both as an argument and as an exact expected value at the edges of a distribution; unlike
// NaN, infinity compares equal to itself, so EXPECT_EQ works on it.
constexpr double infinity = std::numeric_limits<double>::infinity();

// Relative agreement: the point here is which argument goes where (a swapped argument or flag
// is off by far more), not the last bits, which tests/exact holds the distributions to.
constexpr double tolerance = 1e-11;

// One call as printed on failure, the value that call returned when the table was built, and the
// reference it must match within the relative tolerance.
struct ValueCase {
  const char* call;
  double value;
  double expected;
};

// mpmath, mp.dps = 50, with
//   pchisq(x, k) = gammainc(k/2, 0, x/2, regularized=True), its upper tail gammainc(k/2, x/2, inf, ...)
//   pbeta(x, a, b) = betainc(a, b, 0, x, regularized=True); pt and pf through pbeta
//   pnchisq(x, k, l) = nsum(exp(-l/2) (l/2)^j / j! pchisq(x, k + 2j), [0, inf])
//   quantiles by findroot on these
const std::vector<ValueCase>& value_cases() {
  // A function-local static: every qq_ call in the table runs once, at the first call of
  // value_cases(), and later calls get the same vector. Pairs differ in one argument only. For
  // example, qq_qchisq(0.025, 10, 1, 0) is expected to give 3.247, while the same call with the
  // lower-tail flag 0 must give 20.483. Likewise log(0.025) with the log flag 1 must give 3.247
  // again.
  static const std::vector<ValueCase> cases{
      {"qq_qchisq(0.025, 10, 1, 0)", qq_qchisq(0.025, 10, 1, 0), 3.2469727802368410762},
      {"qq_qchisq(0.975, 10, 1, 0)", qq_qchisq(0.975, 10, 1, 0), 20.483177350807396552},
      {"qq_qchisq(0.025, 10, 0, 0)", qq_qchisq(0.025, 10, 0, 0), 20.483177350807396552},
      {"qq_qchisq(log 0.025, 10, 1, 1)", qq_qchisq(std::log(0.025), 10, 1, 1), 3.2469727802368410762},
      {"qq_pchisq(18, 10, 1, 0)", qq_pchisq(18, 10, 1, 0), 0.94503635850489509564},
      {"qq_pchisq(18, 10, 0, 0)", qq_pchisq(18, 10, 0, 0), 0.054963641495104904358},
      {"qq_pchisq(18, 10, 0, 1)", qq_pchisq(18, 10, 0, 1), -2.9010833760739998803},
      {"qq_dchisq(5, 10, 0)", qq_dchisq(5, 10, 0), 0.066800942890542639298},
      {"qq_dchisq(5, 10, 1)", qq_dchisq(5, 10, 1), -2.7060380834112706683},
      {"qq_pnchisq(10, 5, 2, 1, 0)", qq_pnchisq(10, 5, 2, 1, 0), 0.79227110543390993578},
      {"qq_pnchisq(10, 5, 2, 0, 0)", qq_pnchisq(10, 5, 2, 0, 0), 0.20772889456609006422},
      {"qq_qnchisq(0.9, 5, 2, 1, 0)", qq_qnchisq(0.9, 5, 2, 1, 0), 12.712326265779482489},
      {"qq_qnchisq(0.1, 5, 2, 0, 0)", qq_qnchisq(0.1, 5, 2, 0, 0), 12.712326265779482489},
      {"qq_pnorm(1.5, 0, 0)", qq_pnorm(1.5, 0, 0), 0.066807201268858066004},
      {"qq_pnorm(-1.5, 1, 0)", qq_pnorm(-1.5, 1, 0), 0.066807201268858066004},
      {"qq_pnorm(1.5, 0, 1)", qq_pnorm(1.5, 0, 1), -2.705944400823889807},
      {"qq_qnorm(0.975, 1, 0)", qq_qnorm(0.975, 1, 0), 1.9599639845400542355},
      {"qq_qnorm(0.025, 0, 0)", qq_qnorm(0.025, 0, 0), 1.9599639845400542355},
      {"qq_dnorm(1, 0)", qq_dnorm(1, 0), 0.2419707245191433498},
      {"qq_dnorm(1, 1)", qq_dnorm(1, 1), -1.4189385332046727418},
      {"qq_pt(2, 5, 1, 0)", qq_pt(2, 5, 1, 0), 0.94903026058507082188},
      {"qq_pt(2, 5, 0, 1)", qq_pt(2, 5, 0, 1), -2.9765231671618121152},
      {"qq_qt(0.975, 5, 1, 0)", qq_qt(0.975, 5, 1, 0), 2.5705818356363155147},
      {"qq_pf(3, 4, 10, 1, 0)", qq_pf(3, 4, 10, 1, 0), 0.92767677771185976661},
      {"qq_pf(3, 4, 10, 0, 0)", qq_pf(3, 4, 10, 0, 0), 0.072323222288140233387},
      {"qq_qf(0.95, 4, 10, 1, 0)", qq_qf(0.95, 4, 10, 1, 0), 3.4780496907652301758},
      {"qq_qf(0.975, 10, 20, 1, 0)", qq_qf(0.975, 10, 20, 1, 0), 2.7736713751990818748},
      {"qq_pbeta(0.3, 2, 5, 1, 0)", qq_pbeta(0.3, 2, 5, 1, 0), 0.579825},
      {"qq_qbeta(0.5, 2, 5, 0, 0)", qq_qbeta(0.5, 2, 5, 0, 0), 0.26444998329565996232},
      {"qq_pgamma(2, 3, 1, 0)", qq_pgamma(2, 3, 1, 0), 0.32332358381693654053},  // 1 - 5 e^-2
      {"qq_pgamma(2, 3, 0, 1)", qq_pgamma(2, 3, 0, 1), -0.3905620875658996254},  // log 5 - 2
      {"qq_lgamma(0.5)", qq_lgamma(0.5), 0.57236494292470008707},                 // log sqrt(pi)
      // A flag is true when it is not 0.
      {"qq_pchisq(18, 10, 2, 0)", qq_pchisq(18, 10, 2, 0), 0.94503635850489509564},
      {"qq_pchisq(18, 10, -1, 0)", qq_pchisq(18, 10, -1, 0), 0.94503635850489509564},
      {"qq_pchisq(18, 10, 0, 7)", qq_pchisq(18, 10, 0, 7), -2.9010833760739998803},
      {"qq_dnorm(1, -3)", qq_dnorm(1, -3), -1.4189385332046727418},
  };
  // Returned by reference, which holds because the static outlives every caller.
  return cases;
}

// Each value is checked against its reference, with a bound scaled by the reference's size. For
// qq_qchisq(0.975, 10, 1, 0) the bound is 1e-11 × 20.48 ≈ 2e-10, while a flipped lower-tail flag
// would give 3.247, wrong by more than 17.
TEST(CInterface, EachFunctionTakesRsArgumentsInRsOrder) {
  for (const ValueCase& c : value_cases()) {
    // Every expected value in the table is nonzero, and negative log values go through fabs, so no
    // case gets a zero bound.
    EXPECT_NEAR(c.value, c.expected, tolerance * std::fabs(c.expected)) << c.call;
  }
}

// Edge inputs must give exact limits, so EXPECT_EQ is used. A lower-tail probability of 0 gives
// the quantile 0. A probability of 1, or an upper-tail probability of 0, gives +infinity. An x
// below the support gives 0, or -infinity on the log scale.
TEST(CInterface, TheBoundariesAreRs) {
  EXPECT_EQ(qq_qchisq(0, 10, 1, 0), 0.0);
  EXPECT_EQ(qq_qchisq(1, 10, 1, 0), infinity);
  EXPECT_EQ(qq_qchisq(0, 10, 0, 0), infinity);
  EXPECT_EQ(qq_pchisq(-1, 10, 1, 0), 0.0);
  EXPECT_EQ(qq_pchisq(-1, 10, 1, 1), -infinity);
  EXPECT_EQ(qq_qnorm(1, 1, 0), infinity);
  EXPECT_EQ(qq_pnorm(infinity, 1, 0), 1.0);
}

// A call's name and its result; the only check made on the result is that it is NaN.
struct InvalidCase {
  const char* call;
  double value;
};

// Each argument outside its function's domain, one at a time.
TEST(CInterface, AnArgumentOutsideTheDomainGivesNaN) {
  // The cases include NaN arguments; degrees of freedom or shapes of 0 or below; probabilities
  // outside [0, 1]; and 0.5 or 0.1 given with the log flag set, which cannot be log-probabilities
  // because they are above 0. They also include 2e7 degrees of freedom, and qq_lgamma at 0, at -1
  // and at NaN.
  const std::vector<InvalidCase> cases{
      {"qq_pchisq(NaN, 10, 1, 0)", qq_pchisq(nan, 10, 1, 0)},
      {"qq_pchisq(1, 0, 1, 0)", qq_pchisq(1, 0, 1, 0)},
      {"qq_pchisq(1, 2e7, 1, 0)", qq_pchisq(1, 2e7, 1, 0)},
      {"qq_qchisq(1.5, 10, 1, 0)", qq_qchisq(1.5, 10, 1, 0)},
      {"qq_qchisq(-0.5, 10, 1, 0)", qq_qchisq(-0.5, 10, 1, 0)},
      {"qq_qchisq(0.5 as log, 10, 1, 1)", qq_qchisq(0.5, 10, 1, 1)},
      {"qq_qchisq(0.5, -1, 1, 0)", qq_qchisq(0.5, -1, 1, 0)},
      {"qq_qchisq(0.5, NaN, 1, 0)", qq_qchisq(0.5, nan, 1, 0)},
      {"qq_dchisq(1, 0, 0)", qq_dchisq(1, 0, 0)},
      {"qq_pnchisq(1, 2, -1, 1, 0)", qq_pnchisq(1, 2, -1, 1, 0)},
      {"qq_pnchisq(1, 0, 1, 1, 0)", qq_pnchisq(1, 0, 1, 1, 0)},
      {"qq_qnchisq(2, 2, 1, 1, 0)", qq_qnchisq(2, 2, 1, 1, 0)},
      {"qq_qnchisq(0.5, 2, NaN, 1, 0)", qq_qnchisq(0.5, 2, nan, 1, 0)},
      {"qq_pnorm(NaN, 1, 0)", qq_pnorm(nan, 1, 0)},
      {"qq_qnorm(-0.1, 1, 0)", qq_qnorm(-0.1, 1, 0)},
      {"qq_qnorm(0.1 as log, 1, 1)", qq_qnorm(0.1, 1, 1)},
      {"qq_dnorm(NaN, 0)", qq_dnorm(nan, 0)},
      {"qq_pt(1, 0, 1, 0)", qq_pt(1, 0, 1, 0)},
      {"qq_qt(2, 5, 1, 0)", qq_qt(2, 5, 1, 0)},
      {"qq_qt(0.5, -2, 1, 0)", qq_qt(0.5, -2, 1, 0)},
      {"qq_pf(1, 0, 1, 1, 0)", qq_pf(1, 0, 1, 1, 0)},
      {"qq_pf(1, 1, -1, 1, 0)", qq_pf(1, 1, -1, 1, 0)},
      {"qq_qf(0.5, 1, NaN, 1, 0)", qq_qf(0.5, 1, nan, 1, 0)},
      {"qq_qf(-1, 1, 1, 1, 0)", qq_qf(-1, 1, 1, 1, 0)},
      {"qq_pbeta(0.5, 0, 1, 1, 0)", qq_pbeta(0.5, 0, 1, 1, 0)},
      {"qq_pbeta(0.5, 1, -1, 1, 0)", qq_pbeta(0.5, 1, -1, 1, 0)},
      {"qq_qbeta(1.5, 1, 1, 1, 0)", qq_qbeta(1.5, 1, 1, 1, 0)},
      {"qq_qbeta(0.5, NaN, 1, 1, 0)", qq_qbeta(0.5, nan, 1, 1, 0)},
      {"qq_pgamma(1, 0, 1, 0)", qq_pgamma(1, 0, 1, 0)},
      {"qq_pgamma(NaN, 1, 1, 0)", qq_pgamma(nan, 1, 1, 0)},
      {"qq_lgamma(0)", qq_lgamma(0)},
      {"qq_lgamma(-1)", qq_lgamma(-1)},
      {"qq_lgamma(NaN)", qq_lgamma(nan)},
  };
  // The result is printed beside the call's name when it is not NaN.
  for (const InvalidCase& c : cases) EXPECT_TRUE(std::isnan(c.value)) << c.call << " gave " << c.value;
}

// Every double of a global test's result, by name.
std::vector<std::pair<std::string, double>> doubles_of(const qq_global_test_result& r) {
  // Pairs each double field of the result with its own name, so a failed check can say which field
  // it was. A double field is checked by expect_refused_result only if it is listed here.
  return {{"degrees_of_freedom", r.degrees_of_freedom},
          {"alpha", r.alpha},
          {"s0_squared", r.s0_squared},
          {"vtpv", r.vtpv},
          {"sigma0_squared", r.sigma0_squared},
          {"value.statistic", r.value.statistic},
          {"value.variance_ratio", r.value.variance_ratio},
          {"value.deviation_ratio", r.value.deviation_ratio},
          {"lower.statistic", r.lower.statistic},
          {"lower.variance_ratio", r.lower.variance_ratio},
          {"lower.deviation_ratio", r.lower.deviation_ratio},
          {"upper.statistic", r.upper.statistic},
          {"upper.variance_ratio", r.upper.variance_ratio},
          {"upper.deviation_ratio", r.upper.deviation_ratio},
          {"p_value", r.p_value},
          {"log_p_value", r.log_p_value},
          {"sigma0_squared_interval.lower", r.sigma0_squared_interval.lower},
          {"sigma0_squared_interval.upper", r.sigma0_squared_interval.upper},
          {"sigma0_interval.lower", r.sigma0_interval.lower},
          {"sigma0_interval.upper", r.sigma0_interval.upper},
          {"power_ratio", r.power_ratio},
          {"power", r.power},
          {"alpha0", r.alpha0},
          {"beta0", r.beta0},
          {"w_critical", r.w_critical},
          {"tau_critical", r.tau_critical},
          {"lambda0", r.lambda0},
          {"sqrt_lambda0", r.sqrt_lambda0}};
}

// The shape of every refused result: each double listed by doubles_of is NaN, form is -1 and
// decision is QQ_NO_DECISION. It is used both for refusal statuses and for a null input pointer.
void expect_refused_result(const qq_global_test_result& result, const std::string& what) {
  for (const auto& [name, value] : doubles_of(result)) EXPECT_TRUE(std::isnan(value)) << what << ": " << name;
  EXPECT_EQ(result.form, -1) << what;
  EXPECT_EQ(result.decision, QQ_NO_DECISION) << what;
}

// A result with every field set to something a refusal must overwrite.
qq_global_test_result filled_result() {
  // Zero-initialised first, then every field is set to a value no refusal leaves: 1.0 for the
  // doubles, and QQ_FORM_UPPER and QQ_ACCEPTED for the codes. A refusal that skipped any field
  // would therefore fail expect_refused_result.
  qq_global_test_result result{};
  result.form = QQ_FORM_UPPER;
  result.decision = QQ_ACCEPTED;
  result.degrees_of_freedom = result.alpha = result.s0_squared = result.vtpv = result.sigma0_squared = 1.0;
  result.value = result.lower = result.upper = {1.0, 1.0, 1.0};
  result.p_value = result.log_p_value = result.power_ratio = result.power = 1.0;
  result.sigma0_squared_interval = result.sigma0_interval = {1.0, 1.0};
  result.alpha0 = result.beta0 = result.w_critical = result.tau_critical = result.lambda0 = result.sqrt_lambda0 = 1.0;
  return result;
}

// Starts from the init defaults, which leave every quantity NaN, and sets only r and s0^2. That
// gives one posterior value and no prior one, so sigma0^2 comes back as 1. Callers then change one
// field at a time.
qq_global_test_input input_of(double r, double s0_squared) {
  qq_global_test_input input;
  qq_global_test_input_init(&input);
  input.degrees_of_freedom = r;
  input.s0_squared = s0_squared;
  return input;
}

// The fields are set to 7 before init, so the checks below prove that init overwrote them rather
// than finding values already there.
TEST(CInterface, InitGivesTheDocumentedDefaults) {
  qq_global_test_input input;
  input.alpha = input.alpha0 = input.beta0 = 7.0;
  input.form = 7;
  qq_global_test_input_init(&input);
  EXPECT_EQ(input.alpha, 0.05);
  EXPECT_EQ(input.form, QQ_FORM_TWO_SIDED);
  EXPECT_EQ(input.alpha0, 0.001);
  EXPECT_EQ(input.beta0, 0.80);
  // Every quantity a caller may give is NaN after init; this is how an unset field reads as not
  // given.
  for (double unset : {input.degrees_of_freedom, input.observations, input.unknowns, input.datum_defect, input.s0,
                       input.s0_squared, input.vtpv, input.sigma0, input.sigma0_squared, input.power_ratio}) {
    EXPECT_TRUE(std::isnan(unset));
  }
  // The check is only that this call returns.
  qq_global_test_input_init(nullptr);  // nothing to set, and no crash
}

// The README's example: alpha 0.05, r = 10, s0^2 = 1.8, sigma0^2 = 1.
TEST(CInterface, GlobalTestOfTheReadmesExample) {
  // T = r s0^2 / sigma0^2 = 10 × 1.8 / 1 = 18, which lies between the quantiles 3.247 and 20.483,
  // hence QQ_ACCEPTED.
  const qq_global_test_input input = input_of(10, 1.8);
  qq_global_test_result test;
  ASSERT_EQ(qq_global_test(&input, &test), QQ_OK);
  const double lower = 3.2469727802368410762;  // mpmath: qchisq(0.025, 10)
  const double upper = 20.483177350807396552;  // qchisq(0.975, 10)
  EXPECT_EQ(test.form, QQ_FORM_TWO_SIDED);
  EXPECT_EQ(test.decision, QQ_ACCEPTED);
  EXPECT_EQ(test.degrees_of_freedom, 10.0);
  EXPECT_EQ(test.alpha, 0.05);
  EXPECT_EQ(test.s0_squared, 1.8);
  // v'Pv = r s0^2 = 10 × 1.8 = 18; it equals the statistic here only because sigma0^2 is 1.
  EXPECT_NEAR(test.vtpv, 18.0, 1e-14);
  EXPECT_EQ(test.sigma0_squared, 1.0);
  EXPECT_NEAR(test.value.statistic, 18.0, 1e-14);
  EXPECT_NEAR(test.value.variance_ratio, 1.8, 1e-15);
  EXPECT_NEAR(test.value.deviation_ratio, 1.3416407864998738178, 1e-15);
  EXPECT_NEAR(test.lower.statistic, lower, tolerance * lower);
  EXPECT_NEAR(test.upper.statistic, upper, tolerance * upper);
  // A bound's variance ratio is its statistic over r, for example 3.247 / 10 ≈ 0.3247; its
  // deviation ratio is the square root of that.
  EXPECT_NEAR(test.lower.variance_ratio, lower / 10.0, tolerance);
  EXPECT_NEAR(test.upper.deviation_ratio, std::sqrt(upper / 10.0), tolerance);
  // The upper tail at 18 (0.054964) is the smaller tail, so p = 2 × 0.054964 ≈ 0.10993.
  EXPECT_NEAR(test.p_value, 0.10992728299020980872, tolerance);  // 2 min(pchisq(18, 10), its upper tail)
  EXPECT_NEAR(test.log_p_value, std::log(0.10992728299020980872), tolerance);
  // v'Pv is divided by the quantiles in swapped order: the upper quantile gives the lower end, 18
  // / 20.483 ≈ 0.879, and the lower quantile gives the upper end, 18 / 3.247 ≈ 5.544.
  EXPECT_NEAR(test.sigma0_squared_interval.lower, 18.0 / upper, tolerance);
  EXPECT_NEAR(test.sigma0_squared_interval.upper, 18.0 / lower, tolerance);
  EXPECT_NEAR(test.sigma0_interval.lower, std::sqrt(18.0 / upper), tolerance);
  EXPECT_NEAR(test.sigma0_interval.upper, std::sqrt(18.0 / lower), tolerance);
  // No power_ratio was given, so the ratio stays NaN and no power is computed.
  EXPECT_TRUE(std::isnan(test.power_ratio));
  EXPECT_TRUE(std::isnan(test.power));
  EXPECT_EQ(test.alpha0, 0.001);
  EXPECT_EQ(test.beta0, 0.80);
  EXPECT_NEAR(test.w_critical, 3.2905267314918947932, tolerance);  // z(1 - 0.001/2)
  // With z(0.8) ≈ 0.8416, (3.2905 + 0.8416)^2 = 4.1321^2 ≈ 17.0746.
  EXPECT_NEAR(test.lambda0, 17.074646805189241967, tolerance * 17.0);  // (z(0.9995) + z(0.8))^2
  EXPECT_NEAR(test.sqrt_lambda0, std::sqrt(17.074646805189241967), tolerance);
  // Only the sign of tau_critical is checked.
  EXPECT_GT(test.tau_critical, 0.0);
  EXPECT_STREQ(qq_decision_code(test.decision), "accepted");
  EXPECT_STREQ(qq_form_code(test.form), "two_sided");
}

// One value of s0^2 and the decision it must produce with r = 10 and the default alpha.
struct DecisionCase {
  const char* what;
  double s0_squared;
  int decision;
};

TEST(CInterface, GlobalTestDecidesOnBothSides) {
  // With r = 10 and sigma0^2 = 1, T = 10 s0^2. So s0^2 values of 2.5, 0.2 and 1.8 give T = 25, 2
  // and 18, judged against the bounds 3.2470 and 20.4832.
  const std::vector<DecisionCase> cases{
      {"T = 25 above 20.4832", 2.5, QQ_REJECTED_ABOVE},
      {"T = 2 below 3.2470", 0.2, QQ_REJECTED_BELOW},
      {"T = 18 between", 1.8, QQ_ACCEPTED},
  };
  for (const DecisionCase& c : cases) {
    const qq_global_test_input input = input_of(10, c.s0_squared);
    qq_global_test_result test;
    ASSERT_EQ(qq_global_test(&input, &test), QQ_OK) << c.what;
    EXPECT_EQ(test.decision, c.decision) << c.what;
  }
  EXPECT_STREQ(qq_decision_code(QQ_REJECTED_ABOVE), "rejected_above");
  EXPECT_STREQ(qq_decision_code(QQ_REJECTED_BELOW), "rejected_below");
  // The "no decision" value has an empty code.
  EXPECT_STREQ(qq_decision_code(QQ_NO_DECISION), "");
}

// A name, and a function that sets some fields of an input that has already been initialised.
struct InputCase {
  const char* what;
  std::function<void(qq_global_test_input&)> set;
};

// Each field of the input reaches its own quantity: every one of these is the test of r = 10 and
// T = 18 given another way.
TEST(CInterface, EachInputFieldReachesTheTest) {
  // Each lambda chains its assignments with the comma operator. Each case reaches r = 10 and T =
  // 18 its own way. n = 15 and u = 5 give 15 - 5 = 10. n = 14, u = 5 and d = 1 give 14 - 5 + 1 =
  // 10. s0^2 = 3.6 over sigma0^2 = 2 gives 10 × 3.6 / 2 = 18. s0^2 = 7.2 with sigma0 = 2 gives 10
  // × 7.2 / 4 = 18.
  const std::vector<InputCase> cases{
      {"r and s0^2", [](qq_global_test_input& in) { in.degrees_of_freedom = 10, in.s0_squared = 1.8; }},
      {"n and u", [](qq_global_test_input& in) { in.observations = 15, in.unknowns = 5, in.s0_squared = 1.8; }},
      {"n, u and d",
       [](qq_global_test_input& in) { in.observations = 14, in.unknowns = 5, in.datum_defect = 1, in.s0_squared = 1.8; }},
      {"s0", [](qq_global_test_input& in) { in.degrees_of_freedom = 10, in.s0 = std::sqrt(1.8); }},
      {"v'Pv", [](qq_global_test_input& in) { in.degrees_of_freedom = 10, in.vtpv = 18; }},
      {"sigma0^2", [](qq_global_test_input& in) { in.degrees_of_freedom = 10, in.s0_squared = 3.6, in.sigma0_squared = 2; }},
      {"sigma0", [](qq_global_test_input& in) { in.degrees_of_freedom = 10, in.s0_squared = 7.2, in.sigma0 = 2; }},
  };
  for (const InputCase& c : cases) {
    qq_global_test_input input;
    qq_global_test_input_init(&input);
    c.set(input);
    qq_global_test_result test;
    ASSERT_EQ(qq_global_test(&input, &test), QQ_OK) << c.what;
    EXPECT_EQ(test.degrees_of_freedom, 10.0) << c.what;
    EXPECT_NEAR(test.value.statistic, 18.0, 1e-13) << c.what;
    EXPECT_NEAR(test.p_value, 0.10992728299020980872, 1e-10) << c.what;
  }
}

// The upper form puts all of alpha in one tail. The lower bound becomes 0 and the upper bound
// qchisq(0.95, 10) ≈ 18.307. T = 18 stays below it, so the test accepts, and the p-value is the
// upper tail alone.
TEST(CInterface, GlobalTestInItsOtherForms) {
  qq_global_test_input input = input_of(10, 1.8);
  input.form = QQ_FORM_UPPER;
  input.power_ratio = 2.0;
  qq_global_test_result test;
  ASSERT_EQ(qq_global_test(&input, &test), QQ_OK);
  EXPECT_EQ(test.form, QQ_FORM_UPPER);
  EXPECT_EQ(test.lower.statistic, 0.0);
  EXPECT_NEAR(test.upper.statistic, 18.307038053275146872, tolerance * 18.3);  // mpmath: qchisq(0.95, 10)
  EXPECT_NEAR(test.p_value, 0.054963641495104904358, tolerance);              // the upper tail of 18
  EXPECT_EQ(test.decision, QQ_ACCEPTED);
  EXPECT_EQ(test.power_ratio, 2.0);
  EXPECT_GT(test.power, 0.05);  // more than the level when the variance factor is twice sigma0^2
  EXPECT_LT(test.power, 1.0);

  // The same input is reused: form, alpha0 and beta0 change, while r, s0^2 and power_ratio = 2
  // stay from the upper-form call.
  input.form = QQ_FORM_BAARDA;
  input.alpha0 = 0.01;
  input.beta0 = 0.9;
  ASSERT_EQ(qq_global_test(&input, &test), QQ_OK);
  EXPECT_EQ(test.form, QQ_FORM_BAARDA);
  EXPECT_STREQ(qq_form_code(test.form), "baarda");
  EXPECT_EQ(test.alpha0, 0.01);
  EXPECT_EQ(test.beta0, 0.9);
  EXPECT_NEAR(test.w_critical, 2.5758293035489007, tolerance);  // mpmath: z(1 - 0.01/2)
  // In this form the result's alpha is checked only to lie strictly between 0 and 1, not to equal
  // the input's 0.05.
  EXPECT_GT(test.alpha, 0.0);
  EXPECT_LT(test.alpha, 1.0);
  EXPECT_STREQ(qq_form_code(QQ_FORM_UPPER), "upper");
  // A form code outside the named forms gives an empty code; the same value 3 is refused as an
  // input form further down.
  EXPECT_STREQ(qq_form_code(3), "");
}

// A name, a change to the valid input, and the status that change must produce.
struct RefusalCase {
  const char* what;
  std::function<void(qq_global_test_input&)> set;
  int status;
};

TEST(CInterface, EachRefusalHasItsStatusAndLeavesNaN) {
  // Each case changes one thing in the valid r = 10, s0^2 = 1.8 input, so the status names that
  // one thing. For example, s0 = 1 beside the existing s0^2 gives two posterior values, and s0^2 =
  // NaN leaves none.
  const std::vector<RefusalCase> cases{
      {"alpha 1.5", [](qq_global_test_input& in) { in.alpha = 1.5; }, QQ_REFUSED_ALPHA},
      {"alpha NaN", [](qq_global_test_input& in) { in.alpha = nan; }, QQ_REFUSED_ALPHA},
      {"r = 2.5", [](qq_global_test_input& in) { in.degrees_of_freedom = 2.5; }, QQ_REFUSED_DEGREES},
      {"r = 0", [](qq_global_test_input& in) { in.degrees_of_freedom = 0; }, QQ_REFUSED_DEGREES},
      {"s0^2 = -1", [](qq_global_test_input& in) { in.s0_squared = -1; }, QQ_REFUSED_S0_POSTERIORI},
      {"sigma0^2 = 0", [](qq_global_test_input& in) { in.sigma0_squared = 0; }, QQ_REFUSED_S0_PRIORI},
      {"r = 2e7", [](qq_global_test_input& in) { in.degrees_of_freedom = 2e7; }, QQ_REFUSED_TOO_LARGE},
      {"alpha = 1e-320", [](qq_global_test_input& in) { in.alpha = 1e-320; }, QQ_REFUSED_ALPHA_UNUSABLE},
      {"n < u", [](qq_global_test_input& in) { in.degrees_of_freedom = nan, in.observations = 3, in.unknowns = 5; },
       QQ_REFUSED_OBSERVATIONS},
      {"s0 and s0^2", [](qq_global_test_input& in) { in.s0 = 1; }, QQ_REFUSED_POSTERIOR_COUNT},
      {"no s0", [](qq_global_test_input& in) { in.s0_squared = nan; }, QQ_REFUSED_POSTERIOR_COUNT},
      {"sigma0 and sigma0^2", [](qq_global_test_input& in) { in.sigma0 = 1, in.sigma0_squared = 1; },
       QQ_REFUSED_PRIOR_COUNT},
      {"alpha0 = 0", [](qq_global_test_input& in) { in.alpha0 = 0; }, QQ_REFUSED_ALPHA0},
      {"beta0 = 1", [](qq_global_test_input& in) { in.beta0 = 1; }, QQ_REFUSED_BETA0},
      {"k = -1", [](qq_global_test_input& in) { in.power_ratio = -1; }, QQ_REFUSED_POWER_RATIO},
      {"form 3", [](qq_global_test_input& in) { in.form = 3; }, QQ_REFUSED_FORM},
      {"form -1", [](qq_global_test_input& in) { in.form = -1; }, QQ_REFUSED_FORM},
  };
  for (const RefusalCase& c : cases) {
    qq_global_test_input input = input_of(10, 1.8);
    c.set(input);
    // Starting from filled_result means each NaN seen afterwards was written by the refusal.
    qq_global_test_result result = filled_result();
    EXPECT_EQ(qq_global_test(&input, &result), c.status) << c.what;
    expect_refused_result(result, c.what);
  }
}

// With a null input but a real result, the result must still be written as a refusal; with a null
// result, only the status can be checked.
TEST(CInterface, NullPointersGiveAStatus) {
  const qq_global_test_input input = input_of(10, 1.8);
  qq_global_test_result result = filled_result();
  EXPECT_EQ(qq_global_test(nullptr, &result), QQ_INVALID_ARGUMENT);
  expect_refused_result(result, "no input");
  EXPECT_EQ(qq_global_test(&input, nullptr), QQ_INVALID_ARGUMENT);
  EXPECT_EQ(qq_global_test(nullptr, nullptr), QQ_INVALID_ARGUMENT);
  // qq_variance_ratio_test also rejects a null result pointer, even when every number is valid.
  EXPECT_EQ(qq_variance_ratio_test(0.05, 2, 10, 1, 20, nullptr), QQ_INVALID_ARGUMENT);
  EXPECT_STREQ(qq_status_code(QQ_INVALID_ARGUMENT), "invalid_argument");
  EXPECT_STRNE(qq_status_text(QQ_INVALID_ARGUMENT), "");
}

// F = 2 with (10, 20) degrees of freedom. mpmath: qf(0.025, 10, 20), qf(0.975, 10, 20); the
// p-value 2 min(pf(2, 10, 20), its upper tail) is exactly 0.1795654296875 (whole shapes 5 and 10).
TEST(CInterface, VarianceRatioTest) {
  // F = s1^2 / s2^2 = 2 / 1 = 2, which lies between 0.2925 and 2.7737, so the test accepts.
  qq_variance_ratio_result test;
  ASSERT_EQ(qq_variance_ratio_test(0.05, 2, 10, 1, 20, &test), QQ_OK);
  EXPECT_EQ(test.ratio, 2.0);
  EXPECT_NEAR(test.lower, 0.29252223798395915342, tolerance);
  EXPECT_NEAR(test.upper, 2.7736713751990818748, tolerance * 2.8);
  EXPECT_EQ(test.decision, QQ_ACCEPTED);
  EXPECT_NEAR(test.p_value, 0.1795654296875, tolerance);
  EXPECT_NEAR(test.log_p_value, std::log(0.1795654296875), tolerance);

  // After the name and status, the fields follow qq_variance_ratio_test's own argument order.
  struct Refused {
    const char* what;
    int status;
    double alpha, s1_squared, r1, s2_squared, r2;
  };
  const std::vector<Refused> cases{
      {"alpha 0", QQ_REFUSED_ALPHA, 0, 2, 10, 1, 20},
      {"r1 0", QQ_REFUSED_DEGREES, 0.05, 2, 0, 1, 20},
      {"r2 1.5", QQ_REFUSED_DEGREES, 0.05, 2, 10, 1, 1.5},
      {"s1^2 -1", QQ_REFUSED_FIRST_VARIANCE, 0.05, -1, 10, 1, 20},
      {"s2^2 0", QQ_REFUSED_SECOND_VARIANCE, 0.05, 2, 10, 0, 20},
      {"r2 2e7", QQ_REFUSED_TOO_LARGE, 0.05, 2, 10, 1, 2e7},
  };
  for (const Refused& c : cases) {
    // Every double starts as 1 and the decision as QQ_ACCEPTED, so the checks below prove that the
    // refusal overwrote each of them.
    qq_variance_ratio_result result{1, 1, 1, QQ_ACCEPTED, 1, 1};
    EXPECT_EQ(qq_variance_ratio_test(c.alpha, c.s1_squared, c.r1, c.s2_squared, c.r2, &result), c.status) << c.what;
    for (double value : {result.ratio, result.lower, result.upper, result.p_value, result.log_p_value}) {
      EXPECT_TRUE(std::isnan(value)) << c.what;
    }
    EXPECT_EQ(result.decision, QQ_NO_DECISION) << c.what;
  }
}

// True only for a nonempty string of lowercase ASCII letters, digits and underscores:
// "rejected_above" passes, while "" or "Form" fails.
bool is_code(std::string_view code) {
  if (code.empty()) return false;
  for (char c : code) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// Each refusal's status names it as the C++ library does, in the enumeration's order; no refusal
// lies beyond the last status the header knows.
TEST(CInterface, StatusesNameTheRefusals) {
  namespace exact = quiquadrado::exact;
  EXPECT_STREQ(qq_status_code(QQ_OK), "ok");
  EXPECT_STREQ(qq_status_text(QQ_OK), "");
  // The loop walks every int in this range, so it needs these statuses to be consecutive. Status s
  // is paired with exact::Refusal value s - 1.
  for (int status = QQ_REFUSED_ALPHA; status <= QQ_REFUSED_SECOND_VARIANCE; ++status) {
    const auto refusal = static_cast<exact::Refusal>(status - 1);
    EXPECT_EQ(qq_status_code(status), exact::code(refusal)) << status;
    EXPECT_EQ(qq_status_text(status), exact::describe(refusal)) << status;
    EXPECT_TRUE(is_code(qq_status_code(status))) << status;
    EXPECT_STRNE(qq_status_text(status), "") << status;
  }
  // Casting QQ_REFUSED_SECOND_VARIANCE gives the first Refusal value the loop did not pair. Its
  // code must be empty, so the C++ enumeration has no refusal beyond what the C statuses cover.
  EXPECT_EQ(exact::code(static_cast<exact::Refusal>(QQ_REFUSED_SECOND_VARIANCE)), "")
      << "a refusal the C interface does not know";
  // Statuses outside the loop's range still have codes of their own.
  EXPECT_STREQ(qq_status_code(QQ_REFUSED_FORM), "form");
  EXPECT_STREQ(qq_status_code(QQ_INTERNAL_ERROR), "internal_error");
  // Values outside every status, including -1 and the one just past the last refusal, give the
  // code "unknown" and empty text.
  for (int status : {-1, QQ_REFUSED_SECOND_VARIANCE + 1, 99, 102, 1000000}) {
    EXPECT_STREQ(qq_status_code(status), "unknown") << status;
    EXPECT_STREQ(qq_status_text(status), "") << status;
  }
}

// The library's reported version must equal the string this test is compiled with.
TEST(CInterface, VersionIsTheProjects) { EXPECT_STREQ(qq_version(), QUIQUADRADO_VERSION); }

}  // namespace
