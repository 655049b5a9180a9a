// A message box painted into a terminal frame, over the console's view. Closing the box is
// drawing the next frame without it: the renderer then repaints exactly the cells it covered.
#pragma once

#include <cstddef>
#include <optional>

#include "terminal/frame.hpp"
#include "terminal/message_box.hpp"

namespace quiquadrado::terminal {

// Paints the box at its place: the frame in line-drawing glyphs, the title row, the icon in
// the error or warning colours, the text, the buttons with the focused one in its own style.
// A box cut to a small screen keeps its borders and loses, in this order, the empty row, the
// rule, text rows from the last one up, the title and the buttons.
void paint_box(Frame& frame, const MessageBox& box, const BoxPlacement& place);

// The button painted on the cell (row, column) of the frame, counted from 0, by paint_box at the
// same place; nothing for any other cell.
std::optional<std::size_t> button_at(const MessageBox& box, const BoxPlacement& place, std::size_t row,
                                     std::size_t column);

}  // namespace quiquadrado::terminal
