// Every escape sequence the program sends to a terminal, and nothing else: the frames, the
// console, the devices and the Windows console's sequence reader take them from here (the tests'
// terminal reads the forms on its own, so that a wrong byte here is seen). The forms are those of
// ECMA-48 and xterm's control sequences (ctlseqs), which every terminal the console accepts
// understands; a terminal whose terminfo entry spells them otherwise gets the plain console
// (platform/posix/terminfo.cpp compares the entry's strings with these).
//
//   ESC [                        CSI, the Control Sequence Introducer, before each of them
//
// The cursor
//   CUP      ESC [ row ; col H   to a 1-based row and column (cursor_position)
//            ESC [ H             home: row 1, column 1
//   DECTCEM  ESC [ ? 25 l / h    hidden while cells are drawn / shown
//
// Colours and attributes (SGR, ESC [ ... m): each sequence starts with 0, the reset, so that no
// attribute leaks from one style to the next
//   ESC [ 0 m                    the terminal's own colours, no attributes
//   ESC [ 0 ; 38;2;r;g;b ; 48;2;r;g;b m   24-bit text and background colours
//   ESC [ 0 ; 38;5;n ; 48;5;n m  colours of the xterm 256-colour palette
//   ESC [ 0 ; 1 ; 7 ; 3x ; 4x ; 9x ; 10x m   bold, reverse video, the 16 ANSI colours (30-37,
//                                40-47) and their bright forms (90-97, 100-107)
//
// The screen
//   ALTSCR   ESC [ ? 1049 h / l  the alternate screen (with the cursor saved) on / off
//   DECAWM   ESC [ ? 7 l / h     autowrap off (writing the last column never scrolls) / on
//   ED       ESC [ 2 J           the whole screen erased, in the current colours
//
// The mouse, while a drawn box waits for its buttons
//            ESC [ ? 1000 h / l  button presses reported / not
//            ESC [ ? 1006 h / l  in SGR form, which the terminal answers with
//                                ESC [ < b ; x ; y M (pressed) or m (released), x and y from 1
//                                (terminal/keys.cpp reads it)
//
// The window
//   XTWINOPS ESC [ 9 ; 1 t       maximise the terminal's window; no answer is awaited
//
//   BEL      0x07                the bell
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quiquadrado::terminal::sequences {

inline constexpr char escape = '\x1b';
inline constexpr std::string_view csi = "\x1b[";

inline constexpr std::string_view cursor_home = "\x1b[H";
inline constexpr std::string_view hide_cursor = "\x1b[?25l";
inline constexpr std::string_view show_cursor = "\x1b[?25h";

inline constexpr std::string_view reset_attributes = "\x1b[0m";
// The beginnings of the console's colour sequences (terminal/colour.cpp adds the background and
// the final 'm'): white text, then the background's parameters.
inline constexpr std::string_view white_on_direct = "\x1b[0;38;2;255;255;255;48;2;";  // then r;g;b
inline constexpr std::string_view white_on_indexed = "\x1b[0;38;5;231;48;5;";  // 231: the cube's white; then n
inline constexpr std::string_view white_on_blue = "\x1b[0;37;97;44m";  // white, bright white where known
// The other styles (terminal/frame.cpp), in the 16 ANSI colours that every colour terminal has.
inline constexpr std::string_view black_on_light_grey = "\x1b[0;30;47m";
inline constexpr std::string_view bold_white_on_blue = "\x1b[0;1;37;97;44m";
inline constexpr std::string_view bold_white_on_red = "\x1b[0;1;37;97;41m";
inline constexpr std::string_view black_on_yellow = "\x1b[0;30;43;103m";
inline constexpr std::string_view reversed_black_on_light_grey = "\x1b[0;1;7;30;47m";
// Without colours: reverse video or bold where a style must stand out.
inline constexpr std::string_view reversed = "\x1b[0;7m";
inline constexpr std::string_view bold = "\x1b[0;1m";

inline constexpr std::string_view alternate_screen_on = "\x1b[?1049h";
inline constexpr std::string_view alternate_screen_off = "\x1b[?1049l";
inline constexpr std::string_view autowrap_off = "\x1b[?7l";
inline constexpr std::string_view autowrap_on = "\x1b[?7h";
inline constexpr std::string_view erase_screen = "\x1b[2J";

inline constexpr std::string_view mouse_presses_on = "\x1b[?1000h";
inline constexpr std::string_view mouse_presses_off = "\x1b[?1000l";
inline constexpr std::string_view mouse_sgr_form_on = "\x1b[?1006h";
inline constexpr std::string_view mouse_sgr_form_off = "\x1b[?1006l";

inline constexpr std::string_view maximize_window = "\x1b[9;1t";

inline constexpr std::string_view bell = "\a";

// Sequences sent together, joined at compile time (a signal handler writes them as they are).
template <const std::string_view&... parts>
struct Joined {
  static constexpr std::array<char, (parts.size() + ...)> bytes = [] {
    std::array<char, (parts.size() + ...)> joined{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), joined.begin() + static_cast<std::ptrdiff_t>(at)), at += parts.size()), ...);
    return joined;
  }();
  static constexpr std::string_view value{bytes.data(), bytes.size()};
};

// Mouse reports on, and off in the opposite order.
inline constexpr std::string_view mouse_on = Joined<mouse_presses_on, mouse_sgr_form_on>::value;
inline constexpr std::string_view mouse_off = Joined<mouse_sgr_form_off, mouse_presses_off>::value;

// The console's screen, for a terminal that has an alternate screen: entered, and given back
// (the mouse off, as a box may have asked for it; the cursor shown, as frames may have hidden
// it; the attributes reset; autowrap on) with the terminal's own screen and cursor as they were.
inline constexpr std::string_view enter_screen = Joined<alternate_screen_on, autowrap_off>::value;
inline constexpr std::string_view restore_screen =
    Joined<mouse_off, show_cursor, reset_attributes, autowrap_on, alternate_screen_off>::value;
// For a terminal without one (vt100), the console draws on the normal screen, and what follows
// the run starts on an empty screen, erased in the default colours after the reset.
inline constexpr std::string_view enter_normal_screen = autowrap_off;
inline constexpr std::string_view restore_normal_screen =
    Joined<mouse_off, show_cursor, reset_attributes, autowrap_on, cursor_home, erase_screen>::value;

// CUP: appends the move to a 1-based row and column to out.
inline void append_cursor_position(std::string& out, std::size_t row, std::size_t column) {
  out += csi;
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
}

}  // namespace quiquadrado::terminal::sequences
