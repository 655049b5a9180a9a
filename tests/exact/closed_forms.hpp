// What is known of the chi-square distribution without any incomplete gamma function, for the
// exact distribution's tests to be held to.
#pragma once

#include <cmath>

namespace quiquadrado::exact {

// P(X > x) for even n = 2k as the Poisson sum e^-y (1 + y + y^2/2! + ... + y^(k-1)/(k-1)!), y = x/2.
inline long double upper_tail_even(long double x, int degrees_of_freedom) {
  const long double y = x / 2.0L;
  long double term = std::exp(-y);
  long double sum = term;
  for (int j = 1; j < degrees_of_freedom / 2; ++j) {
    term *= y / static_cast<long double>(j);
    sum += term;
  }
  return sum;
}

}  // namespace quiquadrado::exact
