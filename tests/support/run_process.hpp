// What the tests that run the built program share: reading what it wrote back as the rows of
// its screen.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace quiquadrado::test_support {

// The rows of a screen written as text: the text cut at each newline; a last row without one
// counts too.
inline std::vector<std::string> rows_of(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream lines(text);
  for (std::string row; std::getline(lines, row);) rows.push_back(row);
  return rows;
}

}  // namespace quiquadrado::test_support
