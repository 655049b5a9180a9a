// Numbers as the commands write them: the shortest decimal that reads back to the same double
// (JSON, and full precision everywhere), a fixed number of decimals for people, the p-value that
// is never written as 0, and the decimal comma. Pure functions; every digit is correctly rounded
// (text/decimal_text.hpp's conversions, both ways).
#pragma once

#include <string>

namespace quiquadrado::commands {

// A finite double as the fewest significant digits that read back to it (the nearest of those,
// when several do): value = 0.d1d2...dk x 10^exponent, d1 != 0; zero is "0" with exponent 1.
struct ShortestDecimal {
  bool negative = false;
  std::string digits;  // '0' to '9', no trailing zeros
  int exponent = 0;    // the power of ten just above the first digit's place
};
ShortestDecimal shortest_decimal(double value);

// The shortest decimal of a finite value, written as ECMAScript's Number::toString (and so
// JavaScript's JSON.stringify) writes it: plain from 1e-6 up to below 1e21 ("0.05", "18",
// "20.483177350807388"), else "d.ddde+XX" or "d.ddde-XX"; "-0" is "0". A decimal point, never a
// comma: the caller swaps it (decimal_comma).
std::string shortest_text(double value);

// value (finite) rounded to `decimals` places (0 or more), plain: "-0.0500", "18.0000"; a value
// that rounds to zero has no minus sign.
std::string fixed_text(double value, int decimals);

// How many digits a number written for people gets: the shortest decimal (full), or `decimals`
// places, with as many more as make `decimals` significant digits for a number below 1 (so that
// 0.0000393 is 0.00003927 and not 0.0000 at 4 places).
struct Precision {
  bool full = true;
  int decimals = 4;
};
std::string number_text(double value, Precision precision);

// A p-value for people, never "0": from 1e-4 up with the precision's places (at least 4) or in
// full; below that, and wherever p_value is 0 or subnormal, 4 significant digits times a power of
// ten ("1.234e-400"), the digits taken from log_p_value (its natural logarithm) when p_value has
// underflowed. NaN gives "".
std::string p_value_text(double p_value, double log_p_value, Precision precision);

// text with its decimal point (the one '.' before any exponent) as a comma.
std::string decimal_comma(std::string text);

}  // namespace quiquadrado::commands
