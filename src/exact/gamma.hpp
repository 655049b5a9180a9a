// The gamma function's pieces that the distributions share (internal to the library).
#pragma once

#include "exact/double_double.hpp"

namespace quiquadrado::exact {

// log Gamma(a) - ((a - 1/2) log a - a + log(2 pi)/2), Stirling's series, for a >= 10.
double stirling_correction(double a);

// log(2 pi)/2 in double.
inline constexpr double half_log_two_pi = 0x1.d67f1c864beb5p-1;  // 0.91893853320467278

// log(y^a e^-y / Gamma(a)) for a > 0, y > 0, to about 1e-16 absolute plus 1e-31 relative: the
// exponent of both incomplete gamma expansions, kept in two doubles so that a tail near 1e-300
// keeps its relative accuracy.
DoubleDouble log_gamma_prefactor(double a, double y);

// log P(a, y) (lower_tail) or log Q(a, y), for a > 0 and y >= 0.
double log_incomplete_gamma(double a, double y, bool lower_tail);

// log P(a, y) or log Q(a, y) in two doubles, for 0 < y < infinity.
DoubleDouble log_incomplete_gamma_parts(double a, double y, bool lower_tail);

// For a search over y at one shape a: log a as the functions below take it (computed once), and
// at each y the logarithms of the tail, of the prefactor y^a e^-y / Gamma(a) and of y, in two
// doubles (each as log_incomplete_gamma_parts, log_gamma_prefactor and log_double_double give
// it), from one logarithm of y.
DoubleDouble shape_logarithm(double a);
struct GammaTailPoint {
  DoubleDouble log_tail;
  DoubleDouble log_prefactor;
  DoubleDouble log_y;
};
GammaTailPoint log_incomplete_gamma_point(double a, DoubleDouble log_a, double y, bool lower_tail);

}  // namespace quiquadrado::exact
