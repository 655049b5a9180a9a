/*
 * Runs the variance-factor global test, its critical-value table and the two-adjustment F-test,
 * each returning either a result struct or a Refusal. Each entry point checks its inputs in a
 * fixed order and returns the first Refusal it meets. For global_test, degrees_of_freedom settles
 * r, and the posterior and prior are then reduced to the statistic T. The test form picks the
 * critical values, and decide, the p-values, the interval, the power and the local-test constants
 * are all derived from T, r and those values.
 */
#include "exact/global_test.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "exact/distributions.hpp"

namespace quiquadrado::exact {
namespace {

// Filled into power and tau_critical when they are not asked for or not defined.
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
// Added to the smaller log tail so that log_p_value is the log of the doubled tail that p_value
// takes.
constexpr double log_two = 0x1.62e42fefa39efp-1;

// NaN is how every input marks "not given", so any other value, infinities included, counts as
// given.
bool given(double value) { return !std::isnan(value); }
bool positive_finite(double value) { return value > 0.0 && std::isfinite(value); }
// Infinities are excluded explicitly, because floor(inf) == inf would otherwise pass them as
// whole.
bool whole(double value) { return std::isfinite(value) && value == std::floor(value); }
// An open interval, so 0, 1 and NaN are all false.
bool probability(double value) { return value > 0.0 && value < 1.0; }

// The smallest tail probability a quantile is asked for: below the normal doubles a probability
// has lost digits (and alpha/2 of the smallest subnormal is 0).
constexpr double smallest_probability = std::numeric_limits<double>::min();

// r from its own field, or from n - u + d.
std::optional<Refusal> degrees_of_freedom(const GlobalTestInput& input, double& r) {
  // Giving any one of n, u or d takes the counts path, even when r is also given. Giving only d
  // leaves n and u NaN, which fails whole() and is refused as observations.
  const bool counts = given(input.observations) || given(input.unknowns) || given(input.datum_defect);
  if (counts) {
    // A missing datum defect counts as 0: n = 10, u = 4 gives r = 6.
    const double d = given(input.datum_defect) ? input.datum_defect : 0.0;
    if (!(whole(input.observations) && whole(input.unknowns) && whole(d) && input.observations >= 0.0 &&
          input.unknowns >= 0.0 && d >= 0.0)) {
      return Refusal::observations;
    }
    const double from_counts = input.observations - input.unknowns + d;
    // A given r must match exactly: n = 10, u = 4, r = 7 is refused, as is n = 4, u = 4, because r
    // would be 0.
    if (from_counts < 1.0 || (given(input.degrees_of_freedom) && input.degrees_of_freedom != from_counts)) {
      return Refusal::observations;
    }
    r = from_counts;
    return std::nullopt;
  }
  // Reached only when none of n, u and d is given. Then r = 5.5, r = 0 or a missing r gives
  // Refusal::degrees.
  if (!(whole(input.degrees_of_freedom) && input.degrees_of_freedom >= 1.0)) return Refusal::degrees;
  r = input.degrees_of_freedom;
  return std::nullopt;
}

// T = 24 with r = 6 gives {24, 4, 2}. The same mapping is applied to the critical values, so every
// scale gives the same decision.
Scales on_scales(double statistic, double r) {
  const double ratio = statistic / r;
  return {statistic, ratio, std::sqrt(ratio)};
}

// A value equal to either bound is accepted. With lower = 0 and T > 0, the one-sided forms never
// reject below.
Decision decide(double statistic, double lower, double upper) {
  if (statistic < lower) return Decision::rejected_below;
  if (statistic > upper) return Decision::rejected_above;
  return Decision::accepted;
}

// alpha for a test of the given form: refused outside (0, 1), or where its smallest tail is below
// the normal doubles.
std::optional<Refusal> level_refusal(double alpha, TestForm form) {
  if (!probability(alpha)) return Refusal::alpha;
  // Only the smaller tail handed to a quantile is checked. For two_sided that is alpha/2, so an
  // alpha can pass the upper form and still be refused here.
  const double smallest_tail = form == TestForm::two_sided ? alpha / 2.0 : alpha;
  if (smallest_tail < smallest_probability) return Refusal::alpha_unusable;
  return std::nullopt;
}

}  // namespace

// Makes the same qchisq calls as global_test's two_sided case, so the table matches the test bit
// for bit. Note that r is checked against the maximum before anything else.
std::variant<CriticalValues, Refusal> two_sided_critical_values(double alpha, double r) {
  if (const auto refusal = level_refusal(alpha, TestForm::two_sided)) return *refusal;
  if (!(whole(r) && r >= 1.0)) return Refusal::degrees;
  if (r > max_degrees_of_freedom) return Refusal::too_large;
  return CriticalValues{on_scales(qchisq(alpha / 2.0, r, true, false), r),
                        on_scales(qchisq(alpha / 2.0, r, false, false), r)};
}

std::variant<GlobalTest, Refusal> global_test(const GlobalTestInput& input) {
  const TestForm form = input.form;
  // Catches enum values cast from integers outside the three forms.
  if (form != TestForm::two_sided && form != TestForm::upper && form != TestForm::baarda) return Refusal::form;
  // Each comparison is false for a NaN, so NaN is refused with the rest.
  if (form != TestForm::baarda) {
    // The baarda form computes its own alpha, so input.alpha is not checked there and is never
    // used.
    if (const auto refusal = level_refusal(input.alpha, form)) return *refusal;
  }
  double r = 0.0;
  if (const auto refusal = degrees_of_freedom(input, r)) return *refusal;

  // Exactly one posterior is required. For example, s0 and v'Pv together are refused as
  // posterior_count.
  const int posteriors = int{given(input.s0)} + int{given(input.s0_squared)} + int{given(input.vtpv)};
  if (posteriors != 1) return Refusal::posterior_count;
  const double posterior = given(input.s0) ? input.s0 : given(input.s0_squared) ? input.s0_squared : input.vtpv;
  if (!positive_finite(posterior)) return Refusal::s0_posteriori;
  if (given(input.sigma0) && given(input.sigma0_squared)) return Refusal::prior_count;
  // With neither sigma0 nor sigma0^2 given, the prior is 1. When sigma0 is given, only sigma0
  // itself is checked here; its square is checked below.
  const double prior = given(input.sigma0) ? input.sigma0 : given(input.sigma0_squared) ? input.sigma0_squared : 1.0;
  if (!positive_finite(prior)) return Refusal::s0_priori;
  // This check comes after the posterior and prior checks, so a bad posterior with a huge r
  // reports s0_posteriori first.
  if (r > max_degrees_of_freedom) return Refusal::too_large;
  if (!probability(input.alpha0)) return Refusal::alpha0;
  if (!probability(input.beta0)) return Refusal::beta0;
  if (given(input.power_ratio) && !positive_finite(input.power_ratio)) return Refusal::power_ratio;

  GlobalTest test{};
  test.form = form;
  test.degrees_of_freedom = r;
  // For example, s0 = 2 gives 4, and v'Pv = 24 with r = 6 also gives 4.
  test.s0_squared = given(input.s0) ? input.s0 * input.s0 : given(input.s0_squared) ? input.s0_squared : input.vtpv / r;
  test.vtpv = given(input.vtpv) ? input.vtpv : r * test.s0_squared;
  test.sigma0_squared = given(input.sigma0) ? input.sigma0 * input.sigma0 : prior;
  // T = r s0^2 / sigma0^2, left to right, or v'Pv / sigma0^2.
  const double statistic = given(input.vtpv) ? input.vtpv / test.sigma0_squared
                                             : r * test.s0_squared / test.sigma0_squared;
  // Squaring or dividing can overflow even when the inputs are finite: s0 = 1e200 squares to
  // infinity and is refused as too_large.
  if (!positive_finite(test.s0_squared) || !positive_finite(test.vtpv) || !positive_finite(test.sigma0_squared) ||
      !positive_finite(statistic)) {
    return Refusal::too_large;
  }

  // The local tests and the B-method's non-centrality.
  test.alpha0 = input.alpha0;
  test.beta0 = input.beta0;
  // The upper-tail normal quantile at alpha0/2: about 3.29 for the default alpha0 = 0.001.
  test.w_critical = qnorm(input.alpha0 / 2.0, false, false);
  // With beta0 = 0.80 the lower quantile is about 0.84, so the sum is about 4.13 and lambda0 is
  // about 17.07.
  const double deviate_sum = test.w_critical + qnorm(input.beta0, true, false);
  test.lambda0 = deviate_sum * deviate_sum;
  // The sum turns negative when beta0 is small enough that its quantile is below -w_critical. The
  // absolute value keeps this factor non-negative, matching the square in lambda0.
  test.sqrt_lambda0 = std::fabs(deviate_sum);

  // Stays 0 for the one-sided forms and is reported as their lower critical value.
  double lower = 0.0;
  double upper = 0.0;
  switch (form) {
    case TestForm::two_sided:
      test.alpha = input.alpha;
      lower = qchisq(input.alpha / 2.0, r, true, false);
      upper = qchisq(input.alpha / 2.0, r, false, false);
      break;
    case TestForm::upper:
      test.alpha = input.alpha;
      upper = qchisq(input.alpha, r, false, false);
      break;
    case TestForm::baarda:
      // The critical value that a statistic with non-centrality lambda0 exceeds with
      // probability beta0, and the level that it gives the central test.
      upper = qnchisq(input.beta0, r, test.lambda0, false, false);
      // The central upper tail at that critical value. The larger lambda0 is, the further upper
      // sits to the right and the smaller this alpha becomes.
      test.alpha = pchisq(upper, r, false, false);
      break;
  }
  test.value = on_scales(statistic, r);
  test.lower = on_scales(lower, r);
  test.upper = on_scales(upper, r);
  test.decision = decide(statistic, lower, upper);

  const double log_lower_tail = pchisq(statistic, r, true, true);
  const double log_upper_tail = pchisq(statistic, r, false, true);
  // Worked in logs so the value stays finite where p_value underflows, and capped at 0 just as
  // p_value is capped at 1.
  test.log_p_value = form == TestForm::two_sided ? std::min(0.0, log_two + std::min(log_lower_tail, log_upper_tail))
                                                 : log_upper_tail;
  test.p_value = form == TestForm::two_sided
                     ? std::min(1.0, 2.0 * std::min(pchisq(statistic, r, true, false), pchisq(statistic, r, false, false)))
                     : pchisq(statistic, r, false, false);

  // The confidence interval of sigma0^2 at 1 - alpha, from v'Pv: the two-sided test's critical
  // values, computed again only where the test has another form.
  const bool two_sided = form == TestForm::two_sided;
  // For upper and baarda, test.alpha is that form's level, which is used two-sidedly here. The
  // interval therefore differs from those forms' own critical values.
  const double interval_lower = two_sided ? lower : qchisq(test.alpha / 2.0, r, true, false);
  const double interval_upper = two_sided ? upper : qchisq(test.alpha / 2.0, r, false, false);
  // The larger quantile divides into the smaller bound: v'Pv = 24 with quantiles 1.24 and 14.45
  // gives about [1.66, 19.4].
  test.sigma0_squared_interval = {test.vtpv / interval_upper, test.vtpv / interval_lower};
  test.sigma0_interval = {std::sqrt(test.sigma0_squared_interval.lower), std::sqrt(test.sigma0_squared_interval.upper)};

  test.power_ratio = input.power_ratio;
  test.power = not_a_number;
  if (given(input.power_ratio)) {
    // T / k is chi-square when the true variance factor is k sigma0^2.
    const double k = input.power_ratio;
    // The chance that T exceeds upper is the chance that T/k exceeds upper/k. For k = 2, that is
    // the central tail at upper/2.
    test.power = pchisq(upper / k, r, false, false);
    // A two-sided test also rejects when T/k falls below lower/k.
    if (form == TestForm::two_sided) test.power += pchisq(lower / k, r, true, false);
  }
  // For r = 1 the beta shape (r - 1)/2 would be 0, so tau is not computed.
  test.tau_critical = r >= 2.0 ? std::sqrt(r * qbeta(test.alpha, 0.5, (r - 1.0) / 2.0, false, false)) : not_a_number;
  return test;
}

// Checks the inputs in order: alpha, both r, s1^2, s2^2, the maximum r, then overflow of the ratio
// itself. For example, 1e300 / 1e-300 is infinite and refused as too_large.
std::variant<VarianceRatioTest, Refusal> variance_ratio_test(double alpha, double s1_squared, double r1,
                                                             double s2_squared, double r2) {
  if (const auto refusal = level_refusal(alpha, TestForm::two_sided)) return *refusal;
  if (!(whole(r1) && r1 >= 1.0 && whole(r2) && r2 >= 1.0)) return Refusal::degrees;
  if (!positive_finite(s1_squared)) return Refusal::first_variance;
  if (!positive_finite(s2_squared)) return Refusal::second_variance;
  if (r1 > max_degrees_of_freedom || r2 > max_degrees_of_freedom) return Refusal::too_large;
  const double ratio = s1_squared / s2_squared;
  if (!positive_finite(ratio)) return Refusal::too_large;
  VarianceRatioTest test{};
  test.ratio = ratio;
  test.lower = qf(alpha / 2.0, r1, r2, true, false);
  test.upper = qf(alpha / 2.0, r1, r2, false, false);
  test.decision = decide(ratio, test.lower, test.upper);
  // Follows global_test's two-sided p-value on the log scale: log 2 plus the smaller log tail,
  // capped at 0.
  test.log_p_value = std::min(0.0, log_two + std::min(pf(ratio, r1, r2, true, true), pf(ratio, r1, r2, false, true)));
  test.p_value = std::min(1.0, 2.0 * std::min(pf(ratio, r1, r2, true, false), pf(ratio, r1, r2, false, false)));
  return test;
}

// Returns "" for a value cast from outside the enum. code(TestForm), code(Refusal) and describe do
// the same.
std::string_view code(Decision decision) {
  switch (decision) {
    case Decision::accepted: return "accepted";
    case Decision::rejected_below: return "rejected_below";
    case Decision::rejected_above: return "rejected_above";
  }
  return "";
}

std::string_view code(TestForm form) {
  switch (form) {
    case TestForm::two_sided: return "two_sided";
    case TestForm::upper: return "upper";
    case TestForm::baarda: return "baarda";
  }
  return "";
}

std::string_view code(Refusal refusal) {
  switch (refusal) {
    case Refusal::alpha: return "alpha";
    case Refusal::degrees: return "degrees";
    case Refusal::s0_posteriori: return "s0_posteriori";
    case Refusal::s0_priori: return "s0_priori";
    case Refusal::too_large: return "too_large";
    case Refusal::alpha_unusable: return "alpha_unusable";
    case Refusal::observations: return "observations";
    case Refusal::posterior_count: return "posterior_count";
    case Refusal::prior_count: return "prior_count";
    case Refusal::alpha0: return "alpha0";
    case Refusal::beta0: return "beta0";
    case Refusal::power_ratio: return "power_ratio";
    case Refusal::form: return "form";
    case Refusal::first_variance: return "first_variance";
    case Refusal::second_variance: return "second_variance";
  }
  return "";
}

// The sentences restate each refusal's conditions for users. A change to a check in this file
// should be carried into its sentence here.
std::string_view describe(Refusal refusal) {
  switch (refusal) {
    case Refusal::alpha:
      return "O nível de significância alfa deve ser um número maior que 0 e menor que 1.";
    case Refusal::degrees:
      return "Os graus de liberdade devem ser um número inteiro maior ou igual a 1.";
    case Refusal::s0_posteriori:
      return "O fator de variância a posteriori deve ser um número positivo.";
    case Refusal::s0_priori:
      return "O fator de variância a priori deve ser um número positivo.";
    case Refusal::too_large:
      return "Valores grandes demais para o cálculo: os graus de liberdade vão até 10000000, e a estatística "
             "n·s0²/σ0² deve ser finita.";
    case Refusal::alpha_unusable:
      return "O nível de significância alfa é pequeno demais para o cálculo: alfa/2 deve ser ao menos 2,2·10⁻³⁰⁸.";
    case Refusal::observations:
      return "As observações, as incógnitas e o defeito de datum devem ser números inteiros não negativos, com "
             "n − u + d maior ou igual a 1 e igual aos graus de liberdade, se estes forem dados.";
    case Refusal::posterior_count:
      return "Informe exatamente um entre s0, s0² e v'Pv.";
    case Refusal::prior_count:
      return "Informe no máximo um entre σ0 e σ0².";
    case Refusal::alpha0:
      return "O nível de significância alfa0 dos testes locais deve ser um número maior que 0 e menor que 1.";
    case Refusal::beta0:
      return "O poder beta0 deve ser um número maior que 0 e menor que 1.";
    case Refusal::power_ratio:
      return "A razão k do poder deve ser um número positivo.";
    case Refusal::form:
      return "A forma do teste deve ser bilateral, unilateral ou baarda.";
    case Refusal::first_variance:
      return "O fator de variância do primeiro ajustamento deve ser um número positivo.";
    case Refusal::second_variance:
      return "O fator de variância do segundo ajustamento deve ser um número positivo.";
  }
  return "";
}

}  // namespace quiquadrado::exact
