// What the fuzz targets share: a check that stops the run with the offending input shown, so
// that libFuzzer (or the corpus replay) reports it as a crash and keeps the input.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/escaped.hpp"

namespace quiquadrado::fuzz {

// The bytes with everything outside printable ASCII as \xNN; long texts are cut in the middle.
inline std::string shown(std::string_view bytes) { return testing::escaped(bytes); }

// Stops the process when a property does not hold. The detail is a callable that returns the
// text to show; it runs only when the property fails, so that passing checks cost nothing.
template <typename Detail>
void require(bool holds, std::string_view property, std::string_view input, const Detail& detail) {
  if (holds) return;
  const std::string text = detail();
  std::fprintf(stderr, "\nproperty violated: %.*s\ninput: \"%s\"\n%s\n",
               static_cast<int>(property.size()), property.data(), shown(input).c_str(), text.c_str());
  std::abort();
}

inline void require(bool holds, std::string_view property, std::string_view input) {
  require(holds, property, input, [] { return std::string(); });
}

}  // namespace quiquadrado::fuzz
