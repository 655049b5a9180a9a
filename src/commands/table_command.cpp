/*
 * Builds the command that prints a table of two-sided chi-square critical values: table_request
 * reads the scale, the alphas and the degree lists, with defaults for each; compute_table gets a
 * lower and upper value for every pair of degree count and alpha, each taken on the chosen scale;
 * format_table writes them as JSON, CSV or an aligned text table. In each row, lower[a] and
 * upper[a] match alphas[a].
 */
#include "commands/table_command.hpp"

#include <algorithm>

#include "commands/values_command.hpp"

namespace quiquadrado::commands {

namespace {

// These are the words --escala accepts; the JSON echoes them back.
std::string_view scale_word(Scale scale) {
  switch (scale) {
    case Scale::statistic: return "t";
    case Scale::variance_ratio: return "razao";
    case Scale::deviation_ratio: return "desvio";
  }
  return "";
}

double on_scale(const exact::Scales& scales, Scale scale) {
  switch (scale) {
    case Scale::statistic: return scales.statistic;
    case Scale::variance_ratio: return scales.variance_ratio;
    case Scale::deviation_ratio: return scales.deviation_ratio;
  }
  return scales.statistic;
}

// The classic tables' rows: every r up to 30, then by tens to 100.
std::vector<double> textbook_degrees() {
  // 30 rows from 1 to 30, then 40, 50, …, 100: 37 rows in all.
  std::vector<double> degrees;
  for (int r = 1; r <= 30; ++r) degrees.push_back(r);
  for (int r = 40; r <= 100; r += 10) degrees.push_back(r);
  return degrees;
}

}  // namespace

// An unknown --escala word is refused with its value quoted; without the option, the scale keeps
// TableRequest's default.
std::variant<TableRequest, UsageError> table_request(const Arguments& arguments) {
  TableRequest request;
  if (const auto scale = arguments.value("escala")) {
    if (*scale == "t") {
      request.scale = Scale::statistic;
    } else if (*scale == "razao") {
      request.scale = Scale::variance_ratio;
    } else if (*scale == "desvio") {
      request.scale = Scale::deviation_ratio;
    } else {
      return UsageError{"--escala", quoted(*scale) + " não é t, razao nem desvio"};
    }
  }
  // --alfa may be repeated; the columns follow the order the values were given in.
  for (const std::string_view word : arguments.values("alfa")) {
    auto alpha = number_option("--alfa", word);
    if (UsageError* error = std::get_if<UsageError>(&alpha)) return *error;
    request.alphas.push_back(std::get<double>(alpha));
  }
  // Without --alfa, the three usual alphas are used, giving six value columns.
  if (request.alphas.empty()) request.alphas = {0.01, 0.05, 0.10};
  for (const std::string_view word : arguments.values("graus")) {
    auto list = degree_list("--graus", word, most_lines);
    if (UsageError* error = std::get_if<UsageError>(&list)) return *error;
    const std::vector<double>& more = std::get<std::vector<double>>(list);
    request.degrees.insert(request.degrees.end(), more.begin(), more.end());
    // The total is checked after each --graus list is added, so several lists that are each within
    // most_lines still cannot exceed it together.
    if (request.degrees.size() > most_lines) {
      return UsageError{"--graus", "mais de " + std::to_string(most_lines) + " linhas"};
    }
  }
  if (request.degrees.empty()) request.degrees = textbook_degrees();
  return request;
}

// All values are computed before anything is written. The first refused pair of alpha and degrees
// ends the whole command with one error, with no partial table.
std::variant<TableResult, UsageError> compute_table(const TableRequest& request) {
  TableResult result{request, {}};
  for (const double r : request.degrees) {
    TableRow row{r, {}, {}};
    for (const double alpha : request.alphas) {
      const auto values = exact::two_sided_critical_values(alpha, r);
      if (const exact::Refusal* refusal = std::get_if<exact::Refusal>(&values)) {
        return critical_values_refusal(*refusal, "--alfa", "--graus");
      }
      const exact::CriticalValues& critical = std::get<exact::CriticalValues>(values);
      row.lower.push_back(on_scale(critical.lower, request.scale));
      row.upper.push_back(on_scale(critical.upper, request.scale));
    }
    result.rows.push_back(std::move(row));
  }
  return result;
}

// JSON gets the raw doubles with no decimal mark. CSV and text share a grid of rows: a header,
// then one row per degree count with a lower and upper cell for each alpha.
std::string format_table(const TableResult& result, const OutputStyle& style) {
  const std::vector<double>& alphas = result.request.alphas;
  if (style.format == Format::json) {
    JsonWriter json;
    json.begin_object();
    json.string("comando", "tabela");
    json.string("escala", scale_word(result.request.scale));
    json.numbers("alfas", alphas);
    json.begin_array("linhas");
    for (const TableRow& row : result.rows) {
      json.begin_object();
      json.number("graus", row.degrees);
      json.numbers("inferior", row.lower);
      json.numbers("superior", row.upper);
      json.end_object();
    }
    json.end_array();
    json.end_object();
    return json.finish();
  }

  const bool text = style.format == Format::text;
  // The text table defaults to 4 places; CSV defaults to full digits.
  const Precision precision = style.precision(!text);
  // The columns' probabilities: the lower tail of each value.
  std::vector<std::string> header{"graus"};
  for (const double alpha : alphas) {
    // Each column is headed by its lower-tail probability, so each alpha gives the pair alpha/2
    // and 1 - alpha/2.
    header.push_back(style.mark(shortest_text(alpha / 2.0)));
    header.push_back(style.mark(shortest_text(1.0 - alpha / 2.0)));
  }
  std::vector<std::vector<std::string>> rows{header};
  for (const TableRow& row : result.rows) {
    // The degrees cell does not go through style.mark.
    std::vector<std::string> cells{shortest_text(row.degrees)};
    for (std::size_t a = 0; a < alphas.size(); ++a) {
      cells.push_back(style.mark(number_text(row.lower[a], precision)));
      cells.push_back(style.mark(number_text(row.upper[a], precision)));
    }
    rows.push_back(std::move(cells));
  }
  // CSV is the same grid, with no title and no alpha row.
  if (!text) {
    std::string csv;
    for (const std::vector<std::string>& row : rows) csv += csv_row(row, style.csv_separator());
    return csv;
  }

  TextTable table;
  table.stand_ins = style.stand_ins;
  table.rows = std::move(rows);
  table.wide_gap = 3;
  // Column 0 is the degrees and each alpha a owns columns 1 + 2a and 2 + 2a, so the wider gap of 3
  // separates the pairs while the normal gap of 2 stays inside each pair.
  for (std::size_t a = 0; a < alphas.size(); ++a) table.wide_gap_before.push_back(1 + 2 * a);
  const std::vector<std::size_t> widths = table.widths();
  // Above each pair of columns, its alpha, right-aligned to the pair's right edge.
  std::string alpha_row;
  // edge tracks each pair's right edge. Example: widths 5, 6 and 6 give edge = 5 + 3 + 6 + 2 + 6 =
  // 22, so "alfa = 0,01" (11 characters) follows 11 blanks and ends at column 22.
  std::size_t edge = widths[0];
  for (std::size_t a = 0; a < alphas.size(); ++a) {
    edge += table.wide_gap + widths[1 + 2 * a] + table.gap + widths[2 + 2 * a];
    const std::string label = "alfa = " + style.mark(shortest_text(alphas[a]));
    const std::size_t width = display_width(alpha_row);
    // If the label is wider than the space left, a single blank still separates it from the
    // previous label.
    alpha_row.append(edge > width + label.size() ? edge - width - label.size() : 1, ' ');
    alpha_row += label;
  }

  std::string title;
  switch (result.request.scale) {
    case Scale::statistic: title = "Valores críticos χ²(p; r) da distribuição qui-quadrado"; break;
    case Scale::variance_ratio: title = "Valores críticos de s0²/σ0² = χ²(p; r)/r"; break;
    case Scale::deviation_ratio: title = "Valores críticos de s0/σ0 = raiz de χ²(p; r)/r"; break;
  }
  // States that p is the lower-tail probability heading each column.
  title += "\nr graus de liberdade; p na cauda inferior: p = alfa/2 e p = 1 - alfa/2\n\n";
  return title + alpha_row + "\n" + table.render();
}

}  // namespace quiquadrado::commands
