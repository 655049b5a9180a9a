// The exact chi-square distribution, independent of the program's approximation: the tails, the
// density and the quantiles in long double: the accuracy report's reference, independent of the
// library's double precision code.
//
// The chi-square distribution function with n degrees of freedom is the regularized incomplete
// gamma function: P(X <= x) = P(n/2, x/2), P(X > x) = Q(n/2, x/2) = 1 - P(n/2, x/2).
//
//   P(a, y) by its power series          y^a e^-y / Gamma(a+1) * sum y^k / ((a+1)...(a+k)),  y < a+1
//   Q(a, y) by its continued fraction    y^a e^-y / Gamma(a) * 1/(y+1-a- 1(1-a)/(y+3-a- ...)), y >= a+1
//                                        (modified Lentz), otherwise
//
// Whichever tail is asked for is computed directly where its own expansion converges and as 1
// minus the other tail elsewhere, so that a small tail probability keeps its relative accuracy
// where it matters (the lower quantiles lie in the series region, the upper ones in the
// continued-fraction region). Quantiles are found by Newton's method on the tail, safeguarded by
// a bracket that bisection falls back on.
//
// The common factor y^a e^-y / Gamma(a) is formed from Stirling's series, with the large terms
// a log(y/a) and y - a cancelled analytically, so that it keeps its accuracy for large a.
//
// Accuracy: the tails to about 1e-17 relative on x86-64 (64-bit significand), the quantiles to
// about 1e-17 relative, well inside the 1e-15 the accuracy report relies on. Work: up to about
// sqrt(n) terms per tail. For 0 < probability < 1 and degrees_of_freedom >= 1 only; anything else
// throws std::domain_error. (The library's distributions in double, which never throw and give
// the same bits on every target, are in distributions.hpp.)
#pragma once

namespace quiquadrado::exact {

template <typename Real>
struct GammaTails {
  Real lower;  // P(a, y)
  Real upper;  // Q(a, y) = 1 - P(a, y)
};

// Both regularized incomplete gamma tails at a > 0, y >= 0.
template <typename Real>
GammaTails<Real> regularized_gamma(Real a, Real y);

// The density of the chi-square distribution with n degrees of freedom at x: 0 below 0; at 0,
// +infinity for n = 1, 1/2 for n = 2 and 0 above.
template <typename Real>
Real chi_square_density(Real x, int degrees_of_freedom);

// The x with P(X <= x) = lower_tail_probability.
template <typename Real>
Real chi_square_lower_quantile(Real lower_tail_probability, int degrees_of_freedom);

// The x with P(X > x) = upper_tail_probability.
template <typename Real>
Real chi_square_upper_quantile(Real upper_tail_probability, int degrees_of_freedom);

extern template struct GammaTails<long double>;
extern template GammaTails<long double> regularized_gamma(long double, long double);
extern template long double chi_square_density(long double, int);
extern template long double chi_square_lower_quantile(long double, int);
extern template long double chi_square_upper_quantile(long double, int);

}  // namespace quiquadrado::exact
