// The console's lines fitted to a terminal narrower or lower than the screen they were written
// for. Where every line fits, nothing changes: each line is a row, a longer one continuing on
// the next rows, cut at the width (typed text always is: it stays where it was typed).
//
// A line whose written text is wider than the terminal is fitted, each step only where the one
// before was not enough:
//   1. Every line moves left by the same number of blanks, so that the rows keep their
//      alignment with one another: as few as make the widest line fit, and no more than the
//      indentation of the lines that are too wide (a line with less loses what it has).
//   2. A framed block still too wide (a row of one repeated character, rows that begin and end
//      with it in the same columns, and that row again) is drawn again as wide as the terminal,
//      each text row inside it at the same fraction of the room left beside it; a text row too
//      long for the box loses its double blanks, then is broken as in 4.
//   3. A rule, a line of one repeated character (----), is shortened to the width.
//   4. Any other line is broken at blanks, filling each row. Never beside an "=", so that a
//      label keeps its value ("qui quadrado =   3.247"), and after a value ("= 0.025 | qui")
//      rather than inside the next label, even where the piece must move left for it. A piece
//      stays in its column where it fits there, else moves left as far as it must, so that a row
//      too long only for its indentation is not broken at all. What follows a value goes on in
//      its own column, moved left as far as it must; what follows any other break starts at the
//      line's indentation. A word longer than the width is cut.
//
// A terminal too low for the rows leaves out rows that hold nothing to read, as few kinds as
// make the rows fit (compact): first runs of empty lines become one, then every empty line, then
// a framed block's empty rows, then rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quiquadrado::terminal {

inline constexpr std::size_t no_offset = std::string_view::npos;

struct SourceLine {
  std::string_view text;               // Windows-1252, typed text included
  std::size_t typed_from = no_offset;  // where its typed text starts, if it has any
};

enum class RowKind : std::uint8_t {
  text,          // written or typed text
  empty,         // an empty line, or one of blanks only
  frame_border,  // the first or the last row of a framed block
  frame_blank,   // a row of a framed block with nothing between its borders
  rule,          // a line of one repeated character, outside any framed block
};

struct FittedRow {
  std::string text;              // at most the width
  std::size_t line = 0;          // the line it shows, or a part of
  RowKind kind = RowKind::text;  // what it holds, for compact()
};

struct FittedLines {
  std::vector<FittedRow> rows;     // every line's rows, in order; each line has at least one
  bool fitted = false;             // a line's written text was wider than the terminal
  std::size_t cursor_row = 0;      // the row of the cursor (an index into rows)
  std::size_t cursor_column = 0;   // and its column
};

// The rows of the lines at this width (at least 1). cursor is an offset into the last line, the
// one being written and typed into: it stands on the row where that offset falls, and after text
// that fills its row exactly it starts a row of its own. With no_offset there is no cursor, and
// the last line is laid out as any other.
FittedLines fit_to_width(const std::vector<SourceLine>& lines, std::size_t width, std::size_t cursor = no_offset);

// The number of the most compact level; level 0 leaves every row in.
inline constexpr int most_compact = 4;

// The indices of the rows kept at a level: 1 leaves out each empty line that follows another,
// 2 every empty line, 3 also a framed block's empty rows, 4 also rules. The rows of the line
// kept_line are always kept; those of left_line never are (either may be no_offset).
std::vector<std::size_t> compact(const std::vector<FittedRow>& rows, int level, std::size_t kept_line,
                                 std::size_t left_line);

}  // namespace quiquadrado::terminal
