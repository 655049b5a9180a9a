/*
 * Lays out a message box in columns and rows, one column per byte of its Windows-1252 strings.
 * box_width takes the widest of the title row, the indented text rows and the button row, each
 * with its margins, plus the two borders. wrapped_to breaks the text rows when that width exceeds
 * the screen; place_box then clamps the box to the screen, centres it and sets it below the last
 * written row. button_row draws the buttons centred in the inner width and reports where each one
 * starts.
 */
#include "terminal/message_box.hpp"

#include <algorithm>
#include <string_view>

namespace quiquadrado::terminal {

namespace {

constexpr std::size_t margin = 2;       // blanks between the borders and the text
constexpr std::size_t icon_gap = 2;     // blanks between the icon and the text
constexpr std::size_t button_gap = 3;   // blanks between two buttons
constexpr std::size_t rows_around = 6;  // top border, title, rule, empty row, buttons, bottom border

std::size_t buttons_width(const MessageBox& box) {
  std::size_t width = 0;
  // Each button takes its label plus 4 columns for its brackets or focus marks, and each one after
  // the first also takes a gap: labels "Yes" and "No" give 7 + 3 + 6 = 16.
  for (std::size_t i = 0; i < box.buttons.size(); ++i) width += (i == 0 ? 0 : button_gap) + box.buttons[i].size() + 4;
  return width;
}

}  // namespace

std::size_t box_text_indent(const MessageBox& box) {
  return margin + (box.icon.empty() ? 0 : box.icon.size() + icon_gap);
}

std::size_t box_height(const MessageBox& box) { return box.text.size() + rows_around; }

std::size_t box_width(const MessageBox& box) {
  // The title row starts one column in from the border and keeps a right margin; the 2 added at
  // the end are the borders.
  std::size_t inner = 1 + box.title.size() + margin;
  for (const std::string& row : box.text) inner = std::max(inner, box_text_indent(box) + row.size() + margin);
  inner = std::max(inner, buttons_width(box) + 2 * margin);
  return inner + 2;
}

MessageBox wrapped_to(const MessageBox& box, std::size_t screen_width) {
  if (box_width(box) <= screen_width) return box;
  const std::size_t chrome = 2 + box_text_indent(box) + margin;  // borders, indent, right margin
  // A screen no wider than the chrome still leaves a room of 1, so every pass of the loop below
  // shortens the row.
  const std::size_t room = screen_width > chrome ? screen_width - chrome : 1;
  MessageBox wrapped = box;
  wrapped.text.clear();
  for (std::string_view row : box.text) {
    while (row.size() > room) {
      // rfind from room finds a blank at index room at most, so the part kept before it fits, and
      // next = cut + 1 drops the blank. Example with room 10: "hello world again" gives "hello",
      // then "world", then "again". A blank only at index 0 would give an empty row, so it is cut
      // hard at room too.
      std::size_t cut = row.rfind(' ', room);
      std::size_t next = cut + 1;
      if (cut == std::string_view::npos || cut == 0) {
        cut = room;  // a word longer than the room
        next = room;
      }
      wrapped.text.emplace_back(row.substr(0, cut));
      row.remove_prefix(next);
    }
    wrapped.text.emplace_back(row);
  }
  return wrapped;
}

BoxPlacement place_box(const MessageBox& box, std::size_t screen_width, std::size_t screen_height,
                       std::size_t last_used_row) {
  BoxPlacement place;
  // Clamping to the screen keeps the subtraction for left from wrapping.
  place.width = std::min(box_width(box), screen_width);
  place.height = std::min(box_height(box), screen_height);
  place.left = (screen_width - place.width) / 2;
  const std::size_t below = last_used_row + 2;
  // Example: a box 8 rows high on a 24-row screen with last_used_row 20 gives 22 + 8 > 24, so top
  // is 16 and the box sits on the bottom.
  place.top = below + place.height <= screen_height ? below : screen_height - place.height;
  return place;
}

std::string button_row(const MessageBox& box, std::size_t inner_width, std::vector<std::size_t>& starts) {
  const std::size_t width = buttons_width(box);
  const std::size_t indent = inner_width > width ? (inner_width - width) / 2 : 0;
  std::string row(indent, ' ');
  starts.clear();
  for (std::size_t i = 0; i < box.buttons.size(); ++i) {
    if (i > 0) row.append(button_gap, ' ');
    starts.push_back(row.size());
    const bool focused = i == box.focused;
    row += focused ? "> " : "[ ";
    row += box.buttons[i];
    row += focused ? " <" : " ]";
  }
  // Pads or cuts the row to exactly inner_width; starts keep the columns computed before any cut.
  row.resize(inner_width, ' ');
  return row;
}

}  // namespace quiquadrado::terminal
