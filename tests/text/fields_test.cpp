/*
 * Tests `integer_field` and `fixed_field` against tables of expected text, one row per value and
 * width. Each row's result is compared to a fixed string. A failure message names the value and
 * width. An integer becomes right-justified digits, and a fixed-point value becomes three
 * decimals. A result that cannot fit fills the whole width with asterisks. A width of zero or
 * below gives an empty string.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "text/fields.hpp"

namespace quiquadrado::text {
namespace {

struct IntegerFieldCase {
  std::int32_t value;
  // Zero and negative widths are allowed; the table expects an empty string for both.
  int width;
  std::string_view expected;
};

// A minus sign takes a column: -7 needs two characters, so in width 1 it becomes "*", while -99
// just fills width 3. INT32_MIN needs 11 columns, so width 12 pads it with one blank.
const IntegerFieldCase integer_field_cases[] = {
    {0, 3, "  0"},
    {10, 3, " 10"},
    {-5, 3, " -5"},
    {999, 3, "999"},
    {-99, 3, "-99"},
    {1000, 3, "***"},
    {-100, 3, "***"},
    {std::numeric_limits<std::int32_t>::max(), 3, "***"},
    {std::numeric_limits<std::int32_t>::min(), 3, "***"},
    {std::numeric_limits<std::int32_t>::min(), 11, "-2147483648"},
    {std::numeric_limits<std::int32_t>::min(), 12, " -2147483648"},
    {std::numeric_limits<std::int32_t>::max(), 10, "2147483647"},
    {7, 1, "7"},
    {-7, 1, "*"},
    {7, 0, ""},
    {7, -3, ""},  // a negative width is an empty field
};

TEST(IntegerField, DigitsRightJustifiedOrAsterisks) {
  for (const IntegerFieldCase& c : integer_field_cases) {
    // The streamed value and width identify which row of the table failed.
    EXPECT_EQ(integer_field(c.value, c.width), c.expected) << c.value << " in width " << c.width;
  }
}

// Each value is checked at two widths, so one row shows both the narrow and the wide result.
struct FixedFieldCase {
  double value;
  std::string_view width_4;
  std::string_view width_8;
};

// Width 4 fits only ".ddd", so any value needing a leading digit or a minus sign becomes "****".
// Width 8 fits up to "1000.000": 999.9995 rounds to exactly 8 characters, while -999.9995 would
// need 9 and overflows.
const FixedFieldCase fixed_field_cases[] = {
    {0.025, ".025", "    .025"},
    {0.975, ".975", "    .975"},
    {0.9995, "****", "   1.000"},
    {-0.025, "****", "   -.025"},
    {3.24700703409124, "****", "   3.247"},
    {20.48306077291025, "****", "  20.483"},
    {1089.5309293002374, "****", "1089.531"},
    {10279.070229978815, "****", "********"},
    {1.0000000300949327e60, "****", "********"},
    // The single-precision probabilities of a run, widened exactly.
    {static_cast<double>(0.02499997615814209f), ".025", "    .025"},
    {static_cast<double>(0.9750000238418579f), ".975", "    .975"},
    // Zeros: no digit before the point, no minus sign on a value that rounds to zero.
    {0.0, ".000", "    .000"},
    {-0.0, ".000", "    .000"},
    {-0.0004, ".000", "    .000"},
    {1e-300, ".000", "    .000"},
    {-5e-324, ".000", "    .000"},
    {0.0004999, ".000", "    .000"},
    // Halfway cases round away from zero.
    {0.0625, ".063", "    .063"},
    {-0.0625, "****", "   -.063"},
    {0.0005, ".001", "    .001"},
    {-0.0005, "****", "   -.001"},
    // Rounding starts from the 17 significant digits: 0.0115 is stored as
    // 0.01149999999999999980..., whose 17-digit form 1.1500000000000000e-02 rounds up.
    {0.0115, ".012", "    .012"},
    {1.0005, "****", "   1.000"},  // 1.0004999999999999
    {9.9995, "****", "   9.999"},  // 9.9994999999999994
    // Carrying through nines, into a new leading digit.
    {0.0995, ".100", "    .100"},
    {999.9995, "****", "1000.000"},
    {9999.9995, "****", "9999.999"},  // 9999.9994999999999: rounds down
    {9999.9996, "****", "********"},
    {-999.9995, "****", "********"},
    {-999.9994, "****", "-999.999"},
    {12345.678, "****", "********"},
    {1.5, "****", "   1.500"},
    {0.75, ".750", "    .750"},
};

TEST(FixedField, ThreeDecimalsRoundedFromSeventeenDigits) {
  for (const FixedFieldCase& c : fixed_field_cases) {
    // Hexfloat prints the exact bits, since a short decimal print could hide values like 0.0115
    // stored just below their text.
    EXPECT_EQ(fixed_field(c.value, 4), c.width_4) << std::hexfloat << c.value << " in width 4";
    EXPECT_EQ(fixed_field(c.value, 8), c.width_8) << std::hexfloat << c.value << " in width 8";
  }
}

TEST(FixedField, OtherWidthsAndValuesBeyondEveryWidth) {
  struct Case {
    double value;
    int width;
    std::string_view expected;
  };
  // Infinities and NaNs of either sign give asterisks across the width; 1e20 in width 28 shows all
  // 21 integer digits.
  const Case cases[] = {
      {0.025, 3, "***"},
      {0.025, 5, " .025"},
      {-0.025, 5, "-.025"},
      {1.0, 0, ""},
      {1.0, -1, ""},
      {1.7976931348623157e308, 8, "********"},
      {-1.7976931348623157e308, 4, "****"},
      {1e20, 28, "   100000000000000000000.000"},
      {123456789.0123, 14, " 123456789.012"},
      {std::numeric_limits<double>::infinity(), 8, "********"},
      {-std::numeric_limits<double>::infinity(), 4, "****"},
      {std::numeric_limits<double>::quiet_NaN(), 8, "********"},
      {-std::numeric_limits<double>::quiet_NaN(), 4, "****"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixed_field(c.value, c.width), c.expected) << c.value << " in width " << c.width;
  }
}

}  // namespace
}  // namespace quiquadrado::text
