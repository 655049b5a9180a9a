// quiquadrado valores: the two critical values chi2(alpha/2; r) and chi2(1 - alpha/2; r) for each
// alpha and number of degrees of freedom r, exact (the library's qchisq, lower and upper tail at
// alpha/2) or as the dialogue computes them (--legado: single-precision alpha and Goldstein's
// approximation, quantiles/). Also the one place that asks the library for the two-sided critical
// values, which quiquadrado tabela uses too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "commands/arguments.hpp"
#include "commands/output.hpp"
#include "errors/run_time_error.hpp"
#include "exact/global_test.hpp"

namespace quiquadrado::commands {

// At most this many lines (pairs of alpha and degrees) in one call of valores or tabela.
inline constexpr std::size_t most_lines = 10000;

struct ValuesRequest {
  struct Case {
    double alpha;
    double degrees;
  };
  std::vector<Case> cases;   // in the order of the lines
  std::string alpha_name;    // how errors name them: ALFA and GRAUS, or --alfa and --graus
  std::string degrees_name;
  bool legacy = false;       // --legado
};

// Either pairs of positional words (ALFA GRAUS ALFA GRAUS ...) or --alfa and --graus, each
// repeatable, --graus also as a range A-B: every alpha with every degree, alpha by alpha.
std::variant<ValuesRequest, UsageError> values_request(const Arguments& arguments);

struct ValuesLine {
  double alpha;
  double degrees;
  double lower;  // chi2(alpha/2; r)
  double upper;  // chi2(1 - alpha/2; r)
};

struct ValuesResult {
  bool legacy = false;
  std::vector<ValuesLine> lines;
};

std::variant<ValuesResult, UsageError> compute_values(const ValuesRequest& request);

// Why the library refused the critical values of alpha and r, as a usage error naming the option
// it is about: alpha's for a level it cannot use, the degrees' otherwise.
UsageError critical_values_refusal(exact::Refusal refusal, std::string_view alpha_option,
                                   std::string_view degrees_option);

// What the dialogue computes for a typed alpha (already read as the nearest double) and r: alpha
// rounded to single precision, its tail probabilities (tail_probabilities) and the two
// chi_square_quantile values; or the fault that ends the dialogue's run.
struct LegacyValues {
  double lower;
  double upper;
};
std::variant<LegacyValues, Fault> legacy_critical_values(double alpha, std::int32_t degrees);

// Text: a table with a header row (alfa, graus, inferior, superior); CSV: the same header and
// rows; JSON: {"comando", "legado", "linhas": [{"alfa", "graus", "inferior", "superior"}]}.
// Full precision unless --casas; --legado writes the dialogue's 3-decimal fields in text and CSV.
std::string format_values(const ValuesResult& result, const OutputStyle& style);

}  // namespace quiquadrado::commands
