/*
 * Frame keeps its cells row by row and clips every write at its edges. FrameRenderer remembers the
 * frame it last drew and what it knows of the terminal's style, cursor position and cursor
 * visibility. update compares the next frame with that memory and sends each changed row as one
 * run, then places the cursor and shows or hides it. invalidate forgets that memory, so the next
 * update draws every cell and sends style and position again. The bytes for each Windows-1252
 * character come from a 256-entry table built once from the codeset.
 */
#include "terminal/frame.hpp"

#include <algorithm>
#include <utility>

#include "terminal/sequences.hpp"

namespace quiquadrado::terminal {

namespace {

struct GlyphBytes {
  std::string_view utf8;   // the line-drawing character
  std::string_view ascii;  // where the codeset has none
};

// Glyph::text has no glyph of its own and gets a blank here; cell_bytes only calls this for the
// other glyphs.
GlyphBytes glyph_bytes(Glyph glyph) {
  switch (glyph) {
    case Glyph::horizontal: return {"\xe2\x94\x80", "-"};    // U+2500
    case Glyph::vertical: return {"\xe2\x94\x82", "|"};      // U+2502
    case Glyph::top_left: return {"\xe2\x94\x8c", "+"};      // U+250C
    case Glyph::top_right: return {"\xe2\x94\x90", "+"};     // U+2510
    case Glyph::bottom_left: return {"\xe2\x94\x94", "+"};   // U+2514
    case Glyph::bottom_right: return {"\xe2\x94\x98", "+"};  // U+2518
    case Glyph::left_tee: return {"\xe2\x94\x9c", "+"};      // U+251C
    case Glyph::right_tee: return {"\xe2\x94\xa4", "+"};     // U+2524
    case Glyph::text: break;
  }
  return {" ", " "};
}

// A control character's symbol of the Control Pictures block (U+2400 + code, U+2421 for DEL),
// in UTF-8.
std::string control_picture(unsigned char code) {
  // The symbol is U+2400 plus the code, so the last UTF-8 byte is 0x80 plus the code: 0x0a gives
  // E2 90 8A. DEL is the exception and ends in 0xa1.
  const unsigned char last = code == 0x7f ? 0xa1 : static_cast<unsigned char>(0x80 + code);
  return std::string{'\xe2', '\x90', static_cast<char>(last)};
}

}  // namespace

// Both sizes are raised to at least 1, so update's height() - 1 and width() - 1 can never wrap
// around.
Frame::Frame(std::size_t width, std::size_t height)
    : width_(std::max<std::size_t>(width, 1)), height_(std::max<std::size_t>(height, 1)), cells_(width_ * height_) {}

void Frame::put_text(std::size_t row, std::size_t column, std::string_view text, Style style) {
  if (row >= height_) return;
  // The loop stops at the right edge, so a column at or beyond the width writes nothing.
  for (std::size_t i = 0; i < text.size() && column + i < width_; ++i) {
    at(row, column + i) = Cell{text[i], Glyph::text, style};
  }
}

void Frame::fill(std::size_t row, std::size_t column, std::size_t count, Cell cell) {
  if (row >= height_) return;
  // A start column at or beyond the width, or a count of 0, leaves the row untouched.
  for (std::size_t c = column; c < width_ && c - column < count; ++c) at(row, c) = cell;
}

std::string Frame::row_text(std::size_t row) const {
  std::string text;
  for (std::size_t c = 0; c < width_; ++c) {
    const Cell& cell = at(row, c);
    text += cell.glyph == Glyph::text ? cell.character : '#';
  }
  return text;
}

// Without colours, only reset, reverse video and bold are used; the console's own SGR is ignored.
std::string_view style_sequence(Style style, std::string_view console_colours, Colours colours) {
  if (colours == Colours::none) {
    switch (style) {
      case Style::console:
      case Style::box: return sequences::reset_attributes;
      case Style::box_title:
      case Style::focused_button:
      case Style::status: return sequences::reversed;
      case Style::error_icon:
      case Style::warning_icon: return sequences::bold;
    }
    // Reached only by a value outside the enumeration.
    return sequences::reset_attributes;
  }
  // Bright colours (90-107) follow their plain ones, for terminals that know them.
  switch (style) {
    case Style::console: return console_colours;
    case Style::box: return sequences::black_on_light_grey;
    case Style::box_title: return sequences::bold_white_on_blue;
    case Style::error_icon: return sequences::bold_white_on_red;
    case Style::warning_icon: return sequences::black_on_yellow;
    case Style::focused_button: return sequences::reversed_black_on_light_grey;  // light on black
    case Style::status: return sequences::black_on_light_grey;
  }
  return console_colours;
}

FrameRenderer::FrameRenderer(text::Codeset codeset, Colours colours)
    : line_drawing_(codeset == text::Codeset::utf8), colours_(colours), console_colours_(sequences::reset_attributes) {
  // Control bytes and DEL become their Control Pictures under UTF-8 and '?' otherwise. Every other
  // byte is converted from Windows-1252 into the codeset.
  for (std::size_t code = 0; code < characters_.size(); ++code) {
    const auto byte = static_cast<unsigned char>(code);
    if (byte < 0x20 || byte == 0x7f) {
      characters_[code] = line_drawing_ ? control_picture(byte) : std::string("?");
    } else {
      const char c = static_cast<char>(byte);
      characters_[code] = text::encode(std::string_view(&c, 1), codeset);
    }
  }
}

void FrameRenderer::set_console_colours(std::string sgr) {
  // The same SGR changes nothing. A new one invalidates, because every console cell and the
  // remembered pen style are now stale.
  if (sgr == console_colours_) return;
  console_colours_ = std::move(sgr);
  invalidate();
}

void FrameRenderer::invalidate() noexcept {
  shown_.reset();
  pen_.reset();
  pen_row_.reset();
  cursor_shown_.reset();
}

std::string_view FrameRenderer::cell_bytes(const Cell& cell) const {
  if (cell.glyph != Glyph::text) {
    const GlyphBytes bytes = glyph_bytes(cell.glyph);
    return line_drawing_ ? bytes.utf8 : bytes.ascii;
  }
  return characters_[static_cast<unsigned char>(cell.character)];
}

std::string FrameRenderer::shown_text(std::string_view cp1252) const {
  std::string text;
  text.reserve(cp1252.size());
  for (const char c : cp1252) text += characters_[static_cast<unsigned char>(c)];
  return text;
}

void FrameRenderer::move_to(std::string& out, std::size_t row, std::size_t column) {
  // While pen_row_ is unknown it never compares equal, so a CUP is always sent.
  if (pen_row_ == row && pen_column_ == column) return;
  sequences::append_cursor_position(out, row + 1, column + 1);
  pen_row_ = row;
  pen_column_ = column;
}

void FrameRenderer::use_style(std::string& out, Style style) {
  if (pen_ == style) return;
  out += style_sequence(style, console_colours_, colours_);
  pen_ = style;
}

std::string FrameRenderer::update(const Frame& next) {
  // Cells can only be compared between frames of the same size, so a new size or no shown frame
  // means drawing everything.
  const bool whole = !shown_ || shown_->width() != next.width() || shown_->height() != next.height();
  std::string out;
  bool drawing = false;
  for (std::size_t row = 0; row < next.height(); ++row) {
    // The changed cells of this row, from the first to the last, are drawn as one run.
    std::size_t first = next.width();
    std::size_t last = 0;
    for (std::size_t column = 0; column < next.width(); ++column) {
      // Unchanged cells between the first and last changed ones are redrawn as well, so one cursor
      // move covers the row.
      if (whole || shown_->at(row, column) != next.at(row, column)) {
        first = std::min(first, column);
        last = column;
      }
    }
    if (first == next.width()) continue;
    if (!drawing) {
      drawing = true;
      // The cursor is hidden once, before the first drawn cell, unless it is already known to be
      // hidden; an unknown state counts as possibly shown.
      if (cursor_shown_ != false) out += sequences::hide_cursor;
      cursor_shown_ = false;
    }
    move_to(out, row, first);
    for (std::size_t column = first; column <= last; ++column) {
      const Cell& cell = next.at(row, column);
      use_style(out, cell.style);
      out += cell_bytes(cell);
    }
    // Autowrap is off: after the last column the cursor stays there; elsewhere it moves on.
    if (last + 1 < next.width()) {
      pen_column_ = last + 1;
    } else {
      // Forgetting the row makes the next move_to send an explicit position.
      pen_row_.reset();
    }
  }

  if (next.cursor_visible) {
    // The cursor is clamped into the frame: in an 80-column frame, cursor_column 95 lands on
    // column 79.
    move_to(out, std::min(next.cursor_row, next.height() - 1), std::min(next.cursor_column, next.width() - 1));
    if (cursor_shown_ != true) out += sequences::show_cursor;
    cursor_shown_ = true;
  } else if (cursor_shown_ != false) {
    out += sequences::hide_cursor;
    cursor_shown_ = false;
  }
  // The frame is kept so the next update can compare against it.
  shown_ = next;
  return out;
}

}  // namespace quiquadrado::terminal
