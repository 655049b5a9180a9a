// Unevaluated sums of two doubles (high + low, |low| <= half an ulp of high), for the few places
// where the library needs about 32 digits: the exponent of a tail's prefactor, whose rounding
// in double (half an ulp of a number near 700 is 6e-14) would otherwise be the relative error of
// a far tail. Dekker's and Knuth's exact transformations, built from plain double operations
// (no fused multiply-add), so they give the same bits on every target.
#pragma once

#include <cmath>

namespace quiquadrado::exact {

struct DoubleDouble {
  double high;
  double low;
};

// a + b exactly, for any a and b (Knuth's two-sum).
inline DoubleDouble two_sum(double a, double b) {
  const double sum = a + b;
  const double b_part = sum - a;
  const double a_part = sum - b_part;
  return {sum, (a - a_part) + (b - b_part)};
}

// a + b exactly, for |a| >= |b| or a = 0.
inline DoubleDouble quick_two_sum(double a, double b) {
  const double sum = a + b;
  return {sum, b - (sum - a)};
}

// a * b exactly, for products that neither overflow nor underflow (Dekker's split into 26-bit
// halves; |a| and |b| below 2^996).
inline DoubleDouble two_product(double a, double b) {
  constexpr double splitter = 0x1.0000002p+27;  // 2^27 + 1
  const double a_big = splitter * a;
  const double a_high = a_big - (a_big - a);
  const double a_low = a - a_high;
  const double b_big = splitter * b;
  const double b_high = b_big - (b_big - b);
  const double b_low = b - b_high;
  const double product = a * b;
  return {product, ((a_high * b_high - product) + a_high * b_low + a_low * b_high) + a_low * b_low};
}

inline DoubleDouble operator+(DoubleDouble x, DoubleDouble y) {
  const DoubleDouble sum = two_sum(x.high, y.high);
  return quick_two_sum(sum.high, sum.low + x.low + y.low);
}

inline DoubleDouble operator+(DoubleDouble x, double y) {
  const DoubleDouble sum = two_sum(x.high, y);
  return quick_two_sum(sum.high, sum.low + x.low);
}

inline DoubleDouble operator-(DoubleDouble x) { return {-x.high, -x.low}; }

inline DoubleDouble operator*(DoubleDouble x, DoubleDouble y) {
  const DoubleDouble product = two_product(x.high, y.high);
  return quick_two_sum(product.high, product.low + (x.high * y.low + x.low * y.high));
}

inline DoubleDouble operator*(DoubleDouble x, double y) {
  const DoubleDouble product = two_product(x.high, y);
  return quick_two_sum(product.high, product.low + x.low * y);
}

inline DoubleDouble operator/(DoubleDouble x, DoubleDouble y) {
  const double quotient = x.high / y.high;
  // x - quotient * y, then one correction.
  const DoubleDouble remainder = x + -(y * quotient);
  return quick_two_sum(quotient, remainder.high / y.high);
}

// log x to about 1e-31 relative, for 0 < x < infinity.
DoubleDouble log_double_double(double x);

// e^(x.high + x.low) = e^high (1 + low + ...), as a double: within 1 ulp and a few units of
// 1e-16 of low's own rounding, however large |high| is.
double exponential(DoubleDouble x);

// log(1 - e^(high + low)) for high + low <= 0, from both parts: the logarithm of a tail near 1
// whose complement, near 1e-300, is known as a logarithm in two doubles keeps that complement's
// digits (rounding its logarithm to one double would cost up to 6e-14 of it).
double log_one_minus_exp(DoubleDouble x);

}  // namespace quiquadrado::exact
