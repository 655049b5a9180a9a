// r_reference_error: the largest errors of R's standalone math library (libRmath) and of the
// library exact over the reference tables of tests/exact/reference/, side by side, as a Markdown
// table on standard output.
//
// Usage: r_reference_error [folder of the tables]
//
// The errors are measured as tests/exact/reference_test.cpp measures them: relative (of the
// logarithm itself for a log_p case), absolute in units of DBL_MIN where the expected value is
// below DBL_MIN, and infinite where an exact 0 or infinity is missed or the result is NaN.
// R has no exponential or logarithm of its own: its column shows the C library's exp, log,
// log1p and expm1, which R calls, beside R's log1pmx and log1mexp. libRmath prints its warnings
// ("full precision may not have been achieved") on standard output: they are sent to standard
// error while the cases are computed, and the table follows them.
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "exact/reference_table.hpp"

#define MATHLIB_STANDALONE 1
#include <Rmath.h>
// Rmath.h names the normal distribution's functions by macros (pnorm for pnorm5, ...).
#undef dnorm
#undef pnorm
#undef qnorm

namespace {

using quiquadrado::exact::reference::Case;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// R's value for a case (R's own argument order is the tables').
double r_value(const Case& c) {
  const std::vector<double>& a = c.arguments;
  const int lower = c.lower_tail ? 1 : 0;
  const int log_p = c.log_p ? 1 : 0;
  const std::string& f = c.function;
  const std::size_t n = a.size();
  if (n == 1) {
    if (f == "exp") return std::exp(a[0]);
    if (f == "log") return std::log(a[0]);
    if (f == "log1p") return std::log1p(a[0]);
    if (f == "expm1") return std::expm1(a[0]);
    if (f == "log1pmx") return log1pmx(a[0]);
    if (f == "log1mexp") return log1mexp(-a[0]);  // R's is log(1 - e^-x), x >= 0
    if (f == "log_gamma") return lgammafn(a[0]);
    if (f == "pnorm") return pnorm5(a[0], 0.0, 1.0, lower, log_p);
    if (f == "qnorm") return qnorm5(a[0], 0.0, 1.0, lower, log_p);
    if (f == "dnorm") return dnorm4(a[0], 0.0, 1.0, log_p);
  } else if (n == 2) {
    if (f == "pchisq") return pchisq(a[0], a[1], lower, log_p);
    if (f == "qchisq") return qchisq(a[0], a[1], lower, log_p);
    if (f == "dchisq") return dchisq(a[0], a[1], log_p);
    if (f == "pgamma") return pgamma(a[0], a[1], 1.0, lower, log_p);
    if (f == "pt") return pt(a[0], a[1], lower, log_p);
    if (f == "qt") return qt(a[0], a[1], lower, log_p);
  } else if (n == 3) {
    if (f == "pbeta") return pbeta(a[0], a[1], a[2], lower, log_p);
    if (f == "qbeta") return qbeta(a[0], a[1], a[2], lower, log_p);
    if (f == "pf") return pf(a[0], a[1], a[2], lower, log_p);
    if (f == "qf") return qf(a[0], a[1], a[2], lower, log_p);
    if (f == "pnchisq") return pnchisq(a[0], a[1], a[2], lower, log_p);
    if (f == "qnchisq") return qnchisq(a[0], a[1], a[2], lower, log_p);
  }
  return nan;
}

std::string where(const Case& c) {
  std::string text = c.function + "(";
  char buffer[48];
  for (std::size_t i = 0; i < c.arguments.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%s%.6g", i == 0 ? "" : ", ", c.arguments[i]);
    text += buffer;
  }
  if (c.function[0] == 'p' || c.function[0] == 'q') {
    text += c.lower_tail ? ", lower" : ", upper";
    if (c.log_p) text += ", log";
  } else if (c.function[0] == 'd' && c.log_p) {
    text += ", log";
  }
  return text + ")";
}

struct Worst {
  double error = -1.0;
  std::string where;
  int beyond = 0;  // cases beyond the goal

  void add(const Case& c, double error_of_case, double goal) {
    if (!(error_of_case <= error)) {
      error = error_of_case;
      where = ::where(c);
    }
    if (!(error_of_case <= goal)) ++beyond;
  }
};

struct Row {
  int cases = 0;
  Worst ours;
  Worst r;
};

std::string format_error(double error) {
  char buffer[32];
  if (std::isinf(error)) return "inf";
  std::snprintf(buffer, sizeof buffer, "%.2g", error);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : QQ_REFERENCE_DIR;
  struct Table {
    const char* name;
    double goal;
  };
  const Table tables[] = {{"elementary", 4.5e-16}, {"gamma", 2e-14}, {"chisq", 2e-14}, {"normal", 2e-14},
                          {"beta", 2e-14},       {"t", 2e-14},     {"f", 2e-14},     {"nchisq", 1e-12}};
  // Every case first, with libRmath's warnings on standard error; then the table.
  std::fflush(stdout);
  const int standard_output = dup(STDOUT_FILENO);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  int status = 0;
  std::vector<std::pair<const Table*, std::map<std::string, Row>>> results;
  for (const Table& table : tables) {
    const std::string path = folder + "/" + table.name + ".tsv";
    const std::vector<Case> cases = quiquadrado::exact::reference::read_table(path);
    if (cases.empty()) {
      std::fprintf(stderr, "r_reference_error: no cases in %s\n", path.c_str());
      status = 1;
      continue;
    }
    std::map<std::string, Row> rows;
    Row all;
    for (const Case& c : cases) {
      const double ours = quiquadrado::exact::reference::case_error(c, quiquadrado::exact::reference::evaluate(c));
      const double r = quiquadrado::exact::reference::case_error(c, r_value(c));
      for (Row* row : {&rows[c.function], &all}) {
        ++row->cases;
        row->ours.add(c, ours, table.goal);
        row->r.add(c, r, table.goal);
      }
    }
    rows["(all)"] = all;
    results.emplace_back(&table, rows);
  }
  std::fflush(stdout);
  dup2(standard_output, STDOUT_FILENO);
  close(standard_output);

  std::printf("Largest errors over tests/exact/reference/ (relative; of the logarithm for log_p; over DBL_MIN where "
              "the expected value is below it). R %s (libRmath).\n\n",
              R_VERSION_STRING);
  std::printf("| table | function | cases | goal | ours | beyond goal | where | R | beyond goal | where |\n");
  std::printf("|---|---|---:|---:|---:|---:|---|---:|---:|---|\n");
  for (const auto& [table, rows] : results) {
    for (const auto& [function, row] : rows) {
      std::printf("| %s | %s | %d | %.2g | %s | %d | `%s` | %s | %d | `%s` |\n", table->name, function.c_str(),
                  row.cases, table->goal, format_error(row.ours.error).c_str(), row.ours.beyond, row.ours.where.c_str(),
                  format_error(row.r.error).c_str(), row.r.beyond, row.r.where.c_str());
    }
  }
  return status;
}
