/*
 * Tests the decimal reader and writer of text/decimal_text: a table of texts checked for the
 * status, the exact bits of the value and the number of characters read, and a table of doubles
 * checked for the exact scientific text. The unqualified parse_decimal and scientific_text are the
 * way this build uses. When the library offers std::to_chars, by_c_library and by_cpp_library are
 * also run side by side on random doubles and random texts, and must agree in every field on every
 * input.
 */
#include "text/decimal_text.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace quiquadrado::text {
namespace {

// memcpy gives the exact bit pattern, so comparing bits tells -0.0 from 0.0 and fails on any
// difference in the last place, where EXPECT_EQ on doubles would call 0.0 and -0.0 equal.
std::uint64_t bits_of(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// ---- The way this build uses, whichever it is ----

struct ParseCase {
  std::string_view text;
  DecimalStatus status;
  double value;  // 0 unless ok
  // Characters taken as the number: 0 for invalid, but still the number's full length for
  // out_of_range ("1.8e308" gives 7), and short of the text when a tail is not read ("1e+2x" gives
  // 4).
  std::size_t length;
};

// The grammar these cases pin down: an optional '-' but never '+', digits with an optional point
// on either side, and an exponent only when it has digits. No leading blank, no hexadecimal, no
// inf or nan. Every invalid case expects value 0 and length 0.
const ParseCase parse_cases[] = {
    {"1", DecimalStatus::ok, 1.0, 1},
    {"-0.5e1", DecimalStatus::ok, -5.0, 6},
    {"2.5E-1", DecimalStatus::ok, 0.25, 6},
    {".5", DecimalStatus::ok, 0.5, 2},
    {"5.", DecimalStatus::ok, 5.0, 2},
    {"1e", DecimalStatus::ok, 1.0, 1},      // an exponent without digits is not read
    {"1e+", DecimalStatus::ok, 1.0, 1},
    {"1e+2x", DecimalStatus::ok, 100.0, 4},
    {"0x10", DecimalStatus::ok, 0.0, 1},    // no hexadecimal
    {"1.7976931348623157e308", DecimalStatus::ok, DBL_MAX, 22},
    {"1.8e308", DecimalStatus::out_of_range, 0.0, 7},
    {"1e400", DecimalStatus::out_of_range, 0.0, 5},
    {"-1e400", DecimalStatus::out_of_range, 0.0, 6},
    {"4.9406564584124654e-324", DecimalStatus::ok, std::numeric_limits<double>::denorm_min(), 23},
    {"2.5e-324", DecimalStatus::ok, std::numeric_limits<double>::denorm_min(), 8},  // rounds up to it
    {"2.4e-324", DecimalStatus::out_of_range, 0.0, 8},                              // rounds to zero
    {"1e-400", DecimalStatus::out_of_range, 0.0, 6},
    {"2.2250738585072014e-308", DecimalStatus::ok, DBL_MIN, 23},
    {"0.1", DecimalStatus::ok, 0.1, 3},
    {"0", DecimalStatus::ok, 0.0, 1},
    {"", DecimalStatus::invalid, 0.0, 0},
    {"-", DecimalStatus::invalid, 0.0, 0},
    {".", DecimalStatus::invalid, 0.0, 0},
    {"+1", DecimalStatus::invalid, 0.0, 0},
    {" 1", DecimalStatus::invalid, 0.0, 0},
    {"inf", DecimalStatus::invalid, 0.0, 0},
    {"nan", DecimalStatus::invalid, 0.0, 0},
    {"e5", DecimalStatus::invalid, 0.0, 0},
};

TEST(DecimalText, ParsesTheGrammarToTheNearestDouble) {
  for (const ParseCase& c : parse_cases) {
    const ParsedDecimal parsed = parse_decimal(c.text);
    EXPECT_EQ(parsed.status, c.status) << c.text;
    // Bits rather than values, so a wrongly signed zero or a result one unit off fails.
    EXPECT_EQ(bits_of(parsed.value), bits_of(c.value)) << c.text;
    EXPECT_EQ(parsed.length, c.length) << c.text;
  }
}

struct ScientificCase {
  double value;
  int decimals;
  std::string_view text;
};

// decimals is the count of digits after the point. The exponent always has a sign and at least two
// digits, 0 decimals writes no point ("1e+300"), and a negative zero keeps its sign.
const ScientificCase scientific_cases[] = {
    {0.1, 16, "1.0000000000000001e-01"},
    {-2.0, 3, "-2.000e+00"},
    {0.0, 2, "0.00e+00"},
    {-0.0, 2, "-0.00e+00"},
    {1e300, 0, "1e+300"},
    {DBL_MAX, 16, "1.7976931348623157e+308"},
    {std::numeric_limits<double>::denorm_min(), 16, "4.9406564584124654e-324"},
    {20.48306077291025, 16, "2.0483060772910250e+01"},
    {0.125, 1, "1.2e-01"},  // a tie goes to even
    {0.375, 1, "3.8e-01"},
};

TEST(DecimalText, WritesScientificCorrectlyRounded) {
  for (const ScientificCase& c : scientific_cases) {
    EXPECT_EQ(scientific_text(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
  }
}

// ---- The C library's way against the C++ library's, where the build has both ----

#ifdef __cpp_lib_to_chars

double double_of(std::uint64_t bits) {
  double x = 0.0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

TEST(DecimalTextWays, ScientificTheSameForRandomDoubles) {
  std::mt19937_64 random(20260612);
  int compared = 0;
  for (int i = 0; i < 400000; ++i) {
    const double value = double_of(random());
    if (!std::isfinite(value)) continue;
    // Every fourth value gets a random count from 0 to 24; the rest get 16, the count used for
    // full precision.
    const int decimals = i % 4 == 0 ? static_cast<int>(random() % 25) : 16;
    ASSERT_EQ(by_c_library::scientific_text(value, decimals), by_cpp_library::scientific_text(value, decimals))
        << "bits " << std::hex << bits_of(value) << std::dec << " with " << decimals;
    ++compared;
  }
  EXPECT_GT(compared, 390000);
}

// Random text: decimal numbers written as the reader writes them (every digit count, exponents
// over the whole double range and past it) and strings of the characters that make numbers.
std::string random_normalised(std::mt19937_64& random) {
  // Builds an optional '-', a nonzero digit, and, when 1 to 18 more digits follow, a point before
  // them. The exponent runs from -350 to 349, past both ends of the double range. With no extra
  // digits there is no point, as in "7e-12".
  std::string text;
  if (random() % 2 == 0) text += '-';
  text += static_cast<char>('1' + random() % 9);
  const auto digits = random() % 19;
  if (digits > 0) text += '.';
  for (std::uint64_t k = 0; k < digits; ++k) text += static_cast<char>('0' + random() % 10);
  text += 'e';
  text += std::to_string(static_cast<int>(random() % 700) - 350);
  return text;
}

std::string random_characters(std::mt19937_64& random) {
  // '5' is listed twice, so it is drawn twice as often as any other digit. The length runs from 0
  // to 11, so the empty text occurs too.
  static constexpr std::string_view alphabet = "0123456789.-+eE5";
  std::string text;
  const auto length = random() % 12;
  for (std::uint64_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
  return text;
}

TEST(DecimalTextWays, ParseTheSameForRandomText) {
  std::mt19937_64 random(1312);
  int out_of_range = 0;
  for (int i = 0; i < 400000; ++i) {
    // Even iterations take a well-formed number, odd ones a random string.
    const std::string text = i % 2 == 0 ? random_normalised(random) : random_characters(random);
    const ParsedDecimal c_way = by_c_library::parse_decimal(text);
    const ParsedDecimal cpp_way = by_cpp_library::parse_decimal(text);
    ASSERT_EQ(c_way.status, cpp_way.status) << text;
    ASSERT_EQ(bits_of(c_way.value), bits_of(cpp_way.value)) << text;
    ASSERT_EQ(c_way.length, cpp_way.length) << text;
    if (c_way.status == DecimalStatus::out_of_range) ++out_of_range;
  }
  EXPECT_GT(out_of_range, 1000);  // the range's edges were reached
}

// Subnormal results, where strtod sets ERANGE and yet has a value.
TEST(DecimalTextWays, ParseTheSameAtTheBottomOfTheRange) {
  // Texts of the form "d.ne-3xx", with the exponent from 300 to 329. That reaches into the
  // subnormal range and below it. The fraction has no leading zeros, so its digit count varies.
  // Only status and bits are compared here.
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    std::string text = std::to_string(1 + random() % 9);
    text += '.';
    text += std::to_string(random() % 1000000000);
    text += "e-";
    text += std::to_string(300 + random() % 30);
    const ParsedDecimal c_way = by_c_library::parse_decimal(text);
    const ParsedDecimal cpp_way = by_cpp_library::parse_decimal(text);
    ASSERT_EQ(c_way.status, cpp_way.status) << text;
    ASSERT_EQ(bits_of(c_way.value), bits_of(cpp_way.value)) << text;
  }
}

#endif

}  // namespace
}  // namespace quiquadrado::text
