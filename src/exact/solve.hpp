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
#include <optional>

#include "exact/double_double.hpp"
#include "exact/elementary.hpp"

namespace quiquadrado::exact {

// The logarithms of a tail probability and of the density at one point. Where the tail's
// logarithm is known to more than a double (its exponent kept in two), log_tail_low carries the
// rest, so that a target near log p = -700 is met to its last bits and not to half an ulp of 700.
// Where the slope of the density's logarithm, d log f / dx, is given too, the search takes
// Halley's steps instead of Newton's (a third of the error cubed instead of squared).
struct TailPoint {
  double log_tail;
  double log_density;
  double log_tail_low = 0.0;
  double log_density_slope = std::numeric_limits<double>::quiet_NaN();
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
double solve_quantile(Tail tail, bool upper, DoubleDouble log_target, double low, double high, double guess) {
  // An upper tail is searched as the increasing function -log Q(x) = -log_target.
  const double sign = upper ? -1.0 : 1.0;
  double x = guess > low && guess < high ? guess : bit_midpoint(low, high);
  // Whether the tail has been evaluated at the bracket's upper end: until then an end at the
  // largest double stands for no end at all, and the bracket grows from the last point below
  // the quantile instead of halving toward it.
  bool high_evaluated = false;
  double previous_step = std::numeric_limits<double>::infinity();
  for (int evaluation = 0; evaluation < 200; ++evaluation) {
    const TailPoint point = tail(x);
    const double residual = sign * ((point.log_tail - log_target.high) + (point.log_tail_low - log_target.low));
    if (residual == 0.0 || std::isnan(residual)) return x;
    if (residual < 0.0) {
      low = x;
    } else {
      high = x;
      high_evaluated = true;
    }
    // d(log tail)/dx = density / tail, with the tail's sign.
    const double slope = exponential(point.log_density - point.log_tail);
    double step = residual / slope;
    bool halley = false;
    if (std::isfinite(point.log_density_slope)) {
      // Halley: the second derivative of sign log(tail) is slope (log_density_slope - sign slope).
      const double divisor = 1.0 - step * (point.log_density_slope - sign * slope) / 2.0;
      halley = divisor > 0.5 && divisor < 2.0;
      if (halley) step /= divisor;
    }
    double next = x - step;
    // Converged: the step is below the last bits of x; or, for Halley's step, below 2^-26 of x,
    // after which the error left is of the order of its cube (2^-78 of x, times the tail's
    // relative curvature, which stays far below 2^25 where the search runs).
    if (std::fabs(step) <= (halley ? 0x1p-26 : 0x1p-53) * std::fabs(x) && next > low && next < high) return next;
    if (std::fabs(step) <= 0x1p-53 * std::fabs(x)) return next;
    // Newton while its steps at least halve (as they do when it converges); otherwise, in the
    // rounding noise of the tail, the bracket is halved instead.
    if (std::isfinite(next) && next > low && next < high && std::fabs(step) <= previous_step / 2.0) {
      previous_step = std::fabs(step);
    } else {
      const bool unbounded = !high_evaluated && high == std::numeric_limits<double>::max() && low > 0.0;
      next = unbounded ? std::fmin(2.0 * low, bit_midpoint(low, high)) : bit_midpoint(low, high);
      if (next == low || next == high) return x;  // two neighbouring doubles
      previous_step = high - low;
    }
    x = next;
  }
  return x;
}

template <typename Tail>
double solve_quantile(Tail tail, bool upper, double log_target, double low, double high, double guess) {
  return solve_quantile(tail, upper, DoubleDouble{log_target, 0.0}, low, high, guess);
}

// A quantile's probability as the search takes it: the logarithm of the smaller of the two
// tails, and which tail that is; or one of the support's ends (a probability of 0 or 1), or
// nothing (NaN, a probability outside [0, 1], a logarithm above 0).
struct QuantileTarget {
  enum Where { inside, lower_end, upper_end, invalid } where;
  double log_tail;
  bool upper;
  double log_tail_low = 0.0;  // the rest of the logarithm, where it is known to more than a double

  DoubleDouble log_tail_parts() const { return {log_tail, log_tail_low}; }
};

inline QuantileTarget quantile_target(double p, bool lower_tail, bool log_p) {
  constexpr double log_half = -0x1.62e42fefa39efp-1;  // log(1/2)
  if (std::isnan(p) || (log_p ? p > 0.0 : (p < 0.0 || p > 1.0))) return {QuantileTarget::invalid, 0.0, false};
  const bool none = log_p ? p == -std::numeric_limits<double>::infinity() : p == 0.0;
  const bool all = log_p ? p == 0.0 : p == 1.0;
  if (none || all) return {none == lower_tail ? QuantileTarget::lower_end : QuantileTarget::upper_end, 0.0, false};
  // The logarithm in two doubles: log p = -690.77... for p = 1e-300 rounds by 6e-14 of p.
  const auto parts = [](double value, bool upper) {
    const DoubleDouble log_value = log_double_double(value);
    return QuantileTarget{QuantileTarget::inside, log_value.high, upper, log_value.low};
  };
  const double log_given = log_p ? p : logarithm(p);
  if (log_given <= log_half) return log_p ? QuantileTarget{QuantileTarget::inside, p, !lower_tail} : parts(p, !lower_tail);
  // The other tail: 1 - p is exact for p >= 1/2; 1 - e^p by expm1 where it is below 1/2.
  return parts(log_p ? -exp_minus_one(p) : 1.0 - p, lower_tail);
}

// For a target at one of the support's ends, that end (lower_end or upper_end); NaN for an invalid
// one; nothing for a target inside, whose quantile is to be searched.
inline std::optional<double> quantile_at_an_end(const QuantileTarget& target, double lower_end, double upper_end) {
  switch (target.where) {
    case QuantileTarget::invalid: return std::numeric_limits<double>::quiet_NaN();
    case QuantileTarget::lower_end: return lower_end;
    case QuantileTarget::upper_end: return upper_end;
    case QuantileTarget::inside: break;
  }
  return std::nullopt;
}

// A starting point for Newton: the z > 0 whose standard normal upper tail is e^log_tail, for
// log_tail <= log(1/2), within 4.5e-4 (Hastings' rational approximation, Abramowitz and Stegun
// 26.2.23).
inline double rough_normal_deviate(double log_tail) {
  const double t = std::sqrt(-2.0 * log_tail);
  return t - (2.515517 + t * (0.802853 + t * 0.010328)) / (1.0 + t * (1.432788 + t * (0.189269 + t * 0.001308)));
}

}  // namespace quiquadrado::exact
