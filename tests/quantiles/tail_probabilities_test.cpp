// The dialogue's arithmetic on alpha, bit for bit: the two probabilities it hands to the
// chi-square quantile.
#include <gtest/gtest.h>

#include <cstdint>

#include "quantiles/quantiles.hpp"
#include "support/bit_cast.hpp"

namespace quiquadrado {
namespace {

// half_alpha is 1 - alpha, not alpha/2: for 0.05 the two differ in the last bits (0x3CCCCCC0
// against 0x3CCCCCCD).
TEST(TailProbabilities, BitForBit) {
  struct Case {
    std::uint32_t typed;       // alpha as read, single precision
    std::uint32_t alpha;       // single(1 - alpha/2)
    std::uint32_t half_alpha;  // single(1 - that)
  };
  const Case cases[] = {
      {0x3D4CCCCD, 0x3F79999A, 0x3CCCCCC0},  // 0.05  -> 0.9750000238418579, 0.02499997615814209
      {0x3C23D70A, 0x3F7EB852, 0x3BA3D700},  // 0.01
      {0x3DCCCCCD, 0x3F733333, 0x3D4CCCD0},  // 0.10
      {0x3A83126F, 0x3F7FDF3B, 0x3A031400},  // 0.001
      {0x3FC00000, 0x3E800000, 0x3F400000},  // 1.5   -> 0.25, 0.75
      {0xBD4CCCCD, 0x3F833333, 0xBCCCCCC0},  // -0.05
      {0x00000000, 0x3F800000, 0x00000000},  // 0     -> 1, 0
  };
  for (const Case& c : cases) {
    const TailProbabilities tails = tail_probabilities(test_support::bit_cast<float>(c.typed));
    EXPECT_EQ(test_support::bit_cast<std::uint32_t>(tails.alpha), c.alpha) << std::hex << c.typed;
    EXPECT_EQ(test_support::bit_cast<std::uint32_t>(tails.half_alpha), c.half_alpha) << std::hex << c.typed;
  }
}

}  // namespace
}  // namespace quiquadrado
