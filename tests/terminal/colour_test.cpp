// The colour choice and what else is decided from the environment: pure functions as tables.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "terminal/colour.hpp"
#include "terminal/facts.hpp"
#include "terminal/terminal_device.hpp"

namespace quiquadrado::terminal {
namespace {

std::string describe(const TerminalFacts& facts) {
  std::string text = "TERM=" + facts.term + " COLORTERM=" + facts.colorterm + (facts.gnu_screen_session ? " STY" : "") +
                     (facts.tmux_session ? " TMUX" : "") + (facts.no_color ? " NO_COLOR" : "");
  if (const std::optional<TerminalDescription>& entry = facts.description) {
    text += " entry{colors#" + std::to_string(entry->colours) + (entry->direct_colour ? " RGB" : "") +
            (entry->alternate_screen ? " smcup" : "") + (entry->cursor_addressing ? " cup" : "") + "}";
  } else {
    text += " no entry";
  }
  return text;
}

// Terminfo entries as ncurses 6.4 has them (infocmp), and one with direct colour.
constexpr TerminalDescription xterm_256color_entry{256, false, true, true};
constexpr TerminalDescription xterm_entry{8, false, true, true};
constexpr TerminalDescription tmux_256color_entry{256, false, true, true};
constexpr TerminalDescription screen_entry{8, false, true, true};
constexpr TerminalDescription linux_entry{8, false, false, true};
constexpr TerminalDescription vt100_entry{0, false, false, true};
constexpr TerminalDescription direct_entry{0x1000000, true, true, true};  // xterm-direct: RGB
constexpr TerminalDescription rxvt_88_entry{88, false, true, true};

// The facts with a terminfo entry and NO_COLOR as given.
TerminalFacts with(TerminalFacts facts, std::optional<TerminalDescription> entry, bool no_color = false) {
  facts.description = entry;
  facts.no_color = no_color;
  return facts;
}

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

TEST(TerminalFacts, MultiplexersOwnTheirWindows) {
  struct Case {
    TerminalFacts facts;
    bool multiplexer;
    bool gnu_screen;
  };
  const Case cases[] = {
      {{"xterm-256color", "", false, false}, false, false},
      {{"xterm-256color", "", false, true}, true, false},  // TMUX set
      {{"tmux-256color", "", false, false}, true, false},
      {{"screen-256color", "", false, true}, true, false},  // tmux's default TERM
      {{"screen", "", false, false}, true, true},
      {{"xterm", "", true, false}, true, true},  // STY set
      {{"linux", "", false, false}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(in_multiplexer(c.facts), c.multiplexer) << describe(c.facts);
    EXPECT_EQ(in_gnu_screen(c.facts), c.gnu_screen) << describe(c.facts);
  }
}

// Which terminals get the console's screen, and why the others get the plain console.
TEST(TerminalFacts, UsableTerminals) {
  constexpr TerminalDescription no_cup_entry{8, false, false, false};
  struct Case {
    TerminalFacts facts;
    std::optional<NoTerminal> refused;
  };
  const Case cases[] = {
      {with({"xterm", "", false, false}, xterm_entry), std::nullopt},
      {with({"vt100", "", false, false}, vt100_entry), std::nullopt},
      {with({"linux", "", false, false}, linux_entry), std::nullopt},
      {with({"dumb", "", false, false}, std::nullopt), NoTerminal::dumb_terminal},
      {with({"", "", false, false}, std::nullopt), NoTerminal::dumb_terminal},
      {with({"dumb", "", false, false}, no_cup_entry), NoTerminal::dumb_terminal},
      {with({"glass-tty", "", false, false}, no_cup_entry), NoTerminal::no_cursor_addressing},
      {with({"xterm-lookalike", "", false, false}, no_cup_entry), NoTerminal::no_cursor_addressing},
      // Without an entry (none installed, or no database at all): the name decides.
      {with({"xterm", "", false, false}, std::nullopt), std::nullopt},
      {with({"xterm-kitty", "", false, false}, std::nullopt), std::nullopt},
      {with({"tmux-256color", "", false, false}, std::nullopt), std::nullopt},
      {with({"screen.xterm-256color", "", false, false}, std::nullopt), std::nullopt},
      {with({"rxvt-unicode-256color", "", false, false}, std::nullopt), std::nullopt},
      {with({"linux", "", false, false}, std::nullopt), std::nullopt},
      {with({"foot-direct", "", false, false}, std::nullopt), std::nullopt},
      {with({"alacritty-256color", "", false, false}, std::nullopt), std::nullopt},
      {with({"foo", "", false, false}, std::nullopt), NoTerminal::unknown_terminal},
      {with({"vt100", "", false, false}, std::nullopt), NoTerminal::unknown_terminal},
      {with({"hp2621", "", false, false}, std::nullopt), NoTerminal::unknown_terminal},
  };
  for (const Case& c : cases) EXPECT_EQ(unusable_terminal(c.facts), c.refused) << describe(c.facts);
}

// The alternate screen where the entry has one (smcup), or where there is no entry to ask.
TEST(TerminalFacts, AlternateScreenWhereTheTerminalHasOne) {
  struct Case {
    TerminalFacts facts;
    bool alternate;
  };
  const Case cases[] = {
      {with({"xterm-256color", "", false, false}, xterm_256color_entry), true},
      {with({"tmux-256color", "", false, true}, tmux_256color_entry), true},
      {with({"vt100", "", false, false}, vt100_entry), false},
      {with({"linux", "", false, false}, linux_entry), false},
      {with({"xterm-256color", "", false, false}, std::nullopt), true},
  };
  for (const Case& c : cases) EXPECT_EQ(uses_alternate_screen(c.facts), c.alternate) << describe(c.facts);
}

TEST(TerminalFacts, SizeFromTheTerminalElseTheEnvironment) {
  struct Case {
    std::size_t columns;
    std::size_t rows;
    const char* columns_text;
    const char* lines_text;
    TerminalSize size;
  };
  const Case cases[] = {
      {100, 40, "", "", {100, 40}},
      {100, 40, "132", "50", {100, 40}},  // the terminal's own answer first
      {0, 0, "132", "50", {132, 50}},
      {0, 0, "", "", {80, 24}},
      {0, 0, "12x", "-5", {80, 24}},     // malformed: the defaults
      {0, 0, "0", "", {80, 24}},
      {0, 30, "90", "", {90, 30}},
      {5000, 3000, "", "", {largest_dimension, largest_dimension}},
      {0, 0, "99999999999999999999999", "", {largest_dimension, 24}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(usable_size(c.columns, c.rows, c.columns_text, c.lines_text), c.size)
        << c.columns << "x" << c.rows << " COLUMNS=" << c.columns_text << " LINES=" << c.lines_text;
  }
}

}  // namespace
}  // namespace quiquadrado::terminal
