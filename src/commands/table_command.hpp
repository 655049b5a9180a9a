// quiquadrado tabela: the two-sided critical values for a list of alphas and degrees of freedom,
// as a textbook prints them: a row per r, two columns per alpha (alpha/2 and 1 - alpha/2), on the
// scale of T (chi-square), of s0^2/sigma0^2 or of s0/sigma0.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "commands/arguments.hpp"
#include "commands/output.hpp"

namespace quiquadrado::commands {

enum class Scale { statistic, variance_ratio, deviation_ratio };

struct TableRequest {
  std::vector<double> alphas;   // --alfa, repeated; 0.01 0.05 0.10 when not given
  std::vector<double> degrees;  // --graus, repeated, ranges A-B; 1-30 and 40 to 100 by 10 when not given
  Scale scale = Scale::statistic;  // --escala t|razao|desvio
};

std::variant<TableRequest, UsageError> table_request(const Arguments& arguments);

struct TableRow {
  double degrees;
  std::vector<double> lower;  // per alpha
  std::vector<double> upper;
};

struct TableResult {
  TableRequest request;
  std::vector<TableRow> rows;
};

std::variant<TableResult, UsageError> compute_table(const TableRequest& request);

// Text: a title, a row of alphas, a row of the probabilities of the columns and a row per r, 4
// places unless --casas; CSV: "graus" and the probabilities as the header, a row per r, full
// precision unless --casas; JSON: {"comando", "escala", "alfas", "linhas": [{"graus",
// "inferior": [...], "superior": [...]}]}.
std::string format_table(const TableResult& result, const OutputStyle& style);

}  // namespace quiquadrado::commands
