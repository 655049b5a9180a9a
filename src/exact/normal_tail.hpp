// The pieces of the standard normal tail that the incomplete gamma function shares (internal to
// the library) and the normal quantile that starts other searches: normal.cpp's rational
// approximations, in + - * / alone.
#pragma once

namespace quiquadrado::exact {

// The end of the central range: the upper quartile's deviate, rounded up.
inline constexpr double normal_central_end = 0.67448975;

// Phi(z) - 1/2, for 0 <= z <= normal_central_end.
double normal_central_half(double z);

// Q(z) e^(z^2/2), the upper tail without its Gaussian factor, for normal_central_end < z <= 2^500.
double normal_scaled_upper_tail(double z);

// The z >= 0 whose upper tail is e^log_tail, for log_tail <= log(1/2): qnorm's approximation
// (within 7e-16 relative, a little less near z = 0, where e^log_tail is rounded), as a start.
double normal_upper_quantile(double log_tail);

}  // namespace quiquadrado::exact
