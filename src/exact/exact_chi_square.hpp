// Reference chi-square quantiles in long double, independent of the program's approximation.
//
// The chi-square distribution function with n degrees of freedom is the regularized incomplete
// gamma function: P(X <= x) = P(n/2, x/2), P(X > x) = Q(n/2, x/2) = 1 - P(n/2, x/2).
//
//   P(a, y) by its power series          y^a e^-y / Gamma(a+1) * sum y^k / ((a+1)...(a+k)),  y < a+1
//   Q(a, y) by its continued fraction    y^a e^-y / Gamma(a) * 1/(y+1-a- 1(1-a)/(y+3-a- ...)), y >= a+1
//                                        (modified Lentz), otherwise
//
// with log Gamma from lgammal. Whichever tail is asked for is computed directly where its own
// expansion converges and as 1 minus the other tail elsewhere, so that a small tail probability
// keeps its relative accuracy where it matters (the lower quantiles lie in the series region,
// the upper ones in the continued-fraction region). Quantiles are found by Newton's method on the
// tail, safeguarded by a bracket that bisection falls back on.
//
// Accuracy: about 1e-17 relative for the tails up to n = 1000 on x86-64 (64-bit significand);
// the quantiles to about 1e-17 relative, well inside the 1e-15 the accuracy report relies on.
// For 0 < probability < 1 and degrees_of_freedom >= 1 only; anything else throws
// std::domain_error.
#pragma once

namespace quiquadrado::exact {

struct GammaTails {
  long double lower;  // P(a, y)
  long double upper;  // Q(a, y) = 1 - P(a, y)
};

// Both regularized incomplete gamma tails at a > 0, y >= 0.
GammaTails regularized_gamma(long double a, long double y);

// The density of the chi-square distribution with n degrees of freedom at x > 0.
long double chi_square_density(long double x, int degrees_of_freedom);

// The x with P(X <= x) = lower_tail_probability.
long double chi_square_lower_quantile(long double lower_tail_probability, int degrees_of_freedom);

// The x with P(X > x) = upper_tail_probability.
long double chi_square_upper_quantile(long double upper_tail_probability, int degrees_of_freedom);

}  // namespace quiquadrado::exact
