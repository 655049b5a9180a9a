// Frames to bytes: the first frame draws every cell, later ones only the cells that changed,
// and whatever the order of frames the terminal ends up showing the last one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/frame.hpp"
#include "fake_device.hpp"

namespace quiquadrado::terminal {
namespace {

using testing::TestTerminal;

constexpr std::string_view console_sgr = "\x1b[0;38;2;255;255;255;48;2;84;118;153m";

Frame frame_with(std::size_t width, std::size_t height, std::size_t row, std::string_view text) {
  Frame frame(width, height);
  frame.put_text(row, 0, text, Style::console);
  frame.cursor_row = row;
  frame.cursor_column = text.size();
  return frame;
}

TEST(FrameRenderer, FirstFrameDrawsEveryCellInTheConsoleColours) {
  FrameRenderer renderer(text::Codeset::utf8);
  renderer.set_console_colours(std::string(console_sgr));
  TestTerminal terminal(12, 3);
  const Frame frame = frame_with(12, 3, 1, "abc");
  terminal.receive(renderer.update(frame));
  EXPECT_TRUE(testing::shows(terminal, frame, renderer, console_sgr));
  EXPECT_EQ(terminal.cell(2, 11).sgr, console_sgr);  // blanks carry the background too
  EXPECT_EQ(terminal.cursor_row(), 1u);
  EXPECT_EQ(terminal.cursor_column(), 3u);
}

TEST(FrameRenderer, LaterFramesSendOnlyWhatChanged) {
  FrameRenderer renderer(text::Codeset::utf8);
  renderer.set_console_colours(std::string(console_sgr));
  Frame frame = frame_with(12, 3, 1, "abc");
  static_cast<void>(renderer.update(frame));

  // Nothing changed: nothing sent.
  EXPECT_EQ(renderer.update(frame), "");
  // One character typed at the cursor: the cursor hidden, the character, the cursor shown; the
  // terminal's cursor already stands where the next one goes.
  frame = frame_with(12, 3, 1, "abcd");
  EXPECT_EQ(renderer.update(frame), "\x1b[?25l" "d" "\x1b[?25h");
  // A change elsewhere: moved there and back.
  frame.put_text(0, 5, "xy", Style::console);
  EXPECT_EQ(renderer.update(frame), "\x1b[?25l\x1b[1;6Hxy\x1b[2;5H\x1b[?25h");
  // Another style: its colours, then back to the console's only where needed.
  frame.put_text(2, 0, "!", Style::status);
  EXPECT_EQ(renderer.update(frame), "\x1b[?25l\x1b[3;1H\x1b[0;30;47m!\x1b[2;5H\x1b[?25h");
  // The cursor hidden, nothing else changed.
  frame.cursor_visible = false;
  EXPECT_EQ(renderer.update(frame), "\x1b[?25l");
  // New console colours repaint everything.
  renderer.set_console_colours("\x1b[0;38;5;231;48;5;66m");
  EXPECT_GT(renderer.update(frame).size(), 36u);
}

// Each style in its colours, as the terminal receives them.
TEST(FrameRenderer, EachStyleInItsColours) {
  const struct {
    Style style;
    std::string_view sgr;
  } cases[] = {
      {Style::console, console_sgr},
      {Style::box, "\x1b[0;30;47m"},                // black on light grey
      {Style::box_title, "\x1b[0;1;37;97;44m"},     // bold white on blue
      {Style::error_icon, "\x1b[0;1;37;97;41m"},    // bold white on red
      {Style::warning_icon, "\x1b[0;30;43;103m"},   // black on yellow
      {Style::focused_button, "\x1b[0;1;7;30;47m"}, // reversed: light on black
      {Style::status, "\x1b[0;30;47m"},             // black on light grey
  };
  for (const auto& c : cases) {
    FrameRenderer renderer(text::Codeset::utf8);
    renderer.set_console_colours(std::string(console_sgr));
    TestTerminal terminal(4, 1);
    Frame frame(4, 1);
    frame.put_text(0, 1, "x", c.style);
    terminal.receive(renderer.update(frame));
    EXPECT_EQ(terminal.cell(0, 1).sgr, c.sgr) << static_cast<int>(c.style);
    EXPECT_EQ(terminal.cell(0, 2).sgr, console_sgr) << static_cast<int>(c.style);
  }
}

// The parameters of every SGR sequence in bytes that are not among allowed; empty when all are.
std::string sgr_parameters_outside(std::string_view bytes, const std::vector<std::string>& allowed) {
  std::string outside;
  for (std::size_t start = bytes.find("\x1b["); start != std::string_view::npos; start = bytes.find("\x1b[", start + 1)) {
    const std::size_t end = bytes.find_first_not_of("0123456789;", start + 2);
    if (end == std::string_view::npos || bytes[end] != 'm') continue;
    std::string_view parameters = bytes.substr(start + 2, end - start - 2);
    while (!parameters.empty()) {
      const std::size_t semicolon = parameters.find(';');
      const std::string parameter(parameters.substr(0, semicolon));
      if (std::find(allowed.begin(), allowed.end(), parameter) == allowed.end()) outside += parameter + " ";
      parameters.remove_prefix(semicolon == std::string_view::npos ? parameters.size() : semicolon + 1);
    }
  }
  return outside;
}

// Without colours every style is the terminal's own colours: a box's title bar, the focused
// button and the status line stand out in reverse video, the icons in bold; whatever the
// console's colours were set to, no colour sequence is sent.
TEST(FrameRenderer, WithoutColoursOnlyResetBoldAndReverse) {
  const struct {
    Style style;
    std::string_view sgr;
  } cases[] = {
      {Style::console, "\x1b[0m"},
      {Style::box, "\x1b[0m"},
      {Style::box_title, "\x1b[0;7m"},
      {Style::error_icon, "\x1b[0;1m"},
      {Style::warning_icon, "\x1b[0;1m"},
      {Style::focused_button, "\x1b[0;7m"},
      {Style::status, "\x1b[0;7m"},
  };
  for (const auto& c : cases) {
    FrameRenderer renderer(text::Codeset::utf8, Colours::none);
    renderer.set_console_colours(std::string(console_sgr));
    TestTerminal terminal(4, 1);
    Frame frame(4, 1);
    frame.put_text(0, 1, "x", c.style);
    const std::string bytes = renderer.update(frame);
    terminal.receive(bytes);
    EXPECT_EQ(terminal.cell(0, 1).sgr, c.sgr) << static_cast<int>(c.style);
    EXPECT_EQ(terminal.cell(0, 2).sgr, "\x1b[0m") << static_cast<int>(c.style);
    EXPECT_EQ(sgr_parameters_outside(bytes, {"0", "1", "7"}), "") << static_cast<int>(c.style);
  }
}

// Text longer than its room ends at the frame's edge: not one cell of the next row is touched.
TEST(Frame, TextAndFillsStopAtTheRightEdge) {
  for (const std::size_t width : {1u, 2u, 5u}) {
    Frame frame(width, 3);
    frame.fill(1, 0, width + 3, Cell{'z', Glyph::text, Style::status});
    frame.put_text(0, width - 1, "abcdefgh", Style::box);
    EXPECT_EQ(frame.row_text(0), std::string(width - 1, ' ') + "a") << width;
    EXPECT_EQ(frame.row_text(1), std::string(width, 'z')) << width;
    EXPECT_EQ(frame.row_text(2), std::string(width, ' ')) << width;
    frame.put_text(2, 0, std::string(width + 1, 'q'), Style::console);  // the last row: nothing beyond it
    EXPECT_EQ(frame.row_text(2), std::string(width, 'q')) << width;
  }
}

TEST(FrameRenderer, GlyphsAndCharactersInTheTerminalsCodeset) {
  struct Case {
    text::Codeset codeset;
    Cell cell;
    std::string_view bytes;
  };
  const Case cases[] = {
      // Every line-drawing glyph: U+2500's block in UTF-8, ASCII where the codeset has none.
      {text::Codeset::utf8, {' ', Glyph::horizontal, Style::box}, "\xe2\x94\x80"},
      {text::Codeset::utf8, {' ', Glyph::vertical, Style::box}, "\xe2\x94\x82"},
      {text::Codeset::utf8, {' ', Glyph::top_left, Style::box}, "\xe2\x94\x8c"},
      {text::Codeset::utf8, {' ', Glyph::top_right, Style::box}, "\xe2\x94\x90"},
      {text::Codeset::utf8, {' ', Glyph::bottom_left, Style::box}, "\xe2\x94\x94"},
      {text::Codeset::utf8, {' ', Glyph::bottom_right, Style::box}, "\xe2\x94\x98"},
      {text::Codeset::utf8, {' ', Glyph::left_tee, Style::box}, "\xe2\x94\x9c"},
      {text::Codeset::utf8, {' ', Glyph::right_tee, Style::box}, "\xe2\x94\xa4"},
      {text::Codeset::latin1, {' ', Glyph::horizontal, Style::box}, "-"},
      {text::Codeset::latin1, {' ', Glyph::vertical, Style::box}, "|"},
      {text::Codeset::latin1, {' ', Glyph::top_left, Style::box}, "+"},
      {text::Codeset::latin1, {' ', Glyph::top_right, Style::box}, "+"},
      {text::Codeset::latin1, {' ', Glyph::bottom_left, Style::box}, "+"},
      {text::Codeset::latin1, {' ', Glyph::bottom_right, Style::box}, "+"},
      {text::Codeset::latin1, {' ', Glyph::left_tee, Style::box}, "+"},
      {text::Codeset::latin1, {' ', Glyph::right_tee, Style::box}, "+"},
      {text::Codeset::cp1252, {' ', Glyph::top_right, Style::box}, "+"},
      {text::Codeset::utf8, {'\xe7', Glyph::text, Style::console}, "\xc3\xa7"},  // ç
      {text::Codeset::latin1, {'\xe7', Glyph::text, Style::console}, "\xe7"},
      {text::Codeset::utf8, {'\x80', Glyph::text, Style::console}, "\xe2\x82\xac"},  // the euro sign
      {text::Codeset::utf8, {'\x1a', Glyph::text, Style::console}, "\xe2\x90\x9a"},  // Ctrl-Z as its symbol
      {text::Codeset::utf8, {'\x7f', Glyph::text, Style::console}, "\xe2\x90\xa1"},
      {text::Codeset::latin1, {'\x1a', Glyph::text, Style::console}, "?"},
  };
  for (const Case& c : cases) {
    const FrameRenderer renderer(c.codeset);
    EXPECT_EQ(renderer.cell_bytes(c.cell), c.bytes) << static_cast<int>(c.cell.glyph) << " " << int{c.cell.character};
  }
  const FrameRenderer utf8(text::Codeset::utf8);
  EXPECT_EQ(utf8.shown_text("a\xe9\x1a"), "a\xc3\xa9\xe2\x90\x9a");
}

// Random frames one after another, and random resizes: after every update the terminal shows
// exactly the frame, whatever it showed before.
TEST(FrameRenderer, TheTerminalAlwaysEndsUpShowingTheFrame) {
  for (const text::Codeset codeset : {text::Codeset::utf8, text::Codeset::latin1}) {
    std::mt19937 random(20080723);
    FrameRenderer renderer(codeset);
    renderer.set_console_colours(std::string(console_sgr));
    std::size_t width = 9;
    std::size_t height = 4;
    TestTerminal terminal(width, height);
    if (codeset != text::Codeset::utf8) terminal.use_one_byte_characters();
    Frame frame(width, height);
    for (int step = 0; step < 400; ++step) {
      if (step % 50 == 49) {  // a resize: the terminal keeps what fits, the renderer starts over
        width = 3 + random() % 10;
        height = 1 + random() % 6;
        terminal.resize(width, height);
        renderer.invalidate();
        frame = Frame(width, height);
      }
      const std::size_t changes = random() % 6;
      for (std::size_t i = 0; i < changes; ++i) {
        Cell cell;
        cell.character = "ab \xe7\x1a-"[random() % 6];
        cell.glyph = random() % 4 == 0 ? static_cast<Glyph>(1 + random() % 8) : Glyph::text;
        cell.style = static_cast<Style>(random() % style_count);
        frame.at(random() % height, random() % width) = cell;
      }
      frame.cursor_row = random() % height;
      frame.cursor_column = random() % width;
      frame.cursor_visible = random() % 3 != 0;
      terminal.receive(renderer.update(frame));
      ASSERT_TRUE(testing::shows(terminal, frame, renderer, console_sgr)) << "step " << step;
    }
  }
}

}  // namespace
}  // namespace quiquadrado::terminal
