// The lines fitted to a terminal narrower or lower than they need: the common move left, the
// breaks that keep a label with its value, framed blocks drawn again, rules shortened, typed
// text left as typed, and the rows left out to fit the height. Each expected row is worked out
// by hand from the rules in terminal/fitting.hpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/fitting.hpp"

namespace quiquadrado::terminal {
namespace {

std::vector<SourceLine> untyped(const std::vector<std::string>& lines) {
  std::vector<SourceLine> sources;
  for (const std::string& line : lines) sources.push_back({line, no_offset});
  return sources;
}

std::vector<std::string> texts(const FittedLines& fitted) {
  std::vector<std::string> rows;
  for (const FittedRow& row : fitted.rows) rows.push_back(row.text);
  return rows;
}

std::string shown(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += "|" + row + "|\n";
  return text;
}

// Lines that fit are their own rows; a line too wide is fitted by the first rule that is enough.
TEST(Fitting, EachLineByTheFirstRuleThatIsEnough) {
  const struct {
    std::string_view what;
    std::vector<std::string> lines;
    std::size_t width;
    std::vector<std::string> rows;
  } cases[] = {
      {"everything fits: nothing changes", {"      abc", "   de", "", "f"}, 9, {"      abc", "   de", "", "f"}},
      {"3 too wide, 6 blanks of indentation: every line 3 to the left, as far as it has blanks",
       {"      abcdefghij", "   xy", "  z", "", "q"}, 13, {"   abcdefghij", "xy", "z", "", "q"}},
      {"8 too wide: no further left than the 6 blanks, then the word is cut",
       {"      abcdefghij", "   xy"}, 8, {"abcdefgh", "ij", "xy"}},
      {"the common move stops at the least indented line too wide; a row still too long only for its "
       "indentation moves left instead of breaking",
       {"  aaaaaaaaaa", "        bb cc dd"}, 10, {"aaaaaaaaaa", "  bb cc dd"}},
      {"broken at the last blank that fits, the rest at the line's indentation",
       {"xxxxxxxxxxxxx", "  one two three four"}, 12, {"xxxxxxxxxxxx", "x", "  one two", "  three four"}},
      {"moved left as far as it must, not further",
       {std::string(50, 'x'), "          1 - alfa/2 = 0.975 qui quadrado =  20.483"}, 45,
       {std::string(45, 'x'), std::string(5, 'x'), "    1 - alfa/2 = 0.975 qui quadrado =  20.483"}},
      {"after a value rather than inside the next label; the rest in its column, moved left to fit",
       {"Para 10 e alfa/2 = 0.025 qui quadrado =   3.247"}, 30,
       {"Para 10 e alfa/2 = 0.025", "        qui quadrado =   3.247"}},
      {"never beside an '=': before the label when the value does not fit",
       {"Para 10 e alfa/2 = 0.025 qui quadrado =   3.247"}, 22,
       {"Para 10 e", "alfa/2 = 0.025", "qui quadrado =   3.247"}},
      {"a rule is shortened to the width", {"abcdefgh", "   ------"}, 7, {"abcdefg", "h", "   ----"}},
      {"a framed block that fits after the move is kept",
       {"  **********", "  *        *", "  * ab cd  *", "  **********"}, 10,
       {"**********", "*        *", "* ab cd  *", "**********"}},
      {"a framed block drawn again: its margin kept, the text broken inside it",
       {"  **********", "  *        *", "  * ab cd  *", "  **********"}, 8,
       {"********", "*      *", "* ab   *", "* cd   *", "********"}},
      {"a framed row at the same fraction of the room beside it: 8 of 15 blanks left of it, 2 of 5",
       {"**********************", "*         abc        *", "**********************", "xxxxxxxxxxxxxx"}, 12,
       {"************", "*   abc    *", "************", "xxxxxxxxxxxx", "xx"}},
      {"a framed row too long loses its double blanks before it is broken",
       {"****************", "* ab    cd  ef *", "****************", "0123456789abcdef"}, 12,
       {"************", "* ab cd ef *", "************", "0123456789ab", "cdef"}},
      {"a row like a frame's but for its indentation ends the block: no frame, every line as itself",
       {"  ******", " *    *", "  ******"}, 5, {" ****", "*", "*", " ****"}},
  };
  for (const auto& c : cases) {
    const FittedLines fitted = fit_to_width(untyped(c.lines), c.width);
    EXPECT_EQ(texts(fitted), c.rows) << c.what << "\n" << shown(texts(fitted));
    for (const FittedRow& row : fitted.rows) EXPECT_LE(row.text.size(), c.width) << c.what;
  }
}

// Typed text stays where it was typed: it is never moved or broken, and never makes the lines
// move; it continues on the next rows where it reaches the width.
TEST(Fitting, TypedTextIsLeftAsTyped) {
  const struct {
    std::string_view what;
    std::vector<SourceLine> lines;
    std::size_t width;
    std::vector<std::string> rows;
    bool fitted;
  } cases[] = {
      {"the written text fits: typed text cut at the width, nothing moved",
       {{"      row", no_offset}, {"   Entre --> 123456789012", 13}}, 16,
       {"      row", "   Entre --> 123", "456789012"}, false},
      {"the written text too wide: it is fitted, the typed text follows its last piece",
       {{"      row", no_offset}, {"   Entre com o --> 1234567", 19}}, 14,
       {"   row", "Entre com o", "--> 1234567"}, true},
      {"typed blanks are typed text: they are not taken for indentation",
       {{"      abcdefghij", no_offset}, {"     x", 0}}, 13, {"   abcdefghij", "     x"}, true},
  };
  for (const auto& c : cases) {
    const FittedLines fitted = fit_to_width(c.lines, c.width);
    EXPECT_EQ(texts(fitted), c.rows) << c.what << "\n" << shown(texts(fitted));
    EXPECT_EQ(fitted.fitted, c.fitted) << c.what;
  }
}

// The cursor, at an offset of the last line, lands where that character is shown; after text
// that fills its row exactly it starts a row of its own.
TEST(Fitting, TheCursorFollowsTheLastLine) {
  const struct {
    std::vector<std::string> lines;
    std::size_t width;
    std::size_t cursor;
    std::size_t row, column;
  } cases[] = {
      {{"abc", "   Entre --> 0.0512"}, 16, 19, 2, 3},         // at the end, on the wrapped row
      {{"abc", "   Entre --> 0.0512"}, 16, 13, 1, 13},        // on the typing's first character
      {{"abc", "0123456789"}, 10, 10, 2, 0},                  // the row filled: a row of its own
      {{"      abcdefghij", "   Entre --> 5"}, 13, 14, 1, 11},  // moved 3 left with every line
      {{"   Entre com o --> 12"}, 14, 21, 1, 6},             // after the broken prompt's last piece
      {{""}, 5, 0, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<SourceLine> lines = untyped(c.lines);
    const std::size_t typed_at = c.lines.back().find("--> ");
    lines.back().typed_from = typed_at == std::string::npos ? c.lines.back().size() : typed_at + 4;
    const FittedLines fitted = fit_to_width(lines, c.width, c.cursor);
    EXPECT_EQ(fitted.cursor_row, c.row) << c.lines.back() << " at " << c.cursor << "\n" << shown(texts(fitted));
    EXPECT_EQ(fitted.cursor_column, c.column) << c.lines.back() << " at " << c.cursor;
  }
}

// A label and its value share a row at every width they fit in; no row is wider than the
// terminal, and the words come out whole and in order.
TEST(Fitting, ALabelKeepsItsValueAtEveryWidth) {
  const std::vector<std::string> lines = {
      "                   Para  10 graus de liberdade e alfa/2 = 0.025 qui quadrado =   3.247",
      "                                             1 - alfa/2 = 0.975 qui quadrado =  20.483",
  };
  const std::vector<std::string_view> groups = {"alfa/2 = 0.025", "qui quadrado =   3.247", "1 - alfa/2 = 0.975",
                                                "qui quadrado =  20.483"};
  const auto words = [](const std::vector<std::string>& rows) {
    std::vector<std::string> all;
    for (const std::string& row : rows) {
      for (std::size_t at = row.find_first_not_of(' '); at != std::string::npos;
           at = row.find_first_not_of(' ', row.find(' ', at))) {
        all.push_back(row.substr(at, row.find(' ', at) - at));
      }
    }
    return all;
  };
  for (std::size_t width = 22; width <= 100; ++width) {
    const std::vector<std::string> rows = texts(fit_to_width(untyped(lines), width));
    for (const std::string& row : rows) EXPECT_LE(row.size(), width) << width;
    EXPECT_EQ(words(rows), words(lines)) << width << "\n" << shown(rows);
    for (const std::string_view group : groups) {
      bool whole = false;
      for (const std::string& row : rows) whole = whole || row.find(group) != std::string::npos;
      EXPECT_TRUE(whole) << "'" << group << "' split at " << width << "\n" << shown(rows);
    }
    // Both lines move left by up to their 19 blanks in common; below 67 columns the first (67
    // characters then) is broken once, after its first value, and the second, too long only
    // for its 26 blanks left, moves further left whole.
    if (width >= 67) {
      EXPECT_EQ(rows.size(), 2u) << width;
    } else if (width >= 44) {
      EXPECT_EQ(rows.size(), 3u) << width << "\n" << shown(rows);
    }
  }
}

TEST(Fitting, RowsAreToldByWhatTheyHold) {
  const std::vector<std::string> lines = {"**********", "*        *", "* ab     *", "**********", "", "   ", "-----",
                                          "text", "*****"};
  const FittedLines fitted = fit_to_width(untyped(lines), 20);
  std::vector<RowKind> kinds;
  for (const FittedRow& row : fitted.rows) kinds.push_back(row.kind);
  EXPECT_EQ(kinds, (std::vector<RowKind>{RowKind::frame_border, RowKind::frame_blank, RowKind::text,
                                         RowKind::frame_border, RowKind::empty, RowKind::empty, RowKind::rule,
                                         RowKind::text, RowKind::rule}));
  for (std::size_t i = 0; i < fitted.rows.size(); ++i) EXPECT_EQ(fitted.rows[i].line, i);
}

// Each level leaves out one more kind of row; the kept line always stays, the left line never.
TEST(Fitting, CompactLeavesOutOneMoreKindAtEachLevel) {
  const RowKind kinds[] = {RowKind::text,         RowKind::empty,       RowKind::empty, RowKind::empty,
                           RowKind::frame_border, RowKind::frame_blank, RowKind::text,  RowKind::frame_border,
                           RowKind::rule,         RowKind::empty,       RowKind::text};
  std::vector<FittedRow> rows;
  for (std::size_t i = 0; i < std::size(kinds); ++i) rows.push_back({"", i, kinds[i]});
  const struct {
    int level;
    std::size_t kept_line, left_line;
    std::vector<std::size_t> kept;
  } cases[] = {
      {0, no_offset, no_offset, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {1, no_offset, no_offset, {0, 1, 4, 5, 6, 7, 8, 9, 10}},
      {2, no_offset, no_offset, {0, 4, 5, 6, 7, 8, 10}},
      {3, no_offset, no_offset, {0, 4, 6, 7, 8, 10}},
      {4, no_offset, no_offset, {0, 4, 6, 7, 10}},
      {4, 9, no_offset, {0, 4, 6, 7, 9, 10}},
      {4, no_offset, 10, {0, 4, 6, 7}},
      {0, no_offset, 2, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compact(rows, c.level, c.kept_line, c.left_line), c.kept) << "level " << c.level;
  }
}

}  // namespace
}  // namespace quiquadrado::terminal
