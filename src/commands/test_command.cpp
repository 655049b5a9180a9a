/*
 * Turns the command line of the global test into a request, runs exact::global_test on it and
 * writes the result as text, CSV or JSON. test_request checks which options may go together and
 * reads every number into the library's input, recording which posterior and prior option was
 * typed. compute_test passes the library's result through, or turns a refusal into a usage error
 * naming the option the user typed, using those recorded names. The JSON and the CSV are both
 * written from one flat field list built by test_fields, so their keys and order agree. The text
 * form is written directly from the result.
 */
#include "commands/test_command.hpp"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "exact/distributions.hpp"

namespace quiquadrado::commands {

namespace {

using exact::Decision;
using exact::Refusal;
using exact::TestForm;

// A number option's value into target, when given.
std::optional<UsageError> read_number(const Arguments& arguments, std::string_view name, double& target) {
  // An absent option returns nullopt and leaves target as it was, so the default already in the
  // input stays.
  const auto word = arguments.value(name);
  if (!word) return std::nullopt;
  auto parsed = number_option("--" + std::string(name), *word);
  // On a parse error target is not written and the error is returned to the caller.
  if (UsageError* error = std::get_if<UsageError>(&parsed)) return *error;
  target = std::get<double>(parsed);
  return std::nullopt;
}

// Of the options named, those given, in the order given.
std::vector<std::string> given_in_order(const Arguments& arguments, std::initializer_list<std::string_view> names) {
  std::vector<std::string> given;
  // The outer loop runs over the command line, not over names, so the result keeps the typed order
  // and the second entry is the option typed second. An option typed twice appears twice, which
  // the callers count as more than one.
  for (const OptionValue& option : arguments.options) {
    for (const std::string_view name : names) {
      if (option.name == name) given.push_back("--" + std::string(name));
    }
  }
  return given;
}

std::string sentence(Refusal refusal) { return std::string(exact::describe(refusal)); }

}  // namespace

std::string_view form_word(TestForm form) {
  switch (form) {
    case TestForm::two_sided: return "bilateral";
    case TestForm::upper: return "unilateral";
    case TestForm::baarda: return "baarda";
  }
  // Reached only for a value outside the named cases, which gets an empty word; the same holds for
  // decision_word.
  return "";
}

std::string_view decision_word(Decision decision) {
  switch (decision) {
    case Decision::accepted: return "aceito";
    case Decision::rejected_below: return "rejeitado_abaixo";
    case Decision::rejected_above: return "rejeitado_acima";
  }
  return "";
}

// Both rejections give 1, so the side of the rejection is not in the exit status.
int decision_status(Decision decision) { return decision == Decision::accepted ? 0 : 1; }

std::variant<TestRequest, UsageError> test_request(const Arguments& arguments) {
  TestRequest request;
  exact::GlobalTestInput& input = request.input;
  // Without --forma the form keeps whatever GlobalTestInput starts with; the checks below read
  // input.form, so the form must be parsed first.
  if (const auto form = arguments.value("forma")) {
    if (*form == "bilateral") {
      input.form = TestForm::two_sided;
    } else if (*form == "unilateral") {
      input.form = TestForm::upper;
    } else if (*form == "baarda") {
      input.form = TestForm::baarda;
    } else {
      return UsageError{"--forma", quoted(*form) + ": " + sentence(Refusal::form)};
    }
  }
  // Read before the --alfa0/--beta0 check below, which allows those options with local tests as
  // well as with the B-method.
  request.local_tests = arguments.has("testes-locais");

  request.alpha_given = arguments.has("alfa");
  if (request.alpha_given && input.form == TestForm::baarda) {
    return UsageError{"--alfa", "não se usa com --forma baarda, que calcula alfa de --alfa0 e --beta0"};
  }
  for (const std::string_view name : {"alfa0", "beta0"}) {
    if (arguments.has(name) && input.form != TestForm::baarda && !request.local_tests) {
      return UsageError{"--" + std::string(name), "só se usa com --forma baarda ou --testes-locais"};
    }
  }
  // Each option name with the input field it fills. The pointers point into request itself, which
  // is returned only after the loop. Every option in the list is read whenever it is given, and
  // the first one that fails to parse is the one reported.
  const std::pair<std::string_view, double*> numbers[] = {
      {"alfa", &input.alpha},
      {"graus", &input.degrees_of_freedom},
      {"observacoes", &input.observations},
      {"incognitas", &input.unknowns},
      {"defeito", &input.datum_defect},
      {"s0", &input.s0},
      {"s0-quadrado", &input.s0_squared},
      {"vtpv", &input.vtpv},
      {"sigma0", &input.sigma0},
      {"sigma0-quadrado", &input.sigma0_squared},
      {"alfa0", &input.alpha0},
      {"beta0", &input.beta0},
      {"potencia", &input.power_ratio},
  };
  for (const auto& [name, target] : numbers) {
    if (const auto error = read_number(arguments, name, *target)) return *error;
  }

  // Any of --observacoes, --incognitas or --defeito switches to counts mode, which then needs both
  // of the first two. With neither counts nor --graus the request is refused. When counts and
  // --graus are both given, no refusal happens here and both are read.
  const bool observations = arguments.has("observacoes");
  const bool unknowns = arguments.has("incognitas");
  request.counts_given = observations || unknowns || arguments.has("defeito");
  if (!request.counts_given && !arguments.has("graus")) {
    return UsageError{"--graus", "falta (ou --observacoes e --incognitas)"};
  }
  if (request.counts_given && !(observations && unknowns)) {
    // Names the missing one: --defeito alone, or --incognitas alone, names --observacoes;
    // --observacoes alone names --incognitas.
    return UsageError{observations ? "--incognitas" : "--observacoes", "falta: --observacoes e --incognitas vão juntas"};
  }

  // Exactly one posterior option is needed, and a second one is blamed by its own name. The prior
  // may be absent, which leaves prior_option empty.
  const std::vector<std::string> posteriors = given_in_order(arguments, {"s0", "s0-quadrado", "vtpv"});
  if (posteriors.empty()) return UsageError{"--s0-quadrado", "falta (ou --s0 ou --vtpv)"};
  if (posteriors.size() > 1) return UsageError{posteriors[1], sentence(Refusal::posterior_count)};
  request.posterior_option = posteriors[0];
  const std::vector<std::string> priors = given_in_order(arguments, {"sigma0", "sigma0-quadrado"});
  if (priors.size() > 1) return UsageError{priors[1], sentence(Refusal::prior_count)};
  if (!priors.empty()) request.prior_option = priors[0];
  return request;
}

// The option blamed for each refusal. For a prior refusal with no prior typed, and for the
// F-test's refusals, the option stays empty.
std::variant<TestResult, UsageError> compute_test(const TestRequest& request) {
  const auto outcome = exact::global_test(request.input);
  if (const exact::GlobalTest* test = std::get_if<exact::GlobalTest>(&outcome)) return TestResult{request, *test};
  const Refusal refusal = std::get<Refusal>(outcome);
  const exact::GlobalTestInput& input = request.input;
  const std::string degrees_option = request.counts_given ? "--observacoes" : "--graus";
  std::string option;
  switch (refusal) {
    case Refusal::alpha:
    case Refusal::alpha_unusable: option = "--alfa"; break;
    case Refusal::degrees: option = "--graus"; break;
    case Refusal::observations: option = "--observacoes"; break;
    case Refusal::s0_posteriori:
    case Refusal::posterior_count: option = request.posterior_option; break;
    case Refusal::s0_priori:
    case Refusal::prior_count: option = request.prior_option; break;
    // Recomputes r from what was typed, either n - u + d with a NaN defect counted as 0 or the
    // given degrees. Only when r exceeds exact::max_degrees_of_freedom is the degrees option
    // blamed; otherwise the posterior value is blamed. For example n = 100, u = 5 and no defect
    // give r = 95.
    case Refusal::too_large: {
      const double r = request.counts_given
                           ? input.observations - input.unknowns + (std::isnan(input.datum_defect) ? 0.0 : input.datum_defect)
                           : input.degrees_of_freedom;
      option = r > exact::max_degrees_of_freedom ? degrees_option : request.posterior_option;
      break;
    }
    case Refusal::alpha0: option = "--alfa0"; break;
    case Refusal::beta0: option = "--beta0"; break;
    case Refusal::power_ratio: option = "--potencia"; break;
    case Refusal::form: option = "--forma"; break;
    case Refusal::first_variance:
    case Refusal::second_variance: break;  // the F-test's
  }
  return UsageError{option, sentence(refusal)};
}

namespace {

// One value of the JSON and the CSV. Its kind chooses how it is written: number to the chosen
// precision, given in shortest form, p_value together with its logarithm, word as text.
struct Field {
  enum Kind { number, given, p_value, word };  // given: as typed (whole counts, levels), never cut to --casas
  std::string key;   // the JSON key path, "object.key" when nested; joined with '_' as a CSV column
  double value = 0.0;
  Kind kind = number;
  std::string text;  // a word's text
};

Field number_field(std::string key, double value) { return {std::move(key), value, Field::number, {}}; }
Field given_field(std::string key, double value) { return {std::move(key), value, Field::given, {}}; }
Field word_field(std::string key, std::string_view text) { return {std::move(key), 0.0, Field::word, std::string(text)}; }

// Everything the JSON and the CSV carry, flat, in order; a nested JSON key is "object.key".
std::vector<Field> test_fields(const TestResult& result) {
  // The order of this list fixes the CSV columns and the JSON keys. Keys sharing an object prefix
  // must be consecutive, because test_json groups them only while the prefix stays the same.
  const exact::GlobalTest& t = result.test;
  const TestRequest& request = result.request;
  std::vector<Field> fields;
  fields.push_back(word_field("forma", form_word(t.form)));
  // Baarda's alpha is computed; the other forms' is the one given.
  fields.push_back(t.form == exact::TestForm::baarda ? number_field("alfa", t.alpha) : given_field("alfa", t.alpha));
  fields.push_back(given_field("graus", t.degrees_of_freedom));
  if (request.counts_given) {
    fields.push_back(given_field("observacoes", request.input.observations));
    fields.push_back(given_field("incognitas", request.input.unknowns));
    fields.push_back(given_field("defeito", std::isnan(request.input.datum_defect) ? 0.0 : request.input.datum_defect));
  }
  fields.push_back(number_field("s0_quadrado", t.s0_squared));
  fields.push_back(number_field("vtpv", t.vtpv));
  fields.push_back(number_field("sigma0_quadrado", t.sigma0_squared));
  // For one-sided forms the lower critical values go in as NaN: the CSV leaves their cells empty
  // and the JSON writes the whole object as null.
  const bool one_sided = t.form != exact::TestForm::two_sided;
  const auto scales = [&](const std::string& object, const exact::Scales& s, bool absent) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    fields.push_back(number_field(object + ".t", absent ? none : s.statistic));
    fields.push_back(number_field(object + ".razao_variancias", absent ? none : s.variance_ratio));
    fields.push_back(number_field(object + ".razao_desvios", absent ? none : s.deviation_ratio));
  };
  scales("estatistica", t.value, false);
  scales("critico_inferior", t.lower, one_sided);
  scales("critico_superior", t.upper, false);
  fields.push_back(word_field("decisao", decision_word(t.decision)));
  fields.push_back({"p_valor", t.p_value, Field::p_value, {}});
  fields.push_back(number_field("log_p_valor", t.log_p_value));
  fields.push_back(number_field("intervalo_sigma0_quadrado.inferior", t.sigma0_squared_interval.lower));
  fields.push_back(number_field("intervalo_sigma0_quadrado.superior", t.sigma0_squared_interval.upper));
  fields.push_back(number_field("intervalo_sigma0.inferior", t.sigma0_interval.lower));
  fields.push_back(number_field("intervalo_sigma0.superior", t.sigma0_interval.upper));
  // alfa0, beta0 and lambda0 appear for the B-method or with --testes-locais. The local tests' own
  // critical values appear only with --testes-locais.
  if (t.form == exact::TestForm::baarda || request.local_tests) {
    fields.push_back(given_field("alfa0", t.alpha0));
    fields.push_back(given_field("beta0", t.beta0));
    fields.push_back(number_field("lambda0", t.lambda0));
  }
  if (request.local_tests) {
    fields.push_back(number_field("raiz_lambda0", t.sqrt_lambda0));
    fields.push_back(number_field("w_critico", t.w_critical));
    fields.push_back(number_field("tau_critico", t.tau_critical));
  }
  // Power fields are present only when power_ratio is a number.
  if (!std::isnan(t.power_ratio)) {
    fields.push_back(given_field("k", t.power_ratio));
    fields.push_back(number_field("potencia", t.power));
  }
  return fields;
}

// Walks the flat fields, opening a nested object when the key's prefix changes and closing the
// previous one. The one-sided critico_inferior is written once as null, and its fields are
// skipped. Trace: "estatistica.t" opens estatistica. "critico_inferior.t" closes it and writes
// null. At "decisao" the prefix becomes empty, and nothing is closed because the null object was
// never begun.
std::string test_json(const std::vector<Field>& fields, bool one_sided) {
  JsonWriter json;
  json.begin_object();
  json.string("comando", "teste");
  std::string object;      // the nested object of the last field, if any
  bool written = false;    // that object has been begun (or written as null)
  for (const Field& field : fields) {
    const std::size_t dot = field.key.find('.');
    const std::string field_object = dot == std::string::npos ? "" : field.key.substr(0, dot);
    if (field_object != object) {
      if (written && !(object == "critico_inferior" && one_sided)) json.end_object();
      object = field_object;
      written = false;
    }
    if (!object.empty() && !written) {
      written = true;
      if (object == "critico_inferior" && one_sided) {
        json.null(object);  // the one-sided forms have no lower critical value
      } else {
        json.begin_object(object);
      }
    }
    if (object == "critico_inferior" && one_sided) continue;
    const std::string key = dot == std::string::npos ? field.key : field.key.substr(dot + 1);
    if (field.kind == Field::word) {
      json.string(key, field.text);
    } else {
      json.number(key, field.value);
    }
  }
  // Closes an object still open when the list ends on a nested key.
  if (written && !(object == "critico_inferior" && one_sided)) json.end_object();
  json.end_object();
  return json.finish();
}

std::string test_csv(const std::vector<Field>& fields, const TestResult& result, const OutputStyle& style) {
  // The CSV's precision, full unless --casas.
  const Precision precision = style.precision(true);
  std::vector<std::string> header;
  std::vector<std::string> row;
  for (const Field& field : fields) {
    std::string column = field.key;
    // A nested key becomes a flat column, e.g. "critico_superior.t" becomes "critico_superior_t".
    for (char& c : column) c = c == '.' ? '_' : c;
    header.push_back(column);
    if (field.kind == Field::word) {
      row.push_back(field.text);
    } else if (field.kind == Field::p_value) {
      row.push_back(style.mark(p_value_text(field.value, result.test.log_p_value, precision)));
    } else if (field.kind == Field::given) {
      row.push_back(style.mark(shortest_text(field.value)));
    } else {
      // NaN and infinite numbers give empty cells, so absent values leave the row the same width
      // as the header.
      row.push_back(std::isfinite(field.value) ? style.mark(number_text(field.value, precision)) : "");
    }
  }
  return csv_row(header, style.csv_separator()) + csv_row(row, style.csv_separator());
}

std::string test_text(const TestResult& result, const OutputStyle& style) {
  const exact::GlobalTest& t = result.test;
  const TestRequest& request = result.request;
  const Precision precision = style.precision(false);
  // Shows NaN as "-" and infinity as "∞"; finite values go to the text precision. given writes
  // what was typed in shortest form.
  const auto computed = [&](double v) {
    if (std::isnan(v)) return std::string("-");
    if (std::isinf(v)) return std::string("∞");
    return style.mark(number_text(v, precision));
  };
  const auto given = [&](double v) { return style.mark(shortest_text(v)); };

  std::string text = "Teste global do ajustamento, ";
  switch (t.form) {
    case TestForm::two_sided: text += "bilateral, alfa = " + given(t.alpha) + "\n"; break;
    case TestForm::upper: text += "unilateral (cauda superior), alfa = " + given(t.alpha) + "\n"; break;
    case TestForm::baarda:
      text += "método B de Baarda: alfa0 = " + given(t.alpha0) + " e beta0 = " + given(t.beta0) + "\n";
      text += "dão λ0 = " + computed(t.lambda0) + " e alfa = " + computed(t.alpha) + "\n";
      break;
  }
  text += "r = " + given(t.degrees_of_freedom) + " graus de liberdade";
  if (request.counts_given) {
    text += " (n = " + given(request.input.observations) + ", u = " + given(request.input.unknowns) +
            ", d = " + given(std::isnan(request.input.datum_defect) ? 0.0 : request.input.datum_defect) + ")";
  }
  // A value the user typed is shown as given, and the derived ones as computed. σ0² counts as
  // computed only when --sigma0 was typed and squared, so a typed or default σ0² shows as given.
  const bool s0_given = request.posterior_option == "--s0-quadrado";
  const bool vtpv_given = request.posterior_option == "--vtpv";
  text += "; s0² = " + (s0_given ? given(t.s0_squared) : computed(t.s0_squared));
  text += "; v'Pv = " + (vtpv_given ? given(t.vtpv) : computed(t.vtpv));
  text += "; σ0² = " + (request.prior_option == "--sigma0" ? computed(t.sigma0_squared) : given(t.sigma0_squared)) + "\n\n";

  // One row per scale. The one-sided forms show "-" in the lower critical column.
  const bool one_sided = t.form != TestForm::two_sided;
  TextTable table;
  table.stand_ins = style.stand_ins;
  table.left_columns = 1;
  table.rows = {
      {"", "estatística", "crítico inferior", "crítico superior"},
      {"T = v'Pv/σ0²", computed(t.value.statistic), one_sided ? "-" : computed(t.lower.statistic), computed(t.upper.statistic)},
      {"s0²/σ0²", computed(t.value.variance_ratio), one_sided ? "-" : computed(t.lower.variance_ratio),
       computed(t.upper.variance_ratio)},
      {"s0/σ0", computed(t.value.deviation_ratio), one_sided ? "-" : computed(t.lower.deviation_ratio),
       computed(t.upper.deviation_ratio)},
  };
  text += table.render() + "\n";

  switch (t.decision) {
    case Decision::accepted:
      text += one_sided ? "Decisão: aceito: T não passa do valor crítico superior\n"
                        : "Decisão: aceito: T está entre os valores críticos\n";
      break;
    case Decision::rejected_below: text += "Decisão: rejeitado abaixo: T é menor que o valor crítico inferior\n"; break;
    case Decision::rejected_above: text += "Decisão: rejeitado acima: T é maior que o valor crítico superior\n"; break;
  }
  text += std::string(one_sided ? "p-valor (cauda superior): " : "p-valor (bilateral): ") +
          style.mark(p_value_text(t.p_value, t.log_p_value, precision)) + "\n";
  text += "Intervalo de confiança de σ0² ao nível 1 - alfa: [" + computed(t.sigma0_squared_interval.lower) + "; " +
          computed(t.sigma0_squared_interval.upper) + "]\n";
  text += "Intervalo de confiança de σ0 ao nível 1 - alfa: [" + computed(t.sigma0_interval.lower) + "; " +
          computed(t.sigma0_interval.upper) + "]\n";
  if (!std::isnan(t.power_ratio)) {
    text += "Poder do teste se o fator de variância for k·σ0², k = " + given(t.power_ratio) + ": " +
            computed(t.power) + "\n";
  }
  if (request.local_tests) {
    text += "\nTestes locais (alfa0 = " + given(t.alpha0) + ", beta0 = " + given(t.beta0) + "):\n";
    text += "  w de Baarda: rejeita a observação quando |w| > " + computed(t.w_critical) + "\n";
    // A NaN τ critical value is reported as not applicable rather than as a number.
    if (std::isnan(t.tau_critical)) {
      text += "  τ de Pope: não se aplica com r = 1\n";
    } else {
      text += "  τ de Pope, ao nível alfa: rejeita a observação quando |τ| > " + computed(t.tau_critical) + "\n";
    }
    text += "  λ0 = " + computed(t.lambda0) + "; raiz de λ0 = " + computed(t.sqrt_lambda0) +
            " (fator do menor erro detectável)\n";
  }
  return text;
}

}  // namespace

// JSON and CSV each rebuild the field list; Format::text and any other format value fall through
// to the text report.
std::string format_test(const TestResult& result, const OutputStyle& style) {
  switch (style.format) {
    case Format::json: return test_json(test_fields(result), result.test.form != TestForm::two_sided);
    case Format::csv: return test_csv(test_fields(result), result, style);
    case Format::text: break;
  }
  return test_text(result, style);
}

}  // namespace quiquadrado::commands
