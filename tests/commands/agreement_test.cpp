// The commands write what the libraries compute, to the bit, over sweeps of alpha and r: tabela
// and teste the exact library's qchisq on each of the three scales (exact/distributions.hpp), and
// valores --legado the dialogue's own arithmetic (quantiles/: tail_probabilities of the alpha as
// the dialogue's reader reads it, then chi_square_quantile) for every r from 1 to 1000. The JSON
// carries the shortest decimal that reads back to each double, so reading it back must give the
// same bits; a formatter that drops a digit, or a command that asks for the wrong probability,
// fails here even where the textbook's four places still agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/commands.hpp"
#include "exact/distributions.hpp"
#include "json_reader.hpp"
#include "quantiles/quantiles.hpp"
#include "run_words.hpp"
#include "support/bit_cast.hpp"
#include "text/freeform.hpp"

namespace quiquadrado::commands {
namespace {

using testing::JsonPaths;
using testing::JsonReader;
using testing::JsonValue;

std::uint64_t bits(double value) { return test_support::bit_cast<std::uint64_t>(value); }

std::optional<JsonPaths> json_of(std::vector<std::string> words, int status) {
  words.push_back("--formato=json");
  const CommandOutcome outcome = run_words(std::move(words));
  EXPECT_EQ(outcome.status, status) << outcome.err;
  std::optional<JsonPaths> paths = JsonReader::read(outcome.out);
  if (!paths) ADD_FAILURE() << "not JSON: " << outcome.out.substr(0, 400);
  return paths;
}

// The number at path, as its bits; a path that holds no number gives a NaN's, which no quantile
// has.
std::uint64_t bits_at(const JsonPaths& json, const std::string& path) {
  const auto found = json.find(path);
  if (found == json.end() || found->second.kind != JsonValue::number) return bits(std::nan("1"));
  return bits(found->second.number_value);
}

// The alphas as typed (with the decimal comma the commands take) and as C reads them.
struct TypedAlpha {
  std::string typed;
  double value;
};
std::vector<TypedAlpha> typed_alphas(std::initializer_list<const char*> with_point) {
  std::vector<TypedAlpha> alphas;
  for (const char* text : with_point) {
    std::string typed = text;
    if (typed.find('.') != std::string::npos) typed[typed.find('.')] = ',';
    alphas.push_back({typed, std::strtod(text, nullptr)});
  }
  return alphas;
}

std::vector<double> swept_degrees() {
  std::vector<double> degrees;
  for (int r = 1; r <= 300; ++r) degrees.push_back(r);
  for (const double r : {500.0, 1000.0, 4999.0, 10000.0, 123457.0, 1e6, 9999999.0, 1e7}) degrees.push_back(r);
  return degrees;
}

std::vector<std::string> degree_words(const std::vector<double>& degrees) {
  std::vector<std::string> words = {"--graus", "1-300"};
  for (std::size_t i = 300; i < degrees.size(); ++i) {
    words.push_back("--graus");
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", degrees[i]);
    words.push_back(text);
  }
  return words;
}

// A quantile on a scale: chi2 itself (T), chi2/r (s0^2/sigma0^2), the square root of chi2/r
// (s0/sigma0).
enum class On { t, ratio, deviation };
double on_scale(double chi2, double r, On scale) {
  switch (scale) {
    case On::t: return chi2;
    case On::ratio: return chi2 / r;
    case On::deviation: return std::sqrt(chi2 / r);
  }
  return chi2;
}

TEST(CommandsAgreeWithTheLibrary, TabelaOnEveryScale) {
  const std::vector<TypedAlpha> alphas = typed_alphas({"0.001", "0.01", "0.05", "0.1", "0.2", "0.0027", "0.3173"});
  const std::vector<double> degrees = swept_degrees();
  struct Scale {
    const char* word;
    On on;
  };
  int compared = 0;
  for (const Scale scale : {Scale{"t", On::t}, Scale{"razao", On::ratio}, Scale{"desvio", On::deviation}}) {
    std::vector<std::string> words = {"tabela", "--escala", scale.word};
    for (const TypedAlpha& alpha : alphas) {
      words.push_back("--alfa");
      words.push_back(alpha.typed);
    }
    const std::vector<std::string> more = degree_words(degrees);
    words.insert(words.end(), more.begin(), more.end());
    const std::optional<JsonPaths> json = json_of(words, status_done);
    ASSERT_TRUE(json.has_value());
    for (std::size_t a = 0; a < alphas.size(); ++a) {
      EXPECT_EQ(bits_at(*json, "alfas[" + std::to_string(a) + "]"), bits(alphas[a].value)) << alphas[a].typed;
    }
    for (std::size_t i = 0; i < degrees.size(); ++i) {
      const double r = degrees[i];
      const std::string row = "linhas[" + std::to_string(i) + "].";
      ASSERT_EQ(bits_at(*json, row + "graus"), bits(r)) << row;
      for (std::size_t a = 0; a < alphas.size(); ++a) {
        const double half = alphas[a].value / 2.0;
        std::string column = std::to_string(a);
        column.insert(column.begin(), '[');
        column += ']';
        EXPECT_EQ(bits_at(*json, row + "inferior" + column), bits(on_scale(exact::qchisq(half, r, true), r, scale.on)))
            << scale.word << " alfa " << alphas[a].typed << " r " << r;
        EXPECT_EQ(bits_at(*json, row + "superior" + column), bits(on_scale(exact::qchisq(half, r, false), r, scale.on)))
            << scale.word << " alfa " << alphas[a].typed << " r " << r;
        compared += 2;
      }
    }
  }
  EXPECT_EQ(compared, 3 * 7 * 308 * 2);
}

// teste with s0^2 = 1 (so v'Pv = r): the critical values on the three scales, both forms, and the
// confidence intervals of sigma0^2 and sigma0 built from the same two quantiles.
TEST(CommandsAgreeWithTheLibrary, TesteCriticalValuesAndIntervals) {
  const std::vector<TypedAlpha> alphas = typed_alphas({"0.001", "0.01", "0.05", "0.1", "0.2"});
  std::vector<double> degrees;
  for (int r = 1; r <= 300; ++r) degrees.push_back(r);
  for (const double r : {1000.0, 10000.0, 1e6, 1e7}) degrees.push_back(r);
  for (const TypedAlpha& alpha : alphas) {
    for (const double r : degrees) {
      char r_text[32];
      std::snprintf(r_text, sizeof r_text, "%.0f", r);
      SCOPED_TRACE("alfa " + alpha.typed + " r " + r_text);
      const double lower = exact::qchisq(alpha.value / 2.0, r, true);
      const double upper = exact::qchisq(alpha.value / 2.0, r, false);
      const std::optional<JsonPaths> two_sided =
          json_of({"teste", "--alfa", alpha.typed, "--graus", r_text, "--s0-quadrado", "1"}, status_accepted);
      ASSERT_TRUE(two_sided.has_value());
      const JsonPaths& json = *two_sided;
      EXPECT_EQ(bits_at(json, "estatistica.t"), bits(r));
      for (const auto& [name, on] : {std::pair{"t", On::t}, std::pair{"razao_variancias", On::ratio},
                                     std::pair{"razao_desvios", On::deviation}}) {
        EXPECT_EQ(bits_at(json, std::string("critico_inferior.") + name), bits(on_scale(lower, r, on))) << name;
        EXPECT_EQ(bits_at(json, std::string("critico_superior.") + name), bits(on_scale(upper, r, on))) << name;
      }
      EXPECT_EQ(bits_at(json, "intervalo_sigma0_quadrado.inferior"), bits(r / upper));
      EXPECT_EQ(bits_at(json, "intervalo_sigma0_quadrado.superior"), bits(r / lower));
      EXPECT_EQ(bits_at(json, "intervalo_sigma0.inferior"), bits(std::sqrt(r / upper)));
      EXPECT_EQ(bits_at(json, "intervalo_sigma0.superior"), bits(std::sqrt(r / lower)));

      const std::optional<JsonPaths> one_sided = json_of(
          {"teste", "--alfa", alpha.typed, "--graus", r_text, "--s0-quadrado", "1", "--forma", "unilateral"},
          status_accepted);
      ASSERT_TRUE(one_sided.has_value());
      const double one_sided_upper = exact::qchisq(alpha.value, r, false);
      EXPECT_EQ(one_sided->at("critico_inferior").kind, JsonValue::null);
      EXPECT_EQ(bits_at(*one_sided, "critico_superior.t"), bits(one_sided_upper));
      EXPECT_EQ(bits_at(*one_sided, "critico_superior.razao_variancias"), bits(one_sided_upper / r));
    }
  }
}

// valores --legado, for every r from 1 to 1000, against what the dialogue computes from the same
// typed alpha: its reader's single-precision value, tail_probabilities, chi_square_quantile.
TEST(CommandsAgreeWithTheLibrary, ValoresLegadoIsTheDialogueForEveryDegreeToAThousand) {
  const char* const typed[] = {"0.05", "0.01", "0.1", "0.001", "0.0001", "0.2", "0.5", "0.9", "0.0027", "0.123456789"};
  std::vector<std::string> words = {"valores", "--legado", "--graus", "1-1000"};
  std::vector<TailProbabilities> tails;
  for (const char* alpha : typed) {
    const text::ReadOutcome<float> read = text::parse_real(alpha);
    ASSERT_EQ(read.result, text::LineResult::value) << alpha;
    tails.push_back(tail_probabilities(read.value));
    words.push_back("--alfa");
    words.push_back(alpha);
  }
  const std::optional<JsonPaths> json = json_of(words, status_done);
  ASSERT_TRUE(json.has_value());
  int compared = 0;
  for (std::size_t a = 0; a < tails.size(); ++a) {
    for (int r = 1; r <= 1000; ++r) {
      // Alpha by alpha, each with every r.
      const std::string line = "linhas[" + std::to_string(a * 1000 + static_cast<std::size_t>(r - 1)) + "].";
      ASSERT_EQ(bits_at(*json, line + "graus"), bits(static_cast<double>(r))) << line;
      EXPECT_EQ(bits_at(*json, line + "inferior"), bits(chi_square_quantile(tails[a].alpha, r))) << typed[a] << " " << r;
      EXPECT_EQ(bits_at(*json, line + "superior"), bits(chi_square_quantile(tails[a].half_alpha, r)))
          << typed[a] << " " << r;
      compared += 2;
    }
  }
  EXPECT_EQ(compared, 20000);
}

}  // namespace
}  // namespace quiquadrado::commands
