/*
 * Runs the F command: ratio_request reads the options into a RatioRequest, compute_ratio passes it
 * to exact::variance_ratio_test and turns a refusal into a UsageError that names the option at
 * fault, and format_ratio writes the result as JSON, CSV or text. The option names recorded while
 * parsing (first_option, second_option) are used again both for naming refused options and for
 * choosing how each variance is shown.
 */
#include "commands/ratio_command.hpp"

#include <cmath>
#include <vector>

#include "commands/test_command.hpp"
#include "exact/distributions.hpp"

namespace quiquadrado::commands {

namespace {

using exact::Refusal;

// The variance of one adjustment: --sK-quadrado, or --sK squared.
std::optional<UsageError> read_variance(const Arguments& arguments, const std::string& k, double& variance,
                                        std::string& option) {
  // Example: k "1" gives the options s1-quadrado (a variance) and s1 (a standard deviation).
  const std::string squared = "s" + k + "-quadrado";
  const std::string deviation = "s" + k;
  const bool has_squared = arguments.has(squared);
  const bool has_deviation = arguments.has(deviation);
  // Giving both is an error named after the deviation option; giving neither is named after the
  // squared one.
  if (has_squared && has_deviation) return UsageError{"--" + deviation, "dê --" + squared + " ou --" + deviation + ", não as duas"};
  if (!has_squared && !has_deviation) return UsageError{"--" + squared, "falta (ou --" + deviation + ")"};
  // Records which spelling was used, so later messages and output refer to the option as the user
  // typed it.
  option = "--" + (has_squared ? squared : deviation);
  // The value is present because has() was checked just above.
  auto parsed = number_option(option, *arguments.value(has_squared ? squared : deviation));
  if (UsageError* error = std::get_if<UsageError>(&parsed)) return *error;
  const double value = std::get<double>(parsed);
  variance = has_squared ? value : value * value;
  if (!has_squared && !(value > 0.0)) variance = value;  // -2 is refused as itself, not as 4
  return std::nullopt;
}

// Only checks that the value is a number; whole, positive and bounded degrees are left for
// compute_ratio to refuse.
std::optional<UsageError> read_degrees(const Arguments& arguments, const std::string& name, double& r) {
  const auto word = arguments.value(name);
  if (!word) return UsageError{"--" + name, "falta"};
  auto parsed = number_option("--" + name, *word);
  if (UsageError* error = std::get_if<UsageError>(&parsed)) return *error;
  r = std::get<double>(parsed);
  return std::nullopt;
}

// Only used in compute_ratio, to tell which of the two degree counts a degrees refusal concerns.
bool whole_at_least_one(double r) { return std::isfinite(r) && r >= 1.0 && r == std::floor(r); }

}  // namespace

// The checks run in the order alfa, first variance, graus1, second variance, graus2, and the first
// error stops the rest; alpha keeps the struct's 0.05 when --alfa is absent.
std::variant<RatioRequest, UsageError> ratio_request(const Arguments& arguments) {
  RatioRequest request;
  if (const auto alpha = arguments.value("alfa")) {
    auto parsed = number_option("--alfa", *alpha);
    if (UsageError* error = std::get_if<UsageError>(&parsed)) return *error;
    request.alpha = std::get<double>(parsed);
    request.alpha_given = true;
  }
  if (auto error = read_variance(arguments, "1", request.s1_squared, request.first_option)) return *error;
  if (auto error = read_degrees(arguments, "graus1", request.r1)) return *error;
  if (auto error = read_variance(arguments, "2", request.s2_squared, request.second_option)) return *error;
  if (auto error = read_degrees(arguments, "graus2", request.r2)) return *error;
  return request;
}

// On success, the request is kept beside the test result, so the formatter can echo the inputs.
std::variant<RatioResult, UsageError> compute_ratio(const RatioRequest& request) {
  const auto outcome =
      exact::variance_ratio_test(request.alpha, request.s1_squared, request.r1, request.s2_squared, request.r2);
  if (const auto* test = std::get_if<exact::VarianceRatioTest>(&outcome)) return RatioResult{request, *test};
  const Refusal refusal = std::get<Refusal>(outcome);
  std::string option;
  switch (refusal) {
    case Refusal::alpha:
    case Refusal::alpha_unusable: option = "--alfa"; break;
    // If r1 is a whole number at least 1, the fault must be r2; otherwise r1 is reported first.
    case Refusal::degrees: option = whole_at_least_one(request.r1) ? "--graus2" : "--graus1"; break;
    case Refusal::first_variance: option = request.first_option; break;
    case Refusal::second_variance: option = request.second_option; break;
    // A degree count above exact::max_degrees_of_freedom is named first; only when both are within
    // it is the first variance option blamed.
    case Refusal::too_large:
      option = request.r1 > exact::max_degrees_of_freedom   ? "--graus1"
               : request.r2 > exact::max_degrees_of_freedom ? "--graus2"
                                                            : request.first_option;
      break;
    // Any other refusal leaves the option empty, and only the description is reported.
    default: break;
  }
  return UsageError{option, std::string(exact::describe(refusal))};
}

// JSON writes raw doubles, whatever the style; CSV and text use the style's decimal mark and
// precision, with the inputs echoed in their shortest digits.
std::string format_ratio(const RatioResult& result, const OutputStyle& style) {
  const RatioRequest& request = result.request;
  const exact::VarianceRatioTest& t = result.test;
  if (style.format == Format::json) {
    JsonWriter json;
    json.begin_object();
    json.string("comando", "f");
    json.number("alfa", request.alpha);
    json.number("s1_quadrado", request.s1_squared);
    json.number("graus1", request.r1);
    json.number("s2_quadrado", request.s2_squared);
    json.number("graus2", request.r2);
    json.number("estatistica", t.ratio);
    json.number("critico_inferior", t.lower);
    json.number("critico_superior", t.upper);
    json.string("decisao", decision_word(t.decision));
    json.number("p_valor", t.p_value);
    json.number("log_p_valor", t.log_p_value);
    json.end_object();
    return json.finish();
  }
  if (style.format == Format::csv) {
    // CSV defaults to full precision, so that a spreadsheet gets every digit; a non-finite
    // computed value becomes an empty field.
    const Precision precision = style.precision(true);
    const auto number = [&](double v) { return std::isfinite(v) ? style.mark(number_text(v, precision)) : std::string(); };
    const auto given = [&](double v) { return style.mark(shortest_text(v)); };  // the inputs, as typed
    const char separator = style.csv_separator();
    return csv_row({"alfa", "s1_quadrado", "graus1", "s2_quadrado", "graus2", "estatistica", "critico_inferior",
                    "critico_superior", "decisao", "p_valor", "log_p_valor"},
                   separator) +
           csv_row({given(request.alpha), given(request.s1_squared), given(request.r1), given(request.s2_squared),
                    given(request.r2), number(t.ratio), number(t.lower), number(t.upper),
                    std::string(decision_word(t.decision)), style.mark(p_value_text(t.p_value, t.log_p_value, precision)),
                    number(t.log_p_value)},
                   separator);
  }
  // Text defaults to 4 places unless --casas changes it.
  const Precision precision = style.precision(false);
  const auto computed = [&](double v) { return style.mark(number_text(v, precision)); };
  const auto given = [&](double v) { return style.mark(shortest_text(v)); };
  // A variance typed as such is echoed exactly, while one squared from a deviation is a computed
  // product and is shown at the output precision.
  const auto variance = [&](double v, const std::string& option) {
    return option.ends_with("-quadrado") ? given(v) : computed(v);
  };
  // The pair of degrees used inside both critical-value labels, for example "10, 15".
  const std::string degrees = given(request.r1) + ", " + given(request.r2);
  std::string text = "Teste F dos fatores de variância de dois ajustamentos, bilateral, alfa = " + given(request.alpha) + "\n";
  text += "s1² = " + variance(request.s1_squared, request.first_option) + " com r1 = " + given(request.r1) +
          "; s2² = " + variance(request.s2_squared, request.second_option) + " com r2 = " + given(request.r2) + "\n\n";
  text += "F = s1²/s2² = " + computed(t.ratio) + "\n";
  text += "Valores críticos: F(alfa/2; " + degrees + ") = " + computed(t.lower) + " e F(1 - alfa/2; " + degrees +
          ") = " + computed(t.upper) + "\n";
  switch (t.decision) {
    case exact::Decision::accepted: text += "Decisão: aceito: F está entre os valores críticos\n"; break;
    case exact::Decision::rejected_below: text += "Decisão: rejeitado abaixo: F é menor que o valor crítico inferior\n"; break;
    case exact::Decision::rejected_above: text += "Decisão: rejeitado acima: F é maior que o valor crítico superior\n"; break;
  }
  // p_value_text never writes 0: below 1e-4 it falls back to log_p_value, so an underflowed p
  // still gets digits and a power of ten.
  text += "p-valor (bilateral): " + style.mark(p_value_text(t.p_value, t.log_p_value, precision)) + "\n";
  return text;
}

}  // namespace quiquadrado::commands
