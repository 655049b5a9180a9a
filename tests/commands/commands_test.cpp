// The commands whole, in memory: the command line in, what goes to standard output and standard
// error and the exit status out. The worked examples against python3-mpmath's values
// (reference_values.py) and the textbooks' four places; every refusal as its one line; the help
// texts; the three outputs; valores --legado against the dialogue's own functions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.hpp"
#include "commands/output.hpp"
#include "commands/values_command.hpp"
#include "exact/global_test.hpp"
#include "json_reader.hpp"
#include "quantiles/quantiles.hpp"
#include "run_words.hpp"
#include "support/bit_cast.hpp"
#include "support/escaped.hpp"
#include "support/run_process.hpp"
#include "text/fields.hpp"
#include "text/freeform.hpp"

namespace quiquadrado::commands {
namespace {

using testing::escaped;
using testing::JsonPaths;
using testing::JsonReader;
using testing::JsonValue;

// Forwards to run_words, which runs the command line in memory and returns its exit status and
// what it wrote to standard output and to standard error; the words are taken by value so a braced
// list can be passed straight in and moved on.
CommandOutcome run(std::vector<std::string> words) { return run_words(std::move(words)); }

// The JSON a command writes, read back; fails the test when it is not well-formed.
JsonPaths json_of(std::vector<std::string> words, int status = status_done) {
  // The format goes after the caller's words, so every case handed to json_of is written as JSON;
  // the cases passed here carry no --formato of their own.
  words.push_back("--formato=json");
  const CommandOutcome outcome = run(words);
  // A rejected test is not an error: callers expecting a rejection pass status_rejected, and
  // standard error must still be empty in every case.
  EXPECT_EQ(outcome.status, status) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  // On output that is not JSON the test fails here and gets an empty map, so each later lookup
  // adds its own failure instead of reading past the end.
  const std::optional<JsonPaths> paths = JsonReader::read(outcome.out);
  if (!paths) {
    ADD_FAILURE() << "not JSON: " << outcome.out;
    return {};
  }
  return *paths;
}

// Returns NaN when the path is missing or holds no number, so the caller's comparison fails as
// well: NaN equals nothing, and fabs(NaN - x) <= bound is false.
double number_at(const JsonPaths& json, const std::string& path) {
  const auto found = json.find(path);
  if (found == json.end() || found->second.kind != JsonValue::number) {
    ADD_FAILURE() << "no number at " << path;
    return std::nan("");
  }
  return found->second.number_value;
}

// An empty string on failure, which matches none of the expected command, form or decision words.
std::string string_at(const JsonPaths& json, const std::string& path) {
  const auto found = json.find(path);
  if (found == json.end() || found->second.kind != JsonValue::string) {
    ADD_FAILURE() << "no string at " << path;
    return {};
  }
  return found->second.text;
}

// Only a key that is present and null counts: an absent key gives false, which keeps "null" apart
// from "not written" (see OptionalKeysOnlyWhenAsked, which counts keys separately).
bool null_at(const JsonPaths& json, const std::string& path) {
  const auto found = json.find(path);
  return found != json.end() && found->second.kind == JsonValue::null;
}

// Within rel relative error of an mpmath value.
void expect_near_relative(double value, double reference, double rel, const std::string& what) {
  // The bound scales with the reference: for T = 18 at 1e-15 the allowed gap is 1.8e-14. A
  // reference of 0 allows no gap at all, so only an exact 0 passes.
  EXPECT_LE(std::fabs(value - reference), rel * std::fabs(reference)) << what << ": " << value << " vs " << reference;
}

// True when part occurs anywhere in text, the empty part included.
bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The expected message is built from exact::describe, so the refusal table below checks the prefix
// and option name the command adds, whatever the library's wording is.
std::string refusal(exact::Refusal r) { return std::string(exact::describe(r)); }

// The quantiles to 1e-14 relative (the library's bound is tighter); tails and the rest to 1e-12.
constexpr double quantile_rel = 1e-14;
// Used for p-values, power, w, tau and lambda0, which pass through more arithmetic than a single
// quantile.
constexpr double tail_rel = 1e-12;

// command_outcome answers only when the second word is exactly a command word: case matters
// ("Valores"), no option may come first, no longer word ("valores2") and no empty word; anything
// else gives no outcome at all.
TEST(CommandOutcome, OnlyACommandWordAsTheFirstArgument) {
  // The streamed size is the only tag on a failure, telling the one-, two- and three-word cases
  // apart.
  const std::vector<std::vector<std::string_view>> not_commands = {
      {"quiquadrado"}, {"quiquadrado", "--help"}, {"quiquadrado", "Valores"}, {"quiquadrado", "--verbose", "valores"},
      {"quiquadrado", "x", "teste"}, {"quiquadrado", ""}, {"quiquadrado", "valores2"}};
  for (const auto& words : not_commands) EXPECT_FALSE(command_outcome(words).has_value()) << words.size();
  // The four command words themselves, each recognised on its own.
  for (const std::string_view word : {"valores", "teste", "tabela", "f"}) EXPECT_TRUE(is_command(word)) << word;
}

// r = 10, alpha = 0.05, s0^2 = 1.8: T = 18 within [3.2470; 20.4832], accepted, p = 0.1099, the
// interval of sigma0^2 [0.8788; 5.5436], the power at k = 2 0.4211.
TEST(TesteCommand, WorkedExampleTenDegrees) {
  // The comma is read as the decimal mark; --potencia gives k for the power, and --testes-locais
  // adds w, tau and lambda0 to the output.
  const std::vector<std::string> words = {"teste", "--graus", "10", "--alfa", "0,05", "--s0-quadrado", "1,8",
                                          "--potencia", "2", "--testes-locais"};
  // The test is accepted here, so json_of's default status_done is the status expected.
  const JsonPaths json = json_of(words);
  EXPECT_EQ(string_at(json, "comando"), "teste");
  EXPECT_EQ(string_at(json, "forma"), "bilateral");
  // Exact comparisons for what was typed: the command echoes its inputs unchanged, and sigma0^2 is
  // 1 when none is given.
  EXPECT_EQ(number_at(json, "graus"), 10.0);
  EXPECT_EQ(number_at(json, "alfa"), 0.05);
  EXPECT_EQ(number_at(json, "s0_quadrado"), 1.8);
  EXPECT_EQ(number_at(json, "sigma0_quadrado"), 1.0);
  // T = r * s0^2 / sigma0^2 = 10 * 1.8 / 1 = 18, and the variance ratio is T / r = 1.8.
  expect_near_relative(number_at(json, "estatistica.t"), 18.0, 1e-15, "T");
  expect_near_relative(number_at(json, "estatistica.razao_variancias"), 1.8, 1e-15, "s0^2/sigma0^2");
  expect_near_relative(number_at(json, "critico_inferior.t"), 3.2469727802368411, quantile_rel, "lower");
  expect_near_relative(number_at(json, "critico_superior.t"), 20.483177350807397, quantile_rel, "upper");
  // The ratio scale divides the critical T by r: 20.4832 / 10 = 2.04832; the deviation scale is
  // its square root, 1.4312.
  expect_near_relative(number_at(json, "critico_superior.razao_variancias"), 2.0483177350807397, quantile_rel, "upper ratio");
  expect_near_relative(number_at(json, "critico_superior.razao_desvios"), std::sqrt(2.0483177350807397), quantile_rel,
                       "upper deviation");
  EXPECT_EQ(string_at(json, "decisao"), "aceito");
  expect_near_relative(number_at(json, "p_valor"), 0.10992728299020981, tail_rel, "p");
  // The logarithm is written next to p and checked against ln(0.1099) = -2.208, the same quantity
  // FarPValuesAreNeverZero relies on when p itself underflows.
  expect_near_relative(number_at(json, "log_p_valor"), std::log(0.10992728299020981), tail_rel, "log p");
  expect_near_relative(number_at(json, "intervalo_sigma0_quadrado.inferior"), 0.87876991404805096, quantile_rel, "ci");
  expect_near_relative(number_at(json, "intervalo_sigma0_quadrado.superior"), 5.5436251605062861, quantile_rel, "ci");
  expect_near_relative(number_at(json, "intervalo_sigma0.superior"), std::sqrt(5.5436251605062861), quantile_rel, "ci");
  EXPECT_EQ(number_at(json, "k"), 2.0);
  expect_near_relative(number_at(json, "potencia"), 0.42106329888215729, tail_rel, "power");
  expect_near_relative(number_at(json, "w_critico"), 3.2905267314918948, tail_rel, "w");
  // With alfa0 = 0.001 and beta0 = 0.8 left at their defaults, sqrt(lambda0) = w + z(0.8) = 3.2905
  // + 0.8416 = 4.1321, so lambda0 = 17.0746; the Baarda test below gets the same lambda0.
  expect_near_relative(number_at(json, "lambda0"), 17.074646805189242, tail_rel, "lambda0");
  expect_near_relative(number_at(json, "raiz_lambda0"), std::sqrt(17.074646805189242), tail_rel, "sqrt lambda0");
  expect_near_relative(number_at(json, "tau_critico"), 1.9039086447739396, tail_rel, "tau");

  // The text, as the textbooks print it.
  const CommandOutcome text = run(words);
  // An accepted test exits with 0, the same status json_of expects as status_done.
  EXPECT_EQ(text.status, 0);
  // The text rounds to four places with a decimal comma and uses the Greek letters and
  // superscripts, as the UTF-8 output carries them.
  for (const std::string_view part :
       {"bilateral, alfa = 0,05", "T = v'Pv/σ0²", "18,0000", "3,2470", "20,4832", "Decisão: aceito",
        "p-valor (bilateral): 0,1099", "[0,8788; 5,5436]", "k = 2: 0,4211", "|w| > 3,2905", "|τ| > 1,9039",
        "λ0 = 17,0746", "raiz de λ0 = 4,1321"}) {
    EXPECT_TRUE(contains(text.out, part)) << part << "\n" << text.out;
  }
}

// r = 288, v'Pv = 336.64: s0^2/sigma0^2 = 1.1689 inside [0.8433; 1.1698], accepted two-sided
// (p = 0.0512), rejected one-sided (critical 1.1409).
TEST(TesteCommand, WorkedExampleTwoHundredEightyEightDegrees) {
  // From v'Pv: s0^2 = v'Pv / r = 336.64 / 288 = 1.16889, and with sigma0^2 = 1 the ratio is the
  // same number.
  const JsonPaths two_sided = json_of({"teste", "--graus", "288", "--vtpv", "336,64"});
  expect_near_relative(number_at(two_sided, "estatistica.razao_variancias"), 1.1688888888888889, 1e-15, "ratio");
  expect_near_relative(number_at(two_sided, "critico_inferior.razao_variancias"), 0.84334320276295458, quantile_rel, "lower");
  expect_near_relative(number_at(two_sided, "critico_superior.razao_variancias"), 1.1698051145870613, quantile_rel, "upper");
  EXPECT_EQ(string_at(two_sided, "decisao"), "aceito");
  expect_near_relative(number_at(two_sided, "p_valor"), 0.051169751721891016, tail_rel, "p");
  expect_near_relative(number_at(two_sided, "s0_quadrado"), 1.1688888888888889, 1e-15, "s0^2");
  // v'Pv is echoed as typed, exactly.
  EXPECT_EQ(number_at(two_sided, "vtpv"), 336.64);

  // The "--option=value" form and the decimal point are accepted as well. One-sided, only the
  // upper critical ratio 1.1409 counts, and 1.1689 lies above it; the one-sided p is half the
  // two-sided one, 0.051170 / 2 = 0.025585.
  const JsonPaths one_sided = json_of({"teste", "--graus=288", "--vtpv=336.64", "--forma=unilateral"}, status_rejected);
  EXPECT_EQ(string_at(one_sided, "forma"), "unilateral");
  // The lower critical value is written as a JSON null, not left out, in the one-sided form.
  EXPECT_TRUE(null_at(one_sided, "critico_inferior"));
  expect_near_relative(number_at(one_sided, "critico_superior.razao_variancias"), 1.1409041713063896, quantile_rel, "upper");
  EXPECT_EQ(string_at(one_sided, "decisao"), "rejeitado_acima");
  expect_near_relative(number_at(one_sided, "p_valor"), 0.025584875860945508, tail_rel, "p");

  // The same case as text: the exit status carries the decision here as well.
  const CommandOutcome text = run({"teste", "--graus", "288", "--vtpv", "336,64", "--forma", "unilateral"});
  EXPECT_EQ(text.status, status_rejected);
  for (const std::string_view part : {"1,1689", "1,1409", "rejeitado acima", "p-valor (cauda superior): 0,0256"}) {
    EXPECT_TRUE(contains(text.out, part)) << part << "\n" << text.out;
  }
  // Two-sided, the same ratio lies inside [0.8433; 1.1698], and the exit status says accepted.
  const CommandOutcome accepted = run({"teste", "--graus", "288", "--vtpv", "336,64"});
  EXPECT_EQ(accepted.status, status_accepted);
  for (const std::string_view part : {"1,1689", "0,8433", "1,1698", "aceito", "0,0512"}) {
    EXPECT_TRUE(contains(accepted.out, part)) << part << "\n" << accepted.out;
  }
}

// Each case checks the exit status and the decision word together, for every way the command is
// given its values.
TEST(TesteCommand, ExitStatusFollowsTheDecision) {
  struct Case {
    std::vector<std::string> words;
    int status;
    const char* decision;
  };
  // T = r * s0^2 / sigma0^2: --s0 1.3 squares to 1.69 and gives 16.9; --sigma0 2 gives sigma0^2 =
  // 4 and T = 30 / 4 = 7.5. The counts 12 observations, 3 unknowns and defect 1 give r = 12 - 3 +
  // 1 = 10 (the CSV test below shows graus 10), so T = 30 and the test rejects; one-sided, T = 1
  // has no lower critical value to fall under and is accepted.
  const Case cases[] = {
      {{"teste", "--graus", "10", "--s0-quadrado", "0,1"}, status_rejected, "rejeitado_abaixo"},  // T = 1 < 3.2470
      {{"teste", "--graus", "10", "--s0-quadrado", "1"}, status_accepted, "aceito"},
      {{"teste", "--graus", "10", "--s0-quadrado", "3"}, status_rejected, "rejeitado_acima"},     // T = 30 > 20.4832
      {{"teste", "--graus", "10", "--s0", "1,3"}, status_accepted, "aceito"},                      // T = 16.9
      {{"teste", "--graus", "10", "--s0-quadrado", "3", "--sigma0", "2"}, status_accepted, "aceito"},  // T = 7.5
      {{"teste", "--observacoes", "12", "--incognitas", "3", "--defeito", "1", "--s0-quadrado", "3"}, status_rejected,
       "rejeitado_acima"},
      {{"teste", "--graus", "10", "--s0-quadrado", "0,1", "--forma", "unilateral"}, status_accepted, "aceito"},
  };
  for (const Case& c : cases) {
    const JsonPaths json = json_of(c.words, c.status);
    // The fifth word is the first case value that differs between most cases, enough to tell them
    // apart on failure.
    EXPECT_EQ(string_at(json, "decisao"), c.decision) << c.words[4];
  }
}

// The B-method: the upper test at the alpha for which its power against lambda0 =
// (z(1 - alpha0/2) + z(beta0))^2 is beta0. r = 10: the critical T 18.987146895498059 and alpha
// 0.040426240301639751 (mpmath, the non-central chi-square as a Poisson mixture).
TEST(TesteCommand, BaardaFormReportsItsAlphaAndLambda) {
  // --forma baarda with no --alfa0 or --beta0 takes 0.001 and 0.8, which the keys below echo; T =
  // 10 lies under the critical 18.9871, so the test is accepted.
  const JsonPaths json = json_of({"teste", "--graus", "10", "--s0-quadrado", "1", "--forma", "baarda"});
  EXPECT_EQ(string_at(json, "forma"), "baarda");
  EXPECT_TRUE(null_at(json, "critico_inferior"));
  EXPECT_EQ(number_at(json, "alfa0"), 0.001);
  EXPECT_EQ(number_at(json, "beta0"), 0.8);
  expect_near_relative(number_at(json, "lambda0"), 17.074646805189242, tail_rel, "lambda0");
  expect_near_relative(number_at(json, "critico_superior.t"), 18.987146895498059, 1e-12, "critical T");
  // The derived alpha is held to 1e-11, looser than the tails, since it passes through the
  // critical value and one more tail.
  expect_near_relative(number_at(json, "alfa"), 0.040426240301639751, 1e-11, "alpha");
  EXPECT_EQ(string_at(json, "decisao"), "aceito");
  // The Baarda form reports lambda0 but not the local test bounds: those come only with
  // --testes-locais.
  EXPECT_EQ(json.count("w_critico"), 0u) << "local tests only when asked";
  const CommandOutcome text = run({"teste", "--graus", "10", "--s0-quadrado", "1", "--forma", "baarda"});
  EXPECT_TRUE(contains(text.out, "método B de Baarda: alfa0 = 0,001 e beta0 = 0,8")) << text.out;
  EXPECT_TRUE(contains(text.out, "λ0 = 17,0746 e alfa = 0,04043")) << text.out;
  EXPECT_TRUE(contains(text.out, "18,9871")) << text.out;
}

TEST(TesteCommand, OptionalKeysOnlyWhenAsked) {
  // With graus given directly and no optional flags, none of the optional keys is written, not
  // even as null; the second list is the set that is always written.
  const JsonPaths plain = json_of({"teste", "--graus", "1", "--s0-quadrado", "1"});
  for (const char* key : {"k", "potencia", "alfa0", "beta0", "lambda0", "w_critico", "tau_critico", "raiz_lambda0",
                          "observacoes"}) {
    EXPECT_EQ(plain.count(key), 0u) << key;
  }
  for (const char* key : {"comando", "forma", "alfa", "graus", "s0_quadrado", "vtpv", "sigma0_quadrado", "estatistica.t",
                          "estatistica.razao_variancias", "estatistica.razao_desvios", "critico_inferior.t",
                          "critico_inferior.razao_variancias", "critico_inferior.razao_desvios", "critico_superior.t",
                          "critico_superior.razao_variancias", "critico_superior.razao_desvios", "decisao", "p_valor",
                          "log_p_valor", "intervalo_sigma0_quadrado.inferior", "intervalo_sigma0_quadrado.superior",
                          "intervalo_sigma0.inferior", "intervalo_sigma0.superior"}) {
    EXPECT_EQ(plain.count(key), 1u) << key;
  }
  // Pope's tau needs r >= 2: null with one degree of freedom.
  const JsonPaths local = json_of({"teste", "--graus", "1", "--s0-quadrado", "1", "--testes-locais"});
  EXPECT_TRUE(null_at(local, "tau_critico"));
  EXPECT_EQ(local.count("w_critico"), 1u);
  const CommandOutcome text = run({"teste", "--graus", "1", "--s0-quadrado", "1", "--testes-locais"});
  EXPECT_TRUE(contains(text.out, "τ de Pope: não se aplica com r = 1")) << text.out;

  // The defect defaults to 0: r = 12 - 3 + 0 = 9, and the counts are echoed next to graus.
  const JsonPaths counts = json_of({"teste", "--observacoes", "12", "--incognitas", "3", "--s0-quadrado", "1"});
  EXPECT_EQ(number_at(counts, "graus"), 9.0);
  EXPECT_EQ(number_at(counts, "observacoes"), 12.0);
  EXPECT_EQ(number_at(counts, "incognitas"), 3.0);
  EXPECT_EQ(number_at(counts, "defeito"), 0.0);
}

// A p-value far below the doubles: written from its logarithm, never 0. r = 10, s0^2 = 100 gives
// 3.7405814418318994e-208, s0^2 = 1000 gives 1.7564539175665971e-2158 (mpmath).
TEST(TesteCommand, FarPValuesAreNeverZero) {
  // 3.7e-208 is still a double and is printed to four significant digits with the comma;
  // 1.756e-2158 is below the smallest double, so it can only be printed from its logarithm.
  const CommandOutcome near = run({"teste", "--graus", "10", "--s0-quadrado", "100"});
  EXPECT_TRUE(contains(near.out, "p-valor (bilateral): 3,741e-208")) << near.out;
  const CommandOutcome far = run({"teste", "--graus", "10", "--s0-quadrado", "1000"});
  EXPECT_TRUE(contains(far.out, "p-valor (bilateral): 1,756e-2158")) << far.out;
  const JsonPaths json = json_of({"teste", "--graus", "10", "--s0-quadrado", "1000"}, status_rejected);
  // In JSON the number itself underflows to 0, and the logarithm carries the value: ln 1.7565 -
  // 2158 ln 10 = 0.5633 - 4968.9786 = -4968.4153.
  EXPECT_EQ(number_at(json, "p_valor"), 0.0);
  expect_near_relative(number_at(json, "log_p_valor"), std::log(1.7564539175665971) - 2158.0 * std::log(10.0), tail_rel,
                       "log p");
  // The CSV writes the far p-value as text, between its semicolons, as the text output does.
  const CommandOutcome csv = run({"teste", "--graus", "10", "--s0-quadrado", "1000", "--formato", "csv"});
  EXPECT_TRUE(contains(csv.out, ";1,756e-2158;")) << csv.out;
}

// getline yields nothing for a trailing empty field, so one is added back: "a;;b;" splits into
// "a", "", "b", "". An empty line gives no fields.
std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream stream(line);
  while (std::getline(stream, field, separator)) fields.push_back(field);
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

// Default CSV: a header line and one row, semicolons between fields and a decimal comma inside
// them.
TEST(TesteCommand, CsvHeaderAndRowMatch) {
  const CommandOutcome csv = run({"teste", "--graus", "288", "--vtpv", "336,64", "--forma", "unilateral",
                                  "--potencia", "1,5", "--formato", "csv"});
  const std::vector<std::string> lines = test_support::rows_of(csv.out);
  ASSERT_EQ(lines.size(), 2u) << csv.out;
  const std::vector<std::string> header = split(lines[0], ';');
  const std::vector<std::string> row = split(lines[1], ';');
  // Header and row must have as many fields, the empty ones included.
  ASSERT_EQ(header.size(), row.size()) << csv.out;
  const std::vector<std::string> expected_header = {
      "forma", "alfa", "graus", "s0_quadrado", "vtpv", "sigma0_quadrado", "estatistica_t",
      "estatistica_razao_variancias", "estatistica_razao_desvios", "critico_inferior_t",
      "critico_inferior_razao_variancias", "critico_inferior_razao_desvios", "critico_superior_t",
      "critico_superior_razao_variancias", "critico_superior_razao_desvios", "decisao", "p_valor", "log_p_valor",
      "intervalo_sigma0_quadrado_inferior", "intervalo_sigma0_quadrado_superior", "intervalo_sigma0_inferior",
      "intervalo_sigma0_superior", "k", "potencia"};
  EXPECT_EQ(header, expected_header);
  EXPECT_EQ(row[0], "unilateral");
  EXPECT_EQ(row[1], "0,05");
  EXPECT_EQ(row[2], "288");
  EXPECT_EQ(row[4], "336,64");
  // The missing lower critical value of the one-sided form is an empty field, where JSON writes
  // null.
  EXPECT_EQ(row[9], "") << "no lower critical value one-sided";
  EXPECT_EQ(row[15], "rejeitado_acima");
  // k is echoed as typed, 1.5 with the comma.
  EXPECT_EQ(row[22], "1,5");

  // With --ponto the separator becomes the comma and the decimal mark the point.
  const CommandOutcome point = run({"teste", "--graus", "10", "--s0-quadrado", "1,8", "--formato", "csv", "--ponto"});
  const std::vector<std::string> point_lines = test_support::rows_of(point.out);
  ASSERT_EQ(point_lines.size(), 2u);
  const std::vector<std::string> point_row = split(point_lines[1], ',');
  EXPECT_EQ(split(point_lines[0], ',').size(), point_row.size());
  EXPECT_EQ(point_row[3], "1.8");
  EXPECT_EQ(point_row[6].substr(0, 3), "18") << "T in full precision, with a decimal point";

  // With --casas 4 the values are rounded to four places, a trailing zero kept: 3.24697 becomes
  // 3,2470.
  const CommandOutcome places = run({"teste", "--graus", "10", "--s0-quadrado", "1,8", "--formato", "csv", "--casas", "4"});
  EXPECT_TRUE(contains(places.out, ";3,2470;")) << places.out;
}

// --casas cuts what is computed; what was given (levels, whole counts) stays as it was typed.
TEST(Commands, CsvKeepsTheGivenQuantitiesWhole) {
  struct Case {
    std::vector<std::string> words;
    std::string row_begins;
  };
  const Case cases[] = {
      {{"teste", "--graus", "10", "--s0-quadrado", "1,8", "--formato", "csv", "--casas", "4"}, "bilateral;0,05;10;"},
      {{"teste", "--observacoes", "12", "--incognitas", "3", "--defeito", "1", "--s0", "1", "--potencia", "2",
        "--formato", "csv", "--ponto", "--casas", "2"},
       "bilateral,0.05,10,12,3,1,"},
      {{"f", "--s1-quadrado", "1,89", "--graus1", "20", "--s2-quadrado", "0,69", "--graus2", "20", "--formato", "csv",
        "--casas", "3"},
       "0,05;1,89;20;0,69;20;2,739;"},
  };
  for (const Case& c : cases) {
    const CommandOutcome outcome = run(c.words);
    const std::vector<std::string> lines = test_support::rows_of(outcome.out);
    ASSERT_EQ(lines.size(), 2u) << outcome.out << outcome.err;
    EXPECT_TRUE(lines[1].starts_with(c.row_begins)) << lines[1];
  }
  // k stays "2" while the computed power 0.42106 is rounded to 0,42 at two places, and the row
  // ends there.
  const CommandOutcome power =
      run({"teste", "--graus", "10", "--s0", "1", "--potencia", "2", "--formato", "csv", "--casas", "2"});
  EXPECT_TRUE(power.out.ends_with(";2;0,42\n")) << power.out;
}

// F = 1.89/0.69 = 2.7391 with (20, 20) degrees: above 2.4645, rejected.
TEST(FCommand, WorkedExample) {
  // F = s1^2 / s2^2 with the first sample's degrees first; here 1.89 / 0.69 = 2.7391 > 2.4645, so
  // json_of is told to expect the rejection status.
  const std::vector<std::string> words = {"f", "--s1-quadrado", "1,89", "--graus1", "20", "--s2-quadrado", "0,69",
                                          "--graus2", "20"};
  const JsonPaths json = json_of(words, status_rejected);
  EXPECT_EQ(string_at(json, "comando"), "f");
  expect_near_relative(number_at(json, "estatistica"), 2.7391304347826087, 1e-15, "F");
  expect_near_relative(number_at(json, "critico_inferior"), 0.4057644031237365, quantile_rel, "lower");
  expect_near_relative(number_at(json, "critico_superior"), 2.4644842975421216, quantile_rel, "upper");
  EXPECT_EQ(string_at(json, "decisao"), "rejeitado_acima");
  expect_near_relative(number_at(json, "p_valor"), 0.029169690915402653, tail_rel, "p");
  EXPECT_EQ(number_at(json, "graus1"), 20.0);
  EXPECT_EQ(number_at(json, "s2_quadrado"), 0.69);
  const CommandOutcome text = run(words);
  EXPECT_EQ(text.status, status_rejected);
  for (const std::string_view part : {"F = s1²/s2² = 2,7391", "= 2,4645", "rejeitado acima", "0,0292"}) {
    EXPECT_TRUE(contains(text.out, part)) << part << "\n" << text.out;
  }
  // Standard deviations are squared; the reverse ratio is rejected below.
  const JsonPaths deviations =
      json_of({"f", "--s1", "0,8", "--graus1", "20", "--s2-quadrado", "1,89", "--graus2", "20"}, status_rejected);
  expect_near_relative(number_at(deviations, "s1_quadrado"), 0.64, 1e-15, "s1^2");  // 0.3386 < 0.4058
  EXPECT_EQ(string_at(deviations, "decisao"), "rejeitado_abaixo");
  // Equal variances give F = 1, between the critical values for (5, 7) degrees, so the test is
  // accepted.
  const CommandOutcome csv = run({"f", "--s1-quadrado", "1", "--graus1", "5", "--s2-quadrado", "1", "--graus2", "7",
                                  "--formato", "csv"});
  EXPECT_EQ(csv.status, status_accepted);
  const std::vector<std::string> lines = test_support::rows_of(csv.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "alfa;s1_quadrado;graus1;s2_quadrado;graus2;estatistica;critico_inferior;critico_superior;"
                      "decisao;p_valor;log_p_valor");
  // One field per header name: eleven, the optional keys of teste having no match in f.
  EXPECT_EQ(split(lines[1], ';').size(), 11u);
}

// One row of mpmath's reference: the level and the degrees, and the lower and upper two-sided
// quantiles.
struct ValuesReference {
  double alpha;
  double degrees;
  double lower;
  double upper;
};

// mpmath's chi2(alpha/2; r) and chi2(1 - alpha/2; r).
constexpr std::array<ValuesReference, 18> values_references{{
    {0.01, 1, 0.000039270422220515902, 7.8794385766224174},
    {0.01, 2, 0.010025083647088564, 10.596634733096073},
    {0.01, 10, 2.155856481304639, 25.188179571971172},
    {0.01, 30, 13.786719859502713, 53.671961930240591},
    {0.01, 100, 67.327563305479181, 140.16948944231364},
    {0.01, 1000, 888.56352318146832, 1118.9480663231917},
    {0.05, 1, 0.00098206911717525591, 5.023886187314889},
    {0.05, 2, 0.050635615968579751, 7.3777589082278726},
    {0.05, 10, 3.2469727802368411, 20.483177350807397},
    {0.05, 30, 16.790772265566625, 46.979242243671157},
    {0.05, 100, 74.221927474923726, 129.56119718583659},
    {0.05, 1000, 914.25715379925893, 1089.5309127749135},
    {0.1, 1, 0.0039321400000195227, 3.841458820694126},
    {0.1, 2, 0.10258658877510107, 5.991464547107982},
    {0.1, 10, 3.94029913611906, 18.307038053275147},
    {0.1, 30, 18.492660981953468, 43.772971825742188},
    {0.1, 100, 77.929465165017259, 124.34211340400408},
    {0.1, 1000, 927.59436302097905, 1074.679448803441},
}};

// Repeated --alfa and --graus, in both spellings and with the range "1-2" standing for 1 and 2,
// give one line per alpha and degree: alphas in the order given, the degrees inside each, 3 * 6 =
// 18 lines in the order of values_references.
TEST(ValoresCommand, EveryAlphaWithEveryDegreeAlphaByAlpha) {
  const JsonPaths json = json_of({"valores", "--alfa", "0,01", "--alfa=0.05", "--alfa", "0,1", "--graus", "1-2",
                                  "--graus", "10", "--graus=30", "--graus", "100", "--graus", "1000"});
  EXPECT_EQ(string_at(json, "comando"), "valores");
  // Without --legado, "legado" is a JSON false, not left out.
  EXPECT_EQ(json.at("legado").kind, JsonValue::boolean);
  EXPECT_FALSE(json.at("legado").boolean_value);
  for (std::size_t i = 0; i < values_references.size(); ++i) {
    const ValuesReference& reference = values_references[i];
    const std::string line = "linhas[" + std::to_string(i) + "].";
    EXPECT_EQ(number_at(json, line + "alfa"), reference.alpha) << i;
    EXPECT_EQ(number_at(json, line + "graus"), reference.degrees) << i;
    expect_near_relative(number_at(json, line + "inferior"), reference.lower, quantile_rel, line + "inferior");
    expect_near_relative(number_at(json, line + "superior"), reference.upper, quantile_rel, line + "superior");
  }
  // Exactly 18 lines: the range adds no extra entry.
  EXPECT_EQ(json.count("linhas[18]"), 0u);
}

// ALFA GRAUS as bare pairs, one line per pair, the point and the comma both read as the decimal
// mark.
TEST(ValoresCommand, PositionalPairsOneLineEach) {
  // Each typed pair ("0,05" with 10, "0.01" with 30) gives its own line, in order.
  const CommandOutcome text = run({"valores", "0,05", "10", "0.01", "30"});
  EXPECT_EQ(text.status, status_done);
  EXPECT_EQ(text.err, "");
  const std::vector<std::string> lines = test_support::rows_of(text.out);
  // A header line and one line per pair: 1 + 2.
  ASSERT_EQ(lines.size(), 3u) << text.out;
  std::istringstream header(lines[0]);
  std::vector<std::string> words;
  for (std::string word; header >> word;) words.push_back(word);
  EXPECT_EQ(words, (std::vector<std::string>{"alfa", "graus", "inferior", "superior"}));
  // Full precision: each value reads back as the library's double, with a decimal comma.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::istringstream row(lines[i]);
    std::string alpha, degrees, lower, upper;
    row >> alpha >> degrees >> lower >> upper;
    const ValuesReference& reference = values_references[i == 1 ? 8 : 3];
    // Alpha is echoed with the comma even when it was typed with the point.
    EXPECT_EQ(alpha, i == 1 ? "0,05" : "0,01");
    // The comma becomes a point so std::stod can read the printed value back.
    lower[lower.find(',')] = '.';
    upper[upper.find(',')] = '.';
    expect_near_relative(std::stod(lower), reference.lower, quantile_rel, lines[i]);
    expect_near_relative(std::stod(upper), reference.upper, quantile_rel, lines[i]);
    // Full precision means a long field: 3.2469727802368411 has 18 characters, where a four-place
    // 3.2470 would have 6.
    EXPECT_GE(lower.size(), 16u) << "full precision: " << lines[i];
  }
  const CommandOutcome places = run({"valores", "0,05", "10", "--casas", "4"});
  // With --casas 4 the upper value is right-aligned after three spaces and the row ends in its
  // newline.
  EXPECT_TRUE(places.out.ends_with("3,2470   20,4832\n")) << places.out;
  const CommandOutcome csv = run({"valores", "0,05", "10", "--formato", "csv", "--ponto", "--casas", "3"});
  // CSV with --ponto and three places, the exact whole output: a header and one row.
  EXPECT_EQ(csv.out, "alfa,graus,inferior,superior\n0.05,10,3.247,20.483\n");
}

// valores --legado gives what the dialogue computes for the same typed alpha: its reader (the
// nearest double, then single precision), its arithmetic on alpha and Goldstein's quantile, bit
// for bit; in text and CSV with the dialogue's own 3-decimal fields.
TEST(ValoresCommand, LegacyGivesTheDialoguesBits) {
  std::vector<std::string> alphas;
  // Every seventh thousandth from 0.001 to 0.995: 143 levels, written with three digits after the
  // point, so 1 gives "0.001" and 15 gives "0.015".
  for (int thousandths = 1; thousandths <= 999; thousandths += 7) {
    alphas.push_back("0." + std::string(thousandths < 10 ? "00" : thousandths < 100 ? "0" : "") + std::to_string(thousandths));
  }
  // Typings the dialogue reads differently from the nearest double: exponents, long fractions,
  // levels near 0 and near 1.
  for (const char* odd : {"0.05", "0.01", "0.1", "0.0001", "5e-2", "0.123456789", "0.9999", "0.33333333333"}) alphas.push_back(odd);
  // 151 levels * 15 degrees = 2265 comparisons, the count checked at the end.
  const int degrees[] = {1, 2, 3, 4, 5, 7, 10, 15, 20, 30, 50, 100, 1000, 100000, 10000000};
  int compared = 0;
  for (const std::string& alpha : alphas) {
    // The dialogue's reader takes the point; the command takes either mark.
    const text::ReadOutcome<float> typed = text::parse_real(alpha);
    ASSERT_EQ(typed.result, text::LineResult::value) << alpha;
    // The tails computed from the float the dialogue's reader gives, the one the legacy command
    // must reproduce.
    const TailProbabilities tails = tail_probabilities(typed.value);
    std::string with_comma = alpha;
    // Typed with the comma for the command; "5e-2" has no point and is passed unchanged.
    if (with_comma.find('.') != std::string::npos) with_comma[with_comma.find('.')] = ',';
    std::vector<std::string> words = {"valores", "--legado", "--alfa", with_comma};
    for (const int r : degrees) {
      words.push_back("--graus");
      words.push_back(std::to_string(r));
    }
    const JsonPaths json = json_of(words);
    for (std::size_t i = 0; i < std::size(degrees); ++i) {
      // inferior is compared with the quantile at tails.alpha and superior with the one at
      // tails.half_alpha, each for the line's degrees.
      const double lower = chi_square_quantile(tails.alpha, degrees[i]);
      const double upper = chi_square_quantile(tails.half_alpha, degrees[i]);
      const std::string line = "linhas[" + std::to_string(i) + "].";
      // Comparing the bit patterns asks for the same double to the last bit and also matches a NaN
      // the dialogue's arithmetic would give.
      EXPECT_EQ(test_support::bit_cast<std::uint64_t>(number_at(json, line + "inferior")),
                test_support::bit_cast<std::uint64_t>(lower))
          << alpha << " " << degrees[i];
      EXPECT_EQ(test_support::bit_cast<std::uint64_t>(number_at(json, line + "superior")),
                test_support::bit_cast<std::uint64_t>(upper))
          << alpha << " " << degrees[i];
      ++compared;
    }
    EXPECT_TRUE(json.at("legado").boolean_value);

    // The CSV's fields are the dialogue's fields, with the point kept.
    words.pop_back();
    // Removes the last "--graus" and its value.
    words.pop_back();  // without 10^7 degrees, whose values the 8-character field cannot hold
    words.push_back("--ponto");
    words.push_back("--formato=csv");
    const CommandOutcome csv = run(words);
    const std::vector<std::string> rows = test_support::rows_of(csv.out);
    // The header and the 14 degrees left: 1 + 14 = 15 rows, std::size(degrees).
    ASSERT_EQ(rows.size(), std::size(degrees)) << csv.out;
    for (std::size_t i = 0; i + 1 < std::size(degrees); ++i) {
      const std::vector<std::string> fields = split(rows[i + 1], ',');
      ASSERT_EQ(fields.size(), 4u) << rows[i + 1];
      // fixed_field pads on the left to 8 characters; the CSV field carries the digits without the
      // padding.
      const auto trimmed = [](const std::string& field) { return field.substr(field.find_first_not_of(' ')); };
      EXPECT_EQ(fields[2], trimmed(text::fixed_field(chi_square_quantile(tails.alpha, degrees[i]), 8))) << rows[i + 1];
      EXPECT_EQ(fields[3], trimmed(text::fixed_field(chi_square_quantile(tails.half_alpha, degrees[i]), 8))) << rows[i + 1];
    }
  }
  EXPECT_GT(compared, 2000);

  // The dialogue's field overflows as the dialogue's does, and the comma is the default mark.
  const CommandOutcome text = run({"valores", "--legado", "0,05", "10", "0,05", "10000000"});
  const std::vector<std::string> rows = test_support::rows_of(text.out);
  ASSERT_EQ(rows.size(), 3u);
  // Three decimals in fields of width 8, as the dialogue writes them.
  EXPECT_TRUE(rows[1].ends_with(" 3,247    20,483")) << rows[1];
  // Values too long for a field of width 8 are written as eight asterisks in each field.
  EXPECT_TRUE(rows[2].ends_with(" ********  ********")) << rows[2];
}

// With no options, the table has the levels 0.01, 0.05 and 0.1 and 37 degree rows: 1 to 30 each,
// then 7 more up to 100.
TEST(TabelaCommand, TheTextbookTable) {
  const CommandOutcome text = run({"tabela"});
  EXPECT_EQ(text.status, status_done);
  const std::vector<std::string> lines = test_support::rows_of(text.out);
  ASSERT_EQ(lines.size(), 3u + 2u + 37u) << text.out;  // title, blank, alphas, header, 37 rows
  // Width in characters as displayed, not bytes, so the Greek letters and superscripts count once
  // each.
  for (const std::string& line : lines) EXPECT_LE(display_width(line), 80u) << line;
  const auto words_of = [](const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
  };
  // Each alpha splits into the probabilities alpha/2 and 1 - alpha/2 of its two columns, as the
  // header line shows.
  EXPECT_EQ(words_of(lines[3]), (std::vector<std::string>{"alfa", "=", "0,01", "alfa", "=", "0,05", "alfa", "=", "0,1"}));
  EXPECT_EQ(words_of(lines[4]), (std::vector<std::string>{"graus", "0,005", "0,995", "0,025", "0,975", "0,05", "0,95"}));
  // Rows 1, 10, 30 and 100 as the textbooks print them (mpmath's values to 4 places, and to 4
  // significant digits below 1).
  EXPECT_EQ(words_of(lines[5]),
            (std::vector<std::string>{"1", "0,00003927", "7,8794", "0,0009821", "5,0239", "0,003932", "3,8415"}));
  // Rows 1 to 30 are consecutive, so r = 10 is the tenth row; r = 30 is row 30 and r = 100 the
  // last.
  EXPECT_EQ(words_of(lines[14]),
            (std::vector<std::string>{"10", "2,1559", "25,1882", "3,2470", "20,4832", "3,9403", "18,3070"}));
  EXPECT_EQ(words_of(lines[34]),
            (std::vector<std::string>{"30", "13,7867", "53,6720", "16,7908", "46,9792", "18,4927", "43,7730"}));
  EXPECT_EQ(words_of(lines[41]),
            (std::vector<std::string>{"100", "67,3276", "140,1695", "74,2219", "129,5612", "77,9295", "124,3421"}));

  // JSON keeps the full doubles: row 9 is r = 10 and index 1 the alpha 0.05, so its lower value is
  // chi2(0.025; 10) = 3.2470; row 29 with index 0 is r = 30 at alpha 0.01.
  const JsonPaths json = json_of({"tabela"});
  EXPECT_EQ(string_at(json, "escala"), "t");
  EXPECT_EQ(number_at(json, "alfas[2]"), 0.1);
  EXPECT_EQ(number_at(json, "linhas[36].graus"), 100.0);
  EXPECT_EQ(json.count("linhas[37]"), 0u);
  expect_near_relative(number_at(json, "linhas[9].inferior[1]"), 3.2469727802368411, quantile_rel, "r = 10");
  expect_near_relative(number_at(json, "linhas[29].superior[0]"), 53.671961930240591, quantile_rel, "r = 30");
}

TEST(TabelaCommand, ScalesAndCsv) {
  // The ratio scale divides each quantile by r: 3.2470 / 10 = 0.3247 and 129.5612 / 100 = 1.2956;
  // the header names the probabilities 0,025 and 0,975.
  const CommandOutcome csv = run({"tabela", "--alfa", "0,05", "--graus", "10", "--graus", "100", "--escala", "razao",
                                  "--formato", "csv", "--casas", "4"});
  EXPECT_EQ(csv.out, "graus;0,025;0,975\n10;0,3247;2,0483\n100;0,7422;1,2956\n");
  // The deviation scale is the square root of the ratio: sqrt(0.3247) = 0.5698 for r = 10.
  const JsonPaths deviation = json_of({"tabela", "--alfa", "0,05", "--graus", "10", "--escala", "desvio"});
  EXPECT_EQ(string_at(deviation, "escala"), "desvio");
  expect_near_relative(number_at(deviation, "linhas[0].inferior[0]"), std::sqrt(0.32469727802368411), quantile_rel, "");
  // The range "1-3" gives three rows after the header; with --ponto the comma separates and the
  // point is the decimal mark.
  const CommandOutcome point = run({"tabela", "--alfa", "0,05", "--graus", "1-3", "--formato", "csv", "--ponto"});
  const std::vector<std::string> lines = test_support::rows_of(point.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "graus,0.025,0.975");
  EXPECT_TRUE(lines[3].starts_with("3,0.2157952")) << lines[3];  // chi2(0.025; 3) = 0.21579528...
  const CommandOutcome ratio = run({"tabela", "--escala", "razao"});
  // The ratio scale's text prints the formula it applies.
  EXPECT_TRUE(contains(ratio.out, "s0²/σ0² = χ²(p; r)/r")) << ratio.out;
}

// Every refusal: one line on standard error naming the option, nothing on standard output, exit
// status 2.
TEST(CommandRefusals, OneLineNamingTheOption) {
  using exact::Refusal;
  // The s0 words shared by the teste cases that need them.
  const std::vector<std::string> test_s0 = {"--s0-quadrado", "1"};
  // Puts the command word in front, so each teste case lists only its options.
  const auto teste = [&](std::vector<std::string> words) {
    words.insert(words.begin(), "teste");
    return words;
  };
  struct Case {
    std::vector<std::string> words;
    std::string line;
  };
  // Each refusal names the input that fails. When --forma is not a known form, it is refused
  // before the missing --graus; with both --s0 and --vtpv the later option is named; range
  // "1-6000" twice, or once with two alphas, makes 12000 lines and is refused, while "1-20000" is
  // refused as a range on its own.
  const std::vector<Case> cases = {
      {{"valores"}, "quiquadrado valores: faltam ALFA e GRAUS (ou --alfa e --graus)"},
      {{"valores", "0,05"}, "quiquadrado valores: GRAUS: falta depois do último ALFA, \"0,05\""},
      {{"valores", "1,5", "10"}, "quiquadrado valores: ALFA: " + refusal(Refusal::alpha)},
      {{"valores", "0", "10"}, "quiquadrado valores: ALFA: " + refusal(Refusal::alpha)},
      {{"valores", "1e-309", "10"}, "quiquadrado valores: ALFA: " + refusal(Refusal::alpha_unusable)},
      {{"valores", "0,05", "10,5"}, "quiquadrado valores: GRAUS: " + refusal(Refusal::degrees)},
      {{"valores", "0,05", "0"}, "quiquadrado valores: GRAUS: " + refusal(Refusal::degrees)},
      {{"valores", "0,05", "20000000"}, "quiquadrado valores: GRAUS: " + refusal(Refusal::too_large)},
      {{"valores", "nan", "10"}, "quiquadrado valores: ALFA: \"nan\" não é um número"},
      {{"valores", "0,05", "inf"}, "quiquadrado valores: GRAUS: \"inf\" não é um número"},
      {{"valores", "0,05", "1e999"}, "quiquadrado valores: GRAUS: \"1e999\" está fora do alcance dos números de precisão dupla"},
      {{"valores", "", "10"}, "quiquadrado valores: ALFA: o valor está vazio"},
      {{"valores", "--alfa", "0,05"}, "quiquadrado valores: --graus: falta"},
      {{"valores", "--graus", "10"}, "quiquadrado valores: --alfa: falta"},
      {{"valores", "--alfa", "0,05", "--graus", "0-3"}, "quiquadrado valores: --graus: " + refusal(Refusal::degrees)},
      {{"valores", "--alfa", "0,05", "--graus", "10", "0,05", "10"},
       "quiquadrado valores: dê ALFA GRAUS como pares de palavras ou com --alfa e --graus, não dos dois modos"},
      {{"valores", "--alfa", "0,1", "--alfa", "0,2", "--graus", "1-6000"}, "quiquadrado valores: --graus: mais de 10000 linhas"},
      {{"valores", "--legado", "--casas", "2", "0,05", "10"}, "quiquadrado valores: --casas: não se usa com --legado"},
      {{"valores", "--legado", "1e-9", "10"},
       "quiquadrado valores: ALFA: o cálculo do diálogo falha com alfa 1e-9 e 10 graus (M6101: invalid floating point operation)"},
      {{"valores", "--legado", "1e-9", "2"},
       "quiquadrado valores: ALFA: o cálculo do diálogo falha com alfa 1e-9 e 2 graus (M6202: LOG: argument zero)"},
      {{"valores", "--formato", "yaml", "0,05", "10"}, "quiquadrado valores: --formato: \"yaml\" não é texto, csv nem json"},
      {{"valores", "--alfa"}, "quiquadrado valores: --alfa: falta o valor"},
      {{"valores", "--cor", "0,05", "10"}, "quiquadrado valores: --cor: opção desconhecida"},
      {{"valores", "0,05", "10", "\xff"}, "quiquadrado valores: um argumento não é texto UTF-8 válido"},
      {{"teste"}, "quiquadrado teste: --graus: falta (ou --observacoes e --incognitas)"},
      {teste({"--graus", "10"}), "quiquadrado teste: --s0-quadrado: falta (ou --s0 ou --vtpv)"},
      {teste({"--graus", "10", "--s0", "1", "--vtpv", "10"}), "quiquadrado teste: --vtpv: " + refusal(Refusal::posterior_count)},
      {teste({"--graus", "10", "--s0-quadrado", "-1"}), "quiquadrado teste: --s0-quadrado: " + refusal(Refusal::s0_posteriori)},
      {teste({"--graus", "10", "--vtpv", "0"}), "quiquadrado teste: --vtpv: " + refusal(Refusal::s0_posteriori)},
      {teste({"--graus", "10", "--s0-quadrado", "1", "--sigma0", "0"}),
       "quiquadrado teste: --sigma0: " + refusal(Refusal::s0_priori)},
      {teste({"--graus", "10", "--sigma0", "1", "--s0-quadrado", "1", "--sigma0-quadrado", "1"}),
       "quiquadrado teste: --sigma0-quadrado: " + refusal(Refusal::prior_count)},
      {teste({"--graus", "0", "--s0-quadrado", "1"}), "quiquadrado teste: --graus: " + refusal(Refusal::degrees)},
      {teste({"--graus", "2,5", "--s0-quadrado", "1"}), "quiquadrado teste: --graus: " + refusal(Refusal::degrees)},
      {teste({"--graus", "1e8", "--s0-quadrado", "1"}), "quiquadrado teste: --graus: " + refusal(Refusal::too_large)},
      {teste({"--graus", "10", "--s0-quadrado", "1e308", "--sigma0-quadrado", "1e-10"}),
       "quiquadrado teste: --s0-quadrado: " + refusal(Refusal::too_large)},
      {teste({"--observacoes", "10", "--incognitas", "12", "--s0-quadrado", "1"}),
       "quiquadrado teste: --observacoes: " + refusal(Refusal::observations)},
      {teste({"--observacoes", "100000000", "--incognitas", "1", "--s0-quadrado", "1"}),
       "quiquadrado teste: --observacoes: " + refusal(Refusal::too_large)},
      {teste({"--observacoes", "10", "--s0-quadrado", "1"}),
       "quiquadrado teste: --incognitas: falta: --observacoes e --incognitas vão juntas"},
      {teste({"--defeito", "1", "--incognitas", "3", "--s0-quadrado", "1"}),
       "quiquadrado teste: --observacoes: falta: --observacoes e --incognitas vão juntas"},
      {teste({"--forma", "bayes"}), "quiquadrado teste: --forma: \"bayes\": " + refusal(Refusal::form)},
      {teste({"--forma", "baarda", "--alfa", "0,05", "--graus", "10", "--s0-quadrado", "1"}),
       "quiquadrado teste: --alfa: não se usa com --forma baarda, que calcula alfa de --alfa0 e --beta0"},
      {teste({"--alfa0", "0,01", "--graus", "10", "--s0-quadrado", "1"}),
       "quiquadrado teste: --alfa0: só se usa com --forma baarda ou --testes-locais"},
      {teste({"--testes-locais", "--beta0", "1", "--graus", "10", "--s0-quadrado", "1"}),
       "quiquadrado teste: --beta0: " + refusal(Refusal::beta0)},
      {teste({"--forma", "baarda", "--alfa0", "0", "--graus", "10", "--s0-quadrado", "1"}),
       "quiquadrado teste: --alfa0: " + refusal(Refusal::alpha0)},
      {teste({"--potencia", "0", "--graus", "10", "--s0-quadrado", "1"}),
       "quiquadrado teste: --potencia: " + refusal(Refusal::power_ratio)},
      {teste({"--alfa", "1e-309", "--graus", "10", "--s0-quadrado", "1"}),
       "quiquadrado teste: --alfa: " + refusal(Refusal::alpha_unusable)},
      {teste({"--alfa", "1", "--graus", "10", "--s0-quadrado", "1"}), "quiquadrado teste: --alfa: " + refusal(Refusal::alpha)},
      {teste({"10"}), "quiquadrado teste: argumento inesperado \"10\""},
      {teste({"--graus", "10", "--graus", "11"}), "quiquadrado teste: --graus: dada mais de uma vez"},
      {teste({"--graus", "10", "--s0-quadrado", "1", "--casas", "x"}),
       "quiquadrado teste: --casas: \"x\" não é um número inteiro de 0 a 17 nem todas"},
      {{"f"}, "quiquadrado f: --s1-quadrado: falta (ou --s1)"},
      {{"f", "--s1", "1", "--s1-quadrado", "1"}, "quiquadrado f: --s1: dê --s1-quadrado ou --s1, não as duas"},
      {{"f", "--s1-quadrado", "1"}, "quiquadrado f: --graus1: falta"},
      {{"f", "--s1-quadrado", "1", "--graus1", "0", "--s2-quadrado", "1", "--graus2", "5"},
       "quiquadrado f: --graus1: " + refusal(Refusal::degrees)},
      {{"f", "--s1-quadrado", "1", "--graus1", "5", "--s2-quadrado", "1", "--graus2", "5,5"},
       "quiquadrado f: --graus2: " + refusal(Refusal::degrees)},
      {{"f", "--s1-quadrado", "1", "--graus1", "5", "--s2", "-1", "--graus2", "5"},
       "quiquadrado f: --s2: " + refusal(Refusal::second_variance)},
      {{"f", "--s1-quadrado", "0", "--graus1", "5", "--s2", "1", "--graus2", "5"},
       "quiquadrado f: --s1-quadrado: " + refusal(Refusal::first_variance)},
      {{"f", "--s1-quadrado", "1", "--graus1", "5", "--s2", "1", "--graus2", "5", "--alfa", "-0,05"},
       "quiquadrado f: --alfa: " + refusal(Refusal::alpha)},
      {{"f", "--s1-quadrado", "1", "--graus1", "5", "--s2", "1", "--graus2", "1e8"},
       "quiquadrado f: --graus2: " + refusal(Refusal::too_large)},
      {{"tabela", "--escala", "log"}, "quiquadrado tabela: --escala: \"log\" não é t, razao nem desvio"},
      {{"tabela", "--alfa", "2"}, "quiquadrado tabela: --alfa: " + refusal(Refusal::alpha)},
      {{"tabela", "--graus", "1-20000"}, "quiquadrado tabela: --graus: o intervalo \"1-20000\" passa de 10000 valores"},
      {{"tabela", "--graus", "1-6000", "--graus", "1-6000"}, "quiquadrado tabela: --graus: mais de 10000 linhas"},
      {{"tabela", "--graus", "0"}, "quiquadrado tabela: --graus: " + refusal(Refusal::degrees)},
      {{"tabela", "--escala", "t", "--escala", "razao"}, "quiquadrado tabela: --escala: dada mais de uma vez"},
  };
  // Every case: the error status, nothing on standard output, and standard error holding just the
  // one expected line.
  for (const Case& c : cases) {
    const CommandOutcome outcome = run(c.words);
    EXPECT_EQ(outcome.status, status_error) << c.line;
    EXPECT_EQ(outcome.out, "") << c.line;
    // Compared escaped, so bytes outside printable ASCII show readably in a failure; the newline
    // is part of the line.
    EXPECT_EQ(escaped(outcome.err), escaped(c.line + "\n"));
  }
}

// Each option the commands document, as --help lists it and as the command takes it.
struct CommandOptions {
  const char* command;
  std::vector<const char*> options;
};
// The four commands and their options, --help included, as the help texts list them.
const CommandOptions documented_options[] = {
    {"valores", {"--alfa", "--graus", "--legado", "--formato", "--ponto", "--casas", "--help"}},
    {"teste",
     {"--alfa", "--graus", "--observacoes", "--incognitas", "--defeito", "--s0", "--s0-quadrado", "--vtpv", "--sigma0",
      "--sigma0-quadrado", "--forma", "--alfa0", "--beta0", "--potencia", "--testes-locais", "--formato", "--ponto",
      "--casas", "--help"}},
    {"tabela", {"--alfa", "--graus", "--escala", "--formato", "--ponto", "--casas", "--help"}},
    {"f", {"--s1-quadrado", "--s1", "--graus1", "--s2-quadrado", "--s2", "--graus2", "--alfa", "--formato", "--ponto",
           "--casas", "--help"}},
};

// For each command: the help text on standard output, status done, nothing on standard error,
// every line within 80 columns and a usage line first.
TEST(CommandHelp, ListsEveryOptionWithinEightyColumns) {
  for (const CommandOptions& command : documented_options) {
    const CommandOutcome help = run({command.command, "--help"});
    EXPECT_EQ(help.status, status_done);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Uso: quiquadrado " + std::string(command.command) + " ")) << help.out;
    for (const std::string& line : test_support::rows_of(help.out)) {
      EXPECT_LE(display_width(line), 80u) << command.command << ": " << line;
    }
    EXPECT_TRUE(contains(help.out, "Estado de saída: 0 ")) << command.command;
    // Every character has a form in a one-byte codeset: a Latin-1 letter or a stand-in.
    EXPECT_EQ(for_codeset(help.out, text::Codeset::latin1).find('?'), std::string::npos) << command.command;
    EXPECT_TRUE(contains(help.out, "Exemplo")) << command.command;
    for (const char* option : command.options) {
      // --help must be followed by a space; the other options only have to occur somewhere in the
      // text.
      EXPECT_TRUE(contains(help.out, std::string(option) + (std::string_view(option) == "--help" ? " " : "")))
          << command.command << " " << option;
      // ... and the command knows it: never refused as unknown.
      const CommandOutcome given = run({command.command, std::string(option) + "=1"});
      EXPECT_FALSE(contains(given.err, "opção desconhecida")) << command.command << " " << option;
    }
    // The help wins over everything but a malformed command line.
    EXPECT_EQ(run({command.command, "--alfa=abc", "--help"}).out, help.out);
  }
}

// A standard output that keeps what it is given in its buffer and fails when it is flushed, as a
// full disk does.
class FailingAtFlush : public std::streambuf {
 public:
  FailingAtFlush() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

 protected:
  int sync() override { return -1; }
  int_type overflow(int_type) override { return traits_type::eof(); }

 private:
  std::array<char, 1 << 16> buffer_{};
};

// The program name goes first, as in argv; a command line that is no command gives -1, apart from
// every exit status.
int run_on_streams(std::vector<const char*> arguments, text::Codeset codeset, std::ostream& out, std::ostream& err) {
  arguments.insert(arguments.begin(), "quiquadrado");
  return run_command(arguments, codeset, out, err).value_or(-1);
}

// Each command, its help included, must report the failed flush as the error status and one line
// naming itself on standard error.
TEST(RunCommand, AnUnwritableOutputIsStatusTwoAndOneLine) {
  for (const std::vector<const char*>& arguments :
       {std::vector<const char*>{"valores", "0,05", "10"}, std::vector<const char*>{"teste", "--graus", "288", "--vtpv", "336,64", "--forma", "unilateral"},
        std::vector<const char*>{"tabela"}, std::vector<const char*>{"f", "--help"}}) {
    FailingAtFlush full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(run_on_streams(arguments, text::Codeset::utf8, out, err), status_error) << arguments[0];
    EXPECT_EQ(err.str(), "quiquadrado " + std::string(arguments[0]) + ": erro ao escrever na saída padrão\n");
  }
}

// The same output in Latin-1, where the Greek letters are written as words and the superscript as
// its one byte.
TEST(RunCommand, WritesInTheLocalesCodeset) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run_on_streams({"teste", "--graus", "10", "--s0-quadrado", "1,8"}, text::Codeset::latin1, out, err), 0);
  EXPECT_TRUE(contains(out.str(), "T = v'Pv/sigma0\xb2")) << escaped(out.str());
  EXPECT_TRUE(contains(out.str(), "Decis\xe3o: aceito")) << escaped(out.str());
  // No byte falls in the C1 control range of Latin-1, 0x80 to 0x9f.
  for (const char c : out.str()) EXPECT_FALSE(static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) < 0xa0);
  // The table is laid out with the stand-ins: its four rows end in the same column (one byte,
  // one character).
  const std::vector<std::string> rows = test_support::rows_of(out.str());
  ASSERT_GE(rows.size(), 7u) << escaped(out.str());
  // Rows 3 to 6 must have the same size; in Latin-1 one byte is one character, so equal sizes mean
  // the rows end in the same column.
  for (std::size_t row = 4; row <= 6; ++row) EXPECT_EQ(rows[row].size(), rows[3].size()) << escaped(rows[row]);
  EXPECT_TRUE(rows[4].starts_with("T = v'Pv/sigma0\xb2  ")) << escaped(rows[4]);

  std::ostringstream table;
  EXPECT_EQ(run_on_streams({"tabela", "--graus", "1"}, text::Codeset::latin1, table, err), 0);
  const std::vector<std::string> table_rows = test_support::rows_of(table.str());
  // Title, blank line, alphas, header and one degree row: five lines before the single row, six in
  // all.
  ASSERT_EQ(table_rows.size(), 6u);
  EXPECT_EQ(table_rows[0], "Valores cr\xedticos qui\xb2(p; r) da distribui\xe7\xe3o qui-quadrado");
  // The alphas line, the header and the one row have the same size, so the table is aligned.
  EXPECT_EQ(table_rows[3].size(), table_rows[4].size());
  EXPECT_EQ(table_rows[4].size(), table_rows[5].size());

  std::ostringstream no_out;
  std::ostringstream error;
  // A refusal goes out in the same codeset: the expected line is the UTF-8 message converted to
  // Latin-1.
  EXPECT_EQ(run_on_streams({"teste", "--graus", "10", "--s0-quadrado", "1,8", "--alfa", "2"}, text::Codeset::latin1,
                           no_out, error),
            status_error);
  // Nothing on standard output when the command refuses, in any codeset.
  EXPECT_EQ(no_out.str(), "");
  EXPECT_EQ(escaped(error.str()), escaped(for_codeset("quiquadrado teste: --alfa: " + refusal(exact::Refusal::alpha) + "\n",
                                                      text::Codeset::latin1)));
  EXPECT_TRUE(contains(error.str(), "n\xedvel de signific\xe2ncia")) << escaped(error.str());

  // UTF-8 where the locale is UTF-8; JSON is ASCII whatever the codeset.
  std::ostringstream utf8;
  // With UTF-8 the Greek letter is kept as it is.
  EXPECT_EQ(run_on_streams({"teste", "--graus", "10", "--s0-quadrado", "1,8"}, text::Codeset::utf8, utf8, err), 0);
  EXPECT_TRUE(contains(utf8.str(), "T = v'Pv/σ0²"));
  std::ostringstream json;
  EXPECT_EQ(run_on_streams({"teste", "--graus", "10", "--s0-quadrado", "1,8", "--formato", "json"}, text::Codeset::latin1,
                           json, err),
            0);
  // Every byte of the JSON is below 0x80 even with Latin-1 chosen.
  for (const char c : json.str()) EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
}

// run_command gives no value when the words are no command, writing nothing to either stream.
TEST(RunCommand, NotACommandWritesNothing) {
  std::ostringstream out;
  std::ostringstream err;
  const std::vector<const char*> arguments = {"quiquadrado", "--help"};
  EXPECT_FALSE(run_command(arguments, text::Codeset::utf8, out, err).has_value());
  const std::vector<const char*> none = {"quiquadrado"};
  EXPECT_FALSE(run_command(none, text::Codeset::utf8, out, err).has_value());
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace quiquadrado::commands

namespace quiquadrado::commands {
namespace {

// valores takes at most most_lines pairs of ALFA GRAUS: that many give a line each, one more is
// refused.
TEST(ValuesLimit, AtMostTheLinesAllowedAsPairs) {
  // The pairs cycle through 1 to 100 degrees at alpha 0.05, so each count gives exactly that many
  // lines.
  const auto pairs = [](std::size_t count) {
    std::vector<std::string> words{"valores", "--formato", "csv"};
    for (std::size_t i = 0; i < count; ++i) {
      words.emplace_back("0,05");
      words.push_back(std::to_string(1 + i % 100));
    }
    return words;
  };
  // most_lines pairs give a line each, plus the CSV header.
  const CommandOutcome most = run_words(pairs(most_lines));
  EXPECT_EQ(most.status, status_done) << most.err;
  EXPECT_EQ(test_support::rows_of(most.out).size(), most_lines + 1);  // and the header
  // One pair more is refused whole: the error status, nothing on standard output, and the message
  // naming the 10000-line limit the range refusals give too.
  const CommandOutcome more = run_words(pairs(most_lines + 1));
  EXPECT_EQ(more.status, status_error);
  EXPECT_EQ(more.out, "");
  EXPECT_NE(more.err.find("mais de 10000 linhas"), std::string::npos) << more.err;
}

}  // namespace
}  // namespace quiquadrado::commands
