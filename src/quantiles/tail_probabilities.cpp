// The dialogue's arithmetic on the typed alpha: two subtractions in double precision, each result
// rounded to single precision where it is stored.
#include "quantiles/quantiles.hpp"

namespace quiquadrado {

TailProbabilities tail_probabilities(float typed_alpha) {
  const float alpha = static_cast<float>(1.0 - static_cast<double>(typed_alpha) / 2.0);
  const float half_alpha = static_cast<float>(1.0 - static_cast<double>(alpha));
  return {alpha, half_alpha};
}

}  // namespace quiquadrado
