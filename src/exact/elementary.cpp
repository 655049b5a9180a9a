#include "exact/elementary.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace quiquadrado::exact {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// log 2 in two parts, the first with 11 trailing zero bits, so that k times it is exact for
// every exponent k of a double.
constexpr double ln2_high = 0x1.62e42feep-1;       // 0.69314718036912382
constexpr double ln2_low = 0x1.a39ef35793c76p-33;  // 1.9082149292705877e-10

// 1/k! for k = 0 .. 20, each one division rounded once from the last.
constexpr std::array<double, 21> inverse_factorials = [] {
  std::array<double, 21> table{};
  table[0] = 1.0;
  for (std::size_t k = 1; k < table.size(); ++k) table[k] = table[k - 1] / static_cast<double>(k);
  return table;
}();

// 2/(2k+1) for k = 1 .. 11: the series log(1+f) = 2s + s R(s^2), s = f/(2+f),
// R(z) = 2z/3 + 2z^2/5 + 2z^3/7 + ...
constexpr std::array<double, 11> odd_reciprocals = [] {
  std::array<double, 11> table{};
  for (std::size_t k = 0; k < table.size(); ++k) table[k] = 2.0 / static_cast<double>(2 * k + 3);
  return table;
}();

// log(1 + f) + k log 2 for f in [sqrt(1/2) - 1, sqrt(2) - 1], as fdlibm's log assembles it:
// log(1+f) = f - (f^2/2 - s (f^2/2 + R)), whose large terms are exact or nearly so. With
// |s| <= 0.1716, s^2 <= 0.0295, the eleven terms of R leave out less than 1e-19 of log(1+f).
double log_reduced(double f, double k) {
  const double s = f / (2.0 + f);
  const double z = s * s;
  double r = odd_reciprocals.back();
  for (std::size_t i = odd_reciprocals.size() - 1; i-- > 0;) r = r * z + odd_reciprocals[i];
  r *= z;
  const double half_f_squared = 0.5 * f * f;
  return k * ln2_high - ((half_f_squared - (s * (half_f_squared + r) + k * ln2_low)) - f);
}

constexpr double sqrt_half = 0x1.6a09e667f3bcdp-1;  // 0.70710678118654757

}  // namespace

double exponential(double x) {
  constexpr double log2e = 0x1.71547652b82fep+0;      // 1.4426950408889634
  constexpr double largest = 0x1.62e42fefa39efp+9;    // 709.78271289338397, log of the largest double
  constexpr double smallest = -0x1.74910d52d3051p+9;  // -745.13321910194111, below it e^x rounds to 0
  if (std::isnan(x)) return x;
  if (x > largest) return infinity;
  if (x < smallest) return 0.0;
  // x = k log 2 + r, |r| <= log(2)/2.
  const double k = std::floor(x * log2e + 0.5);
  const double r = (x - k * ln2_high) - k * ln2_low;
  // e^r by its Taylor polynomial of degree 13: the remainder is below 4e-18 for |r| <= 0.35.
  constexpr std::size_t degree = 13;
  double sum = inverse_factorials[degree];
  for (std::size_t j = degree; j-- > 0;) sum = sum * r + inverse_factorials[j];
  // 2^k in two steps where k is out of the normal range (a result that is subnormal, or 2^1024
  // times a number below 1).
  const int exponent = static_cast<int>(k);
  if (exponent < -1000 || exponent > 1000) return std::ldexp(std::ldexp(sum, exponent / 2), exponent - exponent / 2);
  // 2^k from its bits (a normal double): the product is exact, as ldexp's would be, without a call.
  const std::uint64_t bits = static_cast<std::uint64_t>(exponent + 1023) << 52;
  double power = 0.0;
  std::memcpy(&power, &bits, sizeof power);
  return sum * power;
}

double logarithm(double x) {
  if (std::isnan(x) || x < 0.0) return not_a_number;
  if (x == 0.0) return -infinity;
  if (x == infinity) return infinity;
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // x = m 2^exponent, m in [1/2, 1)
  if (m < sqrt_half) {
    m *= 2.0;
    --exponent;
  }
  return log_reduced(m - 1.0, static_cast<double>(exponent));  // m - 1 is exact
}

double log_one_plus(double x) {
  if (std::isnan(x) || x < -1.0) return not_a_number;
  if (x == -1.0) return -infinity;
  if (x == infinity) return infinity;
  if (x >= sqrt_half - 1.0 && x <= 0x1.6a09e667f3bcdp+0 - 1.0) return log_reduced(x, 0.0);
  // 1 + x rounds to u; log(1 + x) = log u + log(1 + c/u), c = (1 + x) - u, taken exactly.
  const double u = 1.0 + x;
  const double c = u > 2.0 ? 1.0 - (u - x) : x - (u - 1.0);
  return logarithm(u) + c / u;
}

double exp_minus_one(double x) {
  if (std::isnan(x)) return x;
  if (std::fabs(x) >= 0.5) return exponential(x) - 1.0;
  // x + x^2/2! + ... + x^20/20!: the remainder is below 2e-22 of the sum for |x| < 0.5.
  constexpr std::size_t degree = 20;
  double sum = inverse_factorials[degree];
  for (std::size_t j = degree; j-- > 1;) sum = sum * x + inverse_factorials[j];
  return sum * x;
}

double log_one_plus_minus(double x) {
  if (std::isnan(x) || x < -1.0) return not_a_number;
  if (x == -1.0) return -infinity;
  if (x < -0.5 || x > 2.0) return log_one_plus(x) - x;
  // With s = x / (2 + x): log(1 + x) = 2 (s + s^3/3 + s^5/5 + ...), and 2s - x = -x^2 / (2 + x)
  // = -s x, so log(1 + x) - x = -s x + 2 s^3 (1/3 + s^2/5 + ...).
  const double s = x / (2.0 + x);
  const double s2 = s * s;
  double power = s2;  // s^(2k)
  double sum = 1.0 / 3.0;
  for (int k = 1; k < 200; ++k) {
    const double term = power / static_cast<double>(2 * k + 3);
    sum += term;
    if (term <= sum * 0x1p-54) break;
    power *= s2;
  }
  return -s * x + 2.0 * s * s2 * sum;
}

double log_one_minus_exp(double x) {
  if (std::isnan(x) || x > 0.0) return not_a_number;
  constexpr double minus_ln2 = -0x1.62e42fefa39efp-1;  // -0.69314718055994529
  return x > minus_ln2 ? logarithm(-exp_minus_one(x)) : log_one_plus(-exponential(x));
}

double log_add_exp(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) return not_a_number;
  const double high = std::fmax(x, y);
  const double low = std::fmin(x, y);
  if (high == -infinity) return -infinity;
  if (high == infinity) return infinity;
  return high + log_one_plus(exponential(low - high));
}

}  // namespace quiquadrado::exact
