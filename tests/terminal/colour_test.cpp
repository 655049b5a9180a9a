// The colour choice: the depth from the terminal's facts, the nearest palette colour, the
// sequences; pure functions as tables.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "terminal/colour.hpp"
#include "terminal/facts.hpp"
#include "terminal_entries.hpp"

namespace quiquadrado::terminal {
namespace {

using testing::describe;
using testing::with;
using namespace testing::entries;

TEST(Colour, DepthFromTheTerminalsDescription) {
  struct Case {
    TerminalFacts facts;
    ColourDepth depth;
  };
  const Case cases[] = {
      {{"xterm-256color", "truecolor", false, false}, ColourDepth::direct},
      {{"xterm", "24bit", false, false}, ColourDepth::direct},
      {{"xterm-direct", "", false, false}, ColourDepth::direct},
      {{"tmux-256color", "truecolor", false, true}, ColourDepth::direct},
      {{"screen-256color", "truecolor", false, true}, ColourDepth::direct},  // tmux calling itself screen
      {{"screen-256color", "truecolor", true, false}, ColourDepth::indexed_256},  // never 24-bit in GNU screen
      {{"screen", "truecolor", false, false}, ColourDepth::indexed_256},  // TERM says GNU screen
      {{"xterm-256color", "truecolor", true, false}, ColourDepth::indexed_256},  // STY says so
      {{"xterm-256color", "", false, false}, ColourDepth::indexed_256},
      {{"screen-256color", "", true, false}, ColourDepth::indexed_256},
      {{"xterm-256color", "yes", false, false}, ColourDepth::indexed_256},  // not a depth it names
      {{"xterm", "", false, false}, ColourDepth::basic_16},
      {{"screen", "", true, false}, ColourDepth::basic_16},
      {{"linux", "", false, false}, ColourDepth::basic_16},
      {{"vt100", "", false, false}, ColourDepth::basic_16},
  };
  for (const Case& c : cases) EXPECT_EQ(choose_colour_depth(c.facts), c.depth) << describe(c.facts);
}

// With the terminal's terminfo entry, and NO_COLOR: the entry's colours count over TERM's name,
// tmux takes 24-bit colour whatever TERM says, and no colours at all beat everything.
TEST(Colour, DepthFromTheTerminfoEntry) {
  struct Case {
    TerminalFacts facts;
    ColourDepth depth;
  };
  const Case cases[] = {
      {with({"xterm-256color", "", false, false}, xterm_256color_entry), ColourDepth::indexed_256},
      {with({"xterm-256color", "truecolor", false, false}, xterm_256color_entry), ColourDepth::direct},
      {with({"xterm-direct", "", false, false}, direct_entry), ColourDepth::direct},
      {with({"my-direct-term", "", false, false}, direct_entry), ColourDepth::direct},  // RGB, whatever the name
      {with({"xterm", "", false, false}, xterm_entry), ColourDepth::basic_16},
      {with({"linux", "", false, false}, linux_entry), ColourDepth::basic_16},
      {with({"rxvt-88color", "", false, false}, rxvt_88_entry), ColourDepth::basic_16},  // no 256-colour palette
      {with({"odd-256color", "", false, false}, xterm_entry), ColourDepth::basic_16},  // the entry over the name
      // tmux turns 24-bit colour into what its own terminal takes: inside it, 24-bit always.
      {with({"tmux-256color", "", false, true}, tmux_256color_entry), ColourDepth::direct},
      {with({"xterm-256color", "", false, true}, xterm_256color_entry), ColourDepth::direct},
      {with({"screen", "", false, true}, screen_entry), ColourDepth::direct},  // tmux calling itself screen
      {with({"tmux-256color", "", false, false}, tmux_256color_entry), ColourDepth::direct},  // over ssh from tmux
      {with({"tmux-256color", "", false, false}, std::nullopt), ColourDepth::direct},
      // GNU screen passes on palette colours only.
      {with({"screen-256color", "truecolor", true, false}, xterm_256color_entry), ColourDepth::indexed_256},
      {with({"screen-256color", "", true, false}, direct_entry), ColourDepth::indexed_256},
      {with({"tmux-256color", "", true, true}, tmux_256color_entry), ColourDepth::indexed_256},  // STY: screen inside
      {with({"screen", "", true, false}, screen_entry), ColourDepth::basic_16},
      // No colours: a terminal without them, and NO_COLOR.
      {with({"vt100", "", false, false}, vt100_entry), ColourDepth::none},
      {with({"vt100", "truecolor", false, false}, vt100_entry), ColourDepth::none},
      {with({"vt100", "", false, true}, vt100_entry), ColourDepth::none},  // inside tmux too
      {with({"xterm-256color", "truecolor", false, false}, xterm_256color_entry, true), ColourDepth::none},
      {with({"tmux-256color", "", false, true}, tmux_256color_entry, true), ColourDepth::none},
      {with({"xterm-256color", "truecolor", false, false}, std::nullopt, true), ColourDepth::none},
      {with({"xterm", "", false, false}, std::nullopt, true), ColourDepth::none},
  };
  for (const Case& c : cases) EXPECT_EQ(choose_colour_depth(c.facts), c.depth) << describe(c.facts);
}

TEST(Colour, NearestOfThe256Colours) {
  struct Case {
    console::Rgb colour;
    int index;
  };
  const Case cases[] = {
      {{84, 118, 153}, 67},    // the console's blue-grey: cube levels 95, 135, 175 (by RGB: 66)
      {{0, 0, 0}, 16},         // black of the cube (the grey ramp starts at 8)
      {{255, 255, 255}, 231},  // white of the cube
      {{128, 128, 128}, 244},  // grey 128 of the ramp, nearer than cube level 135
      {{8, 8, 8}, 232},        // the ramp's first grey
      {{95, 135, 175}, 67},    // exactly on the cube
      {{255, 0, 0}, 196},
      {{0, 0, 255}, 21},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nearest_256_colour(c.colour), c.index)
        << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue};
  }
}

// xterm's 256-colour palette above the 16 themed colours: the 6x6x6 cube on the levels 0, 95,
// 135, 175, 215 and 255 (red slowest), then 24 greys from 8 in steps of 10.
TEST(Colour, XtermPaletteColours) {
  struct Case {
    int index;
    console::Rgb colour;
  };
  const Case cases[] = {
      {16, {0, 0, 0}},        {17, {0, 0, 95}},       {22, {0, 95, 0}},
      {52, {95, 0, 0}},       {67, {95, 135, 175}},   {145, {175, 175, 175}},
      {188, {215, 215, 215}}, {231, {255, 255, 255}}, {232, {8, 8, 8}},
      {243, {118, 118, 118}}, {255, {238, 238, 238}},
  };
  for (const Case& c : cases) {
    const console::Rgb colour = xterm_palette_colour(c.index);
    EXPECT_EQ((std::array<int, 3>{colour.red, colour.green, colour.blue}),
              (std::array<int, 3>{c.colour.red, c.colour.green, c.colour.blue}))
        << "index " << c.index;
  }
}

// CIELAB of sRGB colours against published values (D65, to two decimals; calculators that take
// the sRGB matrix to more digits than its four differ from these by up to 0.03).
TEST(Colour, CielabOfReferenceColours) {
  struct Case {
    console::Rgb colour;
    Lab lab;
  };
  const Case cases[] = {
      {{255, 255, 255}, {100.0, 0.0, 0.0}},
      {{0, 0, 0}, {0.0, 0.0, 0.0}},
      {{255, 0, 0}, {53.24, 80.09, 67.20}},
      {{0, 255, 0}, {87.73, -86.18, 83.18}},
      {{0, 0, 255}, {32.30, 79.19, -107.86}},
      {{128, 128, 128}, {53.59, 0.0, 0.0}},
  };
  constexpr double tolerance = 0.05;
  for (const Case& c : cases) {
    const Lab lab = cielab(c.colour);
    const std::string colour =
        std::to_string(c.colour.red) + "," + std::to_string(c.colour.green) + "," + std::to_string(c.colour.blue);
    EXPECT_NEAR(lab.lightness, c.lab.lightness, tolerance) << colour;
    EXPECT_NEAR(lab.a, c.lab.a, tolerance) << colour;
    EXPECT_NEAR(lab.b, c.lab.b, tolerance) << colour;
  }
}

// Why the palette's nearest entry to the console's blue-grey is 67 and not 66, the nearest in
// RGB: 66 (95,135,135) looks 22 units away, 67 (95,135,175) 7.
TEST(Colour, CielabDistanceIsHowDifferentColoursLook) {
  const console::Rgb blue_grey{84, 118, 153};
  EXPECT_NEAR(cielab_distance(blue_grey, xterm_palette_colour(66)), 22.0, 0.5);
  EXPECT_NEAR(cielab_distance(blue_grey, xterm_palette_colour(67)), 7.0, 0.5);
  const auto squared_rgb = [](console::Rgb a, console::Rgb b) {
    const auto square = [](int d) { return d * d; };
    return square(a.red - b.red) + square(a.green - b.green) + square(a.blue - b.blue);
  };
  EXPECT_LT(squared_rgb(blue_grey, xterm_palette_colour(66)), squared_rgb(blue_grey, xterm_palette_colour(67)));
  EXPECT_EQ(cielab_distance(blue_grey, blue_grey), 0.0);
  EXPECT_EQ(cielab_distance({0, 0, 0}, {255, 255, 255}), 100.0);
}

TEST(Colour, SequencesSetWhiteTextOnTheBackground) {
  const console::Rgb blue_grey{84, 118, 153};
  EXPECT_EQ(colour_sequence(blue_grey, ColourDepth::direct), "\x1b[0;38;2;255;255;255;48;2;84;118;153m");
  EXPECT_EQ(colour_sequence(blue_grey, ColourDepth::indexed_256), "\x1b[0;38;5;231;48;5;67m");
  EXPECT_EQ(colour_sequence(blue_grey, ColourDepth::basic_16), "\x1b[0;37;97;44m");
  EXPECT_EQ(colour_sequence(blue_grey, ColourDepth::none), "\x1b[0m");  // the reset alone
  EXPECT_EQ(colour_sequence({1, 2, 3}, ColourDepth::direct), "\x1b[0;38;2;255;255;255;48;2;1;2;3m");
}

}  // namespace
}  // namespace quiquadrado::terminal
