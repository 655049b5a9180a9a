// The typed-line rule that every console shares: Tab as eight blanks refused whole, 128
// characters at most.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "text/typed_line.hpp"

namespace quiquadrado::text {
namespace {

TEST(TypedLine, CharactersAndTabsUpToTheLimit) {
  struct Case {
    std::size_t length;  // characters in the line before
    std::size_t at;      // where the character goes
    char character;
    std::size_t taken;   // what insert_typed answers
  };
  const Case cases[] = {
      {0, 0, 'x', 1},   {127, 127, 'x', 1}, {128, 128, 'x', 0}, {128, 0, 'x', 0},
      {0, 0, '\t', 8},  {120, 120, '\t', 8}, {121, 121, '\t', 0}, {127, 0, '\t', 0},
      {5, 2, 'y', 1},   {5, 2, '\t', 8},
  };
  for (const Case& c : cases) {
    std::string line(c.length, 'a');
    std::string expected = line;
    if (c.taken > 0) expected.insert(c.at, c.taken, c.character == '\t' ? ' ' : c.character);
    EXPECT_EQ(insert_typed(line, c.at, c.character), c.taken) << c.length << " " << int{c.character};
    EXPECT_EQ(line, expected) << c.length << " " << int{c.character};
  }
}

TEST(TypedLine, AppendDropsWhatDoesNotFit) {
  std::string line;
  append_typed(line, std::string(125, 'a') + "\tbcdef");
  EXPECT_EQ(line, std::string(125, 'a') + "bcd");
  EXPECT_EQ(line.size(), max_typed_line);
}

}  // namespace
}  // namespace quiquadrado::text
