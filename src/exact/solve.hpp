// The quantile search that every q-function shares: the x at which a tail probability, known
// with its density, takes a given value. Safeguarded Newton on the logarithm of the tail, inside
// a bracket that every evaluation narrows; where a Newton step would leave the bracket, or the
// bracket stops shrinking fast enough, the bracket is halved in the order of the doubles (the
// midpoint of the two bit patterns), so that at most 64 halvings separate any bracket in
// [0, +inf) from two neighbouring doubles. It never throws and never loops for ever: it returns
// the best estimate when Newton converges, when the bracket closes, or after a bounded number of
// evaluations.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "exact/elementary.hpp"

namespace quiquadrado::exact {

// The logarithms of a tail probability and of the density at one point.
struct TailPoint {
  double log_tail;
  double log_density;
};

// The double halfway between low and high (0 <= low < high) in the order of the doubles.
// (std::bit_cast is missing from the page's C++ library: the bits are copied.)
inline double bit_midpoint(double low, double high) {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  std::memcpy(&a, &low, sizeof a);
  std::memcpy(&b, &high, sizeof b);
  const std::uint64_t middle = a + (b - a) / 2;
  double result = 0.0;
  std::memcpy(&result, &middle, sizeof result);
  return result;
}

// The x in [low, high] (0 <= low < high <= DBL_MAX) at which tail(x).log_tail equals
// log_target. tail(x) is a lower tail (increasing in x) when `upper` is false, an upper tail
// (decreasing) when it is true; the caller has made sure that the target lies between the tail's
// values at low and high. `guess`, inside the bracket, is where Newton starts.
template <typename Tail>
double solve_quantile(Tail tail, bool upper, double log_target, double low, double high, double guess) {
  // An upper tail is searched as the increasing function -log Q(x) = -log_target.
  const double sign = upper ? -1.0 : 1.0;
  const double target = sign * log_target;
  double x = guess > low && guess < high ? guess : bit_midpoint(low, high);
  double previous_step = std::numeric_limits<double>::infinity();
  for (int evaluation = 0; evaluation < 200; ++evaluation) {
    const TailPoint point = tail(x);
    const double residual = sign * point.log_tail - target;
    if (residual == 0.0 || std::isnan(residual)) return x;
    if (residual < 0.0) {
      low = x;
    } else {
      high = x;
    }
    // d(log tail)/dx = density / tail, with the tail's sign.
    const double step = residual / exponential(point.log_density - point.log_tail);
    double next = x - step;
    // Newton while its steps at least halve (as they do when it converges); otherwise, in the
    // rounding noise of the tail, the bracket is halved instead.
    if (std::isfinite(next) && next > low && next < high && std::fabs(step) <= previous_step / 2.0) {
      if (std::fabs(step) <= 0x1p-54 * std::fabs(next)) return next;
      previous_step = std::fabs(step);
    } else {
      next = bit_midpoint(low, high);
      if (next == low || next == high) return x;  // two neighbouring doubles
      previous_step = high - low;
    }
    x = next;
  }
  return x;
}

// A quantile's probability as the search takes it: the logarithm of the smaller of the two
// tails, and which tail that is; or one of the support's ends (a probability of 0 or 1), or
// nothing (NaN, a probability outside [0, 1], a logarithm above 0).
struct QuantileTarget {
  enum Where { inside, lower_end, upper_end, invalid } where;
  double log_tail;
  bool upper;
};

inline QuantileTarget quantile_target(double p, bool lower_tail, bool log_p) {
  constexpr double log_half = -0x1.62e42fefa39efp-1;  // log(1/2)
  if (std::isnan(p) || (log_p ? p > 0.0 : (p < 0.0 || p > 1.0))) return {QuantileTarget::invalid, 0.0, false};
  const bool none = log_p ? p == -std::numeric_limits<double>::infinity() : p == 0.0;
  const bool all = log_p ? p == 0.0 : p == 1.0;
  if (none || all) return {none == lower_tail ? QuantileTarget::lower_end : QuantileTarget::upper_end, 0.0, false};
  const double log_given = log_p ? p : logarithm(p);
  if (log_given <= log_half) return {QuantileTarget::inside, log_given, !lower_tail};
  // The other tail: 1 - p is exact for p >= 1/2.
  return {QuantileTarget::inside, log_p ? log_one_minus_exp(p) : logarithm(1.0 - p), lower_tail};
}

// A starting point for Newton: the z > 0 whose standard normal upper tail is e^log_tail, for
// log_tail <= log(1/2), within 4.5e-4 (Hastings' rational approximation, Abramowitz and Stegun
// 26.2.23).
inline double rough_normal_deviate(double log_tail) {
  const double t = std::sqrt(-2.0 * log_tail);
  return t - (2.515517 + t * (0.802853 + t * 0.010328)) / (1.0 + t * (1.432788 + t * (0.189269 + t * 0.001308)));
}

}  // namespace quiquadrado::exact
