#include "commands/numbers.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "text/decimal_text.hpp"

namespace quiquadrado::commands {

namespace {

// The digits and decimal exponent of scientific_text's "-d.ddde-XX": value = d.ddd x 10^power.
struct Scientific {
  bool negative = false;
  std::string digits;
  int power = 0;
};

Scientific split_scientific(const std::string& text) {
  Scientific split;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    split.negative = true;
    ++i;
  }
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] != '.') split.digits += text[i];
  }
  if (i < text.size()) {
    ++i;  // 'e'
    if (i < text.size() && text[i] == '+') ++i;  // from_chars takes '-' but not '+'
    std::from_chars(text.data() + i, text.data() + text.size(), split.power);
  }
  return split;
}

// The double that digits x 10^(power - digits + 1) reads as (the magnitude), or NaN when the text
// does not read.
double read_back(const std::string& digits, int power) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += '.' + digits.substr(1);
  text += 'e' + std::to_string(power);
  const text::ParsedDecimal parsed = text::parse_decimal(text);
  if (parsed.status != text::DecimalStatus::ok || parsed.length != text.size()) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return parsed.value;
}

// digits plus or minus one unit in the last place, or "" when that changes their count.
std::string step_last_digit(std::string digits, bool up) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (up ? digits[i] != '9' : digits[i] != '0') {
      digits[i] = static_cast<char>(digits[i] + (up ? 1 : -1));
      if (digits[0] == '0') return {};
      return digits;
    }
    digits[i] = up ? '0' : '9';
  }
  return {};
}

void strip_trailing_zeros(std::string& digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// A C-library formatting of value (LC_NUMERIC stays "C": a decimal point), in a buffer that grows
// until the text fits.
std::string formatted(const char* format, int precision, double value) {
  std::vector<char> text(64);
  for (;;) {
    const int length = std::snprintf(text.data(), text.size(), format, precision, value);
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < text.size()) return std::string(text.data(), static_cast<std::size_t>(length));
    text.resize(static_cast<std::size_t>(length) + 1);
  }
}

// "1.234e-05" as "1.234e-5": the exponent without leading zeros, and without its '+' unless
// keep_plus.
std::string tidy_exponent(const std::string& text, bool keep_plus) {
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::size_t i = e + 1;
  std::string sign;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-' || keep_plus) sign = text[i];
    ++i;
  }
  while (i + 1 < text.size() && text[i] == '0') ++i;
  return mantissa + 'e' + sign + text.substr(i);
}

constexpr double smallest_normal = std::numeric_limits<double>::min();
constexpr double log_ten = 2.302585092994045684;

}  // namespace

ShortestDecimal shortest_decimal(double value) {
  if (value == 0.0) return {false, "0", 1};
  const double magnitude = std::fabs(value);
  for (int significant = 1; significant <= 17; ++significant) {
    const Scientific nearest = split_scientific(text::scientific_text(value, significant - 1));
    const double nearest_value = read_back(nearest.digits, nearest.power);
    if (nearest_value == magnitude) {
      ShortestDecimal shortest{nearest.negative, nearest.digits, nearest.power + 1};
      strip_trailing_zeros(shortest.digits);
      return shortest;
    }
    // The nearest decimal of this length misses; the next one on the far side of the value may
    // still read back, where the interval that rounds to the value is wider on that side (just
    // above a power of two).
    const std::string other = step_last_digit(nearest.digits, nearest_value < magnitude);
    if (!other.empty() && read_back(other, nearest.power) == magnitude) {
      ShortestDecimal shortest{nearest.negative, other, nearest.power + 1};
      strip_trailing_zeros(shortest.digits);
      return shortest;
    }
  }
  // 17 significant digits always read back; not reached.
  const Scientific full = split_scientific(text::scientific_text(value, 16));
  return {full.negative, full.digits, full.power + 1};
}

std::string shortest_text(double value) {
  const ShortestDecimal d = shortest_decimal(value);
  const int k = static_cast<int>(d.digits.size());
  const int n = d.exponent;
  std::string text = d.negative ? "-" : "";
  if (k <= n && n <= 21) {
    text += d.digits + std::string(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    text += d.digits.substr(0, static_cast<std::size_t>(n)) + '.' + d.digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    text += "0." + std::string(static_cast<std::size_t>(-n), '0') + d.digits;
  } else {
    text += d.digits.substr(0, 1);
    if (k > 1) text += '.' + d.digits.substr(1);
    text += n - 1 >= 0 ? "e+" : "e-";
    text += std::to_string(std::abs(n - 1));
  }
  return text;
}

std::string fixed_text(double value, int decimals) {
  std::string text = formatted("%.*f", std::max(decimals, 0), value);
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string number_text(double value, Precision precision) {
  if (precision.full || value == 0.0) return shortest_text(value);
  int decimals = precision.decimals;
  const double magnitude = std::fabs(value);
  if (magnitude < 1.0) {
    // 0.0000393 = 0.393e-4: four zeros after the point before the first significant digit.
    const ShortestDecimal d = shortest_decimal(magnitude);
    decimals += -d.exponent;
  }
  return fixed_text(value, decimals);
}

std::string p_value_text(double p_value, double log_p_value, Precision precision) {
  if (std::isnan(p_value)) return {};
  if (p_value >= 1e-4) {
    return precision.full ? shortest_text(p_value) : fixed_text(p_value, std::max(precision.decimals, 4));
  }
  if (p_value >= smallest_normal) {
    return precision.full ? shortest_text(p_value) : tidy_exponent(formatted("%.*e", 3, p_value), false);
  }
  if (!std::isfinite(log_p_value)) return p_value == 0.0 ? "0" : shortest_text(p_value);
  // Underflowed: p = m x 10^e with log10 p = log p / ln 10.
  const double log10_p = log_p_value / log_ten;
  double power = std::floor(log10_p);
  std::string mantissa = fixed_text(std::pow(10.0, log10_p - power), 3);
  if (mantissa.starts_with("10")) {  // 9.9996 rounds up to the next power of ten
    mantissa = "1.000";
    power += 1.0;
  }
  return mantissa + "e" + fixed_text(power, 0);
}

std::string decimal_comma(std::string text) {
  const std::size_t point = text.find('.');
  if (point != std::string::npos && point < text.find('e')) text[point] = ',';
  return text;
}

}  // namespace quiquadrado::commands
