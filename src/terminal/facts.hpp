// What the environment says about the terminal, gathered once at start-up so that every
// decision made from it (colours, window operations) is a pure function that tests can drive
// with a table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quiquadrado::terminal {

struct TerminalSize {
  std::size_t columns = 80;  // cells across
  std::size_t rows = 24;     // cells down
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// Larger dimensions are taken as this many cells, so that a bogus size cannot make the console
// allocate without bound.
inline constexpr std::size_t largest_dimension = 1000;

// What the terminal's own description, its terminfo entry, says it can do in the forms the
// console sends (terminal/sequences.hpp): a capability spelled otherwise counts as none.
struct TerminalDescription {
  int colours = 0;                 // `colors`: how many colours it shows; 0 when it names none or
                                   // its `setab` is not SGR
  bool direct_colour = false;      // `RGB` or `Tc`: it takes 24-bit colour
  bool alternate_screen = false;   // `smcup`/`rmcup` are ALTSCR: a screen for full-screen programs
  bool cursor_addressing = false;  // `cup` is CUP: the cursor can be put on any cell
  friend bool operator==(const TerminalDescription&, const TerminalDescription&) = default;
};

struct TerminalFacts {
  TerminalFacts() = default;
  // The environment's names, as a table of cases writes them; the rest is set by name.
  TerminalFacts(std::string term_name, std::string colorterm_name, bool in_screen, bool in_tmux_session)
      : term(std::move(term_name)),
        colorterm(std::move(colorterm_name)),
        gnu_screen_session(in_screen),
        tmux_session(in_tmux_session) {}

  std::string term;                 // $TERM
  std::string colorterm;            // $COLORTERM, empty when unset
  bool gnu_screen_session = false;  // $STY is set (not empty): we run inside GNU screen
  bool tmux_session = false;        // $TMUX is set (not empty): we run inside tmux
  bool no_color = false;            // $NO_COLOR is set (not empty): the user wants no colours
  // The terminfo entry of $TERM; none when there is no entry, or nobody looked (not a terminal).
  std::optional<TerminalDescription> description;
};

// The size to work with: each dimension as the terminal reports it (0: it did not), else from
// $COLUMNS or $LINES (given as text; decimal digits only), else 80 columns and 24 rows; never
// more than largest_dimension.
TerminalSize usable_size(std::size_t columns, std::size_t rows, std::string_view columns_text,
                         std::string_view lines_text);

// The facts of this process's environment (no description: that is the platform's to read).
TerminalFacts terminal_facts_from_environment();

// NO_COLOR is set and not empty: the user asks for no colours (https://no-color.org).
bool no_color_from_environment();

// Whether TERM names a terminal that takes the xterm sequences the console sends (cursor
// addressing, SGR colours): the xterm family and its kin (tmux, GNU screen, rxvt, the Linux
// console), or a name that says it has 256 or direct colours. What a terminal without a terminfo
// entry is judged by.
bool xterm_like(std::string_view term);

// Whether the console draws on the terminal's alternate screen: where its entry has one, or
// where there is no entry to ask (xterm and its kin all have it).
bool uses_alternate_screen(const TerminalFacts& facts);

// Inside tmux: TMUX is set, or TERM names tmux (as it does over ssh from inside tmux).
bool in_tmux(const TerminalFacts& facts);

// Inside GNU screen: STY is set, or TERM names screen outside tmux (tmux may call itself screen).
bool in_gnu_screen(const TerminalFacts& facts);

// Inside a terminal multiplexer (tmux or GNU screen), whose window belongs to no single program:
// window operations are not sent there.
bool in_multiplexer(const TerminalFacts& facts);

}  // namespace quiquadrado::terminal
