// The console's colours on a terminal: the background as 24-bit colour where the terminal takes
// it, else the nearest of the 256 xterm colours as the eye sees it, else blue of the 16-colour
// palette, else (a terminal without colours, or NO_COLOR) none at all. The text is always white,
// and always set together with the background, so that the console reads the same on a dark or a
// light terminal theme.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "console/backend.hpp"
#include "terminal/facts.hpp"

namespace quiquadrado::terminal {

enum class ColourDepth : std::uint8_t {
  direct,       // 24-bit colour: SGR 48;2;r;g;b
  indexed_256,  // the xterm 256-colour palette: SGR 48;5;n
  basic_16,     // the 16 ANSI colours
  none,         // no colours: the terminal's own, with reverse video where a style must stand out
};

// In this order:
// - none where NO_COLOR asks for it, or where the terminal's terminfo entry gives it fewer than
//   8 colours (vt100);
// - 24-bit colour where COLORTERM says "truecolor" or "24bit", TERM names a "-direct" terminal,
//   the entry has RGB or Tc, or the console runs inside tmux (which turns 24-bit colour into
//   whatever its own terminal takes) - but never inside GNU screen, which passes on only palette
//   colours: there 256 colours instead;
// - 256 colours where the entry has 256 or more, or, without an entry, TERM says "256color";
// - else 16 colours.
ColourDepth choose_colour_depth(const TerminalFacts& facts);

// A colour of the xterm 256-colour palette past its 16 theme colours (index 16 to 255): the
// 6x6x6 cube (16-231) and the grey ramp (232-255).
console::Rgb xterm_palette_colour(int index);

// A colour in CIELAB (CIE 1976 L*a*b*, D65 white): lightness 0 to 100 and two opponent axes, in
// which equal distances look about equally different.
struct Lab {
  double lightness = 0;  // L*
  double a = 0;          // a*: green (negative) to red (positive)
  double b = 0;          // b*: blue (negative) to yellow (positive)
};

// An sRGB colour in CIELAB.
Lab cielab(console::Rgb colour);

// How different two sRGB colours look: the CIE 1976 colour difference, the distance between
// them in CIELAB (about 2.3 is the smallest difference the eye notices).
double cielab_distance(console::Rgb a, console::Rgb b);

// The index of the colour in table that looks nearest to colour (by CIELAB distance); the lower
// index wins a tie. Every choice of a nearest colour goes through here.
std::size_t nearest_colour(console::Rgb colour, std::span<const console::Rgb> table);

// Index of the xterm 256-colour palette (its 6x6x6 cube, 16-231, and grey ramp, 232-255)
// nearest to colour by CIELAB distance; the lower index wins a tie.
int nearest_256_colour(console::Rgb colour);

// SGR sequence that resets the attributes and sets white text on the background; for no
// colours, the reset alone.
std::string colour_sequence(console::Rgb background, ColourDepth depth);

}  // namespace quiquadrado::terminal
