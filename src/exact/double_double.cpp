#include "exact/double_double.hpp"

#include <array>
#include <cstddef>
#include <limits>

#include "exact/elementary.hpp"

namespace quiquadrado::exact {
namespace {

constexpr DoubleDouble ln2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};  // log 2 to 107 bits
constexpr double sqrt_half = 0x1.6a09e667f3bcdp-1;                           // 0.70710678118654757
// 1/3, 1/5, ..., 1/11 to 107 bits (mpmath).
constexpr std::array<DoubleDouble, 5> odd_reciprocals = {{
    {0x1.5555555555555p-2, 0x1.5555555555555p-56},   // 1/3
    {0x1.999999999999ap-3, -0x1.999999999999ap-57},  // 1/5
    {0x1.2492492492492p-3, 0x1.2492492492492p-57},   // 1/7
    {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58},   // 1/9
    {0x1.745d1745d1746p-4, -0x1.745d1745d1746p-59},  // 1/11
}};

}  // namespace

DoubleDouble log_double_double(double x) {
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // x = m 2^exponent, m in [1/2, 1)
  if (m < sqrt_half) {
    m *= 2.0;
    --exponent;
  }
  // log m = 2 atanh(s) = 2 (s + s^3/3 + s^5/5 + ...), s = f / (2 + f), f = m - 1 (exact),
  // |s| <= 0.1716 and s^2 <= 0.0295.
  const double f = m - 1.0;
  const DoubleDouble s = DoubleDouble{f, 0.0} / two_sum(2.0, f);
  const DoubleDouble z = s * s;
  // 1/3 + z/5 + ... + z^20/43 (the first term left out is below 1e-32): from z^6 on (below
  // 7e-10) the terms are summed in double, whose rounding then lies below 1e-25 of the sum; the
  // first five in two doubles.
  double tail = 1.0 / 43.0;
  for (int k = 20; k >= 6; --k) tail = tail * z.high + 1.0 / static_cast<double>(2 * k + 1);
  DoubleDouble sum = {tail, 0.0};
  for (std::size_t k = odd_reciprocals.size(); k-- > 0;) sum = sum * z + odd_reciprocals[k];
  sum = sum * z + 1.0;
  const DoubleDouble log_m = s * sum * 2.0;
  return log_m + ln2 * static_cast<double>(exponent);
}

double log_one_minus_exp(DoubleDouble x) {
  constexpr double minus_ln2 = -0x1.62e42fefa39efp-1;
  if (x.high > minus_ln2) return logarithm(-(exp_minus_one(x.high) + exponential(x.high) * x.low));
  return log_one_plus(-exponential(x));
}

double exponential(DoubleDouble x) {
  const double e = exponential(x.high);
  return e + e * x.low;
}

}  // namespace quiquadrado::exact
