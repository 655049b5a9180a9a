// What is decided from the terminal's facts: multiplexers, which terminals get the console's
// screen, the alternate screen, the size; pure functions as tables.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "terminal/facts.hpp"
#include "terminal/terminal_device.hpp"
#include "terminal_entries.hpp"

namespace quiquadrado::terminal {
namespace {

using testing::describe;
using testing::with;
using namespace testing::entries;

// The facts here are TERM, a colour text, whether STY is set and whether TMUX is set, as the
// cases' comments show. A screen-named TERM counts as GNU screen only without TMUX, since tmux's
// default TERM is screen-256color.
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
  // Both predicates are checked on every case, and describe(facts) names the failing case.
  for (const Case& c : cases) {
    EXPECT_EQ(in_multiplexer(c.facts), c.multiplexer) << describe(c.facts);
    EXPECT_EQ(in_gnu_screen(c.facts), c.gnu_screen) << describe(c.facts);
  }
}

// Which terminals get the console's screen, and why the others get the plain console.
TEST(TerminalFacts, UsableTerminals) {
  // A description whose false flags the cases treat as an entry without cursor addressing. With
  // it, the name dumb is still refused as a dumb terminal, and any other name is refused for no
  // cursor addressing.
  constexpr TerminalDescription no_cup_entry{8, false, false, false};
  struct Case {
    TerminalFacts facts;
    // std::nullopt means the terminal gets the console's screen; otherwise this is the reason it
    // gets the plain console.
    std::optional<NoTerminal> refused;
  };
  // A dumb or empty name is refused even without an entry. Without an entry only known families
  // pass, so vt100, usable with its entry, is an unknown terminal without one.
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
  // Without an entry (the last case) the alternate screen is assumed.
  const Case cases[] = {
      {with({"xterm-256color", "", false, false}, xterm_256color_entry), true},
      {with({"tmux-256color", "", false, true}, tmux_256color_entry), true},
      {with({"vt100", "", false, false}, vt100_entry), false},
      {with({"linux", "", false, false}, linux_entry), false},
      {with({"xterm-256color", "", false, false}, std::nullopt), true},
  };
  for (const Case& c : cases) EXPECT_EQ(uses_alternate_screen(c.facts), c.alternate) << describe(c.facts);
}

// The terminal's own report comes first, then the COLUMNS and LINES texts, then 80 by 24. Each
// dimension is chosen separately, and any value is capped at largest_dimension.
TEST(TerminalFacts, SizeFromTheTerminalElseTheEnvironment) {
  struct Case {
    std::size_t columns;
    std::size_t rows;
    const char* columns_text;
    const char* lines_text;
    TerminalSize size;
  };
  // In {0, 30, "90", ""} the columns come from COLUMNS (90) and the rows from the terminal (30). A
  // text that overflows is capped at largest_dimension rather than refused, while "0", "12x" and
  // "-5" fall back to the defaults.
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
    // The message shows all four inputs, so a failing row of the table can be found.
    EXPECT_EQ(usable_size(c.columns, c.rows, c.columns_text, c.lines_text), c.size)
        << c.columns << "x" << c.rows << " COLUMNS=" << c.columns_text << " LINES=" << c.lines_text;
  }
}

}  // namespace
}  // namespace quiquadrado::terminal
