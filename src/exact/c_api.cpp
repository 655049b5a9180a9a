// The C interface of the exact library (include/quiquadrado/exact.h) over its C++ one: the shared
// library libquiquadrado-exact.so.1 is this file and the library's sources, and exports these
// functions alone. Nothing thrown crosses into C: each entry point catches whatever might come
// and answers NaN or a status instead.
#include <quiquadrado/exact.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

#include "exact/distributions.hpp"
#include "exact/global_test.hpp"

namespace {

namespace exact = quiquadrado::exact;
using exact::Decision;
using exact::Refusal;
using exact::TestForm;

// NaN is what every field reads when it has no value to give: refused tests, failed calls and
// thrown exceptions all leave NaN, so C callers can check with isnan instead of a sentinel number.
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// Ties the header's limit to the C++ one when the code is built, so changing either alone breaks
// the build instead of letting C callers pass degrees of freedom that the distributions answer
// with NaN.
static_assert(QQ_MAX_DEGREES_OF_FREEDOM == exact::max_degrees_of_freedom);

// The C constants are the C++ enumerators' values (a refusal's status one more).
static_assert(QQ_FORM_TWO_SIDED == static_cast<int>(TestForm::two_sided));
static_assert(QQ_FORM_UPPER == static_cast<int>(TestForm::upper));
static_assert(QQ_FORM_BAARDA == static_cast<int>(TestForm::baarda));
static_assert(QQ_ACCEPTED == static_cast<int>(Decision::accepted));
static_assert(QQ_REJECTED_BELOW == static_cast<int>(Decision::rejected_below));
static_assert(QQ_REJECTED_ABOVE == static_cast<int>(Decision::rejected_above));

// Every refusal, in the enumeration's order: its status is its index + 1.
constexpr std::array refusals{
    Refusal::alpha,        Refusal::degrees,        Refusal::s0_posteriori, Refusal::s0_priori,
    Refusal::too_large,    Refusal::alpha_unusable, Refusal::observations,  Refusal::posterior_count,
    Refusal::prior_count,  Refusal::alpha0,         Refusal::beta0,         Refusal::power_ratio,
    Refusal::form,         Refusal::first_variance, Refusal::second_variance,
};
// Checked when the code is built: each refusal's enumerator must equal its position in refusals,
// because refusal_text indexes the text arrays by status - 1. For example, Refusal::degrees sits
// at index 1, has status 2 and reads texts[1]. A reordered or inserted enumerator would otherwise
// return another refusal's text.
constexpr bool refusals_in_order() {
  for (std::size_t i = 0; i < refusals.size(); ++i) {
    if (static_cast<std::size_t>(refusals[i]) != i) return false;
  }
  return true;
}
static_assert(refusals_in_order());
static_assert(QQ_REFUSED_ALPHA == static_cast<int>(Refusal::alpha) + 1);
static_assert(QQ_REFUSED_DEGREES == static_cast<int>(Refusal::degrees) + 1);
static_assert(QQ_REFUSED_S0_POSTERIORI == static_cast<int>(Refusal::s0_posteriori) + 1);
static_assert(QQ_REFUSED_S0_PRIORI == static_cast<int>(Refusal::s0_priori) + 1);
static_assert(QQ_REFUSED_TOO_LARGE == static_cast<int>(Refusal::too_large) + 1);
static_assert(QQ_REFUSED_ALPHA_UNUSABLE == static_cast<int>(Refusal::alpha_unusable) + 1);
static_assert(QQ_REFUSED_OBSERVATIONS == static_cast<int>(Refusal::observations) + 1);
static_assert(QQ_REFUSED_POSTERIOR_COUNT == static_cast<int>(Refusal::posterior_count) + 1);
static_assert(QQ_REFUSED_PRIOR_COUNT == static_cast<int>(Refusal::prior_count) + 1);
static_assert(QQ_REFUSED_ALPHA0 == static_cast<int>(Refusal::alpha0) + 1);
static_assert(QQ_REFUSED_BETA0 == static_cast<int>(Refusal::beta0) + 1);
static_assert(QQ_REFUSED_POWER_RATIO == static_cast<int>(Refusal::power_ratio) + 1);
static_assert(QQ_REFUSED_FORM == static_cast<int>(Refusal::form) + 1);
static_assert(QQ_REFUSED_FIRST_VARIANCE == static_cast<int>(Refusal::first_variance) + 1);
static_assert(QQ_REFUSED_SECOND_VARIANCE == static_cast<int>(Refusal::second_variance) + 1);
// The last status equals the count, so statuses 1 to 15 are exactly the refusals and the array
// leaves none out.
static_assert(QQ_REFUSED_SECOND_VARIANCE == static_cast<int>(refusals.size()));
// Keeps both interface errors above every refusal status, so is_refusal never claims them and each
// maps to its own text.
static_assert(QQ_INVALID_ARGUMENT > QQ_REFUSED_SECOND_VARIANCE && QQ_INTERNAL_ERROR > QQ_INVALID_ARGUMENT);

// Shifts by one so that no refusal has status 0. Refusal::alpha, enumerator 0, becomes status 1.
int status_of(Refusal refusal) { return static_cast<int>(refusal) + 1; }
// This range is what keeps refusal_text's unchecked index status - 1 inside the arrays, so callers
// must test it first.
bool is_refusal(int status) { return status >= 1 && status <= static_cast<int>(refusals.size()); }

// These C signatures carry flags as int. Any nonzero value counts as true, as in C's own
// conditions.
bool flag(int value) { return value != 0; }

// f(), or NaN should it throw (the distributions never do).
template <typename Function>
double guarded(Function f) noexcept {
  // Used by every distribution entry point. A thrown exception, such as a failed allocation,
  // reaches the C caller as NaN, the same answer as an argument outside the domain.
  try {
    return f();
  } catch (...) {
    return not_a_number;
  }
}

// A refusal's code and sentence as C strings, made once: std::string_view does not promise the
// terminating null that C needs.
struct RefusalTexts {
  std::array<std::string, refusals.size()> codes;
  std::array<std::string, refusals.size()> sentences;
};

// Built on the first call as a function-local static, which C++ initializes once even under
// concurrent first calls. The strings live until the program ends, so the c_str() pointers handed
// to C stay valid for the caller to keep.
const RefusalTexts& refusal_texts() {
  static const RefusalTexts texts = [] {
    RefusalTexts made;
    for (std::size_t i = 0; i < refusals.size(); ++i) {
      made.codes[i] = std::string(exact::code(refusals[i]));
      made.sentences[i] = std::string(exact::describe(refusals[i]));
    }
    return made;
  }();
  return texts;
}

// Precondition: is_refusal(status) holds, because the index is not checked here. If building the
// texts throws, the caller gets an empty string, and the static's initialization is tried again on
// the next call.
const char* refusal_text(int status, bool sentence) noexcept {
  try {
    const RefusalTexts& texts = refusal_texts();
    const auto index = static_cast<std::size_t>(status - 1);
    return sentence ? texts.sentences[index].c_str() : texts.codes[index].c_str();
  } catch (...) {
    return "";
  }
}

// Copies in the C struct's field order: statistic, variance ratio, deviation ratio.
qq_scales scales_of(const exact::Scales& scales) {
  return {scales.statistic, scales.variance_ratio, scales.deviation_ratio};
}

// The state a result holds whenever no test was completed. Every double is NaN, form is -1 and
// decision is QQ_NO_DECISION, so no field looks like a real answer.
qq_global_test_result refused_global_test() {
  const qq_scales no_scales{not_a_number, not_a_number, not_a_number};
  const qq_interval no_interval{not_a_number, not_a_number};
  qq_global_test_result result{};
  result.form = -1;
  result.degrees_of_freedom = not_a_number;
  result.alpha = not_a_number;
  result.s0_squared = not_a_number;
  result.vtpv = not_a_number;
  result.sigma0_squared = not_a_number;
  result.value = no_scales;
  result.lower = no_scales;
  result.upper = no_scales;
  result.decision = QQ_NO_DECISION;
  result.p_value = not_a_number;
  result.log_p_value = not_a_number;
  result.sigma0_squared_interval = no_interval;
  result.sigma0_interval = no_interval;
  result.power_ratio = not_a_number;
  result.power = not_a_number;
  result.alpha0 = not_a_number;
  result.beta0 = not_a_number;
  result.w_critical = not_a_number;
  result.tau_critical = not_a_number;
  result.lambda0 = not_a_number;
  result.sqrt_lambda0 = not_a_number;
  return result;
}

// Copies a completed test field by field into the C struct. Form and decision become ints whose
// values the static_asserts above tie to the C constants.
qq_global_test_result global_test_result(const exact::GlobalTest& test) {
  qq_global_test_result result{};
  result.form = static_cast<int>(test.form);
  result.degrees_of_freedom = test.degrees_of_freedom;
  result.alpha = test.alpha;
  result.s0_squared = test.s0_squared;
  result.vtpv = test.vtpv;
  result.sigma0_squared = test.sigma0_squared;
  result.value = scales_of(test.value);
  result.lower = scales_of(test.lower);
  result.upper = scales_of(test.upper);
  result.decision = static_cast<int>(test.decision);
  result.p_value = test.p_value;
  result.log_p_value = test.log_p_value;
  result.sigma0_squared_interval = {test.sigma0_squared_interval.lower, test.sigma0_squared_interval.upper};
  result.sigma0_interval = {test.sigma0_interval.lower, test.sigma0_interval.upper};
  result.power_ratio = test.power_ratio;
  result.power = test.power;
  result.alpha0 = test.alpha0;
  result.beta0 = test.beta0;
  result.w_critical = test.w_critical;
  result.tau_critical = test.tau_critical;
  result.lambda0 = test.lambda0;
  result.sqrt_lambda0 = test.sqrt_lambda0;
  return result;
}

// The brace order follows the struct's fields: ratio, lower, upper, decision, p-value and log
// p-value, the same order the success path in qq_variance_ratio_test fills.
qq_variance_ratio_result refused_variance_ratio_test() {
  return {not_a_number, not_a_number, not_a_number, QQ_NO_DECISION, not_a_number, not_a_number};
}

}  // namespace

extern "C" {

// A string literal from the header, so the pointer is static and the caller never frees it.
const char* qq_version(void) { return QQ_VERSION_STRING; }

// Each wrapper turns its int flags into bool and forwards to the C++ function of the same R name.
// Domain errors come back as NaN from the C++ side, and a throw becomes NaN through guarded.
double qq_pchisq(double x, double df, int lower_tail, int log_p) {
  return guarded([&] { return exact::pchisq(x, df, flag(lower_tail), flag(log_p)); });
}
double qq_qchisq(double p, double df, int lower_tail, int log_p) {
  return guarded([&] { return exact::qchisq(p, df, flag(lower_tail), flag(log_p)); });
}
double qq_dchisq(double x, double df, int give_log) {
  return guarded([&] { return exact::dchisq(x, df, flag(give_log)); });
}
double qq_pnchisq(double x, double df, double ncp, int lower_tail, int log_p) {
  return guarded([&] { return exact::pnchisq(x, df, ncp, flag(lower_tail), flag(log_p)); });
}
double qq_qnchisq(double p, double df, double ncp, int lower_tail, int log_p) {
  return guarded([&] { return exact::qnchisq(p, df, ncp, flag(lower_tail), flag(log_p)); });
}
double qq_pnorm(double x, int lower_tail, int log_p) {
  return guarded([&] { return exact::pnorm(x, flag(lower_tail), flag(log_p)); });
}
double qq_qnorm(double p, int lower_tail, int log_p) {
  return guarded([&] { return exact::qnorm(p, flag(lower_tail), flag(log_p)); });
}
double qq_dnorm(double x, int give_log) {
  return guarded([&] { return exact::dnorm(x, flag(give_log)); });
}
double qq_pt(double x, double df, int lower_tail, int log_p) {
  return guarded([&] { return exact::pt(x, df, flag(lower_tail), flag(log_p)); });
}
double qq_qt(double p, double df, int lower_tail, int log_p) {
  return guarded([&] { return exact::qt(p, df, flag(lower_tail), flag(log_p)); });
}
double qq_pf(double x, double df1, double df2, int lower_tail, int log_p) {
  return guarded([&] { return exact::pf(x, df1, df2, flag(lower_tail), flag(log_p)); });
}
double qq_qf(double p, double df1, double df2, int lower_tail, int log_p) {
  return guarded([&] { return exact::qf(p, df1, df2, flag(lower_tail), flag(log_p)); });
}
double qq_pbeta(double x, double a, double b, int lower_tail, int log_p) {
  return guarded([&] { return exact::pbeta(x, a, b, flag(lower_tail), flag(log_p)); });
}
double qq_qbeta(double p, double a, double b, int lower_tail, int log_p) {
  return guarded([&] { return exact::qbeta(p, a, b, flag(lower_tail), flag(log_p)); });
}
double qq_pgamma(double x, double shape, int lower_tail, int log_p) {
  return guarded([&] { return exact::pgamma(x, shape, flag(lower_tail), flag(log_p)); });
}
// Forwards to exact::log_gamma, which accepts 0 < a <= 1e300.
double qq_lgamma(double a) {
  return guarded([&] { return exact::log_gamma(a); });
}

// Never returns null. Refusal codes come from the C++ code() through the cached strings, and any
// status matching none of the cases gives "unknown".
const char* qq_status_code(int status) {
  if (status == QQ_OK) return "ok";
  if (is_refusal(status)) return refusal_text(status, false);
  if (status == QQ_INVALID_ARGUMENT) return "invalid_argument";
  if (status == QQ_INTERNAL_ERROR) return "internal_error";
  return "unknown";
}

// Unlike qq_status_code, QQ_OK and unknown statuses give the empty string. The two interface
// errors have fixed sentences here, while refusal sentences come from describe().
const char* qq_status_text(int status) {
  if (is_refusal(status)) return refusal_text(status, true);
  if (status == QQ_INVALID_ARGUMENT) return "Um argumento da chamada é um ponteiro nulo.";
  if (status == QQ_INTERNAL_ERROR) return "Erro interno da biblioteca.";
  return "";
}

// Unknown values give the empty string, never null, so the result can always be printed.
const char* qq_form_code(int form) {
  switch (form) {
    case QQ_FORM_TWO_SIDED: return "two_sided";
    case QQ_FORM_UPPER: return "upper";
    case QQ_FORM_BAARDA: return "baarda";
    default: return "";
  }
}

// Also gives the empty string for QQ_NO_DECISION, which refused results carry.
const char* qq_decision_code(int decision) {
  switch (decision) {
    case QQ_ACCEPTED: return "accepted";
    case QQ_REJECTED_BELOW: return "rejected_below";
    case QQ_REJECTED_ABOVE: return "rejected_above";
    default: return "";
  }
}

// Fills every field from a default-constructed exact::GlobalTestInput, so the C defaults are
// always the C++ ones. A null pointer is ignored.
void qq_global_test_input_init(qq_global_test_input* input) {
  if (input == nullptr) return;
  const exact::GlobalTestInput defaults;
  input->alpha = defaults.alpha;
  input->degrees_of_freedom = defaults.degrees_of_freedom;
  input->observations = defaults.observations;
  input->unknowns = defaults.unknowns;
  input->datum_defect = defaults.datum_defect;
  input->s0 = defaults.s0;
  input->s0_squared = defaults.s0_squared;
  input->vtpv = defaults.vtpv;
  input->sigma0 = defaults.sigma0;
  input->sigma0_squared = defaults.sigma0_squared;
  input->form = static_cast<int>(defaults.form);
  input->alpha0 = defaults.alpha0;
  input->beta0 = defaults.beta0;
  input->power_ratio = defaults.power_ratio;
}

// The order of steps matters. The result is reset to the refused state before any later return, so
// on every status other than QQ_OK the caller reads NaNs and not values left from an earlier call.
// A null result can only be reported, not filled.
int qq_global_test(const qq_global_test_input* input, qq_global_test_result* result) {
  if (result == nullptr) return QQ_INVALID_ARGUMENT;
  *result = refused_global_test();
  if (input == nullptr) return QQ_INVALID_ARGUMENT;
  // An int that names no form is refused here: the C++ enumeration is not given values it lacks.
  if (input->form != QQ_FORM_TWO_SIDED && input->form != QQ_FORM_UPPER && input->form != QQ_FORM_BAARDA) {
    return QQ_REFUSED_FORM;
  }
  try {
    exact::GlobalTestInput asked;
    asked.alpha = input->alpha;
    asked.degrees_of_freedom = input->degrees_of_freedom;
    asked.observations = input->observations;
    asked.unknowns = input->unknowns;
    asked.datum_defect = input->datum_defect;
    asked.s0 = input->s0;
    asked.s0_squared = input->s0_squared;
    asked.vtpv = input->vtpv;
    asked.sigma0 = input->sigma0;
    asked.sigma0_squared = input->sigma0_squared;
    // By this point input->form is one of the three form constants, which the static_asserts
    // equate with TestForm's enumerators.
    asked.form = static_cast<TestForm>(input->form);
    asked.alpha0 = input->alpha0;
    asked.beta0 = input->beta0;
    asked.power_ratio = input->power_ratio;
    // global_test returns either a Refusal, which is mapped to its status, or the GlobalTest,
    // which is copied out.
    const auto outcome = exact::global_test(asked);
    // On a refusal the result keeps the NaNs written at the start.
    if (const auto* refusal = std::get_if<Refusal>(&outcome)) return status_of(*refusal);
    *result = global_test_result(std::get<exact::GlobalTest>(outcome));
    return QQ_OK;
  } catch (...) {
    *result = refused_global_test();
    // Rewritten so the caller sees the refused state whatever step threw.
    return QQ_INTERNAL_ERROR;
  }
}

// There is no input struct here, so only result can be null. Checks on alpha, the variances and
// their degrees of freedom are left to exact::variance_ratio_test, whose refusals map to statuses
// as the global test's do.
int qq_variance_ratio_test(double alpha, double s1_squared, double r1, double s2_squared, double r2,
                           qq_variance_ratio_result* result) {
  if (result == nullptr) return QQ_INVALID_ARGUMENT;
  *result = refused_variance_ratio_test();
  try {
    const auto outcome = exact::variance_ratio_test(alpha, s1_squared, r1, s2_squared, r2);
    // A refusal leaves the NaN result written above and returns its status.
    if (const auto* refusal = std::get_if<Refusal>(&outcome)) return status_of(*refusal);
    const auto& test = std::get<exact::VarianceRatioTest>(outcome);
    *result = {test.ratio, test.lower, test.upper, static_cast<int>(test.decision), test.p_value, test.log_p_value};
    return QQ_OK;
  } catch (...) {
    *result = refused_variance_ratio_test();
    // The result is reset again here too, and exceptions are reported as QQ_INTERNAL_ERROR instead
    // of crossing into C.
    return QQ_INTERNAL_ERROR;
  }
}

}  // extern "C"
