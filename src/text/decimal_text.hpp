// Doubles to and from decimal text, correctly rounded both ways.
//
// Two ways to do it, with the same results: the C++ library's std::to_chars and std::from_chars
// where it has them for floating point, and the C library's snprintf and strtod where it has
// not (libc++ before 14, as Emscripten's). The library's feature macro __cpp_lib_to_chars picks
// one; both are compiled wherever they can be, so that a test shows them equal.
//
// The C library's way reads and writes the decimal point of the "C" locale: the program sets
// LC_CTYPE only, and LC_NUMERIC stays "C".
#pragma once

#include <string>
#include <string_view>
#include <version>  // __cpp_lib_to_chars

namespace quiquadrado::text {

enum class DecimalStatus {
  ok,            // value holds the nearest double
  out_of_range,  // the number is past the double range, or so small that it is no longer nonzero
  invalid,       // the text does not begin with a decimal number
};

struct ParsedDecimal {
  DecimalStatus status = DecimalStatus::invalid;
  double value = 0.0;      // 0 unless ok
  std::size_t length = 0;  // characters of text that make up the number (0 when invalid)
};

// value (finite) in scientific notation with `decimals` digits after the point, correctly
// rounded: "-d.ddde-XX", the exponent with a sign and at least two digits.
std::string scientific_text(double value, int decimals);

// The decimal number at the start of text: an optional '-', digits with an optional '.' (one
// digit at least), an optional exponent ('e' or 'E', an optional sign, digits). No '+' in front,
// no blanks, no "inf", "nan" or hexadecimal.
ParsedDecimal parse_decimal(std::string_view text);

// Each way on its own, for the test that holds them equal.
namespace by_c_library {
std::string scientific_text(double value, int decimals);
ParsedDecimal parse_decimal(std::string_view text);
}  // namespace by_c_library

#ifdef __cpp_lib_to_chars
// Only where the library has floating-point std::to_chars and std::from_chars.
namespace by_cpp_library {
std::string scientific_text(double value, int decimals);
ParsedDecimal parse_decimal(std::string_view text);
}  // namespace by_cpp_library
#endif

}  // namespace quiquadrado::text
