/*
 * Maps the variance-factor test onto global_test: it fills the test's input, turns a NaN variance
 * factor into -1 so that it is refused like any other invalid value, and copies the value, the two
 * critical values, the p-value and the decision out of the result, or passes a refusal through
 * unchanged. It also samples the chi-square density at evenly spaced points into a caller's
 * buffer.
 */
#include "exact/variance_factor_test.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "exact/distributions.hpp"

namespace quiquadrado::exact {

// NaN fails every comparison, so it is rejected; 2.5 fails the floor check.
bool valid_degrees_of_freedom(double degrees_of_freedom) {
  return degrees_of_freedom >= 1.0 && degrees_of_freedom <= max_degrees_of_freedom &&
         degrees_of_freedom == std::floor(degrees_of_freedom);
}

std::variant<VarianceFactorTest, Refusal> variance_factor_test(double alpha, double degrees_of_freedom,
                                                               double s0_squared_posterior,
                                                               double s0_squared_prior) {
  GlobalTestInput input;
  input.alpha = alpha;
  input.degrees_of_freedom = degrees_of_freedom;
  input.s0_squared = s0_squared_posterior;
  input.sigma0_squared = s0_squared_prior;
  // A NaN variance factor would read as "not given": refused here as the value it stands for.
  if (std::isnan(s0_squared_posterior)) input.s0_squared = -1.0;
  if (std::isnan(s0_squared_prior)) input.sigma0_squared = -1.0;
  const auto outcome = global_test(input);
  if (const Refusal* refusal = std::get_if<Refusal>(&outcome)) return *refusal;
  const GlobalTest& test = std::get<GlobalTest>(outcome);
  return VarianceFactorTest{test.value.statistic, test.lower.statistic, test.upper.statistic, test.p_value,
                            test.decision};
}

void chi_square_density_curve(int degrees_of_freedom, double from, double to, std::span<double> densities) {
  const std::size_t count = densities.size();
  // With from 0, to 8 and five points the step is 2: 0, 2, 4, 6, 8. One point gives step 0, so it
  // is `from`; an empty span writes nothing.
  const double step = count > 1 ? (to - from) / static_cast<double>(count - 1) : 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    densities[i] = dchisq(from + static_cast<double>(i) * step, degrees_of_freedom, false);
  }
}

}  // namespace quiquadrado::exact
