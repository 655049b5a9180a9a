// Bytes as a test shows them: printable ASCII as it is, every other byte (and the backslash) as
// \xNN, so that a failed comparison tells every byte. A text longer than longest shows its two
// ends around its length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quiquadrado::testing {

inline std::string escaped(std::string_view bytes, std::size_t longest = 300) {
  if (bytes.size() > longest) {
    return escaped(bytes.substr(0, longest / 2), longest) + "...(" + std::to_string(bytes.size()) + " bytes)..." +
           escaped(bytes.substr(bytes.size() - longest / 2), longest);
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '\\') {
      text += c;
    } else {
      text += "\\x";
      text += hex[byte >> 4];
      text += hex[byte & 0xf];
    }
  }
  return text;
}

}  // namespace quiquadrado::testing
