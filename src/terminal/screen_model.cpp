/*
 * Builds the console's view from the model's lines. Each call to layout or final_text joins the
 * typing to the last line and passes every line, with the column where its typed text starts, to
 * the fitting; it then picks which fitted rows to show. write_typed records that column on the
 * first typed write to a line, so the fitting can keep typed text as it was typed. layout tries
 * compaction levels from least to most, then picks a scroll position that keeps the cursor, or
 * else the unseen lines, in sight.
 */
#include "terminal/screen_model.hpp"

#include <algorithm>

#include "terminal/fitting.hpp"

namespace quiquadrado::terminal {

namespace {

// The lines as the fitting takes them, the last one with the typing after it.
std::vector<SourceLine> sources(const std::vector<std::string>& lines, const std::vector<std::size_t>& typed_from,
                                const std::string& last_line, std::size_t typing_from) {
  std::vector<SourceLine> result;
  result.reserve(lines.size());
  // Each line but the last keeps its own typed start. The last one's start is the earlier of any
  // recorded start and where the typing begins, so the typing counts as typed text.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) result.push_back({lines[i], typed_from[i]});
  result.push_back({last_line, std::min(typed_from.back(), typing_from)});
  return result;
}

}  // namespace

void ScreenModel::write_typed(std::string_view text) {
  // A start of npos marks a line without typed text yet, so only the first typed write to a line
  // sets it.
  if (typed_from_.back() == std::string_view::npos) typed_from_.back() = lines_.back().size();
  lines_.back() += text;
}

View ScreenModel::layout(std::size_t width, std::size_t height, std::string_view typing, std::size_t typing_cursor,
                         const ViewNeeds& needs) const {
  // A zero width or height is taken as 1.
  width = std::max<std::size_t>(width, 1);
  height = std::max<std::size_t>(height, 1);

  std::string last_line = lines_.back();
  last_line += typing;
  // The typing's start plus typing_cursor, clamped so that the default npos puts the cursor at the
  // typing's end.
  const std::size_t cursor_at = lines_.back().size() + std::min(typing_cursor, typing.size());
  const FittedLines fitted =
      fit_to_width(sources(lines_, typed_from_, last_line, lines_.back().size()), width, cursor_at);

  // The rows kept: at the least compact level at which they fit the room, else at the most.
  const std::size_t room = height - std::min(needs.free_rows, height);
  const std::size_t last = lines_.size() - 1;
  // With the cursor shown, its line goes to compact as the line to keep; with it hidden, an empty
  // last line goes as the line to leave out.
  const bool last_left_out = !needs.cursor && last_line.empty();
  const std::size_t kept_line = needs.cursor ? last : no_offset;
  const std::size_t left_line = last_left_out ? last : no_offset;
  std::vector<std::size_t> kept;
  // When no level fits the room, kept holds the most compact level's rows.
  for (int level = 0; level <= most_compact; ++level) {
    kept = compact(fitted.rows, level, kept_line, left_line);
    if (kept.size() <= room) break;
  }

  View view;
  view.rows.resize(height);
  const std::size_t count = kept.size();
  const auto cursor_at_row = std::find(kept.begin(), kept.end(), fitted.cursor_row);
  // If compaction dropped the cursor's row, cursor_row equals count and the view's cursor stays at
  // row 0, column 0.
  const std::size_t cursor_row = static_cast<std::size_t>(cursor_at_row - kept.begin());
  if (count > room) {
    if (needs.cursor) {
      // Scrolls so that the last kept row is the view's last, unless that would put the cursor
      // above the view: count 30, room 20 and the cursor on row 5 give first_row 5.
      view.first_row = std::min(count - room, cursor_row);
    } else {
      view.first_row = count - room;
      // The rows nobody has read yet are kept in sight from their first one.
      for (std::size_t k = 0; k < count; ++k) {
        if (fitted.rows[kept[k]].line >= needs.first_unseen_line) {
          view.first_row = std::min(view.first_row, k);
          break;
        }
      }
    }
  }
  // Rows from room on stay empty, leaving the free rows blank for others to draw.
  for (std::size_t r = 0; r < room && view.first_row + r < count; ++r) {
    view.rows[r] = fitted.rows[kept[view.first_row + r]].text;
  }
  if (cursor_at_row != kept.end() && cursor_row >= view.first_row && cursor_row - view.first_row < height) {
    view.cursor_row = cursor_row - view.first_row;
    view.cursor_column = fitted.cursor_column;
  }
  // The last row with text: the end's row, or the one above it when the end's row is the
  // cursor's, empty.
  if (count > view.first_row && room > 0) {
    // The last kept row's place in the view, clamped to the room's last row.
    const std::size_t end_in_view = std::min(count - 1 - view.first_row, room - 1);
    view.last_used_row = end_in_view;
    // An empty last line that was left out is already gone, so the step back over an empty end row
    // applies only when that line is kept.
    if (!last_left_out && view.rows[end_in_view].empty() && end_in_view > 0) view.last_used_row = end_in_view - 1;
  }
  return view;
}

std::vector<std::string> ScreenModel::final_text(std::size_t width, std::string_view typing) const {
  std::string last_line = lines_.back();
  last_line += typing;
  // The cursor's empty last line is not part of the final text.
  const std::size_t count = last_line.empty() ? lines_.size() - 1 : lines_.size();
  const FittedLines fitted =
      fit_to_width(sources(lines_, typed_from_, last_line, lines_.back().size()), std::max<std::size_t>(width, 1));
  std::vector<std::string> text;
  // When the fitting did not have to change the lines, they are returned as they are and the
  // terminal continues the long ones on its next rows.
  if (!fitted.fitted) {
    text.assign(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(count));
    // The last line gets its typing only when it is kept.
    if (count == lines_.size()) text.back() = last_line;
    return text;
  }
  for (const FittedRow& row : fitted.rows) {
    // The rows of a left-out last line are skipped by their line index.
    if (row.line < count) text.push_back(row.text);
  }
  return text;
}

}  // namespace quiquadrado::terminal
