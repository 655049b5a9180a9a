// variance_test_cases: the variance-factor test and the density curve for the cases on standard
// input, one a line, with every result to 17 significant digits (%.17g), which read back to the
// same double, so that another build (the page's, under node) can be held to these bits.
//
//   test ALPHA N S0_POSTERIOR S0_PRIOR   ->  DECISION STATISTIC LOWER UPPER P_VALUE
//                                            or: refused CODE REASON...
//   curve N FROM TO COUNT                ->  COUNT densities (nan where the test refuses N)
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "exact/variance_factor_test.hpp"

namespace {

using namespace quiquadrado::exact;

// Numbers as node writes them ("1e-7", "Infinity", "NaN"), read back exactly.
double number(const std::string& text) {
  if (text == "Infinity") return HUGE_VAL;
  if (text == "-Infinity") return -HUGE_VAL;
  if (text == "NaN") return std::nan("");
  return std::strtod(text.c_str(), nullptr);
}

std::string shortest(double value) {
  if (std::isnan(value)) return "nan";
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string kind;
    std::string a, b, c, d;
    words >> kind >> a >> b >> c >> d;
    if (kind == "test") {
      const auto outcome = variance_factor_test(number(a), number(b), number(c), number(d));
      if (const Refusal* refusal = std::get_if<Refusal>(&outcome)) {
        std::cout << "refused " << code(*refusal) << ' ' << describe(*refusal) << '\n';
        continue;
      }
      const VarianceFactorTest& test = std::get<VarianceFactorTest>(outcome);
      std::cout << code(test.decision) << ' ' << shortest(test.statistic) << ' ' << shortest(test.lower) << ' '
                << shortest(test.upper) << ' ' << shortest(test.p_value) << '\n';
    } else if (kind == "curve") {
      const double degrees = number(a);
      std::vector<double> densities(static_cast<std::size_t>(std::stoul(d)), std::nan(""));
      if (valid_degrees_of_freedom(degrees)) {
        chi_square_density_curve(static_cast<int>(degrees), number(b), number(c), densities);
      }
      for (std::size_t i = 0; i < densities.size(); ++i) std::cout << (i > 0 ? " " : "") << shortest(densities[i]);
      std::cout << '\n';
    } else {
      std::cerr << "variance_test_cases: not a case: " << line << '\n';
      return 2;
    }
  }
  return 0;
}
