#include "terminal/screen_model.hpp"

#include <algorithm>

namespace quiquadrado::terminal {

View ScreenModel::layout(std::size_t width, std::size_t height, std::string_view typing,
                         std::size_t typing_cursor) const {
  width = std::max<std::size_t>(width, 1);
  height = std::max<std::size_t>(height, 1);

  // Every row of every line at this width. An empty line still takes a row. The cursor stands
  // after the last line's text; when that text fills its last row exactly, the cursor starts a
  // row of its own.
  std::vector<std::string_view> rows;
  std::string last_line = lines_.back();
  last_line += typing;
  const std::size_t cursor_at = lines_.back().size() + std::min(typing_cursor, typing.size());
  std::size_t last_line_start = 0;  // the first row of the last line
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const bool last = i + 1 == lines_.size();
    if (last) last_line_start = rows.size();
    const std::string_view line = last ? std::string_view(last_line) : std::string_view(lines_[i]);
    const std::size_t count =
        last ? line.size() / width + 1 : std::max<std::size_t>(1, (line.size() + width - 1) / width);
    for (std::size_t r = 0; r < count; ++r) {
      const std::size_t from = std::min(line.size(), r * width);
      rows.push_back(line.substr(from, width));
    }
  }
  const std::size_t end_row = rows.size() - 1;
  const std::size_t cursor_row = last_line_start + cursor_at / width;

  View view;
  view.first_row = end_row + 1 > height ? end_row + 1 - height : 0;
  view.first_row = std::min(view.first_row, cursor_row);
  view.rows.resize(height);
  for (std::size_t r = 0; r < height && view.first_row + r < rows.size(); ++r) {
    view.rows[r] = std::string(rows[view.first_row + r]);
  }
  view.cursor_row = cursor_row - view.first_row;
  view.cursor_column = cursor_at % width;
  // The last row with text: the end's row, or the one above it when the end's row is empty.
  const std::size_t end_in_view = std::min(end_row - view.first_row, height - 1);
  view.last_used_row = end_in_view;
  if (view.rows[end_in_view].empty() && end_in_view > 0) view.last_used_row = end_in_view - 1;
  return view;
}

}  // namespace quiquadrado::terminal
