// The rule of a typed line, the same for every console: what the user types goes into the line
// as the console shows it. A Tab is eight blanks, refused whole when they do not all fit; the
// line holds at most max_typed_line characters (Windows-1252, one byte each), and a character
// beyond that is refused (a console with a keyboard rings the bell).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quiquadrado::text {

// The longest line the user can type.
inline constexpr std::size_t max_typed_line = 128;
// Blanks a Tab stands for.
inline constexpr std::size_t tab_width = 8;

// Puts the typed character into line at position at (at most line.size()). Answers how many
// characters went in: tab_width for a Tab, 1 for any other character, 0 when refused.
inline std::size_t insert_typed(std::string& line, std::size_t at, char character) {
  const std::size_t width = character == '\t' ? tab_width : 1;
  if (line.size() + width > max_typed_line) return 0;
  if (character == '\t') {
    line.insert(at, tab_width, ' ');
  } else {
    line.insert(at, 1, character);
  }
  return width;
}

// Typed characters appended to the line by the same rule; refused ones are dropped.
inline void append_typed(std::string& line, std::string_view characters) {
  for (const char c : characters) insert_typed(line, line.size(), c);
}

}  // namespace quiquadrado::text
