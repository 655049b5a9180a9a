/*
 * Reads the valores command's pairs of alpha and degrees, computes both two-sided chi-square
 * critical values for each pair and writes them as text, CSV or JSON. values_request takes either
 * positional pairs or --alfa/--graus lists, never both, and records how errors should name the
 * inputs so that compute_values can blame what the user typed. Each line first passes
 * exact::two_sided_critical_values. With --legado its values are then replaced by the dialogue's
 * single-precision computation.
 */
#include "commands/values_command.hpp"

#include <string_view>

#include "quantiles/quantiles.hpp"
#include "text/fields.hpp"

namespace quiquadrado::commands {

namespace {

// The dialogue's field for a critical value: 3 decimals in 8 characters (asterisks when it does
// not fit), without its leading blanks.
constexpr int legacy_field_width = 8;

std::string legacy_field(double value) {
  // Strips the padding from the 8-character field, so text and CSV cells carry only the digits or
  // the asterisks.
  const std::string field = text::fixed_field(value, legacy_field_width);
  return field.substr(field.find_first_not_of(' '));
}

}  // namespace

std::variant<ValuesRequest, UsageError> values_request(const Arguments& arguments) {
  ValuesRequest request;
  request.legacy = arguments.has("legado");
  // --legado fixes three decimals, so --casas is refused with it.
  if (request.legacy && arguments.has("casas")) return UsageError{"--casas", "não se usa com --legado"};
  const std::vector<std::string_view> alpha_words = arguments.values("alfa");
  const std::vector<std::string_view> degree_words = arguments.values("graus");
  // Any --alfa or --graus word selects the option mode. Positional words given as well are refused
  // instead of being mixed in.
  const bool by_options = !alpha_words.empty() || !degree_words.empty();
  if (by_options && !arguments.positionals.empty()) {
    return UsageError{"", "dê ALFA GRAUS como pares de palavras ou com --alfa e --graus, não dos dois modos"};
  }
  if (by_options) {
    request.alpha_name = "--alfa";
    request.degrees_name = "--graus";
    if (alpha_words.empty()) return UsageError{"--alfa", "falta"};
    if (degree_words.empty()) return UsageError{"--graus", "falta"};
    std::vector<double> alphas;
    for (const std::string_view word : alpha_words) {
      auto alpha = number_option("--alfa", word);
      if (UsageError* error = std::get_if<UsageError>(&alpha)) return *error;
      alphas.push_back(std::get<double>(alpha));
    }
    std::vector<double> degrees;
    for (const std::string_view word : degree_words) {
      // Each --graus word may be a range A-B and is expanded, with one word's list capped at
      // most_lines.
      auto list = degree_list("--graus", word, most_lines);
      if (UsageError* error = std::get_if<UsageError>(&list)) return *error;
      const std::vector<double>& more = std::get<std::vector<double>>(list);
      degrees.insert(degrees.end(), more.begin(), more.end());
    }
    // The cap applies to the whole cross product: 3 alphas with 4000 degrees make 12000 lines and
    // are refused.
    if (alphas.size() * degrees.size() > most_lines) {
      return UsageError{"--graus", "mais de " + std::to_string(most_lines) + " linhas"};
    }
    // Alpha by alpha: alphas 0.01 and 0.05 with degrees 1 and 2 give (0.01, 1), (0.01, 2), (0.05,
    // 1), (0.05, 2).
    for (const double alpha : alphas) {
      for (const double r : degrees) request.cases.push_back({alpha, r});
    }
    return request;
  }
  request.alpha_name = "ALFA";
  request.degrees_name = "GRAUS";
  const std::vector<std::string_view>& words = arguments.positionals;
  if (words.empty()) return UsageError{"", "faltam ALFA e GRAUS (ou --alfa e --graus)"};
  // An odd count leaves the last ALFA without GRAUS. For "0.05 10 0.01" the error names GRAUS and
  // quotes 0.01.
  if (words.size() % 2 != 0) return UsageError{"GRAUS", "falta depois do último ALFA, " + quoted(words.back())};
  // Here each GRAUS word is read as one number, so a pair is exactly one line.
  if (words.size() / 2 > most_lines) return UsageError{"", "mais de " + std::to_string(most_lines) + " linhas"};
  for (std::size_t i = 0; i < words.size(); i += 2) {
    auto alpha = number_option("ALFA", words[i]);
    if (UsageError* error = std::get_if<UsageError>(&alpha)) return *error;
    auto r = number_option("GRAUS", words[i + 1]);
    if (UsageError* error = std::get_if<UsageError>(&r)) return *error;
    request.cases.push_back({std::get<double>(alpha), std::get<double>(r)});
  }
  return request;
}

std::variant<LegacyValues, Fault> legacy_critical_values(double alpha, std::int32_t degrees) {
  // The dialogue reads a real as the nearest double, then rounds it to single precision.
  const TailProbabilities tails = tail_probabilities(static_cast<float>(alpha));
  try {
    // tails.alpha gives the lower value and tails.half_alpha the upper. A RunTimeError from either
    // quantile becomes the returned Fault, and no values are returned.
    const double lower = chi_square_quantile(tails.alpha, degrees);
    const double upper = chi_square_quantile(tails.half_alpha, degrees);
    return LegacyValues{lower, upper};
  } catch (const RunTimeError& error) {
    return error.fault();
  }
}

UsageError critical_values_refusal(exact::Refusal refusal, std::string_view alpha_option,
                                   std::string_view degrees_option) {
  // Only the two alpha refusals blame the alpha input; every other refusal blames the degrees
  // input.
  const bool about_alpha = refusal == exact::Refusal::alpha || refusal == exact::Refusal::alpha_unusable;
  return UsageError{std::string(about_alpha ? alpha_option : degrees_option), std::string(exact::describe(refusal))};
}

std::variant<ValuesResult, UsageError> compute_values(const ValuesRequest& request) {
  ValuesResult result;
  result.legacy = request.legacy;
  for (const ValuesRequest::Case& c : request.cases) {
    // The library's rules for alpha and r hold for the dialogue's values too.
    const auto exact_values = exact::two_sided_critical_values(c.alpha, c.degrees);
    if (const exact::Refusal* refusal = std::get_if<exact::Refusal>(&exact_values)) {
      return critical_values_refusal(*refusal, request.alpha_name, request.degrees_name);
    }
    const exact::CriticalValues& values = std::get<exact::CriticalValues>(exact_values);
    ValuesLine line{c.alpha, c.degrees, values.lower.statistic, values.upper.statistic};
    if (request.legacy) {
      // The degrees are cast to a 32-bit integer, which drops any fractional part. A fault ends
      // the whole call with no lines, naming the alpha input.
      const auto legacy = legacy_critical_values(c.alpha, static_cast<std::int32_t>(c.degrees));
      if (const Fault* fault = std::get_if<Fault>(&legacy)) {
        return UsageError{request.alpha_name, "o cálculo do diálogo falha com alfa " + shortest_text(c.alpha) +
                                                  " e " + shortest_text(c.degrees) + " graus (" +
                                                  report_text(*fault) + ")"};
      }
      // Only the two critical values are replaced; the line keeps the alpha and degrees as typed.
      line.lower = std::get<LegacyValues>(legacy).lower;
      line.upper = std::get<LegacyValues>(legacy).upper;
    }
    result.lines.push_back(line);
  }
  return result;
}

std::string format_values(const ValuesResult& result, const OutputStyle& style) {
  // JSON always carries the raw doubles, so the 3-decimal legacy fields appear only in text and
  // CSV.
  if (style.format == Format::json) {
    JsonWriter json;
    json.begin_object();
    json.string("comando", "valores");
    json.boolean("legado", result.legacy);
    json.begin_array("linhas");
    for (const ValuesLine& line : result.lines) {
      json.begin_object();
      json.number("alfa", line.alpha);
      json.number("graus", line.degrees);
      json.number("inferior", line.lower);
      json.number("superior", line.upper);
      json.end_object();
    }
    json.end_array();
    json.end_object();
    return json.finish();
  }
  const Precision precision = style.precision(true);
  const auto value = [&](double v) {
    return style.mark(result.legacy ? legacy_field(v) : number_text(v, precision));
  };
  std::vector<std::vector<std::string>> rows{{"alfa", "graus", "inferior", "superior"}};
  for (const ValuesLine& line : result.lines) {
    rows.push_back({style.mark(shortest_text(line.alpha)), shortest_text(line.degrees), value(line.lower),
                    value(line.upper)});
  }
  if (style.format == Format::csv) {
    std::string csv;
    for (const std::vector<std::string>& row : rows) csv += csv_row(row, style.csv_separator());
    return csv;
  }
  TextTable table;
  table.stand_ins = style.stand_ins;
  table.rows = std::move(rows);
  return table.render();
}

}  // namespace quiquadrado::commands
