// The reference tables of tests/exact/reference/ (written by tools/exact-reference/generate): one
// case a line, tab-separated,
//
//   function  argument...  lower_tail  log_p  expected
//
// the arguments as C hexadecimal floats (exact doubles), the flags 0 or 1, the expected value in
// decimal to 25 digits; lines starting with '#' are comments. evaluate() calls the library's
// function of that name (R's names; the elementary functions by their usual ones).
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "exact/distributions.hpp"
#include "exact/elementary.hpp"

namespace quiquadrado::exact::reference {

struct Case {
  std::string function;
  std::vector<double> arguments;
  bool lower_tail = true;
  bool log_p = false;
  std::string expected_text;
  double expected = 0.0;
  std::string line;  // as written, for messages
};

inline std::vector<Case> read_table(const std::string& path) {
  std::vector<Case> cases;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream columns(line);
    for (std::string field; std::getline(columns, field, '\t');) fields.push_back(field);
    if (fields.size() < 4) continue;
    Case c;
    c.line = line;
    c.function = fields[0];
    for (std::size_t i = 1; i + 3 < fields.size(); ++i) c.arguments.push_back(std::strtod(fields[i].c_str(), nullptr));
    c.lower_tail = fields[fields.size() - 3] == "1";
    c.log_p = fields[fields.size() - 2] == "1";
    c.expected_text = fields.back();
    c.expected = std::strtod(c.expected_text.c_str(), nullptr);
    cases.push_back(c);
  }
  return cases;
}

// The error of a value got for a case, in units of a relative bound: |got / expected - 1|, or
// the absolute error over DBL_MIN where the expected value is below it; 0 or infinity where the
// table asks for an exact value (0, inf, nan).
inline double case_error(const Case& c, double got) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  const std::string& text = c.expected_text;
  const bool exact = text == "0" || text == "-0" || text == "inf" || text == "-inf";
  if (text == "nan") return std::isnan(got) ? 0.0 : infinity;
  if (std::isnan(got)) return infinity;
  if (exact || std::isinf(c.expected)) return got == c.expected ? 0.0 : infinity;
  if (std::fabs(c.expected) < DBL_MIN) return std::fabs(got - c.expected) / DBL_MIN;
  return std::fabs(got / c.expected - 1.0);
}

// The library's value for a case; NaN for a function it does not know (or too few arguments).
inline double evaluate(const Case& c) {
  const std::vector<double>& a = c.arguments;
  const bool lower = c.lower_tail;
  const bool log_p = c.log_p;
  const std::string& f = c.function;
  const std::size_t n = a.size();
  if (n == 1) {
    if (f == "exp") return exponential(a[0]);
    if (f == "log") return logarithm(a[0]);
    if (f == "log1p") return log_one_plus(a[0]);
    if (f == "expm1") return exp_minus_one(a[0]);
    if (f == "log1pmx") return log_one_plus_minus(a[0]);
    if (f == "log1mexp") return log_one_minus_exp(a[0]);
    if (f == "log_gamma") return log_gamma(a[0]);
    if (f == "pnorm") return pnorm(a[0], lower, log_p);
    if (f == "qnorm") return qnorm(a[0], lower, log_p);
    if (f == "dnorm") return dnorm(a[0], log_p);
  } else if (n == 2) {
    if (f == "pchisq") return pchisq(a[0], a[1], lower, log_p);
    if (f == "qchisq") return qchisq(a[0], a[1], lower, log_p);
    if (f == "dchisq") return dchisq(a[0], a[1], log_p);
    if (f == "pgamma") return pgamma(a[0], a[1], lower, log_p);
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
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace quiquadrado::exact::reference
