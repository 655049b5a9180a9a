// The exact chi-square distribution, independent of the program's approximation: the tails, the
// density and the quantiles, in long double (the accuracy report's reference) and in double (the
// page's variance-factor test, whose results must be the same in the page as natively).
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
// a log(y/a) and y - a cancelled analytically, so that it keeps its accuracy for large a (a few
// units in the last place at a = 5000, where a log y - y - log Gamma(a) would lose 12 bits). Its
// only elementary functions are the logarithm and the exponential; in double both give the same
// bits in every C library this is built with (the exponential is the one below, the logarithm
// is the C library's, whose double results agree between glibc and the page's musl), so the
// double results are the same to the bit natively and in WebAssembly.
//
// Accuracy: the tails to about 1e-17 relative in long double on x86-64 (64-bit significand), the
// quantiles to about 1e-17 relative, well inside the 1e-15 the accuracy report relies on. In
// double, against long double (measured for alpha/2 from 0.0005 to 0.25, statistics within three
// standard deviations of the mean): the quantiles within 5e-16 relative from n = 10 up to 1e7,
// 3e-15 for n = 2 and 3, 1e-14 for n = 1 (the logarithms of log Gamma below 10 cancel); the tails
// within 3e-15 up to n = 10,000, growing with sqrt(n) beyond to 6e-14 at 1e7. Work: up to about
// sqrt(n) terms per tail. For 0 < probability < 1 and degrees_of_freedom >= 1 only; anything else
// throws std::domain_error.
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

// e^x in double from arithmetic alone (Cody and Waite's reduction, a Taylor polynomial), so
// that it gives the same bits with every C library: within 2 units in the last place.
double exponential(double x);

extern template struct GammaTails<double>;
extern template struct GammaTails<long double>;
extern template GammaTails<double> regularized_gamma(double, double);
extern template GammaTails<long double> regularized_gamma(long double, long double);
extern template double chi_square_density(double, int);
extern template long double chi_square_density(long double, int);
extern template double chi_square_lower_quantile(double, int);
extern template long double chi_square_lower_quantile(long double, int);
extern template double chi_square_upper_quantile(double, int);
extern template long double chi_square_upper_quantile(long double, int);

}  // namespace quiquadrado::exact
