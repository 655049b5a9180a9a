// quiquadrado f: the F-test of the variance factors of two adjustments, F = s1^2 / s2^2 against
// the F distribution with (r1, r2) degrees of freedom, two-sided at alpha
// (exact::variance_ratio_test).
#pragma once

#include <string>
#include <variant>

#include "commands/arguments.hpp"
#include "commands/output.hpp"
#include "exact/global_test.hpp"

namespace quiquadrado::commands {

struct RatioRequest {
  double alpha = 0.05;
  double s1_squared = 0.0;
  double r1 = 0.0;
  double s2_squared = 0.0;
  double r2 = 0.0;
  bool alpha_given = false;
  std::string first_option;   // --s1-quadrado or --s1, as given
  std::string second_option;  // --s2-quadrado or --s2
};

// --s1-quadrado (or --s1, a standard deviation, squared here), --graus1, the same for the second
// adjustment, --alfa (0.05 when not given).
std::variant<RatioRequest, UsageError> ratio_request(const Arguments& arguments);

struct RatioResult {
  RatioRequest request;
  exact::VarianceRatioTest test;
};

std::variant<RatioResult, UsageError> compute_ratio(const RatioRequest& request);

std::string format_ratio(const RatioResult& result, const OutputStyle& style);

}  // namespace quiquadrado::commands
