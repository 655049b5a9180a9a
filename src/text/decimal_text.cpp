#include "text/decimal_text.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#ifdef __cpp_lib_to_chars
#include <array>
#include <charconv>
#include <system_error>
#endif

namespace quiquadrado::text {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of the decimal number at the start of text (the grammar of parse_decimal), 0 when
// there is none.
std::size_t decimal_number_length(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t digits = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && is_digit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponent_begin = j;
    while (j < text.size() && is_digit(text[j])) ++j;
    if (j > exponent_begin) i = j;  // an exponent without digits is not part of the number
  }
  return i;
}

}  // namespace

namespace by_c_library {

std::string scientific_text(double value, int decimals) {
  char text[400];  // "-d." + decimals + "e-308"; decimals is far below this everywhere it is used
  const int length = std::snprintf(text, sizeof text, "%.*e", decimals, value);
  if (length < 0) return {};
  return std::string(text, static_cast<std::size_t>(length) < sizeof text ? static_cast<std::size_t>(length)
                                                                           : sizeof text - 1);
}

// strtod reads more than the grammar (blanks, '+', "inf", hexadecimal), so it is given only
// the number the grammar finds. It sets ERANGE for a result past the double range (infinity)
// and for one too small to be nonzero (zero), but also for a subnormal result, which is no
// error here.
ParsedDecimal parse_decimal(std::string_view text) {
  const std::size_t length = decimal_number_length(text);
  if (length == 0) return {};
  const std::string number(text.substr(0, length));
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  if (errno == ERANGE && (value == 0.0 || std::isinf(value))) return {DecimalStatus::out_of_range, 0.0, length};
  return {DecimalStatus::ok, value, length};
}

}  // namespace by_c_library

#ifdef __cpp_lib_to_chars
namespace by_cpp_library {

std::string scientific_text(double value, int decimals) {
  std::array<char, 400> text{};
  const std::to_chars_result written =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific, decimals);
  if (written.ec != std::errc{}) return {};
  return std::string(text.data(), written.ptr);
}

ParsedDecimal parse_decimal(std::string_view text) {
  // from_chars takes "inf", "nan" and friends; the grammar does not.
  if (decimal_number_length(text) == 0) return {};
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), value);
  const auto length = static_cast<std::size_t>(result.ptr - text.data());
  if (result.ec == std::errc::result_out_of_range) return {DecimalStatus::out_of_range, 0.0, length};
  if (result.ec != std::errc{}) return {};
  return {DecimalStatus::ok, value, length};
}

}  // namespace by_cpp_library
#endif

#ifdef __cpp_lib_to_chars
namespace way = by_cpp_library;
#else
namespace way = by_c_library;
#endif

std::string scientific_text(double value, int decimals) { return way::scientific_text(value, decimals); }
ParsedDecimal parse_decimal(std::string_view text) { return way::parse_decimal(text); }

}  // namespace quiquadrado::text
