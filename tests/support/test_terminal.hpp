// A small terminal for the tests and the terminal fuzz target: it takes the bytes the console
// sends and keeps what a real terminal would show, cell by cell, so that a test can look at the
// screen instead of at the bytes. It knows exactly the sequences the console uses (CUP, SGR,
// DECTCEM, mouse reporting, the window operation and BEL) with autowrap off, and throws
// std::runtime_error on any other, on a cursor or a character outside the screen, and on any
// other control character. It reads the forms as a terminal does, independently of
// terminal/sequences.hpp, so that a wrong sequence there is seen here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/escaped.hpp"
#include "terminal/frame.hpp"

namespace quiquadrado::terminal::testing {

struct ScreenCell {
  std::string text = " ";  // the character's bytes as sent
  std::string sgr;         // the SGR sequence in force when it was written ("" for none yet)
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

class TestTerminal {
 public:
  TestTerminal(std::size_t columns, std::size_t rows) { resize(columns, rows); }

  // A resize keeps the cells that still fit, as the alternate screen of xterm does.
  void resize(std::size_t columns, std::size_t rows) {
    std::vector<std::vector<ScreenCell>> cells(rows, std::vector<ScreenCell>(columns));
    for (std::size_t r = 0; r < rows && r < cells_.size(); ++r) {
      for (std::size_t c = 0; c < columns && c < cells_[r].size(); ++c) cells[r][c] = cells_[r][c];
    }
    cells_ = std::move(cells);
    columns_ = columns;
    rows_ = rows;
    row_ = std::min(row_, rows_ - 1);
    column_ = std::min(column_, columns_ - 1);
    past_edge_ = false;
  }

  void receive(std::string_view bytes) {
    for (const char c : bytes) take(static_cast<unsigned char>(c));
  }

  std::size_t columns() const { return columns_; }
  std::size_t rows() const { return rows_; }
  const ScreenCell& cell(std::size_t row, std::size_t column) const { return cells_.at(row).at(column); }
  std::size_t cursor_row() const { return row_; }
  std::size_t cursor_column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  int bells() const { return bells_; }
  int window_operations() const { return window_operations_; }
  // Mouse reporting on, in SGR form: both modes set, and off only both cleared.
  bool reports_mouse() const { return mouse_clicks_ && mouse_sgr_; }
  bool mouse_off() const { return !mouse_clicks_ && !mouse_sgr_; }
  // Bytes are one character each (a one-byte codeset), not UTF-8.
  void use_one_byte_characters() { utf8_ = false; }

  // A row's characters as UTF-8, trailing blanks dropped.
  std::string row_text(std::size_t row) const {
    std::string text;
    for (const ScreenCell& cell : cells_.at(row)) text += cell.text;
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // The row that contains text, or rows() when none does.
  std::size_t find_row(std::string_view text) const {
    for (std::size_t r = 0; r < rows_; ++r) {
      if (row_text(r).find(text) != std::string::npos) return r;
    }
    return rows_;
  }
  // The column (counted in cells) where text starts on row, or columns() when it does not.
  std::size_t column_of(std::size_t row, std::string_view text) const {
    const std::vector<ScreenCell>& cells = cells_.at(row);
    for (std::size_t c = 0; c + text.size() <= cells.size(); ++c) {
      std::size_t i = 0;
      while (i < text.size() && cells[c + i].text == std::string(1, text[i])) ++i;
      if (i == text.size()) return c;
    }
    return columns_;
  }
  // Every row, for failure messages.
  std::string dump() const {
    std::string text;
    for (std::size_t r = 0; r < rows_; ++r) {
      text += '|';
      text += row_text(r);
      text += '\n';
    }
    return text;
  }

  // How the screen differs from what the frame asks for, as the renderer would send it; empty
  // when every cell and the cursor are as the frame says.
  std::string mismatch(const Frame& frame, const FrameRenderer& renderer, std::string_view console_sgr) const {
    if (frame.width() != columns_ || frame.height() != rows_) {
      return "size " + std::to_string(columns_) + "x" + std::to_string(rows_) + ", frame " +
             std::to_string(frame.width()) + "x" + std::to_string(frame.height());
    }
    for (std::size_t r = 0; r < rows_; ++r) {
      for (std::size_t c = 0; c < columns_; ++c) {
        const Cell& wanted = frame.at(r, c);
        const ScreenCell expected{std::string(renderer.cell_bytes(wanted)),
                                  std::string(style_sequence(wanted.style, console_sgr))};
        if (cells_[r][c] != expected) {
          return "cell " + std::to_string(r) + "," + std::to_string(c) + " is '" + cells_[r][c].text + "' " +
                 printable(cells_[r][c].sgr) + ", expected '" + expected.text + "' " + printable(expected.sgr) +
                 "\n" + dump();
        }
      }
    }
    if (frame.cursor_visible != cursor_visible_) return "cursor visibility";
    if (frame.cursor_visible && (frame.cursor_row != row_ || frame.cursor_column != column_)) {
      return "cursor at " + std::to_string(row_) + "," + std::to_string(column_) + ", expected " +
             std::to_string(frame.cursor_row) + "," + std::to_string(frame.cursor_column);
    }
    return {};
  }

  static std::string printable(std::string_view bytes) { return quiquadrado::testing::escaped(bytes); }

 private:
  void take(unsigned char byte) {
    if (!sequence_.empty()) {
      sequence_ += static_cast<char>(byte);
      if (sequence_.size() == 2) {
        if (byte != '[') fail(std::string("escape sequence ").append(printable(sequence_)));
        return;
      }
      if (byte >= 0x40 && byte <= 0x7e) {
        act(sequence_);
        sequence_.clear();
      } else if (sequence_.size() >= longest_sequence) {
        fail(std::string("overlong sequence ").append(printable(sequence_)));
      }
      return;
    }
    if (byte == 0x1b) {
      flush_character();
      sequence_.assign(1, '\x1b');
      return;
    }
    if (byte == 0x07) {
      ++bells_;
      return;
    }
    if (byte < 0x20 || byte == 0x7f) fail(std::string("control character ").append(std::to_string(byte)));
    // UTF-8 or one-byte characters: a character ends where the next one starts.
    if (byte >= 0x80 && byte <= 0xbf && !character_.empty() && utf8_) {
      character_ += static_cast<char>(byte);
    } else {
      flush_character();
      character_ = std::string(1, static_cast<char>(byte));
    }
    if (!utf8_ || complete_utf8()) flush_character();
  }

  bool complete_utf8() const {
    const auto lead = static_cast<unsigned char>(character_[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    return character_.size() >= length;
  }

  void flush_character() {
    if (character_.empty()) return;
    // Autowrap off: the last column keeps the cursor, and a second character there would
    // overwrite the first; the console never writes past the edge.
    if (past_edge_) fail("character beyond the last column");
    cells_[row_][column_] = ScreenCell{character_, pen_};
    character_.clear();
    if (column_ + 1 < columns_) {
      ++column_;
    } else {
      past_edge_ = true;
    }
  }

  void act(const std::string& sequence) {
    const std::string body = sequence.substr(2, sequence.size() - 3);
    const char final_byte = sequence.back();
    if (final_byte == 'm') {
      pen_ = sequence;
    } else if (final_byte == 'H') {
      const std::size_t semicolon = body.find(';');
      if (semicolon == std::string::npos) fail("CUP " + body);
      const std::size_t row = std::stoul(body.substr(0, semicolon));
      const std::size_t column = std::stoul(body.substr(semicolon + 1));
      if (row < 1 || row > rows_ || column < 1 || column > columns_) fail("CUP outside the screen: " + body);
      row_ = row - 1;
      column_ = column - 1;
      past_edge_ = false;
    } else if (body == "?25" && (final_byte == 'l' || final_byte == 'h')) {
      cursor_visible_ = final_byte == 'h';
    } else if (body == "9;1" && final_byte == 't') {
      ++window_operations_;
    } else if ((body == "?1000" || body == "?1006") && (final_byte == 'h' || final_byte == 'l')) {
      (body == "?1000" ? mouse_clicks_ : mouse_sgr_) = final_byte == 'h';
    } else {
      fail(std::string("sequence ").append(printable(sequence)));
    }
  }

  [[noreturn]] static void fail(const std::string& what) { throw std::runtime_error("unexpected " + what); }

  static constexpr std::size_t longest_sequence = 64;  // longer is no sequence of the console's

  std::vector<std::vector<ScreenCell>> cells_;
  std::size_t columns_ = 0;
  std::size_t rows_ = 0;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  bool cursor_visible_ = true;
  bool past_edge_ = false;     // a character filled the last column; the cursor has not moved since
  bool mouse_clicks_ = false;  // mode 1000: button presses reported
  bool mouse_sgr_ = false;     // mode 1006: reported in SGR form
  std::string pen_;        // the SGR in force
  std::string sequence_;   // an escape sequence being read
  std::string character_;  // a UTF-8 character being read
  bool utf8_ = true;
  int bells_ = 0;
  int window_operations_ = 0;
};

}  // namespace quiquadrado::terminal::testing
