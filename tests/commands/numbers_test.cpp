// Numbers as the commands write them: the shortest decimal that reads back, ECMAScript's layout of
// it, fixed places, p-values that are never 0, the decimal comma.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include <version>

#include "commands/numbers.hpp"
#include "support/bit_cast.hpp"
#include "text/decimal_text.hpp"

#ifdef __cpp_lib_to_chars
#include <charconv>
#endif

namespace quiquadrado::commands {
namespace {

// Doubles of every kind: random bit patterns over the whole range, powers of two (where the
// rounding interval is narrower below than above), their neighbours, the ends of the range.
std::vector<double> sample_doubles() {
  std::vector<double> values{0.05, 0.1, 0.3, 1.0 / 3.0, 18.0, 20.483177350807397, 5e-324, 2.2250738585072014e-308,
                             std::numeric_limits<double>::max(), 1e21, 1e22, 123456789012345680000.0, 9007199254740993.0};
  for (int e = -1074; e <= 1023; ++e) {
    const double power = std::ldexp(1.0, e);
    values.push_back(power);
    values.push_back(std::nextafter(power, 0.0));
    values.push_back(std::nextafter(power, 2.0 * power));
  }
  std::mt19937_64 random(20240607);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random() & 0x7fffffffffffffffULL;
    values.push_back(test_support::bit_cast<double>(bits));
  }
  // Zero is "0" whatever its sign (tested with the layout): only the nonzero finite values here.
  std::erase_if(values, [](double value) { return value == 0.0 || !std::isfinite(value); });
  return values;
}

// The shortest decimal is what the C++ library's shortest std::to_chars gives: the same digits and
// exponent, for every sample. (Where the library lacks it, the read-back test below still holds.)
TEST(ShortestDecimal, SameDigitsAsTheLibrarysShortestToChars) {
#ifdef __cpp_lib_to_chars
  for (const double value : sample_doubles()) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string text(buffer, written.ptr);
    // "d.ddde+XX": the digits without the point, the exponent of the first digit.
    const std::size_t e = text.find('e');
    std::string digits = text.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);
    const int power = std::stoi(text.substr(e + 1));
    const ShortestDecimal shortest = shortest_decimal(value);
    EXPECT_EQ(shortest.digits, digits) << text;
    EXPECT_EQ(shortest.exponent, power + 1) << text;
    EXPECT_FALSE(shortest.negative);
    const ShortestDecimal negative = shortest_decimal(-value);
    EXPECT_TRUE(negative.negative) << text;
    EXPECT_EQ(negative.digits, digits) << text;
  }
#else
  GTEST_SKIP() << "no floating-point std::to_chars in this C++ library";
#endif
}

TEST(ShortestDecimal, ReadsBackToTheSameDouble) {
  for (const double value : sample_doubles()) {
    for (const double signed_value : {value, -value}) {
      const std::string text = shortest_text(signed_value);
      const text::ParsedDecimal parsed = text::parse_decimal(text);
      ASSERT_EQ(parsed.status, text::DecimalStatus::ok) << text;
      EXPECT_EQ(parsed.length, text.size()) << text;
      EXPECT_EQ(test_support::bit_cast<std::uint64_t>(parsed.value), test_support::bit_cast<std::uint64_t>(signed_value))
          << text;
    }
  }
}

// ECMAScript's Number::toString, as any JavaScript engine prints these numbers.
TEST(ShortestText, EcmaScriptLayout) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {0.05, "0.05"},
      {18.0, "18"},
      {-1.5, "-1.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {20.4831773508074, "20.4831773508074"},
      {1.0 / 3.0, "0.3333333333333333"},
      {2.0 / 3.0, "0.6666666666666666"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {123456789012345680000.0, "123456789012345680000"},
      {0.000001, "0.000001"},
      {0.0000015, "0.0000015"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {-2.2250738585072014e-308, "-2.2250738585072014e-308"},
      {9007199254740993.0, "9007199254740992"},
  };
  for (const Case& c : cases) EXPECT_EQ(shortest_text(c.value), c.text) << c.text;
}

// Correct rounding (ties of exact binary values to even), and no "-0".
TEST(FixedText, CorrectlyRoundedPlaces) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {18.0, 4, "18.0000"},
      {3.2469727802368411, 4, "3.2470"},
      {1.005, 2, "1.00"},  // 1.00499999999999989...
      {0.125, 2, "0.12"},  // an exact tie
      {0.375, 2, "0.38"},
      {2.5, 0, "2"},
      {-0.00004, 4, "0.0000"},
      {-0.00005000001, 4, "-0.0001"},
      {1e21, 1, "1000000000000000000000.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(fixed_text(c.value, c.decimals), c.text) << c.text;
}

// Places, with as many significant digits below 1 (a textbook's 0.00003927, not 0.0000).
TEST(NumberText, PlacesAndSignificantDigitsBelowOne) {
  struct Case {
    double value;
    Precision precision;
    const char* text;
  };
  const Case cases[] = {
      {3.9270422220515902e-5, {false, 4}, "0.00003927"},
      {0.010025083647088564, {false, 4}, "0.01003"},
      {0.33, {false, 4}, "0.3300"},
      {140.16948944231364, {false, 4}, "140.1695"},
      {140.16948944231364, {false, 0}, "140"},
      {0.0, {false, 4}, "0"},
      {140.169489442314, {true, 4}, "140.169489442314"},
  };
  for (const Case& c : cases) EXPECT_EQ(number_text(c.value, c.precision), c.text) << c.text;
}

// Never "0": a p-value below the doubles is written from its logarithm. exp(-1000) is
// 5.0759588975494567653e-435 and exp(-5000) 3.3696941483089175e-2172 (mpmath).
TEST(PValueText, FarPValuesAsPowersOfTen) {
  struct Case {
    double p;
    double log_p;
    Precision precision;
    const char* text;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {0.10992728299020981, -2.2079, {false, 4}, "0.1099"},
      {0.10992728299020981, -2.2079, {false, 2}, "0.1099"},  // at least 4 places
      {0.10992728299020981, -2.2079, {false, 6}, "0.109927"},
      {0.109927282990210, -2.2079, {true, 4}, "0.10992728299021"},
      {0.0001, -9.2103, {false, 4}, "0.0001"},
      {0.00005, -9.9035, {false, 4}, "5.000e-5"},
      {3.7405814418318994e-208, -477.6, {false, 4}, "3.741e-208"},
      {3.74058144183190e-208, -477.6, {true, 4}, "3.7405814418319e-208"},
      {0.0, -1000.0, {false, 4}, "5.076e-435"},
      {0.0, -1000.0, {true, 4}, "5.076e-435"},
      {0.0, -5000.0, {false, 4}, "3.370e-2172"},
      {1e-320, -736.8272, {false, 4}, "1.000e-320"},  // subnormal: from the logarithm
      {nan, nan, {false, 4}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(p_value_text(c.p, c.log_p, c.precision), c.text) << c.text;
}

TEST(DecimalComma, OnlyThePointBeforeTheExponent) {
  EXPECT_EQ(decimal_comma("3.2470"), "3,2470");
  EXPECT_EQ(decimal_comma("1.5e-7"), "1,5e-7");
  EXPECT_EQ(decimal_comma("18"), "18");
  EXPECT_EQ(decimal_comma("1e+21"), "1e+21");
}

}  // namespace
}  // namespace quiquadrado::commands
