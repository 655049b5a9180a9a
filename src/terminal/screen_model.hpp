// What the console shows, without any escape sequence: the lines written since the last clear
// (Windows-1252 text) and the text being typed at the end of the last one. Text is always
// written at the cursor, which is always at the end of the last line. Laying the lines out for a
// width and height gives the rows of the view: a line longer than the width continues on the
// next rows, and when the rows outgrow the height the view scrolls so that the cursor's row is
// its last row. A terminal narrower or lower than the lines need gets them fitted to it
// (fitting.hpp); where they fit, the rows are the lines themselves. A resize lays the same lines
// out again, so nothing is ever lost to it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quiquadrado::terminal {

struct View {
  std::vector<std::string> rows;  // exactly the height's rows, top first; each at most the width
  std::size_t first_row = 0;      // scroll position: rows of the laid-out text above the view
  std::size_t cursor_row = 0;     // 0-based row of the cursor in the view
  std::size_t cursor_column = 0;  // 0-based column of the cursor
  std::size_t last_used_row = 0;  // 0-based row of the last row that holds written text
};

// What the view leaves to others and keeps in sight.
struct ViewNeeds {
  // Rows at the bottom that the text leaves free (for a box, the status line).
  std::size_t free_rows = 0;
  // The cursor is shown: its row stays in the view. Else an empty last line takes no row, and
  // the view keeps first_unseen_line and the lines after it in sight: when they do not all fit,
  // it starts with it.
  bool cursor = true;
  // The first line written since the user last answered, which nobody has read yet.
  std::size_t first_unseen_line = 0;
};

class ScreenModel {
 public:
  void write_text(std::string_view text) { lines_.back() += text; }
  // A line the user typed, at the end of the last line: shown as it was typed, continued on
  // the next rows where it reaches the width, never moved or broken to fit.
  void write_typed(std::string_view text);
  void line_break() {
    lines_.emplace_back();
    typed_from_.push_back(std::string_view::npos);
  }
  void clear() {
    lines_.assign(1, std::string());
    typed_from_.assign(1, std::string_view::npos);
  }

  // The lines since the last clear; the last one is where the cursor is (empty after a break).
  const std::vector<std::string>& lines() const noexcept { return lines_; }

  // The view at this size, with typing shown at the cursor (the line being edited) and the
  // cursor typing_cursor characters into it (at its end by default). The view scrolls so that
  // the end of the typing is on its last row, or further back when the cursor would be above it.
  // Where the rows do not fit the height less the free rows, as few kinds of rows as make them
  // fit are left out (compact() in fitting.hpp), or all of those kinds where nothing makes them fit.
  View layout(std::size_t width, std::size_t height, std::string_view typing = {},
              std::size_t typing_cursor = std::string_view::npos, const ViewNeeds& needs = {}) const;

  // The text as it is left on a terminal this wide when the console closes, typing included,
  // without the empty line of the cursor: the lines themselves where the written text of each
  // fits the width (the terminal continues a longer one on its next rows), else the rows of the
  // lines fitted to the width (none left out).
  std::vector<std::string> final_text(std::size_t width, std::string_view typing = {}) const;

 private:
  std::vector<std::string> lines_{std::string()};  // never empty: the last line holds the cursor
  std::vector<std::size_t> typed_from_{std::string_view::npos};  // per line: where typed text starts
};

}  // namespace quiquadrado::terminal
