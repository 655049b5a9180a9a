#include "exact/variance_factor_test.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "exact/distributions.hpp"

namespace quiquadrado::exact {

bool valid_degrees_of_freedom(double degrees_of_freedom) {
  return degrees_of_freedom >= 1.0 && degrees_of_freedom <= max_degrees_of_freedom &&
         degrees_of_freedom == std::floor(degrees_of_freedom);
}

std::variant<VarianceFactorTest, Refusal> variance_factor_test(double alpha, double degrees_of_freedom,
                                                               double s0_squared_posterior,
                                                               double s0_squared_prior) {
  // Each comparison is false for a NaN, so NaN is refused with the rest.
  if (!(alpha > 0.0 && alpha < 1.0)) return Refusal::alpha;
  if (!(degrees_of_freedom >= 1.0 && std::isfinite(degrees_of_freedom) &&
        degrees_of_freedom == std::floor(degrees_of_freedom))) {
    return Refusal::degrees;
  }
  if (!(s0_squared_posterior > 0.0 && std::isfinite(s0_squared_posterior))) return Refusal::s0_posteriori;
  if (!(s0_squared_prior > 0.0 && std::isfinite(s0_squared_prior))) return Refusal::s0_priori;
  if (!valid_degrees_of_freedom(degrees_of_freedom)) return Refusal::too_large;
  const double statistic = degrees_of_freedom * s0_squared_posterior / s0_squared_prior;
  if (!std::isfinite(statistic)) return Refusal::too_large;

  const double half_alpha = alpha / 2.0;
  VarianceFactorTest test{};
  test.statistic = statistic;
  test.lower = qchisq(half_alpha, degrees_of_freedom, true, false);
  test.upper = qchisq(half_alpha, degrees_of_freedom, false, false);
  test.p_value = std::min(1.0, 2.0 * std::min(pchisq(statistic, degrees_of_freedom, true, false),
                                              pchisq(statistic, degrees_of_freedom, false, false)));
  if (statistic < test.lower) {
    test.decision = Decision::rejected_below;
  } else if (statistic > test.upper) {
    test.decision = Decision::rejected_above;
  } else {
    test.decision = Decision::accepted;
  }
  return test;
}

void chi_square_density_curve(int degrees_of_freedom, double from, double to, std::span<double> densities) {
  const std::size_t count = densities.size();
  const double step = count > 1 ? (to - from) / static_cast<double>(count - 1) : 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    densities[i] = dchisq(from + static_cast<double>(i) * step, degrees_of_freedom, false);
  }
}

std::string_view code(Decision decision) {
  switch (decision) {
    case Decision::accepted: return "accepted";
    case Decision::rejected_below: return "rejected_below";
    case Decision::rejected_above: return "rejected_above";
  }
  return "";
}

std::string_view code(Refusal refusal) {
  switch (refusal) {
    case Refusal::alpha: return "alpha";
    case Refusal::degrees: return "degrees";
    case Refusal::s0_posteriori: return "s0_posteriori";
    case Refusal::s0_priori: return "s0_priori";
    case Refusal::too_large: return "too_large";
  }
  return "";
}

std::string_view describe(Refusal refusal) {
  switch (refusal) {
    case Refusal::alpha:
      return "O nível de significância alfa deve ser um número maior que 0 e menor que 1.";
    case Refusal::degrees:
      return "Os graus de liberdade devem ser um número inteiro maior ou igual a 1.";
    case Refusal::s0_posteriori:
      return "O fator de variância a posteriori deve ser um número positivo.";
    case Refusal::s0_priori:
      return "O fator de variância a priori deve ser um número positivo.";
    case Refusal::too_large:
      return "Valores grandes demais para o cálculo: os graus de liberdade vão até 10000000, e a estatística "
             "n·s0²/σ0² deve ser finita.";
  }
  return "";
}

}  // namespace quiquadrado::exact
