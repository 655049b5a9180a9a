// The logarithm in two doubles against python3-mpmath at 300 bits (each expected value is the
// logarithm rounded to a double and the rest rounded to another): within 1e-31 relative at both
// ends of the doubles, at 1 and its neighbours, at the ends of the reduction to the nearest center
// 1 + j/128 (sqrt(1/2), sqrt 2, the midpoints between centers) and at the shapes and tails the
// distributions take.
#include <gtest/gtest.h>

#include <cmath>

#include "exact/double_double.hpp"

namespace quiquadrado::exact {
namespace {

struct LogCase {
  double x;
  DoubleDouble expected;
};

constexpr LogCase log_cases[] = {
    {0x1.0000000000000p+0, {0x0.0p+0, 0x0.0p+0}},
    {0x1.0000000000000p+1, {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56}},
    {0x1.0000000000000p-1, {-0x1.62e42fefa39efp-1, -0x1.abc9e3b39803fp-56}},
    {0x1.8000000000000p+1, {0x1.193ea7aad030bp+0, -0x1.a256f99caabebp-54}},
    {0x1.4000000000000p+3, {0x1.26bb1bbb55516p+1, -0x1.f48ad494ea3e9p-53}},
    {0x1.56e1fc2f8f359p-997, {-0x1.5963447f87fb5p+9, -0x1.aa670d35324e6p-46}},
    {0x1.7e43c8800759cp+996, {0x1.5963447f87fb5p+9, 0x1.abccc0710fcd4p-46}},
    {0x0.0000000000001p-1022, {-0x1.74385446d71c3p+9, -0x1.8e569fa8ee781p-45}},
    {0x1.0000000000000p-1022, {-0x1.6232bdd7abcd2p+9, -0x1.eef3fec1be37fp-46}},
    {0x1.fffffffffffffp+1023, {0x1.62e42fefa39efp+9, 0x1.a9c9e3b39803fp-46}},
    {0x1.0000000000001p+0, {0x1.fffffffffffffp-53, 0x1.5555555555554p-158}},
    {0x1.fffffffffffffp-1, {-0x1.0000000000000p-53, -0x1.0000000000000p-107}},
    {0x1.6a09e667f3bcdp-1, {-0x1.62e42fefa39eep-2, 0x1.716fdfdbc882ep-60}},
    {0x1.6a09e667f3bcdp+0, {0x1.62e42fefa39f0p-2, 0x1.c2e0e1b1548c2p-56}},
    {0x1.6a09e667f3bccp+0, {0x1.62e42fefa39eep-2, -0x1.8d6e518e495a3p-56}},
    {0x1.0100000000000p+0, {0x1.ff00aa2b10bc0p-9, 0x1.2821ad5a6d353p-63}},
    {0x1.00fffffffffffp+0, {0x1.ff00aa2b109c2p-9, 0x1.2029a56264fdap-63}},
    {0x1.6b00000000000p+0, {0x1.659b57303e1f3p-2, -0x1.f893d41c411f1p-56}},
    {0x1.6a00000000000p-1, {-0x1.630030b3aac49p-2, -0x1.dc18ce51fff99p-57}},
    {0x1.2300000000000p+0, {0x1.0671512ca596ep-3, 0x1.50c647eb86499p-58}},
    {0x1.312d000000000p+22, {0x1.ed992d88db147p+3, -0x1.3951432236adap-51}},
    {0x1.312cfe0000000p+22, {0x1.ed992d532b2f1p+3, -0x1.d9f6b7365dba3p-51}},
    {0x1.312d000000000p+23, {0x1.01e3b843eaa73p+4, -0x1.6bf2f40499ed8p-51}},
    {0x1.999999999999ap-6, {-0x1.d82d33b32720dp+1, 0x1.330b750087b31p-58}},
    {0x1.bff2ee48e0530p-333, {-0x1.cc845b54b54f2p+7, 0x1.8ed150b29b629p-47}},
};

TEST(DoubleDouble, LogarithmWithinOnePart1e31) {
  for (const LogCase& c : log_cases) {
    const DoubleDouble got = log_double_double(c.x);
    // The highs are within a few units of each other, so their difference is exact.
    const double difference = (got.high - c.expected.high) + (got.low - c.expected.low);
    if (c.expected.high == 0.0) {
      EXPECT_EQ(got.high, 0.0) << "log(" << c.x << ")";
      EXPECT_EQ(got.low, 0.0) << "log(" << c.x << ")";
    } else {
      EXPECT_LE(std::fabs(difference / c.expected.high), 1e-31) << "log(" << c.x << ")";
    }
  }
}

}  // namespace
}  // namespace quiquadrado::exact
