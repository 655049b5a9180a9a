#include "terminal/colour.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quiquadrado::terminal {

ColourDepth choose_colour_depth(const TerminalFacts& facts) {
  const std::string_view term = facts.term;
  const bool direct = facts.colorterm == "truecolor" || facts.colorterm == "24bit" || term.ends_with("-direct");
  if (direct && !in_gnu_screen(facts)) return ColourDepth::direct;
  if (direct || term.find("256color") != std::string_view::npos) return ColourDepth::indexed_256;
  return ColourDepth::basic_16;
}

namespace {

// Channel levels of the 6x6x6 cube; the grey ramp runs 8, 18, ..., 238.
constexpr std::array<int, 6> cube_levels{0, 95, 135, 175, 215, 255};
constexpr int cube_start = 16;
constexpr int grey_start = 232;
constexpr int palette_size = 256;

std::uint8_t channel(int level) { return static_cast<std::uint8_t>(level); }

}  // namespace

console::Rgb xterm_palette_colour(int index) {
  if (index < grey_start) {
    const int cube = index - cube_start;
    const auto level = [](int at) { return channel(cube_levels[static_cast<std::size_t>(at)]); };
    return console::Rgb{level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
  }
  const std::uint8_t grey = channel(8 + 10 * (index - grey_start));
  return console::Rgb{grey, grey, grey};
}

int squared_distance(console::Rgb a, console::Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

// The lowest index wins a tie, so the cube wins over the grey ramp.
int nearest_256_colour(console::Rgb colour) {
  int best = cube_start;
  int best_distance = squared_distance(colour, xterm_palette_colour(cube_start));
  for (int index = cube_start + 1; index < palette_size; ++index) {
    const int distance = squared_distance(colour, xterm_palette_colour(index));
    if (distance < best_distance) {
      best_distance = distance;
      best = index;
    }
  }
  return best;
}

std::string colour_sequence(console::Rgb background, ColourDepth depth) {
  std::string sgr = "\x1b[0;";
  switch (depth) {
    case ColourDepth::direct:
      sgr += "38;2;255;255;255;48;2;";
      sgr += std::to_string(background.red);
      sgr += ';';
      sgr += std::to_string(background.green);
      sgr += ';';
      sgr += std::to_string(background.blue);
      break;
    case ColourDepth::indexed_256:
      sgr += "38;5;231;48;5;";  // 231: white of the cube, whatever the theme's palette
      sgr += std::to_string(nearest_256_colour(background));
      break;
    case ColourDepth::basic_16:
      // White, then bright white where the terminal knows it (one that does not ignores 97),
      // on blue.
      sgr += "37;97;44";
      break;
  }
  sgr += 'm';
  return sgr;
}

}  // namespace quiquadrado::terminal
