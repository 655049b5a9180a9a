// The console's line editing, free of any platform: keys in, the typed line, its cursor and what
// to do about it out. Typed characters and a Tab's eight blanks go in at the cursor; the line
// holds at most 128 characters and further keys only ring the bell (text/typed_line.hpp).
// Left/Right (Ctrl-B/Ctrl-F) move the cursor, Home/End (Ctrl-A/Ctrl-E) jump; Backspace removes
// the character before the cursor, Delete (and Ctrl-D on a line that is not empty) the one under
// it; Ctrl-U, Ctrl-K and Ctrl-W kill to the start, to the end and the word before the cursor.
// Enter ends the line; Ctrl-D on an empty line means that no line can be delivered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "terminal/keys.hpp"

namespace quiquadrado::terminal {

enum class EditResult : std::uint8_t {
  unchanged,  // nothing to show
  changed,    // the line or the cursor changed: show it again
  bell,       // refused: ring the bell
  done,       // Enter: the line is complete
  no_line,    // Ctrl-D on an empty line: no line can be delivered
};

class LineEditor {
 public:
  EditResult apply(const Key& key);
  const std::string& line() const noexcept { return line_; }
  // Where the next character goes: 0 (before the first) to line().size() (after the last).
  std::size_t cursor() const noexcept { return cursor_; }
  void clear() noexcept {
    line_.clear();
    cursor_ = 0;
  }

 private:
  EditResult insert(char character);
  EditResult move_left();
  EditResult move_right();
  EditResult move_home();
  EditResult move_end();
  EditResult erase_before();
  EditResult erase_under();
  EditResult kill_to_start();
  EditResult kill_to_end();
  EditResult kill_word();
  EditResult end_of_input();

  std::string line_;        // the line so far, Windows-1252
  std::size_t cursor_ = 0;  // the cursor's place in line_
};

}  // namespace quiquadrado::terminal
