// The screen model: lines laid out for a width and height, wrapped, scrolled to the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/screen_model.hpp"

namespace quiquadrado::terminal {
namespace {

TEST(ScreenModel, WrapsLongLinesAtTheWidth) {
  ScreenModel model;
  model.write_text(std::string(25, 'a'));
  model.line_break();
  model.write_text("bb");
  const View view = model.layout(10, 5);
  ASSERT_EQ(view.rows.size(), 5u);
  EXPECT_EQ(view.rows[0], std::string(10, 'a'));
  EXPECT_EQ(view.rows[1], std::string(10, 'a'));
  EXPECT_EQ(view.rows[2], std::string(5, 'a'));
  EXPECT_EQ(view.rows[3], "bb");
  EXPECT_EQ(view.rows[4], "");
  EXPECT_EQ(view.cursor_row, 3u);
  EXPECT_EQ(view.cursor_column, 2u);
  EXPECT_EQ(view.last_used_row, 3u);
  EXPECT_EQ(view.first_row, 0u);
}

TEST(ScreenModel, CursorAfterTextOfExactlyTheWidthStartsTheNextRow) {
  ScreenModel model;
  model.write_text(std::string(10, 'x'));
  View view = model.layout(10, 4);
  EXPECT_EQ(view.rows[0], std::string(10, 'x'));
  EXPECT_EQ(view.cursor_row, 1u);
  EXPECT_EQ(view.cursor_column, 0u);
  EXPECT_EQ(view.last_used_row, 0u);

  // A finished line of exactly the width takes one row, not two.
  model.line_break();
  model.write_text("y");
  view = model.layout(10, 4);
  EXPECT_EQ(view.rows[1], "y");
  EXPECT_EQ(view.cursor_row, 1u);
}

TEST(ScreenModel, TypingIsShownAtTheCursorAndWraps) {
  ScreenModel model;
  model.write_text("   Entre --> ");
  const View view = model.layout(16, 4, "0.0512");
  EXPECT_EQ(view.rows[0], "   Entre --> 0.0");
  EXPECT_EQ(view.rows[1], "512");
  EXPECT_EQ(view.cursor_row, 1u);
  EXPECT_EQ(view.cursor_column, 3u);
  // The model itself holds no typing.
  EXPECT_EQ(model.lines().back(), "   Entre --> ");
}

// The cursor inside the typing: on its character, across the wrap; the view keeps the end of the
// typing in sight unless the cursor is above the view, which then starts at the cursor's row.
TEST(ScreenModel, CursorInsideTheTyping) {
  ScreenModel model;
  model.write_text("   Entre --> ");
  const struct {
    std::size_t cursor;  // into the typing
    std::size_t height;
    std::size_t row, column, first_row;
  } cases[] = {
      {0, 4, 0, 13, 0}, {2, 4, 0, 15, 0}, {3, 4, 1, 0, 0}, {6, 4, 1, 3, 0}, {99, 4, 1, 3, 0},
      {0, 1, 0, 13, 0}, {3, 1, 0, 0, 1}, {6, 1, 0, 3, 1},
  };
  for (const auto& c : cases) {
    const View view = model.layout(16, c.height, "0.0512", c.cursor);
    EXPECT_EQ(view.cursor_row, c.row) << c.cursor << " in " << c.height;
    EXPECT_EQ(view.cursor_column, c.column) << c.cursor << " in " << c.height;
    EXPECT_EQ(view.first_row, c.first_row) << c.cursor << " in " << c.height;
  }
}

TEST(ScreenModel, ScrollsSoThatTheCursorRowIsVisible) {
  ScreenModel model;
  for (int i = 0; i < 12; ++i) {
    if (i > 0) model.line_break();
    model.write_text(std::string("row").append(std::to_string(i)));
  }
  View view = model.layout(10, 5, "12");
  EXPECT_EQ(view.first_row, 7u);
  EXPECT_EQ(view.cursor_row, 4u);
  EXPECT_EQ(view.rows[0], "row7");
  EXPECT_EQ(view.rows[4], "row1112");

  // After a line break the cursor's empty row is the last one.
  model.line_break();
  view = model.layout(10, 5);
  EXPECT_EQ(view.rows[3], "row11");
  EXPECT_EQ(view.rows[4], "");
  EXPECT_EQ(view.cursor_row, 4u);
  EXPECT_EQ(view.last_used_row, 3u);
}

TEST(ScreenModel, ResizeLaysTheSameTextOutAgain) {
  ScreenModel model;
  const std::vector<std::string> lines = {std::string(86, 'r'), "", "short", std::string(30, 's')};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) model.line_break();
    model.write_text(lines[i]);
  }
  // Narrow and low: the text is cut into rows and scrolled, nothing is dropped from the model.
  const View narrow = model.layout(20, 3);
  EXPECT_EQ(narrow.rows[0], "short");
  EXPECT_EQ(narrow.rows[1], std::string(20, 's'));
  EXPECT_EQ(narrow.rows[2], std::string(10, 's'));
  // Wide again: every line whole on its row.
  const View wide = model.layout(100, 10);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(wide.rows[i], lines[i]);
  EXPECT_EQ(wide.cursor_row, 3u);
  EXPECT_EQ(wide.cursor_column, 30u);
}

// While a box or the status line waits, the text leaves them their rows at the bottom, an empty
// last line takes none, and the lines written since the user last answered stay in sight: from
// the first of them when they do not all fit, else the last rows are shown.
TEST(ScreenModel, FreeRowsAreLeftAndTheUnseenLinesKeptInSight) {
  ScreenModel model;
  for (int i = 1; i <= 6; ++i) {
    if (i > 1) model.line_break();
    model.write_text(std::string("l").append(std::to_string(i)));
  }
  model.line_break();
  const struct {
    std::size_t first_unseen_line;
    std::vector<std::string> rows;
  } cases[] = {
      {0, {"l1", "l2", "l3", "", ""}},  // all unseen: from the first
      {2, {"l3", "l4", "l5", "", ""}},  // four unseen in three rows: from the first of them
      {3, {"l4", "l5", "l6", "", ""}},  // three unseen: they fit, the last rows
      {6, {"l4", "l5", "l6", "", ""}},  // nothing unseen: the last rows
  };
  for (const auto& c : cases) {
    const View view = model.layout(10, 5, {}, std::string_view::npos, ViewNeeds{2, false, c.first_unseen_line});
    EXPECT_EQ(view.rows, c.rows) << c.first_unseen_line;
    EXPECT_EQ(view.last_used_row, 2u) << c.first_unseen_line;
  }
  // With the cursor shown, its row is the last, as ever.
  const View typing = model.layout(10, 5);
  EXPECT_EQ(typing.rows, (std::vector<std::string>{"l3", "l4", "l5", "l6", ""}));
  EXPECT_EQ(typing.cursor_row, 4u);
}

// Rows with nothing to read are left out, as few kinds as make the rest fit: runs of empty
// lines first, then every empty line; never the cursor's row.
TEST(ScreenModel, RowsWithNothingToReadAreLeftOutFirst) {
  ScreenModel model;
  for (const std::string_view line : {"a", "", "", "b", "", "c"}) {
    if (line != "a") model.line_break();
    model.write_text(line);
  }
  model.line_break();
  const ViewNeeds box{0, false, 6};
  const struct {
    std::size_t height;
    std::vector<std::string> rows;
  } cases[] = {
      {7, {"a", "", "", "b", "", "c", ""}},
      {6, {"a", "", "", "b", "", "c"}},
      {5, {"a", "", "b", "", "c"}},
      {4, {"a", "b", "c", ""}},
      {2, {"b", "c"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model.layout(10, c.height, {}, std::string_view::npos, box).rows, c.rows) << c.height;
  }
  const View typing = model.layout(10, 4);  // seven rows with the cursor's: the empty lines go
  EXPECT_EQ(typing.rows, (std::vector<std::string>{"a", "b", "c", ""}));
  EXPECT_EQ(typing.cursor_row, 3u);
}

// The text left on the terminal: the lines themselves where their written text fits (the
// terminal continues a long typed line), else the rows fitted to the width.
TEST(ScreenModel, TheFinalTextIsTheLinesWhereTheyFit) {
  ScreenModel model;
  model.write_text("      abc");
  model.line_break();
  model.write_text("   p --> ");
  model.write_typed(std::string(30, '1'));
  model.line_break();
  EXPECT_EQ(model.final_text(20), (std::vector<std::string>{"      abc", std::string("   p --> ").append(30, '1')}));
  // 9 characters in 8 columns: each line one blank left; the typed digits cut at the width.
  EXPECT_EQ(model.final_text(8), (std::vector<std::string>{"     abc", "  p --> ", "11111111", "11111111", "11111111",
                                                            "111111"}));
  EXPECT_EQ(model.final_text(20, "x").back(), "x");
}

TEST(ScreenModel, ClearEmptiesTheConsole) {
  ScreenModel model;
  model.write_text("x");
  model.line_break();
  model.clear();
  EXPECT_EQ(model.lines(), std::vector<std::string>{""});
  model.write_text("first");
  const View view = model.layout(20, 3);
  EXPECT_EQ(view.rows[0], "first");
  EXPECT_EQ(view.rows[1], "");
  EXPECT_EQ(view.cursor_row, 0u);
}

TEST(ScreenModel, DegenerateSizesStillGiveOneCell) {
  ScreenModel model;
  model.write_text("abc");
  const View view = model.layout(0, 0);
  ASSERT_EQ(view.rows.size(), 1u);
  EXPECT_EQ(view.cursor_row, 0u);
  EXPECT_EQ(view.cursor_column, 0u);
}

}  // namespace
}  // namespace quiquadrado::terminal
